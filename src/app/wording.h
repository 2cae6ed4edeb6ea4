#pragma once

#include <span>
#include <string_view>

namespace veltaro {

// The texts that name the platform: each has this desktop's wording and, beside it, the
// macOS wording for a macOS backend. Every other text of the application is platform-free
// and lives where it is used.
enum class Text {
    screenRecordingDenied,
    recognitionDataMissing,
    openSettingsTitle,
    openSettingsDetail,
    selectedTextPermissionDetail,
    privacyNote,
    optionShiftGlyphs,
    optionShiftTitle,
    controlShiftGlyphs,
    controlShiftTitle,
    chooseAnotherShortcut,
};

struct Wording {
    std::string_view desktop;
    std::string_view macOS;
};

const Wording& wording(Text text);
// This desktop's wording.
inline std::string_view text(Text t) {
    return wording(t).desktop;
}

// Where the permission settings open: link prefixes to which a pane's anchor is appended,
// tried in order. The Linux desktops share no settings address, so there is none and the
// "open the settings yourself" message follows at once.
struct SettingsLinks {
    std::span<const std::string_view> desktop;
    std::span<const std::string_view> macOS;
};
const SettingsLinks& settingsLinks();

inline constexpr std::string_view accessibilityAnchor = "Privacy_Accessibility";
inline constexpr std::string_view screenCaptureAnchor = "Privacy_ScreenCapture";

} // namespace veltaro
