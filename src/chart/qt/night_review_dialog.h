// "Обзор ночи: параметры…": the thresholds of sustained inactivity (degrees, minutes) and the
// wearer's name for each position of the device ("+Z" -> "на спине"; empty keeps the code).
#pragma once

#include <QDialog>
#include <array>

#include "chart/night_review_settings.h"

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
  std::array<QLineEdit*, kPositionCount> PositionEdits{};
};

}  // namespace kalven6
