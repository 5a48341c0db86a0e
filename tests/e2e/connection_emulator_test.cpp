// The station's connection end to end: the real main window offscreen on the emulator's
// pseudo-terminal, started with the launch connect. The station's timed machines run ten times
// faster than real time, so a silent or dropped link is noticed and reconnected in seconds.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <string>
#include <vector>

#include "connection/qt/connection_panel.h"
#include "e2e/programs.h"
#include "shell/qt/main_form.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/test_application.h"
#include "support/time_budget.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

// Supervision and throughput run this much faster than real time.
constexpr int kTimeScale = 10 / testing::kSlowdown;

// OUT lines of the reconnect sequence with the default ActionAddress (D4:6B:A1:0E:3C:62).
constexpr const char* kResetLine = "0001000000 [5]  [0]";
constexpr const char* kActionConnectLine = "000F0603623C0EA16BD4000C000C002C010000 [19]  [0]";
constexpr const char* kDataConfigLine = "0005040500090001 [8] 02 [1]";

class ConnectionEndToEnd : public ::testing::Test {
 protected:
  // With a `link` path the station opens the emulator's terminal through it.
  void Start(std::vector<std::string> faults, const std::string& link = {}) {
    testing::TestApplication();
    faults.push_back("--quiet");
    if (!link.empty()) faults.insert(faults.end(), {"--link", link});
    emulator = std::make_unique<testing::EmulatorProcess>(kEmulator, faults);
    ASSERT_TRUE(emulator->ok());
    LaunchOptions options;
    options.port = link.empty() ? emulator->ptyPath() : link;
    options.connect = true;
    form = std::make_unique<TForm1>(options);
    form->setClosePauseMs(0);
    form->setTimeScale(kTimeScale);
  }
  void TearDown() override {
    form.reset();
    emulator.reset();
  }

  Station& station() { return form->station(); }
  // Index of the first line at or after `from` equal to `line`, or -1.
  static int Find(const LogStore& log, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i)
      if (log.line(i) == line) return int(i);
    return -1;
  }
  bool WaitFor(const LogStore& log, const std::string& line, int timeoutMs, size_t from = 0) {
    return testing::SpinUntil([&] { return Find(log, line, from) >= 0; },
                              timeoutMs * testing::kSlowdown);
  }
  // Index of the first line at or after `from` that begins with `prefix`, or -1.
  static int FindStart(const LogStore& log, const std::string& prefix, size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i)
      if (log.line(i).rfind(prefix, 0) == 0) return int(i);
    return -1;
  }
  // Waits for the sample stream to carry at least `samples` more samples.
  bool StreamGrows(int samples, int timeoutMs) {
    const int32_t from = station().sampleCount().GlobalDataLen;
    return testing::SpinUntil(
        [&] { return station().sampleCount().GlobalDataLen >= from + samples; },
        timeoutMs * testing::kSlowdown);
  }
  // After `trigger` appears in the status log: the sequence's commands in order, then the stream.
  void ExpectReconnectAfter(const std::string& trigger) {
    const LogStore& out = station().logs().out;
    ASSERT_TRUE(WaitFor(station().logs().status, trigger, 15000));
    const size_t before = out.size();
    ASSERT_TRUE(WaitFor(out, kDataConfigLine, 15000, before));
    const int reset = Find(out, kResetLine, before);
    const int connect = Find(out, kActionConnectLine, before);
    const int dataConfig = Find(out, kDataConfigLine, before);
    EXPECT_GE(reset, 0);
    EXPECT_GT(connect, reset);
    EXPECT_GT(dataConfig, connect);
    auto* panel = form->findChild<ConnectionPanel*>();
    ASSERT_TRUE(testing::SpinUntil([&] { return !panel->supervision().actionRunning(); },
                                   5000 * testing::kSlowdown));
    EXPECT_EQ(station().linkStatus().LinkLost, 0);
    EXPECT_TRUE(StreamGrows(16, 5000));
  }

  std::unique_ptr<testing::EmulatorProcess> emulator;
  std::unique_ptr<TForm1> form;
};

TEST_F(ConnectionEndToEnd, LaunchConnectStartsTheStream) {
  Start({});
  const StationLogs& logs = station().logs();
  ASSERT_TRUE(WaitFor(logs.out, kDataConfigLine, 5000));
  EXPECT_EQ(logs.out.line(0).rfind("000F0603613C0EA16BD4003C004C0064000000", 0), 0u);
  EXPECT_GE(Find(logs.status, "CONNECT"), 0);
  EXPECT_GE(Find(logs.status, "STATUS"), 0);
  EXPECT_TRUE(StreamGrows(16, 5000));
  EXPECT_TRUE(form->findChild<ConnectionPanel*>()->CheckBox1->isChecked());
}

TEST_F(ConnectionEndToEnd, ASilentLinkIsReconnected) {
  Start({"--silence-at", "1"});
  ExpectReconnectAfter("Reconnect(Speed=0)");
}

TEST_F(ConnectionEndToEnd, ADroppedLinkIsReconnected) {
  Start({"--disconnect-at", "1"});
  ASSERT_TRUE(WaitFor(station().logs().status,
                      "Disconnected ['Link supervision timeout has expired.']", 10000));
  ExpectReconnectAfter("Reconnect(Disconnected)");
}

// The device answers the sequence's connect 120 ms later (in the sequence's scaled time, 1.2 s):
// after the stream-on write, before the purge.
TEST_F(ConnectionEndToEnd, AConnectionLateInTheSequenceStillStreams) {
  Start({"--silence-at", "1", "--connect-delay-ms", "120"});
  ExpectReconnectAfter("Reconnect(Speed=0)");
}

