// The Bluetooth module with the device behind it, as the station sees them on the serial line.
// It reads the station's commands (header, then payload, rows looked up in the message table),
// answers each with its response row, reports connection events and, once the device's data
// configuration is 2, streams sample frames. Time is passed in (microseconds, monotonic); the
// model never reads a clock and owns no file descriptor.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame_stream.h"
#include "random_source.h"

namespace kalven6::emulator {

// Link faults, timed from the start of a stream (wall-clock seconds; negative: off).
struct LinkFaults {
  double silenceAtS = -1.0;     // from then on nothing is sent until a system reset
  double disconnectAtS = -1.0;  // the link drops: a disconnected event, the stream stops
  bool repeat = false;          // re-arm the faults at every stream start (else once per run)
  // The device answers a connect this long after the command (negative: 50-200 ms at random).
  double connectDelayMs = -1.0;
};

struct ModuleConfig {
  uint64_t seed = 1;
  double framePeriodUs = 125000.0;  // 8 frames per second in real time
  StreamFaults streamFaults;
  LinkFaults linkFaults;
  std::optional<NightScript> night;  // the wearer's scripted night (none: SleepingWearer)
};

class ModuleModel {
 public:
  static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
  static constexpr int64_t kBootDelayUs = 100000;
  // A command left incomplete this long is dropped, so a station that closed the port
  // mid-packet does not shift the framing of everything it sends later.
  static constexpr int64_t kStalePartialUs = 500000;
  static constexpr uint16_t kReasonLocalHost = 0x0216;
  static constexpr uint16_t kReasonTimeout = 0x0208;
  static constexpr uint16_t kErrorWrongState = 0x0181;
  static constexpr uint16_t kErrorNotConnected = 0x0186;

  using LogSink = std::function<void(const std::string&)>;

  ModuleModel(const ModuleConfig& config, LogSink log);

  // Bytes the station wrote, at `nowUs`.
  void Receive(std::span<const uint8_t> bytes, int64_t nowUs);
  // Does whatever is due at `nowUs`. While `lineBusy` the device holds its frames back and the
  // stream's clock restarts when the line is free again.
  void Advance(int64_t nowUs, bool lineBusy);
  // When Advance next has work; kNever when only a command (or, while `lineBusy`, a free line)
  // can wake the model.
  int64_t NextDueUs(bool lineBusy) const;

  // What the module has sent since the last call.
  std::vector<uint8_t> TakeOutput();

  bool connected() const { return connected_; }
  bool streaming() const { return streaming_; }
  bool silent() const { return silent_; }
  const FrameStream& frames() const { return frames_; }

 private:
  enum class Action { Send, Boot, Connect };
  struct Timed {
    int64_t dueUs;
    Action action;
    std::vector<uint8_t> packet;
  };

  void handleCommand(uint8_t row, std::span<const uint8_t> payload, int64_t nowUs);
  void onReset(int64_t nowUs);
  void onConnectDirect(std::span<const uint8_t> payload, int64_t nowUs);
  void onDisconnect(std::span<const uint8_t> payload, int64_t nowUs);
  void onAttributeWrite(std::span<const uint8_t> payload, int64_t nowUs);
  void startStream(int64_t nowUs);
  int64_t nextFrameDueUs() const;
  void fireFault();
  void stopStream();
  void dropLink(uint16_t reason);
  void schedule(int64_t dueUs, Action action, std::vector<uint8_t> packet);
  void send(const std::vector<uint8_t>& packet);
  void log(const std::string& line) const;

  ModuleConfig config_;
  LogSink log_;
  FrameStream frames_;
  RandomSource timingRng_;

  std::vector<uint8_t> rx_;
  int64_t lastRxUs_ = 0;
  std::vector<uint8_t> output_;
  std::vector<Timed> timed_;

  bool booting_ = false;
  bool connecting_ = false;
  bool connected_ = false;
  int64_t connectionIntervalUs_ = 75000;
  bool streaming_ = false;
  int64_t streamEpochUs_ = 0;
  uint64_t framesSinceEpoch_ = 0;
  int64_t lastFrameDueUs_ = -1;  // when the last frame was made (-1: none yet)
  bool heldBack_ = false;
  bool silent_ = false;

  bool silenceArmed_ = false;
  bool disconnectArmed_ = false;
  int64_t silenceDueUs_ = kNever;
  int64_t disconnectDueUs_ = kNever;
};

}  // namespace kalven6::emulator
