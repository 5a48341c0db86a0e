/*
 * Turns the module's responses and events into status log lines and, for two of them, into action.
 * Payloads that are read go through a formatter that returns nothing when the bytes are too few,
 * and the log then gets the two lengths instead. A complete connection status can also start the
 * sample stream, while a disconnection marks the shared link status lost, which the supervision
 * reads on its next tick.
 */
#include "connection/response_handlers.h"

#include "base/device_interface.h"
#include "base/hex.h"
#include "connection/module_commands.h"
#include "device/device_address.h"
#include "link/message_table.h"

namespace kalven6 {

namespace {

// One more than the highest index SystemInfoLine reads (p[11]); a longer payload is accepted and
// its extra bytes are ignored.
constexpr size_t kSystemInfoLength = 12;
constexpr size_t kConnectionStatusLength = 16;

// Reads a little-endian 16-bit value byte by byte, so odd offsets such as 9 are fine: 7A 00 gives
// 122. The caller must have checked that at + 1 lies inside the payload.
uint16_t U16(std::span<const uint8_t> p, size_t at) {
  return uint16_t(p[at] | p[at + 1] << 8);
}

void Field(std::string& line, const char* label, uint64_t value) {
  line += label;
  AppendDecimal(line, value);
}

void LogWithLine(StationLogs& logs, const char* title, std::optional<std::string> line, size_t got,
                 size_t expected) {
  logs.LogEvent(title);
  // An empty `line` means the formatter found the payload short, so the title is always followed
  // by a second entry.
  logs.LogEvent(line ? std::move(*line) : ShortPayloadLine(got, expected));
}

}  // namespace

std::string ShortPayloadLine(size_t got, size_t expected) {
  std::string line = "Short payload: ";
  AppendDecimal(line, got);
  line += " of ";
  AppendDecimal(line, expected);
  line += " bytes";
  return line;
}

std::optional<std::string> SystemInfoLine(std::span<const uint8_t> p) {
  if (p.size() < kSystemInfoLength) return std::nullopt;
  std::string line;
  Field(line, "major:", U16(p, 0));
  Field(line, " minor:", U16(p, 2));
  Field(line, " patch:", U16(p, 4));
  Field(line, " build:", U16(p, 6));
  Field(line, " ll_version:", U16(p, 8));
  Field(line, " protocol_version:", p[10]);
  Field(line, " hw:", p[11]);
  return line;
}

std::optional<std::string> ConnectionStatusLine(std::span<const uint8_t> p) {
  if (p.size() < kConnectionStatusLength) return std::nullopt;
  std::string line;
  Field(line, "connection:", p[0]);
  Field(line, " flags:", p[1]);
  line += " address:";
  // Bytes 2 to 7, least significant first as stored; the fixed-size subspan is what
  // FormatDeviceAddress takes, and it reverses them for display.
  line += FormatDeviceAddress(p.subspan<2, 6>());
  Field(line, " address_type:", p[8]);
  Field(line, " conn_interval:", U16(p, 9));
  Field(line, " timeout:", U16(p, 11));
  Field(line, " latency:", U16(p, 13));
  Field(line, " bonding:", p[15]);
  return line;
}

// The handlers keep references to the link, its logs and `status`, so these must outlive the
// bindings.
void BindConnectionHandlers(ModuleLink& link, LinkStatus& status) {
  Receiver& receiver = link.receiver();
  StationLogs& logs = link.logs();
  receiver.Bind(RowRspSystemGetInfo, [&logs](std::span<const uint8_t> p) {
    LogWithLine(logs, "INFO", SystemInfoLine(p), p.size(), kSystemInfoLength);
  });
  receiver.Bind(RowRspConnectionDisconnect,
                [&logs](std::span<const uint8_t>) { logs.LogEvent("DISCONNECT"); });
  receiver.Bind(RowRspGapConnectDirect,
                [&logs](std::span<const uint8_t>) { logs.LogEvent("CONNECT"); });
  receiver.Bind(RowEvtConnectionStatus, [&link](std::span<const uint8_t> p) {
    // Checked apart from the formatter because U16(p, 11) below would otherwise read past the end
    // of a short payload.
    const bool complete = p.size() >= kConnectionStatusLength;
    LogWithLine(link.logs(), "STATUS", ConnectionStatusLine(p), p.size(), kConnectionStatusLength);
    // A zero supervision time-out is no usable connection; the write goes to connection 0
    // whatever handle the event names.
    if (complete && U16(p, 11) != 0) SendDataConfig(link, kDataConfigStream);
  });
  receiver.Bind(RowEvtConnectionDisconnected, [&logs, &status](std::span<const uint8_t>) {
    logs.LogEvent(kDisconnectedLine);
    // With AutoConnect on, the next free supervision tick reconnects, unless sample frames arrive
    // after this mark.
    AnnounceLinkLost(status, logs, "Disconnected");
  });
}

}  // namespace kalven6
