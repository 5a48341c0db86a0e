// A serial port's settings for this run (a serial port present on the machine, baud rate, framing,
// flow control): "Set" of the module port, which also edits the two device addresses, and
// "com2 настр" of the calibration port. Nothing is stored.
#pragma once

#include <QDialog>

#include "device/device_address.h"
#include "link/qt/qt_serial_port.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace kalven6 {

class PortSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // The module port with the device addresses.
  PortSettingsDialog(const PortSettings& settings, const DeviceAddresses& addresses,
                     QWidget* parent = nullptr);
  // A port alone, under `title`.
  PortSettingsDialog(const PortSettings& settings, const QString& title, QWidget* parent = nullptr);

  PortSettings settings() const;
  // Valid once the dialog has been accepted.
  DeviceAddresses addresses() const { return addresses_; }

  void accept() override;

 private:
  void addPortRows(const PortSettings& settings);
  void addButtonRows();

  QComboBox* port_;
  QComboBox* baudRate_;
  QComboBox* dataBits_;
  QComboBox* parity_;
  QComboBox* stopBits_;
  QComboBox* flowControl_;
  QLineEdit* connectAddress_ = nullptr;  // absent for a port alone
  QLineEdit* actionAddress_ = nullptr;
  QLabel* error_ = nullptr;
  DeviceAddresses addresses_;
};

}  // namespace kalven6
