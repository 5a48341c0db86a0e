// The device emulator driven as the station drives it: real encoded commands into its
// pseudo-terminal, everything it sends cut and dispatched by the real receiver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/programs.h"
#include "link/encoder.h"
#include "link/line_faults.h"
#include "link/message_table.h"
#include "link/receiver.h"
#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"
#include "support/emulator_process.h"
#include "support/fake_serial_port.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

using testing::EmulatorProcess;
using testing::RunProcess;

// The order of these six bytes matters: the first test expects the connection status event to give
// them back unchanged, as bytes 2 to 7 of its payload.
const HwAddr kAddress{{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr uint8_t kProcedureCompleted = 237;  // ble_evt_attclient_procedure_completed

// One dispatched packet. The row is the number its handler was bound under, not bytes from the
// wire, and the payload is an owned copy, so it outlives the span the handler was given.
struct Received {
  uint8_t row;
  std::vector<uint8_t> payload;
};

// Joins two bytes with the low one first: 0x3C, 0x00 gives 60. Nothing checks the range here, so
// the caller must know that at + 1 lies inside the payload.
uint16_t U16(const std::vector<uint8_t>& p, size_t at) {
  return uint16_t(p[at] | p[at + 1] << 8);
}

// The station's end of the line: the terminal opened like a serial port, every byte through
// the receiver, every dispatched packet recorded.
class StationSide {
 public:
  // A failed open leaves fd_ at -1 without a report, so tests ask isOpen() or let their first wait
  // fail. The handlers bound in open() keep this object's address, so it must not be copied or
  // moved.
  explicit StationSide(const std::string& path) { open(path); }
  ~StationSide() { close(); }

  void open(const std::string& path) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. O_NONBLOCK
    // means a read with nothing to fetch returns at once; the waiting is done by poll in
    // PumpUntil.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    if (fd_ >= 0 && tcgetattr(fd_, &raw) == 0) {
      // Without raw mode the terminal would echo, buffer by lines, translate carriage returns and
      // act on control characters, all of which corrupt a binary protocol.
      cfmakeraw(&raw);
      tcsetattr(fd_, TCSANOW, &raw);
    }
    // Covers the rows from kResponseBase up to, but not including, kEndRow, so got records the
    // responses and events in one sequence. The row is captured by value because the loop variable
    // changes.
    for (int row = kResponseBase; row < kEndRow; ++row) {
      receiver.Bind(uint8_t(row), [this, row](std::span<const uint8_t> payload) {
        got.push_back({uint8_t(row), {payload.begin(), payload.end()}});
      });
    }
  }
  void close() {
    // Resetting fd_ makes a second call harmless, which the reconnect tests need: they close by
    // hand and the destructor closes again. Neither got nor hungUp_ is cleared, here or in open().
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool isOpen() const { return fd_ >= 0; }

  // The fixed piece and the variable bytes go out in a single write, and a short or refused write
  // fails the test. The assertion leaves only this function, so the calling test still runs on to
  // its next check.
  void Send(uint8_t row, std::initializer_list<CommandArg> args) {
    const EncodedPacket packet = EncodeCommand(row, args);
    std::vector<uint8_t> bytes(packet.fixedPiece().begin(), packet.fixedPiece().end());
    bytes.insert(bytes.end(), packet.variable.begin(), packet.variable.end());
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The tests use handle 9 to control the stream: value 2 starts it and value 0 stops it.
  void WriteAttribute(uint16_t handle, std::vector<uint8_t> value) {
    Send(RowAttclientAttributeWrite, {int64_t{0}, int64_t{handle}, Bytes{value}});
  }

  // Reads and dispatches until `done` holds or `timeoutMs` has passed.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    // The condition is tested before the deadline, so one that already holds succeeds whatever the
    // timeout. The steady clock keeps the wait unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Waiting at most 10 ms at a time brings the loop back to the deadline check even when the
      // line stays silent.
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      uint8_t buf[4096];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      // A hang-up is noted only when a read brings nothing. POLLHUP can be reported while bytes
      // are still queued, and those have to be dispatched first, or the frame count in the stop
      // test would come out short.
      if (n <= 0) {
        hungUp_ = hungUp_ || (p.revents & POLLHUP) != 0;
        continue;
      }
      port.push(std::span(buf, size_t(n)));
      // A read may end in the middle of a message. The same receiver is used for each chunk, so it
      // can finish the message when the rest arrives.
      receiver.OnRxChar(port, port.bytesWaiting());
    }
    return true;
  }
  void Pump(int ms) {
    // The condition never holds, so the whole time is spent reading and dispatching. The false
    // result is expected and ignored.
    PumpUntil([] { return false; }, ms);
  }
  // Bytes on the line that nobody has read yet.
  size_t Unread() const {
    // FIONREAD asks for the number of bytes ready to read without taking them. A failed call
    // counts as 0, so a wait for a backlog on a closed line runs into its timeout.
    int n = 0;
    return ::ioctl(fd_, FIONREAD, &n) == 0 ? size_t(n) : 0;
  }
  // The other end closed the line (after everything on it was read).
  bool hungUp() const { return hungUp_; }
  size_t Count(uint8_t row) const {
    return size_t(
        std::count_if(got.begin(), got.end(), [row](const Received& r) { return r.row == row; }));
  }
  bool Has(uint8_t row) const { return Count(row) > 0; }
  // Searches from the newest packet back. At least one packet of the row must have arrived, since
  // the result of the search is dereferenced unchecked. The reference points into got, so pumping
  // again or clearing got can invalidate it.
  const Received& Last(uint8_t row) const {
    return *std::find_if(got.rbegin(), got.rend(),
                         [row](const Received& r) { return r.row == row; });
  }
  // FrameSeq of every value event, in arrival order.
  std::vector<uint8_t> FrameSeqs() const {
    std::vector<uint8_t> seqs;
    for (const Received& r : got) {
      // A value event's payload is 22 bytes: 5 leading bytes, 8 of sample A, the sequence number
      // at 13, then 8 of sample B from 14. A shorter payload makes at() throw instead of reading
      // past the end.
      if (r.row == RowEvtAttclientAttributeValue) seqs.push_back(r.payload.at(5 + 8));
    }
    return seqs;
  }
  size_t NotFoundLines() const {
    size_t n = 0;
    for (size_t i = 0; i < logs.in.size(); ++i) {
      // rfind with position 0 can match only at the start of the line, so this is a prefix test;
      // its true or false adds 1 or 0.
      n += logs.in.line(i).rfind("ERROR: Message not found:", 0) == 0;
    }
    return n;
  }

  // Connects the way the station does and starts the stream.
  void ConnectAndStream() {
    // Taken before the connect command so that a status event left in got from an earlier
    // connection can't satisfy the wait below.
    const size_t statuses = Count(RowEvtConnectionStatus);
    Send(RowGapConnectDirect,
         {kAddress, int64_t{0}, int64_t{60}, int64_t{76}, int64_t{100}, int64_t{0}});
    ASSERT_TRUE(PumpUntil([&] { return Count(RowEvtConnectionStatus) > statuses; }, 2000));
    WriteAttribute(9, {2});
  }

  std::vector<Received> got;
  // Counters and logs must stay declared above the receiver, which is constructed from them:
  // members are built in this order and destroyed in reverse.
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver{counters, logs};
  testing::FakeSerialPort port;

 private:
  int fd_ = -1;
  // Stays true once set, even when the port is opened again.
  bool hungUp_ = false;
};

