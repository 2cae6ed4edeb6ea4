// The document linker with each format's scanner, fed as a stream.

#include "citation_linker.h"
#include "document_scanner.h"
#include "file_contents.h"
#include "link_targets.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace veltaro {
namespace {

// What --link writes for the document, given to it in pieces of the size.
std::string linkedInPieces(LinkFormat format, std::string_view document, std::size_t pieceSize,
                           bool json = false) {
    // The bytes go to a real temporary file because OutputStream is given a descriptor;
    // takeContents rewinds the file, reads it back and closes it.
    std::FILE* file = std::tmpfile();
    {
        // The inner block ends the life of the stream and of what writes to it before the file is
        // read and closed below.
        OutputStream output{fileno(file)};
        // Reports go to a file that is closed unread, so these tests judge only what reaches the
        // output.
        std::FILE* messages = std::tmpfile();
        LinkReport report{"doc", messages};
        LinkedDocument linkedDocument{format, output, report};
        CitationList list{output, report};
        // Both targets exist, but only the chosen one is handed to the linker. The cast gives the
        // two operands the common type LinkTarget, which the two different classes would not find
        // by themselves.
        CitationLinker linker{json ? static_cast<LinkTarget&>(list) : linkedDocument};
        const auto scanner = documentScanner(format, linker);
        // The last piece may be shorter, as substr stops at the end; an empty document adds no
        // piece and goes straight to finish.
        for (std::size_t at = 0; at < document.size(); at += pieceSize) {
            scanner->add(document.substr(at, pieceSize));
        }
        // The order matters: the scanner feeds the linker, so it has to finish first, and the
        // output is complete and ready to flush only after the linker has finished too.
        scanner->finish();
        linker.finish();
        output.flush();
        std::fclose(messages);
    }
    return takeContents(file);
}

// The same whatever the size of the pieces the document arrives in.
std::string linked(LinkFormat format, std::string_view document, bool json = false) {
    // 64 KiB is more than the short documents used with this helper, so the reference run hands
    // each over in one piece.
    const std::string whole = linkedInPieces(format, document, 64 * 1024, json);
    // Small pieces split UTF-8 sequences, CR LF pairs, tags and the citations themselves at
    // different places. An output that depended on such a split would differ from the whole run.
    for (const std::size_t pieceSize : {1, 2, 3, 7}) {
        EXPECT_EQ(linkedInPieces(format, document, pieceSize, json), whole)
            << "in pieces of " << pieceSize << ": " << document;
    }
    return whole;
}

struct Case {
    std::string document;
    std::string expected;
};

void expectLinked(LinkFormat format, const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(linked(format, c.document), c.expected) << c.document;
    }
}

// Compares output with input byte for byte, for documents in which no citation may be linked.
void expectUnchanged(LinkFormat format, const std::vector<std::string>& documents) {
    for (const auto& document : documents) {
        EXPECT_EQ(linked(format, document), document);
    }
}

const std::string quran = "https://quran.com/2/255";
const std::string bukhari1 = "https://sunnah.com/bukhari:1";

// The address goes right after the citation, before any punctuation that follows it. Nothing is
// inserted for a failed check or within a web address.
TEST(LinkText, EveryCitationIsFollowedByItsAddress) {
    expectLinked(
        LinkFormat::text,
        {
            {"", ""},
            {"no citation 2:255", "no citation 2:255"},
            {"Quran 2:255", "Quran 2:255 <" + quran + ">"},
            {"(Quran 2:255; Bukhari 1.)\n",
             "(Quran 2:255 <" + quran + ">; Bukhari 1 <" + bukhari1 + ">.)\n"},
            {"Bukhari 1 and again Bukhari 1",
             "Bukhari 1 <" + bukhari1 + "> and again Bukhari 1 <" + bukhari1 + ">"},
            // A line break inside the citation, CR LF as written.
            {"as in Sahih\r\nMuslim 1907A.\r\n",
             "as in Sahih\r\nMuslim 1907A <https://sunnah.com/muslim:1907a>.\r\n"},
            {"Quran\n\n2:255", "Quran\n\n2:255 <" + quran + ">"},
            // A failed check stays as written.
            {"Bukhari 9999 and Quran 2:255", "Bukhari 9999 and Quran 2:255 <" + quran + ">"},
            // Part of a web address.
            {"see https://sunnah.com/bukhari:1 or www.x.org/Bukhari 1",
             "see https://sunnah.com/bukhari:1 or www.x.org/Bukhari 1"},
            // Ill-formed bytes pass through; the citation after them is found.
            {"\xFF"
             "Bukhari 1\xC3",
             "\xFF"
             "Bukhari 1 <" +
                 bukhari1 + ">\xC3"},
        });
}

