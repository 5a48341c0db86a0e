// kalven6-chartfile IN.tee --info | --csv OUT.csv | --epochs OUT.csv | --bdf OUT.bdf
//                   | --report OUT.pdf [--date YYYY-MM-DD] [--fill-gaps] [--rem-threshold X]
//                   [--rest-degrees D] [--rest-minutes M] [--language ru|en]
//                   [--positions +X,-X,+Y,-Y,+Z,-Z]
// kalven6-chartfile A.tee [B.tee ...] --summary OUT.csv [--rem-threshold X] [--rest-degrees D]
//                   [--rest-minutes M] [--positions +X,-X,+Y,-Y,+Z,-Z]
// Describes (from the header and metadata alone, so at once whatever the size) or converts a chart
// file without a window, with the station's own reader and writers: the chart as CSV or BDF+, its
// night as a table of 30-second epochs (movement, REM indicator, position, sustained inactivity,
// the sleep period and each epoch's state, see chartfile/epoch_csv.h) or as the night report in
// PDF (chartfile/night_report.h: the night's figures, its hypnogram, and the share of each hour's
// epochs whose REM mean is above --rem-threshold, else percentiles; drawn offscreen, no display
// needed). --summary puts nights side by side: one CSV row of figures per chart file, in the order
// given (chartfile/night_summary.h); it is the one mode that takes several files. The night is
// scored (signal/night_scoring.h) with --rem-threshold, else each night's automatic threshold.
// Sustained inactivity is the acceleration's direction changing by less than
// --rest-degrees (5) from one 5-s block to the next for at least --rest-minutes (5), as the
// window's night review sets it. The positions take the wearer's names from --positions (six,
// comma-separated, in the order +X -X +Y -Y +Z -Z; an empty one keeps its code), else from the
// station's night review settings; the one named "на спине" or "supine" is the supine position.
// The report is written in --language (ru, the station's own, or en). A damaged or unreadable
// file is refused with the station's message (naming it) and exit status 1, and nothing is
// written. The output never replaces an input; it is written as the station writes
// every output ("-" is standard output, a device or a pipe is written into, a file is replaced
// only when the whole output was written). The BDF+ recording starts at the
// chart's own date and time, on --date when given; a chart that does not know its date starts, by
// default, on the day the input file was last written. Its records lie at their true times
// ("BDF+D"); --fill-gaps writes continuous data instead, the time without samples filled with
// each signal's lowest value and said so in annotations.
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/replacing_file.h"
#include "base/same_file.h"
#include "chart/chart.h"
#include "chart/night_review_settings.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_bdf.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "chartfile/epoch_csv.h"
#include "chartfile/night_summary.h"
#include "kalven6-chartfile/report_pdf.h"
#include "kalven6-chartfile/station_settings.h"

