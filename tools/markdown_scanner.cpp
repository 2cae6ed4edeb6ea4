/*
 * Splits Markdown input into prose and verbatim stretches and hands them to a DocumentParts in
 * input order. add() cuts the bytes into lines and holds a line's start in line_ until the line
 * ends or reaches lineHeadLimit; readLine() then picks the kind of block, and block_ carries an
 * open fence, HTML block or paragraph on to the next line. Paragraph lines gather in paragraph_,
 * their markers as offsets in markers_, and leave through handOnParagraph(). finish() has to
 * follow the last add(), since an unfinished last line and an open paragraph are held until then.
 */
#include "markdown_scanner.h"

#include "ascii_text.h"
#include "character_reference.h"

#include <algorithm>
#include <array>
#include <optional>

namespace veltaro {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isAsciiSpace);
}

// Up to three spaces: more would make code of a line that opens no paragraph.
std::size_t afterSmallIndent(std::string_view line, std::size_t at) {
    for (int spaces = 0; spaces < 3 && at < line.size() && line[at] == ' '; ++spaces) {
        ++at;
    }
    return at;
}

std::size_t indentColumns(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) {
        if (c == ' ') {
            ++columns;
        } else if (c == '\t') {
            // A tab runs to the next multiple of four: a space and a tab make 1 + 3 = 4 columns,
            // not 5.
            columns += 4 - columns % 4;
        } else {
            break;
        }
    }
    return columns;
}

bool endsAfter(std::string_view line, std::size_t at) {
    return at >= line.size() || isAsciiSpace(line[at]);
}

// A line of three or more "*", "-" or "_" with spaces or tabs between.
bool isThematicBreak(std::string_view text) {
    char mark = 0;
    int count = 0;
    for (const char c : text) {
        // The first mark fixes the one that counts, so "- - -" gives 3, while "* - *" fails at the
        // "-".
        if ((c == '*' || c == '-' || c == '_') && (mark == 0 || c == mark)) {
            mark = c;
            ++count;
        } else if (!isAsciiSpace(c)) {
            return false;
        }
    }
    return count >= 3;
}

bool isSetextUnderline(std::string_view text) {
    const std::size_t start = afterSmallIndent(text, 0);
    if (start >= text.size() || (text[start] != '=' && text[start] != '-')) {
        return false;
    }
    const std::size_t end = text.find_first_not_of(text[start], start);
    return end == npos || isBlank(text.substr(end));
}

// The length of "## " that opens a heading, or 0.
std::size_t headingMarker(std::string_view text) {
    const std::size_t start = afterSmallIndent(text, 0);
    std::size_t end = start;
    // Counting goes on to seven so that "#######" can be told from six and refused. The result
    // includes the indent and one space or tab: "  # A" gives 4, "#" alone 1 and "#a" 0.
    while (end < text.size() && text[end] == '#' && end - start < 7) {
        ++end;
    }
    if (end == start || end - start > 6 || !endsAfter(text, end)) {
        return 0;
    }
    return end < text.size() && (text[end] == ' ' || text[end] == '\t') ? end + 1 : end;
}

// "[label]: destination" at the start of a block.
bool isLinkDefinition(std::string_view text) {
    const std::size_t start = afterSmallIndent(text, 0);
    if (start >= text.size() || text[start] != '[') {
        return false;
    }
    const std::size_t close = text.find("]:", start);
    // The label may hold no brackets: in "[a] [b]: c" the first "]:" closes "a] [b", so the line
    // is no definition.
    return close != npos && text.substr(start + 1, close - start - 1).find_first_of("[]") == npos;
}

struct LineMarkers {
    // Where the line's content begins, after its block quote and list item markers.
    std::size_t end = 0;
    std::size_t quoteDepth = 0;
    bool listItem = false;
};

