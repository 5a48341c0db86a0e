/*
 * Plays a Bluetooth module that takes command bytes, answers them and streams sensor frames over a
 * simulated connection. Receive cuts the input into messages and hands each command to its
 * handler, which changes the link state and either sends an answer at once or schedules a packet
 * for later. Advance delivers the scheduled packets, makes the frames that have come due and fires
 * link faults, in that order. Everything sent gathers in one output buffer until TakeOutput
 * fetches it. The caller passes in the time, so the model never reads a clock itself, and
 * NextDueUs tells it when to call Advance again.
 */
#include "module_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/device_interface.h"
#include "link/encoder.h"
#include "link/message_table.h"
#include "packet_bytes.h"

namespace kalven6::emulator {

namespace {

// What the module reports about itself in get_info and the boot event (one layout): major,
// minor, patch, build, link-layer version, protocol version, hardware.
constexpr std::array<int64_t, 7> kVersion = {1, 3, 2, 122, 6, 1, 3};
constexpr uint8_t kStatusConnected = 5;  // connected, connection completed
constexpr uint8_t kNoBonding = 255;
// Frames sent in one pass at most; the loop comes straight back for the rest.
constexpr uint64_t kMaxFramesPerPass = 64;

std::vector<uint8_t> Packet(uint8_t row, std::initializer_list<CommandArg> args) {
  std::vector<uint8_t> bytes;
  AppendPacket(bytes, EncodeCommand(row, args));
  return bytes;
}

std::vector<uint8_t> VersionPacket(uint8_t row) {
  std::vector<uint8_t> bytes;
  const auto& v = kVersion;
  AppendPacket(bytes, EncodeCommand(row, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}));
  return bytes;
}

// The event row of a class and message id, found through the table like a received header.
uint8_t EventRow(uint8_t classId, uint8_t messageId) {
  MessageHeader header;
  // The high bit of the first byte marks an event; the length byte stays 0 because only the class
  // and id matter here.
  header.bytes = {0x80, 0, classId, messageId};
  return LookupMessageRow(header).value_or(kEndRow);
}

// Reads the low byte first: 0x34 0x12 gives 0x1234. The caller must make sure that at + 1 lies
// inside the span.
uint16_t U16(std::span<const uint8_t> p, size_t at) {
  return uint16_t(p[at] | (p[at + 1] << 8));
}

std::string HexBytes(std::span<const uint8_t> bytes, const char* separator) {
  std::string text;
  char digits[3];
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) text += separator;
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    text += digits;
  }
  return text;
}

}  // namespace

// A negative fault time means the fault is off; 0 arms it for the very start of the stream.
ModuleModel::ModuleModel(const ModuleConfig& config, LogSink log)
    : config_(config),
      log_(std::move(log)),
      frames_(config.seed, config.streamFaults, config.night),
      timingRng_(config.seed, 3),
      silenceArmed_(config.linkFaults.silenceAtS >= 0.0),
      disconnectArmed_(config.linkFaults.disconnectAtS >= 0.0) {}

void ModuleModel::log(const std::string& line) const {
  if (log_) log_(line);
}

// Silence only stops new packets: bytes already in the output buffer still leave.
void ModuleModel::send(const std::vector<uint8_t>& packet) {
  if (silent_) return;
  output_.insert(output_.end(), packet.begin(), packet.end());
}

std::vector<uint8_t> ModuleModel::TakeOutput() {
  std::vector<uint8_t> out;
  out.swap(output_);
  return out;
}

void ModuleModel::schedule(int64_t dueUs, Action action, std::vector<uint8_t> packet) {
  timed_.push_back({dueUs, action, std::move(packet)});
}

// Commands may arrive split or several at once, so bytes collect in rx_ and only complete messages
// are taken out. A partial command that has waited too long is dropped first, or its remains would
// be read as the start of the next one.
void ModuleModel::Receive(std::span<const uint8_t> bytes, int64_t nowUs) {
  if (!rx_.empty() && nowUs - lastRxUs_ > kStalePartialUs) {
    log("dropped " + std::to_string(rx_.size()) + " bytes of an incomplete command");
    rx_.clear();
  }
  lastRxUs_ = nowUs;
  rx_.insert(rx_.end(), bytes.begin(), bytes.end());

  size_t at = 0;
  while (rx_.size() - at >= 4) {
    MessageHeader header;
    std::copy_n(rx_.begin() + long(at), 4, header.bytes.begin());
    // The length has 11 bits, the upper three in the low bits of the first byte: 0x01 0x02 means
    // 256 + 2 = 258 payload bytes.
    const size_t length = (size_t(header.bytes[0] & 0x07) << 8) | header.bytes[1];
    if (rx_.size() - at < 4 + length) break;
    // Points into rx_, so rx_ must not change while the command is handled; the used bytes are
    // erased only after the loop.
    const std::span<const uint8_t> payload(rx_.data() + at + 4, length);
    at += 4 + length;
    if (header.isEvent()) {
      log("not a command: header " + HexBytes(header.bytes, " ") + ", ignored");
      continue;
    }
    // Responses stand in the table in the order of their commands, so the response row found
    // for a command header names the command row too.
    const std::optional<uint8_t> response = LookupMessageRow(header);
    if (!response) {
      log("unknown command: class " + std::to_string(header.classId()) + " id " +
          std::to_string(header.messageId()) + ", ignored");
      continue;
    }
    handleCommand(uint8_t(*response - kResponseBase), payload, nowUs);
  }
  rx_.erase(rx_.begin(), rx_.begin() + long(at));
}

