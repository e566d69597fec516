#!/usr/bin/env bash
# Two terra-batch programs timed as whole processes in alternating pairs on
# the batch command's two paths: one case of 10 000 distances (1 to 10 000
# km in steps of 1 km) and a file of 10 000 one-distance cases on every core,
# each at 0.1, 1 and 30 MHz (0.01 S/m, permittivity 10, vertical
# polarisation, both antennas on the ground, k = 4/3, 1 kW), every row sent
# to /dev/null. Both programs are copied to a temporary folder first (a
# program run from where the linker has just written it starts slower), and
# must write the same bytes before they are timed. Prints, per path and
# frequency, each program's median and quartiles and the ratio of the
# medians, second over first.
#
# Usage: bench/batch_pairs.sh FIRST SECOND
#   FIRST, SECOND  the two terra-batch programs (say the plain form and the
#                  one with a mechanism)
# Environment: RUNS pairs per measurement (default 100); JOBS the --jobs of
# the file of cases (default every core); PATHS "case", "cases" or both
# (default "case cases"); FREQS the frequencies (default "0.1 1 30").
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 2 ]] || { sed -n '2,18s/^# \{0,1\}//p' "$0" >&2; exit 2; }
runs=${RUNS:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/terra-batch-pairs.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/first"
cp "$2" "$work/second"

echo "== $runs alternating pairs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for freq in ${FREQS:-0.1 1 30}; do
  cases="$work/cases_${freq}mhz.csv"
  {
    echo "id,freq,pol,k,sigma,eps,h_lower,h_upper,d_min,d_step,d_max"
    for ((d = 1; d <= 10000; ++d)); do echo "P$d,$freq,v,1.333333,0.01,10,0,0,$d,1,$d"; done
  } >"$cases"
  for path in ${PATHS:-case cases}; do
    if [[ $path == case ]]; then
      arguments=(--freq "$freq" --k 1.333333 --sigma .01 --eps 10 --heights 0,0 --dist 1,1,10000)
    else
      arguments=(--jobs "${JOBS:-$(nproc)}" "$cases")
    fi
    cmp -s <("$work/first" "${arguments[@]}") <("$work/second" "${arguments[@]}") ||
      { echo "batch_pairs.sh: the two programs write different rows for $freq MHz $path" >&2; exit 1; }
    python3 "$project/bench/peer/time_pairs.py" --names first,second --spread "$freq MHz $path" "$runs" \
      - "$work/first" "${arguments[@]}" -- - "$work/second" "${arguments[@]}"
  done
done
