// The chart as BDF+ (24-bit European Data Format with annotations), for EDF viewers and sleep
// analysis tools: one signal per series with a 16-character label, its sensor and its filter
// (bdf_signals.h), in counts, at the stream's rate of 16 samples per second; the recording field
// names the station and its version. Every sample keeps its true time, taken from the store's
// one mapping (SeriesStore::sampleTime), across gaps and segments.
#pragma once

#include <optional>
#include <string>

#include "chart/chart.h"
#include "chartfile/chart_file_result.h"

namespace kalven6 {

struct CivilDate {
  int year = 1985;  // the format takes 1985 to 2084
  int month = 1;
  int day = 1;
};

// How time that holds no samples (lost frames, the pause between two segments) is written.
enum class BdfGaps {
  // "BDF+D": each data record starts at the true time of its first sample, and the time
  // between records holds no data. Readers of continuous data only (EDFlib) refuse such a file.
  AtTheirTimes,
  // "BDF+C": the time without samples is filled with each signal's lowest value (its digital
  // minimum), every fill declared by an annotation "No data: filled with lowest value" over
  // its span; a sample after a pause that is no whole number of samples long moves to the
  // nearest sample's place (at most 31.25 ms). For readers of continuous data.
  Filled,
};

struct BdfOptions {
  // Places the recording on this day at its own time of day, whether the chart knows its date
  // or not (a chart dated outside the years BDF+ holds needs it).
  std::optional<CivilDate> date;
  // The day of a chart that does not know its date (1 January 1985, the format's "unknown").
  CivilDate undatedDay;
  BdfGaps gaps = BdfGaps::AtTheirTimes;
};

// Writes the chart to `path` (replaced only when the whole file is written). Each signal's
// physical range is its series' whole-number range, so no value is clipped and one digital step
// is finer than one count (for ranges below 16,777,215 counts). The recording starts at the date
// and local time of its first sample (an undated chart's time is that of its first Series16
// label). Data records last one second, or the longest of 1/2, 1/4, 1/8 and 1/16 s by which every
// break in time falls on a record's start, so no sample moves. Each gap in the frame sequence
// becomes an annotation in words over the time lost ("Gap: 3 frames lost (0.375 s)"), each later
// segment "Recording from <date and time>", each mark its text ("Mark" when it has none) at its
// sample's time, and a series that ends before the others gets "<title> ends"; a text longer
// than 40 bytes is cut at a character and ends in "…". Series shorter than the recording, and
// the last record, are filled with their last value. A start outside 1985 to 2084 is refused
// in words.
ChartFileResult ExportChartBdf(const SeriesStore& store, const std::string& path,
                               const BdfOptions& options = {}, const ProgressFn& progress = {});

}  // namespace kalven6
