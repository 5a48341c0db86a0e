/*
 * Builds the module port's controls and connects each to the port, the module commands or the
 * supervision. Clicks for the supervision pass through forward(), which also reschedules the timer
 * and redraws. State comes back through refresh(), while the lamp follows the port's openChanged
 * signal. Failed openings meet in reportOpenFailure(), which writes the log and the status report.
 * The build functions must run before refresh() or showComLed(), which use the widgets without
 * checking them.
 */
#include "connection/qt/connection_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "base/qt/named_control.h"
#include "connection/module_commands.h"
#include "connection/qt/port_settings_dialog.h"
#include "link/qt/com_led.h"

namespace kalven6 {

// The panel keeps references to the link, status, port, supervision and timer, so they must
// outlive it.
ConnectionPanel::ConnectionPanel(ModuleLink& link, LinkStatus& status, QtSerialPort& port,
                                 Supervision& supervision, DueTimer& timer, bool connectOnLaunch,
                                 StatusReporter report, QWidget* parent)
    : QGroupBox(tr("Порт модуля"), parent),
      link_(link),
      status_(status),
      port_(port),
      report_(std::move(report)),
      supervision_(supervision),
      timer_(timer) {
  setObjectName(QStringLiteral("ConnectionPanel"));
  // This layout must exist before the build functions run: each casts layout() to QVBoxLayout to
  // append its rows.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  buildPortRow();
  buildSupervisionRow();
  buildCommandButtons();

  supervision_.onFailure = [this](const std::string& line) {
    if (report_) report_(QString::fromStdString(line));
  };

  connect(&port_, &QtSerialPort::openChanged, this, &ConnectionPanel::showComLed);
  // The reason is wrapped with the port's name, giving for example "COM port lost (COM3): reason",
  // before the supervision gets it.
  connect(&port_, &QtSerialPort::lost, this, [this](const QString& reason) {
    supervision_.PortLost(
        (QStringLiteral("COM port lost (") + port_.settings().name + QStringLiteral("): ") + reason)
            .toStdString());
    refresh();
  });
  // The signal reports only later changes, so the lamp takes the port's present state here.
  showComLed(port_.isOpen());
  if (connectOnLaunch) {
    // After the window is up, so the operator sees the connect happen.
    QTimer::singleShot(0, this, [this] {
      // The panel is the timer's context object, so the call is dropped if the panel is destroyed
      // first.
      forward([this] {
        if (!supervision_.ConnectOnLaunch()) reportOpenFailure(QStringLiteral("Error COM open"));
      });
    });
  }
}

void ConnectionPanel::buildPortRow() {
  auto* row = new QHBoxLayout;
  ComLed1 = NewNamed<QLabel>("ComLed1", this);
  ComLed1->setFixedSize(14, 14);
  row->addWidget(ComLed1);
  // The lambda holds `row` by reference, so once `row` points to a new layout the same lambda
  // fills the second row.
  auto add = [&](const char* name, const QString& caption) {
    auto* button = NewNamed<QPushButton>(name, caption, this);
    row->addWidget(button);
    return button;
  };
  Button1 = add("Button1", tr("Connect"));
  Button19 = add("Button19", tr("Close"));
  Button20 = add("Button20", tr("Open"));
  // The settings and buffer buttons on a row of their own: the controls column stays narrow.
  row->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  row = new QHBoxLayout;
  Button9 = add("Button9", tr("Set"));
  Button10 = add("Button10", tr("ClearBuffer"));
  row->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(row);

  // The port's actual state decides between opening and closing, so the button stays right when
  // something else has opened or closed the port.
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (port_.isOpen()) {
      port_.close();
    } else {
      openPort(QStringLiteral("Error COM open"));
    }
  });
  connect(Button19, &QPushButton::clicked, this, [this] { port_.close(); });
  connect(Button20, &QPushButton::clicked, this, [this] {
    if (link_.OpenPort()) return;
    reportOpenFailure(tr("Ошибка Открытия COM порта 1"));
    // open() returns at once, so the box must live on the heap and delete itself on closing.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                tr("Ошибка Открытия COM порта 1"), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("OpenFailureBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
  connect(Button9, &QPushButton::clicked, this, &ConnectionPanel::openSettings);
  connect(Button10, &QPushButton::clicked, this, [this] { port_.purge(); });
}

void ConnectionPanel::buildCommandButtons() {
  auto* grid = new QGridLayout;
  int at = 0;
  for (const ModuleButtonDef& def : kModuleButtons) {
    auto* button = NewNamed<QPushButton>(def.control, QString::fromUtf8(def.caption), this);
    grid->addWidget(button, at, 0);  // one column: the long command names keep it wide enough
    ++at;
    // Capturing `def` by reference works because it names an entry of the global table, not a
    // local. The addresses are read at the click, so an edit in the settings dialog applies to the
    // next command.
    connect(button, &QPushButton::clicked, this,
            [this, &def] { RunModuleButton(link_, def, supervision_.addresses()); });
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void ConnectionPanel::buildSupervisionRow() {
  auto* row = new QHBoxLayout;
  Button21 = NewNamed<QPushButton>("Button21", tr("Connect yes/no"), this);
  CheckBox1 = NewNamed<QCheckBox>("CheckBox1", QStringLiteral("CheckBox1"), this);
  CheckBox1->setEnabled(false);
  CheckBox2 = NewNamed<QCheckBox>("CheckBox2", tr("Reconnect"), this);
  Button22 = NewNamed<QPushButton>("Button22", tr("Action"), this);
  Button13 = NewNamed<QPushButton>("Button13", tr("1 раз в 20 сек"), this);
  // Left out of the row below, the button takes no space in it, but its click handler is still
  // connected.
  Button13->hide();
  // The casts give the list one element type, which a loop over buttons and check boxes together
  // needs.
  for (QWidget* w : {static_cast<QWidget*>(Button21), static_cast<QWidget*>(CheckBox1),
                     static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(Button22)})
    row->addWidget(w);
  row->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(row);

  connect(Button21, &QPushButton::clicked, this,
          [this] { forward([this] { supervision_.ToggleAutoConnect(); }); });
  connect(Button22, &QPushButton::clicked, this,
          [this] { forward([this] { supervision_.LinkAction(); }); });
  connect(Button13, &QPushButton::clicked, this,
          [this] { forward([this] { supervision_.SupervisionTick(); }); });
  connect(&timer_, &DueTimer::ran, this, &ConnectionPanel::refresh);
}

// The order matters: the call may change when the next step is due, so the timer is rescheduled
// after it, and the controls are drawn last to show the result.
void ConnectionPanel::forward(const std::function<void()>& call) {
  call();
  timer_.reschedule();
  refresh();
}

void ConnectionPanel::refresh() {
  CheckBox1->setChecked(supervision_.AutoConnect());
  // Only a change of the flag moves the box: a click on it stands until then.
  const int linkLost = status_.LinkLost;
  // The shown value starts at -1, which differs from both 0 and 1, so the first refresh sets the
  // box. If the operator unticks it while the flag is 1, it stays unticked until the flag goes to
  // 0 and back to 1.
  if (linkLost != shownLinkLost_) {
    CheckBox2->setChecked(linkLost == 1);
    shownLinkLost_ = linkLost;
  }
  // A second start is blocked from here while a sequence is still running, its last pause
  // included.
  Button22->setEnabled(!supervision_.actionRunning());
  Button1->setEnabled(link_.openRefusal().empty());
}

void ConnectionPanel::showComLed(bool open) {
  ShowComLed(ComLed1, open);
}

void ConnectionPanel::openPort(const QString& failureTitle) {
  if (!link_.OpenPort()) reportOpenFailure(failureTitle);
}

// Called right after a failed opening, while link_.openError() still holds its reason. The line
// reads like "Error COM open (COM3): reason"; the report is skipped when no reporter was given.
void ConnectionPanel::reportOpenFailure(const QString& title) {
  const QString text = title + QStringLiteral(" (") + port_.settings().name +
                       QStringLiteral("): ") + QString::fromStdString(link_.openError());
  link_.logs().LogEvent(text.toStdString());
  if (report_) report_(text);
}

void ConnectionPanel::openSettings() {
  auto* dialog = new PortSettingsDialog(port_.settings(), supervision_.addresses(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Deletion on close is deferred to the event loop, so the dialog's fields can still be read
  // here. Cancel does not come this way and changes nothing.
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    supervision_.setAddresses(dialog->addresses());
    port_.setSettings(dialog->settings());
    // An open port takes the new settings at once.
    if (port_.isOpen()) {
      // The new settings are stored by now, so closing and opening again applies them; a failure
      // is reported like that of the Connect button.
      port_.close();
      openPort(QStringLiteral("Error COM open"));
    }
  });
  dialog->open();
}

}  // namespace kalven6
