// LookupInput::parse on the texts that bound its cost, beside the plain reading of the same
// patterns, so that the ratio is read off one run.

#include "core/lookup_input.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace veltaro;

// Repeats the paragraph until the text is `length` characters (the paragraph is ASCII).
std::string filled(std::string_view paragraph, std::size_t length) {
    // Whole paragraphs are added until the length is reached, then the surplus is cut, even in
    // mid-word. An empty paragraph with a length above zero would never end the loop.
    std::string text;
    while (text.size() < length) {
        text += paragraph;
    }
    text.resize(length);
    return text;
}

const std::string englishParagraph =
    "The old harbour town woke slowly under a pale sky, and the fishermen carried their nets "
    "down to the water while gulls circled above the market stalls. Children ran between the "
    "carts, merchants argued over the price of salt and rope, and the bell of the clock tower "
    "rang the hour twice because nobody had mended it since the winter storms. ";

std::string englishWithoutCitation() {
    return filled(englishParagraph, 8000);
}

std::string englishWithTenCitations() {
    const char* citations[] = {"Quran 2:255",  "Bukhari 1",      "Sahih Muslim 1907a",
                               "Surah 1:1-7",  "Abu Dawud 4031", "Jami at-Tirmidhi 2516",
                               "Nasai 3104",   "Ibn Majah 224",  "Quran 112:1",
                               "Bukhari #6018"};
    std::string text = englishWithoutCitation();
    // The places run from 300 to 300 + 9 * 760 = 7140, so the last citation still ends well before
    // character 8000.
    std::size_t position = 300;
    for (const char* citation : citations) {
        const std::string inserted = std::string{" ("} + citation + ") ";
        // Overwrites as many characters as it puts in, so the text stays 8000 long and differs
        // from the one without citations only at these ten places.
        text.replace(position, inserted.size(), inserted);
        position += 760;
    }
    return text;
}

std::string arabicWithDiacritics() {
    const std::string paragraph =
        "\u0642\u064E\u0627\u0644\u064E \u0627\u0644\u0644\u0651\u064E\u0647\u064F "
        "\u062A\u064E\u0639\u064E\u0627\u0644\u064E\u0649 \u0641\u0650\u064A "
        "\u0633\u0648\u0631\u0629 \u0627\u0644\u0628\u064E\u0642\u064E\u0631\u064E\u0629\u0650 "
        "\u0662\u0665\u0665 \u0648\u064E\u0631\u064E\u0648\u064E\u0649 "
        "\u0627\u0644\u0628\u064F\u062E\u064E\u0627\u0631\u0650\u064A\u0651\u064F "
        "\u0641\u0650\u064A \u0635\u064E\u062D\u0650\u064A\u062D\u0650\u0647\u0650 "
        "\u0627\u0644\u062D\u064E\u062F\u0650\u064A\u062B\u064E \u0661\u0662\u0663 "
        "\u0648\u064E\u0627\u0644\u0644\u0651\u064E\u0647\u064F "
        "\u0623\u064E\u0639\u0652\u0644\u064E\u0645\u064F\u060C ";
    std::string text;
    // size() counts bytes, and the loop ends on a whole paragraph; cutting at a byte count, as
    // filled does, could split a two-byte letter.
    while (text.size() < 16000) { // about 8000 characters of two bytes
        text += paragraph;
    }
    return text + "\u0633\u0648\u0631\u0629 \u0662:\u0662\u0665\u0665 "
                  "\u0627\u0644\u0628\u062E\u0627\u0631\u064A \u0661";
}

// Citations of every collection, English and Arabic, one after another with their numbers
// counting up, as in an index or a list of sources.
std::string denseWithCitations() {
    const std::vector<std::string> names = {"Quran 2:",
                                            "Bukhari ",
                                            "Sahih Muslim ",
                                            "Abu Dawud ",
                                            "Jami at-Tirmidhi ",
                                            "Sunan an-Nasa'i ",
                                            "Ibn Majah ",
                                            "Surah 3:",
                                            "Sahih al-Bukhari, Hadith No. ",
                                            "\u0627\u0644\u0628\u062E\u0627\u0631\u064A ",
                                            "\u0635\u062D\u064A\u062D \u0645\u0633\u0644\u0645 "};
    std::string text;
    // Starting at 1, the first entry is "Bukhari 2; ", and i = 11 comes back to index 0 with
    // "Quran 2:12; ". Numbers run from 1 to 200 and start again, which keeps them within the 200
    // verses of surah 3. The last entry stays whole, so the text may pass 8000 bytes.
    for (int i = 1; text.size() < 8000; ++i) {
        text +=
            names[static_cast<std::size_t>(i) % names.size()] + std::to_string(i % 200 + 1) + "; ";
    }
    return text;
}

using Parser = Search (*)(std::string_view, LookupSource);

void run(benchmark::State& state, Parser parse, const std::string& text, LookupSource source) {
    // Called outside the timed loop, so that this one-off cost does not fall on the first measured
    // iteration.
    parse(text, source); // compiles the patterns
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse(text, source));
    }
    // Counts bytes, not characters: an Arabic letter counts twice, so compare the rates of two
    // parsers on one text rather than those of texts in different scripts.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

const Parser fast = LookupInput::parse;
const Parser plain = lookup_detail::parsePlainly;

} // namespace

// Registers one text under both parsers, next to each other in the output, as
// run/shortTypedQuery_fast and run/shortTypedQuery_plain. The text expression is expanded twice,
// so it must give the same text each time. The caller writes the last semicolon.
#define BENCH_TEXT(name, text, source)                                                             \
    BENCHMARK_CAPTURE(run, name##_fast, fast, text, source)->Unit(benchmark::kMicrosecond);        \
    BENCHMARK_CAPTURE(run, name##_plain, plain, text, source)->Unit(benchmark::kMicrosecond)

BENCH_TEXT(englishNoCitation8000, englishWithoutCitation(), LookupSource::selection);
BENCH_TEXT(englishTenCitations8000, englishWithTenCitations(), LookupSource::selection);
BENCH_TEXT(arabicDiacriticsAndDigits, arabicWithDiacritics(), LookupSource::selection);
BENCH_TEXT(denseWithCitations8000, denseWithCitations(), LookupSource::selection);
// The one text read as typed, nine characters long; the others have at least 8000 bytes and are
// read as a selection.
BENCH_TEXT(shortTypedQuery, std::string{"Bukhari 1"}, LookupSource::typed);

BENCHMARK_MAIN();
