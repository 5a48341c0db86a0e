// kalven6-replay CAPTURE [--csv OUT.csv] [--tee OUT.tee]
// Runs a capture of the module's serial line through the station's receive road and sample
// pipeline and writes one CSV row per sample (to OUT.csv, or to standard output), or with --tee
// the whole chart as the station's chart file (with the sequence gaps), and the CSV from that
// chart when --csv is given too. Status lines go to standard error. Time labels start at
// 00:00:00.000 and advance 125 ms per frame. A capture that cannot be read, or an output that is
// the capture itself, ends with a message and exit 1.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/same_file.h"
#include "chart/chart.h"
#include "chart/sync_gaps.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "link/capture_file.h"
#include "signal/capture_replay.h"
#include "signal/csv_series_writer.h"

namespace {

int Usage() {
  std::fputs("usage: kalven6-replay CAPTURE [--csv OUT.csv] [--tee OUT.tee]\n", stderr);
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "kalven6-replay: %s\n", text.c_str());
  return 1;
}

void PrintStatus(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// The replay into a chart, saved as a chart file (and as CSV when asked).
int ReplayToChartFile(std::istream& capture, const std::string& capturePath,
                      const std::string& teePath, const std::string& csvPath) {
  kalven6::SampleCount count;
  kalven6::Chart chart(count);
  kalven6::CaptureReplay replay(chart.store(), [&](const std::string& line) {
    kalven6::NoteStatusLine(chart, line);
    PrintStatus(line);
  });
  if (const std::optional<std::string> readError = replay.Run(capture))
    return Fail(capturePath + ": " + *readError);
  count.GlobalDataLen = replay.sampleCount().GlobalDataLen;
  std::vector<kalven6::ChartFileResult> results = {
      kalven6::ExportChartFile(chart.store(), chart.view().snapshot(), teePath)};
  if (!csvPath.empty()) results.push_back(kalven6::ExportChartCsv(chart.store(), csvPath));
  for (const kalven6::ChartFileResult& r : results) {
    if (!r.ok) return Fail(r.message);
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

  std::ifstream capture;
  if (const std::optional<std::string> refused = kalven6::OpenCapture(capturePath, capture))
    return Fail(*refused);
  // Opening an output for writing would empty the capture before it is read.
  for (const std::string* output : {&csvPath, &teePath}) {
    if (!output->empty() && kalven6::SameFile(*output, capturePath))
      return Fail(*output + " is the capture itself; write to another file");
  }
  if (!teePath.empty()) return ReplayToChartFile(capture, capturePath, teePath, csvPath);
  std::FILE* out = stdout;
  if (!csvPath.empty()) {
    out = std::fopen(csvPath.c_str(), "wb");
    if (!out) return Fail("cannot write " + csvPath);
  }
  bool written = false;
  std::optional<std::string> readError;
  {
    kalven6::CsvSeriesWriter writer(out);
    kalven6::CaptureReplay replay(writer, PrintStatus);
    readError = replay.Run(capture);
    written = writer.Flush();
  }
  if (out != stdout) written = std::fclose(out) == 0 && written;
  if (readError) return Fail(capturePath + ": " + *readError);
  if (!written) return Fail("writing the CSV failed");
  return 0;
}
