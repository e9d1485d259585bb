#!/usr/bin/python3
"""`tessaro --approve` against settings files it cannot use, with the real tessaro binary.

A FIFO, a folder, or a folder that cannot be made must never block it or be reported as stored:
it ends at once with status 1 and a line on standard error. Runs its own dbus-daemon.

Usage: settings_file_e2e.py TESSARO_BINARY
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import TEST_BUS_COMMAND, check, free_port, next_line, pumped, stop

TIMEOUT = 20.0


class Home:
    def __init__(self, binary, root, name, bus_address):
        self.binary = binary
        self.home = os.path.join(root, name)
        self.config = os.path.join(self.home, ".config")
        self.settings = os.path.join(self.config, "Tessaro", "Tessaro.conf")
        os.makedirs(os.path.dirname(self.settings))
        self.env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=self.config, DBUS_SESSION_BUS_ADDRESS=bus_address,
                        XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))

    def approve(self, address):
        return subprocess.run([self.binary, "--approve", address], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=TIMEOUT)

    def start(self):
        process = subprocess.Popen([self.binary], env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, start_new_session=True)
        return process, pumped(process)


def refused(result, what):
    check(result.returncode == 1, "%s: --approve exits 1: %r" % (what, result))
    check("could not be stored" in result.stderr, "%s: it says so: %r" % (what, result.stderr))


def scenario(binary, root, bus_address):
    fifo = Home(binary, root, "fifo", bus_address)
    os.mkfifo(fifo.settings)
    refused(fifo.approve("10.0.0.5"), "a FIFO")
    check(os.path.exists(fifo.settings) and not os.path.isfile(fifo.settings), "the FIFO is left as it is")

    folder = Home(binary, root, "folder", bus_address)
    os.mkdir(folder.settings)
    refused(folder.approve("10.0.0.5"), "a folder")

    blocked = Home(binary, root, "blocked", bus_address)
    shutil.rmtree(os.path.dirname(blocked.settings))
    with open(os.path.dirname(blocked.settings), "w", encoding="utf-8") as file:
        file.write("a file where the settings folder belongs")
    refused(blocked.approve("10.0.0.5"), "a settings folder that cannot be made")

    usable = Home(binary, root, "usable", bus_address)
    stored = usable.approve("fe80::1")
    check(stored.returncode == 0 and stored.stderr == "", "a regular file: %r" % stored)
    with open(usable.settings, encoding="utf-8") as file:
        check("fe80::1" in file.read(), "the approval is in the file")

    # With an instance running: it takes the address, but the file has become a folder meanwhile.
    port = free_port()
    with open(usable.settings, "w", encoding="utf-8") as file:
        file.write("[General]\nport=%d\n" % port)
    instance, lines = usable.start()
    try:
        deadline = time.monotonic() + TIMEOUT
        while True:
            line = next_line(lines, deadline)
            check(line is not None, "the headless instance starts listening")
            if line == "Server: listening on :%d" % port:
                break
        os.remove(usable.settings)
        os.mkdir(usable.settings)
        refused(usable.approve("10.0.0.6"), "an instance whose settings file became a folder")
        check(instance.poll() is None, "the instance still runs")
    finally:
        stop(instance)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("dbus-daemon") is None:
        print("skipped: needs dbus-daemon")
        return 77
    bus = subprocess.Popen(TEST_BUS_COMMAND, stdout=subprocess.PIPE, text=True, start_new_session=True)
    root = tempfile.mkdtemp(prefix="tessaro-e2e-settings-")
    try:
        address = bus.stdout.readline().strip()
        check(address != "", "dbus-daemon gives an address")
        scenario(os.path.abspath(sys.argv[1]), root, address)
    finally:
        bus.kill()
        bus.wait()
        shutil.rmtree(root, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