// Polls `done` until it holds; false after `timeoutMs`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  // Unlike PumpUntil, this never reads the line, so bytes keep piling up while it waits. The stop
  // test depends on that.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Whether `signo` was sent to process `pid` and waits there, not handled yet.
bool SignalPending(pid_t pid, int signo) {
  // Linux lists signals sent to the process as a whole in ShdPnd, a hexadecimal mask with signal n
  // at bit n - 1. SIGTERM is 15, so it shows as 0x4000. If the process is gone and the file can't
  // be opened, the answer is false.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("ShdPnd:"))
      return (std::stoull(line.substr(7), nullptr, 16) >> (signo - 1)) & 1;
  }
  return false;
}

TEST(EmulatorE2e, AnswersCommandsAndStreamsFramesOfARestingWearer) {
  EmulatorProcess emulator(kEmulator, {"--quiet", "--seed", "11", "--rate-multiplier", "8"});
  ASSERT_TRUE(emulator.ok());
  StationSide station(emulator.ptyPath());
  ASSERT_TRUE(station.isOpen());

  station.Send(RowSystemGetInfo, {});
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowRspSystemGetInfo); }, 2000));
  // The whole payload is compared, so a change to any field of the emulator's identity breaks this
  // check.
  EXPECT_EQ(station.Last(RowRspSystemGetInfo).payload,
            (std::vector<uint8_t>{1, 0, 3, 0, 2, 0, 122, 0, 6, 0, 1, 3}));

  station.Send(RowGapConnectDirect,
               {kAddress, int64_t{0}, int64_t{60}, int64_t{76}, int64_t{100}, int64_t{0}});
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowEvtConnectionStatus); }, 2000));
  EXPECT_EQ(station.Last(RowRspGapConnectDirect).payload, (std::vector<uint8_t>{0, 0, 0}));
  // The two-byte fields come low byte first and repeat the connect command: 60 is the first of its
  // 60 and 76, 100 its next argument, 0 its last.
  const std::vector<uint8_t>& status = station.Last(RowEvtConnectionStatus).payload;
  ASSERT_EQ(status.size(), 16u);
  EXPECT_EQ(status[0], 0);
  EXPECT_EQ(status[1], 5);
  EXPECT_TRUE(std::equal(kAddress.bytes.begin(), kAddress.bytes.end(), status.begin() + 2));
  EXPECT_EQ(status[8], 0);
  EXPECT_EQ(U16(status, 9), 60);
  EXPECT_EQ(U16(status, 11), 100);
  EXPECT_EQ(U16(status, 13), 0);
  EXPECT_EQ(status[15], 255);

  station.WriteAttribute(9, {2});
  ASSERT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 24; }, 3000));
  EXPECT_EQ(station.Last(RowRspAttclientAttributeWrite).payload, (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_TRUE(station.Has(kProcedureCompleted));
  const std::vector<uint8_t> seqs = station.FrameSeqs();
  // Numbering starts at 1 and is kept in a byte, so frame 256 would carry 0; the cast makes the
  // expected value wrap in the same way.
  for (size_t i = 0; i < seqs.size(); ++i) EXPECT_EQ(seqs[i], uint8_t(i + 1)) << i;
  for (const Received& r : station.got) {
    if (r.row != RowEvtAttclientAttributeValue) continue;
    ASSERT_EQ(r.payload.size(), 22u);
    EXPECT_EQ(r.payload[4], 17);
    for (size_t at : {5u, 14u}) {  // sample A, sample B
      // Proximity has its high byte first, while the three axes after it have the low byte first,
      // hence U16 for those only.
      const int proximity = r.payload[at] << 8 | r.payload[at + 1];
      EXPECT_GT(proximity, 15000);
      EXPECT_LT(proximity, 45000);
      double g2 = 0.0;
      for (size_t axis = 0; axis < 3; ++axis) {
        // The int16_t cast restores the sign: 0xFFFF becomes -1. Summing in double avoids
        // overflow, as three squares of up to 32768 come to about 3.2e9, more than a 32-bit int
        // holds.
        const double a = int16_t(U16(r.payload, at + 2 + 2 * axis));
        g2 += a * a;
      }
      EXPECT_NEAR(std::sqrt(g2), 16384.0, 1500.0);  // at rest: gravity alone
    }
  }

  station.WriteAttribute(8, {1, 0});
  station.WriteAttribute(9, {0});
  // Three responses are due: one for the write that started the stream and one for each of the two
  // writes above. Only after the third is the stream known to be stopped, so the frame count is
  // taken then.
  ASSERT_TRUE(
      station.PumpUntil([&] { return station.Count(RowRspAttclientAttributeWrite) == 3; }, 2000));
  const size_t framesAtStop = station.FrameSeqs().size();
  station.Pump(300);
  EXPECT_EQ(station.FrameSeqs().size(), framesAtStop);

  station.Send(RowConnectionDisconnect, {int64_t{0}});
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowEvtConnectionDisconnected); }, 2000));
  EXPECT_EQ(station.Last(RowRspConnectionDisconnect).payload, (std::vector<uint8_t>{0, 0, 0}));
  // The reason is 0x0216, low byte first, for a disconnect the station asked for. The link loss
  // test expects 0x0208 in the same place.
  EXPECT_EQ(station.Last(RowEvtConnectionDisconnected).payload,
            (std::vector<uint8_t>{0, 0x16, 0x02}));
  EXPECT_EQ(station.NotFoundLines(), 0u);
  // Each packet the receiver counted must also have reached a recording handler.
  EXPECT_EQ(size_t(station.counters.RxPacketCount), station.got.size());
  EXPECT_EQ(emulator.Stop(), 0);
}