void ModuleModel::handleCommand(uint8_t row, std::span<const uint8_t> payload, int64_t nowUs) {
  const MessageDef& def = GetMessageDef(row);
  const std::string name = def.name;
  // Reset comes before the other checks because it is the one command that must work while the
  // module is silent or restarting.
  if (row == RowSystemReset) {
    onReset(nowUs);
    return;
  }
  if (silent_) {
    log(name + " (silent: no answer until a system reset)");
    return;
  }
  if (booting_) {
    log(name + " (ignored: the module is restarting)");
    return;
  }
  // The handlers read parameters at fixed offsets and rely on this check. Longer payloads pass,
  // since an attribute write carries its value after the fixed part.
  if (payload.size() < def.header.bytes[1]) {
    log(name + ": " + std::to_string(payload.size()) + " of " +
        std::to_string(def.header.bytes[1]) + " parameter bytes, ignored");
    return;
  }
  switch (row) {
    case RowSystemGetInfo:
      log(name);
      send(VersionPacket(RowRspSystemGetInfo));
      return;
    case RowGapConnectDirect:
      onConnectDirect(payload, nowUs);
      return;
    case RowConnectionDisconnect:
      onDisconnect(payload, nowUs);
      return;
    case RowAttclientAttributeWrite:
      onAttributeWrite(payload, nowUs);
      return;
    default:
      log(name);
      // Commands without behaviour of their own still get their response, so a station waiting for
      // one can go on.
      send(Packet(uint8_t(row + kResponseBase), {}));
      return;
  }
}

void ModuleModel::onReset(int64_t nowUs) {
  log(std::string(GetMessageDef(RowSystemReset).name) + ": restarting" +
      (silent_ ? " (silence ends)" : ""));
  // Drops answers and events from before the reset; a pending Connect would otherwise bring the
  // link up after the restart. A second reset during a restart likewise replaces the first boot
  // event.
  timed_.clear();
  stopStream();
  connecting_ = false;
  connected_ = false;
  // Must be cleared before the boot event comes due, because send discards everything while
  // silent.
  silent_ = false;
  booting_ = true;
  schedule(nowUs + kBootDelayUs, Action::Boot, VersionPacket(RowEvtSystemBoot));
}

void ModuleModel::onConnectDirect(std::span<const uint8_t> payload, int64_t nowUs) {
  HwAddr address;
  std::copy_n(payload.begin(), 6, address.bytes.begin());
  std::array<uint8_t, 6> shown;
  // The address arrives lowest byte first and is turned round for the log only; the status event
  // returns it in the order received.
  std::reverse_copy(address.bytes.begin(), address.bytes.end(), shown.begin());
  const uint8_t addressType = payload[6];
  const uint16_t intervalMin = U16(payload, 7);
  const uint16_t intervalMax = U16(payload, 9);
  const uint16_t timeout = U16(payload, 11);
  const uint16_t latency = U16(payload, 13);
  std::string line =
      std::string(GetMessageDef(RowGapConnectDirect).name) + ": address " + HexBytes(shown, ":") +
      " (sent as " + HexBytes(address.bytes, " ") + "), type " + std::to_string(addressType) +
      ", interval " + std::to_string(intervalMin) + "-" + std::to_string(intervalMax) +
      ", timeout " + std::to_string(timeout) + ", latency " + std::to_string(latency);
  // An attempt still under way counts as well, so at most one Connect is pending at a time.
  if (connected_ || connecting_) {
    log(line + " (refused: already connected)");
    send(Packet(RowRspGapConnectDirect, {int64_t{kErrorWrongState}, int64_t{kDeviceConnection}}));
    return;
  }
  log(line);
  send(Packet(RowRspGapConnectDirect, {int64_t{0}, int64_t{kDeviceConnection}}));
  connecting_ = true;
  // The interval comes in units of 1.25 ms and is held at 7.5 ms or more: 24 gives 30000 us, while
  // 4 would give 5000 and is raised to 7500. Later events use it as their delay.
  connectionIntervalUs_ = std::max<int64_t>(int64_t(intervalMin) * 1250, 7500);
  const double connectDelayMs = config_.linkFaults.connectDelayMs;
  // Drawn even when a fixed delay replaces it, so the setting does not change how many numbers
  // timingRng_ has given out.
  const int64_t randomUs = int64_t(timingRng_.uniform(50000.0, 200000.0));
  const int64_t delayUs =
      connectDelayMs >= 0.0 ? int64_t(std::llround(connectDelayMs * 1000.0)) : randomUs;
  schedule(
      nowUs + delayUs, Action::Connect,
      Packet(RowEvtConnectionStatus,
             {int64_t{kDeviceConnection}, int64_t{kStatusConnected}, address, int64_t{addressType},
              int64_t{intervalMin}, int64_t{timeout}, int64_t{latency}, int64_t{kNoBonding}}));
}

