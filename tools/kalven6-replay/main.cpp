// kalven6-replay CAPTURE... [--csv OUT.csv] [--tee OUT.tee] [--start TIME]
// Runs a capture of the module's serial line through a capture-reading port into the station's
// receive road and sample pipeline and writes one CSV row per sample (to OUT.csv, or to standard
// output, also named "-"), or with --tee the whole chart as the station's chart file (with the
// sequence gaps), and the CSV from that chart when --csv is given too. Several captures (a night
// with reconnections) are joined into one recording in the order they were recorded, the time
// between them a gap of its true length. A capture may be a pipe or a FIFO (read as it comes).
// Status lines go to standard error, each capture's start first when it is known (from its
// header, or from --start, which gives a single capture without a header its start and takes
// precedence over a header's). Time labels start at the capture's start (00:00:00.000 when
// unknown), advance 125 ms per frame and follow the capture's time marks; the CSV's "datetime"
// and the chart file carry the dates. A capture that cannot be read (a damaged header too), an
// output that is a capture itself, or --csv and --tee naming one file, ends with a message and
// exit 1. Outputs are written as the station writes every output: an existing file is
// replaced only when the whole output was written and the whole capture read; a device or a pipe
// is written into.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/local_instant.h"
#include "base/replacing_file.h"
#include "base/same_file.h"
#include "chart/chart.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "signal/capture_list.h"
#include "signal/capture_replay.h"
#include "signal/csv_series_writer.h"

namespace {

int Usage() {
  std::fputs(
      "usage: kalven6-replay CAPTURE... [--csv OUT.csv] [--tee OUT.tee] "
      "[--start 2026-12-16T22:30:00+01:00]\n",
      stderr);
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "kalven6-replay: %s\n", text.c_str());
  return 1;
}

void PrintStatus(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// "capture start: 2026-12-16T22:30:00.000+01:00, from its header", after the capture's path when
// there are several; nothing when unknown.
void PrintStart(const kalven6::CaptureInput& capture,
                const std::optional<kalven6::LocalInstant>& given, bool named) {
  const std::optional<kalven6::CaptureHeader>& header = capture.header;
  std::string line = named ? capture.path + ": capture start: " : "capture start: ";
  if (given) {
    line += kalven6::FormatLocalInstant(*given) + ", from --start";
    if (header && header->start != *given)
      line += " (its header says " + kalven6::FormatLocalInstant(header->start) + ")";
  } else if (header) {
    line += kalven6::FormatLocalInstant(header->start) + ", from its header";
  } else {
    return;
  }
  PrintStatus(line);
}

// The replay into a chart, saved as a chart file (and as CSV when asked).
int ReplayToChartFile(std::vector<kalven6::CaptureInput> captures, const std::string& teePath,
                      const std::string& csvPath) {
  kalven6::SampleCount count;
  kalven6::Chart chart(count);
  chart.store().BeginSegment(captures.front().start, captures.front().zone);
  kalven6::CaptureReplay replay(chart.store(), PrintStatus);
  if (const std::optional<kalven6::CaptionMessage> readError = replay.Run(std::move(captures)))
    return Fail(readError->text());
  count.GlobalDataLen = replay.sampleCount().GlobalDataLen;
  std::vector<kalven6::ChartFileResult> results = {
      kalven6::ExportChartFile(chart.store(), chart.view().snapshot(), teePath)};
  if (!csvPath.empty()) results.push_back(kalven6::ExportChartCsv(chart.store(), csvPath));
  for (const kalven6::ChartFileResult& r : results) {
    if (!r.ok) return Fail(r.message.text());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Killed while writing, a tool leaves no half-made output beside its target.
  kalven6::RemoveNewFilesOnStopSignals();
  std::vector<std::string> capturePaths;
  std::string csvPath;
  std::string teePath;
  std::optional<kalven6::LocalInstant> start;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
      csvPath = argv[++i];
    } else if (std::strcmp(argv[i], "--tee") == 0 && i + 1 < argc) {
      teePath = argv[++i];
    } else if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc) {
      start = kalven6::ParseLocalInstant(argv[++i]);
      if (!start)
        return Fail(std::string("--start wants a date, time and UTC offset like "
                                "2026-12-16T22:30:00+01:00, got \"") +
                    argv[i] + "\"");
    } else if (argv[i][0] == '-') {
      return Usage();
    } else {
      capturePaths.push_back(argv[i]);
    }
  }
  if (capturePaths.empty()) return Usage();

  // Opening an output for writing would empty a capture before it is read.
  for (const std::string& capturePath : capturePaths) {
    for (const std::string* output : {&csvPath, &teePath}) {
      if (!output->empty() && kalven6::SameFile(*output, capturePath))
        return Fail(*output + " is the capture itself; write to another file");
    }
  }
  std::vector<kalven6::CaptureInput> captures;
  if (const std::optional<kalven6::CaptionMessage> refused =
          kalven6::OpenCaptureList(capturePaths, start, captures))
    return Fail(refused->text());
  if (!teePath.empty() && !csvPath.empty() &&
      kalven6::SameOutput(csvPath, kalven6::ChartFilePath(teePath)))
    return Fail("--csv " + csvPath + " and --tee " + teePath +
                " name the same file; give each output its own name");
  for (const kalven6::CaptureInput& capture : captures)
    PrintStart(capture, start, captures.size() > 1);
  if (!teePath.empty()) return ReplayToChartFile(std::move(captures), teePath, csvPath);
  kalven6::ReplacingFile out(csvPath.empty() ? "-" : csvPath);
  if (!out.open()) return Fail(out.error().text());
  bool written = false;
  std::optional<kalven6::CaptionMessage> readError;
  std::string writeError;
  {
    kalven6::CsvSeriesWriter writer(out.file());
    writer.setStart(captures.front().start, captures.front().zone);
    kalven6::CaptureReplay replay(writer, PrintStatus);
    readError = replay.Run(std::move(captures));
    written = writer.Flush();
    if (!written) writeError = std::strerror(errno);
  }
  if (readError) return Fail(readError->text() + "; nothing was written");
  if (!written) return Fail("writing " + out.target() + " failed: " + writeError);
  if (!out.commit()) return Fail(out.error().text());
  return 0;
}
