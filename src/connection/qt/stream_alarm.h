// Above the chart: a stream that stopped while the module port is open, said in words on red once
// a supervision period (20 s) has passed without a packet, so a night that stopped recording is
// seen from across the room, not only as a rate of 0. It goes as soon as packets come again.
#pragma once

#include <QLabel>

#include "connection/throughput.h"

namespace kalven6 {

class StreamAlarm : public QLabel {
  Q_OBJECT
 public:
  StreamAlarm(const Throughput& throughput, QWidget* parent = nullptr);

  // Shows or hides the alarm by the throughput's last tick; `portOpen`: the module port is open
  // (a port closed on purpose, or a replay, is no stopped stream).
  void refresh(bool portOpen);

 private:
  const Throughput& throughput_;
};

}  // namespace kalven6
