#!/usr/bin/env python3
"""Times kalven6.read_chart on a week-long chart file and measures the memory it takes.

The file is a week's emulator capture (9,676,800 samples per series, dated from 23:00 on
2026-10-22) replayed by kalven6-replay --tee. A fresh interpreter with numpy, pandas and kalven6
imported then reads it: the wall and CPU time of read_chart (the first read, and the best of
three), and the growth of its peak resident memory against the series' own bytes
(samples x 16 x 8 B). Targets: at most 2 s and 1.2 x. Making the file needs
about 2 GB of memory, 1 GB of disk and a few minutes.

Usage: bench/python_read_chart.py [BUILD_DIR]   (a Release build with the module; default build)
"""

import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

MEASURE = r"""
import json, resource, sys, time
import numpy, pandas, kalven6

def peak():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024

def cpu():
    r = resource.getrusage(resource.RUSAGE_SELF)
    return r.ru_utime + r.ru_stime

before = peak()
c0, t0 = cpu(), time.perf_counter()
chart = kalven6.read_chart(sys.argv[1])
first = time.perf_counter() - t0
first_cpu = cpu() - c0
growth = peak() - before
samples = len(chart)
offsets = len(chart.offsets)
del chart
times, cpus = [first], [first_cpu]
for _ in range(2):
    c0, t0 = cpu(), time.perf_counter()
    chart = kalven6.read_chart(sys.argv[1])
    times.append(time.perf_counter() - t0)
    cpus.append(cpu() - c0)
    del chart
print(json.dumps({"samples": samples, "offset_runs": offsets, "first_s": first,
                  "best_s": min(times), "first_cpu_s": first_cpu,
                  "best_cpu_s": min(cpus), "peak_growth": growth}))
"""


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                         pathlib.Path(__file__).resolve().parent.parent / "build")
    subprocess.run(["ninja", "-C", str(build), "-j2", "kalven6-emulator", "kalven6-replay",
                    "kalven6_python"], check=True, stdout=subprocess.DEVNULL)
    env = dict(os.environ, TZ="Europe/Berlin", PYTHONPATH=str(build / "python"))
    # The interpreter the module was built for (whose numpy and pandas it uses).
    cache = (build / "CMakeCache.txt").read_text()
    python = re.search(r"^Python3_EXECUTABLE:FILEPATH=(.*)$", cache, re.M).group(1)
    with tempfile.TemporaryDirectory() as work:
        capture, chart = pathlib.Path(work, "week.cap"), pathlib.Path(work, "week.tee")
        subprocess.run([str(build / "kalven6-emulator"), "--write-capture", str(capture),
                        "--duration", "604800", "--start", "2026-10-22T23:00:00+02:00",
                        "--quiet"], check=True, env=env)
        subprocess.run([str(build / "kalven6-replay"), str(capture), "--tee", str(chart)],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        capture.unlink()
        measured = json.loads(subprocess.run([python, "-c", MEASURE, str(chart)],
                                             check=True, env=env, capture_output=True,
                                             text=True).stdout)
    series_bytes = measured["samples"] * 16 * 8
    print(f"chart file: {measured['samples']:,} samples per series, "
          f"{measured['offset_runs']} UTC offset runs")
    print(f"read_chart: {measured['first_s']:.2f} s first, {measured['best_s']:.2f} s best of 3 "
          f"(CPU time {measured['first_cpu_s']:.2f} s, {measured['best_cpu_s']:.2f} s)")
    print(f"peak memory growth: {measured['peak_growth'] / 1e6:.0f} MB against "
          f"{series_bytes / 1e6:.0f} MB of series ({measured['peak_growth'] / series_bytes:.2f} x)")


if __name__ == "__main__":
    main()