TEST(EmulatorE2e, SplitWritesLostFramesAndUnknownMessagesKeepTheFraming) {
  EmulatorProcess emulator(kEmulator, {"--quiet", "--rate-multiplier", "16", "--split",
                                       "--drop-frame-every", "5", "--inject-unknown", "0.3"});
  ASSERT_TRUE(emulator.ok());
  StationSide station(emulator.ptyPath());
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 40; }, 4000));

  const std::vector<uint8_t> seqs = station.FrameSeqs();
  EXPECT_EQ(seqs.front(), 1);
  for (size_t i = 1; i < seqs.size(); ++i) {
    // Every fifth frame is missing, so the number jumps by 2 where the next would be a multiple of
    // 5: after 3 comes 4, after 4 comes 6. The rule holds only before the byte wraps; 40 received
    // frames end near 50.
    const uint8_t expected = uint8_t(seqs[i - 1] + ((seqs[i - 1] + 1) % 5 == 0 ? 2 : 1));
    EXPECT_EQ(seqs[i], expected) << "after " << int(seqs[i - 1]);
  }
  for (const Received& r : station.got) {
    if (r.row == RowEvtAttclientAttributeValue) {
      EXPECT_EQ(r.payload.size(), 22u);
    }
  }
  // With a chance of 0.3 per frame and about 50 frames, some 15 unknown messages are likely, so
  // the bound of 3 leaves a wide margin for chance.
  EXPECT_GT(station.NotFoundLines(), 3u);
}

