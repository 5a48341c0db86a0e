// A series sink that writes one CSV row per sample: the sample index, the Series16 time label,
// then the sixteen series in list order, headed by their titles. Numbers are written in the
// shortest form that reads back to the same double.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/series_sink.h"

namespace kalven6 {

class CsvSeriesWriter : public SeriesSink {
 public:
  // Writes the header row at once. `out` stays the caller's.
  explicit CsvSeriesWriter(std::FILE* out);
  ~CsvSeriesWriter() override;

  void AppendSample(const SampleValues& values, int32_t labelMsOfDay) override;
  // Hands the buffered rows to the file; false when writing failed.
  bool Flush();

  uint64_t rows() const { return rows_; }

 private:
  std::FILE* out_;
  std::string buffer_;
  uint64_t rows_ = 0;
  bool failed_ = false;
};

}  // namespace kalven6
