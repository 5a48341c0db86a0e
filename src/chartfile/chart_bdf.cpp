/*
 * Exports the chart's series as one BDF+ file at 16 samples per second, with annotations for gaps,
 * later segments, marks and series that end early. ExportChartBdf checks the values and the start
 * date, then LayoutOf groups the sample times into runs, which decide the records and their
 * onsets. Scales and annotation sizes are settled before the header is written, because the header
 * states them. The record loop walks the same runs to pick each sample, and the file is committed
 * only after all writes succeed.
 */
#include "chartfile/chart_bdf.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/caption.h"
#include "base/replacing_file.h"
#include "base/station_name.h"
#include "base/stream_rate.h"
#include "chartfile/bdf_plus_format.h"
#include "chartfile/bdf_signals.h"

namespace kalven6 {

namespace {

constexpr int kDigitalMin = kBdfDigitalMin;
constexpr int kDigitalMax = kBdfDigitalMax;
// The header keeps physical limits in 8 characters: whole numbers up to 8 digits stay exact.
constexpr double kPhysicalLimit = 9999999.0;
constexpr int64_t kUnitsPerUs = kBdfUnitsPerSecond / 1'000'000;
constexpr int64_t kSampleUnits = kBdfUnitsPerSecond / kSamplesPerSecond;  // 62.5 ms
constexpr int64_t kDayUs = 86'400'000'000;
constexpr char kFillText[] = "No data: filled with lowest value";
// The annotation of a mark without a text (the others are English words too).
constexpr const char* kUntitledMark = "Mark";
// Viewers keep the first 40 bytes of an annotation, some cutting through a character.
constexpr size_t kAnnotationBytes = 40;
constexpr std::string_view kEllipsis = "\u2026";

// Maps a series' physical range linearly onto the 24-bit range: min becomes -8388608 and max
// 8388607. max must stay above min, or digital() would divide by zero.
struct SignalScale {
  double min = 0.0;
  double max = 1.0;
  bool clipped = false;

