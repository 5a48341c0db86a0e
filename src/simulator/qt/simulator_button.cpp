#include "simulator/qt/simulator_button.h"

#include <QDateTime>

#include "simulator/simulator.h"

namespace kalven6 {

SimulatorButton::SimulatorButton(Chart& chart, int32_t& globalDataLen, QWidget* parent)
    : QPushButton(QStringLiteral("Симуляция"), parent),
      chart_(chart),
      globalDataLen_(globalDataLen) {
  setObjectName(QStringLiteral("Button23"));
  connect(this, &QPushButton::clicked, this, [this] {
    Simulate(chart_, globalDataLen_, ClockSeededDraw(QDateTime::currentSecsSinceEpoch()));
  });
}

}  // namespace kalven6