TEST(EmulatorE2e, LinkLossStopsTheStreamAndResetReconnectsOverAReopenedPort) {
  const std::string link = testing::FreshDirectory("emulator_link") / "line";
  EmulatorProcess emulator(
      kEmulator, {"--quiet", "--rate-multiplier", "8", "--disconnect-at", "0.3", "--link", link});
  ASSERT_TRUE(emulator.ok());
  StationSide station(link);
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowEvtConnectionDisconnected); }, 3000));
  EXPECT_EQ(station.Last(RowEvtConnectionDisconnected).payload,
            (std::vector<uint8_t>{0, 0x08, 0x02}));
  // Kept because the stream must later resume at the next number, and got is cleared before then.
  const size_t framesAtLoss = station.FrameSeqs().size();
  EXPECT_GT(framesAtLoss, 5u);

  // The station's reconnect: reset, close and re-open the port, connect, start the stream.
  station.Send(RowSystemReset, {int64_t{0}});
  // Leaves the emulator time to take the reset before the port is closed. Anything read in these
  // 50 ms is dropped by the clear below, so the boot event has to arrive over the reopened port.
  station.Pump(50);
  station.close();
  station.open(link);
  station.got.clear();
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowEvtSystemBoot); }, 2000));
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 40; }, 3000));
  EXPECT_FALSE(station.Has(RowEvtConnectionDisconnected)) << "the fault fires once per run";
  // The device kept counting: the sequence goes on from before the loss.
  EXPECT_EQ(station.FrameSeqs().front(), uint8_t(framesAtLoss + 1));

  EXPECT_EQ(emulator.Stop(), 0);
  struct stat st {};
  // lstat looks at the link itself. With stat, a leftover link to a vanished terminal would also
  // fail and pass for a removed one. The emulator must have exited first, hence Stop() above.
  EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is removed on exit";
}

TEST(EmulatorE2e, SilentModuleAnswersNothingUntilReset) {
  EmulatorProcess emulator(kEmulator, {"--quiet", "--rate-multiplier", "8", "--silence-at", "0.3"});
  ASSERT_TRUE(emulator.ok());
  StationSide station(emulator.ptyPath());
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 5; }, 2000));
  // Runs past the moment of silence and reads off what was sent before it. Once got is cleared,
  // anything that arrives, be it a frame or a response, fails the check.
  station.Pump(400);
  station.got.clear();
  station.Send(RowSystemGetInfo, {});
  station.Pump(300);
  EXPECT_TRUE(station.got.empty());

  station.Send(RowSystemReset, {int64_t{0}});
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowEvtSystemBoot); }, 2000));
  station.Send(RowSystemGetInfo, {});
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowRspSystemGetInfo); }, 2000));
  station.ConnectAndStream();
  EXPECT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 10; }, 2000));
}

