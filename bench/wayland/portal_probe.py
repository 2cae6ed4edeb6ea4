#!/usr/bin/env python3
"""Binds a global shortcut through the GlobalShortcuts portal (argv[1], such as CTRL+ALT+w)
and prints "ready" once bound, then "activated SECONDS" (CLOCK_MONOTONIC) at each press."""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
sender = bus.get_unique_name()[1:].replace(".", "_")
loop = GLib.MainLoop()
answers = {}


def answered(connection, name, path, interface, signal, parameters, token):
    answers[token] = parameters.unpack()
    loop.quit()


def request(method, arguments, token):
    path = f"/org/freedesktop/portal/desktop/request/{sender}/{token}"
    bus.signal_subscribe(None, "org.freedesktop.portal.Request", "Response", path, None, 0,
                         answered, token)
    bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                  "org.freedesktop.portal.GlobalShortcuts", method, arguments, None, 0, 5000, None)
    loop.run()
    return answers[token]


def activated(connection, name, path, interface, signal, parameters):
    print("activated", time.clock_gettime(time.CLOCK_MONOTONIC), flush=True)


bus.signal_subscribe("org.freedesktop.portal.Desktop", "org.freedesktop.portal.GlobalShortcuts",
                     "Activated", "/org/freedesktop/portal/desktop", None, 0, activated)
shortcuts = [("probe", {"description": GLib.Variant("s", "Probe"),
                        "preferred_trigger": GLib.Variant("s", sys.argv[1])})]
request("CreateSession", GLib.Variant("(a{sv})", ({
    "handle_token": GLib.Variant("s", "create"),
    "session_handle_token": GLib.Variant("s", "probe"),
    "shortcuts": GLib.Variant("a(sa{sv})", shortcuts)},)), "create")
print("ready", flush=True)
GLib.MainLoop().run()
