"""Cost of a 10 000-row table through terra.table against the same table
through the C++ engine (bench/engine_bench.cpp), for the three tables that
engine_bench times. Run with Debian's interpreter on a build with the
benchmarks:

    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTERRA_BUILD_BENCH=ON -DTERRA_BUILD_TESTS=OFF
    cmake --build build-bench
    /usr/bin/python3 bench/python_table.py build-bench

Prints the median time of each and their ratio; exits with 1 when terra.table
costs more than 1.5 times the engine (--smoke: a few iterations, no limit).
"""

import argparse
import json
import pathlib
import statistics
import subprocess
import sys
import time

RATIO_LIMIT = 1.5
REPETITIONS = 5
FREQS_KHZ = (1000, 100, 30000)  # as engine_bench's arguments


def engine_times_ms(program, min_time_s):
    """Median time of each table through the C++ engine, in ms, by frequency in kHz."""
    run = subprocess.run([program, "--benchmark_format=json", f"--benchmark_min_time={min_time_s}",
                          f"--benchmark_repetitions={REPETITIONS}", "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True)
    medians = {}
    for result in json.loads(run.stdout)["benchmarks"]:
        if result.get("aggregate_name") == "median":
            assert result["time_unit"] == "ms", result
            medians[int(result["run_name"].rsplit(":", 1)[1])] = result["real_time"]
    return medians


def python_time_ms(terra, freq_mhz, min_time_s):
    """Median over the repetitions of the mean time of terra.table, in ms."""
    means = []
    for _ in range(REPETITIONS):
        calls, start = 0, time.perf_counter()
        while (elapsed := time.perf_counter() - start) < min_time_s or calls == 0:
            table = terra.table(freq_mhz, d_km=(1.0, 1.0, 10000.0))
            calls += 1
        assert len(table) == 10000
        means.append(elapsed / calls * 1e3)
    return statistics.median(means)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=pathlib.Path, help="build folder with engine_bench and python/terra")
    parser.add_argument("--smoke", action="store_true", help="a few iterations each, no limit on the ratio")
    args = parser.parse_args()
    sys.path.insert(0, str(args.build / "python"))
    import terra

    min_time_s = 0.01 if args.smoke else 0.5
    engine_ms = engine_times_ms(args.build / "engine_bench", min_time_s)
    print(f"{'10 000-row table':18} {'C++ engine':>12} {'terra.table':>12} {'ratio':>6}")
    worst = 0.0
    for freq_khz in FREQS_KHZ:
        python_ms = python_time_ms(terra, freq_khz / 1000.0, min_time_s)
        ratio = python_ms / engine_ms[freq_khz]
        worst = max(worst, ratio)
        label = f"{freq_khz / 1000.0:g} MHz"
        print(f"{label:18} {engine_ms[freq_khz]:9.2f} ms {python_ms:9.2f} ms {ratio:6.2f}")
    if not args.smoke and worst > RATIO_LIMIT:
        print(f"terra.table costs {worst:.2f} times the engine, more than {RATIO_LIMIT}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
