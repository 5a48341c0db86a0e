// kalven6-chartfile --report on a real chart file: the PDF it writes, read back as text with
// pdftotext (poppler-utils), carries the night's scored figures, its headline figures and the
// marks.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/local_instant.h"
#include "chart/chart.h"
#include "chartfile/chart_file.h"
#include "e2e/programs.h"
#include "signal/night_epochs.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;
using testing::RunProcess;

constexpr int64_t kStartUtcMs = 1797465580000;  // 2026-12-16T23:59:40Z, 00:59:40 at +01:00

// Ten minutes lying on the back (+Z) with 10 s of movement at 01:01:00, the REM indicator at 100
// for five minutes and 200 after, a gap of 2 s, and a mark at 01:05:00.
void WriteNight(const std::string& path) {
  SampleCount count;
  Chart chart(count);
  SeriesStore& store = chart.store();
  store.BeginSegment(LocalInstant{kStartUtcMs, 3600});
  constexpr int64_t kSamples = 10 * 60 * 16, kGapAt = 7000, kGapSlots = 32;
  for (int64_t k = 0; k < kSamples - kGapSlots; ++k) {
    const int64_t slot = k < kGapAt ? k : k + kGapSlots;
    if (k == kGapAt) store.addGap({k, "Gap: 16 frames lost (2 s)", 2000});
    SampleValues v{};
    v.fill(SeriesOffset);
    v[PosSeries8] += 12000.0;
    v[PosSeries15] = slot >= 1280 && slot < 1440 ? 1.0 : 0.0;
    v[PosSeries12] = slot < 4800 ? 100.0 : 200.0;
    store.AppendSample(v, LocalMsOfDay({kStartUtcMs + slot * 125 / 2, 3600}));
  }
  store.addMark({4800 + 320, "проснулся в 01:05"});
  const ChartFileResult saved = ExportChartFile(store, chart.view().snapshot(), path);
  ASSERT_TRUE(saved.ok) << saved.message;
}

TEST(NightReportToolTest, ThePdfCarriesTheHeadlineFiguresAndTheMarks) {
  const std::string pdftotext = OnPath("pdftotext");
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const fs::path dir = testing::FreshDirectory("night_report_tool");
  const std::string chart = (dir / "night.tee").string(), pdf = (dir / "night.pdf").string();
  ASSERT_NO_FATAL_FAILURE(WriteNight(chart));

  const auto report = RunProcess(kChartfile, {chart, "--report", pdf, "--rem-threshold", "150"});
  ASSERT_EQ(report.exitCode, 0) << report.errors;
  EXPECT_NE(report.output.find("отчёт за ночь, страниц: 2"), std::string::npos) << report.output;
  const auto text = RunProcess(pdftotext, {"-layout", pdf, "-"});
  ASSERT_EQ(text.exitCode, 0) << text.errors;

  // Each row of a table is a line: its caption and its value(s) in order.
  std::vector<std::string> lines;
  std::istringstream in(text.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto hasRow = [&lines](const std::vector<std::string>& cells) {
    for (const std::string& line : lines) {
      size_t at = 0;
      for (const std::string& cell : cells)
        if (at != std::string::npos) at = line.find(cell, at);
      if (at != std::string::npos) return true;
    }
    return false;
  };
  for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{
           {"Отчёт за ночь"},
           {"Запись: night.tee"},
           // Ten minutes hold no sleep period: the night's figures say so, scored with the
           // threshold given.
           {"Период сна", "период сна не найден"},
           {"Порог REM при оценке", "150.0, задан"},
           {"Метод", "van Hees et al. 2018"},
           {"Начало", "2026-12-17 00:59:40 +01:00"},
           {"Длительность", "00:10:00"},
           {"Пропуски", "1"},
           {"Потеряно в пропусках", "00:00:02.000"},
           {"Время в движении", "00:00:10"},
           {"Эпизоды движения", "1"},
           {"Порог REM-индикатора", "150.0"},
           // The first 367 samples after the start and after the gap are settling.
           {PositionCode(BodyPosition::PlusZ), "00:09:12", "92.3 %"},
           {"фильтры устанавливаются", "00:00:45", "7.7 %"},
           {"2026-12-17 01:00:00 +01:00", "19", "150.5", "52.6 %"},
           {"2026-12-17 01:05:00 +01:00", "проснулся в 01:05"}})
    EXPECT_TRUE(hasRow(row)) << ::testing::PrintToString(row) << "\n" << text.output;

  // In English, with the wearer's names of the positions.
  const auto english = RunProcess(
      kChartfile, {chart, "--report", pdf, "--language", "en", "--positions", ",,,,on the back,"});
  ASSERT_EQ(english.exitCode, 0) << english.errors;
  const std::string englishText = RunProcess(pdftotext, {"-layout", pdf, "-"}).output;
  for (const char* said : {"Night report", "on the back", "no sleep period found", "Hypnogram"})
    EXPECT_NE(englishText.find(said), std::string::npos) << said << "\n" << englishText;
  EXPECT_EQ(englishText.find("Отчёт за ночь"), std::string::npos) << englishText;

  // A chart the tool cannot read writes nothing.
  const auto refused = RunProcess(kChartfile, {(dir / "none.tee").string(), "--report", pdf + "2"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_FALSE(fs::exists(pdf + "2"));
}

}  // namespace
}  // namespace kalven6
