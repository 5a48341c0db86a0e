"""The kalven6 module against the station's own tools: a scripted night from the emulator,
replayed into a chart file, read by the module and compared with kalven6-chartfile's CSV, epoch
and summary exports of the same file."""

import os
import pathlib
import shutil
import subprocess

import numpy as np
import pandas as pd
import pytest

import kalven6

BUILD = pathlib.Path(os.environ.get("KALVEN6_BUILD_DIR", "build"))


def run(tool, *args, env=None):
    return subprocess.run([str(BUILD / tool), *map(str, args)], capture_output=True, text=True,
                          check=True, env=env)


def read_csv(path):
    return pd.read_csv(path, float_precision="round_trip", keep_default_na=False,
                       na_values=[""])


def offset_seconds(texts):
    """The offsets of ISO 8601 times with "+HH:MM" at their end."""
    sign = np.where(texts.str[-6] == "-", -1, 1)
    return sign * (texts.str[-5:-3].astype(int) * 3600 + texts.str[-2:].astype(int) * 60)


@pytest.fixture(scope="module")
def night(tmp_path_factory):
    """A 55-minute night, dated, with a frame lost in every 50."""
    d = tmp_path_factory.mktemp("night")
    env = dict(os.environ, TZ="Europe/Berlin")
    run("kalven6-emulator", "--night", "wake:5,nrem:40,rem:10", "--seed", "1", "--quiet",
        "--drop-frame-every", "50", "--start", "2026-12-16T22:30:00+01:00",
        "--write-capture", d / "night.bin", env=env)
    run("kalven6-replay", d / "night.bin", "--tee", d / "night.tee", env=env)
    run("kalven6-chartfile", d / "night.tee", "--csv", d / "night.csv")
    run("kalven6-chartfile", d / "night.tee", "--epochs", d / "epochs.csv")
    # A minute awake: no sleep period, so most figures are empty.
    run("kalven6-emulator", "--duration", "60", "--quiet", "--write-capture", d / "short.bin")
    run("kalven6-replay", d / "short.bin", "--tee", d / "short.tee")
    return d


def test_chart_equals_its_csv_export(night):
    chart = kalven6.read_chart(night / "night.tee")
    csv = read_csv(night / "night.csv")
    assert len(chart) == len(csv) > 50000
    for name, title in chart.titles.items():
        np.testing.assert_array_equal(chart[title], csv[title].to_numpy(), err_msg=title)
        assert chart[name] is chart[title]
    utc = pd.to_datetime(csv["datetime"], utc=True).dt.tz_localize(None).to_numpy()
    np.testing.assert_array_equal(chart.time, utc.astype("datetime64[ms]"))
    np.testing.assert_array_equal(chart.utc_offset(), offset_seconds(csv["datetime"]))
    local = pd.to_datetime(csv["datetime"].str[:-6]).to_numpy().astype("datetime64[ms]")
    np.testing.assert_array_equal(chart.local_time(), local)
    gaps = csv[csv["gap"].notna()]
    assert len(gaps) > 10
    assert chart.gaps["sample"].tolist() == gaps["sample"].tolist()
    assert chart.gaps["text"].tolist() == gaps["gap"].tolist()
    assert chart.segments["start"].tolist() == [pd.Timestamp("2026-12-16T21:30:00")]
    frame = chart.frame(titles=True)
    assert list(frame.columns) == ["time", "utc_offset", *chart.titles.values()]
    assert chart.metadata["path"] == str(night / "night.tee")


def test_capture_replayed_in_memory_equals_its_chart_file(night):
    replayed = kalven6.read_capture(night / "night.bin")
    saved = kalven6.read_chart(night / "night.tee")
    for name in saved.series:
        np.testing.assert_array_equal(replayed.series[name], saved.series[name], err_msg=name)
    np.testing.assert_array_equal(replayed.time, saved.time)
    pd.testing.assert_frame_equal(replayed.offsets, saved.offsets)
    pd.testing.assert_frame_equal(replayed.gaps, saved.gaps)
    assert replayed.metadata["captures"] == [str(night / "night.bin")]


def without_formula_guard(column):
    """The CSV writes a text beginning with "+" or "-" behind an apostrophe."""
    return column.str.replace("^'", "", regex=True)


def test_epochs_equal_the_epoch_csv(night):
    table = kalven6.epochs(night / "night.tee")
    csv = read_csv(night / "epochs.csv")
    assert list(table.columns) == ["start", "utc_offset", *csv.columns[1:]]
    assert len(table) == len(csv) == 110
    for column in ["samples", "coverage", "movement", "rem_mean", "rem_max", "inactive", "epoch",
                   "moving_bouts", "period"]:
        np.testing.assert_array_equal(table[column].to_numpy(float), csv[column].to_numpy(float),
                                      err_msg=column)
    for column in ["position", "position_name", "state"]:
        assert table[column].fillna("").tolist() == \
            without_formula_guard(csv[column].fillna("")).tolist(), column
    utc = pd.to_datetime(csv["start"], utc=True).dt.tz_localize(None).to_numpy()
    np.testing.assert_array_equal(table["start"].to_numpy(), utc.astype("datetime64[ms]"))
    np.testing.assert_array_equal(table["utc_offset"], offset_seconds(csv["start"]))
    assert set(table["state"]) == {"wake", "sleep", "rem"}


@pytest.mark.parametrize("threshold", [None, 400.0])
def test_summary_equals_the_tool_s(night, threshold):
    files = [night / "night.tee", night / "short.tee"]
    args = ["--rem-threshold", threshold] if threshold else []
    run("kalven6-chartfile", *files, "--summary", night / "summary.csv", *args)
    csv = read_csv(night / "summary.csv")
    table = kalven6.summary(files, rem_threshold=threshold)
    assert list(table.columns) == list(csv.columns)
    assert table["file"].tolist() == [str(f) for f in files]
    for column in ["start", "end", "sleep_onset", "final_wake"]:
        assert table[column].tolist() == [pd.Timestamp(t) for t in csv[column]], column
    for column in csv.columns[5:]:
        np.testing.assert_array_equal(table[column].to_numpy(float, na_value=np.nan),
                                      csv[column].to_numpy(float), err_msg=column)
    assert pd.isna(table.loc[1, "sleep_onset"]) and pd.isna(table.loc[1, "sleep_period_min"])
    assert table.loc[1, "awakenings"] is pd.NA


def test_damaged_and_missing_files_raise_the_station_s_message(night, tmp_path):
    damaged = tmp_path / "damaged.tee"
    shutil.copy(night / "night.tee", damaged)
    with open(damaged, "r+b") as f:
        f.seek(damaged.stat().st_size // 2)
        byte = f.read(1)
        f.seek(-1, os.SEEK_CUR)
        f.write(bytes([byte[0] ^ 0xFF]))
    refused = subprocess.run([str(BUILD / "kalven6-chartfile"), str(damaged), "--csv",
                              str(tmp_path / "out.csv")], capture_output=True, text=True)
    assert refused.returncode == 1
    message = refused.stderr.strip().removeprefix("kalven6-chartfile: ")
    assert str(damaged) in message
    for read in [kalven6.read_chart, kalven6.epochs, kalven6.summary]:
        with pytest.raises(kalven6.Error) as raised:
            read(damaged)
        assert str(raised.value) == message
    assert issubclass(kalven6.Error, ValueError)
    with pytest.raises(kalven6.Error, match="missing.bin"):
        kalven6.read_capture(tmp_path / "missing.bin")
