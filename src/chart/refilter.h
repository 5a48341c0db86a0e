// The re-filtering commands below the chart: they recompute a series from another one already on
// the chart by stepping the shared filter instances, so the live chain continues from the state a
// command leaves (and a command from the state the live chain left). Series are addressed by list
// position; every appended point has an empty label. `Button42` "ADD" and `Button43` "Clear" fill
// or empty a single series.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "chart/series_store.h"
#include "signal/filter_bank.h"

namespace kalven6 {

// `Button42` "ADD": appends 25000 points 0, 2, 4, ... 49998 to position 12.
void AppendRamp(SeriesStore& store);
inline constexpr int kRampPoints = 25000;

// `Button43` "Clear": empties position 0; `GlobalDataLen` stays.
void ClearSeries16(SeriesStore& store);

enum class RefilterCommand {
  RemLowPass,  // `Button44` "FILTR" (and every change of `SpinEdit3`): |position 9 - 32768| x 20
               // through FiltrRemLowPass into position 10, after emptying positions 1 and 2
  HiPassS10,   // `Button46` "S10 (from S16)": position 0 through FiltrVcnlHiPass, + 32768, into
               // position 10 after emptying it
  LinS14,      // `Button47` "Filtr_lin S14": position 1 through FiltrLinS14 into position 14
};

// One command in progress. Starting it empties its targets and fixes the number of source points:
// all points of position 0 but the last (none with fewer than two). It can then run in slices of
// any size, and the points and filter steps come out as in one uninterrupted run as long as nothing
// else steps the filters or appends to the target in between.
class RefilterRun {
 public:
  RefilterRun(SeriesStore& store, FilterBank& filters, RefilterCommand command);

  // Processes up to `maxPoints` more source points; true once the command has ended.
  bool Step(size_t maxPoints);

  bool done() const { return done_; }
  size_t processed() const { return next_; }
  size_t total() const { return total_; }
  // Why the command ended early: a source point that does not exist. What it appended and the
  // filter steps it made stay.
  const std::optional<std::string>& error() const { return error_; }

 private:
  SeriesStore& store_;
  FilterBank& filters_;
  RefilterCommand command_;
  size_t total_ = 0;
  size_t next_ = 0;
  bool done_ = false;
  std::optional<std::string> error_;
};

struct RefilterResult {
  size_t appended = 0;
  std::optional<std::string> error;
};

// The whole command in one go.
RefilterResult Refilter(SeriesStore& store, FilterBank& filters, RefilterCommand command);

}  // namespace kalven6
