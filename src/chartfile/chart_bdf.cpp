#include "chartfile/chart_bdf.h"

#include <edflib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "base/caption.h"
#include "base/replacing_file.h"
#include "base/station_name.h"
#include "base/stream_rate.h"
#include "chartfile/bdf_signals.h"

namespace kalven6 {

namespace {

constexpr int kDigitalMin = -8388608;  // 24-bit samples
constexpr int kDigitalMax = 8388607;
// The header keeps physical limits in 8 characters: whole numbers up to 8 digits stay exact.
constexpr double kPhysicalLimit = 9999999.0;
constexpr int kMaxAnnotationSignals = 64;
constexpr int64_t kAnnotationUnitsPerSecond = 10000;  // onsets in units of 100 µs
constexpr int64_t kStartUnitsPerMs = 10000;           // sub-second start in units of 100 ns
// The annotation of a mark without a text (the others are English words too).
constexpr const char* kUntitledMark = "Mark";
// EDFlib keeps the first 40 bytes of an annotation, cutting through a character if need be.
constexpr size_t kAnnotationBytes = 40;
constexpr std::string_view kEllipsis = "\u2026";

struct SignalScale {
  double min = 0.0;
  double max = 1.0;
  bool clipped = false;

  int digital(double v) const {
    if (!(v == v)) return kDigitalMin;
    const double d =
        std::round((v - min) / (max - min) * (double(kDigitalMax) - kDigitalMin) + kDigitalMin);
    return int(std::clamp(d, double(kDigitalMin), double(kDigitalMax)));
  }
};

SignalScale ScaleOf(const ChartSeries& s) {
  SignalScale scale;
  const MinMax m = s.range(0, s.count());
  if (m.empty()) return scale;
  scale.min = std::floor(m.lo);
  scale.max = std::ceil(m.hi);
  if (scale.max <= scale.min) scale.max = scale.min + 1.0;
  scale.clipped = scale.min < -kPhysicalLimit || scale.max > kPhysicalLimit;
  scale.min = std::clamp(scale.min, -kPhysicalLimit, kPhysicalLimit - 1.0);
  scale.max = std::clamp(scale.max, scale.min + 1.0, kPhysicalLimit);
  return scale;
}

struct Annotation {
  int64_t sample;
  std::string text;
};

// `text` as EDFlib can keep it whole: a longer one cut at a character boundary, "…" at its end.
std::string AnnotationText(std::string text) {
  if (text.size() <= kAnnotationBytes) return text;
  size_t end = kAnnotationBytes - kEllipsis.size();
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  text += kEllipsis;
  return text;
}

// Milliseconds of the day at sample 0, from the first Series16 label.
int64_t StartMsOfDay(const ChartSeries& s16, int samplesPerSecond) {
  if (s16.labelKind() != LabelKind::TimeOfDay) return 0;
  for (size_t i = 0; i < s16.count(); ++i) {
    const int32_t label = s16.label(i);
    if (label != ChartSeries::kNoLabel)
      return std::max<int64_t>(0, label - int64_t(i) * 1000 / samplesPerSecond);
  }
  return 0;
}

struct StartDateTime {
  CivilDate date;
  int64_t msOfDay = 0;
};

// The local date and time of sample 0: the recording's own, else the date given and the time of
// the first label.
StartDateTime StartOf(const SeriesStore& store, std::optional<CivilDate> unknownDate) {
  if (const std::optional<LocalInstant> at = store.timeAt(0)) {
    using namespace std::chrono;
    const milliseconds local{at->utcMs + int64_t(at->utcOffsetS) * 1000};
    const year_month_day date{floor<days>(sys_time<milliseconds>(local))};
    return {{int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))},
            LocalMsOfDay(*at)};
  }
  return {unknownDate.value_or(CivilDate{}),
          StartMsOfDay(store.series(PosSeries16), kSamplesPerSecond) % 86400000};
}

// The first point of a series that is not a finite number (BDF+ holds none); nullopt if none.
std::optional<size_t> FirstNonFinite(const ChartSeries& s) {
  for (size_t i = 0; i < s.count(); ++i)
    if (!std::isfinite(s.y(i))) return i;
  return std::nullopt;
}

