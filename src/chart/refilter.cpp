#include "chart/refilter.h"

#include <array>
#include <cmath>

namespace kalven6 {

namespace {

struct RefilterDef {
  std::array<int, 2> emptied;  // -1: none
  int source;
  int target;
  double (*step)(FilterBank& filters, double v);
};

constexpr RefilterDef Def(RefilterCommand command) {
  switch (command) {
    case RefilterCommand::RemLowPass:
      return {{PosSeries13, PosSeries1}, PosSeries8, PosSeries9, [](FilterBank& f, double v) {
                return f.FiltrRemLowPass.Step(std::fabs(v - SeriesOffset) * 20);
              }};
    case RefilterCommand::HiPassS10:
      return {{PosSeries9, -1}, PosSeries16, PosSeries9, [](FilterBank& f, double v) {
                return f.FiltrVcnlHiPass.Step(v) + SeriesOffset;
              }};
    case RefilterCommand::LinS14:
      break;
  }
  return {{-1, -1}, PosSeries13, PosSeries12, [](FilterBank& f, double v) {
            return f.FiltrLinS14.Step(v);
          }};
}

}  // namespace

void AppendRamp(Chart& chart) {
  ChartSeries& s = chart.store().editSeries(PosSeries11);
  for (int i = 0; i < kRampPoints; ++i) s.append(2.0 * i);
}

void ClearSeries16(Chart& chart) {
  chart.store().editSeries(PosSeries16).clear();
}

RefilterRun::RefilterRun(Chart& chart, FilterBank& filters, RefilterCommand command)
    : chart_(chart), filters_(filters), command_(command) {
  for (int p : Def(command).emptied)
    if (p >= 0) chart_.store().editSeries(p).clear();
  const size_t count = chart_.store().series(PosSeries16).count();
  total_ = count < 2 ? 0 : count - 1;
  done_ = total_ == 0;
}

bool RefilterRun::Step(size_t maxPoints) {
  if (done_) return true;
  const RefilterDef def = Def(command_);
  ChartSeries& out = chart_.store().editSeries(def.target);
  const size_t end = maxPoints < total_ - next_ ? next_ + maxPoints : total_;
  for (; next_ < end; ++next_) {
    const std::optional<double> v = YValueAt(chart_.store(), def.source, int64_t(next_));
    if (!v) {
      error_ = OutOfRangeText(int64_t(next_), chart_.store().series(def.source).count());
      done_ = true;
      return true;
    }
    out.append(def.step(filters_, *v));
  }
  done_ = next_ == total_;
  return done_;
}

RefilterResult Refilter(Chart& chart, FilterBank& filters, RefilterCommand command) {
  RefilterRun run(chart, filters, command);
  run.Step(run.total());
  return {run.processed(), run.error()};
}

}  // namespace kalven6
