#include "connection/qt/stream_alarm.h"

namespace kalven6 {

StreamAlarm::StreamAlarm(const Throughput& throughput, QWidget* parent)
    : QLabel(parent), throughput_(throughput) {
  setObjectName(QStringLiteral("StreamAlarm1"));
  setText(tr("Нет данных от датчика уже %1 с: проверьте датчик и модуль")
              .arg(Throughput::kStreamSilenceTicks));
  setAccessibleName(text());
  setAlignment(Qt::AlignCenter);
  setMargin(6);
  // The same on the light and the dark theme: it must stand out from both.
  setStyleSheet(QStringLiteral("background: #c62828; color: white; font-weight: bold;"));
  hide();
}

void StreamAlarm::refresh(bool portOpen) {
  const bool on = portOpen && throughput_.streamStopped();
  if (isHidden() == on) setVisible(on);
}

}  // namespace kalven6
