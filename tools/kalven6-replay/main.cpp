// kalven6-replay CAPTURE [--csv OUT.csv]
// Runs a capture of the module's serial line through the station's receive road and sample
// pipeline and writes one CSV row per sample (to OUT.csv, or to standard output). Status lines go
// to standard error. Time labels start at 00:00:00.000 and advance 125 ms per frame. A capture
// that cannot be read, or an output that is the capture itself, ends with a message and exit 1.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "base/same_file.h"
#include "link/capture_file.h"
#include "signal/capture_replay.h"
#include "signal/csv_series_writer.h"

namespace {

int Usage() {
  std::fputs("usage: kalven6-replay CAPTURE [--csv OUT.csv]\n", stderr);
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "kalven6-replay: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string capturePath;
  std::string csvPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
      csvPath = argv[++i];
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
  // Opening the output for writing would empty the capture before it is read.
  if (!csvPath.empty() && kalven6::SameFile(csvPath, capturePath))
    return Fail(csvPath + " is the capture itself; write the CSV to another file");
  std::FILE* out = stdout;
  if (!csvPath.empty()) {
    out = std::fopen(csvPath.c_str(), "wb");
    if (!out) return Fail("cannot write " + csvPath);
  }
  bool written = false;
  std::optional<std::string> readError;
  {
    kalven6::CsvSeriesWriter writer(out);
    kalven6::CaptureReplay replay(
        writer, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    readError = replay.Run(capture);
    written = writer.Flush();
  }
  if (out != stdout) written = std::fclose(out) == 0 && written;
  if (readError) return Fail(capturePath + ": " + *readError);
  if (!written) return Fail("writing the CSV failed");
  return 0;
}
