/*
 * Holds the platform-dependent texts in one compile-time table and hands them out by enumerator.
 * The enumerator's value is the index into the table, so a lookup needs no search, and a static
 * assertion ties the order of the entries to the order of the enumerators. The settings links are
 * kept apart from the table, as lists of prefixes.
 */
#include "app/wording.h"

#include <array>
#include <cstddef>

namespace veltaro {

namespace {

// The enumerator is stored only so that inTextOrder() can compare it with the entry's index;
// wording() never reads it.
struct Entry {
    Text text;
    Wording wording;
};

// One table, in the order of Text.
constexpr std::array table{
    Entry{Text::screenRecordingDenied,
          {"Allow screen recording in the settings of your desktop, then reopen Veltaro if "
           "asked.",
           "Allow screen recording in System Settings, then reopen Veltaro if macOS asks."}},
    Entry{Text::recognitionDataMissing,
          {"Reading the screen needs the Tesseract language data for English and Arabic. "
           "Install tesseract-ocr-eng and tesseract-ocr-ara, then try again.",
           "Text recognition is not available on this Mac. Enter the reference above."}},
    Entry{Text::openSettingsTitle, {"Open Accessibility Settings", "Open System Settings"}},
    Entry{Text::openSettingsDetail,
          {"Turn on assistive technologies in the accessibility settings of your desktop.",
           "Find Veltaro under Privacy & Security in System Settings."}},
    Entry{Text::selectedTextPermissionDetail,
          {"Turn on assistive technologies in the accessibility settings of your desktop to "
           "look up highlighted text from other apps. You can also paste the reference above.",
           "Allow Veltaro in macOS Accessibility to look up highlighted text from other apps. "
           "You can also paste the reference above."}},
    Entry{Text::privacyNote,
          {"Selected text and screenshots are processed on your computer, and Veltaro keeps no "
           "search history. Screen lookup takes a still image around your pointer when "
           "requested, with no system or microphone audio. The preview loads the page you look "
           "up from its site; nothing else leaves your computer, and links open in your "
           "browser.",
           "Selected text and screenshots are processed on your Mac, and Veltaro keeps no "
           "search history. Screen lookup takes a still image around your pointer when "
           "requested, with no system or microphone audio. The preview loads the page you look "
           "up from its site; nothing else leaves your Mac, and links open in your browser."}},
    Entry{Text::optionShiftGlyphs, {"Alt+Shift+Q", "\u2325\u21e7Q"}},
    Entry{Text::optionShiftTitle, {"Alt + Shift + Q", "Option (\u2325) + Shift + Q"}},
    Entry{Text::controlShiftGlyphs, {"Ctrl+Shift+Q", "\u2303\u21e7Q"}},
    Entry{Text::controlShiftTitle, {"Ctrl + Shift + Q", "Control (\u2303) + Shift + Q"}},
    Entry{Text::chooseAnotherShortcut,
          {"Choose a different shortcut from the tray menu.",
           "Choose a different shortcut from the menu bar."}},
};

// Runs at compile time. If the first two entries changed places, table[0] would hold the
// enumerator with value 1, and the build would stop instead of showing one message in place of
// another.
constexpr bool inTextOrder() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].text) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inTextOrder(), "the wording table must follow the order of Text");

// Each prefix ends in "?" so that an anchor can be appended directly as the query. The array has
// static storage because settingsLinks() hands out a span that points into it.
constexpr std::array<std::string_view, 2> macOSSettingsLinks{
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?",
    "x-apple.systempreferences:com.apple.preference.security?",
};

} // namespace

// Indexes without a bounds check, so a new enumerator needs its entry at the same position:
// optionShiftGlyphs has the value 6 and reads table[6]. The returned reference stays valid for the
// whole run.
const Wording& wording(Text text) {
    return table[static_cast<std::size_t>(text)].wording;
}

const SettingsLinks& settingsLinks() {
    // Built on the first call and shared by later ones. The empty braces make the desktop span
    // empty, so a loop over it does nothing.
    static const SettingsLinks links{{}, macOSSettingsLinks};
    return links;
}

} // namespace veltaro
