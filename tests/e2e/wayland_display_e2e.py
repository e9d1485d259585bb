#!/usr/bin/python3
"""The real tessaro binary on a Wayland display and no X display (weston's headless backend), without
and with a (stand-in) remote desktop portal, and with a Wayland display that does not answer.

Runs its own dbus-daemon and weston in a runtime folder of its own. Skipped (exit code 77) without
weston or dbus-daemon.

Usage: wayland_display_e2e.py TESSARO_BINARY
"""

import asyncio
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import websockets

from e2e_support import check, free_port, next_line, pumped, stop

TIMEOUT = 20.0
SOCKET_NAME = "tessaro-test-wayland"


def wait_until(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while not condition():
        check(time.monotonic() < deadline, what)
        time.sleep(0.02)


def answers(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(path)
            return True
        except OSError:
            return False


class Desktop:
    """A session bus and, on request, a headless weston."""

    def __init__(self, home):
        self.home = home
        self.runtime = tempfile.mkdtemp(prefix="tessaro-runtime-")
        os.chmod(self.runtime, 0o700)
        # A bus that activates nothing: no desktop service of the machine answers here.
        config = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "test-bus.conf")
        self.bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, text=True, start_new_session=True)
        self.address = self.bus.stdout.readline().strip()
        check(self.address, "dbus-daemon gave no address")
        self.weston = None
        self.tessaro = None

    def start_weston(self):
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=self.runtime)
        self.weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=" + SOCKET_NAME,
                                        "--idle-time=0", "--no-config"], env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
        path = os.path.join(self.runtime, SOCKET_NAME)
        wait_until(lambda: self.weston.poll() is None and answers(path) or self.weston.poll() is not None,
                   "weston did not open its socket")
        check(self.weston.poll() is None, "weston ended with %r" % self.weston.returncode)

    def start_tessaro(self, binary, **extra):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
                              "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID")}
        env.update(HOME=self.home, DBUS_SESSION_BUS_ADDRESS=self.address, XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        env.update(extra)
        folder = os.path.join(self.home, ".config", "Tessaro")
        os.makedirs(folder, exist_ok=True)
        port = free_port()
        with open(os.path.join(folder, "Tessaro.conf"), "w", encoding="utf-8") as settings:
            settings.write("[General]\nport=%d\napprovedPhones=127.0.0.1\n" % port)
        self.tessaro = subprocess.Popen([binary], env=env, cwd=self.home, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                        start_new_session=True)
        self.errors = Output(pumped(self.tessaro, self.tessaro.stderr))
        return port, Output(pumped(self.tessaro))

    def stop_tessaro(self):
        stop(self.tessaro)
        self.tessaro = None

    def close(self):
        stop(self.tessaro)
        stop(self.weston)
        stop(self.bus)
        shutil.rmtree(self.runtime, ignore_errors=True)


class Output:
    """tessaro's output lines, kept as they are read."""

    def __init__(self, lines):
        self.lines = lines
        self.seen = []

    def wait_for(self, wanted):
        deadline = time.monotonic() + TIMEOUT
        while True:
            matching = [line for line in self.seen if wanted(line)]
            if matching:
                return matching[0]
            line = next_line(self.lines, deadline)
            if line is None:
                return None
            self.seen.append(line)

    def text(self):
        return "\n".join(self.seen)


async def connect_phone(port, tessaro):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            return await websockets.connect("ws://127.0.0.1:%d/" % port, open_timeout=5,
                                            local_addr=("127.0.0.1", 0))
        except (OSError, asyncio.TimeoutError, websockets.exceptions.InvalidHandshake):
            check(tessaro.poll() is None, "tessaro ended with %r before listening" % tessaro.returncode)
            check(time.monotonic() < deadline, "tessaro did not listen on port %d" % port)
            await asyncio.sleep(0.05)


async def greeted(port, tessaro):
    phone = await connect_phone(port, tessaro)
    greeting = json.loads(await asyncio.wait_for(phone.recv(), timeout=TIMEOUT))
    check(greeting.get("action") == "connected", "greeting: %r" % greeting)
    return phone


def on_wayland(desktop, binary):
    """With a Wayland display and no X display tessaro runs its window system there. This bus has no
    portal: remote input says it is unavailable and the Accessibility trust reads false."""
    desktop.start_weston()
    # libwayland-client traces the protocol on standard error: proof that tessaro speaks to weston.
    port, output = desktop.start_tessaro(binary, WAYLAND_DISPLAY=SOCKET_NAME, WAYLAND_DEBUG="client")
    bound = desktop.errors.wait_for(lambda line: "wl_registry" in line and "bind" in line and "wl_compositor" in line)
    check(bound, "tessaro did not bind the compositor:\n" + desktop.errors.text()[-4000:])

    async def scenario():
        phone = await greeted(port, desktop.tessaro)
        await phone.send(json.dumps({"action": "remote_control", "command": "type", "type": "keyboard_text",
                                     "text": "hi"}))
        await phone.send(json.dumps({"action": "remote_control", "command": "play_pause", "type": "media"}))
        refused = await asyncio.to_thread(
            output.wait_for, lambda line: line == "[WebSocketServer] Error: Media keys require Accessibility permissions.")
        check(refused, "media keys were not refused for want of trust:\n" + output.text())
        await phone.close()

    asyncio.run(scenario())
    check(desktop.tessaro.poll() is None, "tessaro ended on the Wayland display:\n" + output.text())
    typing = "[WebSocketServer] Typing unicode text: 2 characters"
    missing = "Remote input unavailable: no desktop portal (org.freedesktop.portal.Desktop) on the session bus"
    check(output.wait_for(lambda line: line == missing), "no unavailable line:\n" + output.text())
    check(output.seen.index(typing) < output.seen.index(missing), "the unavailable line comes after the typing line")
    check(output.seen.count(missing) == 1, "one unavailable line for one input:\n" + output.text())
    check("[Tessaro] No display found: running headless, with the phone link only" not in output.seen,
          "tessaro ran headless:\n" + output.text())
    desktop.stop_tessaro()


def through_portal(desktop, binary):
    """On the Wayland display with the stand-in portal on the bus: the phone's input reaches it."""
    portal_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "portal",
                                 "remote_desktop_portal.py")
    portal = subprocess.Popen([sys.executable, portal_script], env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=desktop.address),
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, start_new_session=True)
    calls = Output(pumped(portal))
    try:
        check(calls.wait_for(lambda line: line == "ready"), "the stand-in portal did not start")
        port, output = desktop.start_tessaro(binary, WAYLAND_DISPLAY=SOCKET_NAME)

        async def scenario():
            phone = await greeted(port, desktop.tessaro)
            await phone.send(json.dumps({"action": "remote_control", "command": "t", "type": "keyboard_text",
                                         "text": "h\u00e9"}))
            await phone.send(json.dumps({"action": "remote_control", "command": "play_pause", "type": "media"}))
            await phone.send(json.dumps({"action": "remote_control", "command": "m", "type": "mouse_move",
                                         "dx": 2.5, "dy": -1}))
            moved = await asyncio.to_thread(calls.wait_for, lambda line: "NotifyPointerMotion" in line)
            check(moved, "no pointer motion reached the portal:\n" + calls.text() + "\n" + output.text())
            await phone.close()

        asyncio.run(scenario())
        notified = [json.loads(line) for line in calls.seen if line.startswith("{")]
        keys = [call["args"] for call in notified if call["call"] == "NotifyKeyboardKeysym"]
        check(keys == [[0x68, 1], [0x68, 0], [0xe9, 1], [0xe9, 0], [0x1008ff14, 1], [0x1008ff14, 0]],
              "keysyms: %r" % keys)
        motion = [call["args"] for call in notified if call["call"] == "NotifyPointerMotion"]
        check(motion == [[2.5, -1.0]], "motion: %r" % motion)
        check(not any(line.startswith("Remote input unavailable") for line in output.seen),
              "input said unavailable:\n" + output.text())
        desktop.stop_tessaro()
    finally:
        try:
            portal.stdin.close()
        except OSError:
            pass
        stop(portal)


