// The one writer of every output, on a real folder: what happens to the target, and to the files
// beside it, for each kind of target.
#include "base/replacing_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Write(const std::string& target, const std::string& text, bool commit, std::string& error) {
  ReplacingFile out(target);
  const bool ok =
      out.open() && std::fputs(text.c_str(), out.file()) >= 0 && (!commit || out.commit());
  error = out.error().text();
  return ok;
}

TEST(ReplacingFile, EachKindOfTargetGetsTheWholeContentOrStaysAsItWas) {
  const fs::path dir = testing::FreshDirectory("replacing_file");
  std::string error;

  // Not committed (a failure on the way): the old file stays and nothing is left beside it.
  std::ofstream(dir / "old.txt") << "old";
  EXPECT_TRUE(Write((dir / "old.txt").string(), "new", false, error));
  EXPECT_EQ(ReadAll(dir / "old.txt"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);

  // Committed: replaced whole, keeping the old file's permissions.
  fs::permissions(dir / "old.txt", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(Write((dir / "old.txt").string(), "new", true, error)) << error;
  EXPECT_EQ(ReadAll(dir / "old.txt"), "new");
  EXPECT_EQ(fs::status(dir / "old.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  // A link is followed and kept; a dangling one gets its file made where it points.
  fs::create_symlink("old.txt", dir / "link.txt");
  EXPECT_TRUE(Write((dir / "link.txt").string(), "through", true, error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadAll(dir / "old.txt"), "through");
  fs::create_symlink("made.txt", dir / "dangling.txt");
  EXPECT_TRUE(Write((dir / "dangling.txt").string(), "made", true, error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
  EXPECT_EQ(ReadAll(dir / "made.txt"), "made");

  // Refused with the reason: a folder, a loop of links, a folder that does not exist.
  fs::create_directory(dir / "folder");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  const struct {
    fs::path target;
    const char* reason;
  } refused[] = {{dir / "folder", "Is a directory"},
                 {dir / "loop-a", "Too many levels of symbolic links"},
                 {dir / "missing" / "x.txt", "No such file or directory"}};
  for (const auto& r : refused) {
    EXPECT_FALSE(Write(r.target.string(), "x", true, error)) << r.target;
    EXPECT_NE(error.find(r.target.string()), std::string::npos) << error;
    EXPECT_NE(error.find(r.reason), std::string::npos) << error;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 7);
  fs::remove_all(dir);
}

TEST(ReplacingFile, WriteFileReplacingPutsTheBytesInPlaceOrSaysWhyNot) {
  const fs::path dir = testing::FreshDirectory("write_file_replacing");
  const std::string target = (dir / "out.bin").string();
  const std::string bytes("a\0b\r\n", 5);
  EXPECT_EQ(WriteFileReplacing(target, bytes), std::nullopt);
  EXPECT_EQ(ReadAll(target), bytes);
  // A device that takes no byte: the failure has its words, never an empty message.
  const std::optional<CaptionMessage> full = WriteFileReplacing("/dev/full", bytes);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(*full, "Запись /dev/full не удалась: No space left on device");
  fs::remove_all(dir);
}

// A process number that names no process: a child that has ended and been reaped.
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// What a killed writer left behind goes with the next write of the same target; what a running
// one is writing, and anything not named as a new file, stays.
TEST(ReplacingFile, NewFilesLeftByAProcessThatIsGoneAreRemovedByTheNextWrite) {
  const fs::path dir = testing::FreshDirectory("replacing_file_left");
  const std::string gone = std::to_string(GonePid());
  const std::string running = std::to_string(::getppid());
  const fs::path staging = fs::temp_directory_path();
  const std::vector<fs::path> left = {dir / ("out.csv.part" + gone + "-0"),
                                      staging / ("kalven6-output-" + gone + "-Ab12Cd")};
  const std::vector<fs::path> kept = {
      dir / ("out.csv.part" + running + "-0"), dir / ("other.csv.part" + gone + "-0"),
      dir / ("out.csv.part" + gone), staging / ("kalven6-output-" + running + "-Ab12Cd")};
  for (const fs::path& p : left) std::ofstream(p) << "half";
  for (const fs::path& p : kept) std::ofstream(p) << "half";
  EXPECT_EQ(WriteFileReplacing((dir / "out.csv").string(), "whole"), std::nullopt);
  EXPECT_EQ(WriteFileReplacing("/dev/null", "whole"), std::nullopt);
  for (const fs::path& p : left) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(ReadAll(dir / "out.csv"), "whole");
  fs::remove(kept.back());
}

// A program that installed the stop handlers and dies of a stop signal with its output open
// leaves no new file, beside the target or staged for a pipe.
TEST(ReplacingFile, AStopSignalRemovesTheNewFileBeforeTheProgramEnds) {
  const fs::path dir = testing::FreshDirectory("replacing_file_signal");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const fs::path& target : {dir / "out.csv", dir / "pipe"}) {
      const pid_t child = ::fork();
      if (child == 0) {
        RemoveNewFilesOnStopSignals();
        ReplacingFile out(target.string());
        if (out.open()) ::raise(signal);
        ::_exit(1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << target;
      const std::string staged = "kalven6-output-" + std::to_string(child) + "-";
      for (const fs::directory_entry& e : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_FALSE(e.path().filename().string().starts_with(staged)) << e.path();
    }
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"pipe"});
}

}  // namespace
}  // namespace kalven6
