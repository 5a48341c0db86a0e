#include "link/log_store.h"

namespace kalven6 {

void LogStore::add(std::string line) {
  if (overflow_ == Overflow::ClearAll) {
    if (lines_.size() > limit_) lines_.clear();
  } else if (lines_.size() >= limit_) {
    lines_.pop_front();
  }
  addUnchecked(std::move(line));
}

void LogStore::addUnchecked(std::string line) {
  lines_.push_back(std::move(line));
  ++added_;
}

void LogStore::clear() {
  lines_.clear();
}

}  // namespace kalven6
