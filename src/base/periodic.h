// A periodic timer as a core state: when its next run is due, on time passed in. A run that comes
// late is not made up for: the next one is a period after the one that was due, or a period after
// now when that is already past (as a window timer does).
#pragma once

#include <cstdint>
#include <optional>

namespace kalven6 {

class Periodic {
 public:
  explicit Periodic(int64_t periodMs) : periodMs_(periodMs) {}

  int64_t periodMs() const { return periodMs_; }
  // Starts (or restarts) the period at `nowMs`: the first run is due a period later.
  void Start(int64_t nowMs) { dueAtMs_ = nowMs + periodMs_; }
  void Stop() { dueAtMs_.reset(); }
  bool running() const { return dueAtMs_.has_value(); }
  // When the next run is due; none while stopped.
  std::optional<int64_t> dueAtMs() const { return dueAtMs_; }

  // True when a run is due at `nowMs`; the next one is then set.
  bool TakeDue(int64_t nowMs) {
    if (!dueAtMs_ || nowMs < *dueAtMs_) return false;
    *dueAtMs_ += periodMs_;
    if (*dueAtMs_ <= nowMs) dueAtMs_ = nowMs + periodMs_;
    return true;
  }

 private:
  int64_t periodMs_;
  std::optional<int64_t> dueAtMs_;
};

// The earlier of two due times; none when neither is set.
inline std::optional<int64_t> EarlierDue(std::optional<int64_t> a, std::optional<int64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return *a < *b ? a : b;
}

}  // namespace kalven6
