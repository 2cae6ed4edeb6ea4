#pragma once

class QWidget;

namespace veltaro {

// Call before the QApplication is made: under root the web engine runs only without its
// sandbox.
void prepareForWebEngine();

// What Qt makes at start with Qt::AA_ShareOpenGLContexts, made here on first use: the context
// through which the web engine shares its pages' textures with the widgets that show them.
// Loads OpenGL, which only the web engine needs, so an idle Veltaro does not carry it. False
// where there is no OpenGL.
bool createSharedOpenGLContext();

// Call before the first web view is put into `window`, or before the window is first shown:
// makes the window compose through OpenGL (and the shared context, if there is none yet). Qt makes
// a window's native window anew for that; a shown window is taken off the screen first and shown
// again once the caller's work is done (unless the caller shows it itself, at its new size), with
// the keyboard focus it had, so that the change never shows.
void prepareOpenGL(QWidget& window);

} // namespace veltaro
