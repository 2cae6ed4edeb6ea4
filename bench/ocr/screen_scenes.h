#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltaro::bench {

struct Colours {
    std::string background; // "#rrggbb"
    std::string foreground;
};

// A window of lines of text; `line` is the one the user points at.
struct TextWindow {
    int x = 0; // points, upper-left origin
    int y = 0;
    int width = 0;
    int height = -1; // its natural height when negative
    Colours colours;
    std::optional<Colours> panel; // a tinted panel behind `line`
    std::string font;
    int size = 13; // pixels per em, in points
    int spacing = 4;
    int margin = 16;
    bool rightToLeft = false;
    std::vector<std::string> above;
    std::optional<std::string> line;
    std::vector<std::string> below;
};

enum class Toolkit { gtk, qt };
enum class Script { english, arabic };

// What a user may have on the screen around a citation they point at.
struct Scene {
    int index = 0;
    Script script = Script::english;
    Toolkit toolkit = Toolkit::gtk;
    int scale = 1;
    std::string desktop;             // the desktop's colour
    std::optional<TextWindow> other; // another application's window beside it
    TextWindow window;
    // Where the pointer rests: 0 to 1 along and across the line's text box.
    double along = 0.5;
    double across = 0.5;
    // The title of the reference the line cites.
    std::string expected;

    std::string description() const;
};

// The screen's size in pixels; in points it is this divided by the scene's scale.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// `perScript` English and as many Arabic scenes, the same for the same seed.
std::vector<Scene> scenes(std::uint32_t seed, int perScript);

// The scene as the drawing helpers read it: the toolkit's own window only for that toolkit.
std::string sceneJson(const Scene& scene, Toolkit forHelper);

} // namespace veltaro::bench
