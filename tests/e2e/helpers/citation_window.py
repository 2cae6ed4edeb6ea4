#!/usr/bin/python3
# A window that shows one line of text in large print and nothing to select, for lookups
# that read the screen. Usage: citation_window.py TEXT
# Prints "ready X Y WIDTH HEIGHT", the text's box on the screen, once the window is drawn.
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: citation_window.py TEXT")
    window = Gtk.Window(title="citation_window")
    window.set_default_size(640, 200)
    window.override_background_color(Gtk.StateFlags.NORMAL, Gdk.RGBA(1, 1, 1, 1))
    label = Gtk.Label()
    text = GLib.markup_escape_text(sys.argv[1])
    label.set_markup(f'<span font="Sans 28" foreground="black">{text}</span>')
    window.add(label)
    window.connect("destroy", Gtk.main_quit)

    def report():
        _, x, y = label.get_window().get_origin()
        layout_x, layout_y = label.get_layout_offsets()
        _, logical = label.get_layout().get_pixel_extents()
        print("ready", x + layout_x, y + layout_y, logical.width, logical.height, flush=True)
        return False

    def on_draw(*_):
        window.disconnect(handler)
        # After this frame is on the screen.
        GLib.idle_add(report)
        return False

    handler = window.connect_after("draw", on_draw)
    window.show_all()
    Gtk.main()


main()
