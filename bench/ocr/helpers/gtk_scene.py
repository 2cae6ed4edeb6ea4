#!/usr/bin/python3
# Draws the scenes of the screen-reading benchmark with GTK 3: a desktop colour, another
# application's window and, when the scene is GTK's, the window with the line the user
# points at. Reads one scene a line from standard input, as JSON (see scene_json.cpp), and
# answers "ready X Y WIDTH HEIGHT" (the line's text box on the screen, in points) or just
# "ready" when the scene has no window of GTK's, once what it shows is drawn.
import json
import os

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

screen = Gdk.Screen.get_default()
style = None
windows = []
line_label = None
unpainted = set()


def css(scene):
    rules = []
    rules.append("#desktop { background: %s; }" % scene["desktop"])
    for name, part in (("other", scene.get("other")), ("main", scene.get("window"))):
        if not part:
            continue
        rules.append("#%s { background: %s; }" % (name, part["background"]))
        rules.append(
            "#%s label { color: %s; font-family: '%s'; font-size: %dpx; }"
            % (name, part["foreground"], part["font"], part["size"])
        )
        panel = part.get("panel")
        if panel:
            rules.append("#%s-panel { background: %s; }" % (name, panel["background"]))
            rules.append("#%s-panel label { color: %s; }" % (name, panel["foreground"]))
    return "\n".join(rules).encode()


def apply_style(scene):
    global style
    if style:
        Gtk.StyleContext.remove_provider_for_screen(screen, style)
    style = Gtk.CssProvider()
    style.load_from_data(css(scene))
    Gtk.StyleContext.add_provider_for_screen(screen, style, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)


def label(text, rtl):
    widget = Gtk.Label(label=text)
    if rtl:
        widget.set_direction(Gtk.TextDirection.RTL)
    widget.set_halign(Gtk.Align.START)
    return widget


def text_window(name, part):
    """A window of lines, the scene's line among them (in a tinted panel when it has one)."""
    global line_label
    window = Gtk.Window(title=name)
    window.set_name(name)
    window.move(part["x"], part["y"])
    window.set_default_size(part["width"], part.get("height", -1))
    rtl = part.get("rtl", False)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=part.get("spacing", 4))
    if rtl:
        box.set_direction(Gtk.TextDirection.RTL)
    box.set_margin_start(part.get("margin", 16))
    box.set_margin_end(part.get("margin", 16))
    box.set_margin_top(part.get("margin", 16))
    box.set_margin_bottom(part.get("margin", 16))
    for text in part.get("above", []):
        box.pack_start(label(text, rtl), False, False, 0)
    if "line" in part:
        line_label = label(part["line"], rtl)
        if part.get("panel"):
            panel = Gtk.EventBox()
            panel.set_name(name + "-panel")
            line_label.set_margin_top(6)
            line_label.set_margin_bottom(6)
            line_label.set_margin_start(8)
            line_label.set_margin_end(8)
            panel.add(line_label)
            panel.set_halign(Gtk.Align.FILL)
            box.pack_start(panel, False, False, 0)
        else:
            box.pack_start(line_label, False, False, 0)
    for text in part.get("below", []):
        box.pack_start(label(text, rtl), False, False, 0)
    window.add(box)
    return window


def desktop_window():
    window = Gtk.Window(title="desktop")
    window.set_name("desktop")
    window.set_type_hint(Gdk.WindowTypeHint.DESKTOP)
    window.set_decorated(False)
    geometry = screen.get_display().get_monitor(0).get_geometry()
    window.move(0, 0)
    window.set_default_size(geometry.width, geometry.height)
    return window


def report():
    if line_label is None:
        print("ready", flush=True)
        return False
    _, x, y = line_label.get_window().get_origin()
    layout_x, layout_y = line_label.get_layout_offsets()
    _, logical = line_label.get_layout().get_pixel_extents()
    print("ready", x + layout_x + logical.x, y + layout_y + logical.y, logical.width,
          logical.height, flush=True)
    return False


def painted_once(window):
    unpainted.add(window)

    def on_painted(clock):
        clock.disconnect(handlers.pop(window))
        unpainted.discard(window)
        if not unpainted:
            GLib.idle_add(report)

    handlers = {}

    def on_map(*_):
        clock = window.get_frame_clock()
        handlers[window] = clock.connect("after-paint", on_painted)
        window.queue_draw()
        return False

    window.connect("map-event", on_map)


desktop = None


def show(scene):
    global desktop, line_label
    for window in windows:
        unpainted.discard(window)
        window.destroy()
    windows.clear()
    line_label = None
    apply_style(scene)
    if desktop is None:
        desktop = desktop_window()
        painted_once(desktop)
        desktop.show_all()
    else:
        desktop.queue_draw()
    for name in ("other", "main"):
        part = scene.get("window" if name == "main" else name)
        if part:
            window = text_window(name, part)
            windows.append(window)
            painted_once(window)
    for window in windows:
        window.show_all()
    if not unpainted:
        GLib.timeout_add(30, report)


pending = b""


def on_input(source, condition):
    # Read from the descriptor itself: a buffered stream would take several scenes at once
    # and leave the watch silent about them.
    global pending
    chunk = os.read(0, 65536)
    if not chunk:
        Gtk.main_quit()
        return False
    pending += chunk
    while b"\n" in pending:
        line, pending = pending.split(b"\n", 1)
        show(json.loads(line))
    return True


GLib.io_add_watch(0, GLib.IO_IN | GLib.IO_HUP, on_input)
Gtk.main()