// The count the emulator tells on exit is what the station can compare its own count with: every
// frame it made has reached the reader, however full the line was when it was told to stop.
TEST(EmulatorE2e, StoppedModuleHasDeliveredEveryFrameItCounts) {
  const std::string log = testing::FreshDirectory("emulator_stop") / "emulator.log";
  EmulatorProcess emulator(kEmulator, {"--flood"}, log);
  ASSERT_TRUE(emulator.ok());
  StationSide station(emulator.ptyPath());
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 300; }, 3000));

  // A station busy elsewhere: frames pile up on the line, and the stop request is handled while
  // nobody reads.
  constexpr size_t kBacklog = 40 * 26;
  // The backlog is 40 events of 26 bytes, 1040 in all, each a 4-byte header and the 22-byte
  // payload. Waiting with PumpUntil would drain the line and the backlog would never form.
  ASSERT_TRUE(WaitUntil([&] { return station.Unread() >= kBacklog; }, 10000));
  ::kill(emulator.pid(), SIGTERM);
  // Reading may start only once the emulator has taken the signal; otherwise the line could be
  // emptied before the stop request is handled and the full-line case would go untested.
  ASSERT_TRUE(WaitUntil([&] { return !SignalPending(emulator.pid(), SIGTERM); }, 10000));
  // Reads until the line is both closed and empty, so the count below covers the last frame.
  EXPECT_TRUE(station.PumpUntil([&] { return station.hungUp(); }, 20000));
  EXPECT_EQ(emulator.Stop(), 0);
  std::ifstream in(log);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t at = text.find(" after ");
  ASSERT_NE(at, std::string::npos) << text;
  // The text " after " is 7 characters long, so parsing starts at the number behind it and stops
  // at the first character that isn't a digit.
  EXPECT_EQ(std::stoul(text.substr(at + 7)), station.FrameSeqs().size()) << text;
  EXPECT_EQ(text.find("not read"), std::string::npos) << text;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are. A file that can't be opened gives an empty vector,
  // not an error, so callers notice it only by comparing sizes or contents.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmulatorE2e, CaptureHoldsWholeValueEventsForTheRecordedTime) {
  const std::string path = testing::FreshDirectory("emulator_capture") / "capture.bin";
  // Each call writes to the same path, so the bytes are read back before the next run. The exit
  // code is checked with EXPECT because ASSERT can't be used in a lambda that returns a value.
  auto capture = [&](const char* seed) {
    const auto result = RunProcess(kEmulator, {"--write-capture", path, "--duration", "12.5",
                                               "--drop-frame-every", "10", "--seed", seed});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return ReadFile(path);
  };
  const std::vector<uint8_t> bytes = capture("4");
  // 12.5 s = 100 frames, every tenth lost: 90 events of 26 bytes.
  ASSERT_EQ(bytes.size(), 90u * 26u);

  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver(counters, logs);
  std::vector<uint8_t> seqs;
  receiver.Bind(RowEvtAttclientAttributeValue,
                [&](std::span<const uint8_t> payload) { seqs.push_back(payload[5 + 8]); });
  testing::FakeSerialPort port;
  port.push(bytes);
  receiver.OnRxChar(port, port.bytesWaiting());
  EXPECT_EQ(counters.RxPacketCount, 90);
  ASSERT_EQ(seqs.size(), 90u);
  // Frame 10 is the first one lost, so index 8 holds 9 and index 9 holds 11. Frame 100 is lost
  // too, which makes 99 the last.
  EXPECT_EQ(seqs[8], 9);
  EXPECT_EQ(seqs[9], 11);
  EXPECT_EQ(seqs.back(), 99);
  // The capture must end on a message boundary, with no started header left in the receiver.
  EXPECT_FALSE(receiver.headerPending());

  EXPECT_EQ(capture("4"), bytes) << "one seed, one stream";
  EXPECT_NE(capture("5"), bytes);

  // The shortest capture is one frame.
  const auto shortest =
      RunProcess(kEmulator, {"--write-capture", path, "--duration", "0.125", "--quiet"});
  EXPECT_EQ(shortest.exitCode, 0) << shortest.errors;
  EXPECT_EQ(ReadFile(path).size(), 26u);
}