// A whole number in a fixed-width ASCII header field (space padded).
std::optional<int64_t> HeaderNumber(const char* field, size_t width) {
  std::string_view text(field, width);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Whether the file the BDF writer closed holds every byte its header declares: the writer does
// not report every failed write, so a full disk shows only as a short file or a header whose
// record count was never filled in.
bool BdfComplete(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  char head[256];
  if (!f || std::fread(head, 1, sizeof head, f.get()) != sizeof head) return false;
  const std::optional<int64_t> headerBytes = HeaderNumber(head + 184, 8);
  const std::optional<int64_t> records = HeaderNumber(head + 236, 8);
  const std::optional<int64_t> signals = HeaderNumber(head + 252, 4);
  if (!headerBytes || !records || !signals || *records < 0 || *signals <= 0 ||
      *headerBytes != 256 * (*signals + 1))
    return false;
  std::vector<char> fields(size_t(*signals) * 256);
  if (std::fread(fields.data(), 1, fields.size(), f.get()) != fields.size()) return false;
  int64_t recordBytes = 0;
  const size_t samplesAt = size_t(*signals) * 216;  // the signals' "samples per record" fields
  for (int64_t k = 0; k < *signals; ++k) {
    const std::optional<int64_t> n = HeaderNumber(fields.data() + samplesAt + size_t(k) * 8, 8);
    if (!n || *n <= 0) return false;
    recordBytes += *n * 3;
  }
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
  return std::ftell(f.get()) == *headerBytes + *records * recordBytes;
}

}  // namespace

