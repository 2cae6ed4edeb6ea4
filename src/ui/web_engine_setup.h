#pragma once

namespace veltaro {

// Call before the QApplication is made: the web engine, loaded later from its plugin, needs
// shared OpenGL contexts, and under root it runs only without its sandbox.
void prepareForWebEngine();

} // namespace veltaro
