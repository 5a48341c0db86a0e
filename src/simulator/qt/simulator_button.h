// `Button23` "Симуляция": one click fills the chart with one simulator run, its generator seeded
// from the clock's whole seconds. The chart's scroll bar follows at its next refresh.
#pragma once

#include <QPushButton>

#include "chart/chart.h"

namespace kalven6 {

class SimulatorButton : public QPushButton {
  Q_OBJECT
 public:
  explicit SimulatorButton(Chart& chart, QWidget* parent = nullptr);

 private:
  Chart& chart_;
};

}  // namespace kalven6
