// The throughput display: once a second (`Timer2`) the byte rate, the packets of the last second
// and the average packet rate, and "Сброс скорости" to restart the average.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "connection/link_status.h"
#include "connection/throughput.h"
#include "link/log_store.h"
#include "link/receive_counters.h"

namespace kalven6 {

class ThroughputPanel : public QGroupBox {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 1000;

  ThroughputPanel(ReceiveCounters& counters, LinkStatus& status, StationLogs& logs,
                  QWidget* parent = nullptr);

  // Ticks `scale` times faster (tests).
  void setTimeScale(int scale);
  const Throughput& throughput() const { return throughput_; }

  QLabel* Label4 = nullptr;         // byte rate
  QLabel* Label11 = nullptr;        // packets per second
  QLabel* Label39 = nullptr;        // average packet rate
  QPushButton* Button41 = nullptr;  // "Сброс скорости"
  QPushButton* Button24 = nullptr;  // hidden: one tick
  QTimer* Timer2 = nullptr;

 private:
  void ThroughputTick();

  Throughput throughput_;
};

}  // namespace kalven6