// The length of a list item marker ("-", "*", "+", "1." or "1)") at `at`, or 0.
std::size_t listMarker(std::string_view line, std::size_t at) {
    std::size_t end = at;
    if (at < line.size() && (line[at] == '-' || line[at] == '*' || line[at] == '+')) {
        end = at + 1;
    } else {
        // At most nine digits are taken; a tenth then stands where "." or ")" must be, and the
        // result is 0. "12. a" gives 3, "1.5" gives 0.
        while (end < line.size() && isAsciiDigit(line[end]) && end - at < 9) {
            ++end;
        }
        if (end == at || end >= line.size() || (line[end] != '.' && line[end] != ')')) {
            return 0;
        }
        ++end;
    }
    return endsAfter(line, end) ? end - at : 0;
}

// Takes one marker per pass until none follows. For "> - a" the first pass sets end to 2 and
// quoteDepth to 1, the second sets end to 4 and listItem, and the third returns at "a".
LineMarkers lineMarkers(std::string_view line) {
    LineMarkers markers;
    while (true) {
        std::size_t at = afterSmallIndent(line, markers.end);
        if (at < line.size() && line[at] == '>') {
            // Without the thematic break test, "* * *" would be read as list items nested in each
            // other.
            ++markers.quoteDepth;
        } else if (const std::size_t length = listMarker(line, at);
                   length > 0 && !isThematicBreak(line.substr(at))) {
            markers.listItem = true;
            at += length - 1;
        } else {
            return markers;
        }
        ++at;
        // Just one space or tab belongs to the marker. What follows stays in the content, so "-"
        // with five spaces after it leaves four columns, which readLine() takes for indented code.
        if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        markers.end = at;
    }
}

// The fence that opens fenced code: three or more backticks or tildes.
struct Fence {
    char mark = 0;
    std::size_t length = 0;
};

Fence openingFence(std::string_view text) {
    const std::size_t start = afterSmallIndent(text, 0);
    if (start >= text.size() || (text[start] != '`' && text[start] != '~')) {
        return {};
    }
    const char mark = text[start];
    const std::size_t end = std::min(text.find_first_not_of(mark, start), text.size());
    // A backtick after the opening run means inline code, such as "```a```" within a paragraph,
    // and not a fence. Tildes have no such rule. A length of 0 tells the caller that no fence
    // opens.
    if (end - start < 3 || (mark == '`' && text.find('`', end) != npos)) {
        return {};
    }
    return {mark, end - start};
}

// Names are in lower case because tagNameAt() returns them so. The size must match the number of
// names: a spare entry would be empty and equal the empty name that tagNameAt() returns for no
// tag.
constexpr std::array<std::string_view, 62> htmlBlockNames{
    "address",  "article",  "aside",    "base",       "basefont", "blockquote", "body",   "caption",
    "center",   "col",      "colgroup", "dd",         "details",  "dialog",     "dir",    "div",
    "dl",       "dt",       "fieldset", "figcaption", "figure",   "footer",     "form",   "frame",
    "frameset", "h1",       "h2",       "h3",         "h4",       "h5",         "h6",     "head",
    "header",   "hr",       "html",     "iframe",     "legend",   "li",         "link",   "main",
    "menu",     "menuitem", "nav",      "noframes",   "ol",       "optgroup",   "option", "p",
    "param",    "search",   "section",  "summary",    "table",    "tbody",      "td",     "tfoot",
    "th",       "thead",    "title",    "tr",         "track",    "ul"};

// The tag name at `at` when it ends there as a name does, in lower case; empty otherwise.
std::string tagNameAt(std::string_view text, std::size_t at) {
    // `at` must not lie beyond the end of the text. Digits count only after a first letter, so
    // "h1>" gives "h1", while "pre-x" gives nothing because "-" does not end a name.
    std::size_t end = at;
    while (end < text.size() &&
           (isAsciiLetter(text[end]) || (end > at && isAsciiDigit(text[end])))) {
        ++end;
    }
    const bool ends = end == text.size() || isAsciiSpace(text[end]) || text[end] == '>' ||
                      text.substr(end).starts_with("/>");
    std::string name;
    if (end > at && ends) {
        appendLowerCase(name, text.substr(at, end - at));
    }
    return name;
}

bool endsHtmlBlock(std::string_view line, const MarkdownScanner::HtmlBlockEnd& end) {
    if (end.text.empty()) {
        return isBlank(line);
    }
    return end.anyCase ? findIgnoringCase(line, end.text) != npos : line.find(end.text) != npos;
}

