"""Times two programs as whole processes in alternating pairs.

Each pair runs both programs once, the order swapped from one pair to the
next, so that a change in the machine's load falls on both alike. A run is
the wall time from spawning the process to reaping it, with standard input
from a file (or /dev/null) and standard output to /dev/null; a run that
exits with a status other than 0 stops the timing. Prints the median of each
program and the ratio of the medians, second over first; with --spread, the
quartiles of each program's times as well.

Usage: time_pairs.py [--names FIRST,SECOND] [--spread] LABEL RUNS
                     INPUT_A PROGRAM_A [ARG...] -- INPUT_B PROGRAM_B [ARG...]
(an INPUT of - is /dev/null; the names default to terra,peer). Needs only
the standard library.
"""
import os
import statistics
import sys
import time

WARMUP_PAIRS = 3


def run_once(command):
    stdin_path, argv = command
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, stdin_path, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
    ]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("time_pairs: %s exited with status %d" % (argv[0], os.waitstatus_to_exitcode(status)))
    return elapsed * 1e-6


def parse_command(words):
    if len(words) < 2:
        sys.exit(__doc__)
    return (os.devnull if words[0] == "-" else words[0], words[1:])


def quartiles(times):
    q1, _, q3 = statistics.quantiles(times, n=4)
    return "[%.2f, %.2f]" % (q1, q3)


def main():
    args = sys.argv[1:]
    names, spread = ("terra", "peer"), False
    while args and args[0].startswith("--") and args[0] != "--":
        option = args.pop(0)
        if option == "--names" and args:
            names = tuple(args.pop(0).split(","))
        elif option == "--spread":
            spread = True
        else:
            sys.exit(__doc__)
    if len(args) < 3 or "--" not in args or len(names) != 2:
        sys.exit(__doc__)
    label, runs = args[0], int(args[1])
    cut = args.index("--")
    first, second = parse_command(args[2:cut]), parse_command(args[cut + 1:])
    times = ([], [])
    for pair in range(WARMUP_PAIRS + runs):
        order = (0, 1) if pair % 2 == 0 else (1, 0)
        for which in order:
            elapsed = run_once((first, second)[which])
            if pair >= WARMUP_PAIRS:
                times[which].append(elapsed)
    a, b = statistics.median(times[0]), statistics.median(times[1])
    line = "%-10s %s %8.2f ms   %s %8.2f ms   %s/%s %6.3f   (%d pairs)" % (
        label, names[0], a, names[1], b, names[1], names[0], b / a, runs)
    if spread:
        line += "   quartiles %s %s %s %s" % (names[0], quartiles(times[0]), names[1], quartiles(times[1]))
    print(line)


main()
