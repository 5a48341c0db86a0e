// The throughput display: the byte rate, the packets of the last second and the average packet
// rate of the station's throughput statistics (ticked once a second by the station's one timer),
// and "Сброс скорости" to restart the average.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "connection/throughput.h"

namespace kalven6 {

class ThroughputPanel : public QGroupBox {
  Q_OBJECT
 public:
  // Sets the locale's decimal separator on `throughput`.
  explicit ThroughputPanel(Throughput& throughput, QWidget* parent = nullptr);

  const Throughput& throughput() const { return throughput_; }
  // Shows the texts of the last tick.
  void refresh();

  QLabel* Label4 = nullptr;         // byte rate
  QLabel* Label11 = nullptr;        // packets per second
  QLabel* Label39 = nullptr;        // average packet rate
  QPushButton* Button41 = nullptr;  // "Сброс скорости"
  QPushButton* Button24 = nullptr;  // hidden: one tick

 private:
  Throughput& throughput_;
};

}  // namespace kalven6
