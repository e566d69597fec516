#!/usr/bin/env bash
# Side-by-side timing of terra and the public peer model on the same 10 000
# points: 1 to 10 000 km in steps of 1 km, 0.01 S/m, permittivity 10,
# vertical polarisation, both antennas on the ground, k = 4/3, 1 kW, at 0.1,
# 1 and 30 MHz, every row printed and sent to /dev/null.
#
# Usage: bench/compare_peer.sh PEER_SOURCE [PROGRAM]
#   PEER_SOURCE  the folder of the peer's source (its CMakeLists.txt,
#                include/ and src/)
#   PROGRAM      terra's program (default build/terra)
# Environment: RUNS pairs per frequency (default 30); PEER_BUILD a folder for
# the peer's library and our driver (default a temporary folder, removed at
# the end). Both are built outside the project tree: only the driver's
# source, bench/peer/peer_table.cpp, belongs to the project. BATCH, a
# terra-batch program: also times it against the same peer run on the same
# points, as one case of 10 000 distances and as a file of 10 000
# one-distance cases with --jobs JOBS (default every core), each point a
# case of its own as each is a call of the peer's.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { sed -n '2,19s/^# \{0,1\}//p' "$0" >&2; exit 2; }
peer_source=$(cd "$1" && pwd)
program=$(realpath "${2:-$project/build/terra}")
runs=${RUNS:-30}
[[ -f $peer_source/CMakeLists.txt && -f $peer_source/include/LFMF.h ]] ||
  { echo "compare_peer.sh: $peer_source holds no CMakeLists.txt and include/LFMF.h" >&2; exit 2; }
[[ -x $program ]] || { echo "compare_peer.sh: no program $program (build terra first)" >&2; exit 2; }

if [[ -n ${PEER_BUILD:-} ]]; then
  mkdir -p "$PEER_BUILD"
  work=$(cd "$PEER_BUILD" && pwd)
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/terra-peer.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
case "$work/" in
  "$project"/*) echo "compare_peer.sh: $work lies inside the project tree" >&2; exit 2 ;;
esac

# The peer's library alone, Release, static, with its outputs in our folder
# (its own default puts them inside its source tree).
echo "== building the peer's library in $work"
cmake -S "$peer_source" -B "$work/peer-build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DBUILD_DOCS=OFF -DBUILD_DRIVER=OFF -DRUN_DRIVER_TESTS=OFF -DRUN_TESTS=OFF \
  -DCMAKE_ARCHIVE_OUTPUT_DIRECTORY="$work/lib" -DCMAKE_LIBRARY_OUTPUT_DIRECTORY="$work/lib" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$work/lib" >"$work/peer-configure.log" ||
  { cat "$work/peer-configure.log" >&2; exit 1; }
cmake --build "$work/peer-build" -j "$(nproc)" >"$work/peer-build.log" || { cat "$work/peer-build.log" >&2; exit 1; }
library=$(find "$work/lib" -name '*.a' | head -n 1)
[[ -n $library ]] || { echo "compare_peer.sh: the peer's build made no static library" >&2; exit 1; }
"${CXX:-c++}" -O2 -std=c++17 -I "$peer_source/include" "$project/bench/peer/peer_table.cpp" "$library" \
  -o "$work/peer_table"

echo "== $runs alternating pairs per frequency, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for freq in 0.1 1 30; do
  input="$work/terra_${freq}mhz.in"
  printf '%s\n' "PEER ${freq} MHZ" "$freq" 1 1 1.333333 .01 10 0 0 1,1,10000 3 >"$input"
  peer=("$work/peer_table" "$freq" 1 1 1.333333 .01 10 0 0 1 1 10000)
  # Both must give the same 10 000 rows before they are timed (terra shows
  # asterisks for a field below the range of its columns).
  terra_rows=$("$program" <"$input" | tr -d '\r' | grep -cE '^ +[0-9]+\.[0-9]{2} +[-.*0-9]+ +[-.*0-9]+ +[.0-9]+$' || true)
  peer_rows=$("${peer[@]}" | wc -l)
  [[ $terra_rows == 10000 && $peer_rows == 10000 ]] ||
    { echo "compare_peer.sh: $freq MHz gives $terra_rows rows of terra and $peer_rows of the peer" >&2; exit 1; }
  python3 "$project/bench/peer/time_pairs.py" "$freq MHz" "$runs" "$input" "$program" -- - "${peer[@]}"
  [[ -n ${BATCH:-} ]] || continue
  one_case=("$(realpath "$BATCH")" --freq "$freq" --k 1.333333 --sigma .01 --eps 10 --heights 0,0 --dist 1,1,10000)
  python3 "$project/bench/peer/time_pairs.py" "$freq MHz case" "$runs" - "${one_case[@]}" -- - "${peer[@]}"
  cases="$work/cases_${freq}mhz.csv"
  {
    echo "id,freq,pol,k,sigma,eps,h_lower,h_upper,d_min,d_step,d_max"
    for ((d = 1; d <= 10000; ++d)); do echo "P$d,$freq,v,1.333333,0.01,10,0,0,$d,1,$d"; done
  } >"$cases"
  batch=("$(realpath "$BATCH")" --jobs "${JOBS:-$(nproc)}" "$cases")
  batch_rows=$("${batch[@]}" | tail -n +2 | wc -l)
  [[ $batch_rows == 10000 ]] || { echo "compare_peer.sh: $freq MHz gives $batch_rows rows of terra-batch" >&2; exit 1; }
  python3 "$project/bench/peer/time_pairs.py" "$freq MHz cases" "$runs" - "${batch[@]}" -- - "${peer[@]}"
done
