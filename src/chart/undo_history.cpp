/*
 * Keeps what a command overwrites in the store and exchanges it with the shown points to undo or
 * redo. begin() notes the counts, the loss observer feeds noteLoss() while the step is open, and
 * end() packs the changed ranges into a Step on done_. undo() and redo() run the same swap() and
 * move the step to the other stack. The remembered edit revision reveals changes made by others,
 * which empty both stacks.
 */
#include "chart/undo_history.h"

namespace kalven6 {

UndoHistory::UndoHistory(SeriesStore& store) : store_(store) {
  store_.setLossObserver([this](int position, size_t first) { noteLoss(position, first); });
  seenEditRevision_ = store_.editRevision();
}

void UndoHistory::begin(std::string name) {
  forgetIfChangedOutside();
  OpenStep step;
  step.name = std::move(name);
  for (int p = 0; p < kSeriesCount; ++p) {
    step.countBefore[p] = store_.series(p).count();
    step.kindBefore[p] = store_.series(p).labelKind();
    step.keptFrom[p] = step.countBefore[p];
  }
  step.sampleCountBefore = store_.sampleCount();
  open_ = std::move(step);
}

void UndoHistory::record(std::string name, const std::function<void()>& command) {
  if (open_) {
    command();
    return;
  }
  begin(std::move(name));
  command();
  end();
}

void UndoHistory::noteLoss(int position, size_t first) {
  if (!open_) return;
  // Points at and beyond keptFrom were kept already or did not exist before the step; those below
  // are still the ones from before it, since nothing below keptFrom has been lost yet.
  const size_t keptFrom = open_->keptFrom[position];
  if (first >= keptFrom) return;
  SeriesPart& kept = open_->kept[position];
  // The points are read from the store, so the observer must run before they go. With 100 points,
  // a loss from 60 keeps [60, 100) and a later one from 40 puts [40, 60) in front.
  kept = Joined(store_.series(position).part(first, keptFrom), kept);
  open_->keptFrom[position] = first;
}

void UndoHistory::end() {
  if (!open_) return;
  Step step{std::move(open_->name), {}, int64_t(store_.sampleCount()) - open_->sampleCountBefore};
  for (int p = 0; p < kSeriesCount; ++p) {
    const size_t count = store_.series(p).count();
    const size_t first = open_->keptFrom[p];
    // Nothing lost and the same count means an untouched series; one that only grew goes on with
    // an empty `before`.
    if (first == open_->countBefore[p] && count == first) continue;
    SeriesPart before = std::move(open_->kept[p]);
    before.kind = open_->kindBefore[p];
    if (before.kind == LabelKind::None) before.labels.clear();
    step.series.push_back({p, first, count, std::move(before)});
  }
  open_.reset();
  seenEditRevision_ = store_.editRevision();
  if (step.series.empty() && step.sampleCountChange == 0) return;
  undone_.clear();
  done_.push_back(std::move(step));
  if (done_.size() > kMaxSteps) done_.pop_front();
}

bool UndoHistory::swap(Step& step) {
  // All series are checked before the first is changed, so a refusal cannot leave the step half
  // swapped.
  for (const SeriesChange& c : step.series)
    if (store_.series(c.position).count() < c.end) return false;
  for (SeriesChange& c : step.series) {
    const ChartSeries& s = store_.series(c.position);
    SeriesPart shown = s.part(c.first, c.end);
    const SeriesPart liveTail = s.part(c.end, s.count());
    // Taken before c.other is moved from. If a step turned [40, 100) into [40, 90) and 10 live
    // points followed, undo restores 60 points, sets the end to 100 and puts the tail after it.
    const size_t otherEnd = c.first + c.other.ys.size();
    store_.editSeries(c.position).replaceFrom(c.first, Joined(std::move(c.other), liveTail));
    c.other = std::move(shown);
    c.end = otherEnd;
  }
  store_.setSampleCount(int32_t(store_.sampleCount() - step.sampleCountChange));
  // The flipped sign lets the same subtraction serve a redo: a step that added 50 samples holds
  // -50 once undone.
  step.sampleCountChange = -step.sampleCountChange;
  seenEditRevision_ = store_.editRevision();
  return true;
}

bool UndoHistory::forgetIfChangedOutside() {
  if (store_.editRevision() == seenEditRevision_) return false;
  done_.clear();
  undone_.clear();
  seenEditRevision_ = store_.editRevision();
  return true;
}

bool UndoHistory::undo() {
  return swapNewest(done_, undone_);
}

bool UndoHistory::redo() {
  return swapNewest(undone_, done_);
}

bool UndoHistory::swapNewest(std::deque<Step>& from, std::deque<Step>& to) {
  if (open_ || forgetIfChangedOutside() || from.empty()) return false;
  if (!swap(from.back())) {
    done_.clear();
    undone_.clear();
    return false;
  }
  to.push_back(std::move(from.back()));
  from.pop_back();
  return true;
}

size_t UndoHistory::bytesHeld() const {
  size_t bytes = 0;
  const auto add = [&bytes](const Step& s) {
    for (const SeriesChange& c : s.series)
      bytes += c.other.ys.capacity() * sizeof(double) + c.other.labels.capacity() * sizeof(int32_t);
  };
  for (const Step& s : done_) add(s);
  for (const Step& s : undone_) add(s);
  return bytes;
}

}  // namespace kalven6
