/*
 * Turns one seed into random desktops, each with one line that cites a single reference, and
 * writes them as JSON for the GTK and Qt drawing helpers. One generator is passed by reference
 * through the functions that make random choices, so the order of the draws is part of the result:
 * a draw added, removed or moved changes what comes after it. A scene gets its window, cited line
 * and neighbours first; the expected title is then parsed from the finished line, and a second
 * window may be added. The JSON functions draw nothing.
 */
#include "screen_scenes.h"

#include "core/collection.h"
#include "core/lookup_input.h"
#include "core/number_checks.h"

#include <array>
#include <random>
#include <sstream>
#include <stdexcept>

namespace veltaro::bench {

namespace {

// std::mt19937 gives the same numbers everywhere; the distributions of the standard library
// do not, so the picks are made here.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    int between(int low, int high) { // inclusive
        // Needs low <= high; with high = low - 1 the divisor would be zero. between(11, 18) takes
        // the remainder by 8, 0 to 7, and adds 11. A range of one value still uses up a number.
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }
    // chance(15) is true for the rolls 1 to 15 of 100.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // The divisor is 2^32, one more than the engine's largest number, so the result can be 0 but
    // stays below 1.
    double fraction() { return engine_() / 4294967296.0; }
    // The list must not be empty. The result refers into the list, so a pick from a temporary list
    // has to be copied within the same expression.
    template <class List> const auto& pick(const List& list) {
        return list[static_cast<std::size_t>(between(0, static_cast<int>(std::size(list)) - 1))];
    }

  private:
    std::mt19937 engine_;
};

const std::array<Colours, 18> kThemes{{
    // light
    {"#ffffff", "#000000"},
    {"#f6f5f4", "#2e3436"},
    {"#fafafa", "#212121"},
    {"#efefef", "#3c3c3c"},
    // dark
    {"#242424", "#ffffff"},
    {"#2d2d2d", "#eeeeee"},
    {"#1e1e1e", "#d4d4d4"},
    {"#303446", "#c6d0f5"},
    // coloured
    {"#fdf6e3", "#657b83"},
    {"#002b36", "#93a1a1"},
    {"#f4ecd8", "#5b4636"},
    {"#1e2a44", "#c8d3e6"},
    {"#0c1a0c", "#7fd87f"},
    {"#ffffff", "#1a5fb4"},
    {"#fff8e7", "#a51d2d"},
    {"#2a1b3d", "#e0c3fc"},
    {"#9a9996", "#000000"},
    {"#3584e4", "#ffffff"},
}};

// Picked independently of the window's theme, so a light panel can lie in a dark window and the
// reverse.
const std::array<Colours, 10> kPanels{{
    {"#e8f0fe", "#1a5fb4"},
    {"#fff4c4", "#5c4400"},
    {"#e6f4ea", "#137333"},
    {"#fde7e9", "#a50e0e"},
    {"#3c3f41", "#a9b7c6"},
    {"#37474f", "#eceff1"},
    {"#d0e4ff", "#003a75"},
    {"#444444", "#ffd479"},
    {"#c061cb", "#ffffff"},
    {"#deddda", "#5e5c64"},
}};

const std::array<const char*, 8> kDesktops{"#3465a4", "#2e3436", "#808080", "#c0c0c0",
                                           "#5e2750", "#0b6e4f", "#ffffff", "#000000"};

// Keep the written size equal to the number of entries: missing ones would be null pointers, which
// a pick would turn into a std::string. The same holds for the other arrays of const char* here.
const std::array<const char*, 8> kLatinFonts{
    "DejaVu Sans", "DejaVu Serif", "Liberation Sans",  "Liberation Serif",
    "Noto Sans",   "Noto Serif",   "DejaVu Sans Mono", "Liberation Mono"};
const std::array<const char*, 8> kArabicFonts{
    "Noto Naskh Arabic", "Noto Sans Arabic", "DejaVu Sans", "Noto Kufi Arabic", "Amiri",
    "Scheherazade",      "KacstOne",         "Nazli"};

// Filler for the lines around the citation and for the second window. Some hold numbers, but none
// names a collection, so they cite nothing.
const std::array<const char*, 12> kEnglishSentences{
    "The deeds are judged by their intentions.",
    "Seek knowledge from the cradle to the grave.",
    "Chapter three: on patience and gratitude",
    "Posted by a reader on 12 March",
    "Reply   Share   Report",
    "The scholars explained this in detail.",
    "Table of contents",
    "He who does not thank people does not thank God.",
    "Notes from the Friday lesson, part 4",
    "Smile at your brother, it is charity.",
    "Updated 3 hours ago",
    "Read more about the narrators",
};

