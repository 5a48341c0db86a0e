#include "link/qt/qt_serial_port.h"

namespace kalven6 {

QtSerialPort::QtSerialPort(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    if (onBytes_ && port_.bytesAvailable() > 0) onBytes_(size_t(port_.bytesAvailable()));
  });
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
    // The device went away (adapter unplugged, emulator ended): reading fails (a hung-up
    // terminal reads as its end) or the device is gone. Report the port closed and lost.
    if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && port_.isOpen()) {
      // A terminal that reads as ended leaves no error of its own, only a stale one.
      error_ = e == QSerialPort::ReadError ? QStringLiteral("the line was hung up")
                                           : port_.errorString();
      port_.close();
      emit openChanged(false);
      emit lost(error_);
    }
  });
}

bool QtSerialPort::open() {
  if (port_.isOpen()) return true;
  port_.setPortName(settings_.name);
  if (!port_.open(QIODevice::ReadWrite)) {
    error_ = port_.errorString();
    return false;
  }
  // Settings after opening: the driver accepts non-standard rates such as 256000 only then.
  const bool configured =
      port_.setBaudRate(settings_.baudRate) && port_.setDataBits(settings_.dataBits) &&
      port_.setParity(settings_.parity) && port_.setStopBits(settings_.stopBits) &&
      port_.setFlowControl(settings_.flowControl);
  if (!configured) {
    error_ = port_.errorString();
    port_.close();
    return false;
  }
  port_.setDataTerminalReady(false);
  if (settings_.flowControl != QSerialPort::HardwareControl) port_.setRequestToSend(false);
  port_.clearError();
  error_.clear();
  emit openChanged(true);
  return true;
}

void QtSerialPort::close() {
  if (!port_.isOpen()) return;
  port_.close();
  emit openChanged(false);
}

bool QtSerialPort::write(std::span<const uint8_t> bytes) {
  if (!port_.isOpen()) {
    error_ = QStringLiteral("port not open");
    return false;
  }
  if (bytes.empty()) return true;
  if (port_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
      qint64(bytes.size())) {
    error_ = port_.errorString();
    return false;
  }
  port_.flush();
  return true;
}

size_t QtSerialPort::read(std::span<uint8_t> bytes) {
  const qint64 n = port_.read(reinterpret_cast<char*>(bytes.data()), qint64(bytes.size()));
  const size_t got = n > 0 ? size_t(n) : 0;
  if (readTap_ && got != 0) readTap_(bytes.first(got));
  return got;
}

size_t QtSerialPort::peek(std::span<uint8_t> bytes) {
  const qint64 n = port_.peek(reinterpret_cast<char*>(bytes.data()), qint64(bytes.size()));
  return n > 0 ? size_t(n) : 0;
}

void QtSerialPort::purge() {
  if (port_.isOpen()) port_.clear(QSerialPort::AllDirections);
}

}  // namespace kalven6
