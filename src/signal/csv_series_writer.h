// A series sink that writes one CSV row per sample: the sample index, the Series16 time label,
// then the sixteen series in list order, headed by their titles. Numbers are written in the
// shortest form that reads back to the same double. The chart's CSV export writes the same
// columns from stored series, leaving a cell empty where a series has no point.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/series_sink.h"

namespace kalven6 {

class CsvSeriesWriter : public SeriesSink {
 public:
  // Writes the header row at once. `out` stays the caller's.
  explicit CsvSeriesWriter(std::FILE* out);
  ~CsvSeriesWriter() override;

  void AppendSample(const SampleValues& values, int32_t labelMsOfDay) override;
  // A row whose label is given as text; the cell of series p stays empty unless bit p of
  // `present` is set.
  void AppendRow(const SampleValues& values, uint32_t present, std::string_view label);
  // Hands the buffered rows to the file; false when writing failed.
  bool Flush();

  uint64_t rows() const { return rows_; }

 private:
  void EndRow(const SampleValues& values, uint32_t present);

  std::FILE* out_;
  std::string buffer_;
  uint64_t rows_ = 0;
  bool failed_ = false;
};

}  // namespace kalven6
