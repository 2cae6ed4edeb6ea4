#pragma once

namespace veltaro {

// Call before the QApplication is made: under root the web engine runs only without its
// sandbox.
void prepareForWebEngine();

// What Qt makes at start with Qt::AA_ShareOpenGLContexts, made here on first use: the context
// through which the web engine shares its pages' textures with the windows that show them.
// Loads OpenGL, which only the web engine needs, so an idle Veltaro does not carry it.
void createSharedOpenGLContext();

} // namespace veltaro
