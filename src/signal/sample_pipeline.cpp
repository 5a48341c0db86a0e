/*
 * Turns each frame into two rows of series values and checks the frame numbering beside them.
 * ProcessSampleFrame compares the sequence number with the last one, runs ProcessSample for A and
 * then B, and then updates the orientation and the count. Filters, delay and detector carry state
 * from sample to sample, so frames must come in stream order; BeginStream forgets the sequence
 * alone, while Restart clears the signal state too.
 */
#include "signal/sample_pipeline.h"

#include <cmath>

#include "base/stream_rate.h"
#include "signal/linearize.h"

namespace kalven6 {

namespace {

class NullSeriesSink : public SeriesSink {
 public:
  void AppendSample(const SampleValues&, int32_t) override {}
};

class NullOrientationSink : public OrientationSink {
 public:
  void SetArrowDirection(float, float, float) override {}
};

// Take the place of null sinks, so the chain can call its sinks without testing them.
NullSeriesSink gNullSeries;
NullOrientationSink gNullOrientation;

}  // namespace

SamplePipeline::SamplePipeline(SampleCount& count)
    : count_(count), series_(&gNullSeries), orientation_(&gNullOrientation) {
  SetUpLinTable(LinTable_);
}

void SamplePipeline::Restart() {
  // Sinks, settings, the linearization table and the sample count stay as they are.
  filters_ = FilterBank{};
  delay_ = ProximityDelay{};
  detector_ = MotionDetector{};
  LowPassLevel = 0.0;
  LastFrameSeq = 0;
  frameSeen_ = false;
}

void SamplePipeline::setSeriesSink(SeriesSink* sink) {
  series_ = sink ? sink : &gNullSeries;
}

void SamplePipeline::setOrientationSink(OrientationSink* sink) {
  orientation_ = sink ? sink : &gNullOrientation;
}

void SamplePipeline::Report(const FrameEvent& event) const {
  if (report_) report_(event);
}

void SamplePipeline::ProcessSampleFrame(std::span<const uint8_t> parameters, int32_t msOfDay) {
  const std::optional<SampleFrame> frame = DecodeSampleFrame(parameters);
  if (!frame) {
    // Too short to hold both samples: nothing of it is processed or counted.
    Report(ShortFrame{ReceivedValueLength(parameters), msOfDay});
    // LastFrameSeq is not moved either, so within a stream the short frame's number is missing
    // when the next full frame is checked.
    return;
  }
  const int32_t n0 = count_.GlobalDataLen;
  const int32_t seq = frame->FrameSeq;
  std::optional<FrameEvent> sequence;
  if (!frameSeen_) {
    if (seq != 1) sequence = FirstFrame{uint8_t(seq), msOfDay};
  } else if (seq - 1 != LastFrameSeq && !(LastFrameSeq == 255 && seq == 0)) {
    // After 7, a 10 gives a gap that expected 8; a repeated 7 counts as a gap too, while 0 after
    // 255 is the normal wrap.
    const FrameGap gap{n0, uint8_t(LastFrameSeq + 1), uint8_t(seq), msOfDay};
    series_->NoteGap(gap);
    sequence = gap;
  }
  for (const Sample& sample : frame->samples) ProcessSample(sample, n0, msOfDay);

  const std::array<int16_t, 3>& b = frame->samples[1].acc;
  orientation_->SetArrowDirection(float(b[0]), float(-double(b[2])), float(b[1]));

  if (sequence) Report(*sequence);
  LastFrameSeq = seq;
  frameSeen_ = true;
  // Modulo 2^32: a chart cannot hold that many points, but the replay tool runs captures of any
  // length through here.
  count_.GlobalDataLen = int32_t(uint32_t(count_.GlobalDataLen) + uint32_t(kSamplesPerFrame));
}

void SamplePipeline::NoteSilence(const LocalInstant& at, int64_t silentMs) {
  BeginStream();
  series_->NoteSilence(at, silentMs);
}

void SamplePipeline::ProcessSample(const Sample& sample, int32_t n0, int32_t label) {
  FirFilter& fx = filters_.FiltrAccLowPass[0];
  FirFilter& fy = filters_.FiltrAccLowPass[1];
  FirFilter& fz = filters_.FiltrAccLowPass[2];
  FirFilter& vcnlLow = filters_.FiltrVcnlLowPass;
  FirFilter& rem = filters_.FiltrRemLowPass;
  FirFilter& s14 = filters_.FiltrLinS14;
  // Every FIR instance is stepped once in this sample; the parts of the steps that only read the
  // earlier inputs run together, each with its own accumulator and order.
  std::array<double, 6> h;
  // The sums must be taken before any Push changes a filter's history. The input of rem, s11, is
  // not known until late in the sample, yet its earlier inputs can already be summed. The Push
  // calls below index h in the order of this list.
  HistorySums<6>({&fx, &fy, &fz, &vcnlLow, &rem, &s14}, h);

  SampleValues v;
  const double raw = sample.proximity;
  v[PosSeries16] = raw;
  const double lin = Linearize(LinTable_, float(sample.proximity));
  v[PosSeries13] = lin;
  const double delayed = delay_.Exchange(lin);
  v[PosSeries1] = delayed;

  const double acc[3] = {double(sample.acc[0]), double(sample.acc[1]), double(sample.acc[2])};
  const double low[3] = {fx.Push(h[0], acc[0]), fy.Push(h[1], acc[1]), fz.Push(h[2], acc[2])};
  v[PosSeries2] = acc[0] + SeriesOffset;
  v[PosSeries3] = acc[1] + SeriesOffset;
  v[PosSeries4] = acc[2] + SeriesOffset;
  v[PosSeries6] = low[0] + SeriesOffset;
  v[PosSeries7] = low[1] + SeriesOffset;
  v[PosSeries8] = low[2] + SeriesOffset;

  const bool moving = IsMoving(acc, low, settings_.MotionThreshold);
  // The detector step reads this level, so the push comes first.
  LowPassLevel = vcnlLow.Push(h[3], delayed);
  v[PosSeries5] = LowPassLevel;

  const DetectorOutput d = detector_.Step(moving, delayed, LowPassLevel);
  v[PosSeries15] = d.moveDetect;
  v[PosSeries9] = d.delMov;
  const double s10 = filters_.FiltrVcnlHiPass.Step(d.delMov) + SeriesOffset;
  v[PosSeries10] = s10;

  // Works on the filter output without the offset: an output of -30 makes s10 SeriesOffset - 30
  // and s11 300.
  const double s11 = std::fabs(s10 - SeriesOffset) * 10.0;
  v[PosSeries11] = s11;
  v[PosSeries12] = 2.0 * rem.Push(h[4], s11);

  delay_.Advance();
  v[PosSeries14] = s14.Push(h[5], raw);

  series_->AppendSample(v, label);
  // Both samples of a frame pass the same n0, the count before the frame.
  series_->FollowNewest(n0);
}

}  // namespace kalven6