ChartFileResult ExportChartBdf(const SeriesStore& store, const std::string& path,
                               std::optional<CivilDate> unknownDate, const ProgressFn& progress) {
  ChartFileResult result;
  result.path = path;
  const int sps = kSamplesPerSecond;
  size_t rows = 0;
  for (int p = 0; p < kSeriesCount; ++p) rows = std::max(rows, store.series(p).count());
  if (rows == 0) {
    result.message = {KALVEN6_CAPTION("Caption", "%1: нечего экспортировать, график пуст"), {path}};
    return result;
  }
  for (int p = 0; p < kSeriesCount; ++p) {
    if (const std::optional<size_t> at = FirstNonFinite(store.series(p))) {
      result.message = {KALVEN6_CAPTION("Caption",
                                        "%1: в %2 в точке %3 значение — не конечное число; BDF+ "
                                        "не может его хранить, ничего не записано"),
                        {path, store.style(p).title, std::to_string(*at)}};
      return result;
    }
  }
  const size_t records = (rows + size_t(sps) - 1) / size_t(sps);

  std::vector<Annotation> notes;
  for (const ChartGap& gap : store.gaps())
    if (gap.sample >= 0 && size_t(gap.sample) < rows) notes.push_back({gap.sample, gap.text});
  const std::vector<RecordingSegment>& segments = store.segments();
  for (size_t k = 1; k < segments.size(); ++k) {
    const RecordingSegment& segment = segments[k];
    if (segment.firstSample < 0 || size_t(segment.firstSample) >= rows) continue;
    notes.push_back({segment.firstSample,
                     "Recording from " + (segment.start ? FormatLocalInstant(*segment.start)
                                                        : std::string("an unknown time"))});
  }
  for (const ChartMark& mark : store.marks())
    if (mark.sample >= 0 && size_t(mark.sample) < rows)
      notes.push_back({mark.sample, mark.text.empty() ? std::string(kUntitledMark) : mark.text});
  for (int p = 0; p < kSeriesCount; ++p)
    if (store.series(p).count() < rows)
      notes.push_back({int64_t(store.series(p).count()), store.style(p).title + " ends"});
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Annotation& a, const Annotation& b) { return a.sample < b.sample; });
  const int annotationSignals =
      int(std::clamp<size_t>((notes.size() + records - 1) / records, 1, kMaxAnnotationSignals));

  ReplacingFile out(path);
  if (!out.open()) {
    result.message = CaptionMessage::Plain(out.error());
    return result;
  }
  out.closeForOther();
  const int handle =
      edfopen_file_writeonly(out.tempPath().c_str(), EDFLIB_FILETYPE_BDFPLUS, kSeriesCount);
  if (handle < 0) {
    result.message = {KALVEN6_CAPTION("Caption", "%1: запись BDF не может создать файл (%2)"),
                      {path, std::to_string(handle)}};
    return result;
  }
  std::array<SignalScale, kSeriesCount> scales;
  bool ok = true;
  bool clipped = false;
  for (int p = 0; p < kSeriesCount && ok; ++p) {
    scales[p] = ScaleOf(store.series(p));
    clipped = clipped || scales[p].clipped;
    ok = edf_set_samplefrequency(handle, p, sps) == 0 &&
         edf_set_physical_minimum(handle, p, scales[p].min) == 0 &&
         edf_set_physical_maximum(handle, p, scales[p].max) == 0 &&
         edf_set_digital_minimum(handle, p, kDigitalMin) == 0 &&
         edf_set_digital_maximum(handle, p, kDigitalMax) == 0 &&
         edf_set_label(handle, p, BdfSignals()[p].label) == 0 &&
         edf_set_transducer(handle, p, BdfSignals()[p].transducer) == 0 &&
         edf_set_prefilter(handle, p, BdfSignals()[p].prefilter.c_str()) == 0 &&
         edf_set_physical_dimension(handle, p, "count") == 0;
  }
  const StartDateTime start = StartOf(store, unknownDate);
  const int64_t startSecond = start.msOfDay / 1000;
  ok = ok &&
       edf_set_startdatetime(handle, start.date.year, start.date.month, start.date.day,
                             int(startSecond / 3600), int(startSecond / 60 % 60),
                             int(startSecond % 60)) == 0 &&
       edf_set_subsecond_starttime(handle, int(start.msOfDay % 1000 * kStartUnitsPerMs)) == 0 &&
       edf_set_equipment(handle, "KALVEN6") == 0 &&
       edf_set_recording_additional(handle, kStationName) == 0 &&
       edf_set_number_of_annotation_signals(handle, annotationSignals) == 0;

  std::vector<int> record(size_t(sps) * kSeriesCount);
  for (size_t r = 0; r < records && ok; ++r) {
    for (int p = 0; p < kSeriesCount; ++p) {
      const ChartSeries& s = store.series(p);
      for (int k = 0; k < sps; ++k) {
        const size_t i = std::min(r * size_t(sps) + size_t(k), s.count() - 1);
        record[size_t(p * sps + k)] = s.count() ? scales[p].digital(s.y(i)) : kDigitalMin;
      }
    }
    ok = edf_blockwrite_digital_samples(handle, record.data()) == 0;
    if (progress && r % 4096 == 0) progress(double(r) / double(records));
  }
  for (const Annotation& note : notes) {
    if (!ok) break;
    ok = edfwrite_annotation_utf8(handle, note.sample * kAnnotationUnitsPerSecond / sps, -1,
                                  AnnotationText(note.text).c_str()) == 0;
  }
  ok = edfclose_file(handle) == 0 && ok;
  if (!ok) {
    result.message = {
        KALVEN6_CAPTION("Caption", "%1: запись BDF отклонила данные, ничего не записано"), {path}};
    return result;
  }
  if (!BdfComplete(out.tempPath())) {
    result.message = {KALVEN6_CAPTION("Caption",
                                      "Запись %1 не удалась (возможно, диск "
                                      "заполнен), ничего не записано"),
                      {path}};
    return result;
  }
  if (!out.commit()) {
    result.message = CaptionMessage::Plain(out.error());
    return result;
  }
  result.ok = true;
  result.message = {
      KALVEN6_CAPTION("Caption", "Сохранён %1: сигналов %2, %3 с, аннотаций %4"),
      {path, std::to_string(kSeriesCount), std::to_string(records), std::to_string(notes.size())}};
  if (clipped)
    result.message += KALVEN6_CAPTION("Caption", "; значения за пределами ±9999999 обрезаны");
  return result;
}

}  // namespace kalven6
