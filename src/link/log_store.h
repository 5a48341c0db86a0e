// A bounded store of log lines: the IN, OUT and status logs keep their lines here and a list model
// shows them. Memory stays bounded however long the station runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace kalven6 {

class LogStore {
 public:
  enum class Overflow {
    ClearAll,    // the IN log: emptied before a line is added when it holds more than `limit`
    DropOldest,  // status and OUT logs: the oldest lines make room
  };

  LogStore(size_t limit, Overflow overflow) : limit_(limit), overflow_(overflow) {}

  // Adds a line; the writer's "make it the top visible line" is the view's business (see
  // added() and removed()).
  void add(std::string line);
  // Adds without the overflow test (the IN log's not-found lines are added this way).
  void addUnchecked(std::string line);
  void clear();

  size_t size() const { return lines_.size(); }
  const std::string& line(size_t i) const { return lines_[i]; }
  const std::string& last() const { return lines_.back(); }
  // Lines are numbered in the order they were added, from 0, and never change: the store holds
  // lines removed() .. added()-1 (line(i) is number removed() + i). A view that remembers both
  // counts knows what changed since, and refreshes at its own pace.
  uint64_t added() const { return added_; }
  uint64_t removed() const { return added_ - lines_.size(); }

 private:
  size_t limit_;
  Overflow overflow_;
  std::deque<std::string> lines_;
  uint64_t added_ = 0;
};

// The three traffic and status logs of the main window.
struct StationLogs {
  static constexpr size_t kInLimit = 1000;
  static constexpr size_t kKeptLines = 20000;

  LogStore in{kInLimit, LogStore::Overflow::ClearAll};          // ListBox1 "IN:"
  LogStore status{kKeptLines, LogStore::Overflow::DropOldest};  // ListBox3
  LogStore out{kKeptLines, LogStore::Overflow::DropOldest};     // ListBox4 "OUT:"

  // Status line, scrolled into view by its list.
  void LogEvent(std::string line) { status.add(std::move(line)); }
};

}  // namespace kalven6
