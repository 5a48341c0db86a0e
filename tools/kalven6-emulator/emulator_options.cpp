/*
 * Turns the argument list into either a complete EmulatorOptions or one error text. Two tables tie
 * option names to the fields they set: flags through pointers, valued options through setters that
 * parse and check their own text. The loop over the arguments only fills fields; what depends on
 * several options, such as the night's seed and the combinations that exclude each other, is
 * settled after it, so the order of the options does not matter.
 */
#include "emulator_options.h"

#include <functional>

#include "base/stream_rate.h"
#include "number_text.h"

namespace kalven6::emulator {

namespace {

// The line's capacity: 256000 baud at 10 bits per byte, 26 bytes per frame event.
constexpr double kLineBytesPerSecond = 256000.0 / 10.0;
constexpr double kFrameEventBytes = 26.0;

// Fault times up to about 31 years; rates from one frame in 125 s to 8000 frames a second;
// captures up to about 116 days (some 21 GB).
constexpr double kMaxFaultS = 1e9;
// Shared by --silence-at and --disconnect-at. The limit is written out in words, so it has to
// change together with kMaxFaultS.
constexpr const char* kFaultTimeText = "seconds from 0 to 1e9";
constexpr double kMinRate = 0.001;
// The line's capacity, 25600 / 26 or about 984 frames a second, is reached near a factor of 123
// (984 / 8). Larger factors ask for frames faster than --flood sends them.
constexpr double kMaxRate = 1000.0;
// The shortest capture still holds a frame: 0.125 s at 8 frames a second gives exactly 1.
constexpr double kMinDurationS = kFramePeriodMs / 1000.0;  // one frame
constexpr double kMaxDurationS = 1e7;
constexpr double kMaxConnectDelayMs = 600000.0;

}  // namespace

// With --flood the period is the time one frame event occupies the line: 1e6 * 26 / 25600 =
// 1015.625 microseconds. Otherwise it is the nominal 125 ms divided by the multiplier, so a factor
// of 2 gives 62500 microseconds. The parser keeps the multiplier at 0.001 or more, so parsed
// options do not divide by zero.
double EmulatorOptions::framePeriodUs() const {
  if (flood) return 1e6 * kFrameEventBytes / kLineBytesPerSecond;
  return 1e3 * kFramePeriodMs / rateMultiplier;
}

// A negative durationS means that --duration was not given. A given duration wins over the night's
// length; with neither, the negative value is passed on, a case the parser refuses for captures.
double EmulatorOptions::captureSeconds() const {
  if (durationS >= 0.0 || !night) return durationS;
  return double(night->lengthMs()) / 1000.0;
}

// Stops at the first error. The setters and flag pointers write into the local `o`, which is
// copied into the result only on success or for --help, so a failed parse returns no half-filled
// options.
ParsedOptions ParseEmulatorOptions(const std::vector<std::string>& args) {
  EmulatorOptions o;
  // Kept apart from the value, since --rate-multiplier 1 equals the default and could not be
  // recognised as given afterwards.
  bool rateGiven = false;
  std::optional<std::string> nightText;
  ParsedOptions result;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  // Options that take a value: each parses and checks its own text.
  using Setter = std::function<std::string(const std::string&)>;
  // A number in [min, max]. The bounds keep every later conversion to whole microseconds or
  // frames within 64 bits.
  auto number = [](double& target, double min, double max, const char* what) -> Setter {
    // The setter keeps a reference to its target, so the target must outlive the table; here the
    // targets are fields of `o`. Both bounds are themselves accepted, and a refused text leaves
    // the target unchanged.
    return [&target, min, max, what](const std::string& text) -> std::string {
      const auto value = ParseNumber(text);
      if (!value || *value < min || *value > max) {
        return std::string("expects ") + what + ", got \"" + text + "\"";
      }
      target = *value;
      return {};
    };
  };
  auto byteSpacing = [](uint64_t& target) -> Setter {
    return [&target](const std::string& text) -> std::string {
      const auto value = ParseCount(text);
      if (!value || *value < 1) return "expects a whole number of bytes >= 1, got \"" + text + "\"";
      target = *value;
      return {};
    };
  };
  // A setter returns an empty string on success, else the end of a sentence that the loop begins
  // with the option's name: --seed x gives "--seed expects a whole number >= 0, got "x"".
  const std::vector<std::pair<std::string, Setter>> valued = {
      {"--link",
       [&](const std::string& text) -> std::string {
         if (text.empty()) return "expects a path";
         o.linkPath = text;
         return {};
       }},
      {"--seed",
       [&](const std::string& text) -> std::string {
         const auto value = ParseCount(text);
         if (!value) return "expects a whole number >= 0, got \"" + text + "\"";
         o.seed = *value;
         return {};
       }},
      {"--inject-unknown",
       number(o.streamFaults.injectUnknownRate, 0.0, 1.0, "a chance per frame between 0 and 1")},
      {"--drop-frame-every",
       [&](const std::string& text) -> std::string {
         const auto value = ParseCount(text);
         // The upper bound is the largest uint32_t, so the cast below loses nothing. Zero is
         // refused as input because it marks the option as not given in the --positioner check.
         if (!value || *value < 2 || *value > 0xFFFFFFFFull) {
           return "expects a whole number >= 2, got \"" + text + "\"";
         }
         o.streamFaults.dropFrameEvery = uint32_t(*value);
         return {};
       }},
      {"--drop-byte-every", byteSpacing(o.lineFaults.dropEvery)},
      {"--dup-byte-every", byteSpacing(o.lineFaults.dupEvery)},
      {"--flip-byte-every", byteSpacing(o.lineFaults.flipEvery)},
      {"--garbage-burst-every", byteSpacing(o.lineFaults.garbageEvery)},
      {"--silence-at", number(o.linkFaults.silenceAtS, 0.0, kMaxFaultS, kFaultTimeText)},
      {"--disconnect-at", number(o.linkFaults.disconnectAtS, 0.0, kMaxFaultS, kFaultTimeText)},
      {"--connect-delay-ms", number(o.linkFaults.connectDelayMs, 0.0, kMaxConnectDelayMs,
                                    "milliseconds from 0 to 600000")},
      {"--rate-multiplier",
       [&](const std::string& text) -> std::string {
         // Marked before the value is checked, which does no harm: a refused value ends the whole
         // parse.
         rateGiven = true;
         return number(o.rateMultiplier, kMinRate, kMaxRate, "a factor from 0.001 to 1000")(text);
       }},
      {"--write-capture",
       [&](const std::string& text) -> std::string {
         if (text.empty()) return "expects a file path";
         o.capturePath = text;
         return {};
       }},
      {"--duration", number(o.durationS, kMinDurationS, kMaxDurationS,
                            "seconds from 0.125 (one frame) to 1e7 (about 116 days)")},
      {"--night",
       [&](const std::string& text) -> std::string {
         nightText = text;  // read once --seed is known
         return {};
       }},
      {"--truth",
       [&](const std::string& text) -> std::string {
         if (text.empty()) return "expects a file path";
         o.truthPath = text;
         return {};
       }},
      {"--start",
       [&](const std::string& text) -> std::string {
         o.start = ParseLocalInstant(text);
         if (!o.start)
           return "expects a date, time and UTC offset like 2026-12-16T22:30:00+01:00, got \"" +
                  text + "\"";
         return {};
       }},
  };
  const std::vector<std::pair<std::string, bool*>> flags = {
      {"--split", &o.split},
      {"--repeat-faults", &o.linkFaults.repeat},
      {"--flood", &o.flood},
      {"--quiet", &o.quiet},
      {"--exit-with-parent", &o.exitWithParent},
      {"--positioner", &o.positioner},
      {"--help", &o.help},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Accepts --name=value as well as --name value. The split is at the first '=', so a value may
    // contain more of them, and --link= gives an empty value rather than none.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "-h") name = "--help";
    bool known = false;
    for (const auto& [flag, target] : flags) {
      if (name != flag) continue;
      // Even an empty value is refused, so --quiet= is an error.
      if (value) return fail(name + " takes no value");
      *target = true;
      known = true;
    }
    for (const auto& [option, set] : valued) {
      if (name != option) continue;
      if (!value) {
        if (i + 1 >= args.size()) return fail(name + " needs a value");
        // Takes the next argument whatever it looks like and moves `i` past it: --link --quiet
        // makes "--quiet" the path.
        value = args[++i];
      }
      if (std::string message = set(*value); !message.empty()) return fail(name + " " + message);
      known = true;
    }
    // `i` has not moved for an unknown name, so the message quotes the argument as typed, with any
    // =value.
    if (!known) return fail("unknown option \"" + args[i] + "\" (see --help)");
  }

  // Help skips the combination checks below, but the arguments have already been parsed, so a bad
  // value or an unknown option beside --help is still reported.
  if (o.help) {
    result.options = o;
    return result;
  }
  if (nightText) {
    // By now `o.seed` is final, so --night typical --seed 5 draws the same night as --seed 5
    // --night typical.
    if (*nightText == "typical") {
      o.night = TypicalNight(o.seed);
    } else {
      ParsedNight parsed = ParseNightScript(*nightText);
      if (!parsed.night) return fail("--night " + parsed.error);
      o.night = std::move(parsed.night);
    }
  }
  if (!o.truthPath.empty() && !o.night) return fail("--truth needs --night");
  if (o.flood && rateGiven) return fail("--flood and --rate-multiplier exclude each other");
  // Whether an option was given is mostly read from its value: --silence-at 0 counts as given
  // because the test is >= 0, while --inject-unknown 0 looks the same as leaving it out. --truth
  // needs no test here, since it has come this far only with a night, which is refused.
  if (o.positioner &&
      (!o.capturePath.empty() || o.night || o.durationS >= 0.0 || o.start || o.split || o.flood ||
       rateGiven || o.streamFaults.dropFrameEvery != 0 || o.streamFaults.injectUnknownRate != 0.0 ||
       o.linkFaults.silenceAtS >= 0.0 || o.linkFaults.disconnectAtS >= 0.0 || o.linkFaults.repeat ||
       o.lineFaults.any())) {
    return fail("--positioner takes only --link, --quiet and --exit-with-parent");
  }
  if (!o.capturePath.empty()) {
    // Either of the two gives captureSeconds() its length. With both, --duration decides how much
    // of the night is written.
    if (o.durationS < 0.0 && !o.night)
      return fail("--write-capture needs --duration SECONDS (or --night)");
    if (!o.linkPath.empty() || o.split || o.flood || rateGiven || o.linkFaults.silenceAtS >= 0.0 ||
        o.linkFaults.disconnectAtS >= 0.0 || o.linkFaults.repeat ||
        o.linkFaults.connectDelayMs >= 0.0 || o.exitWithParent) {
      return fail(
          "--write-capture takes only --duration, --start, --seed, --night, --truth, "
          "--drop-frame-every, --inject-unknown, the byte faults and --quiet");
    }
  } else if (o.durationS >= 0.0) {
    // Without --write-capture nothing would use a duration or a start time, so both are refused
    // rather than silently ignored.
    return fail("--duration belongs to --write-capture");
  } else if (o.start) {
    return fail("--start belongs to --write-capture");
  }
  result.options = o;
  return result;
}

// The raw string is printed as it stands, line breaks included, and starts right after the
// parenthesis so that no blank line comes first. Its ranges and defaults are typed by hand: a
// change to the limits above or to the defaults in EmulatorOptions has to be repeated here.
std::string EmulatorHelpText() {
  return R"(Usage: kalven6-emulator [OPTIONS]

Plays the Bluetooth module and the KALVEN6 device behind it on a pseudo-terminal. The first line
on stdout is the terminal's path; open it as the station's serial port. Commands received and
what the module does are logged on stderr. Stops on SIGINT or SIGTERM.

Line:
  --link PATH            also make PATH a symlink to the terminal (removed on exit)
  --seed N               seed of the wearer's signals, timings and faults (default 1)
  --rate-multiplier K    send frames K times faster than real time (default 1: 8 frames/s)
  --flood                send frames as fast as the 256000-baud line allows (~984 frames/s)
  --quiet                log nothing on stderr
  --exit-with-parent     stop when the process that started the emulator ends

Faults:
  --split                write the byte stream in random small pieces with short pauses
  --inject-unknown RATE  after a frame, with chance RATE (0-1), send a message the table lacks
  --drop-frame-every N   lose every N-th frame: a gap in the frame sequence number
  --silence-at SECONDS   that long after the stream starts, send nothing at all until a
                         ble_cmd_system_reset arrives
  --disconnect-at SECONDS
                         that long after the stream starts, report the link lost
                         (ble_evt_connection_disconnected, reason 0x0208) and stop the stream
  --repeat-faults        re-arm --silence-at and --disconnect-at at every stream start
                         (default: each fires once per run)
  --connect-delay-ms MS  report a connection (ble_evt_connection_status) MS milliseconds after
                         ble_cmd_gap_connect_direct (0-600000; default 50-200 at random)

Line faults (every N-th byte the module sends, counted from the start; also with
--write-capture):
  --drop-byte-every N    the byte is lost
  --dup-byte-every N     the byte arrives twice
  --flip-byte-every N    one bit of the byte is inverted
  --garbage-burst-every N
                         1 to 16 random bytes arrive before the byte

Scripted night (live or with --write-capture):
  --night SCRIPT         the wearer lives through a night of stages and minutes, like
                         wake:20,nrem:70,rem:10,nrem:80 (stages wake, nrem, rem; minutes a
                         positive decimal number); after the script the last stage goes on,
                         and live the night goes on while the stream is stopped.
                         "typical" draws a typical night from --seed (6-8 h: sleep onset after
                         15-25 min, 4-5 cycles of about 90 min, REM from about 10 to 30 min,
                         2-3 short awakenings, a final wake); the script is told on stderr
  --truth FILE           write the scripted stage of every 30-s epoch as CSV: epoch,start,stage
                         (start only with --start); with --write-capture the capture's epochs,
                         else the script's

Positioning device (calibration):
  --positioner           play the positioning device of a calibration run instead: count every
                         step command byte 0x33 and print "position N" on stdout after each
                         (with --link, --quiet and --exit-with-parent only)

Capture (no terminal):
  --write-capture FILE   write the byte stream of a streaming device (attribute value events,
                         with --drop-frame-every / --inject-unknown / line faults if given)
                         into FILE
  --duration SECONDS     recorded time to write (8 frames per second), as fast as possible;
                         from 0.125 (one frame) to 1e7 (default with --night: the night's length)
  --start TIME           begin the capture with a header saying it was recorded from TIME
                         (2026-12-16T22:30:00+01:00); without it the capture has no header

Numbers are decimal (12, 0.5, 1e3).

  --help                 show this text
)";
}

}  // namespace kalven6::emulator
