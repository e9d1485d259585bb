"""What the end-to-end scripts share: ports, the output of a started tessaro, and stopping it."""

import os
import queue
import signal
import socket
import subprocess
import threading
import time


# A session bus that starts no service on demand: a notification server installed on the machine must
# never answer in place of the test's own.
TEST_BUS_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "test-bus.conf")
TEST_BUS_COMMAND = ["dbus-daemon", "--config-file=" + TEST_BUS_CONFIG, "--nofork", "--print-address=1"]


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def free_port():
    with socket.socket(socket.AF_INET6, socket.SOCK_STREAM) as probe:
        probe.bind(("::", 0))
        return probe.getsockname()[1]


def pumped(process, stream=None):
    """A queue of the lines of the process's stdout (or of `stream`), None at its end."""
    lines = queue.Queue()
    source = process.stdout if stream is None else stream

    def pump():
        for line in source:
            lines.put(line.rstrip("\n"))
        lines.put(None)

    threading.Thread(target=pump, daemon=True).start()
    return lines


def said(lines):
    """What the process has printed so far and nobody has read yet, for a failure message."""
    printed = []
    while True:
        try:
            line = lines.get_nowait()
        except queue.Empty:
            return printed
        if line is None:
            return printed
        printed.append(line)


def next_line(lines, deadline):
    try:
        return lines.get(timeout=max(0.0, deadline - time.monotonic()))
    except queue.Empty:
        return None


def stop(process):
    """Ends the process's whole group (it was started with start_new_session)."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        process.wait()
