"""Cost of a 10 000-row table through terra.table against the same table
through the C++ engine (bench/engine_bench.cpp), for the three tables that
engine_bench times. Run with Debian's interpreter on a build with the
benchmarks:

    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTERRA_BUILD_BENCH=ON -DTERRA_BUILD_TESTS=OFF
    cmake --build build-bench
    /usr/bin/python3 bench/python_table.py build-bench

Prints the least time of five repetitions of each and their ratio; exits with
1 when terra.table costs more than 1.5 times the engine (--smoke: a few
iterations, no limit).
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import time

RATIO_LIMIT = 1.5
# glibc hands a table's large blocks back to the system after every table and
# faults them in again on the next, a cost that depends on the process's
# allocation history rather than on either interface: with these thresholds
# raised neither measurement pays it.
HEAP_TUNABLES = "glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=268435456"
REPETITIONS = 5
FREQS_KHZ = (1000, 100, 30000)  # engine_bench's arguments


def engine_time_ms(program, freq_khz, min_time_s):
    """Least mean time over the repetitions of the table through the C++ engine, in ms."""
    run = subprocess.run([program, "--benchmark_format=json", f"--benchmark_filter=/kHz:{freq_khz}$",
                          f"--benchmark_min_time={min_time_s}", f"--benchmark_repetitions={REPETITIONS}"],
                         capture_output=True, text=True, check=True)
    repetitions = [result for result in json.loads(run.stdout)["benchmarks"] if result["run_type"] == "iteration"]
    assert len(repetitions) == REPETITIONS and all(r["time_unit"] == "ms" for r in repetitions), repetitions
    return min(r["real_time"] for r in repetitions)


def python_time_ms(terra, freq_mhz, min_time_s):
    """Least mean time over the repetitions of the table through terra.table, in ms."""
    means = []
    for _ in range(REPETITIONS):
        calls, start = 0, time.perf_counter()
        while (elapsed := time.perf_counter() - start) < min_time_s or calls == 0:
            table = terra.table(freq_mhz, d_km=terra.distances(1.0, 1.0, 10000.0))
            calls += 1
        assert len(table) == 10000
        means.append(elapsed / calls * 1e3)
    return min(means)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=pathlib.Path, help="build folder with engine_bench and python/terra")
    parser.add_argument("--smoke", action="store_true", help="a few iterations each, no limit on the ratio")
    args = parser.parse_args()
    if os.environ.get("GLIBC_TUNABLES") != HEAP_TUNABLES:  # for this interpreter and engine_bench alike
        os.environ["GLIBC_TUNABLES"] = HEAP_TUNABLES
        os.execv(sys.executable, [sys.executable, *sys.argv])
    sys.path.insert(0, str(args.build / "python"))
    import terra

    min_time_s = 0.01 if args.smoke else 0.5
    print(f"{'10 000-row table':18} {'C++ engine':>12} {'terra.table':>12} {'ratio':>6}")
    worst = 0.0
    for freq_khz in FREQS_KHZ:  # each pair measured back to back, so that both see the same machine
        engine_ms = engine_time_ms(args.build / "engine_bench", freq_khz, min_time_s)
        python_ms = python_time_ms(terra, freq_khz / 1000.0, min_time_s)
        ratio = python_ms / engine_ms
        worst = max(worst, ratio)
        label = f"{freq_khz / 1000.0:g} MHz"
        print(f"{label:18} {engine_ms:9.2f} ms {python_ms:9.2f} ms {ratio:6.2f}")
    if not args.smoke and worst > RATIO_LIMIT:
        print(f"terra.table costs {worst:.2f} times the engine, more than {RATIO_LIMIT}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
