#!/usr/bin/env bash
# End-to-end timing of whole runs with hyperfine: start-up (the input is
# empty, so the run ends at the first prompt, with the status of an input
# that ended), then the 10 000-row tables at 1, 0.1 and 30 MHz and the
# 100 000-row table at 1 MHz, each with its output sent to /dev/null. Prints
# hyperfine's report and, per run, the median wall time and the mean process
# time (user + system), and last the time from spawning the program to its
# first prompt (bench/first_prompt.py). Usage: bench/time_tables.sh [program]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/terra}
runs=${RUNS:-30}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

hyperfine --shell=none --ignore-failure --warmup 10 --runs "$runs" --command-name start-up \
  --export-json "$results/start-up.json" "$program"
tables=(table_1mhz table_0_1mhz table_30mhz table_1mhz_fine)
for input in "${tables[@]}"; do
  hyperfine --warmup 3 --runs "$runs" --command-name "$input" --export-json "$results/$input.json" \
    "$program < bench/$input.in > /dev/null"
done

for name in start-up "${tables[@]}"; do
  python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("%-16s median %7.2f ms   process %7.2f ms" % (sys.argv[2], r["median"] * 1e3, (r["user"] + r["system"]) * 1e3))
' "$results/$name.json" "$name"
done
python3 bench/first_prompt.py "$runs" "$program"
