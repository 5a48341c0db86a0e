/*
 * Shows a serial port's settings in a form, with or without the two device addresses, and lets the
 * dialog close with OK only when the entries are usable. addPortRows() creates the form layout, so
 * it runs first; the address rows follow where wanted, and addButtonRows() ends the form.
 * settings() reads the widgets afresh at each call, while the addresses change only when accept()
 * succeeds.
 */
#include "connection/qt/port_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPortInfo>

namespace kalven6 {

namespace {

// A combo box of (text, value) choices with `current` selected.
template <typename T>
QComboBox* Choices(std::initializer_list<std::pair<const char*, T>> choices, T current,
                   QWidget* parent) {
  auto* box = new QComboBox(parent);
  // The first item added to a box that is not editable becomes the selected one, so a `current`
  // that is not among the choices leaves the first choice standing.
  for (const auto& [text, value] : choices) {
    // The texts are marked for translation under the dialog's class name, so the lookup must use
    // that class's tr(). Texts without a translation, such as "8", come back unchanged. The enum
    // is stored as an int for ValueOf to read.
    box->addItem(PortSettingsDialog::tr(text), int(value));
    if (value == current) box->setCurrentIndex(box->count() - 1);
  }
  return box;
}

// The inverse of Choices, so T must be the enum the box was filled with. The value comes from the
// item's data, not its text: "1.5" stands for OneAndHalfStop, whose number is 3.
template <typename T>
T ValueOf(const QComboBox* box) {
  return T(box->currentData().toInt());
}

}  // namespace

PortSettingsDialog::PortSettingsDialog(const PortSettings& settings,
                                       const DeviceAddresses& addresses, QWidget* parent)
    : QDialog(parent), addresses_(addresses) {
  setWindowTitle(tr("Порт модуля"));
  addPortRows(settings);
  // The cast holds because addPortRows() has just installed a QFormLayout.
  auto* form = static_cast<QFormLayout*>(layout());
  connectAddress_ =
      new QLineEdit(QString::fromStdString(FormatDeviceAddress(addresses.ConnectAddress)), this);
  actionAddress_ =
      new QLineEdit(QString::fromStdString(FormatDeviceAddress(addresses.ActionAddress)), this);
  form->addRow(tr("Адрес подключения (ConnectAddress)"), connectAddress_);
  form->addRow(tr("Адрес для Action (ActionAddress)"), actionAddress_);
  addButtonRows();
}

// Both address fields stay null here, which tells accept() that there is nothing to parse.
PortSettingsDialog::PortSettingsDialog(const PortSettings& settings, const QString& title,
                                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  addPortRows(settings);
  addButtonRows();
}

void PortSettingsDialog::addPortRows(const PortSettings& settings) {
  setObjectName(QStringLiteral("PortSettingsDialog"));
  auto* form = new QFormLayout(this);

  port_ = new QComboBox(this);
  port_->setEditable(true);  // a device path that no enumeration lists (a pseudo-terminal)
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    // The text shown may carry a description, as in "COM3 — USB Serial Port", while the item's
    // data holds the bare name that opens the port.
    const QString shown = info.description().isEmpty()
                              ? info.portName()
                              : info.portName() + QStringLiteral(" — ") + info.description();
    port_->addItem(shown, info.portName());
  }
  // The search goes by data, since the text may include a description. A name not found, such as
  // that of an unplugged port, is put into the edit field so that it is kept and not replaced by
  // the first port listed.
  const int known = port_->findData(settings.name);
  if (known >= 0) {
    port_->setCurrentIndex(known);
  } else {
    port_->setEditText(settings.name);
  }
  form->addRow(tr("Порт"), port_);

  baudRate_ = new QComboBox(this);
  baudRate_->setEditable(true);
  for (qint32 rate : {9600, 19200, 38400, 57600, 115200, 230400, 256000, 460800, 921600})
    baudRate_->addItem(QString::number(rate));
  // As the box is editable, a rate missing from the list, such as 250000, is still shown as text.
  baudRate_->setCurrentText(QString::number(settings.baudRate));
  form->addRow(tr("Скорость, бод"), baudRate_);

