// The programs refuse what would destroy a file or could not be read, in words on stderr and with
// a non-zero exit, and leave the capture as it was. Start-up failures of the station end the same
// way under the offscreen platform, with no box waiting for a click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "chart/chart.h"
#include "chartfile/chart_file.h"
#include "e2e/programs.h"
#include "link/capture_header.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;

// 4 + 22 = 26 bytes, the size the recording tests count for one frame. The same constant fills
// c.bin before a case and is compared with it afterwards.
const std::string kCaptureBytes = std::string("\x80\x16\x04\x05", 4) + std::string(22, '\x01');

struct RefusalCase {
  // Doubles as the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores, or gtest rejects the suite.
  const char* what;
  std::string program;
  std::vector<std::string> args;  // "@" stands for the test's folder
  int exitCode;
  // A part of stderr that must appear, not the whole of it, so paths that change with the test's
  // folder can be left out.
  const char* says;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.what;
}

// A chart file of a few samples whose metadata has `from` replaced by `to`, every checksum right.
void WriteChartWithMetadata(const fs::path& path, const std::string& from, const std::string& to) {
  // Starts from a file the real exporter wrote, then rebuilds only the first block around the
  // edited text: kept header bytes, new length, payload checksum, header checksum, new text, and
  // the rest as it was.
  SampleCount count;
  Chart chart(count);
  for (int k = 0; k < 4; ++k) chart.store().AppendSample(SampleValues{}, k * 125);
  // A failed ASSERT leaves only this helper, not SetUp, but gtest counts it as fatal for the test
  // and then skips the body.
  ASSERT_TRUE(ExportChartFile(chart.store(), chart.view().snapshot(), path.string()).ok);
  std::ifstream in(path, std::ios::binary);
  std::string file{std::istreambuf_iterator<char>(in), {}};
  // The whole file is in memory by now; the same path is opened again below for writing, which
  // truncates it.
  in.close();
  // The metadata is the first block: its 24-byte header follows the 16-byte file header.
  constexpr size_t kAt = 16, kPayload = kAt + 24;
  uint64_t length = 0;
  // The length is little-endian in bytes 8 to 15 of the block header: 2C 01 and six zeros give 44
  // + 256 = 300. The cast to uint8_t keeps a byte above 7F from being sign-extended over the
  // higher bytes.
  for (int k = 0; k < 8; ++k) length |= uint64_t(uint8_t(file[kAt + 8 + k])) << (8 * k);
  std::string text = file.substr(kPayload, length);
  // Only the first match is replaced, and a missing one fails the test, so a change in the
  // exporter's spelling cannot leave a file unedited unnoticed.
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  // Keeps the 16-byte file header and the block header's first 8 bytes; the three puts below add 8
  // + 4 + 4, which brings head to kPayload, 40 bytes.
  std::string head = file.substr(0, kAt + 8);
  // Appends the low byte first, the order the length was read in.
  const auto put = [&head](uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) head.push_back(char(uint8_t(v >> (8 * k))));
  };
  // The new size, as the edit may change it: "min":0.0 to "min":1e999 grows the text by 2 bytes.
  put(text.size(), 8);
  put(Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), 4);
  // Has to come last: its 20 bytes are the 8 kept ones, the new length and the payload checksum
  // just appended.
  put(Crc32({reinterpret_cast<const uint8_t*>(head.data()) + kAt, 20}), 4);
  // The tail is cut with the old length, since it is taken from the unedited file.
  std::ofstream(path, std::ios::binary) << head << text << file.substr(kPayload + length);
}

// SetUp runs anew for each case, so a file one case writes or damages does not reach the next.
class RefusedInputs : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override {
    dir = testing::FreshDirectory("refused");
    // A real folder for the cases that pass one where a file is wanted. The names missing.bin and
    // nowhere must stay unmade here, as other cases rely on their absence.
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "c.bin", std::ios::binary) << kCaptureBytes;
    // A second name for the same file: comparing paths would not reveal it, yet writing to
    // same.bin would change c.bin.
    fs::create_hard_link(dir / "c.bin", dir / "same.bin");
    // A capture header of a later version of the station.
    std::ofstream(dir / "newer.bin", std::ios::binary)
        << std::string("\x89K6CAP\r\n\x03\x00", 10) + std::string(30, '\0') + kCaptureBytes;
    // A capture begun at 9999-12-31T23:59:59.999Z, an hour ahead of UTC: 10000-01-01 locally.
    const std::vector<uint8_t> far =
        EncodeCaptureHeader({{kLatestInstantMs, 3600}, "kalven6-emulator", ""});
    std::ofstream(dir / "far.bin", std::ios::binary)
        << std::string(far.begin(), far.end()) + kCaptureBytes;
    // 1e999 is a well-formed number but lies past the largest double, about 1.8e308. With the
    // checksums right, the refusal has to come from reading the metadata.
    WriteChartWithMetadata(dir / "huge.tee", "\"min\":0.0", "\"min\":1e999");
    std::string gaps;
    // 2678400000 ms is 31 days, so no single gap exceeds the limit in the expected message; the
    // 900 together make 27900 days, and only their sum does.
    for (int k = 0; k < 900; ++k)
      gaps += std::string(k ? "," : "") + "{\"sample\":1,\"text\":\"g\",\"lostMs\":2678400000}";
    WriteChartWithMetadata(dir / "gaps.tee", "\"gaps\":[]", "\"gaps\":[" + gaps + "]");
  }
  fs::path dir;
};

