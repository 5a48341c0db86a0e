/*
 * Gathers a night's totals from the sample store and its epoch table into one NightReport, then
 * lays that out as tables and as text lines. MakeNightReport scores the night first, takes the
 * figures from that score, then walks the gaps, epochs and inactivity bouts, while RemHours and
 * ReportMarks build the rows per hour and per mark. The table functions only format what the
 * report holds, so a figure the night does not define stays an empty optional until it becomes an
 * empty cell. NightReportLines works from the finished tables.
 */
#include "chartfile/night_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/hex.h"
#include "base/stream_rate.h"
#include "chart/night_review_settings.h"
#include "chart/store_epochs.h"

namespace kalven6 {

namespace {

constexpr int64_t kHourMs = 3'600'000;

// Multiplies before dividing because a slot is 62.5 ms: 3 slots give 187, where a per-slot value
// cut to 62 would give 186.
int64_t SlotsMs(int64_t slots) {
  return slots * kFramePeriodMs / kSamplesPerFrame;
}

// The REM rows: a new one where the clock hour (the hour from the start without a date) or the
// UTC offset changes.
std::vector<RemHour> RemHours(const SeriesStore& store, const NightEpochs& epochs,
                              const std::optional<LocalInstant>& start,
                              const std::optional<double>& threshold) {
  // The accumulators below belong to the last row of hours: they fill as its epochs arrive and
  // become its figures only in close.
  std::vector<RemHour> hours;
  std::vector<double> means;
  double sum = 0.0;
  int64_t count = 0;
  int32_t above = 0;
  // Finishes the open row and resets the accumulators, so it has to run before a row is appended
  // and once more after the loop. A row is appended only together with an epoch that has REM
  // samples, so neither divisor is zero.
  const auto close = [&] {
    if (hours.empty()) return;
    RemHour& h = hours.back();
    // Weighted by samples, unlike the percentiles, which take one value per epoch: 480 samples
    // averaging 10 and 120 averaging 20 give 12, not 15.
    h.mean = sum / double(count);
    if (threshold) h.shareAbove = double(above) / double(h.epochs);
    std::sort(means.begin(), means.end());
    h.p50 = NearestRankPercentile(means, 50);
    h.p90 = NearestRankPercentile(means, 90);
    means.clear();
    sum = 0.0;
    count = 0;
    above = 0;
  };
  for (const Epoch& epoch : epochs.epochs()) {
    if (epoch.remSamples == 0) continue;
    RemHour row;
    // An epoch whose own time is unknown falls back to elapsed hours, even when the start is
    // known.
    const std::optional<LocalInstant> at = start ? EpochStartTime(store, epoch) : std::nullopt;
    if (at) {
      const int64_t offsetMs = int64_t(at->utcOffsetS) * 1000;
      const int64_t local = at->utcMs + offsetMs;
      // Integer division truncates toward zero, so a negative local time is shifted first to round
      // down: -1 gives the hour at -3,600,000, not 0. The hour is cut in local time and moved back
      // to UTC after, which keeps rows on the local clock's hours when the offset is not a whole
      // hour.
      const int64_t hourLocal = (local >= 0 ? local : local - (kHourMs - 1)) / kHourMs * kHourMs;
      row.start = LocalInstant{hourLocal - offsetMs, at->utcOffsetS};
      // For a recording begun at 22:30 the 22:00 row gets -1,800,000.
      row.elapsedMs = row.start->utcMs - start->utcMs;
    } else {
      // Hours count from slot 0 here: epoch 130 starts at 3,900,000 ms and falls in the hour at
      // 3,600,000.
      row.elapsedMs = SlotsMs(epoch.index * kEpochSlots) / kHourMs * kHourMs;
    }
    // Undated rows all have an empty start, so elapsedMs is what tells them apart.
    if (hours.empty() || hours.back().start != row.start ||
        hours.back().elapsedMs != row.elapsedMs) {
      close();
      hours.push_back(row);
    }
    RemHour& h = hours.back();
    ++h.epochs;
    sum += epoch.remSum;
    count += epoch.remSamples;
    means.push_back(epoch.remMean());
    if (threshold && epoch.remMean() > *threshold) ++above;
  }
  close();
  return hours;
}

std::vector<NightReportMark> ReportMarks(const SeriesStore& store, const NightEpochs& epochs,
                                         const std::optional<LocalInstant>& start) {
  const std::vector<Epoch>& all = epochs.epochs();
  std::vector<NightReportMark> marks;
  size_t e = 0;  // the last epoch with samples starting at or before the mark (marks in order)
  for (const ChartMark& mark : store.marks()) {
    // Resumes from the previous mark's epoch, so the list is not searched from its beginning for
    // each mark. Epochs without samples have a negative firstSample and are stepped over without
    // ending the search.
    for (size_t next = e; next < all.size(); ++next) {
      if (all[next].firstSample < 0) continue;
      if (all[next].firstSample > mark.sample) break;
      e = next;
    }
    NightReportMark m;
    m.text = mark.text;
    m.at = start ? store.timeAt(mark.sample) : std::nullopt;
    if (!all.empty()) {
      const Epoch& epoch = all[e];
      m.epoch = epoch.index;
      // Places the mark by its sample count from the epoch's first sample, held inside the epoch.
      // With 480 slots to an epoch, 16 samples into epoch 2 is slot 976, or 61,000 ms.
      const int64_t within =
          std::clamp<int64_t>(mark.sample - epoch.firstSample, 0, kEpochSlots - 1);
      m.elapsedMs = SlotsMs(epoch.index * kEpochSlots + within);
    }
    // The clock difference replaces the slot-based time when there is one. m.at is set only when
    // start is, so start can be read here.
    if (m.at) m.elapsedMs = m.at->utcMs - start->utcMs;
    marks.push_back(std::move(m));
  }
  return marks;
}

// The text goes in as an argument of "%1", so a mark's words or a position's name are not
// themselves used as the caption.
CaptionText Value(std::string text) {
  return {"%1", {std::move(text)}};
}

// to_chars ignores the locale, so the decimal separator is always a point. A value too long for
// the buffer, such as 1e80 with its 81 digits, gives "?".
std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Takes a fraction, not a percentage: 0.8734 reads "87.3 %".
CaptionText Percent(double share) {
  return Value(Fixed(share * 100.0, 1) + " %");
}

CaptionText When(const std::optional<LocalInstant>& at) {
  return at ? Value(ReportDateTime(*at))
            : CaptionText{KALVEN6_CAPTION("Caption", "дата неизвестна"), {}};
}

CaptionText Count(int64_t n) {
  return Value(std::to_string(n));
}

CaptionText Duration(int64_t ms, bool milliseconds = false) {
  return Value(ReportDuration(ms, milliseconds));
}

// Clock time where the date is known, else the time from the recording's start ("+01:10:00").
CaptionText Moment(const std::optional<LocalInstant>& at, int64_t elapsedMs) {
  if (at) return Value(ReportDateTime(*at));
  std::string elapsed = "+";
  elapsed += ReportDuration(elapsedMs);
  return Value(std::move(elapsed));
}

// Nothing where the night does not define a figure.
CaptionText Empty() {
  return Value({});
}

// show is called only for a present value, so a figure of zero is printed and only an undefined
// one leaves the cell blank.
template <typename T, typename Show>
CaptionText IfDefined(const std::optional<T>& value, Show show) {
  return value ? show(*value) : Empty();
}

NightReportTable FiguresTable(const NightReport& r) {
  NightReportTable t;
  t.title = KALVEN6_CAPTION("Caption", "Сон");
  const auto row = [&t](CaptionText caption, CaptionText value) {
    t.rows.push_back({std::move(caption), std::move(value)});
  };
  const auto named = [&row](const char* caption, CaptionText value) {
    row(CaptionText{caption, {}}, std::move(value));
  };
  const NightFigures& f = r.figures;
  const auto duration = [](int64_t ms) { return Duration(ms); };
  // The elapsed time decides whether there is a moment to show, so a sleep period in an undated
  // recording still appears, as "+hh:mm:ss".
  const auto moment = [&r](const std::optional<LocalInstant>& at,
                           const std::optional<int64_t>& ms) {
    return ms ? Moment(at, *ms) : Empty();
  };
  named(KALVEN6_CAPTION("Caption", "Засыпание"), moment(r.sleepOnset, f.sleepOnsetMs));
  named(KALVEN6_CAPTION("Caption", "Окончательное пробуждение"),
        moment(r.finalWake, f.finalWakeMs));
  named(KALVEN6_CAPTION("Caption", "Период сна"),
        f.sleepPeriodMs ? Duration(*f.sleepPeriodMs)
                        : CaptionText{KALVEN6_CAPTION("Caption", "период сна не найден"), {}});
  named(KALVEN6_CAPTION("Caption", "Общее время сна"), IfDefined(f.totalSleepMs, duration));
  named(KALVEN6_CAPTION("Caption", "Эффективность сна"), IfDefined(f.sleepEfficiency, Percent));
  named(KALVEN6_CAPTION("Caption", "Бодрствование после засыпания (WASO)"),
        IfDefined(f.wasoMs, duration));
  named(KALVEN6_CAPTION("Caption", "Пробуждения"), IfDefined(f.awakenings, Count));
  named(KALVEN6_CAPTION("Caption", "Латентность сна"), IfDefined(f.sleepLatencyMs, duration));
  named(KALVEN6_CAPTION("Caption", "Латентность REM"), IfDefined(f.remLatencyMs, duration));
  named(KALVEN6_CAPTION("Caption", "Время REM"), IfDefined(f.remMs, duration));
  named(KALVEN6_CAPTION("Caption", "Доля REM в общем времени сна"), IfDefined(f.remShare, Percent));
  named(KALVEN6_CAPTION("Caption", "Эпизоды REM"), IfDefined(f.remEpisodes, Count));
  // Unknown is caught before the lookup because positionNames holds only the known positions.
  const BodyPosition supine = r.score.supine;
  const std::string supineName =
      supine == BodyPosition::Unknown ? std::string() : r.positionNames[size_t(supine)];
  CaptionText supineCaption{KALVEN6_CAPTION("Caption", "Сон на спине"), {}};
  if (supine != BodyPosition::Unknown)
    supineCaption =
        r.supineNamed
            ? CaptionText{KALVEN6_CAPTION("Caption", "Сон на спине (%1)"), {supineName}}
            : CaptionText{KALVEN6_CAPTION("Caption", "Сон на спине (%1: дольше всего во сне)"),
                          {supineName}};
  // The time is derived from the share: 0.25 of 7 hours' sleep reads "01:45:00 (25.0 %)". Both
  // figures must be defined, or the cell stays empty.
  row(std::move(supineCaption),
      f.supineShare && f.totalSleepMs
          ? Value(ReportDuration(int64_t(std::llround(*f.supineShare * double(*f.totalSleepMs)))) +
                  " (" + Percent(*f.supineShare).text() + ")")
          : Empty());
  const std::string threshold = r.score.remThreshold ? Fixed(*r.score.remThreshold, 1) : "";
  named(KALVEN6_CAPTION("Caption", "Порог REM при оценке"),
        !r.score.remThresholdAutomatic
            ? CaptionText{KALVEN6_CAPTION("Caption", "%1, задан"), {threshold}}
        : r.score.remThreshold
            ? CaptionText{KALVEN6_CAPTION("Caption", "%1, автоматический"), {threshold}}
            : CaptionText{KALVEN6_CAPTION("Caption", "автоматический: не определён"), {}});
  named(KALVEN6_CAPTION("Caption", "Метод"), Value("van Hees et al. 2018"));
  return t;
}

NightReportTable SummaryTable(const NightReport& r) {
  NightReportTable t;
  t.title = KALVEN6_CAPTION("Caption", "Итоги");
  const auto row = [&t](const char* caption, CaptionText value) {
    t.rows.push_back({CaptionText{caption, {}}, std::move(value)});
  };
  row(KALVEN6_CAPTION("Caption", "Начало"), When(r.start));
  row(KALVEN6_CAPTION("Caption", "Конец"), When(r.end));
  row(KALVEN6_CAPTION("Caption", "Длительность"), Duration(r.durationMs));
  // Counts only samples present, while the duration above counts slots, gaps included.
  row(KALVEN6_CAPTION("Caption", "Записано"), Duration(SlotsMs(r.samples)));
  row(KALVEN6_CAPTION("Caption", "Покрытие"), Percent(r.coverage));
  row(KALVEN6_CAPTION("Caption", "Пропуски"), Count(r.gaps));
  row(KALVEN6_CAPTION("Caption", "Потеряно в пропусках"), Duration(r.gapLostMs, true));
  row(KALVEN6_CAPTION("Caption", "Самый долгий пропуск"), Duration(r.longestGapMs, true));
  row(KALVEN6_CAPTION("Caption", "Время в движении"), Duration(r.movingMs));
  row(KALVEN6_CAPTION("Caption", "Эпизоды движения"), Count(r.movementBouts));
  row(KALVEN6_CAPTION("Caption", "Устойчивая неподвижность"), Duration(r.inactiveMs));
  row(KALVEN6_CAPTION("Caption", "Эпизоды неподвижности"), Count(r.inactivityBouts));
  row(KALVEN6_CAPTION("Caption", "Самый долгий эпизод неподвижности"),
      Duration(r.longestInactiveMs));
  // Without a bout the start is empty and would read as an unknown date, so the row is left out.
  if (r.inactivityBouts > 0)
    row(KALVEN6_CAPTION("Caption", "Его начало"), When(r.longestInactiveStart));
  row(KALVEN6_CAPTION("Caption", "Порог неподвижности"),
      CaptionText{
          KALVEN6_CAPTION("Caption", "угол меняется меньше чем на %1° за %2 с"),
          {Fixed(r.inactivity.maxAngleChangeDeg, 1), std::to_string(r.inactivity.minDurationS)}});
  // This is the report's own threshold alone. The scoring may use the review's or an automatic
  // one, so "не задан" here can stand beside a number in the sleep table.
  row(KALVEN6_CAPTION("Caption", "Порог REM-индикатора"),
      r.remThreshold ? Value(Fixed(*r.remThreshold, 1))
                     : CaptionText{KALVEN6_CAPTION("Caption", "не задан"), {}});
  return t;
}

NightReportTable PositionTable(const NightReport& r) {
  NightReportTable t;
  t.title = KALVEN6_CAPTION("Caption", "Положение тела");
  t.columns = {KALVEN6_CAPTION("Caption", "Положение"), KALVEN6_CAPTION("Caption", "Время"),
               KALVEN6_CAPTION("Caption", "Доля записанного")};
  // Shares are of the time recorded, not of the duration, so gaps do not lower them. With nothing
  // recorded they are 0 instead of a division by zero.
  const int64_t recordedMs = SlotsMs(r.samples);
  const auto row = [&](CaptionText name, int64_t ms) {
    t.rows.push_back({std::move(name), Duration(ms),
                      Percent(recordedMs > 0 ? double(ms) / double(recordedMs) : 0.0)});
  };
  // Known positions get a row even at zero; the two rows after them appear only when they hold
  // time.
  for (int p = 0; p < kPositionCount; ++p) row(Value(r.positionNames[size_t(p)]), r.positionMs[p]);
  if (r.unknownPositionMs > 0)
    row(CaptionText{KALVEN6_CAPTION("Caption", "не определено"), {}}, r.unknownPositionMs);
  if (r.settlingMs > 0)
    row(CaptionText{KALVEN6_CAPTION("Caption", "фильтры устанавливаются"), {}}, r.settlingMs);
  return t;
}

NightReportTable RemTable(const NightReport& r) {
  NightReportTable t;
  t.title = KALVEN6_CAPTION("Caption", "REM-индикатор по часам");
  t.columns = {KALVEN6_CAPTION("Caption", "Час"), KALVEN6_CAPTION("Caption", "Эпох"),
               KALVEN6_CAPTION("Caption", "Среднее")};
  if (r.remThreshold) {
    t.columns.push_back(KALVEN6_CAPTION("Caption", "Эпох выше порога"));
  } else {
    t.columns.push_back(KALVEN6_CAPTION("Caption", "P50 эпох"));
    t.columns.push_back(KALVEN6_CAPTION("Caption", "P90 эпох"));
  }
  for (const RemHour& h : r.remHours) {
    std::vector<CaptionText> row = {Moment(h.start, h.elapsedMs), Count(h.epochs),
                                    Value(Fixed(h.mean, 1))};
    // RemHours sets shareAbove in each row exactly when it is given a threshold, and
    // MakeNightReport stores that same threshold in the report. The cells therefore match the
    // headings: four columns with a threshold, five without.
    if (h.shareAbove) {
      row.push_back(Percent(*h.shareAbove));
    } else {
      row.push_back(Value(Fixed(h.p50, 1)));
      row.push_back(Value(Fixed(h.p90, 1)));
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

NightReportTable MarkTable(const NightReport& r) {
  NightReportTable t;
  t.title = KALVEN6_CAPTION("Caption", "Отметки");
  t.columns = {KALVEN6_CAPTION("Caption", "Время"), KALVEN6_CAPTION("Caption", "Текст")};
  for (const NightReportMark& m : r.marks)
    t.rows.push_back({Moment(m.at, m.elapsedMs), Value(m.text)});
  return t;
}

}  // namespace

std::string ReportDateTime(const LocalInstant& at) {
  // "2026-12-16T22:30:05.123+01:00": the date, the time to the second and the offset.
  const std::string iso = FormatLocalInstant(at);
  // The cuts rely on fixed widths: characters 0-9 are the date, 11-18 the time, and the offset
  // starts at 23, after the milliseconds.
  return iso.substr(0, 10) + " " + iso.substr(11, 8) + " " + iso.substr(23);
}

// A negative duration counts as zero, and hours are not wrapped into days: 93,784,005 ms reads
// "26:03:04", or "26:03:04.005" with milliseconds.
std::string ReportDuration(int64_t ms, bool milliseconds) {
  const int64_t s = std::max<int64_t>(ms, 0) / 1000;
  std::string out;
  AppendDecimal(out, uint64_t(s / 3600), 2);
  out.push_back(':');
  AppendDecimal(out, uint64_t(s / 60 % 60), 2);
  out.push_back(':');
  AppendDecimal(out, uint64_t(s % 60), 2);
  if (milliseconds) {
    out.push_back('.');
    AppendDecimal(out, uint64_t(std::max<int64_t>(ms, 0) % 1000), 3);
  }
  return out;
}

NightReport MakeNightReport(const SeriesStore& store, const NightEpochs& epochs,
                            const NightReportOptions& options) {
  NightReport r;
  // The report's threshold wins over the review's; with neither, an empty one is passed on. The
  // score has to be made before FiguresOf, which reads it.
  r.score = ScoreNight(epochs, ScoringOptionsOf(options.remThreshold ? options.remThreshold
                                                                     : options.reviewRemThreshold,
                                                options.positionNames));
  r.figures = FiguresOf(epochs, r.score);
  // Asks the names as given in the options, since r.positionNames gets codes in place of the empty
  // ones.
  r.supineNamed = SupinePosition(options.positionNames).has_value();
  r.remThreshold = options.remThreshold;
  r.inactivity = epochs.settings();
  for (int p = 0; p < kPositionCount; ++p) {
    const std::string& name = options.positionNames[size_t(p)];
    r.positionNames[size_t(p)] = name.empty() ? PositionCode(BodyPosition(p)) : name;
  }
  // An empty chart leaves start and end unset, and the guard keeps timeAt from being asked for
  // sample -1.
  const int64_t count = EpochSampleRange(store);
  if (count > 0) {
    r.start = store.timeAt(0);
    r.end = store.timeAt(count - 1);
  }
  if (r.start && r.figures.sleepOnsetMs && r.figures.finalWakeMs) {
    r.sleepOnset = NightTimeAt(store, epochs, *r.figures.sleepOnsetMs);
    r.finalWake = NightTimeAt(store, epochs, *r.figures.finalWakeMs);
  }
  r.spannedSlots = epochs.lastSlot() + 1;
  r.durationMs = SlotsMs(r.spannedSlots);
  // A gap with a negative lostMs is still counted but adds no time, and the longest gap starts
  // from 0, so it cannot go below that.
  for (const ChartGap& gap : store.gaps()) {
    ++r.gaps;
    r.gapLostMs += std::max<int64_t>(gap.lostMs, 0);
    r.longestGapMs = std::max(r.longestGapMs, gap.lostMs);
  }
  // Summed in samples and converted once after the loop: two epochs with 3 settling samples each
  // give 375 ms, not 187 + 187.
  int64_t settling = 0;
  for (const Epoch& epoch : epochs.epochs()) {
    r.samples += epoch.samples;
    r.movingMs += SlotsMs(epoch.moving);
    r.movementBouts += epoch.boutStarts;
    settling += epoch.settling;
    // Settling samples are taken out before the rest is credited to the epoch's position, so no
    // sample is counted in both.
    const int64_t settledMs = SlotsMs(epoch.samples - epoch.settling);
    const BodyPosition position = epoch.position();
    // Unknown has a total of its own because it is no valid index into positionMs.
    if (position == BodyPosition::Unknown)
      r.unknownPositionMs += settledMs;
    else
      r.positionMs[size_t(position)] += settledMs;
  }
  r.settlingMs = SlotsMs(settling);
  r.coverage = r.spannedSlots > 0 ? double(r.samples) / double(r.spannedSlots) : 0.0;
  for (const InactivityBout& bout : epochs.inactivityBouts()) {
    const int64_t ms = SlotsMs(bout.endSlot - bout.firstSlot);
    ++r.inactivityBouts;
    r.inactiveMs += ms;
    // The strict comparison keeps the earliest of equally long bouts, and its start is replaced
    // together with its length.
    if (ms > r.longestInactiveMs) {
      r.longestInactiveMs = ms;
      r.longestInactiveStart =
          r.start ? NightTimeAt(store, epochs, SlotsMs(bout.firstSlot)) : std::nullopt;
    }
  }
  // Passes the report's own threshold, not the review's fallback, so a review threshold alone
  // still gives percentiles in the hourly rows.
  r.remHours = RemHours(store, epochs, r.start, options.remThreshold);
  r.marks = ReportMarks(store, epochs, r.start);
  return r;
}

std::vector<NightReportTable> NightReportTables(const NightReport& report) {
  std::vector<NightReportTable> tables = {FiguresTable(report), SummaryTable(report),
                                          PositionTable(report), RemTable(report)};
  if (!report.marks.empty()) tables.push_back(MarkTable(report));
  return tables;
}

std::vector<std::string> NightReportLines(const NightReport& report) {
  std::vector<std::string> lines;
  // Takes the text conversion as a parameter because headings are plain captions and cells are
  // CaptionText. An empty value keeps its separator, so the row ends in " | ".
  const auto joined = [&lines](const auto& cells, auto text) {
    std::string line;
    for (const auto& cell : cells) {
      if (!line.empty()) line += " | ";
      line += text(cell);
    }
    lines.push_back(std::move(line));
  };
  for (const NightReportTable& table : NightReportTables(report)) {
    if (!lines.empty()) lines.emplace_back();
    lines.emplace_back(table.title);
    // Tables of caption and value have no headings; joining none would add a blank line, which is
    // what separates tables.
    if (!table.columns.empty())
      joined(table.columns, [](const char* caption) { return std::string(caption); });
    for (const std::vector<CaptionText>& row : table.rows)
      joined(row, [](const CaptionText& cell) { return cell.text(); });
  }
  return lines;
}

}  // namespace kalven6