  dataBits_ = Choices<QSerialPort::DataBits>({{"5", QSerialPort::Data5},
                                              {"6", QSerialPort::Data6},
                                              {"7", QSerialPort::Data7},
                                              {"8", QSerialPort::Data8}},
                                             settings.dataBits, this);
  form->addRow(tr("Биты данных"), dataBits_);
  parity_ = Choices<QSerialPort::Parity>(
      {{QT_TRANSLATE_NOOP("kalven6::PortSettingsDialog", "Нет"), QSerialPort::NoParity},
       {QT_TRANSLATE_NOOP("kalven6::PortSettingsDialog", "Чёт"), QSerialPort::EvenParity},
       {QT_TRANSLATE_NOOP("kalven6::PortSettingsDialog", "Нечёт"), QSerialPort::OddParity},
       {QT_TRANSLATE_NOOP("kalven6::PortSettingsDialog", "Маркер"), QSerialPort::MarkParity},
       {QT_TRANSLATE_NOOP("kalven6::PortSettingsDialog", "Пробел"), QSerialPort::SpaceParity}},
      settings.parity, this);
  form->addRow(tr("Чётность"), parity_);
  stopBits_ = Choices<QSerialPort::StopBits>({{"1", QSerialPort::OneStop},
                                              {"1.5", QSerialPort::OneAndHalfStop},
                                              {"2", QSerialPort::TwoStop}},
                                             settings.stopBits, this);
  form->addRow(tr("Стоповые биты"), stopBits_);
  flowControl_ = Choices<QSerialPort::FlowControl>(
      {{QT_TRANSLATE_NOOP("kalven6::PortSettingsDialog", "Нет"), QSerialPort::NoFlowControl},
       {"RTS/CTS", QSerialPort::HardwareControl},
       {"XON/XOFF", QSerialPort::SoftwareControl}},
      settings.flowControl, this);
  form->addRow(tr("Управление потоком"), flowControl_);
}

void PortSettingsDialog::addButtonRows() {
  auto* form = static_cast<QFormLayout*>(layout());
  // The label starts empty; accept() fills it with the first problem it finds.
  error_ = new QLabel(this);
  error_->setStyleSheet(QStringLiteral("color:#b00000;"));
  form->addRow(error_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Connecting OK to this class's accept() puts the checks ahead of closing; Cancel skips them.
  connect(buttons, &QDialogButtonBox::accepted, this, &PortSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PortSettingsDialog::reject);
  form->addRow(buttons);
}

PortSettings PortSettingsDialog::settings() const {
  PortSettings s;
  // Typing in an editable box need not change its current index, so the item is looked up by the
  // text shown. "COM3 — USB Serial Port" matches an item and gives "COM3"; a typed "/dev/pts/3"
  // matches none and is taken as it is, without surrounding spaces.
  const int index = port_->findText(port_->currentText());
  s.name = index >= 0 ? port_->itemData(index).toString() : port_->currentText().trimmed();
  // Text that is not a number gives 0 here. After a successful accept() the rate is known to be
  // positive.
  s.baudRate = baudRate_->currentText().toInt();
  s.dataBits = ValueOf<QSerialPort::DataBits>(dataBits_);
  s.parity = ValueOf<QSerialPort::Parity>(parity_);
  s.stopBits = ValueOf<QSerialPort::StopBits>(stopBits_);
  s.flowControl = ValueOf<QSerialPort::FlowControl>(flowControl_);
  return s;
}

void PortSettingsDialog::accept() {
  // A port alone keeps the addresses it was given (none): they always parse.
  const auto parsed = [this](const QLineEdit* edit, const HwAddr& kept) {
    // Spaces around an address are dropped before parsing, so a pasted one with stray blanks still
    // counts.
    return edit ? ParseDeviceAddress(edit->text().trimmed().toStdString())
                : std::optional<HwAddr>(kept);
  };
  const std::optional<HwAddr> connectAddress = parsed(connectAddress_, addresses_.ConnectAddress);
  const std::optional<HwAddr> actionAddress = parsed(actionAddress_, addresses_.ActionAddress);
  bool rateOk = false;
  const int rate = baudRate_->currentText().toInt(&rateOk);
  // One problem is shown at a time, in the order rate, port, addresses. A number too large for an
  // int fails the conversion and is refused like text.
  if (!rateOk || rate <= 0) {
    error_->setText(tr("Скорость должна быть целым положительным числом."));
  } else if (settings().name.isEmpty()) {
    error_->setText(tr("Выберите порт."));
  } else if (!connectAddress || !actionAddress) {
    error_->setText(tr("Адрес — шесть шестнадцатеричных байтов, например D4:6B:A1:0E:3C:61."));
  } else {
    // Both addresses are replaced together, and before the base call: that call emits accepted(),
    // whose handlers read addresses().
    addresses_ = {*connectAddress, *actionAddress};
    QDialog::accept();
  }
}

}  // namespace kalven6
