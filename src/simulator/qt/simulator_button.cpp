/*
 * Wires a click to one simulator run written into the chart's store; the chart is held by
 * reference and must outlive the button.
 */
#include "simulator/qt/simulator_button.h"

#include <QDateTime>

#include "simulator/simulator.h"

namespace kalven6 {

SimulatorButton::SimulatorButton(Chart& chart, QWidget* parent)
    : QPushButton(tr("Симуляция"), parent), chart_(chart) {
  setObjectName(QStringLiteral("Button23"));
  connect(this, &QPushButton::clicked, this, [this] {
    Simulate(chart_.store(), ClockSeededDraw(QDateTime::currentSecsSinceEpoch()));
  });
}

}  // namespace kalven6