// How the HTML block that the line opens ends, or nothing when it opens none. A lone tag
// opens one only where it does not continue a paragraph.
std::optional<MarkdownScanner::HtmlBlockEnd> htmlBlockEnd(std::string_view text,
                                                          bool continuesParagraph) {
    const std::string_view rest = text.substr(afterSmallIndent(text, 0));
    if (!rest.starts_with('<')) {
        return std::nullopt;
    }
    // These come before the general block names because they end at their closing tag, in any case
    // of letters, and so may contain blank lines.
    for (const std::string_view name : {"script", "pre", "style", "textarea"}) {
        if (tagNameAt(rest, 1) == name) {
            return MarkdownScanner::HtmlBlockEnd{"</" + std::string{name} + ">", true};
        }
    }
    for (const auto& [start, end] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                     {"<?", "?>"},
                                     {"<![CDATA[", "]]>"}}) {
        if (rest.starts_with(start)) {
            return MarkdownScanner::HtmlBlockEnd{std::string{end}};
        }
    }
    if (rest.size() > 2 && rest[1] == '!' && isAsciiLetter(rest[2])) {
        return MarkdownScanner::HtmlBlockEnd{">"};
    }
    const std::string name = tagNameAt(rest, rest.starts_with("</") ? 2 : 1);
    if (std::find(htmlBlockNames.begin(), htmlBlockNames.end(), name) != htmlBlockNames.end()) {
        return MarkdownScanner::HtmlBlockEnd{};
    }
    // The line ending is trimmed so that the single verbatim part can be compared with the whole
    // tag. "<b>" alone on a line passes; "<b>text" does not, as its part stops before the text.
    const std::string_view tag = rest.substr(0, rest.find_last_not_of(" \t\r\n") + 1);
    const InlineParts parts = markdownInlineParts(tag, true);
    if (!continuesParagraph && parts.verbatim.size() == 1 && parts.verbatim[0].begin == 0 &&
        parts.verbatim[0].end == tag.size() && !tag.starts_with("<!") && !tag.starts_with("<?")) {
        return MarkdownScanner::HtmlBlockEnd{};
    }
    return std::nullopt;
}

} // namespace

void MarkdownScanner::add(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t lineFeed = bytes.find('\n');
        const bool endsLine = lineFeed != npos;
        const std::string_view piece = bytes.substr(0, endsLine ? lineFeed + 1 : bytes.size());
        bytes.remove_prefix(piece.size());
        std::string_view rest;
        if (lineDecided_) {
            rest = piece;
        } else if (const std::size_t room = lineHeadLimit - line_.size();
                   piece.size() < room || (endsLine && piece.size() == room)) {
            line_.append(piece);
            if (endsLine) {
                readLine(line_, true);
                line_.clear();
                endLine();
            }
            continue;
        } else {
            // With 4000 bytes held and a piece of 200, 96 bytes complete the head and decide the
            // line; the other 104 go to continueLine(), as do later pieces up to the line feed.
            line_.append(piece.substr(0, room));
            readLine(line_, false);
            line_.clear();
            lineDecided_ = true;
            rest = piece.substr(room);
        }
        continueLine(rest);
        if (endsLine) {
            lineDecided_ = false;
            endLine();
        }
    }
}

void MarkdownScanner::finish() {
    // When the line is already decided, its bytes have been handed on and only the paragraph
    // remains to be ended.
    if (!lineDecided_ && !line_.empty()) {
        readLine(line_, true);
        line_.clear();
    }
    lineDecided_ = false;
    endLine();
    endParagraph();
}

