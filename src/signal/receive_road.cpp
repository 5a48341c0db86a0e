#include "signal/receive_road.h"

#include "link/message_table.h"

namespace kalven6 {

namespace {

const ManualClock gMidnight;

}  // namespace

ReceiveRoad::ReceiveRoad(StationLogs& logs, SamplePipeline& pipeline, Time time, StatusTap tap)
    : receiver_(counters_, logs), clock_(&gMidnight), time_(time) {
  if (time_ == Time::Recording) clock_ = &recording_;
  // The pipeline outlives a replay's road: its status line holds nothing of the road.
  pipeline.setStatusLine([&logs, tap = std::move(tap)](std::string line) {
    if (tap) tap(line);
    logs.LogEvent(std::move(line));
  });
  receiver_.Bind(RowEvtAttclientAttributeValue, [this, &pipeline](std::span<const uint8_t> p) {
    pipeline.ProcessSampleFrame(p, clock_->timeOfDayMs());
    if (time_ == Time::Recording) recording_.NextFrame();
  });
}

void ReceiveRoad::setClock(const Clock* clock) {
  if (time_ == Time::Live) clock_ = clock ? clock : &gMidnight;
}

}  // namespace kalven6
