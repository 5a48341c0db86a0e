// A port's lamp (`ComLed1`, `ComLed2`): a small round label, bright red while its port is open.
#pragma once

#include <QCoreApplication>
#include <QLabel>

namespace kalven6 {

inline void ShowComLed(QLabel* led, bool open) {
  led->setFixedSize(14, 14);
  led->setStyleSheet(open ? QStringLiteral("background:#e00000;border-radius:7px;")
                          : QStringLiteral("background:#500000;border-radius:7px;"));
  led->setToolTip(open ? QCoreApplication::translate("ComLed", "порт открыт")
                       : QCoreApplication::translate("ComLed", "порт закрыт"));
}

}  // namespace kalven6
