// The share of rendered citation lines whose citations are read exactly: each line is drawn
// in several fonts, sizes from 11 to 18 pixels, on light and dark backgrounds, recognised
// alone as a band of one line at scale 1, and the citations the core finds in the result are
// compared with those of the drawn text. Prints the lines read wrongly, then the shares.

#include "core/lookup_input.h"
#include "platform/common/tesseract_recognizer.h"
#include "support/qt_application.h"
#include "support/text_image.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace veltaro {
namespace {

struct Tally {
    int read = 0;
    int total = 0;
    void add(bool exact) {
        read += exact;
        ++total;
    }
};

std::string citations(const std::string& text) {
    const Search search = LookupInput::parse(text, LookupSource::screen);
    std::string titles;
    if (search.referenceList()) {
        for (const Reference& reference : *search.referenceList()) {
            titles += reference.title() + "; ";
        }
    }
    return titles;
}

struct Script {
    const char* name;
    std::vector<const char*> fonts;
    std::vector<const char*> lines;
};

const std::vector<Script> kScripts{
    {"English",
     {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Noto Sans", "Noto Serif"},
     {"Quran 2:255", "Bukhari 1", "Sahih Muslim 1907", "see Abu Dawud 4031 and Tirmidhi 2516",
      "Nasai 3070", "Ibn Majah 224", "Quran 112:1-4", "Sahih al-Bukhari 6018"}},
    {"Arabic",
     {"DejaVu Sans", "Noto Sans Arabic", "Noto Naskh Arabic", "Noto Kufi Arabic"},
     {"البخاري ١", "صحيح مسلم ١٩٠٧", "القرآن ٢:٢٥٥", "مسلم ٢٥٦٤", "الترمذي ٢٥١٦", "أبو داود ٤٠٣١",
      "ابن ماجه ٢٢٤", "النسائي ٣٠٧٠", "البخاري 6018"}},
};

} // namespace
} // namespace veltaro

int main() {
    using namespace veltaro;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test::qtApplication();
    TesseractRecognizer recognizer;
    Tally all;
    std::map<std::string, Tally> byGroup;
    for (const Script& script : kScripts) {
        for (const char* font : script.fonts) {
            for (const int size : {11, 12, 13, 14, 16, 18}) {
                for (const bool dark : {false, true}) {
                    for (const char* line : script.lines) {
                        const Image image =
                            test::textImage({line}, {font, size, dark}, 40 * size, 2 * size);
                        std::string read;
                        if (auto lines = recognizer.recognize(image, {})) {
                            for (const RecognizedLine& recognized : lines.value()) {
                                read += (read.empty() ? "" : " ") + recognized.best->text;
                            }
                        }
                        const bool exact = citations(read) == citations(line);
                        if (!exact) {
                            std::printf("miss  %-18s %2dpx %-5s %s -> %s\n", font, size,
                                        dark ? "dark" : "light", line, read.c_str());
                        }
                        all.add(exact);
                        byGroup[script.name].add(exact);
                        byGroup[std::string(script.name) + " " + font].add(exact);
                        byGroup[std::string(script.name) + " " + std::to_string(size) + "px"].add(
                            exact);
                        byGroup[std::string(script.name) + (dark ? " dark" : " light")].add(exact);
                    }
                }
            }
        }
    }
    for (const auto& [group, tally] : byGroup) {
        std::printf("%-32s %4d/%-4d %5.1f%%\n", group.c_str(), tally.read, tally.total,
                    100.0 * tally.read / tally.total);
    }
    std::printf("%-32s %4d/%-4d %5.1f%%\n", "all", all.read, all.total,
                100.0 * all.read / all.total);
    test::destroyQtApplication();
    return 0;
}
