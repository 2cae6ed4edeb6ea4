#pragma once

namespace veltaro {

// Makes SIGTERM (the end of a session) and SIGINT quit the running Qt application as a normal
// quit does, so that everything torn down then (the single instance's lock and socket, the
// clipboard handed to the clipboard manager) is torn down for them too. A second signal ends
// the process at once. Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace veltaro
