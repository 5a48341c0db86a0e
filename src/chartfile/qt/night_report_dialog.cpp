/*
 * Shows a form for the report's file and optional threshold, filled from stored settings, and
 * returns the answer as a request. Ask() is the usual way in: it reads the settings, runs the
 * dialog modally and writes them back only after OK. The widgets themselves hold the state, and
 * request() derives the answer from them on demand. The check box decides whether the threshold
 * counts, while its number is remembered separately.
 */
#include "chartfile/qt/night_report_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace kalven6 {

namespace {

constexpr double kMaxThreshold = 1e9;

// The station's settings, within the report's group.
class ReportStore : public QSettings {
 public:
  ReportStore() : QSettings(QStringLiteral("kalven6"), QStringLiteral("kalven6-station")) {
    // Keys used through this object fall under the group, so "path" is stored as nightReport/path.
    beginGroup(QStringLiteral("nightReport"));
  }
};

}  // namespace

NightReportDialog::NightReportDialog(const NightReportRequest& request, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("NightReportDialog"));
  setWindowTitle(tr("Отчёт за ночь"));
  auto* form = new QFormLayout(this);

  auto* fileRow = new QHBoxLayout;
  PathEdit = new QLineEdit(request.path, this);
  PathEdit->setObjectName(QStringLiteral("PathEdit"));
  PathEdit->setAccessibleName(tr("Файл PDF"));
  PathEdit->setMinimumWidth(PathEdit->fontMetrics().averageCharWidth() * 50);
  PathEdit->selectAll();
  PathEdit->setFocus();
  auto* browse = new QPushButton(tr("Выбрать..."), this);
  browse->setObjectName(QStringLiteral("BrowseButton"));
  connect(browse, &QPushButton::clicked, this, &NightReportDialog::browse);
  fileRow->addWidget(PathEdit, 1);
  fileRow->addWidget(browse);
  form->addRow(PathEdit->accessibleName(), fileRow);

  ThresholdBox = new QCheckBox(tr("Порог REM-индикатора"), this);
  ThresholdBox->setObjectName(QStringLiteral("ThresholdBox"));
  ThresholdEdit = new QDoubleSpinBox(this);
  ThresholdEdit->setObjectName(QStringLiteral("ThresholdEdit"));
  ThresholdEdit->setAccessibleName(ThresholdBox->text());
  // Range and decimals must come before the value. A spin box starts with a maximum of 99.99, so a
  // threshold of 250 set first would be cut down to that.
  ThresholdEdit->setRange(-kMaxThreshold, kMaxThreshold);
  ThresholdEdit->setDecimals(1);
  ThresholdEdit->setValue(request.remThreshold.value_or(0.0));
  ThresholdBox->setChecked(request.remThreshold.has_value());
  // Set by hand because the toggled connection is made only afterwards, so the initial check state
  // does not reach the field through it.
  ThresholdEdit->setEnabled(request.remThreshold.has_value());
  ThresholdBox->setToolTip(
      tr("С порогом отчёт даёт долю эпох каждого часа выше него, без порога — процентили"));
  connect(ThresholdBox, &QCheckBox::toggled, ThresholdEdit, &QWidget::setEnabled);
  form->addRow(ThresholdBox, ThresholdEdit);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  const auto named = [this, ok] { ok->setEnabled(!PathEdit->text().trimmed().isEmpty()); };
  connect(PathEdit, &QLineEdit::textChanged, this, named);
  // The initial text was set before textChanged was connected, so OK's starting state needs this
  // call. A path of spaces alone keeps OK disabled.
  named();
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void NightReportDialog::browse() {
  QFileDialog dialog(this, windowTitle(), QFileInfo(PathEdit->text()).path());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(tr("Документы PDF (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // The window asks before replacing a file, once, whichever way the name came.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Carries over the name already typed, so browsing changes the folder without losing it.
  if (!PathEdit->text().isEmpty()) dialog.selectFile(PathEdit->text());
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    PathEdit->setText(dialog.selectedFiles().front());
}

NightReportRequest NightReportDialog::request() const {
  NightReportRequest r;
  r.path = PathEdit->text().trimmed();
  // "night" becomes "night.pdf", but "night.v2" stays as it is because "v2" counts as a suffix. A
  // blank path stays empty instead of turning into a bare ".pdf".
  if (!r.path.isEmpty() && QFileInfo(r.path).suffix().isEmpty()) r.path += QStringLiteral(".pdf");
  if (ThresholdBox->isChecked()) r.remThreshold = ThresholdEdit->value();
  return r;
}

std::optional<NightReportRequest> NightReportDialog::Ask(QWidget* parent,
                                                         const QString& suggestedName) {
  ReportStore store;
  NightReportRequest last;
  const QString lastPath = store.value(QStringLiteral("path")).toString();
  const QDir folder = lastPath.isEmpty() ? QDir::current() : QFileInfo(lastPath).dir();
  // Only the folder of the last path is reused; its file name gives way to the suggested one.
  last.path = folder.filePath(suggestedName);
  if (store.value(QStringLiteral("remThresholdOn"), false).toBool())
    last.remThreshold = store.value(QStringLiteral("remThreshold"), 0.0).toDouble();
  NightReportDialog dialog(last, parent);
  // The threshold last typed is offered again even when it was switched off.
  dialog.ThresholdEdit->setValue(store.value(QStringLiteral("remThreshold"), 0.0).toDouble());
  // Cancelling returns before anything is stored, so the earlier answers survive.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const NightReportRequest answer = dialog.request();
  // Stored as soon as the dialog is accepted, so the folder is remembered even if the report is
  // not written afterwards.
  store.setValue(QStringLiteral("path"), answer.path);
  store.setValue(QStringLiteral("remThresholdOn"), answer.remThreshold.has_value());
  // Taken from the field, not from the answer, which has no threshold when the box is off.
  store.setValue(QStringLiteral("remThreshold"), dialog.ThresholdEdit->value());
  return answer;
}

}  // namespace kalven6