void ModuleModel::onDisconnect(std::span<const uint8_t> payload, int64_t nowUs) {
  const uint8_t connection = payload[0];
  const std::string name = GetMessageDef(RowConnectionDisconnect).name;
  if (!connected_ || connection != kDeviceConnection) {
    log(name + " (connection " + std::to_string(connection) + ": not connected)");
    send(Packet(RowRspConnectionDisconnect, {int64_t{connection}, int64_t{kErrorNotConnected}}));
    return;
  }
  log(name);
  send(Packet(RowRspConnectionDisconnect, {int64_t{connection}, int64_t{0}}));
  // The link is down from here on, though the event follows one connection interval later; a write
  // arriving in between is already answered as not connected.
  connected_ = false;
  stopStream();
  schedule(nowUs + connectionIntervalUs_, Action::Send,
           Packet(RowEvtConnectionDisconnected, {int64_t{connection}, int64_t{kReasonLocalHost}}));
}

void ModuleModel::onAttributeWrite(std::span<const uint8_t> payload, int64_t nowUs) {
  const uint8_t connection = payload[0];
  const uint16_t handle = U16(payload, 1);
  const size_t length = payload[3];
  std::string line = GetMessageDef(RowAttclientAttributeWrite).name;
  // The announced length comes from the station, so it is checked against the bytes received
  // before the value is cut out.
  if (payload.size() < 4 + length) {
    log(line + ": value of " + std::to_string(length) + " bytes announced, " +
        std::to_string(payload.size() - 4) + " sent, ignored");
    return;
  }
  const std::span<const uint8_t> value = payload.subspan(4, length);
  const char* what = handle == CommandHandle      ? ": device command on handle "
                     : handle == DataConfigHandle ? ": data configuration on handle "
                                                  : ": attribute write on handle ";
  line += what + std::to_string(handle) + ": " + HexBytes(value, " ");
  if (connection != kDeviceConnection) line += " (connection " + std::to_string(connection) + ")";

  if (!connected_ || connection != kDeviceConnection) {
    log(line + " (not connected)");
    send(Packet(RowRspAttclientAttributeWrite, {int64_t{connection}, int64_t{kErrorNotConnected}}));
    return;
  }
  log(line);
  send(Packet(RowRspAttclientAttributeWrite, {int64_t{connection}, int64_t{0}}));
  // The response goes out at once and the completion event one connection interval later, but the
  // write itself takes effect now.
  schedule(nowUs + connectionIntervalUs_, Action::Send,
           Packet(EventRow(4, 1),  // ble_evt_attclient_procedure_completed
                  {int64_t{connection}, int64_t{0}, int64_t{handle}}));
  if (handle == DataConfigHandle && !value.empty()) {
    // A repeated start is ignored while streaming, as it would move the epoch and put off the next
    // frame and the faults.
    if (value[0] == kDataConfigStream && !streaming_) startStream(nowUs);
    if (value[0] == kDataConfigIdle) stopStream();
  }
}

void ModuleModel::startStream(int64_t nowUs) {
  if (config_.night && lastFrameDueUs_ >= 0) {
    // The wearer slept on while the stream was stopped: the new stream's first frame is the one
    // the wearer's night has reached by then.
    const auto passed = std::llround(double(nowUs - lastFrameDueUs_) / config_.framePeriodUs);
    if (passed > 0) {
      frames_.PassFrames(uint64_t(passed));
      log("the night went on for " + std::to_string(passed) + " frames while the stream stopped");
    }
  }
  streaming_ = true;
  streamEpochUs_ = nowUs;
  framesSinceEpoch_ = 0;
  const LinkFaults& faults = config_.linkFaults;
  // Fault times count from the start of each stream, so a fault that stays armed comes back after
  // every restart.
  if (silenceArmed_) silenceDueUs_ = nowUs + int64_t(std::llround(faults.silenceAtS * 1e6));
  if (disconnectArmed_) {
    disconnectDueUs_ = nowUs + int64_t(std::llround(faults.disconnectAtS * 1e6));
  }
  log("stream started");
}

