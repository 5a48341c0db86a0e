// Capture files as the replays open them, and which paths name the same file.
#include "link/capture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/same_file.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

class CaptureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::FreshDirectory("capture_file");
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "c.bin") << "capture";
    std::ofstream(dir / "other.bin") << "other";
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
    std::ifstream file;
    std::optional<CaptureHeader> header;
    const std::optional<CaptionMessage> refused = OpenCapture(c.path, file, header);
    if (!c.says) {
      EXPECT_EQ(refused, std::nullopt) << c.path;
      EXPECT_TRUE(file.is_open());
      EXPECT_EQ(header, std::nullopt);
    } else {
      ASSERT_TRUE(refused) << c.path;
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
  std::ifstream file;
  std::optional<CaptureHeader> read;
  ASSERT_EQ(OpenCapture(P("h.bin"), file, read), std::nullopt);
  EXPECT_EQ(read, written);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "body");
}

TEST_F(CaptureFileTest, SameFileComparesTheFileNotItsName) {
  struct Case {
    std::string a, b;
    bool same;
  };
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
