// kalven6._core: the station's own readers for Python. A chart file is read by the chart file
// reader, a capture replayed through the receive road into a chart, a night's epochs and figures
// taken from its scoring, and every time from the store's one sample->time mapping; this file
// parses no format, it only hands the results over as numpy arrays and plain values
// (kalven6/__init__.py makes pandas tables of them). A refusal of the core is raised as
// kalven6.Error (a ValueError) with the core's words.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/series_table.h"
#include "chart/chart.h"
#include "chart/night_review_settings.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_file.h"
#include "chartfile/epoch_csv.h"
#include "signal/capture_list.h"
#include "signal/capture_replay.h"
#include "signal/night_scoring.h"

namespace py = pybind11;

namespace {

using namespace kalven6;

// What the core refused, in its words; raised in Python as kalven6.Error.
struct CoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// numpy's "not a time" in datetime64[ms].
constexpr int64_t kNaT = std::numeric_limits<int64_t>::min();

// An array over `values` without a copy: the array owns them from now on.
template <typename T>
py::array Owned(std::vector<T>&& values, const py::dtype& dtype) {
  auto* held = new std::vector<T>(std::move(values));
  const py::capsule owner(held, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array(dtype, {py::ssize_t(held->size())}, {py::ssize_t(sizeof(T))}, held->data(),
                   owner);
}
template <typename T>
py::array Owned(std::vector<T>&& values) {
  return Owned(std::move(values), py::dtype::of<T>());
}
py::array Instants(std::vector<int64_t>&& utcMs) {
  return Owned(std::move(utcMs), py::dtype("datetime64[ms]"));
}

// Every sample's UTC instant (NaT where its date is unknown) and the UTC offsets in force, as
// runs: from sample offsetFrom[k] on, offsetS[k] seconds (0 where the date is unknown).
struct SampleTimes {
  std::vector<int64_t> utcMs;
  std::vector<int64_t> offsetFrom;
  std::vector<int32_t> offsetS;
};

SampleTimes TimesOf(const SeriesStore& store, int64_t samples) {
  SampleTimes t;
  t.utcMs.resize(size_t(samples));
  for (int64_t i = 0; i < samples; ++i) {
    const std::optional<LocalInstant> at = store.timeAt(i);
    t.utcMs[size_t(i)] = at ? at->utcMs : kNaT;
    const int32_t offset = at ? at->utcOffsetS : 0;
    if (t.offsetS.empty() || t.offsetS.back() != offset) {
      t.offsetFrom.push_back(i);
      t.offsetS.push_back(offset);
    }
  }
  return t;
}

py::object InstantOrNone(const std::optional<LocalInstant>& at) {
  if (!at) return py::none();
  return py::make_tuple(at->utcMs, at->utcOffsetS);
}

// The marks, segments and gaps of `store`, and its series' names and titles, as columns.
void PutStoreTables(py::dict& out, const SeriesStore& store) {
  const std::vector<ChartMark>& marks = store.marks();
  std::vector<int64_t> markSample, markUtc;
  std::vector<int32_t> markOffset;
  py::list markText;
  for (const ChartMark& m : marks) {
    const std::optional<LocalInstant> at = store.timeAt(m.sample);
    markSample.push_back(m.sample);
    markUtc.push_back(at ? at->utcMs : kNaT);
    markOffset.push_back(at ? at->utcOffsetS : 0);
    markText.append(py::str(m.text));
  }
  py::dict markColumns;
  markColumns["sample"] = Owned(std::move(markSample));
  markColumns["time"] = Instants(std::move(markUtc));
  markColumns["utc_offset"] = Owned(std::move(markOffset));
  markColumns["text"] = markText;
  out["marks"] = markColumns;

  std::vector<int64_t> segmentFirst, segmentUtc;
  std::vector<int32_t> segmentOffset;
  py::list segmentZone;
  for (const RecordingSegment& s : store.segments()) {
    segmentFirst.push_back(s.firstSample);
    segmentUtc.push_back(s.start ? s.start->utcMs : kNaT);
    segmentOffset.push_back(s.start ? s.start->utcOffsetS : 0);
    segmentZone.append(py::str(s.zone));
  }
  py::dict segmentColumns;
  segmentColumns["first_sample"] = Owned(std::move(segmentFirst));
  segmentColumns["start"] = Instants(std::move(segmentUtc));
  segmentColumns["utc_offset"] = Owned(std::move(segmentOffset));
  segmentColumns["zone"] = segmentZone;
  out["segments"] = segmentColumns;

  std::vector<int64_t> gapSample, gapLost;
  py::list gapText;
  for (const ChartGap& g : store.gaps()) {
    gapSample.push_back(g.sample);
    gapLost.push_back(g.lostMs);
    gapText.append(py::str(g.text));
  }
  py::dict gapColumns;
  gapColumns["sample"] = Owned(std::move(gapSample));
  gapColumns["text"] = gapText;
  gapColumns["lost_ms"] = Owned(std::move(gapLost));
  out["gaps"] = gapColumns;

  py::list names, titles;
  for (int p = 0; p < kSeriesCount; ++p) {
    names.append(py::str(kSeriesTable[size_t(p)].name));
    titles.append(py::str(store.style(p).title));
  }
  out["names"] = names;
  out["titles"] = titles;
}

void PutTimes(py::dict& out, SampleTimes&& times) {
  out["time"] = Instants(std::move(times.utcMs));
  py::dict offsets;
  offsets["first_sample"] = Owned(std::move(times.offsetFrom));
  offsets["utc_offset"] = Owned(std::move(times.offsetS));
  out["offsets"] = offsets;
}

// A chart as its file holds it. The series' points move into their arrays without a copy; a
// store of Series16 alone (its time labels), the gaps, marks and segments gives the times.
py::dict ReadChart(const std::string& given) {
  const std::string path = ChartFilePath(given);
  ChartFileRead read;
  SampleCount count;
  SeriesStore store(count);
  SampleTimes times;
  {
    const py::gil_scoped_release unlocked;
    read = ReadChartFile(path);
    if (read.chart) {
      LoadedChart& chart = *read.chart;
      LoadedSeries& s16 = chart.series[PosSeries16];
      store.editSeries(PosSeries16).assign(s16.y, s16.labelKind, s16.labels);
      s16.labels = {};
      size_t longest = 0;
      for (int p = 0; p < kSeriesCount; ++p) {
        store.setStyle(p, chart.series[size_t(p)].style);
        longest = std::max(longest, chart.series[size_t(p)].y.size());
      }
      store.setGaps(chart.gaps);
      store.setMarks(chart.marks);
      // As the import takes it: a chart that does not say when it was recorded is one segment
      // of unknown date.
      std::vector<RecordingSegment> segments = chart.segments;
      if (segments.empty()) segments.push_back({0, std::nullopt});
      store.setSegments(std::move(segments));
      times = TimesOf(store, int64_t(longest));
    }
  }
  if (!read.chart) throw CoreError(read.error.text());
  LoadedChart& chart = *read.chart;
  py::dict out;
  py::list series;
  py::list visible;
  for (int p = 0; p < kSeriesCount; ++p) {
    series.append(Owned(std::move(chart.series[size_t(p)].y)));
    visible.append(chart.series[size_t(p)].visible);
  }
  out["series"] = series;
  PutTimes(out, std::move(times));
  PutStoreTables(out, store);
  py::dict meta;
  meta["path"] = read.path;
  meta["version"] = read.version;
  meta["station"] = read.station;
  meta["bytes"] = read.bytes;
  meta["series_loaded"] = chart.seriesLoaded;
  meta["visible"] = visible;
  meta["bottom_axis"] = py::make_tuple(chart.bottom.min, chart.bottom.max);
  meta["left_axis"] = py::make_tuple(chart.left.min, chart.left.max);
  meta["cursor"] = py::make_tuple(chart.cursorX, chart.cursorY);
  out["metadata"] = meta;
  return out;
}

// A night's captures replayed through the receive road into a chart, as the replay tool does.
py::dict ReadCapture(const std::vector<std::string>& paths) {
  SampleCount count;
  Chart chart(count);
  std::vector<std::string> status;
  std::vector<std::string> order;
  std::optional<CaptionMessage> refused;
  SampleTimes times;
  std::array<std::vector<double>, kSeriesCount> ys;
  {
    const py::gil_scoped_release unlocked;
    std::vector<CaptureInput> captures;
    refused = OpenCaptureList(paths, std::nullopt, captures);
    if (!refused) {
      for (const CaptureInput& c : captures) order.push_back(c.path);
      chart.store().BeginSegment(captures.front().start, captures.front().zone);
      CaptureReplay replay(chart.store(),
                           [&status](const std::string& line) { status.push_back(line); });
      refused = replay.Run(std::move(captures));
      count.GlobalDataLen = replay.sampleCount().GlobalDataLen;
    }
    if (!refused) {
      SeriesStore& store = chart.store();
      size_t longest = 0;
      for (int p = 0; p < kSeriesCount; ++p) longest = std::max(longest, store.series(p).count());
      times = TimesOf(store, int64_t(longest));
      // Series by series, each freed once copied, so the copy costs one series at most.
      for (int p = 0; p < kSeriesCount; ++p) {
        const ChartSeries& s = store.series(p);
        ys[size_t(p)].resize(s.count());
        for (size_t i = 0; i < s.count(); ++i) ys[size_t(p)][i] = s.y(i);
        if (p != PosSeries16) store.editSeries(p).clear();
      }
    }
  }
  if (refused) throw CoreError(refused->text());
  py::dict out;
  py::list series;
  for (std::vector<double>& y : ys) series.append(Owned(std::move(y)));
  out["series"] = series;
  PutTimes(out, std::move(times));
  PutStoreTables(out, chart.store());
  py::dict meta;
  meta["captures"] = order;
  meta["status"] = status;
  out["metadata"] = meta;
  return out;
}

PositionNames NamesOf(const std::optional<std::vector<std::string>>& given) {
  PositionNames names;
  if (!given) return names;
  if (given->size() != names.size())
    throw CoreError("positions: six names are wanted (+X, -X, +Y, -Y, +Z, -Z), got " +
                    std::to_string(given->size()));
  std::copy(given->begin(), given->end(), names.begin());
  return names;
}

// A chart file's night as the tools read it: imported into a chart, its epoch table and scoring.
struct ScoredNight {
  SampleCount count;
  Chart chart{count};
  NightEpochs epochs;
  NightScore score;
};

// The epoch table with the epoch CSV's columns (chartfile/epoch_csv.h): a measure without samples
// is NaN, the state of an epoch without samples None, the start NaT when the date is unknown.
py::dict Epochs(const std::string& path, std::optional<double> remThreshold,
                std::optional<std::vector<std::string>> positions) {
  const PositionNames names = NamesOf(positions);
  std::unique_ptr<ScoredNight> night;
  ChartFileResult failure;
  {
    const py::gil_scoped_release unlocked;
    night = std::make_unique<ScoredNight>();
    failure = ImportChartFile(night->chart, ChartFilePath(path));
    if (failure.ok) {
      night->epochs = EpochsOf(night->chart.store());
      night->score = ScoreNight(night->epochs, ScoringOptionsOf(remThreshold, names));
    }
  }
  if (!failure.ok) throw CoreError(failure.message.text());
  const std::vector<Epoch>& epochs = night->epochs.epochs();
  const NightScore& score = night->score;
  const size_t n = epochs.size();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<int64_t> start(n), samples(n), epochIndex(n), bouts(n);
  std::vector<int32_t> offset(n);
  std::vector<double> coverage(n), movement(n), remMean(n), remMax(n);
  std::vector<int8_t> inactive(n), period(n);
  py::list position, positionName, state;
  for (size_t k = 0; k < n; ++k) {
    const Epoch& e = epochs[k];
    const std::optional<LocalInstant> at = EpochStartTime(night->chart.store(), e);
    start[k] = at ? at->utcMs : kNaT;
    offset[k] = at ? at->utcOffsetS : 0;
    samples[k] = e.samples;
    coverage[k] = e.coverage();
    movement[k] = e.movementSamples > 0 ? e.movement() : nan;
    remMean[k] = e.remSamples > 0 ? e.remMean() : nan;
    remMax[k] = e.remSamples > 0 ? e.remMax : nan;
    const BodyPosition p = e.position();
    position.append(p == BodyPosition::Unknown ? py::object(py::none())
                                               : py::object(py::str(PositionCode(p))));
    inactive[k] = e.inactive ? 1 : 0;
    epochIndex[k] = e.index;
    bouts[k] = e.boutStarts;
    if (p == BodyPosition::Unknown) {
      positionName.append(py::none());
    } else {
      const std::string& name = names[size_t(p)];
      positionName.append(py::str(name.empty() ? PositionCode(p) : name));
    }
    period[k] = score.period && score.period->contains(e.index) ? 1 : 0;
    const EpochState s = score.states[size_t(e.index)];
    state.append(s == EpochState::None ? py::object(py::none())
                                       : py::object(py::str(EpochStateCode(s))));
  }
  py::dict out;
  out["start"] = Instants(std::move(start));
  out["utc_offset"] = Owned(std::move(offset));
  out["samples"] = Owned(std::move(samples));
  out["coverage"] = Owned(std::move(coverage));
  out["movement"] = Owned(std::move(movement));
  out["rem_mean"] = Owned(std::move(remMean));
  out["rem_max"] = Owned(std::move(remMax));
  out["position"] = position;
  out["inactive"] = Owned(std::move(inactive));
  out["epoch"] = Owned(std::move(epochIndex));
  out["moving_bouts"] = Owned(std::move(bouts));
  out["position_name"] = positionName;
  out["period"] = Owned(std::move(period));
  out["state"] = state;
  if (score.remThreshold) out["rem_threshold"] = *score.remThreshold;
  return out;
}

py::object Minutes(const std::optional<int64_t>& ms) {
  if (!ms) return py::float_(std::numeric_limits<double>::quiet_NaN());
  return py::float_(double(*ms) / 60'000.0);
}
py::object Share(const std::optional<double>& share, double scale) {
  return py::float_(share ? *share * scale : std::numeric_limits<double>::quiet_NaN());
}
py::object Count(const std::optional<int64_t>& n) {
  return n ? py::object(py::int_(*n)) : py::object(py::none());
}

// One row per night with the summary's columns (chartfile/night_summary.h): times as
// (utc ms, offset s) or None, minutes and shares as numbers (NaN where the night does not define
// them), counts as int or None. A file that cannot be read fails the whole with its message.
py::list Summary(const std::vector<std::string>& files, std::optional<double> remThreshold,
                 std::optional<std::vector<std::string>> positions) {
  const PositionNames names = NamesOf(positions);
  py::list rows;
  for (const std::string& file : files) {
    std::unique_ptr<ScoredNight> night;
    ChartFileResult failure;
    NightFigures f;
    std::array<std::optional<LocalInstant>, 4> times;
    {
      const py::gil_scoped_release unlocked;
      night = std::make_unique<ScoredNight>();
      failure = ImportChartFile(night->chart, ChartFilePath(file));
      if (failure.ok) {
        const SeriesStore& store = night->chart.store();
        night->epochs = EpochsOf(store);
        night->score = ScoreNight(night->epochs, ScoringOptionsOf(remThreshold, names));
        f = FiguresOf(night->epochs, night->score);
        const int64_t samples = EpochSampleRange(store);
        if (samples > 0) times = {store.timeAt(0), store.timeAt(samples - 1)};
        if (f.sleepOnsetMs) times[2] = NightTimeAt(store, night->epochs, *f.sleepOnsetMs);
        if (f.finalWakeMs) times[3] = NightTimeAt(store, night->epochs, *f.finalWakeMs);
      }
    }
    if (!failure.ok) throw CoreError(failure.message.text());
    py::dict row;
    row["file"] = file;
    row["start"] = InstantOrNone(times[0]);
    row["end"] = InstantOrNone(times[1]);
    row["sleep_onset"] = InstantOrNone(times[2]);
    row["final_wake"] = InstantOrNone(times[3]);
    row["sleep_period_min"] = Minutes(f.sleepPeriodMs);
    row["total_sleep_min"] = Minutes(f.totalSleepMs);
    row["sleep_efficiency"] = Share(f.sleepEfficiency, 1.0);
    row["waso_min"] = Minutes(f.wasoMs);
    row["awakenings"] = Count(f.awakenings);
    row["sleep_latency_min"] = Minutes(f.sleepLatencyMs);
    row["rem_latency_min"] = Minutes(f.remLatencyMs);
    row["rem_min"] = Minutes(f.remMs);
    row["rem_pct"] = Share(f.remShare, 100.0);
    row["rem_episodes"] = Count(f.remEpisodes);
    row["supine_pct"] = Share(f.supineShare, 100.0);
    rows.append(row);
  }
  return rows;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The KALVEN6 station's readers: chart files, captures, epochs, night summaries.";
  py::register_exception<CoreError>(m, "Error", PyExc_ValueError);
  m.def("read_chart", &ReadChart, py::arg("path"));
  m.def("read_capture", &ReadCapture, py::arg("paths"));
  m.def("epochs", &Epochs, py::arg("path"), py::arg("rem_threshold") = py::none(),
        py::arg("positions") = py::none());
  m.def("summary", &Summary, py::arg("paths"), py::arg("rem_threshold") = py::none(),
        py::arg("positions") = py::none());
}
