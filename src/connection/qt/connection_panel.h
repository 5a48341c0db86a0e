// The connection controls of the main window: the module port (lamp, open/close, settings,
// buffer purge), the manual module commands, and the link supervision with its timer `Timer1`
// and the reconnect sequence "Action", whose timed steps a single-shot timer runs.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/qt/status_reporter.h"
#include "connection/link_status.h"
#include "connection/qt/scaled_clock.h"
#include "connection/supervision.h"
#include "device/device_address.h"
#include "link/module_link.h"
#include "link/qt/qt_serial_port.h"

namespace kalven6 {

class ConnectionPanel : public QGroupBox {
  Q_OBJECT
 public:
  static constexpr int kSupervisionPeriodMs = 20000;

  // `port` is the Qt port behind `link`, for its settings and its open state. With
  // `connectOnLaunch`, connects once the window is up (--connect). Failures go to `report` as well
  // as the status log.
  ConnectionPanel(ModuleLink& link, LinkStatus& status, QtSerialPort& port,
                  DeviceAddresses addresses, bool connectOnLaunch, StatusReporter report,
                  QWidget* parent = nullptr);

  Supervision& supervision() { return supervision_; }
  // Runs the supervision period and the sequence's pauses `scale` times faster (tests).
  void setTimeScale(int scale);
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
  QTimer* Timer1 = nullptr;

 private:
  void buildPortRow();
  void buildCommandButtons();
  void buildSupervisionRow();
  void showComLed(bool open);
  void openPort(const QString& failureTitle);
  void reportOpenFailure(const QString& title);
  void openSettings();
  void tick();
  void action();
  void runDueSteps();
  void scheduleSteps();

  ModuleLink& link_;
  LinkStatus& status_;
  QtSerialPort& port_;
  StatusReporter report_;
  ScaledClock clock_;
  Supervision supervision_;
  QTimer stepTimer_;
  int shownLinkLost_ = -1;
};

}  // namespace kalven6
