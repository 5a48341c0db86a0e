// A bounded store of log lines: the IN, OUT and status logs keep their lines here and a list model
// shows them. Memory stays bounded however long the station runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "base/caption.h"

namespace kalven6 {

class LogStore {
 public:
  enum class Overflow {
    ClearAll,    // the IN log: emptied before a line is added when it holds more than `limit`
    DropOldest,  // status and OUT logs: the oldest lines make room, frequent ones first
  };
  enum class Kind {
    Normal,
    // Written many times a second in some conditions (the remainder counts of a split stream):
    // when room is needed the oldest frequent line goes before any other, so the rarer lines
    // (connection events, reconnections) outlive a night of them.
    Frequent,
  };

  LogStore(size_t limit, Overflow overflow) : limit_(limit), overflow_(overflow) {}

  // Adds a line; the writer's "make it the top visible line" is the view's business (see
  // added(), removed() and rearranged()).
  void add(std::string line, Kind kind = Kind::Normal);
  // Adds without the overflow test (the IN log's not-found lines are added this way).
  void addUnchecked(std::string line, Kind kind = Kind::Normal);
  void clear();

  size_t size() const { return head_.size() + lines_.size(); }
  const std::string& line(size_t i) const {
    return i < head_.size() ? head_[i].text : lines_[i - head_.size()].text;
  }
  const std::string& last() const { return line(size() - 1); }
  // Lines are numbered in the order they were added, from 0: the store holds lines removed() ..
  // added()-1 (line(i) is number removed() + i). A view that remembers both counts knows what
  // changed since, and refreshes at its own pace. While rearranged() stays the same, lines only
  // left from the front; when it changes, a frequent line left from the middle and the lines
  // behind it moved up, so a view draws everything again.
  uint64_t added() const { return added_; }
  uint64_t removed() const { return added_ - size(); }
  uint64_t rearranged() const { return rearranged_; }

 private:
  struct Line {
    std::string text;
    Kind kind;
  };
  void makeRoom();

  size_t limit_;
  Overflow overflow_;
  // The lines in order: the oldest, all Normal, that frequent lines have left behind, then the
  // rest, so a frequent line leaves from the front of `lines_` and nothing moves.
  std::deque<Line> head_;
  std::deque<Line> lines_;
  uint64_t added_ = 0;
  uint64_t rearranged_ = 0;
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
  // A status line made in the core, in the window's language: the window sets `shown` to its
  // translation; without a window (tests, tools) the line is the station's own text.
  void LogCaption(const CaptionMessage& line) { LogEvent(shown(line)); }
  std::function<std::string(const CaptionMessage&)> shown = [](const CaptionMessage& line) {
    return line.text();
  };
  // A status line that may come many times a second (see LogStore::Kind::Frequent).
  void LogFrequentEvent(std::string line) { status.add(std::move(line), LogStore::Kind::Frequent); }
};

}  // namespace kalven6