// Matching works on normalised text, yet the output must keep the bytes as given. The address
// comes after a combining accent on the last digit, because in between it would part the accent
// from its digit, but before a closing direction mark.
TEST(LinkText, FormsThroughTheNormalisationComeOutAsTheyWentIn) {
    const std::string fullWidth = "\uFF31\uFF55\uFF52\uFF41\uFF4E \uFF12\uFF1A\uFF12\uFF15\uFF15";
    const std::string arabic = "\u0627\u0644\u0628\u064F\u062E\u064E\u0627\u0631\u0650\u064A\u0651 "
                               "\u0661";
    expectLinked(
        LinkFormat::text,
        {
            {fullWidth + "\u3002", fullWidth + " <" + quran + ">\u3002"},
            {"\u200F" + arabic + "\u200F.", "\u200F" + arabic + " <" + bukhari1 + ">\u200F."},
            {"Quran 2:255\u0301 x", "Quran 2:255\u0301 <" + quran + "> x"},
        });
}

// A citation may cross a line break inside one block, and the link text then includes the next
// line's quote marker. It may not cross into a deeper quote or another list item. A lone backtick
// or opening bracket opens nothing, so the text after it still gets links.
TEST(LinkMarkdown, ProseGetsLinks) {
    expectLinked(
        LinkFormat::markdown,
        {
            {"See Quran 2:255.", "See [Quran 2:255](" + quran + ")."},
            {"# Bukhari 1 ##\n", "# [Bukhari 1](" + bukhari1 + ") ##\n"},
            {"- Bukhari 1\n  and Quran\n  2:255\n",
             "- [Bukhari 1](" + bukhari1 + ")\n  and [Quran\n  2:255](" + quran + ")\n"},
            {"> Bukhari 1\n", "> [Bukhari 1](" + bukhari1 + ")\n"},
            // The markers of a block quote's lines are read as nothing.
            {"> as in Sahih\n> Muslim 1907a\n",
             "> as in [Sahih\n> Muslim 1907a](https://sunnah.com/muslim:1907a)\n"},
            {"> Bukhari\n> > 1\n", "> Bukhari\n> > 1\n"},
            {"- Bukhari\n- 1\n", "- Bukhari\n- 1\n"},
            {"Bukhari&nbsp;1", "[Bukhari&nbsp;1](" + bukhari1 + ")"},
            {"*Bukhari 1* and **Quran 2:255**",
             "*[Bukhari 1](" + bukhari1 + ")* and **[Quran 2:255](" + quran + ")**"},
            {"| Bukhari 1 | x |\n|---|---|\n",
             "| [Bukhari 1](" + bukhari1 + ") | x |\n|---|---|\n"},
            {"a `code` then Bukhari 1", "a `code` then [Bukhari 1](" + bukhari1 + ")"},
            {"\\\\Bukhari 1", "\\\\[Bukhari 1](" + bukhari1 + ")"},
            {"a ` lone backtick, Bukhari 1", "a ` lone backtick, [Bukhari 1](" + bukhari1 + ")"},
            {"a [ lone bracket, Bukhari 1", "a [ lone bracket, [Bukhari 1](" + bukhari1 + ")"},
            {"Bukhari 1\n\n    code\n", "[Bukhari 1](" + bukhari1 + ")\n\n    code\n"},
        });
}

// No link may be put where Markdown reads code, an existing link, an image, a definition or HTML.
// Two cases depend on the character before: after an exclamation mark a new opening bracket would
// start an image, and after a single backslash it would be escaped. Two backslashes, tested above,
// are one escaped backslash and do not prevent the link.
TEST(LinkMarkdown, NothingChangesInCodeLinksAndMarkup) {
    const std::vector<std::string> documents = {
        "`Bukhari 1`",
        "``a ` Bukhari 1``",
        "a `code\nover Bukhari 1 lines` b",
        "```\nBukhari 1\n```\n",
        "~~~~ info\nBukhari 1\n~~~\nBukhari 1\n~~~~\n",
        "> ```\n> Bukhari 1\n> ```\n",
        "    Bukhari 1\n",
        "\tBukhari 1\n",
        "[Bukhari 1](https://example.org/x)",
        "[text](https://example.org/Bukhari 1 \"Bukhari 1\")",
        "![Bukhari 1](pictures/Bukhari 1.png)",
        "[Bukhari 1][ref]",
        "[Bukhari 1]",
        "[^Bukhari 1]",
        "[ref]: https://example.org/Bukhari 1\n",
        "<https://sunnah.com/bukhari:1>",
        "<a href=\"x\">Bukhari 1</a>",
        "<code>Bukhari 1</code>",
        "<span title=\"Bukhari 1\">",
        "<!-- Bukhari 1 -->",
        "<div>\nBukhari 1\n</div>\n",
        "<pre>\nBukhari 1\n\nBukhari 1\n</pre>\n",
        "<!--\nBukhari 1\n\nBukhari 1\n-->\n",
        "Wow!Bukhari 1",
        "\\Bukhari 1",
        "https://sunnah.com/bukhari:1",
    };
    expectUnchanged(LinkFormat::markdown, documents);
}

