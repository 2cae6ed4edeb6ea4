#!/usr/bin/env python3
"""A GTK 3 window with a focused entry holding argv[1], all of it selected.

Prints "ready" once the entry has the keyboard focus."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

window = Gtk.Window(title="entry")
entry = Gtk.Entry(text=sys.argv[1] if len(sys.argv) > 1 else "")
window.add(entry)
window.move(0, 0)
window.show_all()
window.present()


def check():
    if entry.has_focus() and window.is_active():
        entry.select_region(0, -1)
        print("ready", flush=True)
        return False
    window.present()
    entry.grab_focus()
    return True


GLib.timeout_add(20, check)
Gtk.main()