// Decides what a line is from the whole line or, when `complete` is false, from its first
// lineHeadLimit bytes. Tests that depend on the line's end are skipped for such a head. The order
// matters: an open fence or HTML block takes the line before its markers are looked at, and a
// paragraph is what is left when nothing else fits.
void MarkdownScanner::readLine(std::string_view line, bool complete) {
    restIsProse_ = false;
    if (block_ == Block::fencedCode) {
        if (complete && closesFence(line)) {
            block_ = Block::none;
        }
        verbatim(line);
        return;
    }
    if (block_ == Block::htmlBlock) {
        if (complete && endsHtmlBlock(line, htmlEnd_)) {
            block_ = Block::none;
        }
        verbatim(line);
        return;
    }
    const LineMarkers markers = lineMarkers(line);
    const std::string_view content = line.substr(markers.end);
    const bool inParagraph = block_ == Block::paragraph;
    // A list marker or deeper quoting starts a new block. Fewer ">" than before do not, so a
    // paragraph in a quote runs on into a line without them.
    const bool newBlock = markers.listItem || markers.quoteDepth > quoteDepth_;
    // Ends the paragraph first, so that its held text reaches parts_ before this line does.
    const auto asVerbatim = [&] {
        endParagraph();
        verbatim(line);
    };
    if (complete && isBlank(content)) {
        asVerbatim();
        return;
    }
    if (const Fence fence = openingFence(content); fence.length > 0) {
        asVerbatim();
        block_ = Block::fencedCode;
        fence_ = fence.mark;
        fenceLength_ = fence.length;
        // Where the fence begins, counted from the start of the line: 2 for a fence after "- ".
        // closesFence() measures the closing line against it.
        fenceIndent_ = markers.end + indentColumns(content);
        return;
    }
    // Four columns make code only where a block begins; within a running paragraph the line just
    // continues it.
    if ((!inParagraph || newBlock) && indentColumns(content) >= 4) {
        asVerbatim(); // indented code
        return;
    }
    if (complete &&
        (isThematicBreak(content) || (inParagraph && !newBlock && isSetextUnderline(content)))) {
        asVerbatim();
        return;
    }
    if (const auto end = htmlBlockEnd(content, inParagraph && !newBlock)) {
        asVerbatim();
        block_ = Block::htmlBlock;
        htmlEnd_ = *end;
        // Looks for the end behind the "<", so that "<!-- a -->" opens and closes on one line. A
        // block that ends at a blank line stays open here.
        const std::string_view afterStart = content.substr(afterSmallIndent(content, 0) + 1);
        if (!htmlEnd_.text.empty() && endsHtmlBlock(afterStart, htmlEnd_)) {
            block_ = Block::none;
        }
        return;
    }
    if ((!inParagraph || newBlock) && isLinkDefinition(content)) {
        asVerbatim();
        return;
    }
    if (const std::size_t heading = headingMarker(content); heading > 0) {
        endParagraph();
        readParagraphLine(line, markers.end + heading, markers.quoteDepth);
        // Set after endParagraph(), which clears it. endLine() acts on it, so a heading longer
        // than the line head still takes in the rest of its line.
        paragraphEndsWithLine_ = true;
        return;
    }
    if (!inParagraph || newBlock) {
        endParagraph();
    }
    readParagraphLine(line, markers.end, markers.quoteDepth);
}

void MarkdownScanner::readParagraphLine(std::string_view line, std::size_t markersEnd,
                                        std::size_t quoteDepth) {
    block_ = Block::paragraph;
    quoteDepth_ = quoteDepth;
    restIsProse_ = true;
    if (markersEnd > 0) {
        // Recorded before the line is appended, while paragraph_.size() is still the line's
        // offset: with 10 bytes held, the marker of "> b" becomes [10, 12).
        markers_.push_back({paragraph_.size(), paragraph_.size() + markersEnd});
    }
    addToParagraph(line);
}

void MarkdownScanner::continueLine(std::string_view bytes) {
    if (restIsProse_) {
        addToParagraph(bytes);
    } else {
        verbatim(bytes);
    }
}

void MarkdownScanner::endLine() {
    if (paragraphEndsWithLine_) {
        endParagraph();
    }
}

void MarkdownScanner::addToParagraph(std::string_view bytes) {
    paragraph_.append(bytes);
    if (paragraph_.size() >= paragraphLimit) {
        handOnParagraph(false);
    }
}

void MarkdownScanner::verbatim(std::string_view bytes) {
    if (!bytes.empty()) {
        parts_.verbatim(bytes);
    }
}

