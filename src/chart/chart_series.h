// One chart series: Y values whose X is the point index, the min/max decimation kept up to date on
// every change, and optional compact point labels (a number per point, formatted only when shown).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/chunked_column.h"
#include "chart/decimation.h"

namespace kalven6 {

// What a series' label numbers mean: milliseconds of the day ("hh:nn:ss.zzz") or a plain number.
enum class LabelKind : uint8_t { None, TimeOfDay, Number };

// A copy of a stretch of a series' points with the series' label kind (labels one per point when
// the kind is not None, none otherwise).
struct SeriesPart {
  LabelKind kind = LabelKind::None;
  std::vector<double> ys;
  std::vector<int32_t> labels;
  bool operator==(const SeriesPart&) const = default;
};
// `tail` after `head`; the kind is head's unless it has none and tail has points.
SeriesPart Joined(SeriesPart head, const SeriesPart& tail);

class ChartSeries {
 public:
  // The label number of a point that carries none.
  static constexpr int32_t kNoLabel = INT32_MIN;

  size_t count() const { return y_.size(); }

  void append(double y);
  // A labelled point; the first labelled point fixes the series' label kind.
  void append(double y, LabelKind kind, int32_t label);
  void clear();
  // Replaces all points by `ys`, labelled with `labels` (one per point, kNoLabel for none) when
  // `kind` is not None; the decimation is rebuilt once.
  void assign(std::span<const double> ys, LabelKind kind, std::span<const int32_t> labels);

  // Bounds-tested read; nullopt for a point that does not exist.
  std::optional<double> yAt(size_t i) const {
    return i < y_.size() ? std::optional<double>(y_[i]) : std::nullopt;
  }
  double y(size_t i) const { return y_[i]; }
  // Bounds-tested rewrite in place; false for a point that does not exist.
  bool setY(size_t i, double v);
  // Rewrites every point as fn(y) and rebuilds the decimation once.
  template <typename Fn>
  void transform(Fn fn) {
    beforeLoss(0);
    for (size_t i = 0; i < y_.size(); ++i) y_[i] = fn(y_[i]);
    pyramid_.rebuild(y_);
  }

  // Extremes of points [first, last).
  MinMax range(size_t first, size_t last) const { return pyramid_.range(y_, first, last); }

  // Extremes per pixel column: column c covers X [x0 + c * perColumn, x0 + (c + 1) * perColumn);
  // columns[k] receives column firstColumn + k, the same extremes whichever columns are asked
  // for together. With many points per column the column edges snap to decimation blocks of at
  // most a quarter column, so a column costs a few reads of block extremes and never a scan of
  // points.
  void columnExtents(double x0, double perColumn, size_t firstColumn,
                     std::span<MinMax> columns) const;

  bool hasLabels() const { return labelKind_ != LabelKind::None; }
  LabelKind labelKind() const { return labelKind_; }
  // The label number of point i (kNoLabel when the point has none or does not exist).
  int32_t label(size_t i) const { return i < labels_.size() ? labels_[i] : kNoLabel; }
  // The label number of point i; none when the point has none or does not exist.
  std::optional<int32_t> labelAt(size_t i) const;
  // The label text of point i ("" when the point has none or does not exist).
  std::string labelText(size_t i) const;

  size_t bytesReserved() const;

  // Points [first, last) with the series' label kind.
  SeriesPart part(size_t first, size_t last) const;
  // Keeps points [0, first) (first <= count()) and puts `tail`'s points after them; the series
  // takes tail's label kind. The decimation below `first` stays, so this costs what tail's length
  // does.
  void replaceFrom(size_t first, const SeriesPart& tail);

  // Told before every change that loses stored points, with the first point that changes or goes
  // (appends lose nothing and are not told).
  void setLossObserver(std::function<void(size_t first)> observer) {
    lossObserver_ = std::move(observer);
  }

 private:
  ChunkedColumn<double> y_;
  MinMaxPyramid pyramid_;
  LabelKind labelKind_ = LabelKind::None;
  ChunkedColumn<int32_t> labels_;  // empty until the first labelled point
  std::function<void(size_t)> lossObserver_;

  void beforeLoss(size_t first) const {
    if (lossObserver_ && first < y_.size()) lossObserver_(first);
  }
};

}  // namespace kalven6
