// The module port on a real serial device (or a pseudo-terminal) through QSerialPort.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <functional>
#include <string>

#include "link/serial_port.h"

namespace kalven6 {

struct PortSettings {
  QString name = QStringLiteral("COM3");
  qint32 baudRate = 256000;
  QSerialPort::DataBits dataBits = QSerialPort::Data8;
  QSerialPort::Parity parity = QSerialPort::NoParity;
  QSerialPort::StopBits stopBits = QSerialPort::OneStop;
  QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
};

class QtSerialPort : public QObject, public SerialPort {
  Q_OBJECT
 public:
  explicit QtSerialPort(QObject* parent = nullptr);

  void setSettings(const PortSettings& settings) { settings_ = settings; }
  const PortSettings& settings() const { return settings_; }
  // Called on the window thread with the number of waiting bytes.
  void setOnBytesWaiting(std::function<void(size_t)> callback) { onBytes_ = std::move(callback); }
  // Sees every byte read from the port, in order (the capture recorder).
  void setReadTap(std::function<void(std::span<const uint8_t>)> tap) { readTap_ = std::move(tap); }

  bool open() override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  bool write(std::span<const uint8_t> bytes) override;
  size_t read(std::span<uint8_t> bytes) override;
  size_t peek(std::span<uint8_t> bytes) override;
  size_t bytesWaiting() const override { return size_t(port_.bytesAvailable()); }
  void purge() override;
  std::string errorString() const override { return error_.toStdString(); }
  // Bytes written but not yet sent (0 when closed): a closing step waits for them to leave.
  int64_t bytesToWrite() const { return port_.isOpen() ? port_.bytesToWrite() : 0; }

 signals:
  void openChanged(bool open);
  // The open port went away (adapter unplugged, the other end closed); it is closed now.
  void lost(const QString& reason);

 private:
  QSerialPort port_;
  PortSettings settings_;
  QString error_;
  std::function<void(size_t)> onBytes_;
  std::function<void(std::span<const uint8_t>)> readTap_;
};

}  // namespace kalven6
