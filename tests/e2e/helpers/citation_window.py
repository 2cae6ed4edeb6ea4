#!/usr/bin/python3
# A window that shows one line of text in large print and nothing to select, for lookups
# that read the screen. Usage: citation_window.py TEXT [X Y]
# Prints "ready X Y WIDTH HEIGHT", the text's box on the screen, once the window is drawn.
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit("usage: citation_window.py TEXT [X Y]")
    window = Gtk.Window(title="citation_window")
    if len(sys.argv) == 4:
        window.move(int(sys.argv[2]), int(sys.argv[3]))
    window.set_default_size(640, 200)
    style = Gtk.CssProvider()
    style.load_from_data(b"window { background: white; }")
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), style,
                                             Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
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

    def on_painted(clock):
        clock.disconnect(handler[0])
        GLib.idle_add(report)

    handler = []

    def on_map(*_):
        clock = window.get_frame_clock()
        handler.append(clock.connect("after-paint", on_painted))
        return False

    window.connect("map-event", on_map)
    window.show_all()
    Gtk.main()


main()
