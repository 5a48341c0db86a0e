// kalven6-replay CAPTURE [--csv OUT.csv] [--tee OUT.tee]
// Runs a capture of the module's serial line through the station's receive path and sample
// pipeline and writes one CSV row per sample (to OUT.csv, or to standard output), or with --tee
// the whole chart as the station's chart file (with the sequence gaps), and the CSV from that
// chart when --csv is given too. Status lines go to standard error. Time labels start at
// 00:00:00.000 and advance 125 ms per frame.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/chart_csv.h"
#include "chart/chart_file.h"
#include "chart/sync_gaps.h"
#include "signal/capture_replay.h"
#include "signal/csv_series_writer.h"

namespace {

int Usage() {
  std::fputs("usage: kalven6-replay CAPTURE [--csv OUT.csv] [--tee OUT.tee]\n", stderr);
  return 2;
}

void PrintStatus(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// The replay into a chart, saved as a chart file (and as CSV when asked).
int ReplayToChartFile(std::istream& capture, const std::string& teePath,
                      const std::string& csvPath) {
  kalven6::StationState state;
  kalven6::Chart chart(state);
  const kalven6::ReplayCounts counts =
      kalven6::ReplayCapture(capture, chart, [&](const std::string& line) {
        kalven6::NoteStatusLine(chart, line);
        PrintStatus(line);
      });
  state.GlobalDataLen = counts.samples;
  std::vector<kalven6::ChartFileResult> results = {kalven6::ExportChartFile(chart, teePath)};
  if (!csvPath.empty()) results.push_back(kalven6::ExportChartCsv(chart, csvPath));
  for (const kalven6::ChartFileResult& r : results) {
    if (!r.ok) {
      std::fprintf(stderr, "kalven6-replay: %s\n", r.message.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string capturePath;
  std::string csvPath;
  std::string teePath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
      csvPath = argv[++i];
    } else if (std::strcmp(argv[i], "--tee") == 0 && i + 1 < argc) {
      teePath = argv[++i];
    } else if (argv[i][0] == '-' || !capturePath.empty()) {
      return Usage();
    } else {
      capturePath = argv[i];
    }
  }
  if (capturePath.empty()) return Usage();

  std::ifstream capture(capturePath, std::ios::binary);
  if (!capture) {
    std::fprintf(stderr, "kalven6-replay: cannot open %s\n", capturePath.c_str());
    return 1;
  }
  if (!teePath.empty()) return ReplayToChartFile(capture, teePath, csvPath);
  std::FILE* out = stdout;
  if (!csvPath.empty()) {
    out = std::fopen(csvPath.c_str(), "wb");
    if (!out) {
      std::fprintf(stderr, "kalven6-replay: cannot write %s\n", csvPath.c_str());
      return 1;
    }
  }
  bool written = false;
  {
    kalven6::CsvSeriesWriter writer(out);
    kalven6::ReplayCapture(capture, writer, PrintStatus);
    written = writer.Flush();
  }
  if (out != stdout) written = std::fclose(out) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "kalven6-replay: writing the CSV failed\n");
    return 1;
  }
  return 0;
}