// Protection must end with its element, so a citation after a closed link, script, pre,
// self-closed svg or empty comment is linked again. Character references are decoded only for
// matching: in the last case decimal 66 reads as B and hexadecimal 30 as 0, which makes it Bukhari
// 10.
TEST(LinkHtml, TextContentGetsLinks) {
    const std::string a = "<a href=\"" + bukhari1 + "\">";
    expectLinked(
        LinkFormat::html,
        {
            {"<p>Bukhari 1</p>", "<p>" + a + "Bukhari 1</a></p>"},
            {"Bukhari 1 <b>x</b> Bukhari 1", a + "Bukhari 1</a> <b>x</b> " + a + "Bukhari 1</a>"},
            {"<p class=\"x\" title='a>b'>Sahih\nMuslim 1907a</p>",
             "<p class=\"x\" title='a>b'><a href=\"https://sunnah.com/muslim:1907a\">"
             "Sahih\nMuslim 1907a</a></p>"},
            {"a < b, Bukhari 1", "a < b, " + a + "Bukhari 1</a>"},
            {"<a href=x>x</a> Bukhari 1", "<a href=x>x</a> " + a + "Bukhari 1</a>"},
            {"<pre><code>x</code></pre>Bukhari 1",
             "<pre><code>x</code></pre>" + a + "Bukhari 1</a>"},
            {"<script>if (a<b) s = '</p>';</script>Bukhari 1",
             "<script>if (a<b) s = '</p>';</script>" + a + "Bukhari 1</a>"},
            {"<svg/>Bukhari 1", "<svg/>" + a + "Bukhari 1</a>"},
            {"<!-->Bukhari 1", "<!-->" + a + "Bukhari 1</a>"},
            // Character references read as what they stand for, and stay as written.
            {"Bukhari&nbsp;1 &amp; Bukhari&#160;1",
             a + "Bukhari&nbsp;1</a> &amp; " + a + "Bukhari&#160;1</a>"},
            {"Qur&rsquo;an 2:255&ndash;257",
             "<a href=\"https://quran.com/2/255-257\">Qur&rsquo;an 2:255&ndash;257</a>"},
            {"&#66;ukhari 1&#x30;",
             "<a href=\"https://sunnah.com/bukhari:10\">&#66;ukhari 1&#x30;</a>"},
        });
}

// Elements are protected together with what is nested in them, and their names match in either
// case, as the upper-case link shows. A closing tag of another element inside a script does not
// end the script. An unknown character reference, or one without its semicolon, does not join the
// words into a citation.
TEST(LinkHtml, NothingChangesInMarkupAndProtectedElements) {
    const std::vector<std::string> documents = {
        "<img alt=\"Bukhari 1\" src=x>",
        "<img alt='Bukhari 1'>",
        "<div data-x=Bukhari1>",
        "<!-- Bukhari 1 -->",
        "<!DOCTYPE html><?xml Bukhari 1?>",
        "<![CDATA[Bukhari 1]]>",
        "<a href=\"x\">see Bukhari 1 <b>Bukhari 1</b></a>",
        "<A HREF=x>Bukhari 1</A>",
        "<code>Bukhari 1</code>",
        "<pre>Bukhari 1\n<code>Bukhari 1</code>\nBukhari 1</pre>",
        "<script>var s = \"</a> Bukhari 1\";</script>",
        "<style>p::after { content: \"Bukhari 1\" }</style>",
        "<title>Bukhari 1</title>",
        "<textarea>Bukhari 1</textarea>",
        "<button>Bukhari 1</button>",
        "<select><option>Bukhari 1</option></select>",
        "<svg><text>Bukhari 1</text></svg>",
        "</ Bukhari 1>",
        "Bukhari&unknown;1 Bukhari&nbsp 1",
    };
    expectUnchanged(LinkFormat::html, documents);
}

