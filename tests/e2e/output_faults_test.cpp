// Every output of the headless tools against the faults an output meets: a full disk (a file
// size limit on the tool), an input that cannot be read, a device, a named pipe, a symbolic
// link, standard output, and two outputs of one command naming one file. An existing file keeps
// its bytes unless the whole output was written; a device or a pipe is written into and stays
// what it was; every failure exits 1 and says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/programs.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/full_disk.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::RunProcess;

const std::string kOldBytes = "the old file, which must survive\n";

// One output of one tool: the program and its arguments, given the input and the output.
struct Output {
  const char* name;
  const std::string& program;
  std::vector<std::string> (*args)(const std::string& in, const std::string& out);
  bool fromCapture;  // the input is a capture (else a chart file)
};

const Output kOutputs[] = {
    {"chartfile --csv", kChartfile,
     [](const std::string& in, const std::string& out) {
       return std::vector<std::string>{in, "--csv", out};
     },
     false},
    {"chartfile --bdf", kChartfile,
     [](const std::string& in, const std::string& out) {
       return std::vector<std::string>{in, "--bdf", out, "--date", "2024-03-09"};
     },
     false},
    {"replay --csv", kReplay,
     [](const std::string& in, const std::string& out) {
       return std::vector<std::string>{in, "--csv", out};
     },
     true},
    {"replay --tee", kReplay,
     [](const std::string& in, const std::string& out) {
       return std::vector<std::string>{in, "--tee", out};
     },
     true},
};

// The tool with writes beyond `bytes` failing as on a full disk.
ProcessResult RunWithDiskOf(rlim_t bytes, const std::string& program,
                            const std::vector<std::string>& args) {
  const testing::FullDisk full(bytes);
  return RunProcess(program, args);
}

// Reads a named pipe to its end on a thread of its own while a tool writes into it.
class PipeReader {
 public:
  explicit PipeReader(fs::path fifo) : fifo_(std::move(fifo)) {
    thread_ = std::thread([this] {
      const int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
      char buffer[4096];
      for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes_.append(buffer, size_t(n));
      if (fd >= 0) ::close(fd);
    });
  }
  // The bytes read; a reader still waiting for a writer is released first.
  std::string finish() {
    const int release = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (release >= 0) ::close(release);
    thread_.join();
    return bytes_;
  }

 private:
  fs::path fifo_;
  std::string bytes_;
  std::thread thread_;
};

class OutputFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::FreshDirectory("output_faults");
    capture_ = (dir_ / "night.bin").string();
    ASSERT_EQ(RunProcess(kEmulator, {"--write-capture", capture_, "--duration", "10"}).exitCode, 0);
    chart_ = (dir_ / "night.tee").string();
    ASSERT_EQ(RunProcess(kReplay, {capture_, "--tee", chart_}).exitCode, 0);
    std::string bytes = ReadAll(chart_);
    bytes[bytes.size() / 2] ^= 0x01;
    std::ofstream(dir_ / "damaged.tee", std::ios::binary) << bytes;
  }

  std::string input(const Output& o) const { return o.fromCapture ? capture_ : chart_; }

  // The bytes the output gets when nothing goes wrong.
  std::string reference(const Output& o) {
    const std::string path = (dir_ / "reference.out").string();
    const ProcessResult r = RunProcess(o.program, o.args(input(o), path));
    EXPECT_EQ(r.exitCode, 0) << o.name << ": " << r.errors;
    std::string bytes = ReadAll(path);
    fs::remove(path);
    return bytes;
  }

  fs::path oldFile(const std::string& name) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << kOldBytes;
    return p;
  }

  // Only the inputs and `kept` stand in the folder: no file beside was left behind.
  void expectNothingLeftBeside(const std::vector<std::string>& kept) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name == "night.bin" || name == "night.tee" || name == "damaged.tee") continue;
      EXPECT_NE(std::find(kept.begin(), kept.end(), name), kept.end()) << "left behind: " << name;
    }
  }

  fs::path dir_;
  std::string capture_;
  std::string chart_;
};

TEST_F(OutputFaultsTest, AFailedOutputLeavesTheOldFileAndSaysWhy) {
  struct Fault {
    const char* name;
    bool symlink;  // the target is a link to the old file
    bool unreadableInput;
  };
  const Fault faults[] = {
      {"full disk", false, false},
      {"full disk behind a link", true, false},
      {"unreadable input", false, true},
  };
  for (const Output& o : kOutputs) {
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(o.name) + ", " + f.name);
      const fs::path old = oldFile("old.out");
      fs::path target = old;
      if (f.symlink) {
        target = dir_ / "link.out";
        fs::create_symlink("old.out", target);
      }
      const std::string in =
          !f.unreadableInput ? input(o)
                             : (o.fromCapture ? "/proc/self/mem" : (dir_ / "damaged.tee").string());
      const ProcessResult r = f.unreadableInput
                                  ? RunProcess(o.program, o.args(in, target.string()))
                                  : RunWithDiskOf(4096, o.program, o.args(in, target.string()));
      EXPECT_EQ(r.exitCode, 1) << r.errors;
      EXPECT_FALSE(r.errors.empty());
      if (!f.unreadableInput) {
        EXPECT_NE(r.errors.find("File too large"), std::string::npos) << r.errors;
      }
      EXPECT_EQ(ReadAll(old), kOldBytes);
      EXPECT_EQ(fs::is_symlink(target), f.symlink);
      expectNothingLeftBeside({"old.out", "link.out"});
      fs::remove(target);
      fs::remove(old);
    }
  }
}