void MarkdownScanner::endParagraph() {
    if (!paragraph_.empty()) {
        handOnParagraph(true);
    }
    paragraph_.clear();
    markers_.clear();
    // Called even when no paragraph was open, so the text also ends at each verbatim line that
    // passes through asVerbatim.
    parts_.endText();
    if (block_ == Block::paragraph) {
        block_ = Block::none;
    }
    quoteDepth_ = 0;
    paragraphEndsWithLine_ = false;
}

// Hands on the settled part of the paragraph; a construct longer than the limit is read as
// if the paragraph ended after it.
void MarkdownScanner::handOnParagraph(bool paragraphEnds) {
    InlineParts parts = markdownInlineParts(paragraph_, paragraphEnds);
    // Nothing settled would leave paragraph_ at its limit and growing, so it is read again as if
    // it ended here.
    if (parts.settled == 0) {
        parts = markdownInlineParts(paragraph_, true);
    }
    std::size_t handedOn = 0;
    // The ranges are in order and apart, so the gaps between them are prose: with [5, 9) and 12
    // settled, 0 to 5 and 9 to 12 go to handOnProse().
    for (const ByteRange& range : parts.verbatim) {
        handOnProse(handedOn, range.begin);
        verbatim(std::string_view{paragraph_}.substr(range.begin, range.end - range.begin));
        handedOn = range.end;
    }
    handOnProse(handedOn, parts.settled);
    // Only now may the bytes go, since the views handed on above point into paragraph_. Later
    // markers move with the text: with 280 settled, [300, 302) becomes [20, 22).
    paragraph_.erase(0, parts.settled);
    std::vector<ByteRange> later;
    for (const ByteRange& marker : markers_) {
        if (marker.begin >= parts.settled) {
            later.push_back({marker.begin - parts.settled, marker.end - parts.settled});
        }
    }
    markers_ = std::move(later);
}

// Prose; the line markers in it read as nothing, so that a citation runs on across the
// lines of a block quote.
void MarkdownScanner::handOnProse(std::size_t begin, std::size_t end) {
    const std::string_view paragraph{paragraph_};
    // Relies on markers_ being in rising order, as `begin` moves past each marker. For 0 to 20
    // with a marker at [8, 10), text 0 to 8 goes out, the marker reads as nothing, and text 10 to
    // 20 follows the loop.
    for (const ByteRange& marker : markers_) {
        if (marker.end <= begin || marker.begin >= end) {
            continue;
        }
        if (marker.begin > begin) {
            handOnText(paragraph.substr(begin, marker.begin - begin));
        }
        const std::size_t markerEnd = std::min(marker.end, end);
        const std::size_t markerBegin = std::max(marker.begin, begin);
        parts_.proseReadAs(paragraph.substr(markerBegin, markerEnd - markerBegin), "");
        begin = markerEnd;
    }
    if (end > begin) {
        handOnText(paragraph.substr(begin, end - begin));
    }
}

// Text, with its character references read as what they stand for.
void MarkdownScanner::handOnText(std::string_view text) {
    for (std::size_t reference = text.find('&'); reference != npos; reference = text.find('&')) {
        bool undecided = false;
        const auto found = characterReferenceAt(text.substr(reference), undecided);
        // An "&" that begins no reference counts as one byte of prose and goes out with the text
        // before it, so the search moves on. In "a &amp; b" the prose "a " goes first, then the
        // reference with its reading, then " b".
        const std::size_t length = found ? found->length : 1;
        parts_.prose(text.substr(0, found ? reference : reference + 1));
        if (found) {
            parts_.proseReadAs(text.substr(reference, length), found->reading);
        }
        text.remove_prefix(reference + length);
    }
    if (!text.empty()) {
        parts_.prose(text);
    }
}

bool MarkdownScanner::closesFence(std::string_view line) const {
    // Skips quote markers along with the indent. The run must use the same mark and be at least as
    // long as the opening one, with only blanks after it: "````" closes "```", but "```cpp" does
    // not.
    const std::size_t start = line.find_first_not_of(" \t>");
    if (start == npos || start > fenceIndent_ + 3 || line[start] != fence_) {
        return false;
    }
    const std::size_t end = std::min(line.find_first_not_of(fence_, start), line.size());
    return end - start >= fenceLength_ && isBlank(line.substr(end));
}

} // namespace veltaro