// A citation that fails its check is listed too, with "invalid" in place of "reference".
TEST(LinkJson, OneObjectPerCitationWithItsBytesLineAndColumn) {
    // Start and end count bytes from 0; line and column count from 1, and columns count
    // characters. The second line begins at byte 3; its accented letter takes two bytes and the
    // space one, so the full-width Q is at byte 6 but in column 3. That Q takes three bytes and
    // ten more follow, giving end 19.
    const std::string document = "x\r\n\u00E9 \uFF31uran 2:255 and Bukhari 9999\n\u0661\u0662 "
                                 "\u0627\u0644\u0628\u062E\u0627\u0631\u064A \u0661";
    EXPECT_EQ(linked(LinkFormat::text, document, true),
              "{\"start\":6,\"end\":19,\"line\":2,\"column\":3,\"text\":\"\uFF31uran 2:255\","
              "\"reference\":{\"collection\":\"quran\",\"number\":\"2:255\",\"title\":\"Quran "
              "2:255\",\"url\":\"https://quran.com/2/255\"}}\n"
              "{\"start\":24,\"end\":36,\"line\":2,\"column\":19,\"text\":\"Bukhari 9999\","
              "\"invalid\":\"Sahih al-Bukhari is numbered 1 to 7563 in the standard numbering. "
              "Check the number.\"}\n"
              "{\"start\":42,\"end\":59,\"line\":3,\"column\":4,\"text\":\"\u0627\u0644\u0628"
              "\u062E\u0627\u0631\u064A \u0661\",\"reference\":{\"collection\":\"bukhari\","
              "\"number\":\"1\",\"title\":\"Sahih al-Bukhari 1\",\"url\":"
              "\"https://sunnah.com/bukhari:1\"}}\n");
}

// A long text is searched in windows: dense citations, and words that only the text before
// them keeps from being citations, come out as if the text were read whole, wherever the
// windows end.
TEST(LinkText, LongTextsComeOutWhole) {
    std::string document;
    std::string expected;
    // The text grows past three times 64 KiB. Numbers run from 1 to 3000 and then repeat, which
    // keeps them within the range that Bukhari accepts.
    for (int i = 0; document.size() < 3 * 64 * 1024 + 20000; ++i) {
        const std::string number = std::to_string(i % 3000 + 1);
        // The padding of 0 to 4 spaces changes with i modulo 5 while the wording changes modulo 4,
        // so the combination repeats only after 20 steps and citations drift against the window
        // ends.
        const std::string filler(static_cast<std::size_t>(i % 5), ' ');
        switch (i % 4) {
        case 0:
            document += "Bukhari\n" + number + filler + " ";
            expected += "Bukhari\n" + number + " <https://sunnah.com/bukhari:" + number + ">" +
                        filler + " ";
            break;
        case 1:
            document += "Sahih  Muslim " + number + filler + " ";
            expected += "Sahih  Muslim " + number + " <https://sunnah.com/muslim:" + number + ">" +
                        filler + " ";
            break;
        default: // no citations: a letter before, or "a" before Muslim
            const std::string text = (i % 4 == 2 ? "xBukhari " : "a Muslim ") + number + " ";
            document += text;
            expected += text;
        }
    }
    for (const std::size_t pieceSize : {64 * 1024, 1000, 777, 4099}) {
        EXPECT_EQ(linkedInPieces(LinkFormat::text, document, pieceSize), expected) << pieceSize;
    }
}

// A text given whole is first searched up to settlingLength before its end, and then on from
// there: words right after that point are no citations because of the text before them.
TEST(LinkText, TheTextBeforeWhereASearchBeginsStillCounts) {
    const std::size_t length = 200000;
    const std::size_t searchStart = length - CitationLinker::settlingLength;
    for (const std::string_view words : {"a Muslim 5", "xBukhari 1"}) {
        std::string document(length, ' ');
        // The "a" with its space takes two characters before searchStart and the x takes one, so
        // the collection name begins exactly there. As many spaces are replaced as characters put
        // in, which keeps the length and with it searchStart valid.
        document.replace(searchStart - (words.front() == 'a' ? 2 : 1), words.size(), words);
        EXPECT_EQ(linkedInPieces(LinkFormat::text, document, length), document) << words;
    }
}

} // namespace
} // namespace veltaro