TEST_F(OutputFaultsTest, DevicesPipesLinksAndStandardOutputAreWrittenIntoNeverReplaced) {
  const bool devices = ::mknod((dir_ / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 &&
                       ::mknod((dir_ / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
  if (!devices)
    std::cerr << "device rows skipped: mknod needs root (" << std::strerror(errno) << ")\n";
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0666), 0);
  for (const Output& o : kOutputs) {
    SCOPED_TRACE(o.name);
    const std::string expected = reference(o);
    ASSERT_FALSE(expected.empty());

    PipeReader reader(dir_ / "pipe");
    const ProcessResult piped = RunProcess(o.program, o.args(input(o), (dir_ / "pipe").string()));
    EXPECT_EQ(piped.exitCode, 0) << piped.errors;
    EXPECT_EQ(reader.finish(), expected);
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));

    const fs::path old = oldFile("old.out");
    fs::create_symlink("old.out", dir_ / "link.out");
    const ProcessResult linked =
        RunProcess(o.program, o.args(input(o), (dir_ / "link.out").string()));
    EXPECT_EQ(linked.exitCode, 0) << linked.errors;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.out"));
    EXPECT_EQ(ReadAll(old), expected);
    fs::remove(dir_ / "link.out");
    fs::remove(old);

    if (o.program == kChartfile) {
      for (const std::string name : {"-", "/dev/stdout"}) {
        const ProcessResult out = RunProcess(o.program, o.args(input(o), name));
        EXPECT_EQ(out.exitCode, 0) << name << ": " << out.errors;
        EXPECT_EQ(out.output, expected) << name;
      }
    }
    if (devices) {
      const ProcessResult toNull =
          RunProcess(o.program, o.args(input(o), (dir_ / "null").string()));
      EXPECT_EQ(toNull.exitCode, 0) << toNull.errors;
      const ProcessResult toFull =
          RunProcess(o.program, o.args(input(o), (dir_ / "full").string()));
      EXPECT_EQ(toFull.exitCode, 1);
      EXPECT_NE(toFull.errors.find("No space left on device"), std::string::npos) << toFull.errors;
      EXPECT_TRUE(fs::is_character_file(dir_ / "null"));
      EXPECT_TRUE(fs::is_character_file(dir_ / "full"));
    }
    expectNothingLeftBeside({"pipe", "null", "full"});
  }
}

TEST_F(OutputFaultsTest, TwoOutputsNamingOneFileAreRefused) {
  const struct {
    std::string csv, tee, kept;
  } cases[] = {{"same.tee", "same.tee", "same.tee"},
               {"o.tee", "o", "o.tee"},
               {"./sub/../o.tee", "o.tee", "o.tee"}};
  fs::create_directory(dir_ / "sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv + " / " + c.tee);
    const fs::path old = oldFile(c.kept);
    const ProcessResult r = RunProcess(
        kReplay, {capture_, "--csv", (dir_ / c.csv).string(), "--tee", (dir_ / c.tee).string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("name the same file"), std::string::npos) << r.errors;
    EXPECT_EQ(ReadAll(old), kOldBytes);
  }
}

// A tool stopped by a signal while it writes leaves nothing behind: here its output is a named
// pipe nobody reads yet, so the tool waits with its whole output staged in the temporary folder.
TEST_F(OutputFaultsTest, AToolStoppedWhileWritingLeavesNoNewFile) {
  testing::TestApplication();
  const fs::path pipe = dir_ / "out.csv";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Stop {
    int signal;
    const std::string& program;
    std::string input;
  };
  for (const Stop& stop : {Stop{SIGTERM, kReplay, capture_}, Stop{SIGINT, kChartfile, chart_},
                           Stop{SIGHUP, kReplay, capture_}}) {
    const pid_t tool =
        testing::detail::Spawn(stop.program, {stop.input, "--csv", pipe.string()}, -1, -1);
    ASSERT_GT(tool, 0);
    const std::string staged = "kalven6-output-" + std::to_string(tool) + "-";
    auto stagedFiles = [&] {
      int count = 0;
      for (const fs::directory_entry& e : fs::directory_iterator(fs::temp_directory_path()))
        count += e.path().filename().string().starts_with(staged);
      return count;
    };
    ASSERT_TRUE(testing::SpinUntil([&] { return stagedFiles() == 1; }, 10000)) << stop.signal;
    ::kill(tool, stop.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.signal) << stop.signal;
    EXPECT_EQ(stagedFiles(), 0) << stop.signal;
  }
  expectNothingLeftBeside({"out.csv"});
}

}  // namespace
}  // namespace kalven6