namespace {

using namespace kalven6;

int Usage() {
  std::fputs(
      "usage: kalven6-chartfile IN.tee --info | --csv OUT.csv | --epochs OUT.csv | --bdf OUT.bdf "
      "| --report OUT.pdf [--date YYYY-MM-DD] [--fill-gaps] [--rem-threshold X] "
      "[--rest-degrees D] [--rest-minutes M] [--language ru|en] [--positions +X,-X,+Y,-Y,+Z,-Z]\n"
      "       kalven6-chartfile A.tee [B.tee ...] --summary OUT.csv [--rem-threshold X] "
      "[--rest-degrees D] [--rest-minutes M] [--positions +X,-X,+Y,-Y,+Z,-Z]\n",
      stderr);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kalven6-chartfile: %s\n", message.c_str());
  return 1;
}

// The exit status of an output written to `out`, its message said.
int Done(const ChartFileResult& written, const std::string& out) {
  if (!written.ok) return Fail(written.message.text());
  // Written to standard output, the output's bytes keep it to themselves.
  std::fprintf(SameOutput(out, "-") ? stderr : stdout, "%s\n", written.message.text().c_str());
  return 0;
}

const char* LabelKindName(LabelKind kind) {
  switch (kind) {
    case LabelKind::TimeOfDay:
      return "time of day";
    case LabelKind::Number:
      return "number";
    case LabelKind::None:
      break;
  }
  return "none";
}

// Each mark's sample, its date and time (from the segments and gaps; the file's points are not
// read) and its text.
void PrintMarks(const LoadedChart& c) {
  SampleCount count;
  SeriesStore times(count);
  times.setGaps(c.gaps);
  times.setSegments(c.segments);
  std::printf("marks: %zu\n", c.marks.size());
  for (const ChartMark& mark : c.marks) {
    const std::optional<LocalInstant> at = times.timeAt(mark.sample);
    std::printf("mark at sample %lld, %s: \"%s\"\n", static_cast<long long>(mark.sample),
                at ? FormatLocalInstant(*at).c_str() : "date unknown", mark.text.c_str());
  }
}

int PrintInfo(const std::string& path) {
  const ChartFileRead read = ReadChartFileInfo(path);
  if (!read.chart) return Fail(read.error.text());
  const LoadedChart& c = *read.chart;
  std::printf("file: %s (%llu bytes), chart file format %u, written by %s\n", read.path.c_str(),
              static_cast<unsigned long long>(read.bytes), read.version, read.station.c_str());
  std::printf("bottom axis: %g .. %g; left axis: %g .. %g; cursor: %g, %g; gaps: %zu\n",
              c.bottom.min, c.bottom.max, c.left.min, c.left.max, c.cursorX, c.cursorY,
              c.gaps.size());
  if (c.segments.empty()) std::printf("recorded: date unknown\n");
  for (const RecordingSegment& segment : c.segments)
    std::printf("recorded from sample %lld: %s\n", static_cast<long long>(segment.firstSample),
                segment.start ? FormatLocalInstant(*segment.start).c_str() : "date unknown");
  PrintMarks(c);
  std::printf("%-3s %-9s %-20s %10s %-12s %-7s %-7s %s\n", "pos", "name", "title", "points",
              "labels", "visible", "colour", "width");
  for (int p = 0; p < kSeriesCount; ++p) {
    const LoadedSeries& s = c.series[p];
    std::printf("%-3d %-9s %-20s %10zu %-12s %-7s #%02X%02X%02X %d\n", p, kSeriesTable[p].name,
                s.style.title.c_str(), read.points[p], LabelKindName(s.labelKind),
                s.visible ? "yes" : "no", s.style.r, s.style.g, s.style.b, s.style.lineWidth);
  }
  return 0;
}

// "YYYY-MM-DD", a day of the calendar within the years BDF+ can hold.
std::optional<CivilDate> ParseDate(const std::string& text) {
  CivilDate d;
  int used = 0;
  if (text.size() != 10 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &d.year, &d.month, &d.day, &used) != 3 ||
      used != 10 || d.year < 1985 || d.year > 2084)
    return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(d.year),
                                        std::chrono::month(unsigned(d.month)),
                                        std::chrono::day(unsigned(d.day))};
  if (!day.ok()) return std::nullopt;
  return d;
}

// A finite number written whole ("35", "-2.5", "1e3").
std::optional<double> ParseNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

CivilDate FileDate(const std::string& path) {
  struct stat st {};
  CivilDate d;
  std::tm local{};
  if (::stat(path.c_str(), &st) == 0 && ::localtime_r(&st.st_mtime, &local))
    d = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  // Killed while writing, a tool leaves no half-made output beside its target.
  kalven6::RemoveNewFilesOnStopSignals();
  std::vector<std::string> inputs;
  std::string mode;
  std::string out;
  std::string date;
  bool fillGaps = false;
  std::string remThreshold;
  std::string restDegrees;
  std::string restMinutes;
  std::string language = "ru";
  std::optional<std::string> positions;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--info" && mode.empty()) {
      mode = arg;
    } else if ((arg == "--csv" || arg == "--epochs" || arg == "--bdf" || arg == "--report" ||
                arg == "--summary") &&
               mode.empty() && i + 1 < argc) {
      mode = arg;
      out = argv[++i];
    } else if (arg == "--date" && i + 1 < argc) {
      date = argv[++i];
    } else if (arg == "--fill-gaps") {
      fillGaps = true;
    } else if (arg == "--rem-threshold" && i + 1 < argc) {
      remThreshold = argv[++i];
    } else if (arg == "--rest-degrees" && i + 1 < argc) {
      restDegrees = argv[++i];
    } else if (arg == "--rest-minutes" && i + 1 < argc) {
      restMinutes = argv[++i];
    } else if (arg == "--language" && i + 1 < argc) {
      language = argv[++i];
    } else if (arg == "--positions" && i + 1 < argc) {
      positions = argv[++i];
    } else if (arg[0] == '-') {
      return Usage();
    } else {
      inputs.push_back(arg);
    }
  }
  if (inputs.empty() || mode.empty()) return Usage();
  if (inputs.size() > 1 && mode != "--summary") {
    std::fputs("kalven6-chartfile: several chart files are read by --summary only\n", stderr);
    return Usage();
  }
  const std::string& in = inputs.front();
  if (mode == "--info") return PrintInfo(in);
  NightReportOptions report;
  if (!remThreshold.empty()) {
    report.remThreshold = ParseNumber(remThreshold);
    if (!report.remThreshold) return Fail("--rem-threshold " + remThreshold + ": not a number");
  }
  if (language != "ru" && language != "en") return Fail("--language " + language + ": ru or en");