// The payloads of the value events in a capture without a header, in order.
std::vector<std::vector<uint8_t>> ValuePayloads(const std::vector<uint8_t>& capture) {
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver(counters, logs);
  std::vector<std::vector<uint8_t>> payloads;
  receiver.Bind(RowEvtAttclientAttributeValue, [&](std::span<const uint8_t> payload) {
    payloads.emplace_back(payload.begin(), payload.end());
  });
  testing::FakeSerialPort port;
  port.push(capture);
  receiver.OnRxChar(port, port.bytesWaiting());
  return payloads;
}

// A scripted night plays live as in a capture, sample for sample; its truth is in place once the
// line is.
TEST(EmulatorE2e, ScriptedNightPlaysLiveAsInACapture) {
  const std::string dir = testing::FreshDirectory("emulator_live_night");
  // The lengths are minutes and add up to one, which is 480 frames at 8 per second. The truth has
  // two 30-second epochs: the first holds 12 s of wake and 18 s of rem and is labelled rem, the
  // second is all nrem.
  const std::string night = "wake:0.2,rem:0.3,nrem:0.5";
  EmulatorProcess emulator(kEmulator, {"--quiet", "--seed", "5", "--night", night, "--truth",
                                       dir + "/truth.csv", "--flood"});
  ASSERT_TRUE(emulator.ok());
  EXPECT_EQ(ReadAll(dir + "/truth.csv"), "epoch,start,stage\n0,,rem\n1,,nrem\n");
  StationSide station(emulator.ptyPath());
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 480; }, 5000));
  std::vector<std::vector<uint8_t>> live;
  for (const Received& r : station.got)
    if (r.row == RowEvtAttclientAttributeValue && live.size() < 480) live.push_back(r.payload);

  const std::string path = dir + "/night.bin";
  const auto capture =
      RunProcess(kEmulator, {"--night", night, "--seed", "5", "--write-capture", path, "--quiet"});
  ASSERT_EQ(capture.exitCode, 0) << capture.errors;
  EXPECT_EQ(ValuePayloads(ReadFile(path)), live);
  EXPECT_EQ(emulator.Stop(), 0);
}

// A value event's samples without its frame sequence number.
std::vector<uint8_t> SamplesOf(std::vector<uint8_t> payload) {
  // Blanked because the number counts the frames sent, while a capture of the night has no pause
  // in it. After a reconnect the same samples therefore carry different numbers in the two.
  payload.at(5 + 8) = 0;
  return payload;
}

// While the link is down the wearer sleeps on: after the reconnect the stream goes on where the
// night has got to by then, not where it stopped.
TEST(EmulatorE2e, ScriptedNightGoesOnWhileTheStreamIsStopped) {
  const std::string dir = testing::FreshDirectory("emulator_night_link");
  // Two minutes make 960 frames in the capture, enough to hold the frames from before the loss,
  // the gap and those after the reconnect.
  const std::string night = "nrem:1,rem:1", link = dir + "/line";
  EmulatorProcess emulator(kEmulator,
                           {"--quiet", "--seed", "6", "--night", night, "--rate-multiplier", "8",
                            "--disconnect-at", "0.3", "--link", link});
  ASSERT_TRUE(emulator.ok());
  StationSide station(link);
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowEvtConnectionDisconnected); }, 3000));
  auto samples = [&station] {
    std::vector<std::vector<uint8_t>> got;
    for (const Received& r : station.got)
      if (r.row == RowEvtAttclientAttributeValue) got.push_back(SamplesOf(r.payload));
    return got;
  };
  // Has to be copied out here, since got is cleared during the reconnect.
  const std::vector<std::vector<uint8_t>> before = samples();

  station.Send(RowSystemReset, {int64_t{0}});
  station.Pump(50);
  station.close();
  station.open(link);
  station.got.clear();
  ASSERT_TRUE(station.PumpUntil([&] { return station.Has(RowEvtSystemBoot); }, 2000));
  station.ConnectAndStream();
  ASSERT_TRUE(station.PumpUntil([&] { return station.FrameSeqs().size() >= 40; }, 3000));
  const std::vector<std::vector<uint8_t>> after = samples();
  EXPECT_EQ(emulator.Stop(), 0);

  const std::string path = dir + "/night.bin";
  const auto capture =
      RunProcess(kEmulator, {"--night", night, "--seed", "6", "--write-capture", path, "--quiet"});
  ASSERT_EQ(capture.exitCode, 0) << capture.errors;
  std::vector<std::vector<uint8_t>> recorded;
  for (const auto& payload : ValuePayloads(ReadFile(path))) recorded.push_back(SamplesOf(payload));
  ASSERT_GT(before.size(), 5u);
  ASSERT_LT(before.size() + after.size(), recorded.size());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), recorded.begin()));
  // Finds where in the night the stream resumed by looking for its first frame's samples. The
  // distance from the start is then the number of frames played so far, sent or not.
  const auto resumed = std::find(recorded.begin(), recorded.end(), after.front());
  ASSERT_NE(resumed, recorded.end());
  // The reconnect alone (a reset, a connect answered after 50 ms or more) lasts 3 frames or more.
  EXPECT_GE(size_t(resumed - recorded.begin()), before.size() + 3);
  // The comparison below reads after.size() frames starting at resumed and would run past the end
  // of the recording without this check.
  ASSERT_GE(size_t(recorded.end() - resumed), after.size());
  EXPECT_TRUE(std::equal(after.begin(), after.end(), resumed));
}

