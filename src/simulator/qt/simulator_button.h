// `Button23` "Симуляция": one click fills the chart with one simulator run, its generator seeded
// from the clock's whole seconds. The chart's scroll bar follows at its next refresh.
#pragma once

#include <QPushButton>
#include <cstdint>

#include "chart/chart.h"

namespace kalven6 {

class SimulatorButton : public QPushButton {
  Q_OBJECT
 public:
  // `globalDataLen`: the count of appended samples, which the run advances.
  SimulatorButton(Chart& chart, int32_t& globalDataLen, QWidget* parent = nullptr);

 private:
  Chart& chart_;
  int32_t& globalDataLen_;
};

}  // namespace kalven6
