// Undo and redo of the commands that change series ("Move", "Scale", "Redraw", the re-filter
// commands, the simulator and the clear commands), step by step. A step keeps only what its
// command changed: per series the points from the first one it rewrote or removed (the count
// alone when it only appended), and the change of `GlobalDataLen`. Undoing a step puts those
// points back and keeps the step's own points for a redo, so either way the series come back point
// for point. Samples appended live after a step stay, after the restored points.
// Only the series come back: the filters a re-filter command stepped keep their state, and the
// logs "CLEAR" emptied stay empty. Any other change of the series (a load, a chart-file import,
// the chart editor) ends the history, since its steps would no longer fit the series.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/series_store.h"

namespace kalven6 {

class UndoHistory {
 public:
  // The oldest steps go beyond this many.
  static constexpr size_t kMaxSteps = 64;

  explicit UndoHistory(SeriesStore& store);
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // Opens a step called `name` (what the Edit menu shows): from now until end(), whatever the
  // store loses is kept. Steps cannot nest.
  void begin(std::string name);
  // Closes the open step. A step that changed nothing is dropped; any other forgets the steps
  // that could have been redone.
  void end();
  bool recording() const { return open_.has_value(); }
  // begin(name), command(), end(); while a step is open (a re-filter command running in slices)
  // the command's changes join that step.
  void record(std::string name, const std::function<void()>& command);

  bool canUndo() const { return current() && !done_.empty(); }
  bool canRedo() const { return current() && !undone_.empty(); }
  // The name of the step undo (redo) would take back (do again); "" when there is none.
  std::string undoName() const { return canUndo() ? done_.back().name : ""; }
  std::string redoName() const { return canRedo() ? undone_.back().name : ""; }

  // Take back the newest step, or do the newest undone step again; false when there is none.
  // Both change the series through the store, so the views redraw.
  bool undo();
  bool redo();

  // Memory the kept steps hold (points and labels), for the operator's and the benchmarks' eyes.
  size_t bytesHeld() const;

 private:
  // One series changed by a step: points [first, end) are the state now shown; `other` holds the
  // points that stood there in the other state (before the step while it is done, after it while
  // it is undone).
  struct SeriesChange {
    int position;
    size_t first;
    size_t end;
    SeriesPart other;
  };
  struct Step {
    std::string name;
    std::vector<SeriesChange> series;
    int64_t sampleCountChange;  // what doing the step adds to `GlobalDataLen`
  };
  struct OpenStep {
    std::string name;
    std::array<size_t, kSeriesCount> countBefore{};
    std::array<LabelKind, kSeriesCount> kindBefore{};
    std::array<size_t, kSeriesCount>
        keptFrom{};  // the points before the step from here on are kept
    std::array<SeriesPart, kSeriesCount> kept;
    int32_t sampleCountBefore = 0;
  };

  void noteLoss(int position, size_t first);
  // Swaps the shown and the kept state of every series of `step`; false (and nothing changed)
  // when a series has lost points the step counts on.
  bool swap(Step& step);
  // Undo (done_ to undone_) or redo (the other way).
  bool swapNewest(std::deque<Step>& from, std::deque<Step>& to);
  // Nothing changed the store outside the history since it last looked, and no step is open.
  bool current() const { return !open_ && store_.editRevision() == seenEditRevision_; }
  // True when the store changed outside the history since it last looked; then forgets all.
  bool forgetIfChangedOutside();

  SeriesStore& store_;
  std::optional<OpenStep> open_;
  std::deque<Step> done_;
  std::deque<Step> undone_;
  uint64_t seenEditRevision_ = 0;
};

}  // namespace kalven6