// The capture is checked after every case, including ReplayCsvElsewhere, which is expected to
// succeed with exit code 0.
TEST_P(RefusedInputs, EndWithAMessageAndLeaveTheCaptureAlone) {
  const RefusalCase& c = GetParam();
  std::vector<std::string> args;
  for (std::string a : c.args) {
    // The folder is known only once SetUp has run, so the table cannot hold full paths: "@c.bin"
    // becomes c.bin inside dir, while "--csv" passes unchanged.
    if (a.starts_with("@")) a = (dir / a.substr(1)).string();
    args.push_back(a);
  }
  const testing::ProcessResult r = testing::RunProcess(c.program, args, 20000);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
  EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
  std::ifstream in(dir / "c.bin", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kCaptureBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RefusedInputs,
    ::testing::Values(
        RefusalCase{"ReplayCsvOntoItsCapture",
                    kReplay,
                    {"@c.bin", "--csv", "@c.bin"},
                    1,
                    "is the capture itself"},
        RefusalCase{"ReplayCsvOntoAHardLink",
                    kReplay,
                    {"@c.bin", "--csv", "@same.bin"},
                    1,
                    "is the capture itself"},
        RefusalCase{"ReplayOfAFolder", kReplay, {"@folder"}, 1, "— папка, а не запись модуля"},
        RefusalCase{"ReplayOfNothing", kReplay, {"@missing.bin"}, 1, "No such file or directory"},
        RefusalCase{"ReplayCsvElsewhere", kReplay, {"@c.bin", "--csv", "@out.csv"}, 0, ""},
        RefusalCase{"StationRecordOntoItsReplay",
                    kStation,
                    {"--replay", "@c.bin", "--record", "@same.bin", "--overwrite"},
                    1,
                    "— воспроизводимая запись; запишите в другой файл"},
        RefusalCase{"StationRecordOntoAnExistingCapture",
                    kStation,
                    {"--record", "@c.bin"},
                    1,
                    "c.bin exists; --overwrite replaces it"},
        RefusalCase{"StationOverwriteWithoutRecord",
                    kStation,
                    {"--overwrite"},
                    1,
                    "--overwrite belongs to --record"},
        RefusalCase{"StationBadAddress",
                    kStation,
                    {"--connect-address", "D4:6B"},
                    1,
                    "--connect-address wants six hex bytes"},
        RefusalCase{"StationRecordIntoNowhere",
                    kStation,
                    {"--record", "/proc/x/y"},
                    1,
                    "kalven6-station: /proc/x/y: No such file or directory"},
        RefusalCase{"StationReplayOfAFolder",
                    kStation,
                    {"--replay", "@folder"},
                    1,
                    "— папка, а не запись модуля"},
        RefusalCase{"StationFileAndReplay",
                    kStation,
                    {"@c.bin", "--replay", "@c.bin"},
                    1,
                    "FILE excludes --replay and --restore"},
        RefusalCase{"StationFileThatIsNoChart", kStation, {"@c.bin"}, 1, "c.bin"},
        RefusalCase{"StationRecordDirMissing",
                    kStation,
                    {"--record-dir", "@nowhere"},
                    1,
                    "нет такой папки"},
        RefusalCase{"ReplayOfANewerHeader",
                    kReplay,
                    {"@newer.bin"},
                    1,
                    "newer.bin: заголовок записи модуля версии 3, новее, чем читает эта станция "
                    "(2)"},
        RefusalCase{"StationReplayOfANewerHeader",
                    kStation,
                    {"--replay", "@newer.bin"},
                    1,
                    "заголовок записи модуля версии 3"},
        RefusalCase{"ReplayStartWithoutOffset",
                    kReplay,
                    {"@c.bin", "--start", "2026-12-16T22:30:00"},
                    1,
                    "--start wants a date, time and UTC offset"},
        RefusalCase{"StationStartOfNoDay",
                    kStation,
                    {"--replay", "@c.bin", "--start", "2026-02-30T22:30:00Z"},
                    1,
                    "--start wants a date, time and UTC offset"},
        RefusalCase{"StationStartWithoutReplay",
                    kStation,
                    {"--start", "2026-12-16T22:30:00Z"},
                    1,
                    "--start belongs to --replay"},
        RefusalCase{"StationNoRecordAndRecord",
                    kStation,
                    {"--no-record", "--record", "@x.bin"},
                    1,
                    "--no-record excludes --record and --record-dir"},
        RefusalCase{"ChartfileInfoOfANumberBeyondADouble",
                    kChartfile,
                    {"@huge.tee", "--info"},
                    1,
                    "huge.tee: файл повреждён: метаданные: bottomAxis.min: 1e999 — за "
                    "пределами диапазона числа"},
        RefusalCase{"ChartfileEpochsOfCenturiesLost",
                    kChartfile,
                    {"@gaps.tee", "--epochs", "@epochs.csv"},
                    1,
                    "пропуски: их потерянное время в сумме больше 31 дн."},
        RefusalCase{"ReplayOfAHeaderPastTheYear9999",
                    kReplay,
                    {"@far.bin"},
                    1,
                    "его начало — не дата между 1970 и 9999 годами по его местному времени"},
        RefusalCase{"StationRecordBudgetOfNoSize",
                    kStation,
                    {"--record-budget", "lots"},
                    1,
                    "--record-budget wants a size like 2G"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kalven6
