#!/usr/bin/python3
# A GTK window with a label and a text entry that has part of its text selected, for the
# accessibility tests. Usage: gtk_text_field.py TEXT START END [--password]
# Prints "ready X Y WIDTH HEIGHT", the entry's box on the screen, once it has the focus.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: gtk_text_field.py TEXT START END [--password]")
    text, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

    window = Gtk.Window(title="gtk_text_field")
    window.move(0, 0)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=8)
    box.pack_start(Gtk.Label(label="Citation"), False, False, 0)
    entry = Gtk.Entry()
    entry.set_text(text)
    entry.set_width_chars(40)
    entry.set_visibility("--password" not in sys.argv[4:])
    box.pack_start(entry, False, False, 0)
    window.add(box)
    window.connect("destroy", Gtk.main_quit)

    reported = False

    def on_focus(*_):
        nonlocal reported
        entry.grab_focus()
        entry.select_region(start, end)
        if not reported:
            reported = True
            # Reported after the selection is in place, so the tests can read it at once.
            GLib.idle_add(report)
        return False

    def report():
        _, x, y = entry.get_window().get_origin()
        allocation = entry.get_allocation()
        print("ready", x + allocation.x, y + allocation.y, allocation.width,
              allocation.height, flush=True)
        return False

    window.connect("focus-in-event", on_focus)
    window.show_all()
    # Without a window manager nobody gives the window the focus: take it.
    window.get_window().focus(0)
    Gtk.main()


main()
