// kalven6-replay CAPTURE [--csv OUT.csv]
// Runs a capture of the module's serial line through the station's receive path and sample
// pipeline and writes one CSV row per sample (to OUT.csv, or to standard output). Status lines go
// to standard error. Time labels start at 00:00:00.000 and advance 125 ms per frame.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "signal/capture_replay.h"
#include "signal/csv_series_writer.h"

namespace {

int Usage() {
  std::fputs("usage: kalven6-replay CAPTURE [--csv OUT.csv]\n", stderr);
  return 2;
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

  std::ifstream capture(capturePath, std::ios::binary);
  if (!capture) {
    std::fprintf(stderr, "kalven6-replay: cannot open %s\n", capturePath.c_str());
    return 1;
  }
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
    kalven6::ReplayCapture(capture, writer, [](const std::string& line) {
      std::fprintf(stderr, "%s\n", line.c_str());
    });
    written = writer.Flush();
  }
  if (out != stdout) written = std::fclose(out) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "kalven6-replay: writing the CSV failed\n");
    return 1;
  }
  return 0;
}
