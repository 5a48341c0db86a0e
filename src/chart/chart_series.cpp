/*
 * Keeps a series' values, the min/max pyramid over them and the label numbers in step. Each path
 * that changes values follows with the matching pyramid call, and the labels are either empty,
 * with kind None, or exactly as many as the values. Paths that drop or rewrite points call
 * beforeLoss first, while the old values can still be read.
 */
#include "chart/chart_series.h"

#include <cmath>

#include "base/time_text.h"

namespace kalven6 {

void ChartSeries::append(double y) {
  y_.push_back(y);
  pyramid_.onAppend(y_);
  if (labelKind_ != LabelKind::None) labels_.push_back(kNoLabel);
}

void ChartSeries::append(double y, LabelKind kind, int32_t label) {
  // Points stored before the first labelled one get kNoLabel before the new value goes in, so
  // label i stays with point i.
  if (labelKind_ == LabelKind::None && kind != LabelKind::None) {
    labelKind_ = kind;
    while (labels_.size() < y_.size()) labels_.push_back(kNoLabel);
  }
  y_.push_back(y);
  pyramid_.onAppend(y_);
  if (labelKind_ != LabelKind::None) labels_.push_back(label);
}

void ChartSeries::clear() {
  beforeLoss(0);
  y_.clear();
  pyramid_.clear();
  labels_.clear();
  labelKind_ = LabelKind::None;
}

void ChartSeries::assign(std::span<const double> ys, LabelKind kind,
                         std::span<const int32_t> labels) {
  clear();
  for (const double y : ys) y_.push_back(y);
  pyramid_.rebuild(y_);
  if (kind == LabelKind::None) return;
  labelKind_ = kind;
  for (size_t i = 0; i < ys.size(); ++i)
    labels_.push_back(i < labels.size() ? labels[i] : kNoLabel);
}

bool ChartSeries::setY(size_t i, double v) {
  if (i >= y_.size()) return false;
  beforeLoss(i);
  y_[i] = v;
  pyramid_.onRewrite(y_, i);
  return true;
}

void ChartSeries::columnExtents(double x0, double perColumn, size_t firstColumn,
                                std::span<MinMax> columns) const {
  // With 1000 points per column snap becomes 128 (4 * 128 fits, 4 * 512 does not), and an edge at
  // 1000 moves to 1024. Neighbouring columns share an edge, so no point falls between them or
  // counts twice.
  size_t snap = 1;
  for (int level = 0; level < MinMaxPyramid::kLevels; ++level)
    if (double(MinMaxPyramid::blockSize(level)) * 4 <= perColumn)
      snap = MinMaxPyramid::blockSize(level);
  const auto edge = [&](size_t c) -> size_t {
    const double x = std::ceil(x0 + double(c) * perColumn);
    if (x <= 0) return 0;
    if (x >= double(y_.size())) return y_.size();
    return (size_t(x) + snap / 2) / snap * snap;
  };
  size_t from = edge(firstColumn);
  for (size_t c = 0; c < columns.size(); ++c) {
    const size_t to = edge(firstColumn + c + 1);
    // Below one point per column two edges can coincide, which leaves that column empty. An edge
    // rounded past the last point is clamped by range.
    columns[c] = from < to ? pyramid_.range(y_, from, to) : MinMax{};
    from = to;
  }
}

std::optional<int32_t> ChartSeries::labelAt(size_t i) const {
  if (labelKind_ == LabelKind::None || i >= labels_.size() || labels_[i] == kNoLabel) return {};
  return labels_[i];
}

std::string ChartSeries::labelText(size_t i) const {
  const std::optional<int32_t> label = labelAt(i);
  if (!label) return {};
  if (labelKind_ == LabelKind::TimeOfDay) return FormatTimeOfDay(*label);
  return std::to_string(*label);
}

SeriesPart Joined(SeriesPart head, const SeriesPart& tail) {
  if (tail.ys.empty()) return head;
  const size_t headPoints = head.ys.size();
  head.ys.insert(head.ys.end(), tail.ys.begin(), tail.ys.end());
  if (head.kind == LabelKind::None) head.kind = tail.kind;
  if (head.kind == LabelKind::None) return head;
  // Pads an unlabelled head, so tail's labels start at index headPoints.
  head.labels.resize(headPoints, ChartSeries::kNoLabel);
  if (tail.labels.empty())
    head.labels.resize(head.ys.size(), ChartSeries::kNoLabel);
  else
    head.labels.insert(head.labels.end(), tail.labels.begin(), tail.labels.end());
  return head;
}

// Needs first <= last <= count(), because y_ is read without a bounds test.
SeriesPart ChartSeries::part(size_t first, size_t last) const {
  SeriesPart p{labelKind_, {}, {}};
  p.ys.reserve(last - first);
  for (size_t i = first; i < last; ++i) p.ys.push_back(y_[i]);
  if (labelKind_ != LabelKind::None)
    for (size_t i = first; i < last; ++i) p.labels.push_back(label(i));
  return p;
}

void ChartSeries::replaceFrom(size_t first, const SeriesPart& tail) {
  beforeLoss(first);
  y_.truncate(first);
  // With first = 100 three blocks of 32 points stay; the fourth is made again once 128 points are
  // stored.
  pyramid_.truncate(first);
  for (const double y : tail.ys) {
    y_.push_back(y);
    pyramid_.onAppend(y_);
  }
  labelKind_ = tail.kind;
  // A tail of kind None also strips the labels of the kept points.
  if (labelKind_ == LabelKind::None) {
    labels_.clear();
    return;
  }
  if (labels_.size() > first) labels_.truncate(first);
  while (labels_.size() < first) labels_.push_back(kNoLabel);
  for (size_t i = 0; i < tail.ys.size(); ++i)
    labels_.push_back(i < tail.labels.size() ? tail.labels[i] : kNoLabel);
}

size_t ChartSeries::bytesReserved() const {
  return y_.bytesReserved() + pyramid_.bytesReserved() + labels_.bytesReserved();
}

}  // namespace kalven6
