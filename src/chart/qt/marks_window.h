// "Метки": the operator's marks listed in sample order, each with its date and time (its sample
// when the recording's date is unknown) and its text. Enter or a double click moves the chart's
// window to the mark (its width kept); F2 edits the text; Del deletes the mark. The list follows
// the store while it is shown, whoever changed the marks.
#pragma once

#include <QDialog>
#include <QTimer>
#include <optional>

#include "chart/chart.h"

class QAction;
class QPushButton;
class QTreeWidget;

namespace kalven6 {

class MarksWindow : public QDialog {
  Q_OBJECT
 public:
  MarksWindow(Chart& chart, QWidget* parent = nullptr);

  // Asks for a mark's text, starting from `text`: nullopt when the operator cancels; an empty
  // text is a mark without one. Line breaks and other control characters become spaces.
  static std::optional<QString> AskText(QWidget* parent, const QString& text);
  // A mark's time as the list shows it: date and local time, else its sample.
  static QString TimeText(const SeriesStore& store, int64_t sample);

  // Rebuilds the rows when the marks changed since they were last shown.
  void refresh();

  QTreeWidget* MarkList = nullptr;
  QPushButton* GoToMark = nullptr;
  QPushButton* EditMark = nullptr;
  QPushButton* DeleteMark = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::optional<size_t> currentMark() const;
  void goToMark();
  void editMark();
  void deleteMark();

  Chart& chart_;
  QTimer refreshTimer_;
  std::optional<uint64_t> shownRevision_;
};

}  // namespace kalven6
