/*
 * Turns the command line into launch options and runs the station window on them. Each row of the
 * option table carries a function that writes one value into a CommandLine or returns the reason
 * it cannot. main creates the application, lets the parser deal with syntax, applies the rows that
 * were given, settles language and theme, checks which options may go together and fills in the
 * default folders. Only then is the window built, because its constructor already starts a
 * requested replay or recording. Refusals made here end through StartFailed, with a text on stderr
 * and exit status 1.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "shell/qt/language.h"
#include "shell/qt/main_form.h"
#include "shell/qt/stop_signals.h"
#include "shell/qt/theme.h"
#include "shell/unfinished_run.h"

namespace {

using kalven6::LaunchOptions;

// A failure before the window runs: on stderr always, in a box too where a display can show one
// (never under the offscreen or minimal platforms, where nobody could close it). The program then
// ends with a non-zero exit.
int StartFailed(const QString& text) {
  // Printed before the box opens: critical() blocks until someone closes it, and a log should have
  // the reason by then.
  std::fprintf(stderr, "kalven6-station: %s\n", qPrintable(text));
  const QString platform = QGuiApplication::platformName();
  if (platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal"))
    QMessageBox::critical(nullptr, QStringLiteral("KALVEN6"), text);
  return 1;
}

// What the command line says: the launch options, and whether it asked for no recording at all.
struct CommandLine {
  LaunchOptions launch;
  // Kept outside LaunchOptions because the window never sees it: main uses it to refuse
  // contradictory options and to leave the default capture folder unset.
  bool noRecord = false;
  // Held as typed; InstallLanguage is what rejects an unknown code.
  QString language = QStringLiteral("ru");
  kalven6::Theme theme = kalven6::Theme::Light;
};

// Puts an option's value into the command line; a value it cannot take gives the reason.
using Apply = std::function<std::optional<QString>(CommandLine&, const QString&)>;

// Builds the setter for an option without a value. main calls it only for options present on the
// command line, so a switch can turn its field on but never off.
Apply Switch(bool LaunchOptions::*field) {
  return [field](CommandLine& line, const QString&) -> std::optional<QString> {
    line.launch.*field = true;
    return std::nullopt;
  };
}

// Takes the text unchecked: with the row for "port", "--port COM5" puts "COM5" into launch.port.
// Conflicts between such options are tested in main once every row has been applied.
Apply Text(std::string LaunchOptions::*field) {
  return [field](CommandLine& line, const QString& value) -> std::optional<QString> {
    line.launch.*field = value.toStdString();
    return std::nullopt;
  };
}

// The member pointer picks which of the two device addresses is written. A value that does not
// parse leaves the field untouched.
Apply Address(kalven6::HwAddr kalven6::DeviceAddresses::*field) {
  return [field](CommandLine& line, const QString& value) -> std::optional<QString> {
    const std::optional<kalven6::HwAddr> parsed = kalven6::ParseDeviceAddress(value.toStdString());
    // Refusals start with a verb because main puts the option's name in front, as in
    // "--connect-address wants six hex bytes...".
    if (!parsed) return QStringLiteral("wants six hex bytes like D4:6B:A1:0E:3C:61");
    line.launch.addresses.*field = *parsed;
    return std::nullopt;
  };
}

std::optional<QString> NoRecord(CommandLine& line, const QString&) {
  line.noRecord = true;
  return std::nullopt;
}

// Two separate refusals: text that is no size at all, and a size that parses but that
// RecordBudgetRefusal turns down with its own reason. The budget is stored only after both.
std::optional<QString> RecordBudget(CommandLine& line, const QString& value) {
  const std::optional<uint64_t> budget = kalven6::ParseByteSize(value.toStdString());
  if (!budget) return QStringLiteral("wants a size like 2G, 500M or 750000000");
  if (const std::optional<std::string> refused = kalven6::RecordBudgetRefusal(*budget))
    return QString::fromStdString(*refused);
  line.launch.recordBudget = *budget;
  return std::nullopt;
}

std::optional<QString> Replay(CommandLine& line, const QString& value) {
  line.launch.replay.push_back(value.toStdString());
  return std::nullopt;
}

// The parsed result is stored before it is tested, so a bad value empties replayStart; that does
// no harm, since the refusal ends the start.
std::optional<QString> ReplayStart(CommandLine& line, const QString& value) {
  line.launch.replayStart = kalven6::ParseLocalInstant(value.toStdString());
  if (!line.launch.replayStart)
    return QStringLiteral("wants a date, time and UTC offset like 2026-12-16T22:30:00+01:00");
  return std::nullopt;
}

std::optional<QString> Language(CommandLine& line, const QString& value) {
  line.language = value;
  return std::nullopt;
}

std::optional<QString> ThemeChoice(CommandLine& line, const QString& value) {
  const std::optional<kalven6::Theme> theme = kalven6::ParseTheme(value);
  if (!theme) return QStringLiteral("wants light or dark");
  line.theme = *theme;
  return std::nullopt;
}

// The command line, one row per option: name, value name (none for a switch), help, and where
// its value goes. An option left out keeps the launch options' default.
struct StationOption {
  const char* name;
  // Null marks a switch. main turns it into an empty value name, which makes QCommandLineOption
  // expect no value.
  const char* valueName;
  QString help;
  Apply apply;
};

// The rows are built on the first call and keep their order afterwards. main relies on that when
// it pairs them by index with the parser's options.
const std::vector<StationOption>& StationOptions() {
  // The defaults quoted in the help come from a fresh LaunchOptions, so changing a default there
  // changes the help text too.
  const LaunchOptions defaults;
  auto withDefault = [](const char* help, const std::string& value) {
    return QString::fromUtf8(help).arg(QString::fromStdString(value));
  };
  static const std::vector<StationOption> rows = {
      {"port", "NAME",
       withDefault("Module serial port (a COM name or device path; default %1).", defaults.port),
       Text(&LaunchOptions::port)},
      {"connect", nullptr, "Open the port, connect to the device and switch link supervision on.",
       Switch(&LaunchOptions::connect)},
      {"connect-address", "AA:BB:CC:DD:EE:FF",
       "Device address of the manual connect (hex bytes, most significant first).",
       Address(&kalven6::DeviceAddresses::ConnectAddress)},
      {"action-address", "AA:BB:CC:DD:EE:FF",
       "Device address of the reconnect sequence (hex bytes, most significant first).",
       Address(&kalven6::DeviceAddresses::ActionAddress)},
      {"record", "FILE",
       "Write every byte read from the module port to FILE (a capture for kalven6-replay); an "
       "existing FILE is refused unless --overwrite is given.",
       Text(&LaunchOptions::record)},
      {"overwrite", nullptr, "Let --record replace an existing FILE.",
       Switch(&LaunchOptions::overwrite)},
      {"record-dir", "DIR",
       "Record every opening of the module port into a new dated capture in DIR (default: "
       "$XDG_DATA_HOME/kalven6/captures).",
       Text(&LaunchOptions::recordDir)},
      {"no-record", nullptr, "Record nothing (no capture of the port).", NoRecord},
      {"record-budget", "SIZE",
       "Room the dated captures may take together; the oldest finished ones are removed beyond "
       "it (default 2G).",
       RecordBudget},
      {"replay", "CAPTURE",
       "Replay a recorded module capture through the station into the chart; captures named "
       "after it (a night with reconnections) are joined in the order they were recorded.",
       Replay},
      {"restore", nullptr,
       "Restore the chart of the run that ended without its closing steps (a crash, a kill, a "
       "power cut) by replaying its capture.",
       Switch(&LaunchOptions::restore)},
      {"start", "2026-12-16T22:30:00+01:00",
       "When the replayed capture was recorded, for a capture without a header (or to correct "
       "one).",
       ReplayStart},
      {"calibration-port", "NAME",
       withDefault("Serial port of the calibration's positioning device (default %1).",
                   defaults.calibrationPort),
       Text(&LaunchOptions::calibrationPort)},
      {"language", "ru|en", "Language of the window: ru (the station's own, the default) or en.",
       Language},
      {"theme", "light|dark", "Look of the window: light (the default) or dark.", ThemeChoice},
      {"stacked", nullptr,
       "Show the chart in stacked panes with their own Y axes (\"Панели\" in \"Настройка\", F6).",
       Switch(&LaunchOptions::stacked)},
  };
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before parsing: Qt takes its own arguments such as -platform out of the list, and both
  // the error box and the translator need an application object.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kalven6-station"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("KALVEN6 monitoring station"));
  parser.addHelpOption();
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("A chart file (.tee) or CSV to open in the chart, as \"Импорт\" does."),
      QStringLiteral("[FILE]"));
  // Runs parallel to StationOptions(): given[i] belongs to row i, which is how the loop after
  // parsing finds the function for an option.
  std::vector<QCommandLineOption> given;
  for (const StationOption& row : StationOptions()) {
    given.emplace_back(QString::fromUtf8(row.name), row.help,
                       row.valueName ? QString::fromUtf8(row.valueName) : QString());
    parser.addOption(given.back());
  }
  parser.addPositionalArgument(
      QStringLiteral("CAPTURE"),
      QStringLiteral("The further captures of a night to replay, after --replay."),
      QStringLiteral("[CAPTURE...]"));
  // Does not return for --help, an unknown option or a missing value: Qt prints its text and exits
  // the process itself.
  parser.process(app);

  CommandLine line;
  for (size_t i = 0; i < given.size(); ++i) {
    if (!parser.isSet(given[i])) continue;
    // Rows apply in table order, not in the order typed, and the first refusal ends the start.
    // "--theme blue" makes ThemeChoice return "wants light or dark", reported as "--theme wants
    // light or dark". For an option given twice, value() yields the last one.
    if (const std::optional<QString> refused =
            StationOptions()[i].apply(line, parser.value(given[i])))
      return StartFailed(
          QStringLiteral("--%1 %2").arg(QString::fromUtf8(StationOptions()[i].name), *refused));
  }
  LaunchOptions& options = line.launch;
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return StartFailed(QStringLiteral("opens one FILE at a time"));
  if (!files.isEmpty()) options.open = files.front().toStdString();
  // Must precede the window, whose captions are translated while it is built. For "ru" it succeeds
  // even without Qt's Russian catalogue, so a missing package does not stop the station.
  if (!kalven6::InstallLanguage(line.language))
    return StartFailed(QStringLiteral("--language wants ru or en"));
  // Applied before the window is built, because the dark theme menu item takes its initial check
  // mark from CurrentTheme().
  if (line.theme != kalven6::Theme::Light) kalven6::ApplyTheme(line.theme);
  if (!options.record.empty() && !options.recordDir.empty())
    return StartFailed(QStringLiteral("--record and --record-dir exclude each other"));
  if (line.noRecord && (!options.record.empty() || !options.recordDir.empty()))
    return StartFailed(QStringLiteral("--no-record excludes --record and --record-dir"));
  // "--replay A.bin B.bin": the further captures of the night follow the option.
  const QStringList more = parser.positionalArguments();
  if (!more.isEmpty() && options.replay.empty())
    return StartFailed(
        QStringLiteral("%1: captures to replay follow --replay").arg(more.join(' ')));
  for (const QString& path : more) options.replay.push_back(path.toStdString());
  // The window passes the start time on only with the captures of --replay; a restored run is
  // replayed without one.
  if (options.replayStart && options.replay.empty())
    return StartFailed(QStringLiteral("--start belongs to --replay"));
  // The window reads this flag only when --record names a file, so alone it would silently do
  // nothing.
  if (options.overwrite && options.record.empty())
    return StartFailed(QStringLiteral("--overwrite belongs to --record"));
  // With an error code exists() returns false instead of throwing when the path cannot be
  // examined. The start then goes on, and the window still opens the recording with
  // Existing::Keep.
  std::error_code error;
  if (!options.record.empty() && !options.overwrite &&
      std::filesystem::exists(options.record, error))
    return StartFailed(QStringLiteral("%1 exists; --overwrite replaces it")
                           .arg(QString::fromStdString(options.record)));
  // Every opening of the port is recorded unless the command line says otherwise.
  if (!line.noRecord && options.record.empty() && options.recordDir.empty()) {
    options.recordDir =
        kalven6::DefaultCaptureFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // Separates the default folder from one the user named: the window creates the default and
    // runs unrecorded if that fails, while a missing --record-dir folder is a start error.
    options.makeRecordDir = true;
  }
  // Set even with --no-record, since the window looks here for an earlier run to restore.
  options.runFolder = kalven6::DefaultRunFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (options.restore && !options.replay.empty())
    return StartFailed(QStringLiteral("--restore and --replay exclude each other"));
  if (!options.open.empty() && (!options.replay.empty() || options.restore))
    return StartFailed(QStringLiteral("FILE excludes --replay and --restore"));

  try {
    kalven6::TForm1 form(options);
    // The constructor collects failures of replay, restore and recording instead of throwing them;
    // they are checked before show() so that no window flashes up.
    if (!form.startError().isEmpty()) return StartFailed(form.startError());
    // A stop asked for from outside runs the window's closing steps, like its close button.
    const kalven6::StopSignals stop([&form](int) { form.close(); });
    // Without signal handling the station is still usable, so this is reported and the start
    // continues.
    if (!stop.error().empty()) std::fprintf(stderr, "kalven6-station: %s\n", stop.error().c_str());
    form.show();
    return app.exec();
  } catch (const std::exception& e) {
    // By now the form has been destroyed by unwinding, but the application, created outside the
    // try block, still exists and can show the box.
    return StartFailed(QString::fromUtf8(e.what()));
  } catch (...) {
    return StartFailed(QStringLiteral("unknown error"));
  }
}
