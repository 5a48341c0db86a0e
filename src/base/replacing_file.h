// Writing a file so that a failure or a crash never leaves a half-written file in place of the
// old one: the content goes into a new file beside the target, which is flushed to the disk and
// then renamed over the target (the directory entry is flushed too).
#pragma once

#include <cstdio>
#include <string>

namespace kalven6 {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target);
  // Removes the file beside unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the file beside the target and opens it for writing; false with error() set.
  bool open();
  std::FILE* file() { return file_; }
  // The file beside, for writers that open it by name themselves (after closeForOther()).
  const std::string& tempPath() const { return temp_; }
  void closeForOther();

  // Flushes the content to the disk and puts the file in the target's place; false with
  // error() set (the target then stays as it was).
  bool commit();
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what, int err);

  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
  std::string error_;
};

}  // namespace kalven6