const std::array<const char*, 12> kArabicSentences{
    "إنما الأعمال بالنيات وإنما لكل امرئ ما نوى",
    "باب ما جاء في فضل العلم",
    "قال رسول الله صلى الله عليه وسلم",
    "الكلمة الطيبة صدقة",
    "شرح الحديث وفوائده",
    "تبسمك في وجه أخيك صدقة",
    "الفصل الثاني: في الصبر والشكر",
    "من لا يشكر الناس لا يشكر الله",
    "نشر في ١٢ مارس",
    "اقرأ المزيد عن الرواة",
    "درس يوم الجمعة، الجزء الرابع",
    "خير الناس أنفعهم للناس",
};

// Swaps ASCII digits for the set that starts at `zero` and copies other bytes, so the colon of
// "2:255" stays.
std::string arabicDigits(const std::string& latin, char32_t zero) {
    std::string result;
    for (const char c : latin) {
        if (c < '0' || c > '9') {
            result += c;
            continue;
        }
        const char32_t digit = zero + static_cast<char32_t>(c - '0');
        // Both digit sets lie in U+0600 to U+07FF: two bytes of UTF-8.
        result += static_cast<char>(0xC0 | (digit >> 6));
        // For '5' and zero U+0660 the digit is U+0665: the first byte is 0xC0 | 0x19 = 0xD9, the
        // second 0x80 | 0x25 = 0xA5.
        result += static_cast<char>(0x80 | (digit & 0x3F));
    }
    return result;
}

// Draws the number of digits first, so that short numbers come up as often as long ones; a plain
// draw up to the count would give mostly long ones.
int hadithNumber(Dice& dice, Collection collection) {
    const int digits = dice.between(1, 4);
    int high = 9;
    for (int i = 1; i < digits; ++i) {
        high = high * 10 + 9;
    }
    const int count = static_cast<int>(lookup_detail::hadithCount(collection));
    // Three digits give high = 999 and the range 100 to 999, cut at the collection's count. Four
    // digits start at 1000, so each collection used here must count at least that many.
    return dice.between(digits == 1 ? 1 : (high + 1) / 10, std::min(high, count));
}

std::string quranNumber(Dice& dice) {
    const int surah = dice.between(1, 114);
    // Surahs count from 1 and the table from 0: surah 2 reads ayahCounts[1].
    const int ayahs = static_cast<int>(lookup_detail::ayahCounts[surah - 1]);
    return std::to_string(surah) + ":" + std::to_string(dice.between(1, ayahs));
}

struct Name {
    Collection collection;
    std::vector<const char*> forms;
};

const std::vector<Name>& englishNames() {
    // Built once and kept, so the reference that citation() holds into it stays valid. "Quran"
    // stands twice among its forms to be picked half the time.
    static const std::vector<Name> names{
        {Collection::quran, {"Quran", "Qur'an", "Surah", "Quran"}},
        {Collection::bukhari, {"Bukhari", "Sahih al-Bukhari", "Sahih Bukhari"}},
        {Collection::muslim, {"Sahih Muslim", "Muslim"}},
        {Collection::abudawud, {"Abu Dawud", "Sunan Abi Dawud"}},
        {Collection::tirmidhi, {"Tirmidhi", "Jami at-Tirmidhi"}},
        {Collection::nasai, {"Nasai", "Sunan an-Nasa'i"}},
        {Collection::ibnmajah, {"Ibn Majah", "Sunan Ibn Majah"}},
    };
    return names;
}

const std::vector<Name>& arabicNames() {
    static const std::vector<Name> names{
        {Collection::quran, {"القرآن", "سورة", "القرآن الكريم"}},
        {Collection::bukhari, {"البخاري", "صحيح البخاري"}},
        {Collection::muslim, {"مسلم", "صحيح مسلم"}},
        {Collection::abudawud, {"أبو داود", "أبي داود"}},
        {Collection::tirmidhi, {"الترمذي"}},
        {Collection::nasai, {"النسائي"}},
        {Collection::ibnmajah, {"ابن ماجه"}},
    };
    return names;
}