#ifdef KALVEN6_TOOL_PAINTS
  report.positionNames = StationPositionNames();
#endif
  if (positions) {
    const std::optional<PositionNames> names = ParsePositionNames(*positions);
    if (!names)
      return Fail("--positions " + *positions +
                  ": six names separated by commas, for +X,-X,+Y,-Y,+Z,-Z");
    report.positionNames = *names;
  }
  InactivitySettings rest;
  if (!restDegrees.empty()) {
    const std::optional<double> degrees = ParseNumber(restDegrees);
    if (!degrees || *degrees <= 0.0 || *degrees > 180.0)
      return Fail("--rest-degrees " + restDegrees + ": not an angle above 0 and up to 180");
    rest.maxAngleChangeDeg = *degrees;
  }
  if (!restMinutes.empty()) {
    const std::optional<double> minutes = ParseNumber(restMinutes);
    if (!minutes || *minutes <= 0.0 || *minutes > 24.0 * 60.0)
      return Fail("--rest-minutes " + restMinutes + ": not a duration above 0 and up to 1440");
    rest.minDurationS = int64_t(std::llround(*minutes * 60.0));
  }
#ifndef KALVEN6_TOOL_PAINTS
  if (mode == "--report") return Fail("--report: this build has no Qt to draw the PDF with");
#endif
  if (mode == "--summary") {
    for (const std::string& input : inputs)
      if (SameFile(ChartFilePath(input), out))
        return Fail(out + ": is an input file; choose another name");
    return Done(ExportNightSummary(inputs, {rest, report.remThreshold, report.positionNames}, out),
                out);
  }

  const std::string inPath = ChartFilePath(in);
  if (SameFile(inPath, out)) return Fail(out + ": is the input file; choose another name");
  SampleCount state;
  Chart chart(state);
  const ChartFileResult loaded = ImportChartFile(chart, inPath);
  if (!loaded.ok) return Fail(loaded.message.text());
  ChartFileResult written;
  if (mode == "--csv") {
    written = ExportChartCsv(chart.store(), out);
  } else if (mode == "--epochs") {
    const NightEpochs epochs = EpochsOf(chart.store(), rest);
    written = ExportEpochCsv(
        chart.store(), epochs,
        ScoreNight(epochs, ScoringOptionsOf(report.remThreshold, report.positionNames)), out,
        report.positionNames);
  } else if (mode == "--report") {
#ifdef KALVEN6_TOOL_PAINTS
    written = WriteNightReportPdf(chart.store(), rest, report, inPath, out, language);
#endif
  } else {
    BdfOptions options;
    options.gaps = fillGaps ? BdfGaps::Filled : BdfGaps::AtTheirTimes;
    if (date.empty()) {
      options.undatedDay = FileDate(inPath);
    } else {
      options.date = ParseDate(date);
      if (!options.date)
        return Fail("--date " + date +
                    ": not a day of the calendar from 1985 to 2084 like 2024-03-09");
    }
    written = ExportChartBdf(chart.store(), out, options);
  }
  return Done(written, out);
}