def unreachable(desktop, binary, **extra):
    """A Wayland display that does not answer, and no X display: the phone link runs headless."""
    port, output = desktop.start_tessaro(binary, WAYLAND_DISPLAY="tessaro-no-such-display", **extra)
    headless = output.wait_for(lambda line: line == "[Tessaro] No display found: running headless, with the phone link only")
    check(headless, "no headless line:\n" + output.text())

    async def scenario():
        phone = await greeted(port, desktop.tessaro)
        await phone.close()

    asyncio.run(scenario())
    check(desktop.tessaro.poll() is None, "tessaro ended:\n" + output.text())
    desktop.stop_tessaro()
    return output


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("weston") is None or shutil.which("dbus-daemon") is None:
        print("skipped: needs weston and dbus-daemon")
        return 77
    binary = os.path.abspath(sys.argv[1])
    home = tempfile.mkdtemp(prefix="tessaro-e2e-wayland-")
    desktop = Desktop(home)
    try:
        on_wayland(desktop, binary)
        through_portal(desktop, binary)
        unreachable(desktop, binary)
        output = unreachable(desktop, binary, QT_QPA_PLATFORM="wayland")
        check("[Tessaro] QT_QPA_PLATFORM=wayland cannot connect" in output.seen,
              "the explicit platform that cannot connect is not named:\n" + output.text())
        print("ok")
        return 0
    finally:
        desktop.close()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
