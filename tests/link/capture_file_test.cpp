// Capture files as the replays open them, and which paths name the same file.
#include "link/capture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/same_file.h"
#include "link/capture_body.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

// Runs the capture opener and the same-file comparison against real files, links and a named pipe
// in a directory rebuilt for each test. Opening answers with an empty optional on success and
// fills a CaptureInput, whose header, body stream and lead the tests then read back. A refusal
// comes back as a message instead. The pipe test reads one capture both ways, since a pipe cannot
// be rewound after its front was examined for a header.
class CaptureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::FreshDirectory("capture_file");
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "c.bin") << "capture";
    std::ofstream(dir / "other.bin") << "other";
    // Holds only the front of a header, so it must be refused, while c.bin, which has no header at
    // all, opens as a plain body.
    std::ofstream(dir / "cut.bin") << "\x89K6CAP";
    fs::create_hard_link(dir / "c.bin", dir / "hard.bin");
    fs::create_symlink(dir / "c.bin", dir / "soft.bin");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(CaptureFileTest, OpensReadableFilesAndRefusesTheRestInWords) {
  struct Case {
    std::string path;
    const char* says;  // nullptr: opens
  };
  for (const Case& c : {Case{P("c.bin"), nullptr}, Case{P("sub"), "— папка, а не запись модуля"},
                        Case{P("missing.bin"), "No such file or directory"},
                        Case{P("cut.bin"), "заголовок записи модуля обрезан"}}) {
    CaptureInput capture;
    const std::optional<CaptionMessage> refused = OpenCapture(c.path, capture);
    if (!c.says) {
      EXPECT_EQ(refused, std::nullopt) << c.path;
      EXPECT_TRUE(capture.body);
      EXPECT_EQ(capture.header, std::nullopt);
    } else {
      ASSERT_TRUE(refused) << c.path;
      // A refusal has to name the path as well as the reason; the ASSERT above keeps an empty
      // optional from being dereferenced here.
      EXPECT_NE(refused->text().find(c.path), std::string::npos) << *refused;
      EXPECT_NE(refused->text().find(c.says), std::string::npos) << *refused;
    }
  }
  EXPECT_EQ(CaptureSize(P("c.bin")), 7u);
}

TEST_F(CaptureFileTest, OpensACaptureAtItsBodyAndHandsOverItsHeader) {
  const CaptureHeader written{{1'797'456'600'000, 3600}, "writer", "port"};
  const std::vector<uint8_t> header = EncodeCaptureHeader(written);
  std::ofstream(dir / "h.bin", std::ios::binary)
      << std::string(header.begin(), header.end()) << "body";
  CaptureInput capture;
  ASSERT_EQ(OpenCapture(P("h.bin"), capture), std::nullopt);
  EXPECT_EQ(capture.header, written);
  EXPECT_EQ(capture.start, written.start);
  EXPECT_TRUE(capture.lead.empty());
  // The stream must already stand behind the header: reading from its current position gives
  // exactly the four body bytes.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*capture.body), {}), "body");
}

// Module bytes through the station's reader: the body's lead, then the rest of its stream.
std::string ModuleBytes(CaptureInput& capture) {
  CaptureBodyReader body(*capture.body, capture.timeMarks, capture.lead);
  std::vector<uint8_t> bytes;
  // The limit of 1048576 bytes is far above the 4000 written, so one call is expected to return
  // everything.
  body.Read(bytes, 1 << 20);
  EXPECT_EQ(body.fault(), std::nullopt);
  return {bytes.begin(), bytes.end()};
}

TEST_F(CaptureFileTest, ACaptureThroughAFifoReadsAsTheSameCaptureInAFile) {
  const CaptureHeader written{{1'797'456'600'000, 3600}, "writer", "port"};
  std::vector<uint8_t> marked = EncodeCaptureHeader(written);
  AppendTimeMark(marked, written.start.utcMs + 800);
  const std::string module(4000, '\x80');
  AppendModuleRecords(marked, std::span(reinterpret_cast<const uint8_t*>(module.data()), 4000));
  // Two rounds, one with header, time mark and records, one with bare module bytes; both must
  // yield the same 4000 bytes.
  for (const std::string& bytes : {std::string(marked.begin(), marked.end()), module}) {
    std::ofstream(dir / "file.bin", std::ios::binary) << bytes;
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer blocks in opening until the capture is opened for reading.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
    CaptureInput piped, filed;
    // The pipe is opened first, which releases the writer. These checks are EXPECT, not ASSERT,
    // because returning early would destroy a joinable thread and terminate the process.
    EXPECT_EQ(OpenCapture(fifo.string(), piped), std::nullopt);
    EXPECT_EQ(OpenCapture(P("file.bin"), filed), std::nullopt);
    EXPECT_EQ(piped.header, filed.header);
    EXPECT_EQ(piped.size, 0u);  // a pipe's size is unknown
    // The size counts the whole file, header and marks included, not just the module's bytes.
    EXPECT_EQ(filed.size, bytes.size());
    EXPECT_EQ(ModuleBytes(piped), module);
    EXPECT_EQ(ModuleBytes(filed), module);
    // Joined only after the pipe was read, so a writer waiting for room in it can finish.
    writer.join();
    // The second round's mkfifo would fail if the name still existed.
    fs::remove(fifo);
  }
}

TEST_F(CaptureFileTest, SameFileComparesTheFileNotItsName) {
  struct Case {
    std::string a, b;
    bool same;
  };
  // A path that doesn't exist and an empty one both compare as different.
  for (const Case& c :
       {Case{P("c.bin"), P("c.bin"), true}, Case{P("c.bin"), P("sub/../c.bin"), true},
        Case{P("c.bin"), P("hard.bin"), true}, Case{P("c.bin"), P("soft.bin"), true},
        Case{P("c.bin"), P("other.bin"), false}, Case{P("c.bin"), P("new.bin"), false},
        Case{"", P("c.bin"), false}}) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace kalven6
