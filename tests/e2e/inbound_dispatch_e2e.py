#!/usr/bin/python3
"""A phone played by python3-websockets forwards a notification and clipboard text to the real tessaro
binary; the notification server of the test's own session bus sees the Notify calls, and the X
clipboard of the display holds the text.

Runs its own dbus-daemon, with a notification server of its own on it (this script, started with
--notification-server), so that neither the bus name tessaro claims nor the Notify calls are shared
with a parallel test. Needs an X display (DISPLAY), xclip and dbus-daemon; without them it is skipped
(exit code 77).

Usage: inbound_dispatch_e2e.py TESSARO_BINARY
"""

import asyncio
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import TEST_BUS_COMMAND, check, free_port, next_line, pumped, stop

TIMEOUT = 20.0
NOTIFICATIONS = "org.freedesktop.Notifications"
CAPABILITIES = ["body", "actions", "inline-reply"]


# --- The notification server, run as a child process on the private bus ---------------------------

def plain(value):
    """A D-Bus value as plain JSON-able Python, keeping booleans apart from integers."""
    import dbus
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, dbus.Signature)):
        return str(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.UInt16, dbus.Int32, dbus.UInt32, dbus.Int64,
                          dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, dict):
        return {str(key): plain(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(item) for item in value]
    return value


def notification_server(address):
    """Serves org.freedesktop.Notifications on the bus at `address`; prints "ready", then one JSON
    line per call."""
    import dbus
    import dbus.service
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    bus = dbus.bus.BusConnection(address, mainloop=DBusGMainLoop())

    def report(call, **arguments):
        print(json.dumps(dict(call=call, **arguments)), flush=True)

    class Server(dbus.service.Object):
        def __init__(self):
            super().__init__(bus, "/org/freedesktop/Notifications")
            self.last_id = 0

        @dbus.service.method(NOTIFICATIONS, in_signature="", out_signature="as")
        def GetCapabilities(self):
            report("GetCapabilities")
            return CAPABILITIES

        @dbus.service.method(NOTIFICATIONS, in_signature="", out_signature="ssss")
        def GetServerInformation(self):
            report("GetServerInformation")
            return ("tessaro-e2e", "Tessaro tests", "1.0", "1.2")

        @dbus.service.method(NOTIFICATIONS, in_signature="susssasa{sv}i", out_signature="u")
        def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
            if replaces_id:
                notification_id = int(replaces_id)
            else:
                self.last_id += 1
                notification_id = self.last_id
            report("Notify", app_name=plain(app_name), replaces_id=plain(replaces_id), app_icon=plain(app_icon),
                   summary=plain(summary), body=plain(body), actions=plain(actions), hints=plain(hints),
                   expire_timeout=plain(expire_timeout), id=notification_id)
            return dbus.UInt32(notification_id)

        @dbus.service.method(NOTIFICATIONS, in_signature="u", out_signature="")
        def CloseNotification(self, notification_id):
            report("CloseNotification", id=plain(notification_id))
            self.NotificationClosed(notification_id, dbus.UInt32(3))

        @dbus.service.signal(NOTIFICATIONS, signature="uu")
        def NotificationClosed(self, notification_id, reason):
            pass

    server = Server()
    name = dbus.service.BusName(NOTIFICATIONS, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    # The test closing our stdin (or ending) ends the server too.
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN | GLib.IO_ERR, lambda *_: loop.quit())
    print("ready", flush=True)
    loop.run()
    del server, name
    return 0


# --- The test -------------------------------------------------------------------------------------

def drained(lines):
    """The lines of an ended process's output queue."""
    out = []
    deadline = time.monotonic() + 5
    while True:
        line = next_line(lines, deadline)
        if line is None:
            return out
        out.append(line)


class Calls:
    """The calls the notification server reports, in order."""

    def __init__(self, lines):
        self.lines = lines
        self.seen = []

    def next_notify(self, summary):
        """The next Notify with this summary, skipping other calls; None after TIMEOUT."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            line = next_line(self.lines, deadline)
            if line is None:
                return None
            call = json.loads(line)
            self.seen.append(call)
            if call["call"] == "Notify" and call["summary"] == summary:
                return call
        return None


def clipboard_text():
    try:
        read = subprocess.run(["xclip", "-o", "-selection", "clipboard"], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=5)
    except subprocess.TimeoutExpired:
        return None
    return read.stdout.decode("utf-8", errors="replace") if read.returncode == 0 else None


def wait_for_clipboard(expected):
    deadline = time.monotonic() + TIMEOUT
    text = None
    while time.monotonic() < deadline:
        text = clipboard_text()
        if text == expected:
            return text
        time.sleep(0.05)
    return text


class Session:
    """A private bus with our notification server on it, and tessaro on both."""

    def __init__(self, binary, home):
        self.binary = binary
        self.home = home
        self.bus = None
        self.server = None
        self.tessaro = None

    def start_bus(self):
        self.bus = subprocess.Popen(TEST_BUS_COMMAND,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True,
                                    start_new_session=True)
        address = next_line(pumped(self.bus), time.monotonic() + TIMEOUT)
        check(address, "dbus-daemon gave no address")
        self.address = address.strip()

    def start_server(self):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.server = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--notification-server",
                                        self.address], env=env, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True, start_new_session=True)
        lines = pumped(self.server)
        ready = next_line(lines, time.monotonic() + TIMEOUT)
        check(ready == "ready", "the notification server did not start: %r" % ready)
        return Calls(lines)

    def start_tessaro(self):
        """Starts tessaro with the tray app on a free port; returns the port and tessaro's output lines.
        With a display it shows its status in the tray menu, not on stdout: the phone connects with
        retries."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID")}
        env.update(HOME=self.home, DBUS_SESSION_BUS_ADDRESS=self.address, QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        folder = os.path.join(self.home, ".config", "Tessaro")
        os.makedirs(folder, exist_ok=True)
        port = free_port()
        with open(os.path.join(folder, "Tessaro.conf"), "w", encoding="utf-8") as settings:
            settings.write("[General]\nport=%d\napprovedPhones=127.0.0.1\n" % port)
        self.tessaro = subprocess.Popen([self.binary], env=env, cwd=self.home, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        start_new_session=True)
        return port, pumped(self.tessaro)

    def close(self):
        stop(self.tessaro)
        if self.server is not None:
            try:
                self.server.stdin.close()
            except OSError:
                pass
            stop(self.server)
        stop(self.bus)


async def connect_phone(port, tessaro):
    import websockets
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            return await websockets.connect("ws://127.0.0.1:%d/" % port, open_timeout=5,
                                            local_addr=("127.0.0.1", 0))
        except (OSError, asyncio.TimeoutError, websockets.exceptions.InvalidHandshake):
            check(tessaro.poll() is None, "tessaro ended with %r before listening" % tessaro.returncode)
            if time.monotonic() > deadline:
                raise AssertionError("tessaro did not listen on port %d" % port)
            await asyncio.sleep(0.05)


async def send(phone, message):
    # As a phone sends it: UTF-8 text, not \u escapes.
    await phone.send(json.dumps(message, ensure_ascii=False))


async def scenario(session, calls, port):
    phone = await connect_phone(port, session.tessaro)
    try:
        greeting = json.loads(await asyncio.wait_for(phone.recv(), timeout=TIMEOUT))
        check(greeting.get("action") == "connected", "greeting: %r" % greeting)

        # A forwarded notification: the app is the title, the phone's title the subtitle, both on the
        # summary line; the body as sent (this server reads no markup); the default sound; answerable
        # inline, since the server can.
        await send(phone, {"app": "Chat", "title": "Anna", "body": "Hi <b>", "key": "k1"})
        first = await asyncio.to_thread(calls.next_notify, "Chat — Anna")
        check(first is not None, "no Notify for the forwarded notification; calls: %r" % calls.seen)
        check(first["body"] == "Hi <b>", "body: %r" % first)
        check(first["app_name"] == "Tessaro" and first["replaces_id"] == 0 and first["expire_timeout"] == -1,
              "app name, replaces id, expiry: %r" % first)
        hints = first["hints"]
        check(hints.get("sound-name") == "message-new-instant" and "suppress-sound" not in hints,
              "sound hints: %r" % hints)
        check(hints.get("x-tessaro-thread") == "Chat" and hints.get("x-tessaro-category") == "REPLY_CATEGORY",
              "thread and category hints: %r" % hints)
        check(first["actions"] == ["default", "", "inline-reply", "Reply"], "actions: %r" % first["actions"])
        check(hints.get("x-kde-reply-placeholder-text") == "Type your reply..."
              and hints.get("x-kde-reply-submit-button-text") == "Send", "inline reply hints: %r" % hints)

        # The same key again replaces what is shown.
        await send(phone, {"app": "Chat", "title": "Anna", "body": "Second", "key": "k1"})
        second = await asyncio.to_thread(calls.next_notify, "Chat — Anna")
        check(second is not None, "no Notify for the second notification; calls: %r" % calls.seen)
        check(second["body"] == "Second" and second["replaces_id"] == first["id"],
              "the same key replaces the first: %r" % second)

        text = "Grüße 😀"
        await send(phone, {"action": "clipboard", "text": text})
        synced = await asyncio.to_thread(calls.next_notify, "Clipboard Synced")
        check(synced is not None, "no Clipboard Synced Notify; calls: %r" % calls.seen)
        check(synced["body"] == "Text from Android copied to your clipboard.", "clipboard body: %r" % synced)
        check(synced["hints"].get("sound-name") == "message-new-instant", "clipboard sound: %r" % synced)
        # tessaro owns the selection: it answers xclip while it runs.
        read = await asyncio.to_thread(wait_for_clipboard, text)
        check(read == text, "clipboard holds %r" % read)
        check(session.tessaro.poll() is None, "tessaro still runs")
    finally:
        await phone.close()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--notification-server":
        return notification_server(sys.argv[2])
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY") or shutil.which("dbus-daemon") is None or shutil.which("xclip") is None:
        print("skipped: needs DISPLAY, dbus-daemon and xclip")
        return 77
    home = tempfile.mkdtemp(prefix="tessaro-e2e-dispatch-")
    session = Session(os.path.abspath(sys.argv[1]), home)
    output = None
    try:
        session.start_bus()
        calls = session.start_server()
        port, output = session.start_tessaro()
        asyncio.run(scenario(session, calls, port))
    except AssertionError as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        session.close()
        if output is not None:
            print("tessaro's output:\n" + "\n".join(drained(output)), file=sys.stderr)
        return 1
    finally:
        session.close()
        shutil.rmtree(home, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
