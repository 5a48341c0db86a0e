// The connection controls of the main window: the module port (lamp, open/close, settings,
// buffer purge), the manual module commands, and the controls of the link supervision (the
// station's core runs it: its ticks and the reconnect sequence's steps come from the station's
// one timer). The panel shows the supervision's state and forwards the buttons to it.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "base/qt/due_timer.h"
#include "base/qt/status_reporter.h"
#include "connection/link_status.h"
#include "connection/supervision.h"
#include "link/module_link.h"
#include "link/qt/qt_serial_port.h"

namespace kalven6 {

class ConnectionPanel : public QGroupBox {
  Q_OBJECT
 public:
  // `port` is the Qt port behind `link`, for its settings and its open state; `timer` runs the
  // supervision. With `connectOnLaunch`, connects once the window is up (--connect). Failures go
  // to `report` as well as the status log.
  ConnectionPanel(ModuleLink& link, LinkStatus& status, QtSerialPort& port,
                  Supervision& supervision, DueTimer& timer, bool connectOnLaunch,
                  StatusReporter report, QWidget* parent = nullptr);

  Supervision& supervision() { return supervision_; }
  // Shows the supervision state in the check boxes, and "Connect" disabled while opening the port
  // is refused; the window calls it at display pace.
  void refresh();

  QLabel* ComLed1 = nullptr;
  QPushButton* Button1 = nullptr;   // "Connect": open or close the port
  QPushButton* Button19 = nullptr;  // "Close"
  QPushButton* Button20 = nullptr;  // "Open"
  QPushButton* Button9 = nullptr;   // "Set"
  QPushButton* Button10 = nullptr;  // "ClearBuffer"
  QPushButton* Button21 = nullptr;  // "Connect yes/no"
  QPushButton* Button22 = nullptr;  // "Action"
  QPushButton* Button13 = nullptr;  // hidden: one supervision tick
  QCheckBox* CheckBox1 = nullptr;   // AutoConnect (not clickable)
  QCheckBox* CheckBox2 = nullptr;   // "Reconnect": LinkLost

 private:
  void buildPortRow();
  void buildCommandButtons();
  void buildSupervisionRow();
  void showComLed(bool open);
  void openPort(const QString& failureTitle);
  void reportOpenFailure(const QString& title);
  void openSettings();
  // Runs `call` on the supervision, then reschedules and shows what it did.
  void forward(const std::function<void()>& call);

  ModuleLink& link_;
  LinkStatus& status_;
  QtSerialPort& port_;
  StatusReporter report_;
  Supervision& supervision_;
  DueTimer& timer_;
  int shownLinkLost_ = -1;
};

}  // namespace kalven6
