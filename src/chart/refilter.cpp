/*
 * Recomputes one stored series from another, point by point, through filters that keep their state
 * between calls. Def() turns a command into a row of what to empty, read, write and compute;
 * RefilterRun walks the source with that row in slices, and Refilter() does the same in a single
 * slice. Series16 sets the number of points whatever the source is.
 */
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
  // LinS14 empties nothing, so its points land behind those the target already holds.
  return {{-1, -1}, PosSeries13, PosSeries12, [](FilterBank& f, double v) {
            return f.FiltrLinS14.Step(v);
          }};
}

}  // namespace

void AppendRamp(SeriesStore& store) {
  ChartSeries& s = store.editSeries(PosSeries11);
  for (int i = 0; i < kRampPoints; ++i) s.append(2.0 * i);
}

void ClearSeries16(SeriesStore& store) {
  store.editSeries(PosSeries16).clear();
}

RefilterRun::RefilterRun(SeriesStore& store, FilterBank& filters, RefilterCommand command)
    : store_(store), filters_(filters), command_(command) {
  for (int p : Def(command).emptied)
    if (p >= 0) store_.editSeries(p).clear();
  const size_t count = store_.series(PosSeries16).count();
  // With 5 points the run covers indices 0 to 3; the test for fewer than two keeps the unsigned
  // subtraction from wrapping at zero.
  total_ = count < 2 ? 0 : count - 1;
  done_ = total_ == 0;
}

bool RefilterRun::Step(size_t maxPoints) {
  if (done_) return true;
  const RefilterDef def = Def(command_);
  ChartSeries& out = store_.editSeries(def.target);
  // Comparing with the remainder, instead of adding first, keeps a huge maxPoints from
  // overflowing.
  const size_t end = maxPoints < total_ - next_ ? next_ + maxPoints : total_;
  for (; next_ < end; ++next_) {
    // The source can be shorter than Series16, which set total_, so a read may fail midway.
    const std::optional<double> v = YValueAt(store_, def.source, int64_t(next_));
    if (!v) {
      error_ = OutOfRangeText(int64_t(next_), store_.series(def.source).count());
      done_ = true;
      return true;
    }
    out.append(def.step(filters_, *v));
  }
  done_ = next_ == total_;
  return done_;
}

RefilterResult Refilter(SeriesStore& store, FilterBank& filters, RefilterCommand command) {
  RefilterRun run(store, filters, command);
  run.Step(run.total());
  return {run.processed(), run.error()};
}

}  // namespace kalven6