// The emulator ends (an adapter pulled out); a new one appears on the same path. The loss is
// logged at once with its reason, and the first supervision tick after the port is back brings
// the stream back.
TEST_F(ConnectionEndToEnd, ALostPortIsReportedAndRecoveredAtTheNextTick) {
  const std::string link = testing::FreshDirectory("lost_port") / "line";
  Start({}, link);
  ASSERT_TRUE(StreamGrows(16, 5000));
  const StationLogs& logs = station().logs();
  const std::string lost = "COM port lost (" + link + "): ";
  emulator.reset();
  ASSERT_TRUE(testing::SpinUntil([&] { return FindStart(logs.status, lost) >= 0; }, 2000));
  const size_t at = size_t(FindStart(logs.status, lost));
  EXPECT_GT(logs.status.line(at).size(), lost.size()) << "the reason";
  ASSERT_LT(at + 1, logs.status.size());
  EXPECT_EQ(logs.status.line(at + 1), "Reconnect(Port lost)");
  EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), logs.status.line(at));

  // Ticks while the port is away fail with the reason and keep the link lost.
  auto* panel = form->findChild<ConnectionPanel*>();
  ASSERT_TRUE(testing::SpinUntil(
      [&] { return FindStart(logs.status, "Error COM open (1): ", at) >= 0; }, 10000));
  ASSERT_TRUE(testing::SpinUntil([&] { return !panel->supervision().actionRunning(); }, 5000));
  EXPECT_EQ(station().linkStatus().LinkLost, 1);

  emulator = std::make_unique<testing::EmulatorProcess>(
      kEmulator, std::vector<std::string>{"--quiet", "--link", link});
  ASSERT_TRUE(emulator->ok());
  // At most one tick: streaming again before the tick after the next one is due.
  const int64_t secondTickAt = *panel->supervision().nextTickAtMs() + Supervision::kPeriodMs;
  const int32_t from = station().sampleCount().GlobalDataLen;
  ASSERT_TRUE(testing::SpinUntil(
      [&] {
        return station().sampleCount().GlobalDataLen > from ||
               form->clock().monotonicMs() > secondTickAt;
      },
      15000));
  EXPECT_GT(station().sampleCount().GlobalDataLen, from);
  EXPECT_LE(form->clock().monotonicMs(), secondTickAt);
  EXPECT_EQ(station().linkStatus().LinkLost, 0);
}

// A device that never answers: marked silent at the first tick (20 s) and tried again at the next,
// then every two ticks and the sequence (about 44 s): the second sequence begins by 100 s.
TEST_F(ConnectionEndToEnd, ADeviceThatNeverAnswersIsTriedAgainEveryTwoTicks) {
  Start({"--connect-delay-ms", "600000"});
  const StationLogs& logs = station().logs();
  constexpr int64_t kSecondSequenceByMs = 100000;
  const auto resets = [&] {
    int n = 0;
    for (size_t i = 0; i < logs.out.size(); ++i) n += logs.out.line(i) == kResetLine ? 1 : 0;
    return n;
  };
  testing::SpinUntil(
      [&] { return resets() >= 2 || form->clock().monotonicMs() > kSecondSequenceByMs; },
      kSecondSequenceByMs / kTimeScale + 5000);
  EXPECT_EQ(resets(), 2);
  EXPECT_LE(form->clock().monotonicMs(), kSecondSequenceByMs);
  int marks = 0;
  for (size_t i = 0; i < logs.status.size(); ++i)
    marks += logs.status.line(i) == "Reconnect(Speed=0)" ? 1 : 0;
  EXPECT_EQ(marks, 2);
  EXPECT_EQ(station().sampleCount().GlobalDataLen, 0);
}

// A slow device: it answers the launch connect `delay` seconds late (station time; the emulator
// runs its delay and its frames as much faster as the station), before the reconnection that the
// silent link's mark at 20 s announces for 40 s. Once the stream flows supervision never resets
// it: the mark is withdrawn, with no reconnect sequence and no new silent-link line, for three
// supervision periods.
class SlowDevice : public ConnectionEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(SlowDevice, KeepsItsStream) {
  const int delayS = GetParam();
  Start({"--connect-delay-ms", std::to_string(delayS * 1000 / kTimeScale), "--rate-multiplier",
         std::to_string(kTimeScale)});
  ASSERT_TRUE(StreamGrows(16, (delayS * 1000 + 5000) / kTimeScale));
  const StationLogs& logs = station().logs();
  const size_t out = logs.out.size();
  const size_t status = logs.status.size();
  const int64_t watchUntil = form->clock().monotonicMs() + 3 * Supervision::kPeriodMs;
  testing::SpinUntil(
      [&] {
        return Find(logs.out, kResetLine, out) >= 0 || form->clock().monotonicMs() > watchUntil;
      },
      3 * Supervision::kPeriodMs / kTimeScale + 5000);
  EXPECT_GT(form->clock().monotonicMs(), watchUntil);
  EXPECT_EQ(Find(logs.out, kResetLine, out), -1);
  EXPECT_EQ(FindStart(logs.status, "Reconnect(", status), -1);
  EXPECT_EQ(station().linkStatus().LinkLost, 0);
  EXPECT_TRUE(StreamGrows(16, 2000));
}

INSTANTIATE_TEST_SUITE_P(Delays, SlowDevice, ::testing::Values(20, 25, 30),
                         [](const auto& info) { return std::to_string(info.param) + "s"; });

}  // namespace
}  // namespace kalven6
