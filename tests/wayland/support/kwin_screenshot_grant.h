#pragma once

namespace veltaro::test {

// Grants this program KWin's screenshots (org.kde.KWin.ScreenShot2), as Veltaro's installed
// desktop entry grants them to Veltaro: an entry of the session's that names the program by
// its absolute path.
void grantKWinScreenshots();

} // namespace veltaro::test
