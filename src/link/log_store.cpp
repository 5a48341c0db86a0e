/*
 * Adds lines under one of two overflow rules; under DropOldest, a full store loses one line per
 * add.
 */
#include "link/log_store.h"

namespace kalven6 {

void LogStore::add(std::string line, Kind kind) {
  if (overflow_ == Overflow::ClearAll) {
    if (size() > limit_) {
      head_.clear();
      lines_.clear();
    }
  } else if (size() >= limit_) {
    makeRoom();
  }
  addUnchecked(std::move(line), kind);
}

void LogStore::addUnchecked(std::string line, Kind kind) {
  lines_.push_back({std::move(line), kind});
  ++revision_;
}

// With normal N1, frequent F1 and normal N2 stored, N1 moves to head_ and F1 is dropped; with no
// frequent line left, N1 is dropped instead.
void LogStore::makeRoom() {
  while (!lines_.empty() && lines_.front().kind == Kind::Normal) {
    head_.push_back(std::move(lines_.front()));
    lines_.pop_front();
  }
  if (!lines_.empty()) {
    lines_.pop_front();
  } else if (!head_.empty()) {
    head_.pop_front();
  }
}

void LogStore::clear() {
  head_.clear();
  lines_.clear();
  ++revision_;
}

}  // namespace kalven6
