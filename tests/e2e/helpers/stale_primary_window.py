#!/usr/bin/python3
# A GTK window whose password field had its text selected (and so owns PRIMARY, with the
# bullets it shows) before the focus moved on to an empty entry, and a paragraph with a
# citation in large print. Usage: stale_primary_window.py SECRET TEXT
# Prints "ready X Y WIDTH HEIGHT", the paragraph's box on the screen, once the focus has
# moved on.
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: stale_primary_window.py SECRET TEXT")
    window = Gtk.Window(title="stale_primary_window")
    window.move(60, 60)
    window.set_default_size(640, 320)
    style = Gtk.CssProvider()
    style.load_from_data(b"window { background: white; }")
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), style,
                                             Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=24)
    password = Gtk.Entry()
    password.set_text(sys.argv[1])
    password.set_visibility(False)
    search = Gtk.Entry()
    paragraph = Gtk.Label()
    text = GLib.markup_escape_text(sys.argv[2])
    paragraph.set_markup(f'<span font="Sans 28" foreground="black">{text}</span>')
    for widget in (password, search, paragraph):
        box.pack_start(widget, False, False, 0)
    window.add(box)
    window.connect("destroy", Gtk.main_quit)

    started = False

    def on_focus(*_):
        nonlocal started
        if not started:
            started = True
            password.grab_focus()
            password.select_region(0, -1)
            GLib.timeout_add(200, move_on)
        return False

    def move_on():
        search.grab_focus()
        GLib.idle_add(report)
        return False

    def report():
        _, x, y = paragraph.get_window().get_origin()
        allocation = paragraph.get_allocation()
        print("ready", x + allocation.x, y + allocation.y, allocation.width, allocation.height,
              flush=True)
        return False

    window.connect("focus-in-event", on_focus)
    window.show_all()
    Gtk.main()


main()