  int digital(double v) const {
    // True only for NaN, which the clamp below would let through to an undefined conversion to
    // int.
    if (!(v == v)) return kDigitalMin;
    const double d =
        std::round((v - min) / (max - min) * (double(kDigitalMax) - kDigitalMin) + kDigitalMin);
    return int(std::clamp(d, double(kDigitalMin), double(kDigitalMax)));
  }
};

// Widens the range to whole numbers, as the header stores them: 3.2 to 7.9 becomes 3 to 8. A
// constant 5 becomes 5 to 6 so that the range is never empty, and a series without a range keeps 0
// to 1.
SignalScale ScaleOf(const ChartSeries& s) {
  SignalScale scale;
  const MinMax m = s.range(0, s.count());
  if (m.empty()) return scale;
  scale.min = std::floor(m.lo);
  scale.max = std::ceil(m.hi);
  if (scale.max <= scale.min) scale.max = scale.min + 1.0;
  // Must be noted before the limits are applied, since afterwards nothing shows that values were
  // cut.
  scale.clipped = scale.min < -kPhysicalLimit || scale.max > kPhysicalLimit;
  // The minimum stops one below the upper limit, which leaves room for a maximum at least 1 higher
  // and keeps the next clamp's bounds in order.
  scale.min = std::clamp(scale.min, -kPhysicalLimit, kPhysicalLimit - 1.0);
  scale.max = std::clamp(scale.max, scale.min + 1.0, kPhysicalLimit);
  return scale;
}

struct Annotation {
  int64_t onset;  // 100 ns from the start's whole second
  int64_t duration;
  std::string text;
};

// `text` as every reader can keep it whole: a longer one cut at a character boundary, "…" at its
// end.
std::string AnnotationText(std::string text) {
  if (text.size() <= kAnnotationBytes) return text;
  // The ellipsis takes 3 of the 40 bytes, so at most 37 remain for the text. In a text of two-byte
  // letters byte 37 is the second half of one, so the cut moves back to 36 and the result has 39
  // bytes.
  size_t end = kAnnotationBytes - kEllipsis.size();
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  text += kEllipsis;
  return text;
}

struct StartDateTime {
  CivilDate date;
  int64_t usOfDay = 0;
};

// The local date and time of sample 0: the recording's own (undated: day 0 at its first label),
// on the day given instead when there is one.
StartDateTime StartOf(const SampleTime& first, const BdfOptions& options) {
  using namespace std::chrono;
  const int64_t localUs = first.utcUs + int64_t(first.utcOffsetS) * 1'000'000;
  // Rounds down for times before 1970 too: -1 us belongs to day -1 and gives the last microsecond
  // of that day, where plain division would give day 0 and a negative time of day.
  const int64_t day = (localUs >= 0 ? localUs : localUs - (kDayUs - 1)) / kDayUs;
  StartDateTime start{options.undatedDay, localUs - day * kDayUs};
  if (options.date) {
    // A day given in the options wins over the recording's own, but the time of day still comes
    // from sample 0.
    start.date = *options.date;
  } else if (first.dated) {
    const year_month_day date{sys_days{days{day}}};
    start.date = {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
  }
  return start;
}

std::string DateText(const CivilDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The first point of a series that is not a finite number (BDF+ holds none); nullopt if none.
std::optional<size_t> FirstNonFinite(const ChartSeries& s) {
  for (size_t i = 0; i < s.count(); ++i)
    if (!std::isfinite(s.y(i))) return i;
  return std::nullopt;
}

// A stretch of samples that follow each other at the stream's rate, and the place of its first
// sample among the file's sample places (the same as its index unless gaps are filled).
struct Run {
  int64_t firstSample;
  int64_t firstPlace;
};

// Where the samples lie: the runs and the records that hold them.
struct Layout {
  std::vector<Run> runs;
  int samplesPerRecord = kSamplesPerSecond;
  int64_t places = 0;  // sample places in the file
  bool continuous = true;
};

// Splits the samples into runs wherever two neighbours are not exactly 62500 us apart. Needs at
// least one sample time, which the caller ensures by refusing an empty chart.
Layout LayoutOf(const std::vector<int64_t>& us, BdfGaps gaps) {
  Layout layout;
  layout.runs.push_back({0, 0});
  const int64_t rows = int64_t(us.size());
  const int64_t sampleUs = kSampleUnits / kUnitsPerUs;
  for (int64_t i = 1; i < rows; ++i) {
    if (us[size_t(i)] - us[size_t(i - 1)] == sampleUs) continue;
    const Run& last = layout.runs.back();
    const int64_t next = last.firstPlace + (i - last.firstSample);
    int64_t place = i;
    if (gaps == BdfGaps::Filled) {
      const int64_t since = us[size_t(i)] - us[0];
      // Rounds the time since sample 0 to the nearest place, but never to one already taken, so a
      // clock that steps back cannot make runs overlap. Samples at 0, 62500 and 1062500 us get
      // places 0, 1 and 17.
      place = std::max(next, (since + sampleUs / 2) / sampleUs);
    }
    layout.runs.push_back({i, place});
  }
  const Run& last = layout.runs.back();
  layout.places = last.firstPlace + (rows - last.firstSample);
  if (gaps == BdfGaps::AtTheirTimes) {
    layout.continuous = layout.runs.size() == 1;
    // A record has one onset, so each run must start at a record's first sample. A run starting at
    // sample 24 halves 16 to 8, and an odd start goes down to 1, where the loop must end. Runs
    // already aligned stay so, as the size only halves.
    for (const Run& run : layout.runs)
      while (run.firstSample % layout.samplesPerRecord != 0) layout.samplesPerRecord /= 2;
  }
  return layout;
}

// A buffered writer of the file's bytes; the first failure is kept.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {}
  void write(const std::string& bytes) {
    // Writes after a failure are skipped, so the first errno is the one reported. EIO stands in
    // when errno is 0, as a stored 0 would read as success.
    if (error_ == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      error_ = errno != 0 ? errno : EIO;
  }
  bool ok() const { return error_ == 0; }
  int error() const { return error_; }

 private:
  // Borrowed: this class does not close it.
  std::FILE* file_;
  int error_ = 0;
};

}  // namespace

ChartFileResult ExportChartBdf(const SeriesStore& store, const std::string& path,
                               const BdfOptions& options, const ProgressFn& progress) {
  ChartFileResult result;
  result.path = path;
  int64_t rows = 0;
  // The longest series sets the number of rows; shorter ones are extended when the records are
  // written.
  for (int p = 0; p < kSeriesCount; ++p) rows = std::max(rows, int64_t(store.series(p).count()));
  if (rows == 0) {
    result.message = {KALVEN6_CAPTION("Caption", "%1: нечего экспортировать, график пуст"), {path}};
    return result;
  }
  // Runs over all series before the file is opened, as the message promises that nothing was
  // written.
  for (int p = 0; p < kSeriesCount; ++p) {
    if (const std::optional<size_t> at = FirstNonFinite(store.series(p))) {
      result.message = {KALVEN6_CAPTION("Caption",
                                        "%1: в %2 в точке %3 значение — не конечное число; BDF+ "
                                        "не может его хранить, ничего не записано"),
                        {path, store.style(p).title, std::to_string(*at)}};
      return result;
    }
  }
  std::vector<int64_t> us(static_cast<size_t>(rows));
  for (int64_t i = 0; i < rows; ++i) us[size_t(i)] = store.sampleTime(i).utcUs;
  const StartDateTime start = StartOf(store.sampleTime(0), options);
  if (start.date.year < kBdfFirstYear || start.date.year > kBdfLastYear) {
    result.message = {
        KALVEN6_CAPTION("Caption",
                        "%1: запись начинается %2, а BDF+ хранит даты только с %3 "
                        "по %4 год; ничего не записано (дайте экспорту день в "
                        "этих пределах)"),
        {path, DateText(start.date), std::to_string(kBdfFirstYear), std::to_string(kBdfLastYear)}};
    return result;
  }
  // Onsets count from the start's whole second; the first record's onset holds the fraction.
  const int64_t fraction = start.usOfDay % 1'000'000 * kUnitsPerUs;
  // For a start at 10:00:00.250 the fraction is 2500000 units, so a sample 62.5 ms later gets
  // 3125000, written as "+0.3125".
  const auto onsetOf = [&](int64_t sampleUs) {
    return fraction + (sampleUs - us[0]) * kUnitsPerUs;
  };
  const Layout layout = LayoutOf(us, options.gaps);
  const int perRecord = layout.samplesPerRecord;
  const int64_t recordUnits = kSampleUnits * perRecord;
  // Rounded up: 100 places at 16 per record need 7 records, the last with 12 places to pad.
  const int64_t records = (layout.places + perRecord - 1) / perRecord;

  std::vector<Annotation> notes;
  for (const ChartGap& gap : store.gaps())
    if (gap.sample >= 0 && gap.sample < rows) {
      const int64_t lost = std::max<int64_t>(gap.lostMs, 0) * 1000 * kUnitsPerUs;
      // gap.sample is the first sample after the break, so the onset moves back by the lost time
      // and the annotation covers the break itself. A negative loss counts as 0.
      notes.push_back({onsetOf(us[size_t(gap.sample)]) - lost, lost, gap.text});
    }
  const std::vector<RecordingSegment>& segments = store.segments();
  // Starts at 1 because the first segment's start is already given by the header.
  for (size_t k = 1; k < segments.size(); ++k) {
    const RecordingSegment& segment = segments[k];
    if (segment.firstSample < 0 || segment.firstSample >= rows) continue;
    notes.push_back({onsetOf(us[size_t(segment.firstSample)]), 0,
                     "Recording from " + (segment.start ? FormatLocalInstant(*segment.start)
                                                        : std::string("an unknown time"))});
  }
  for (const ChartMark& mark : store.marks())
    if (mark.sample >= 0 && mark.sample < rows)
      notes.push_back({onsetOf(us[size_t(mark.sample)]), 0,
                       mark.text.empty() ? std::string(kUntitledMark) : mark.text});
  // Marks the first row the series lacks; an empty series therefore ends at sample 0. The test
  // also keeps the index into `us` in range.
  for (int p = 0; p < kSeriesCount; ++p)
    if (int64_t(store.series(p).count()) < rows)
      notes.push_back({onsetOf(us[store.series(p).count()]), 0, store.style(p).title + " ends"});
  for (size_t k = 1; k < layout.runs.size() && options.gaps == BdfGaps::Filled; ++k) {
    const Run& before = layout.runs[k - 1];
    // The first place after the earlier run. With runs at places 0 and 17 and two samples in the
    // first, places 2 to 16 are filled: 15 places, or 0.9375 s.
    const int64_t end = before.firstPlace + (layout.runs[k].firstSample - before.firstSample);
    if (layout.runs[k].firstPlace > end)
      notes.push_back({fraction + end * kSampleUnits,
                       (layout.runs[k].firstPlace - end) * kSampleUnits, kFillText});
  }
  // Stable, so annotations with equal onsets keep the order in which they were added above.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Annotation& a, const Annotation& b) { return a.onset < b.onset; });

  // Each record's onset: the time of its first sample, or its place among continuous records.
  const auto recordOnset = [&](int64_t r) {
    if (options.gaps == BdfGaps::Filled) return fraction + r * recordUnits;
    // Without filling, a place equals its sample index, and the rounded-up record count keeps r *
    // perRecord below the number of rows.
    return onsetOf(us[size_t(r * perRecord)]);
  };
  // The annotations go into the records in order, as many into each as their count needs.
  const size_t notesPerRecord = (notes.size() + size_t(records) - 1) / size_t(records);
  // Annotations are spread by count, not by time, which works because each TAL carries its own
  // onset. 20 notes over 7 records make 3 in each of the first six and 2 in the last; a record
  // past the end of the notes has only its time-keeping TAL.
  const auto recordTals = [&](int64_t r) {
    std::string tals = TimeKeepingTal(recordOnset(r));
    const size_t first = size_t(r) * notesPerRecord;
    for (size_t n = first; n < std::min(notes.size(), first + notesPerRecord); ++n)
      tals += AnnotationTal(notes[n].onset, notes[n].duration, AnnotationText(notes[n].text));
    return tals;
  };
  size_t annotationBytes = 3;
  // A trial pass over all records: the header gives one annotation size for the whole file, so the
  // longest list decides it.
  for (int64_t r = 0; r < records; ++r)
    annotationBytes = std::max(annotationBytes, recordTals(r).size());
  // Rounded up to whole 3-byte samples: 41 bytes become 42.
  annotationBytes = (annotationBytes + 2) / 3 * 3;

  BdfHeader header;
  header.year = start.date.year;
  header.month = start.date.month;
  header.day = start.date.day;
  header.startSecondOfDay = start.usOfDay / 1'000'000;
  header.equipment = "KALVEN6";
  header.recordingAdditional = kStationName;
  header.continuous = layout.continuous;
  header.records = records;
  header.recordUnits = recordUnits;
  header.annotationBytes = int(annotationBytes);
  std::array<SignalScale, kSeriesCount> scales;
  bool clipped = false;
  for (int p = 0; p < kSeriesCount; ++p) {
    scales[p] = ScaleOf(store.series(p));
    clipped = clipped || scales[p].clipped;
    // Table and store are read with the same index, so BdfSignals must keep the store's series
    // order.
    const BdfSignal& signal = BdfSignals()[p];
    header.signals.push_back({signal.label, signal.transducer, "count", signal.prefilter,
                              scales[p].min, scales[p].max, perRecord});
  }

  ReplacingFile file(path);
  if (!file.open()) {
    result.message = file.error();
    return result;
  }
  Output out(file.file());
  out.write(EncodeBdfHeader(header));
  // Only moves forward, as records are written in order; each series then starts its own k from
  // it, since all of them cover the same places.
  size_t run = 0;
  std::string record;
  for (int64_t r = 0; r < records && out.ok(); ++r) {
    record.clear();
    const int64_t firstPlace = r * perRecord;
    while (run + 1 < layout.runs.size() && layout.runs[run + 1].firstPlace <= firstPlace) ++run;
    for (int p = 0; p < kSeriesCount; ++p) {
      const ChartSeries& s = store.series(p);
      size_t k = run;
      for (int64_t place = firstPlace; place < firstPlace + perRecord; ++place) {
        while (k + 1 < layout.runs.size() && layout.runs[k + 1].firstPlace <= place) ++k;
        const Run& at = layout.runs[k];
        const int64_t i = at.firstSample + (place - at.firstPlace);
        const int64_t runEnd = k + 1 < layout.runs.size() ? layout.runs[k + 1].firstSample : rows;
        // An index past its run's end is a filled gap and gets the lowest value. Places after the
        // data, in the last record, count as sampled and repeat the last value. With runs at
        // samples 0 and 2, places 0 and 17, and three rows, place 5 is a gap while place 18
        // repeats sample 2.
        const bool sampled = i < runEnd || place >= layout.places;
        const int64_t last = int64_t(s.count()) - 1;
        // The index is held at the series' last point, so a series that ended early stays at its
        // final value; an empty one gets the lowest value throughout.
        AppendBdfSample(record, sampled && last >= 0
                                    ? scales[p].digital(s.y(size_t(std::min(i, last))))
                                    : kDigitalMin);
      }
    }
    std::string tals = recordTals(r);
    // Only ever pads, because the size was measured with the same recordTals; zero bytes fill the
    // unused rest of an annotation signal.
    tals.resize(annotationBytes, '\0');
    record += tals;
    out.write(record);
    if (progress && r % 4096 == 0) progress(double(r) / double(records));
  }
  // Checked before the commit, so a file with a failed write is never committed.
  if (!out.ok()) {
    result.message = {KALVEN6_CAPTION("Caption", "Запись %1 не удалась: %2"),
                      {path, std::strerror(out.error())}};
    return result;
  }
  if (!file.commit()) {
    result.message = file.error();
    return result;
  }
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: сигналов %2, записей %3 по %4 с"),
                    {path, std::to_string(kSeriesCount), std::to_string(records),
                     BdfOnsetText(recordUnits).substr(1)}};
  if (!layout.continuous) result.message += KALVEN6_CAPTION("Caption", " в их времена");
  result.message += {KALVEN6_CAPTION("Caption", ", аннотаций %1"), {std::to_string(notes.size())}};
  if (clipped)
    result.message += KALVEN6_CAPTION("Caption", "; значения за пределами ±9999999 обрезаны");
  return result;
}

}  // namespace kalven6
