/*
 * Shows a copy of the night review settings as a form and builds a new settings value from the
 * widgets on request. The constructor fills each control from the settings it was given and keeps
 * no reference to them. Nothing is applied here: OK and Cancel only end the dialog, and the caller
 * reads settings() to get the edited values.
 */
#include "chart/qt/night_review_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kalven6 {

namespace {

constexpr double kMaxAngleDeg = 90.0;
constexpr int kMaxMinutes = 24 * 60;
constexpr double kMaxRemThreshold = 1e6;  // the REM indicator's own units

}  // namespace

NightReviewDialog::NightReviewDialog(const NightReviewSettings& settings, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("NightReviewDialog"));
  setWindowTitle(tr("Обзор ночи: параметры"));
  auto* column = new QVBoxLayout(this);

  auto* rest = new QGroupBox(tr("Покой (устойчивая неподвижность)"), this);
  auto* restForm = new QFormLayout(rest);
  AngleEdit = new QDoubleSpinBox(rest);
  AngleEdit->setObjectName(QStringLiteral("AngleEdit"));
  // Ranges are set before values throughout, because a spin box clamps a value to the range it has
  // at that moment.
  AngleEdit->setRange(0.1, kMaxAngleDeg);
  AngleEdit->setSingleStep(0.5);
  AngleEdit->setDecimals(1);
  AngleEdit->setSuffix(QStringLiteral(" °"));
  AngleEdit->setValue(settings.inactivity.maxAngleChangeDeg);
  AngleEdit->setAccessibleName(tr("Изменение угла не больше"));
  restForm->addRow(AngleEdit->accessibleName(), AngleEdit);
  MinutesEdit = new QSpinBox(rest);
  MinutesEdit->setObjectName(QStringLiteral("MinutesEdit"));
  MinutesEdit->setRange(1, kMaxMinutes);
  MinutesEdit->setSuffix(tr(" мин"));
  // Whole minutes only: 90 seconds shows as 1 and reads back as 60 seconds, and anything under a
  // minute is raised to 1.
  MinutesEdit->setValue(int(std::max<int64_t>(1, settings.inactivity.minDurationS / 60)));
  MinutesEdit->setAccessibleName(tr("Не короче"));
  restForm->addRow(MinutesEdit->accessibleName(), MinutesEdit);
  column->addWidget(rest);

  auto* rem = new QGroupBox(tr("Оценка сна"), this);
  auto* remForm = new QFormLayout(rem);
  RemAutoBox = new QCheckBox(tr("Порог REM автоматически"), rem);
  RemAutoBox->setObjectName(QStringLiteral("RemAutoBox"));
  RemAutoBox->setToolTip(
      tr("Эпоха покоя в периоде сна со средним REM-индикатора выше порога считается REM"));
  RemThresholdEdit = new QDoubleSpinBox(rem);
  RemThresholdEdit->setObjectName(QStringLiteral("RemThresholdEdit"));
  RemThresholdEdit->setRange(-kMaxRemThreshold, kMaxRemThreshold);
  RemThresholdEdit->setDecimals(1);
  RemThresholdEdit->setAccessibleName(tr("Порог REM-индикатора"));
  // An automatic threshold has no number, so the disabled field shows 0.0; settings() ignores it
  // while the box is checked.
  RemThresholdEdit->setValue(settings.remThreshold.value_or(0.0));
  RemAutoBox->setChecked(!settings.remThreshold);
  // Set by hand because the connection below is made after setChecked() and so misses the initial
  // state. Later toggles keep the field disabled exactly while the box is checked.
  RemThresholdEdit->setEnabled(settings.remThreshold.has_value());
  connect(RemAutoBox, &QCheckBox::toggled, RemThresholdEdit, &QWidget::setDisabled);
  remForm->addRow(RemAutoBox);
  remForm->addRow(RemThresholdEdit->accessibleName(), RemThresholdEdit);
  column->addWidget(rem);

  auto* names = new QGroupBox(tr("Положения по осям прибора"), this);
  auto* namesForm = new QFormLayout(names);
  // The loop index serves as the BodyPosition value, the index into positionNames and the index
  // into PositionEdits, which lets settings() write each name back to its own position.
  for (int p = 0; p < kPositionCount; ++p) {
    const QString code = QString::fromUtf8(PositionCode(BodyPosition(p)));
    auto* edit = new QLineEdit(QString::fromStdString(settings.positionNames[size_t(p)]), names);
    edit->setObjectName(QStringLiteral("PositionEdit%1").arg(p));
    // The code shows through while the field is empty, telling the operator which position has no
    // name of its own.
    edit->setPlaceholderText(code);
    edit->setAccessibleName(tr("Название положения %1").arg(code));
    namesForm->addRow(code, edit);
    PositionEdits[size_t(p)] = edit;
  }
  column->addWidget(names);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
}

// Starts from default settings, so a field without a control here would come back as its default
// and not as the value passed to the constructor.
NightReviewSettings NightReviewDialog::settings() const {
  NightReviewSettings s;
  s.inactivity.maxAngleChangeDeg = AngleEdit->value();
  s.inactivity.minDurationS = int64_t(MinutesEdit->value()) * 60;
  // Left unset when the box is checked, which is how an automatic threshold is represented.
  if (!RemAutoBox->isChecked()) s.remThreshold = RemThresholdEdit->value();
  // Names are trimmed, so a field holding only spaces counts as empty.
  for (size_t p = 0; p < PositionEdits.size(); ++p)
    s.positionNames[p] = PositionEdits[p]->text().trimmed().toStdString();
  return s;
}

}  // namespace kalven6
