/*
 * Draws samples from a simulated wearer two at a time, encodes each pair as one attribute value
 * event and appends the packet to the caller's buffer. The wearer's state moves only through
 * nextSample, so sending a frame, losing it or passing over it all use up the same wearer time.
 * Fault decisions draw from a random source of their own and do not advance the wearer.
 */
#include "frame_stream.h"

#include "base/device_interface.h"
#include "base/stream_rate.h"
#include "link/encoder.h"
#include "link/message_table.h"
#include "packet_bytes.h"
#include "signal/sample_frame.h"

namespace kalven6::emulator {

namespace {

Sample AsSample(const WearerSample& s) {
  return {s.proximity, {s.x, s.y, s.z}};
}

std::variant<SleepingWearer, ScriptedWearer> WearerOf(uint64_t seed,
                                                      const std::optional<NightScript>& night) {
  if (night) return ScriptedWearer(seed, *night);
  return SleepingWearer(seed);
}

}  // namespace

FrameStream::FrameStream(uint64_t seed, StreamFaults faults,
                         const std::optional<NightScript>& night)
    : wearer_(WearerOf(seed, night)), faultRng_(seed, 2), faults_(faults) {}

WearerSample FrameStream::nextSample() {
  return std::visit([](auto& wearer) { return wearer.Next(); }, wearer_);
}

void FrameStream::AppendNext(std::vector<uint8_t>& out) {
  const WearerSample a = nextSample();
  const WearerSample b = nextSample();
  // Counted before the loss is decided, so a lost frame leaves a gap in the counter the station
  // sees. The count starts at 1: with dropFrameEvery at 3, frames 3, 6 and 9 are lost. The byte in
  // the frame wraps, so frame 256 carries 0.
  ++framesMade_;
  const auto frame = EncodeSampleFrame({{AsSample(a), AsSample(b)}, uint8_t(framesMade_)});

  if (faults_.dropFrameEvery != 0 && framesMade_ % faults_.dropFrameEvery == 0) {
    ++framesLost_;
  } else {
    AppendPacket(out, EncodeCommand(RowEvtAttclientAttributeValue,
                                    {int64_t{kDeviceConnection}, int64_t{kFrameValueHandle},
                                     int64_t{kFrameValueType}, Bytes{frame}}));
  }
  if (faults_.injectUnknownRate > 0.0 && faultRng_.chance(faults_.injectUnknownRate)) {
    appendUnknown(out);
  }
}

void FrameStream::PassFrames(uint64_t frames) {
  // The samples are thrown away and framesMade_ stays as it is, so the next frame sent carries on
  // the counter without a gap.
  for (uint64_t i = 0; i < frames * uint64_t(kSamplesPerFrame); ++i) nextSample();
}

// A well-framed message that no row describes: a class beyond the catalogue, or a message id
// at the end of its class. The station must log it and keep its framing.
void FrameStream::appendUnknown(std::vector<uint8_t>& out) {
  MessageHeader header;
  const bool event = faultRng_.chance(0.5);
  if (faultRng_.chance(0.3)) {
    header.bytes[2] = uint8_t(kClassCount + faultRng_.below(6));
    header.bytes[3] = uint8_t(faultRng_.below(8));
  } else {
    const uint8_t classId = uint8_t(faultRng_.below(kClassCount));
    header.bytes[2] = classId;
    // The count of a class serves as the id just past its last one: with 5 commands, ids 0 to 4
    // exist and 5 is sent.
    header.bytes[3] = event ? kClassCounts[classId].events : kClassCounts[classId].commands;
  }
  const uint8_t length = uint8_t(faultRng_.below(9));
  header.bytes[0] = event ? 0x80 : 0x00;
  // Must equal the number of payload bytes pushed below, or the receiver would lose its place in
  // the stream.
  header.bytes[1] = length;
  out.insert(out.end(), header.bytes.begin(), header.bytes.end());
  for (uint8_t i = 0; i < length; ++i) out.push_back(uint8_t(faultRng_.next()));
  ++unknownSent_;
}

}  // namespace kalven6::emulator
