"""Times the start-up of the console program to its first prompt.

A run is the wall time from spawning the program, its standard input and
output on pipes, to the moment the text of the first prompt has been read
from its output; standard input is then closed, so the program meets the
end of its input and stops. Programs given together are timed in turn, one
run of each per round, so that a change in the machine's load falls on all
alike. Prints the median of each. A program that never writes the prompt
(a trivial one, as a floor for this machine) is timed to the end of its
output instead.

Usage: first_prompt.py RUNS PROGRAM [PROGRAM...]. Needs only the standard library.
"""
import os
import statistics
import sys
import time

PROMPT = b"ENTER CASE ID"
WARMUP_ROUNDS = 10


def time_to_prompt(program):
    stdin_read, stdin_write = os.pipe()
    stdout_read, stdout_write = os.pipe()
    actions = [
        (os.POSIX_SPAWN_DUP2, stdin_read, 0),
        (os.POSIX_SPAWN_DUP2, stdout_write, 1),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_CLOSE, stdin_write),
        (os.POSIX_SPAWN_CLOSE, stdout_read),
    ]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(program, [program], os.environ, file_actions=actions)
    os.close(stdin_read)
    os.close(stdout_write)
    seen = b""
    while PROMPT not in seen:
        chunk = os.read(stdout_read, 65536)
        if not chunk:
            break
        seen += chunk
    elapsed = time.perf_counter_ns() - start
    os.close(stdin_write)
    while os.read(stdout_read, 65536):
        pass
    os.close(stdout_read)
    os.waitpid(pid, 0)
    return elapsed * 1e-6


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    runs, programs = int(sys.argv[1]), sys.argv[2:]
    times = {program: [] for program in programs}
    for round_number in range(WARMUP_ROUNDS + runs):
        for program in programs:
            elapsed = time_to_prompt(program)
            if round_number >= WARMUP_ROUNDS:
                times[program].append(elapsed)
    for program in programs:
        print("%-40s first prompt %6.3f ms (median of %d)" % (program, statistics.median(times[program]), runs))


main()
