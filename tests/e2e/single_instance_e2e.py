#!/usr/bin/python3
"""Single instance, reopen, `--send` and `--approve` against the real tessaro binary.

Runs its own dbus-daemon, so that the bus name it claims is never shared with a parallel test.
Needs an X display (DISPLAY); without one it is skipped (exit code 77).

Usage: single_instance_e2e.py TESSARO_BINARY
"""

import asyncio
import base64
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import time

import websockets

from e2e_support import TEST_BUS_COMMAND, check, free_port, pumped, said

BUS_NAME = "org.tessaro.Tessaro"
TIMEOUT = 20.0


class Session:
    def __init__(self, binary, home):
        self.binary = binary
        self.home = home
        self.bus = subprocess.Popen(TEST_BUS_COMMAND,
                                    stdout=subprocess.PIPE, text=True, start_new_session=True)
        address = self.bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon gave no address")
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_ACTIVATION_TOKEN",
                                   "DESKTOP_STARTUP_ID")}
        self.env.update(HOME=home, DBUS_SESSION_BUS_ADDRESS=address, QT_QPA_PLATFORM="xcb",
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.address = address

    def close(self):
        self.bus.kill()
        self.bus.wait()

    def run(self, *arguments, cwd=None):
        return subprocess.run([self.binary, *arguments], env=self.env, cwd=cwd or self.home,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=TIMEOUT)

    def start(self, *arguments, cwd=None, headless=False):
        env = dict(self.env)
        if headless:
            env.pop("DISPLAY", None)
        process = subprocess.Popen([self.binary, *arguments], env=env, cwd=cwd or self.home,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, start_new_session=True)
        lines = pumped(process)
        return process, lines

    def name_has_owner(self):
        reply = subprocess.run(["dbus-send", "--bus=" + self.address, "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                "string:" + BUS_NAME], capture_output=True, text=True, timeout=TIMEOUT)
        return "boolean true" in reply.stdout

    def check_claimed(self, instance, lines, what):
        """Fails with what the instance printed and how it ended when it does not claim the bus name."""
        if not self.wait_for_owner(True):
            raise AssertionError("%s: exit code %r, output %r" % (what, instance.poll(), said(lines)))

    def wait_for_owner(self, owned):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self.name_has_owner() == owned:
                return True
            time.sleep(0.05)
        return False

    def settings(self):
        path = os.path.join(self.home, ".config", "Tessaro", "Tessaro.conf")
        with open(path, encoding="utf-8") as file:
            return file.read()


def next_service_line(lines):
    """The next "[AppDelegate] Service triggered for file: " line of the instance, or None."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            line = lines.get(timeout=deadline - time.monotonic())
        except queue.Empty:
            return None
        if line is None:
            return None
        if line.startswith("[AppDelegate] Service triggered for file: "):
            return line[len("[AppDelegate] Service triggered for file: "):]
    return None


def not_files(result):
    """The arguments that a `tessaro --send` reported as no file, in order."""
    prefix = "tessaro: not a file: "
    return [line[len(prefix):] for line in result.stderr.splitlines() if line.startswith(prefix)]


async def connect_phone(port, local_address="127.0.0.1"):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            return await websockets.connect("ws://127.0.0.1:%d/" % port, open_timeout=5, max_size=None,
                                            local_addr=(local_address, 0))
        except (OSError, asyncio.TimeoutError, websockets.exceptions.InvalidHandshake):
            if time.monotonic() > deadline:
                raise
            await asyncio.sleep(0.05)


async def received_files(phone, count):
    """The next `count` files the phone receives: (name, bytes) in order."""
    files = []
    current = None
    while len(files) < count:
        message = json.loads(await asyncio.wait_for(phone.recv(), timeout=TIMEOUT))
        if message.get("action") == "file_transfer_start":
            current = [message["fileName"], b""]
        elif message.get("action") == "file_chunk" and current is not None:
            current[1] += base64.b64decode(message.get("fileData", ""))
            if message.get("isLast"):
                files.append(tuple(current))
                current = None
    return files


async def scenario(session, work):
    port = free_port()
    os.makedirs(os.path.join(session.home, ".config", "Tessaro"), exist_ok=True)
    with open(os.path.join(session.home, ".config", "Tessaro", "Tessaro.conf"), "w", encoding="utf-8") as file:
        file.write("[General]\nport=%d\napprovedPhones=127.0.0.1\n" % port)
    for name, contents in (("a.txt", b"first file"), ("b c.txt", b"second\n"), ("c.bin", bytes(range(256)))):
        with open(os.path.join(work, name), "wb") as file:
            file.write(contents)

    instance, lines = session.start()
    try:
        session.check_claimed(instance, lines, "the first instance claims the bus name")
        phone = await connect_phone(port)
        greeting = json.loads(await asyncio.wait_for(phone.recv(), timeout=TIMEOUT))
        check(greeting.get("action") == "connected", "greeting: %r" % greeting)

        # A second start hands over to the first and ends; the first keeps running.
        second = await asyncio.to_thread(session.run)
        check(second.returncode == 0, "second start: %r" % second)
        check(instance.poll() is None, "the first instance still runs")

        # Files, with relative paths resolved in the caller's folder, arrive in order.
        sent = await asyncio.to_thread(session.run, "--send", "a.txt", "b c.txt", os.path.join(work, "c.bin"),
                                       cwd=work)
        check(sent.returncode == 0, "--send: %r" % sent)
        files = await received_files(phone, 3)
        check(files == [("a.txt", b"first file"), ("b c.txt", b"second\n"), ("c.bin", bytes(range(256)))],
              "files: %r" % files)
        names = [next_service_line(lines) for _ in range(3)]
        check(names == ["a.txt", "b c.txt", "c.bin"], "service lines: %r" % names)

        # Something that is no file is named on standard error and fails the start, and sends nothing:
        # the next line is that of the file after it.
        nothing = await asyncio.to_thread(session.run, "--send", "no such file", cwd=work)
        check(nothing.returncode == 1 and not_files(nothing) == ["no such file"], "--send of no file: %r" % nothing)
        after = await asyncio.to_thread(session.run, "--send", "a.txt", cwd=work)
        check(after.returncode == 0 and not_files(after) == [], "--send after: %r" % after)
        check(next_service_line(lines) == "a.txt", "no line for what is no file")
        check((await received_files(phone, 1))[0][0] == "a.txt", "the next file the phone sees")
        # The files that exist still go when others are no files; each of those gets its line.
        mixed = await asyncio.to_thread(session.run, "--send", "gone.txt", "b c.txt", work, cwd=work)
        check(mixed.returncode == 1 and not_files(mixed) == ["gone.txt", work], "--send with no files among files: %r" % mixed)
        check(next_service_line(lines) == "b c.txt", "the existing file of a mixed --send")
        check((await received_files(phone, 1))[0][0] == "b c.txt", "the phone receives the existing file")

        # --approve validates, and with an instance running hands the address over.
        bad = await asyncio.to_thread(session.run, "--approve", "not-an-address")
        check(bad.returncode == 2 and "not an IPv4 or IPv6 address" in bad.stderr, "bad --approve: %r" % bad)
        # A phone the user has not approved is held: after the approved phone has received a whole
        # file it has still been sent nothing. --approve lets it in at once.
        waiting = await connect_phone(port, "127.0.0.2")
        again = await asyncio.to_thread(session.run, "--send", "a.txt", cwd=work)
        check(again.returncode == 0, "--send: %r" % again)
        check((await received_files(phone, 1))[0][0] == "a.txt", "the approved phone receives the file")
        try:
            early = await asyncio.wait_for(waiting.recv(), timeout=0.3)
            raise AssertionError("a held phone was sent %r" % early)
        except asyncio.TimeoutError:
            pass
        good = await asyncio.to_thread(session.run, "--approve", "127.0.0.2")
        check(good.returncode == 0, "--approve while running: %r" % good)
        greeting = json.loads(await asyncio.wait_for(waiting.recv(), timeout=TIMEOUT))
        check(greeting.get("action") == "connected", "the approved phone is greeted: %r" % greeting)
        check("127.0.0.2" in session.settings(), "the running instance remembers the approval")
        check(instance.poll() is None, "the instance still runs after --approve")
        await waiting.close()
        await phone.close()
    finally:
        instance.kill()
        instance.wait()
    check(session.wait_for_owner(False), "the name is released with the process")

    # With nothing running, --approve writes the setting itself, in canonical form.
    alone = await asyncio.to_thread(session.run, "--approve", "::ffff:10.9.9.9")
    check(alone.returncode == 0, "--approve alone: %r" % alone)
    settings = session.settings()
    check("10.9.9.9" in settings and "::ffff" not in settings and "127.0.0.1" in settings,
          "settings: %r" % settings)
    check(not session.name_has_owner(), "--approve alone starts no instance")

    # A headless instance still sends what `tessaro --send` hands it.
    instance, lines = session.start(headless=True)
    try:
        session.check_claimed(instance, lines, "the headless instance claims the bus name")
        phone = await connect_phone(port)
        await asyncio.wait_for(phone.recv(), timeout=TIMEOUT)
        sent = await asyncio.to_thread(session.run, "--send", "b c.txt", cwd=work)
        check(sent.returncode == 0, "--send to the headless instance: %r" % sent)
        check(await received_files(phone, 1) == [("b c.txt", b"second\n")], "the headless instance sent the file")
        await phone.close()
    finally:
        instance.kill()
        instance.wait()
    check(session.wait_for_owner(False), "the headless instance's name is released")

    # --send with nothing running starts the instance, which then takes the file.
    instance, lines = session.start("--send", "a.txt", cwd=work)
    try:
        check(next_service_line(lines) == "a.txt", "the started instance takes the file")
        session.check_claimed(instance, lines, "and it is the instance")
    finally:
        instance.kill()
        instance.wait()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY") or shutil.which("dbus-daemon") is None:
        print("skipped: needs DISPLAY and dbus-daemon")
        return 77
    home = tempfile.mkdtemp(prefix="tessaro-e2e-instance-")
    work = os.path.join(home, "work")
    os.makedirs(work)
    session = Session(os.path.abspath(sys.argv[1]), home)
    try:
        asyncio.run(scenario(session, work))
    finally:
        session.close()
        shutil.rmtree(home, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
