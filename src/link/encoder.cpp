/*
 * Packs a command from its table row and argument list into two pieces, then passes them to the
 * output callback. The row's header is copied first and its type codes then decide how each
 * argument is written, so arguments must follow the row's order. A missing or wrongly typed
 * argument becomes zeros or an empty array.
 */
#include "link/encoder.h"

#include "link/message_table.h"

namespace kalven6 {

namespace {

int64_t IntegerOf(const CommandArg& arg) {
  const int64_t* value = std::get_if<int64_t>(&arg);
  return value ? *value : 0;
}

}  // namespace

EncodedPacket EncodeCommand(uint8_t row, std::initializer_list<CommandArg> args) {
  const MessageDef& def = GetMessageDef(row);
  EncodedPacket packet;
  for (int i = 0; i < 4; ++i) packet.fixed[i] = def.header.bytes[i];
  size_t at = 4;
  auto put = [&](uint8_t b) {
    if (at < packet.fixed.size()) packet.fixed[at++] = b;
  };
  // Adds the array's size to the header length and carries the excess into byte 0: a fixed length
  // of 4 plus 300 gives 304 (0x130), so byte 1 becomes 0x30 and byte 0 gains 0x01.
  auto addToLength = [&](size_t length) {
    const uint32_t sum = uint32_t(packet.fixed[1]) + uint32_t(length & 0xFFFF);
    packet.fixed[1] = uint8_t(sum);
    packet.fixed[0] |= uint8_t((sum >> 8) & 0xFF);
  };

  const CommandArg* arg = args.begin();
  auto next = [&]() -> const CommandArg* { return arg != args.end() ? arg++ : nullptr; };

  for (uint32_t types = def.parameterTypes; types != 0; types >>= 4) {
    const uint8_t code = types & 0x0F;
    switch (code) {
      case ParamUInt8:
      case ParamInt8:
      case ParamUInt16:
      case ParamInt16:
      case ParamUInt32:
      case ParamInt32: {
        const CommandArg* a = next();
        const uint64_t v = uint64_t(a ? IntegerOf(*a) : 0);
        const int width = code <= ParamInt8 ? 1 : code <= ParamInt16 ? 2 : 4;
        for (int b = 0; b < width; ++b) put(uint8_t(v >> (8 * b)));
        break;
      }
      case ParamUInt8Array:
      case ParamString:
      case ParamUInt16Array: {
        const CommandArg* a = next();
        const Bytes* bytes = a ? std::get_if<Bytes>(a) : nullptr;
        const std::span<const uint8_t> data = bytes ? bytes->data : std::span<const uint8_t>{};
        put(uint8_t(data.size()));
        if (code == ParamUInt16Array) put(uint8_t(data.size() >> 8));
        addToLength(data.size());
        // A packet has one variable piece, so a row may hold one array and it must come last.
        packet.variable = data;
        break;
      }
      case ParamHwAddr: {
        const CommandArg* a = next();
        const HwAddr* address = a ? std::get_if<HwAddr>(a) : nullptr;
        for (uint8_t b : (address ? *address : HwAddr{}).bytes) put(b);
        break;
      }
      default:
        break;
    }
  }
  // Taken from the table, since byte 1 of the packet now counts the array contents too.
  packet.fixedLength = uint8_t(4 + def.header.bytes[1]);
  return packet;
}

bool SendCommand(const ModuleOutput& output, uint8_t row, std::initializer_list<CommandArg> args) {
  if (!output) return false;
  const EncodedPacket packet = EncodeCommand(row, args);
  return output(packet.fixedPiece(), packet.variable);
}

}  // namespace kalven6
