"""Tables in threads: the computation runs without the GIL, and threads give
the rows that one thread gives."""

import threading
import time

import terra
from same_rows import assert_same_rows

CASE = dict(freq_mhz=1.0, d_km=terra.distances(1.0, 1.0, 10000.0))


def in_threads(work, count=2):
    results = [None] * count

    def run(i):
        results[i] = work()

    threads = [threading.Thread(target=run, args=(i,)) for i in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return results


def test_two_threads_give_the_rows_of_one():
    alone = terra.table(**CASE)
    for rows in in_threads(lambda: terra.table(**CASE)):
        assert_same_rows(rows, alone)


def test_threads_sharing_an_engine_take_turns():
    alone = terra.table(**CASE)
    engine = terra.Engine()
    engine.new_case(1.0)
    for rows in in_threads(lambda: engine.table(CASE["d_km"]), count=3):
        assert_same_rows(rows, alone)


def test_other_threads_run_while_a_table_is_computed():
    go, timing = threading.Event(), {}

    def long_table():
        go.wait()
        begin = time.perf_counter()
        terra.table(1.0, d_km=terra.distances(0.05, 0.05, 10000.0))  # 200 000 rows
        timing["table"] = time.perf_counter() - begin

    worker = threading.Thread(target=long_table)
    worker.start()
    # With the GIL held through the table, this thread would stand still for all of it.
    longest_pause, last = 0.0, time.perf_counter()
    go.set()
    while worker.is_alive():
        now = time.perf_counter()
        longest_pause, last = max(longest_pause, now - last), now
    worker.join()
    assert longest_pause < timing["table"] / 2, (longest_pause, timing["table"])
