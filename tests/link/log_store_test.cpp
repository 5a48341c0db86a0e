// The bounded log stores: the IN log emptied past its limit, the status log making room with its
// frequent remainder lines first, so a night of them leaves every connection event in view.
#include "link/log_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/receiver.h"
#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

std::vector<std::string> Lines(const LogStore& store) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < store.size(); ++i) lines.push_back(store.line(i));
  return lines;
}

// Lines added to a store of four in order; a name starting with "r" is frequent.
struct OverflowCase {
  const char* name;
  LogStore::Overflow overflow;
  std::vector<std::string> added;
  std::vector<std::string> kept;
};

class LogStoreOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(LogStoreOverflow, KeepsTheStatedLines) {
  const OverflowCase& c = GetParam();
  LogStore store(4, c.overflow);
  for (const std::string& line : c.added)
    store.add(line, line[0] == 'r' ? LogStore::Kind::Frequent : LogStore::Kind::Normal);
  EXPECT_EQ(Lines(store), c.kept);
  EXPECT_EQ(store.last(), c.kept.back());
}

using O = LogStore::Overflow;
INSTANTIATE_TEST_SUITE_P(Table, LogStoreOverflow,
                         ::testing::Values(OverflowCase{"AllNormalDropTheOldest",
                                                        O::DropOldest,
                                                        {"a", "b", "c", "d", "e", "f"},
                                                        {"c", "d", "e", "f"}},
                                           OverflowCase{"FrequentLinesGoFirst",
                                                        O::DropOldest,
                                                        {"r1", "a", "r2", "b", "r3", "c"},
                                                        {"a", "b", "r3", "c"}},
                                           OverflowCase{"NewestFrequentLineStays",
                                                        O::DropOldest,
                                                        {"a", "b", "c", "r1", "r2", "r3"},
                                                        {"a", "b", "c", "r3"}},
                                           OverflowCase{"OnlyNormalLeftDropTheOldest",
                                                        O::DropOldest,
                                                        {"r1", "a", "b", "c", "d", "e"},
                                                        {"b", "c", "d", "e"}},
                                           OverflowCase{
                                               "OrderIsKept",
                                               O::DropOldest,
                                               {"a", "r1", "b", "r2", "r3", "c", "r4", "d"},
                                               {"a", "b", "c", "d"}},
                                           OverflowCase{"InLogEmptiedPastItsLimit",
                                                        O::ClearAll,
                                                        {"a", "b", "c", "d", "e", "f"},
                                                        {"f"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Twelve hours of remainder lines at 31 a second (a split stream), with a reconnection logged
// every 40 s: every reconnection line is still there, in order, and the newest lines too.
TEST(StatusLog, ConnectionEventsOutliveANightOfRemainderLines) {
  testing::FakeSerialPort port;
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver{counters, logs};
  const std::vector<uint8_t> partial = {0x80, 0x10, 0x03};  // fewer than a header
  port.push(partial);

  constexpr int kSeconds = 12 * 3600;
  constexpr int kEventEvery = 40;
  std::vector<std::string> events;
  for (int s = 0; s < kSeconds; ++s) {
    if (s % kEventEvery == 0) {
      events.push_back("Reconnect(Speed=0) " + std::to_string(s));
      logs.LogEvent(events.back());
    }
    for (int n = 0; n < 31; ++n) receiver.OnRxChar(port, port.bytesWaiting());
  }

  ASSERT_EQ(logs.status.size(), StationLogs::kKeptLines);
  std::vector<std::string> kept;
  for (const std::string& line : Lines(logs.status))
    if (line.rfind("Reconnect", 0) == 0) kept.push_back(line);
  EXPECT_EQ(kept, events);
  EXPECT_EQ(logs.status.last(), "Ostatok RX: 3");
  // The newest remainder lines are all there, after the last event.
  EXPECT_EQ(logs.status.line(StationLogs::kKeptLines - 31 * kEventEvery - 1), events.back());
}

}  // namespace
}  // namespace kalven6
