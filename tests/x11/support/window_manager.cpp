#include "support/window_manager.h"

namespace veltaro::test {

std::unique_ptr<ChildProcess> startWindowManager() {
    // openbox runs the startup command once it is set up, just before its event loop.
    return startReady({"openbox", "--sm-disable", "--startup", "echo ready"});
}

} // namespace veltaro::test
