// kalven6-emulator: the Bluetooth module and the KALVEN6 device on a pseudo-terminal, a recorded
// byte stream written to a file, or the calibration's positioning device on a pseudo-terminal. One
// thread, one poll loop; timers are the model's and the line writer's due times, so the process
// sleeps whenever nothing is due.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/stream_rate.h"
#include "calibration/calibration.h"
#include "capture_writer.h"
#include "emulator_options.h"
#include "line_writer.h"
#include "module_model.h"
#include "night_truth.h"
#include "pseudo_terminal.h"

namespace kalven6::emulator {
namespace {

volatile sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signo) {
  g_stopSignal = signo;
}

int64_t NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string LineFaultText(const LineFaultCounts& c) {
  return "line faults: " + std::to_string(c.dropped) + " bytes dropped, " +
         std::to_string(c.duplicated) + " doubled, " + std::to_string(c.flipped) + " flipped, " +
         std::to_string(c.bursts) + " bursts of " + std::to_string(c.garbageBytes) +
         " garbage bytes";
}

// How long a stopping module waits for the station to read on before it closes the line.
constexpr int64_t kDrainPatienceUs = 500000;

// One line on stderr, under the program's name.
void Tell(const std::string& message) {
  std::fprintf(stderr, "kalven6-emulator: %s\n", message.c_str());
}

int Fail(const std::string& message) {
  Tell(message);
  return 1;
}

// What the wearer of a scripted night does, in the script's own grammar.
std::string NightText(const NightScript& night) {
  return "night of " + std::to_string(night.lengthMs() / 60000) + " min: " + night.Text();
}

int RunCapture(const EmulatorOptions& options) {
  CaptureSummary summary;
  std::string error;
  std::optional<CaptureHeader> header;
  if (options.start) header = CaptureHeader{*options.start, "kalven6-emulator", ""};
  if (options.night && !options.quiet) Tell(NightText(*options.night));
  // The truth goes first: a run that cannot keep it writes no capture.
  if (!options.truthPath.empty()) {
    const uint64_t samples = CaptureFrameCount(options.captureSeconds()) * kSamplesPerFrame;
    if (auto fault = WriteNightTruth(options.truthPath, *options.night, EpochsOfSamples(samples),
                                     options.start))
      return Fail(*fault);
  }
  if (!WriteCapture(options.capturePath, header, options.captureSeconds(), options.seed,
                    options.streamFaults, options.lineFaults, options.night, summary, error)) {
    return Fail(error);
  }
  if (!options.quiet) {
    Tell(options.capturePath + ": " + std::to_string(summary.frames) + " frames (" +
         std::to_string(summary.framesLost) + " lost, " + std::to_string(summary.unknownSent) +
         " unknown messages), " + std::to_string(summary.bytes) + " bytes");
    if (options.lineFaults.any()) Tell(LineFaultText(summary.lineFaults));
  }
  return 0;
}

// Writes out what the line still holds and keeps the line open until the station has read it
// (closing the terminal discards unread bytes). The terminal hands bytes on to its reader with a
// delay, so the line counts as read only after two empty looks. Gives up when the station has read
// nothing for `patienceUs` (it stopped reading or closed its port); false when bytes remain.
bool DrainLine(LineWriter& line, const PseudoTerminal& pty, int64_t patienceUs) {
  constexpr int64_t kLookUs = 5000;
  std::string error;
  size_t left = line.queuedBytes() + pty.unreadBytes();
  int64_t giveUpAt = NowUs() + patienceUs;
  for (int emptyLooks = 0; emptyLooks < 2;) {
    const int64_t now = NowUs();
    if (now >= giveUpAt || !line.Flush(now, error)) return false;
    const int64_t due = std::min(line.NextDueUs(), now + kLookUs);
    pollfd wait{pty.masterFd(), short(line.waitingForLine() ? POLLOUT : 0), 0};
    poll(&wait, 1, int(std::max<int64_t>(1000, due - now) / 1000));
    const size_t nowLeft = line.queuedBytes() + pty.unreadBytes();
    if (nowLeft < left) giveUpAt = NowUs() + patienceUs;
    emptyLooks = nowLeft == 0 ? emptyLooks + 1 : 0;
    left = nowLeft;
  }
  return true;
}

// Signals are blocked except while the loop waits in ppoll, so a stop request is never missed
// between the check and the wait.
bool InstallStopSignals(sigset_t& waitMask) {
  sigset_t stopSet;
  sigemptyset(&stopSet);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    if (sigaction(signo, &action, nullptr) != 0) return false;
    sigaddset(&stopSet, signo);
  }
  if (sigprocmask(SIG_BLOCK, &stopSet, &waitMask) != 0) return false;
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigdelset(&waitMask, signo);
  return true;
}

// The terminal of a line run, opened once the stop signals are in place; its path is the first
// line on stdout. None (after reporting why) when the run is over before it started.
std::optional<PseudoTerminal> OpenLine(const EmulatorOptions& options, pid_t parent,
                                       sigset_t& waitMask, int& exitCode) {
  exitCode = 0;
  if (!InstallStopSignals(waitMask)) {
    exitCode = Fail(std::string("signals: ") + std::strerror(errno));
    return std::nullopt;
  }
  if (options.exitWithParent) {
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) {
      exitCode = Fail(std::string("--exit-with-parent: ") + std::strerror(errno));
      return std::nullopt;
    }
    if (getppid() != parent) return std::nullopt;
  }
  std::string error;
  std::optional<PseudoTerminal> pty = PseudoTerminal::Open(error);
  if (pty && !options.linkPath.empty() && !pty->CreateLink(options.linkPath, error)) pty.reset();
  if (!pty) {
    exitCode = Fail(error);
    return std::nullopt;
  }
  std::printf("%s\n", pty->slavePath().c_str());
  std::fflush(stdout);
  return pty;
}

