#!/usr/bin/env python3
"""A desktop portal that offers only global shortcuts, and answers like a portal that asks
the user first: BindShortcuts answers after argv[1] seconds, granting unless argv[2] is
"refuse". Owns org.freedesktop.portal.Desktop on the session bus, then prints "ready"."""
import sys

from gi.repository import Gio, GLib

DELAY = float(sys.argv[1])
GRANT = len(sys.argv) < 3 or sys.argv[2] != "refuse"
PATH = "/org/freedesktop/portal/desktop"
XML = """<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
</node>"""
NODE = Gio.DBusNodeInfo.new_for_xml(XML)


def respond(connection, handle, code, results):
    connection.emit_signal(None, handle, "org.freedesktop.portal.Request", "Response",
                           GLib.Variant("(ua{sv})", (code, results)))
    return GLib.SOURCE_REMOVE


def close_session(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_value(None)


def call(connection, sender, path, interface, method, parameters, invocation):
    caller = sender[1:].replace(".", "_")
    options = parameters.unpack()[-1]
    handle = f"{PATH}/request/{caller}/{options['handle_token']}"
    invocation.return_value(GLib.Variant("(o)", (handle,)))
    if method == "CreateSession":
        session = f"{PATH}/session/{caller}/{options['session_handle_token']}"
        connection.register_object(session, NODE.interfaces[1], close_session, None, None)
        respond(connection, handle, 0, {"session_handle": GLib.Variant("s", session)})
        return
    shortcuts = [(name, {"description": GLib.Variant("s", properties["description"]),
                         "trigger_description": GLib.Variant("s", "Alt+Shift+Q")})
                 for name, properties in parameters.unpack()[1]]
    results = {"shortcuts": GLib.Variant("a(sa{sv})", shortcuts)} if GRANT else {}
    GLib.timeout_add(int(DELAY * 1000), respond, connection, handle, 0 if GRANT else 1, results)


def get_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 1)


def acquired(connection, name):
    print("ready", flush=True)


def bus_acquired(connection, name):
    connection.register_object(PATH, NODE.interfaces[0], call, get_property, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, bus_acquired, acquired, None)
GLib.MainLoop().run()
