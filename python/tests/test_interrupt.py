"""Ctrl-C stops every long call soon after it is pressed, with
KeyboardInterrupt, and the engine gives the right rows after it. Each call
runs in a child process (interrupted_call.py), interrupted once it runs."""

import json
import os
import signal
import subprocess
import sys
import time

import pytest

from interrupted_call import CALLS

CHILD = os.path.join(os.path.dirname(__file__), "interrupted_call.py")


@pytest.mark.parametrize("kind", CALLS)
def test_ctrl_c_interrupts_a_long_call(kind):
    child = subprocess.Popen([sys.executable, CHILD, kind], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "inside\n", child.stderr.read()
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=600)
    finally:
        child.kill()
    assert child.returncode == 0, err
    report = json.loads(out)
    assert "caught" in report, report
    latency_s = report["caught"] - sent
    # Long before the call would have ended, whatever the machine's speed:
    # without a check it comes when the call returns. (The target is 0.2 s;
    # a check about every 10 ms gives a few ms.)
    assert latency_s < report["whole_call_s"] / 4, (latency_s, report)
    assert report["same_rows_after"]
    print(f"{kind}: KeyboardInterrupt {latency_s * 1e3:.1f} ms after SIGINT, "
          f"in a call of {report['whole_call_s']:.1f} s")