// The positioning device: every step command byte advances it one step, and it prints where it
// stands. Other bytes are ignored; it answers nothing.
int RunPositioner(const EmulatorOptions& options, pid_t parent) {
  sigset_t waitMask;
  int exitCode = 0;
  std::optional<PseudoTerminal> pty = OpenLine(options, parent, waitMask, exitCode);
  if (!pty) return exitCode;
  if (!options.quiet) Tell("positioning device ready on " + pty->slavePath());
  uint64_t position = 0;
  uint8_t buffer[256];
  while (g_stopSignal == 0) {
    pollfd fd{pty->masterFd(), POLLIN, 0};
    const int ready = ppoll(&fd, 1, nullptr, &waitMask);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Fail(std::string("poll: ") + std::strerror(errno));
    }
    const ssize_t n = ::read(pty->masterFd(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return Fail("read from the pseudo-terminal failed");
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != kStepCommand) continue;
      std::printf("position %llu\n", (unsigned long long)++position);
      std::fflush(stdout);
    }
  }
  return 0;
}

int RunLine(const EmulatorOptions& options, pid_t parent) {
  // The script is known before the first sample: its truth is in place before the line opens.
  if (!options.truthPath.empty()) {
    const int64_t epochs = (options.night->lengthMs() + kTruthEpochMs - 1) / kTruthEpochMs;
    if (auto fault = WriteNightTruth(options.truthPath, *options.night, epochs, std::nullopt))
      return Fail(*fault);
  }
  sigset_t waitMask;
  int exitCode = 0;
  std::optional<PseudoTerminal> pty = OpenLine(options, parent, waitMask, exitCode);
  if (!pty) return exitCode;
  std::string error;

  const int64_t startUs = NowUs();
  auto log = [&options, startUs](const std::string& line) {
    if (options.quiet) return;
    std::fprintf(stderr, "[%10.3f] %s\n", double(NowUs() - startUs) / 1e6, line.c_str());
  };
  log("module ready on " + pty->slavePath() +
      (options.linkPath.empty() ? "" : " (link " + options.linkPath + ")"));
  if (options.night) log(NightText(*options.night));

  ModuleConfig config;
  config.seed = options.seed;
  config.framePeriodUs = options.framePeriodUs();
  config.streamFaults = options.streamFaults;
  config.linkFaults = options.linkFaults;
  config.night = options.night;
  ModuleModel module(config, log);
  LineWriter line(pty->masterFd(), options.split, options.seed);
  LineFaults noise(options.lineFaults, options.seed);
  std::vector<uint8_t> damaged;

  std::vector<uint8_t> readBuffer(4096);
  while (g_stopSignal == 0) {
    int64_t now = NowUs();
    module.Advance(now, line.busy());
    damaged.clear();
    noise.Pass(module.TakeOutput(), damaged);
    line.Queue(damaged, now);
    if (!line.Flush(now, error)) return Fail(error);

    const int64_t due = std::min(module.NextDueUs(line.busy()), line.NextDueUs());
    pollfd fd{pty->masterFd(), short(POLLIN | (line.waitingForLine() ? POLLOUT : 0)), 0};
    timespec timeout{};
    const timespec* timeoutPtr = nullptr;
    if (due != ModuleModel::kNever) {
      const int64_t waitUs = std::max<int64_t>(0, due - now);
      timeout.tv_sec = waitUs / 1000000;
      timeout.tv_nsec = (waitUs % 1000000) * 1000;
      timeoutPtr = &timeout;
    }
    const int ready = ppoll(&fd, 1, timeoutPtr, &waitMask);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Fail(std::string("poll: ") + std::strerror(errno));
    }
    if (ready == 0) continue;
    if ((fd.revents & POLLIN) != 0) {
      for (;;) {
        const ssize_t n = ::read(pty->masterFd(), readBuffer.data(), readBuffer.size());
        if (n > 0) {
          module.Receive(std::span(readBuffer.data(), size_t(n)), NowUs());
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return Fail(std::string("read from the pseudo-terminal failed: ") +
                    (n == 0 ? "end of file" : std::strerror(errno)));
      }
    } else if ((fd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (fd.revents & POLLOUT) == 0) {
      return Fail("the pseudo-terminal failed");
    }
  }
  // The frames already made leave before the count is told, so it is what the line carried.
  const bool drained = DrainLine(line, *pty, kDrainPatienceUs);
  log("stopping on signal " + std::to_string(int(g_stopSignal)) + " after " +
      std::to_string(module.frames().framesMade()) + " frames" +
      (drained
           ? ""
           : " (" + std::to_string(line.queuedBytes() + pty->unreadBytes()) + " bytes not read)"));
  if (options.lineFaults.any()) log(LineFaultText(noise.counts()));
  return 0;
}

}  // namespace
}  // namespace kalven6::emulator

int main(int argc, char** argv) {
  using namespace kalven6::emulator;
  const pid_t parent = getppid();
  const ParsedOptions parsed =
      ParseEmulatorOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) return Fail(parsed.error) + 1;
  const EmulatorOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(EmulatorHelpText().c_str(), stdout);
    return 0;
  }
  if (!options.capturePath.empty()) return RunCapture(options);
  if (options.positioner) return RunPositioner(options, parent);
  return RunLine(options, parent);
}
