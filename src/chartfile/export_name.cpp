/*
 * Builds the file name offered for an export from the start of the first segment, and completes
 * typed names that lack an extension.
 */
#include "chartfile/export_name.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "base/local_instant.h"
#include "chartfile/chart_file_format.h"

namespace kalven6 {

std::string_view ExportExtension(ExportKind kind) {
  switch (kind) {
    case ExportKind::ChartFile:
      return kChartFileExtension;
    case ExportKind::Csv:
    case ExportKind::Epochs:
      return ".csv";
    case ExportKind::Bdf:
      return ".bdf";
    case ExportKind::NightReport:
      return ".pdf";
  }
  return "";
}

std::string SuggestedExportName(const SeriesStore& store, ExportKind kind) {
  std::string name = "night";
  const std::vector<RecordingSegment>& segments = store.segments();
  if (!segments.empty() && segments.front().start) {
    // "2026-12-16T22:30:00.000+01:00" -> "-2026-12-16_22-30": no colon, which some file systems
    // refuse.
    std::string clock = FormatLocalInstant(*segments.front().start).substr(0, 16);
    // Index 10 is the T between date and time; the 16 characters kept end with the minutes.
    clock[10] = '_';
    std::replace(clock.begin(), clock.end(), ':', '-');
    name += "-" + clock;
  }
  if (kind == ExportKind::Epochs) name += "-epochs";
  return name += ExportExtension(kind);
}

std::string WithExtension(const std::string& path, std::string_view extension) {
  struct stat st {};
  if (path == "-" ||
      (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)))
    return path;
  // "nights/" has no file name and stays as it is, "night.v2" already counts as having an
  // extension, and ".night" does not, so it gets one.
  const std::filesystem::path name = std::filesystem::path(path).filename();
  return name.empty() || name.has_extension() ? path : path + std::string(extension);
}

}  // namespace kalven6
