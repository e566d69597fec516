"""A long call of one kind, run as a child process that the test interrupts:
python interrupted_call.py KIND, KIND one of CALLS.

It sizes the long call at LONG_FACTOR times a call of the same rows that
takes at least SAMPLE_S, prints "inside" once the long call runs (without the
GIL), and then one line of JSON: when KeyboardInterrupt was caught (or the
call finished), how long the whole call would have taken, and whether a call
after the interrupt gave the rows it gave before."""

import json
import sys
import threading
import time

import numpy as np

import terra

SAMPLE_S = 0.05
LONG_FACTOR = 50
# Above the horizon of antennas at 1000 m and 10 000 m, where every row at
# 1 MHz is the contour integral's, of one cost.
HIGH = dict(h_lower_m=1000.0, h_upper_m=10000.0)
WINDOW_KM = (300.0, 400.0)
PATH = [("sea", 350.0), ("land", 100.0)]


def engine_call(accuracy, window_km=WINDOW_KM, **case):
    engine = terra.Engine()
    engine.new_case(1.0, **case)

    def arguments(rows):
        return np.linspace(*window_km, rows)

    return arguments, lambda d_km: engine.table(d_km, accuracy=accuracy)


def range_call():
    arguments, table = engine_call("standard", **HIGH)
    first, last = WINDOW_KM
    return lambda rows: terra.distances(first, (last - first) / rows, last), table


CALLS = {
    "range": range_call,
    "array": lambda: engine_call("standard", **HIGH),
    "exact": lambda: engine_call("exact", window_km=(10.0, 110.0)),  # the contour integral's rows
    "mixed_path": lambda: (lambda rows: np.linspace(351.0, 449.0, rows),
                           lambda d_km: terra.mixed_path(1.0, PATH, **HIGH, d_km=d_km)),
}


def main(kind):
    arguments, call = CALLS[kind]()
    rows = 16
    before = call(arguments(rows))
    while True:
        start = time.monotonic()
        call(arguments(rows))
        sample_s = time.monotonic() - start
        if sample_s >= SAMPLE_S:
            break
        rows *= 2
    long_arguments = arguments(LONG_FACTOR * rows)

    # With no switch of threads but where a call releases the GIL, the marker
    # runs only once the long call has released it.
    sys.setswitchinterval(1000.0)
    gate = threading.Lock()
    gate.acquire()

    def mark():
        with gate:
            print("inside", flush=True)

    threading.Thread(target=mark).start()
    report = dict(whole_call_s=LONG_FACTOR * sample_s)
    try:
        gate.release()
        call(long_arguments)
        report["finished"] = time.monotonic()
    except KeyboardInterrupt:
        report["caught"] = time.monotonic()
    sys.setswitchinterval(0.005)
    after = call(arguments(16))
    report["same_rows_after"] = bool(np.array_equal(after.d_km, before.d_km) and np.array_equal(after.w, before.w,
                                                                                                equal_nan=True)
                                     and np.array_equal(after.e_dbu, before.e_dbu, equal_nan=True))
    print(json.dumps(report), flush=True)


if __name__ == "__main__":
    main(sys.argv[1])
