// "Set": the module port's settings for this run (a serial port present on the machine, baud
// rate, framing, flow control) and the two device addresses. Nothing is stored.
#pragma once

#include <QDialog>

#include "device/device_address.h"
#include "link/qt/qt_serial_port.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kalven6 {

class PortSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  PortSettingsDialog(const PortSettings& settings, const DeviceAddresses& addresses,
                     QWidget* parent = nullptr);

  PortSettings settings() const;
  // Valid once the dialog has been accepted.
  DeviceAddresses addresses() const { return addresses_; }

  void accept() override;

 private:
  QComboBox* port_;
  QComboBox* baudRate_;
  QComboBox* dataBits_;
  QComboBox* parity_;
  QComboBox* stopBits_;
  QComboBox* flowControl_;
  QLineEdit* connectAddress_;
  QLineEdit* actionAddress_;
  QLabel* error_;
  DeviceAddresses addresses_;
};

}  // namespace kalven6
