// The one way the station writes an output file (CSV, BDF+, chart file, calibration points): a
// failure or a crash never leaves a half-written file in place of the old one, and an output
// never pretends to be saved.
//
// The content always goes into a new file first. For a regular file (or a new name) that file is
// made beside the target (with the old file's permissions), flushed to the disk and renamed over
// the target (the directory entry is flushed too); a symbolic link is followed and the file it
// names is replaced, the link stays. A target that exists and is not a regular file (a character
// device such as /dev/null, a named pipe, /dev/stdout) is never replaced: the content is written
// into it when it is complete. "-" is standard output. Without commit() (a failed write, a read
// error of the input, a cancel) the target is left exactly as it was.
//
// The new file's name tells its process ("night.csv.part4242-0" beside the target,
// "kalven6-output-4242-XXXXXX" in the temporary folder for a stream): one left behind by a
// process that is gone is removed by the next write of the same target (or the next stream).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/caption.h"

namespace kalven6 {

struct NewFileSlot;

class ReplacingFile {
 public:
  // `target`: a path, or "-" for standard output.
  explicit ReplacingFile(std::string target);
  // Removes the new file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the new file and opens it for writing; false with error() set (a directory, a
  // folder that cannot be written, a link loop). An error names the target and gives the system's
  // reason as the system words it.
  bool open();
  // The new file; a write error on it (kept by the stream) makes commit() fail.
  std::FILE* file() { return file_; }
  // The new file, for writers that open it by name themselves (after closeForOther()); such a
  // writer must check its own writes before commit().
  const std::string& tempPath() const { return temp_; }
  void closeForOther();

  // Flushes the content to the disk and puts it in the target's place (or writes it into the
  // target); false with error() set, the target then as it was.
  bool commit();
  const CaptionMessage& error() const { return error_; }
  // The target as given ("-" for standard output).
  const std::string& target() const { return target_; }

 private:
  // `caption` with the target for %1 and the reason of `err` for %2.
  bool fail(const char* caption, int err);
  bool copyIntoTarget();

  std::string target_;
  std::string place_;           // the regular file replaced (the target or where its link leads)
  bool into_ = false;           // written into the target rather than replacing it
  bool truncate_ = false;       // the target written into is a regular file behind /proc (stdout)
  std::optional<mode_t> mode_;  // the permissions of the file replaced
  std::string temp_;
  NewFileSlot* slot_ = nullptr;  // where a stop signal finds temp_
  std::FILE* file_ = nullptr;
  bool committed_ = false;
  CaptionMessage error_;
};

// A program killed by SIGINT, SIGTERM or SIGHUP while it writes leaves no new file behind: the
// handlers installed here remove those not yet committed, then the signal ends the program as it
// would have. For programs without signal handling of their own (the headless tools).
void RemoveNewFilesOnStopSignals();

// Writes `bytes` as the whole new content of `target` through a ReplacingFile: nullopt when it is
// in place, else what went wrong in words (the target then as it was).
std::optional<CaptionMessage> WriteFileReplacing(const std::string& target, std::string_view bytes);

}  // namespace kalven6
