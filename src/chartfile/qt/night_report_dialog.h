// "Отчёт за ночь": asks for the PDF's file and an optional REM threshold (the share of each hour's
// epochs above it goes in the report; without one, each hour's percentiles). The last answers are
// kept in the station's QSettings (group "nightReport"): the threshold is offered again, and the
// folder of the last report with a name for this night.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

namespace kalven6 {

struct NightReportRequest {
  QString path;
  std::optional<double> remThreshold;
  bool operator==(const NightReportRequest&) const = default;
};

class NightReportDialog : public QDialog {
  Q_OBJECT
 public:
  NightReportDialog(const NightReportRequest& request, QWidget* parent = nullptr);

  // The path offered is selected: a name typed replaces it.
  // What the fields hold now (".pdf" added to a name without an extension).
  NightReportRequest request() const;

  // The dialog with the last answers, offering `suggestedName` in the last report's folder (the
  // working folder at first); the answer, kept for next time (none: cancelled).
  static std::optional<NightReportRequest> Ask(QWidget* parent, const QString& suggestedName);

  QLineEdit* PathEdit = nullptr;
  QCheckBox* ThresholdBox = nullptr;
  QDoubleSpinBox* ThresholdEdit = nullptr;

 private:
  void browse();
};

}  // namespace kalven6
