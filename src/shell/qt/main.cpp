#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "shell/qt/main_form.h"
#include "shell/qt/stop_signals.h"
#include "shell/unfinished_run.h"

namespace {

// A failure before the window runs: on stderr always, in a box too where a display can show one
// (never under the offscreen or minimal platforms, where nobody could close it). The program then
// ends with a non-zero exit.
int StartFailed(const QString& text) {
  std::fprintf(stderr, "kalven6-station: %s\n", qPrintable(text));
  const QString platform = QGuiApplication::platformName();
  if (platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal"))
    QMessageBox::critical(nullptr, QStringLiteral("KALVEN6"), text);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kalven6-station"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("KALVEN6 monitoring station"));
  parser.addHelpOption();
  const QCommandLineOption portOption(
      QStringLiteral("port"), QStringLiteral("Module serial port (a COM name or device path)."),
      QStringLiteral("NAME"), QStringLiteral("COM3"));
  parser.addOption(portOption);
  const QCommandLineOption connectOption(
      QStringLiteral("connect"),
      QStringLiteral("Open the port, connect to the device and switch link supervision on."));
  parser.addOption(connectOption);
  const QCommandLineOption connectAddressOption(
      QStringLiteral("connect-address"),
      QStringLiteral("Device address of the manual connect (hex bytes, most significant first)."),
      QStringLiteral("AA:BB:CC:DD:EE:FF"));
  parser.addOption(connectAddressOption);
  const QCommandLineOption actionAddressOption(
      QStringLiteral("action-address"),
      QStringLiteral("Device address of the reconnect sequence (hex bytes, most significant "
                     "first)."),
      QStringLiteral("AA:BB:CC:DD:EE:FF"));
  parser.addOption(actionAddressOption);
  const QCommandLineOption recordOption(
      QStringLiteral("record"),
      QStringLiteral("Write every byte read from the module port to FILE (a capture for "
                     "kalven6-replay)."),
      QStringLiteral("FILE"));
  parser.addOption(recordOption);
  const QCommandLineOption recordDirOption(
      QStringLiteral("record-dir"),
      QStringLiteral("Record every opening of the module port into a new dated capture in DIR "
                     "(default: $XDG_DATA_HOME/kalven6/captures)."),
      QStringLiteral("DIR"));
  parser.addOption(recordDirOption);
  const QCommandLineOption noRecordOption(
      QStringLiteral("no-record"), QStringLiteral("Record nothing (no capture of the port)."));
  parser.addOption(noRecordOption);
  const QCommandLineOption recordBudgetOption(
      QStringLiteral("record-budget"),
      QStringLiteral("Room the dated captures may take together; the oldest finished ones are "
                     "removed beyond it (default 2G)."),
      QStringLiteral("SIZE"));
  parser.addOption(recordBudgetOption);
  const QCommandLineOption replayOption(
      QStringLiteral("replay"),
      QStringLiteral("Replay a recorded module capture through the station into the chart."),
      QStringLiteral("CAPTURE"));
  parser.addOption(replayOption);
  const QCommandLineOption restoreOption(
      QStringLiteral("restore"),
      QStringLiteral("Restore the chart of the run that ended without its closing steps (a crash, "
                     "a kill, a power cut) by replaying its capture."));
  parser.addOption(restoreOption);
  const QCommandLineOption startOption(
      QStringLiteral("start"),
      QStringLiteral("When the replayed capture was recorded, for a capture without a header "
                     "(or to correct one)."),
      QStringLiteral("2026-12-16T22:30:00+01:00"));
  parser.addOption(startOption);
  const QCommandLineOption calibrationPortOption(
      QStringLiteral("calibration-port"),
      QStringLiteral("Serial port of the calibration's positioning device."),
      QStringLiteral("NAME"), QStringLiteral("COM4"));
  parser.addOption(calibrationPortOption);
  parser.process(app);

  kalven6::LaunchOptions options;
  options.port = parser.value(portOption).toStdString();
  options.connect = parser.isSet(connectOption);
  options.record = parser.value(recordOption).toStdString();
  options.replay = parser.value(replayOption).toStdString();
  options.calibrationPort = parser.value(calibrationPortOption).toStdString();
  options.recordDir = parser.value(recordDirOption).toStdString();
  if (!options.record.empty() && !options.recordDir.empty())
    return StartFailed(QStringLiteral("--record and --record-dir exclude each other"));
  if (parser.isSet(noRecordOption) && (!options.record.empty() || !options.recordDir.empty()))
    return StartFailed(QStringLiteral("--no-record excludes --record and --record-dir"));
  if (parser.isSet(recordBudgetOption)) {
    const std::optional<uint64_t> budget =
        kalven6::ParseByteSize(parser.value(recordBudgetOption).toStdString());
    if (!budget)
      return StartFailed(QStringLiteral("--record-budget wants a size like 2G, 500M or 750000000"));
    options.recordBudget = *budget;
  }
  // Every opening of the port is recorded unless the command line says otherwise.
  if (!parser.isSet(noRecordOption) && options.record.empty() && options.recordDir.empty()) {
    options.recordDir =
        kalven6::DefaultCaptureFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    options.makeRecordDir = true;
  }
  options.runMarker =
      kalven6::DefaultRunMarkerPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  options.restore = parser.isSet(restoreOption);
  if (options.restore && !options.replay.empty())
    return StartFailed(QStringLiteral("--restore and --replay exclude each other"));
  if (parser.isSet(startOption)) {
    if (options.replay.empty()) return StartFailed(QStringLiteral("--start belongs to --replay"));
    options.replayStart = kalven6::ParseLocalInstant(parser.value(startOption).toStdString());
    if (!options.replayStart)
      return StartFailed(
          QStringLiteral("--start wants a date, time and UTC offset like "
                         "2026-12-16T22:30:00+01:00"));
  }

  for (const auto& [option, address] :
       {std::pair{&connectAddressOption, &options.addresses.ConnectAddress},
        std::pair{&actionAddressOption, &options.addresses.ActionAddress}}) {
    if (!parser.isSet(*option)) continue;
    const std::optional<kalven6::HwAddr> parsed =
        kalven6::ParseDeviceAddress(parser.value(*option).toStdString());
    if (!parsed) {
      std::fprintf(stderr, "kalven6-station: --%s wants six hex bytes like D4:6B:A1:0E:3C:61\n",
                   qPrintable(option->names().constFirst()));
      return 1;
    }
    *address = *parsed;
  }

  try {
    kalven6::TForm1 form(options);
    if (!form.startError().isEmpty()) return StartFailed(form.startError());
    // A stop asked for from outside runs the window's closing steps, like its close button.
    const kalven6::StopSignals stop([&form](int) { form.close(); });
    if (!stop.error().empty()) std::fprintf(stderr, "kalven6-station: %s\n", stop.error().c_str());
    form.show();
    return app.exec();
  } catch (const std::exception& e) {
    return StartFailed(QString::fromUtf8(e.what()));
  } catch (...) {
    return StartFailed(QStringLiteral("unknown error"));
  }
}
