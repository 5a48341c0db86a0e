// A series sink that writes one CSV row per sample: the sample index, its local time of day
// ("time": of "datetime" when the date is known, so the two never drift apart; else the Series16
// time label), then the sixteen series in list order,
// headed by their titles, then "datetime" (the sample's date and local time, ISO 8601 with
// milliseconds and UTC offset, empty when the recording's start is unknown), "gap" (on the first
// sample after lost frames: "Gap: 3 frames lost (0.375 s)") and "mark" (the texts of the operator's
// marks at that sample, one per line, always quoted, so a mark without a text is "" and a sample
// without marks an empty cell). Numbers are written in the shortest form that reads back to the
// same double. The chart's CSV export writes the same columns from stored series, leaving a cell
// empty where a series has no point.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "base/local_instant.h"
#include "base/series_sink.h"

namespace kalven6 {

class CsvSeriesWriter : public SeriesSink {
 public:
  // Writes the header row at once. `out` stays the caller's.
  explicit CsvSeriesWriter(std::FILE* out);
  ~CsvSeriesWriter() override;

  // As a sink the writer tells the samples' times itself: from `start` (none: unknown) at the
  // stream's rate, lost frames counted, and after a replayed silence from its end; shown with the
  // offset the rules of `zone` give at each instant (the start's without a zone).
  void setStart(std::optional<LocalInstant> start, std::string zone = {}) {
    start_ = start;
    zone_ = std::move(zone);
  }
  void AppendSample(const SampleValues& values, int32_t labelMsOfDay) override;
  void NoteGap(const FrameGap& gap) override;
  void NoteSilence(const LocalInstant& at, int64_t silentMs) override;
  // A row whose label, time, gap and marks (their texts joined by line breaks; none: no mark)
  // are given; the cell of series p stays empty unless bit p of `present` is set.
  void AppendRow(const SampleValues& values, uint32_t present, std::string_view label,
                 const std::optional<LocalInstant>& at, std::string_view gap,
                 std::optional<std::string_view> marks);
  // Hands the buffered rows to the file; false when writing failed.
  bool Flush();

  uint64_t rows() const { return rows_; }

 private:
  void EndRow(const SampleValues& values, uint32_t present, const std::optional<LocalInstant>& at,
              std::string_view gap, std::optional<std::string_view> marks);

  std::FILE* out_;
  std::string buffer_;
  uint64_t rows_ = 0;
  std::optional<LocalInstant> start_;
  std::string zone_;
  uint64_t startRow_ = 0;   // the row start_ is the time of
  int64_t lostMs_ = 0;      // lost time of the gaps since start_
  std::string pendingGap_;  // words of a gap before the next sample
  bool failed_ = false;
};

}  // namespace kalven6
