/*
 * Builds CSV rows in memory and writes them to the caller's file in blocks of about 1 MiB.
 * AppendSample works out a sample's time itself, while AppendRow takes it ready made; both finish
 * in EndRow, which flushes a full buffer. NoteGap and NoteSilence must come before the sample they
 * concern, as the next AppendSample uses up pendingGap_. The destructor flushes too, so the file
 * must stay open until the writer is gone.
 */
#include "signal/csv_series_writer.h"

#include <charconv>

#include "base/csv_text.h"
#include "base/hex.h"
#include "base/stream_rate.h"
#include "base/time_text.h"
#include "base/time_zone.h"

namespace kalven6 {

namespace {

constexpr size_t kFlushAt = 1 << 20;

}  // namespace

CsvSeriesWriter::CsvSeriesWriter(std::FILE* out) : out_(out) {
  // The spare 4096 bytes make room for the row that crosses kFlushAt.
  buffer_.reserve(kFlushAt + 4096);
  buffer_ += "sample,time";
  for (const SeriesDef& def : kSeriesTable) {
    buffer_.push_back(',');
    buffer_ += def.title;
  }
  buffer_ += ",datetime,gap,mark\n";
}

CsvSeriesWriter::~CsvSeriesWriter() {
  Flush();
}

void CsvSeriesWriter::AppendSample(const SampleValues& values, int32_t labelMsOfDay) {
  std::optional<LocalInstant> at = start_;
  int32_t clock = labelMsOfDay;
  if (at) {
    // Counted afresh from startRow_ for each row, so the rounding of the division does not add up
    // over a night.
    at->utcMs += int64_t(rows_ - startRow_) * kFramePeriodMs / kSamplesPerFrame + lostMs_;
    // Looked up at each instant, so a clock change during the recording shows from its own row on.
    if (const std::optional<int32_t> offset = ZoneOffsetAt(zone_, at->utcMs))
      at->utcOffsetS = *offset;
    clock = LocalMsOfDay(*at);
  }
  AppendDecimal(buffer_, rows_++);
  buffer_.push_back(',');
  AppendTimeOfDay(buffer_, clock);
  EndRow(values, ~uint32_t{0}, at, pendingGap_, std::nullopt);
  pendingGap_.clear();
}

void CsvSeriesWriter::NoteGap(const FrameGap& gap) {
  const int64_t lostMs = int64_t(gap.framesLost()) * kFramePeriodMs;
  lostMs_ += lostMs;
  pendingGap_ = GapWords(lostMs);
}

void CsvSeriesWriter::NoteSilence(const LocalInstant& at, int64_t silentMs) {
  // Before the first row there is no earlier sample for a gap to follow.
  if (rows_ > 0) pendingGap_ = GapWords(silentMs);
  start_ = at;
  // `at` already includes all time lost so far. After a silence at row 800, row 800 gets exactly
  // `at`, and lostMs_ starts again from 0.
  startRow_ = rows_;
  lostMs_ = 0;
}

void CsvSeriesWriter::AppendRow(const SampleValues& values, uint32_t present,
                                std::string_view label, const std::optional<LocalInstant>& at,
                                std::string_view gap, std::optional<std::string_view> marks) {
  AppendDecimal(buffer_, rows_++);
  buffer_.push_back(',');
  buffer_ += label;
  EndRow(values, present, at, gap, marks);
}

void CsvSeriesWriter::EndRow(const SampleValues& values, uint32_t present,
                             const std::optional<LocalInstant>& at, std::string_view gap,
                             std::optional<std::string_view> marks) {
  char text[32];
  for (int p = 0; p < kSeriesCount; ++p) {
    buffer_.push_back(',');
    // A present of 5 (binary 101) fills the cells of series 0 and 2; the others keep just their
    // comma, so the columns stay aligned.
    if (!(present >> p & 1)) continue;
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, values[p]);
    buffer_.append(text, r.ptr);
  }
  buffer_.push_back(',');
  if (at) buffer_ += FormatLocalInstant(*at);
  buffer_.push_back(',');
  AppendCsvText(buffer_, gap);
  buffer_.push_back(',');
  if (marks) AppendCsvText(buffer_, *marks, true);
  buffer_.push_back('\n');
  if (buffer_.size() >= kFlushAt) Flush();
}

bool CsvSeriesWriter::Flush() {
  // One failed write makes this and every later Flush return false. The buffer is cleared even so,
  // which keeps memory bounded but drops those rows.
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
    failed_ = true;
  }
  buffer_.clear();
  return !failed_ && std::fflush(out_) == 0;
}

}  // namespace kalven6