// A citation in the script's own words and digits.
std::string citation(Dice& dice, Script script) {
    const Name& name = dice.pick(script == Script::english ? englishNames() : arabicNames());
    const bool quran = name.collection == Collection::quran;
    std::string number =
        quran ? quranNumber(dice) : std::to_string(hadithNumber(dice, name.collection));
    std::string prefix;
    if (!quran && dice.chance(15)) {
        // The arrays are temporaries; the picked pointer is copied into `prefix` before they go.
        prefix = script == Script::english ? dice.pick(std::array{"No. ", "#", "Hadith "})
                                           : dice.pick(std::array{"رقم ", "حديث "});
    }
    if (script == Script::arabic) {
        // One roll splits three ways: 1 to 55 gives digits from U+0660, 56 to 80 digits from
        // U+06F0, and 81 to 100 leaves the ASCII digits.
        const int digits = dice.between(1, 100);
        if (digits <= 55) {
            number = arabicDigits(number, U'\u0660');
        } else if (digits <= 80) {
            number = arabicDigits(number, U'\u06F0');
        }
    }
    return std::string(dice.pick(name.forms)) + " " + prefix + number;
}

std::string inSentence(Dice& dice, Script script, const std::string& cited) {
    static const std::array<const char*, 8> english{"{}",
                                                    "See {}.",
                                                    "As narrated in {}, he said:",
                                                    "The verse ({}) is often quoted.",
                                                    "Reference: {}",
                                                    "This is also in {}",
                                                    "Related by {}",
                                                    "({})"};
    static const std::array<const char*, 8> arabic{"{}",
                                                   "رواه {}",
                                                   "أخرجه {} عن أبي هريرة",
                                                   "انظر {}",
                                                   "كما جاء في {}",
                                                   "({})",
                                                   "الحديث في {} صحيح",
                                                   "المصدر: {}"};
    std::string sentence = script == Script::english ? dice.pick(english) : dice.pick(arabic);
    // Every template needs its "{}": without one, find() returns npos and replace() throws.
    sentence.replace(sentence.find("{}"), 2, cited);
    return sentence;
}

// Some neighbours cite a reference too, often another than the scene's own, so a lookup that reads
// the wrong line can show a wrong reference and not just miss.
std::string neighbour(Dice& dice, Script script) {
    if (dice.chance(15)) {
        return inSentence(dice, script, citation(dice, script));
    }
    return script == Script::english ? dice.pick(kEnglishSentences) : dice.pick(kArabicSentences);
}

// Takes the expected title from the program's own parser, in the form the benchmark later
// compares. A line with no reference or several stops the run, as there would be no single right
// answer.
std::string onlyReference(const std::string& line) {
    const Search search = LookupInput::parse(line, LookupSource::screen);
    if (!search.referenceList() || search.referenceList()->size() != 1) {
        throw std::logic_error("a scene's line must cite one reference: " + line);
    }
    return search.referenceList()->front().title();
}

// Sets only the look. Position, width and lines are left to the caller, and the height stays at -1
// unless the caller sets it.
TextWindow textWindow(Dice& dice, Script script) {
    TextWindow window;
    window.colours = dice.pick(kThemes);
    window.font = script == Script::english ? dice.pick(kLatinFonts) : dice.pick(kArabicFonts);
    window.size = dice.between(11, 18);
    window.spacing = dice.between(0, 10);
    window.margin = dice.between(6, 40);
    window.rightToLeft = script == Script::arabic;
    return window;
}

Scene scene(Dice& dice, int index, Script script) {
    Scene scene;
    scene.index = index;
    scene.script = script;
    scene.toolkit = dice.chance(50) ? Toolkit::gtk : Toolkit::qt;
    scene.scale = dice.chance(60) ? 1 : 2;
    scene.desktop = dice.pick(kDesktops);
    // Positions are in points: at scale 2 the screen is 960 by 540.
    const int screenWidth = kScreenWidth / scene.scale;
    const int screenHeight = kScreenHeight / scene.scale;

    TextWindow& window = scene.window;
    window = textWindow(dice, script);
    if (dice.chance(35)) {
        window.panel = dice.pick(kPanels);
    }
    // The count is drawn once, when the loop starts; counting down avoids a new draw at each test.
    for (int i = dice.between(0, 2); i > 0; --i) {
        window.above.push_back(neighbour(dice, script));
    }
    // The citation is an argument, so its draws are complete before inSentence() makes its own.
    window.line = inSentence(dice, script, citation(dice, script));
    for (int i = dice.between(0, 2); i > 0; --i) {
        window.below.push_back(neighbour(dice, script));
    }
    window.width = dice.between(440, 640);
    // The widest window, 640, still fits the 960 points of scale 2, which leaves x from 0 to 320.
    window.x = dice.between(0, screenWidth - window.width);
    // The height is not known here, so 260 points are kept free below the window's top: at scale
    // 2, y runs from 30 to 280.
    window.y = dice.between(30, screenHeight - 260);
    scene.expected = onlyReference(*window.line);

    if (dice.chance(40)) {
        TextWindow other = textWindow(dice, dice.chance(50) ? Script::english : Script::arabic);
        other.width = dice.between(160, 360);
        other.height = dice.between(120, 300);
        // Left only if there is room for the window and the largest gap: with x = 200 and a width
        // of 180, 200 >= 190 holds, and a gap of 8 puts it at 12.
        const bool left = window.x >= other.width + 10;
        other.x = left ? window.x - other.width - dice.between(0, 8)
                       : window.x + window.width + dice.between(0, 8);
        other.y = std::max(30, window.y + dice.between(-80, 60));
        // This window's `line` stays unset, so its JSON has no line to point at and the helper's
        // box can only mean the main window.
        for (int i = dice.between(2, 6); i > 0; --i) {
            other.below.push_back(other.rightToLeft ? dice.pick(kArabicSentences)
                                                    : dice.pick(kEnglishSentences));
        }
        scene.other = other;
    }
    scene.along = dice.fraction();
    // From 0.15 to just under 0.85 of the height, which keeps the pointer off the upper and lower
    // edges of the text box.
    scene.across = 0.15 + 0.7 * dice.fraction();
    return scene;
}

