#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for a bounded time, starting from its committed seeds in
# fuzz/corpus/<target>. Any crash, sanitizer report, leak, out-of-memory or
# timeout of one input fails the script, after printing the end of that
# target's log (which holds the failing input in base64).
# Usage: bash fuzz/run.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# clang and its fuzzer runtime.
if ! command -v clang++ >/dev/null 2>&1 ||
   [ ! -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  apt-get update -q && apt-get install -y -q clang libclang-rt-dev
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERRA_BUILD_FUZZ=ON -DTERRA_SANITIZE=ON -DTERRA_BUILD_TESTS=OFF
cmake --build build-fuzz -j "$jobs" --target list_input_fuzz program_fuzz case_file_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in list_input program case_file; do
  mkdir -p "$work/$target"
  log="$work/$target.log"
  # New inputs go to the scratch folder named first; the seeds are only read.
  if ! "$root/build-fuzz/${target}_fuzz" "$work/$target" "$root/fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=8192 -print_final_stats=1 \
      -artifact_prefix="$work/$target-" >"$log" 2>&1; then
    echo "fuzz $target: FAILED"
    grep -v 'not built yet' "$log" | tail -n 60
    exit 1
  fi
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 executions in \2 s/p' "$log")
  echo "fuzz $target: ${runs:-no summary}, no crash, leak or timeout"
done