void ModuleModel::stopStream() {
  if (streaming_) log("stream stopped");
  streaming_ = false;
  // A fault cannot fire without a stream; the next start sets both times anew for the faults still
  // armed.
  silenceDueUs_ = kNever;
  disconnectDueUs_ = kNever;
}

void ModuleModel::dropLink(uint16_t reason) {
  connected_ = false;
  stopStream();
  send(Packet(RowEvtConnectionDisconnected, {int64_t{kDeviceConnection}, int64_t{reason}}));
}

int64_t ModuleModel::nextFrameDueUs() const {
  if (!streaming_) return kNever;
  // Worked out from the epoch each time, so rounding does not add up: with a period of 1000.4 us
  // the third frame is due at 3001, not 3000. The first frame comes one full period after the
  // epoch.
  return streamEpochUs_ +
         int64_t(std::llround(double(framesSinceEpoch_ + 1) * config_.framePeriodUs));
}

void ModuleModel::fireFault() {
  const bool repeat = config_.linkFaults.repeat;
  // Silence wins a tie. The times must be compared before stopStream, which clears both.
  if (silenceDueUs_ <= disconnectDueUs_) {
    log("silence: the module sends nothing until a system reset");
    stopStream();
    timed_.clear();
    silent_ = true;
    if (!repeat) silenceArmed_ = false;
  } else {
    log("link lost: " + std::string(GetMessageDef(RowEvtConnectionDisconnected).name));
    dropLink(kReasonTimeout);
    if (!repeat) disconnectArmed_ = false;
  }
}

void ModuleModel::Advance(int64_t nowUs, bool lineBusy) {
  // Delayed answers and events, earliest first.
  for (;;) {
    // Among equal times min_element picks the first, so such packets leave in the order they were
    // scheduled.
    auto due = std::min_element(timed_.begin(), timed_.end(),
                                [](const Timed& a, const Timed& b) { return a.dueUs < b.dueUs; });
    if (due == timed_.end() || due->dueUs > nowUs) break;
    // Moved out before the erase, which would destroy the packet still to be sent.
    Timed item = std::move(*due);
    timed_.erase(due);
    if (item.action == Action::Boot) {
      booting_ = false;
      log("-> ble_evt_system_boot");
    } else if (item.action == Action::Connect) {
      connecting_ = false;
      connected_ = true;
      log("-> ble_evt_connection_status (connected)");
    }
    send(item.packet);
  }

  // Frames up to the moment of a link fault go out before it.
  const int64_t faultDueUs = std::min(silenceDueUs_, disconnectDueUs_);
  if (lineBusy) {
    heldBack_ = true;
  } else if (heldBack_) {
    // The line is free again: the device's clock starts over instead of catching up.
    heldBack_ = false;
    streamEpochUs_ = nowUs;
    framesSinceEpoch_ = 0;
  }
  // A frame due at the very moment of the fault is not sent: a fault at 1000000 lets frames
  // through up to 999999.
  const int64_t frameLimitUs = std::min(nowUs, faultDueUs - 1);
  for (uint64_t n = 0; streaming_ && !lineBusy && n < kMaxFramesPerPass; ++n) {
    if (nextFrameDueUs() > frameLimitUs) break;
    std::vector<uint8_t> packet;
    // Taken before the frame is counted, since the count moves the due time on. startStream
    // measures the wearer's missed time from here.
    lastFrameDueUs_ = nextFrameDueUs();
    frames_.AppendNext(packet);
    send(packet);
    ++framesSinceEpoch_;
  }
  // The fault waits until no frame due before it is left, which can take further passes when the
  // line is busy or the pass limit was reached.
  if (faultDueUs <= nowUs && nextFrameDueUs() >= faultDueUs) fireFault();
}

int64_t ModuleModel::NextDueUs(bool lineBusy) const {
  // Advance makes no frames while the line is busy, so their due time must not wake the caller.
  // The result may lie in the past, which means that work is waiting now.
  const int64_t frame = lineBusy ? kNever : nextFrameDueUs();
  int64_t next = std::min({frame, silenceDueUs_, disconnectDueUs_});
  for (const Timed& t : timed_) next = std::min(next, t.dueUs);
  return next;
}

}  // namespace kalven6::emulator