// The option goes to the emulator and the spacing to the test's own line model, so both must
// describe the same fault at the same distance.
struct LineFaultCase {
  const char* option;
  LineFaultSpacing spacing;
  int32_t samples;  // of 960 sent, after the replay through framer and pipeline
};

class CaptureLineFaults : public ::testing::TestWithParam<LineFaultCase> {};

// A minute of frames with a damaged byte every 997: the capture holds exactly the bytes the
// shared line model makes of the clean stream, and each fault costs less than a frame.
TEST_P(CaptureLineFaults, CostLessThanAFrameEach) {
  const LineFaultCase& c = GetParam();
  const std::string stem = testing::FreshDirectory("emulator_line_faults") / "capture";
  const std::string clean = stem + "-clean.bin", damaged = stem + "-damaged.bin";
  ASSERT_EQ(
      RunProcess(kEmulator, {"--write-capture", clean, "--duration", "60", "--quiet"}).exitCode, 0);
  const auto run =
      RunProcess(kEmulator, {"--write-capture", damaged, "--duration", "60", c.option, "997"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("line faults:"), std::string::npos);

  std::vector<uint8_t> expected;
  // Damages the clean capture in a single pass, as one stream. The comparison is byte for byte, so
  // both sides must also count positions across frame boundaries alike.
  LineFaults line(c.spacing, 1);
  line.Pass(ReadFile(clean), expected);
  EXPECT_EQ(ReadFile(damaged), expected);

  std::ifstream in(damaged, std::ios::binary);
  testing::RecordingSink sink;
  CaptureReplay replay(sink, [](const std::string&) {});
  ASSERT_FALSE(replay.Run(in));
  const ReplayCounts& counts = replay.counts();
  EXPECT_EQ(counts.samples, c.samples);
  const LineFaultCounts& f = line.counts();
  // A minute is 480 frames of 26 bytes, 12480 in all, and a fault every 997 bytes fits in 12
  // times.
  const uint64_t faults = f.dropped + f.duplicated + f.flipped + f.bursts;
  EXPECT_EQ(faults, 12u);
  // Two samples make a frame: with 950 left of 960, 10 samples or 5 frames are lost to 12 faults.
  EXPECT_LT(uint64_t(960 - c.samples) / 2, faults);
}

// Each case sets one spacing and leaves the others at their defaults, so a sample count can be put
// down to a single kind of fault.
INSTANTIATE_TEST_SUITE_P(
    EveryFault, CaptureLineFaults,
    ::testing::Values(LineFaultCase{"--drop-byte-every", {.dropEvery = 997}, 950},
                      LineFaultCase{"--dup-byte-every", {.dupEvery = 997}, 954},
                      LineFaultCase{"--flip-byte-every", {.flipEvery = 997}, 950},
                      LineFaultCase{"--garbage-burst-every", {.garbageEvery = 997}, 952}));

TEST(EmulatorE2e, BadOptionsAreRefusedInWords) {
  // Many values sit just outside a limit or are forms that the C number parsers would accept:
  // 0.124 is below one frame, 4294967296 is one more than 32 bits hold, and "0x10", " 5" and "+7"
  // must be refused as well. The expected texts are fragments, so some leave out the end of the
  // message.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--rate-multiplier", "0"}, "--rate-multiplier expects a factor from 0.001 to 1000"},
      {{"--rate-multiplier", "1e-300"}, "--rate-multiplier expects a factor from 0.001 to 1000"},
      {{"--rate-multiplier", "1e6"}, "--rate-multiplier expects a factor from 0.001 to 1000"},
      {{"--rate-multiplier", "nan"}, "--rate-multiplier expects a factor"},
      {{"--silence-at", "9.3e12"}, "--silence-at expects seconds from 0 to 1e9"},
      {{"--silence-at", "-0.5"}, "--silence-at expects seconds from 0 to 1e9"},
      {{"--disconnect-at", "1e300"}, "--disconnect-at expects seconds from 0 to 1e9"},
      {{"--disconnect-at", "inf"}, "--disconnect-at expects seconds from 0 to 1e9"},
      {{"--write-capture", "/tmp/x", "--duration", "1e19"},
       "--duration expects seconds from 0.125"},
      {{"--write-capture", "/tmp/x", "--duration", "-1"}, "--duration expects seconds from 0.125"},
      {{"--write-capture", "/tmp/x", "--duration", "0"}, "--duration expects seconds from 0.125"},
      {{"--write-capture", "/tmp/x", "--duration", "1e-300"}, "--duration expects seconds from"},
      {{"--write-capture", "/tmp/x", "--duration", "0.124"}, "--duration expects seconds from"},
      {{"--rate-multiplier", "0x10"}, "--rate-multiplier expects a factor"},
      {{"--silence-at", " 5"}, "--silence-at expects seconds"},
      {{"--seed", "0x10"}, "--seed expects a whole number >= 0"},
      {{"--seed", "+7"}, "--seed expects a whole number >= 0"},
      {{"--inject-unknown", "1.5"}, "--inject-unknown expects a chance per frame between 0 and 1"},
      {{"--inject-unknown", "-0.1"}, "--inject-unknown expects a chance per frame"},
      {{"--seed", "-3"}, "--seed expects a whole number >= 0"},
      {{"--seed", "99999999999999999999999"}, "--seed expects a whole number >= 0"},
      {{"--drop-frame-every", "4294967296"}, "--drop-frame-every expects a whole number >= 2"},
      {{"--drop-byte-every", "0"}, "--drop-byte-every expects a whole number of bytes >= 1"},
      {{"--dup-byte-every", "-1"}, "--dup-byte-every expects a whole number of bytes >= 1"},
      {{"--flip-byte-every", "1.5"}, "--flip-byte-every expects a whole number of bytes >= 1"},
      {{"--garbage-burst-every", "x"}, "--garbage-burst-every expects a whole number of bytes"},
      {{"--drop-frame-every", "1"}, "--drop-frame-every expects a whole number >= 2"},
      {{"--silence-at"}, "--silence-at needs a value"},
      {{"--connect-delay-ms", "-1"}, "--connect-delay-ms expects milliseconds from 0 to 600000"},
      {{"--connect-delay-ms", "6e5.5"}, "--connect-delay-ms expects milliseconds"},
      {{"--connect-delay-ms", "600001"}, "--connect-delay-ms expects milliseconds from 0 to"},
      {{"--write-capture", "/tmp/x", "--duration", "1", "--connect-delay-ms", "5"},
       "--write-capture takes only"},
      {{"--flood", "--rate-multiplier", "2"}, "exclude each other"},
      {{"--write-capture", "/tmp/x"}, "--write-capture needs --duration"},
      {{"--positioner", "--flood"}, "--positioner takes only --link"},
  };
  for (const auto& [args, message] : cases) {
    // A refusal means exit code 2 and the message on the error stream; the help below exits with 0
    // and goes to standard output.
    const auto result = RunProcess(kEmulator, args);
    EXPECT_EQ(result.exitCode, 2) << message;
    EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
  }
  const auto help = RunProcess(kEmulator, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--disconnect-at"), std::string::npos);
}

}  // namespace
}  // namespace kalven6
