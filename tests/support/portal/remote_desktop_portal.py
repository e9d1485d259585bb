#!/usr/bin/python3
"""A stand-in for the desktop's RemoteDesktop portal (org.freedesktop.portal.RemoteDesktop, version 1
unless --version says otherwise) on the session bus of DBUS_SESSION_BUS_ADDRESS.

It grants every session at once (or declines its Start with --decline) and prints every call it takes
as one JSON line on standard output: {"call": NAME, "session": PATH, "args": [...], "options": {...}}.
It prints "ready" once it owns its name. A line "close" on standard input closes the started sessions
as a desktop does when the user ends remote control; end of input ends the program.
"""

import argparse
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
REMOTE_DESKTOP = "org.freedesktop.portal.RemoteDesktop"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"


def plain(value):
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64, dbus.Byte)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    return value


def record(call, session=None, args=(), options=None):
    print(json.dumps({"call": call, "session": session, "args": [plain(a) for a in args],
                      "options": plain(options or {})}), flush=True)


def sender_part(sender):
    return sender[1:].replace(".", "_")


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.remove_from_connection()


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path
        self.started = False

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        record("Session.Close", self.path)
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, version, decline):
        super().__init__(bus, PATH)
        self.bus = bus
        self.version = version
        self.decline = decline
        self.sessions = {}

    def respond(self, sender, options, response, results):
        path = "%s/request/%s/%s" % (PATH, sender_part(sender), options.get("handle_token", "t"))
        request = Request(self.bus, path)

        def emit():
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False

        GLib.idle_add(emit)
        return dbus.ObjectPath(path)

    def session_of(self, handle):
        session = self.sessions.get(str(handle))
        if session is None or not session.started:
            raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.portal.Error.NotFound")
        return session

    @dbus.service.method(REMOTE_DESKTOP, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        record("CreateSession", None, (), options)
        path = "%s/session/%s/%s" % (PATH, sender_part(sender), options.get("session_handle_token", "s"))
        self.sessions[path] = Session(self, path)
        return self.respond(sender, options, 0, {"session_handle": dbus.String(path)})

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectDevices(self, handle, options, sender=None):
        record("SelectDevices", str(handle), (), options)
        return self.respond(sender, options, 0, {})

    @dbus.service.method(REMOTE_DESKTOP, in_signature="osa{sv}", out_signature="o", sender_keyword="sender")
    def Start(self, handle, parent, options, sender=None):
        record("Start", str(handle), (parent,), options)
        if self.decline:
            return self.respond(sender, options, 1, {})
        self.sessions[str(handle)].started = True
        results = {"devices": dbus.UInt32(3)}
        if self.version >= 2:
            results["restore_token"] = dbus.String("restore-%s" % str(handle).rsplit("/", 1)[-1])
        return self.respond(sender, options, 0, results)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}dd", out_signature="")
    def NotifyPointerMotion(self, handle, options, dx, dy):
        self.session_of(handle)
        record("NotifyPointerMotion", str(handle), (dx, dy), options)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}iu", out_signature="")
    def NotifyPointerButton(self, handle, options, button, state):
        self.session_of(handle)
        record("NotifyPointerButton", str(handle), (button, state), options)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}iu", out_signature="")
    def NotifyKeyboardKeysym(self, handle, options, keysym, state):
        self.session_of(handle)
        record("NotifyKeyboardKeysym", str(handle), (keysym, state), options)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}iu", out_signature="")
    def NotifyKeyboardKeycode(self, handle, options, keycode, state):
        self.session_of(handle)
        record("NotifyKeyboardKeycode", str(handle), (keycode, state), options)

    def properties(self):
        return {"AvailableDeviceTypes": dbus.UInt32(3), "version": dbus.UInt32(self.version)}

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != REMOTE_DESKTOP or name not in self.properties():
            raise dbus.exceptions.DBusException("no property " + name,
                                                name="org.freedesktop.DBus.Error.UnknownProperty")
        return self.properties()[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties() if interface == REMOTE_DESKTOP else {}

    def close_sessions(self):
        for path, session in list(self.sessions.items()):
            if session.started:
                record("Closed", path)
                session.Closed(dbus.Dictionary({}, signature="sv"))
                session.remove_from_connection()
                del self.sessions[path]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", type=int, default=1)
    parser.add_argument("--decline", action="store_true")
    arguments = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, arguments.version, arguments.decline)
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()

    def on_input(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        if line.strip() == "close":
            portal.close_sessions()
            print(json.dumps({"call": "closed-all"}), flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_input)
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    sys.exit(main())
