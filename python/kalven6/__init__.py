"""The KALVEN6 station's recordings in Python.

Chart files, captures, epoch tables and night summaries are read by the station's own code (the
extension ``kalven6._core``, the core's readers); this package only arranges what they give as
numpy arrays and pandas tables.

Times are numpy ``datetime64[ms]`` in UTC (NaT where a recording does not know its date) with
the UTC offset in force beside them in seconds, so local time is ``time + offset``; the summary's
few times are pandas Timestamps with their own fixed offset.

A file the station refuses raises ``kalven6.Error`` (a ValueError) with the station's message.
"""

import datetime as _datetime

import numpy as _np
import pandas as _pd

from . import _core
from ._core import Error

__all__ = ["Chart", "Error", "read_chart", "read_capture", "epochs", "summary"]


class Chart:
    """A chart: sixteen series, every sample's time, marks, segments, gaps and metadata.

    ``series`` maps the series' names in list order ("Series16", "Series13", "Series1", ...) to
    float64 arrays; ``titles`` maps each name to the chart's title for it ("S16 -VCNL-RealT").
    ``chart["Series5"]`` and ``chart["S5-VCNL-LowPass"]`` are the same array.
    ``time``: every sample's UTC instant (datetime64[ms], NaT where the date is unknown), from
    the station's one sample->time mapping; ``offsets``: the UTC offset in force (seconds) from
    ``first_sample`` on, one row per change; ``utc_offset()`` and ``local_time()`` expand them.
    ``marks`` (sample, time, utc_offset, text), ``segments`` (first_sample, start, utc_offset,
    zone) and ``gaps`` (sample, text, lost_ms) are DataFrames; ``metadata`` a dict.
    """

    def __init__(self, raw):
        self.series = dict(zip(raw["names"], raw["series"]))
        self.titles = dict(zip(raw["names"], raw["titles"]))
        self.time = raw["time"]
        self.offsets = _pd.DataFrame(raw["offsets"])
        self.marks = _pd.DataFrame(raw["marks"])
        self.segments = _pd.DataFrame(raw["segments"])
        self.gaps = _pd.DataFrame(raw["gaps"])
        self.metadata = raw["metadata"]

    def __len__(self):
        return len(self.time)

    def __getitem__(self, key):
        if key in self.series:
            return self.series[key]
        for name, title in self.titles.items():
            if title == key:
                return self.series[name]
        raise KeyError(key)

    def utc_offset(self):
        """The UTC offset of every sample in seconds (int32; 0 where the date is unknown)."""
        first = self.offsets["first_sample"].to_numpy()
        lengths = _np.diff(_np.append(first, len(self.time)))
        return _np.repeat(self.offsets["utc_offset"].to_numpy(), lengths)

    def local_time(self):
        """Every sample's local date and time as the station shows it (datetime64[ms])."""
        return self.time + self.utc_offset().astype("timedelta64[s]")

    def frame(self, titles=False):
        """The samples as a DataFrame (a copy): time, utc_offset and the sixteen series in list
        order, named by series name or, with ``titles=True``, by the chart's titles."""
        columns = {"time": self.time, "utc_offset": self.utc_offset()}
        n = len(self.time)
        for name, values in self.series.items():
            if len(values) < n:  # a chart whose series differ in length (an imported CSV)
                values = _np.concatenate([values, _np.full(n - len(values), _np.nan)])
            columns[self.titles[name] if titles else name] = values
        return _pd.DataFrame(columns)


def read_chart(path):
    """Reads a chart file (".tee" added to a name without an extension) as the station loads it."""
    return Chart(_core.read_chart(str(path)))


def read_capture(paths):
    """Replays a capture, or a night's captures (joined in the order they were recorded), through
    the station's receive road in memory, into a Chart. ``metadata["status"]`` holds the replay's
    status lines, ``metadata["captures"]`` the captures in the order replayed."""
    if isinstance(paths, (str, bytes)) or not hasattr(paths, "__iter__"):
        paths = [paths]
    return Chart(_core.read_capture([str(p) for p in paths]))


_EPOCH_COLUMNS = ["start", "utc_offset", "samples", "coverage", "movement", "rem_mean", "rem_max",
                  "position", "inactive", "epoch", "moving_bouts", "position_name", "period",
                  "state"]


def epochs(path, rem_threshold=None, positions=None):
    """The night's 30-second epochs with the epoch CSV's columns (kalven6-chartfile --epochs),
    ``start`` as datetime64[ms] UTC with ``utc_offset`` (seconds) beside it. A measure without
    samples is NaN, ``state`` and the positions of an epoch without them None. ``rem_threshold``
    replaces the automatic one; ``positions`` names the six positions (+X, -X, +Y, -Y, +Z, -Z).
    The threshold used is in ``frame.attrs["rem_threshold"]`` (absent when there is none)."""
    raw = _core.epochs(str(path), rem_threshold, positions)
    frame = _pd.DataFrame({name: raw[name] for name in _EPOCH_COLUMNS})
    if "rem_threshold" in raw:
        frame.attrs["rem_threshold"] = raw["rem_threshold"]
    return frame


_SUMMARY_TIMES = ["start", "end", "sleep_onset", "final_wake"]
_SUMMARY_COUNTS = ["awakenings", "rem_episodes"]


def _timestamp(value):
    if value is None:
        return _pd.NaT
    utc_ms, offset_s = value
    zone = _datetime.timezone(_datetime.timedelta(seconds=offset_s))
    return _pd.Timestamp(utc_ms, unit="ms", tz="UTC").tz_convert(zone)


def summary(paths, rem_threshold=None, positions=None):
    """One row per night with the columns of kalven6-chartfile --summary, in the order given:
    times as Timestamps with their UTC offset (NaT when the date is unknown or the night has
    none), minutes and shares as floats and counts as Int64, NaN/NA where the night does not
    define a figure. A file that cannot be read raises Error naming it, and nothing is returned."""
    if isinstance(paths, (str, bytes)) or not hasattr(paths, "__iter__"):
        paths = [paths]
    rows = _core.summary([str(p) for p in paths], rem_threshold, positions)
    frame = _pd.DataFrame(rows, columns=[
        "file", "start", "end", "sleep_onset", "final_wake", "sleep_period_min",
        "total_sleep_min", "sleep_efficiency", "waso_min", "awakenings", "sleep_latency_min",
        "rem_latency_min", "rem_min", "rem_pct", "rem_episodes", "supine_pct"])
    for column in _SUMMARY_TIMES:
        frame[column] = _pd.Series([_timestamp(v) for v in frame[column]], dtype=object)
    for column in _SUMMARY_COUNTS:
        frame[column] = frame[column].astype("Int64")
    return frame
