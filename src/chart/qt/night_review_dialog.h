// "Обзор ночи: параметры…": the thresholds of sustained inactivity (degrees, minutes), the REM
// threshold the night is scored with (automatic, or a given value of the REM indicator) and the
// wearer's name for each position of the device ("+Z" -> "на спине"; empty keeps the code).
#pragma once

#include <QDialog>
#include <array>

#include "chart/night_review_settings.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace kalven6 {

class NightReviewDialog : public QDialog {
  Q_OBJECT
 public:
  NightReviewDialog(const NightReviewSettings& settings, QWidget* parent = nullptr);

  // What the fields hold now.
  NightReviewSettings settings() const;

  QDoubleSpinBox* AngleEdit = nullptr;
  QSpinBox* MinutesEdit = nullptr;
  QCheckBox* RemAutoBox = nullptr;  // checked: the automatic threshold
  QDoubleSpinBox* RemThresholdEdit = nullptr;
  std::array<QLineEdit*, kPositionCount> PositionEdits{};
};

}  // namespace kalven6
