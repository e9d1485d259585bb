#!/usr/bin/python3
"""Starts the real tessaro binary headless on a free port and connects with python3-websockets.

Usage: greeting_e2e.py TESSARO_BINARY
"""

import asyncio
import json
import os
import queue
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

import websockets

START_TIMEOUT = 20.0


def free_port():
    with socket.socket(socket.AF_INET6, socket.SOCK_STREAM) as probe:
        probe.bind(("::", 0))
        return probe.getsockname()[1]


def write_settings(home, port):
    folder = os.path.join(home, ".config", "Tessaro")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Tessaro.conf"), "w", encoding="utf-8") as settings:
        settings.write("[General]\nport=%d\napprovedPhones=127.0.0.1\n" % port)


def start(binary, home):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM")}
    env.update(HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    process = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, start_new_session=True)
    lines = queue.Queue()

    def pump():
        for line in process.stdout:
            lines.put(line.rstrip("\n"))
        lines.put(None)

    threading.Thread(target=pump, daemon=True).start()
    return process, lines


def wait_for_status(lines, port, seen):
    """Returns True once listening on the port, False when it failed or ended."""
    deadline = time.monotonic() + START_TIMEOUT
    while time.monotonic() < deadline:
        try:
            line = lines.get(timeout=deadline - time.monotonic())
        except queue.Empty:
            break
        if line is None:
            return False
        seen.append(line)
        if line == "Server: listening on :%d" % port:
            return True
        if line.startswith("Server: failed") or line.startswith("Server: error"):
            return False
    return False


async def greeting(port):
    async with websockets.connect("ws://127.0.0.1:%d/" % port, open_timeout=10) as phone:
        return await asyncio.wait_for(phone.recv(), timeout=10)


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def main():
    binary = sys.argv[1]
    home = tempfile.mkdtemp(prefix="tessaro-e2e-")
    try:
        # A port picked free can be taken before tessaro binds it: then try another one.
        for _ in range(5):
            port = free_port()
            write_settings(home, port)
            process, lines = start(binary, home)
            seen = []
            try:
                if not wait_for_status(lines, port, seen):
                    if any(line.startswith("Server: failed") for line in seen):
                        continue
                    print("tessaro did not start listening:\n" + "\n".join(seen), file=sys.stderr)
                    return 1
                if "[Tessaro] No display found: running headless, with the phone link only" not in seen:
                    print("expected the headless line, got:\n" + "\n".join(seen), file=sys.stderr)
                    return 1
                message = json.loads(asyncio.run(greeting(port)))
                if message.get("action") != "connected" or not isinstance(message.get("deviceName"), str) \
                        or not message["deviceName"]:
                    print("unexpected greeting: %r" % message, file=sys.stderr)
                    return 1
                print("greeted: %r" % message)
                return 0
            finally:
                stop(process)
        print("no free port found", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
