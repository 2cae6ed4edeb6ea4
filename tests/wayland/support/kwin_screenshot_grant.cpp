/*
 * Writes a desktop entry whose Exec is this binary's resolved path into XDG_DATA_HOME, which must
 * be set beforehand.
 */
#include "support/kwin_screenshot_grant.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace veltaro::test {

void grantKWinScreenshots() {
    const auto applications = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "applications";
    std::filesystem::create_directories(applications);
    // The temporary stream closes with this statement, so the entry is written out on return.
    std::ofstream(applications / "org.veltaro.TestProgram.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test program\nExec="
        << std::filesystem::canonical("/proc/self/exe").string()
        << "\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n";
}

} // namespace veltaro::test
