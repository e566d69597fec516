#!/usr/bin/env bash
# Two console programs timed as whole processes in alternating pairs on the
# console's 10 000-row tables at 1, 0.1 and 30 MHz (bench/table_*.in), every
# row sent to /dev/null. Both programs are copied to a temporary folder first
# (a program run from where the linker has just written it starts slower),
# and must write the same bytes before they are timed. Prints, per table,
# each program's median and quartiles and the ratio of the medians, second
# over first.
#
# Usage: bench/console_pairs.sh FIRST SECOND
#   FIRST, SECOND  the two terra programs (say the one with a mechanism and
#                  its plain form)
# Environment: RUNS pairs per table (default 300); TABLES the tables (default
# "table_1mhz table_0_1mhz table_30mhz", each a file bench/NAME.in).
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 2 ]] || { sed -n '2,14s/^# \{0,1\}//p' "$0" >&2; exit 2; }
runs=${RUNS:-300}
work=$(mktemp -d "${TMPDIR:-/tmp}/terra-console-pairs.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/first"
cp "$2" "$work/second"

echo "== $runs alternating pairs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for name in ${TABLES:-table_1mhz table_0_1mhz table_30mhz}; do
  input="$project/bench/$name.in"
  cmp -s <("$work/first" <"$input") <("$work/second" <"$input") ||
    { echo "console_pairs.sh: the two programs write different bytes for $name" >&2; exit 1; }
  python3 "$project/bench/peer/time_pairs.py" --names first,second --spread "$name" "$runs" \
    "$input" "$work/first" -- "$input" "$work/second"
done