// Escapes only quotes and backslashes; UTF-8 passes through unchanged. Texts must hold no line
// breaks or other control characters, which JSON does not allow in a string, and the helpers are
// sent one line per scene.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c;
    }
    return result + "\"";
}

std::string lines(const std::vector<std::string>& texts) {
    std::string result = "[";
    for (const std::string& text : texts) {
        // A size above 1 means an item already follows the bracket. Even an empty text adds its
        // two quotes, so the test holds for it too.
        result += (result.size() > 1 ? "," : "") + quoted(text);
    }
    return result + "]";
}

std::string colours(const Colours& colours) {
    return "{\"background\":" + quoted(colours.background) +
           ",\"foreground\":" + quoted(colours.foreground) + "}";
}

std::string windowJson(const TextWindow& window) {
    std::ostringstream json;
    json << "{\"x\":" << window.x << ",\"y\":" << window.y << ",\"width\":" << window.width
         << ",\"height\":" << window.height
         << ",\"background\":" << quoted(window.colours.background)
         << ",\"foreground\":" << quoted(window.colours.foreground)
         << ",\"font\":" << quoted(window.font) << ",\"size\":" << window.size
         << ",\"spacing\":" << window.spacing << ",\"margin\":" << window.margin
         << ",\"rtl\":" << (window.rightToLeft ? "true" : "false")
         << ",\"above\":" << lines(window.above) << ",\"below\":" << lines(window.below);
    // Panel and line are left out when unset, not written as null.
    if (window.panel) {
        json << ",\"panel\":" << colours(*window.panel);
    }
    if (window.line) {
        json << ",\"line\":" << quoted(*window.line);
    }
    json << "}";
    return json.str();
}

} // namespace

// The 1 in the line count is the cited line: "2+1+0" has two lines above it and none below.
std::string Scene::description() const {
    std::ostringstream text;
    text << "#" << index << " " << (toolkit == Toolkit::gtk ? "GTK" : "Qt") << " x" << scale << " "
         << window.font << " " << window.size << "px " << window.colours.foreground << " on "
         << (window.panel ? window.panel->background + " panel in " : "")
         << window.colours.background << (other ? ", window beside" : "") << ", desktop " << desktop
         << ", lines " << window.above.size() << "+1+" << window.below.size();
    return text.str();
}

std::vector<Scene> scenes(std::uint32_t seed, int perScript) {
    Dice dice(seed);
    std::vector<Scene> result;
    // Even indices are English and odd ones Arabic, and each scene sits at its own index, which
    // replay relies on. Scenes are drawn in sequence, so a larger `perScript` keeps the earlier
    // ones and adds more after them.
    for (int i = 0; i < 2 * perScript; ++i) {
        result.push_back(scene(dice, i, i % 2 ? Script::arabic : Script::english));
    }
    return result;
}

std::string sceneJson(const Scene& scene, Toolkit forHelper) {
    std::string json = "{\"desktop\":" + quoted(scene.desktop);
    // The second window is GTK's whatever the scene's toolkit. A Qt scene with one sends it to the
    // GTK helper and the main window to the Qt helper; for a GTK scene the Qt helper gets the
    // desktop colour alone.
    if (scene.other && forHelper == Toolkit::gtk) {
        json += ",\"other\":" + windowJson(*scene.other);
    }
    if (scene.toolkit == forHelper) {
        json += ",\"window\":" + windowJson(scene.window);
    }
    return json + "}";
}

} // namespace veltaro::bench
