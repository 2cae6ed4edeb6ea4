/*
 * Finds the stretches of a Markdown paragraph that must stay as written: code spans, links and
 * images, autolinks and raw HTML. Brackets are paired first over the whole text; then one pass
 * goes from left to right, tries the construct that each special character may open, and jumps
 * past it when it is one. The text may be only the beginning of a paragraph. The pass then stops
 * at the first construct that later text could still change, and the settled position tells the
 * caller how far the result is final.
 */
#include "markdown_inline.h"

#include "ascii_text.h"
#include "html_elements.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace veltaro {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// A link destination with its title is shorter than this; a longer one is no link.
constexpr std::size_t destinationLimit = 4096;

bool isAsciiPunctuation(char c) {
    // strchr also finds the terminating null of its string, so a null byte in the text has to be
    // ruled out separately.
    return std::strchr("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", c) != nullptr && c != '\0';
}

// How a construct that begins at a position ends.
struct Extent {
    // Its end, or npos when it is none.
    std::size_t end = npos;
    // The text ends before it could tell: more of the paragraph would decide.
    bool undecided = false;
};

Extent none() {
    return {};
}

Extent undecided() {
    return {npos, true};
}

// Serves one paragraph and keeps only a view of it, so the text must outlive the scan. Positions
// are byte offsets into that text.
class InlineScanner {
  public:
    InlineScanner(std::string_view text, bool paragraphEnds) : text_(text), ends_(paragraphEnds) {
        matchBrackets();
    }

    InlineParts scan();

  private:
    std::string_view text_;
    bool ends_;
    std::unordered_map<std::size_t, std::size_t> closingBracket_;
    // Needles and backtick runs known to be absent from a position on.
    std::unordered_map<std::string, std::size_t> absentFrom_;
    // The key is the length of the run.
    std::unordered_map<std::size_t, std::size_t> noRunFrom_;

    // For a construct whose end was not found: at the end of the paragraph it is literal text,
    // before that more text may still close it.
    Extent undecidedOrNone() const { return ends_ ? none() : undecided(); }

    void matchBrackets();
    std::size_t find(std::string_view needle, std::size_t from, bool ignoreCase = false);
    Extent codeSpan(std::size_t at);
    Extent link(std::size_t open);
    Extent destination(std::size_t open) const;
    Extent angleConstruct(std::size_t at);
    Extent autolink(std::size_t at) const;
    Extent htmlTag(std::size_t at, std::string& name, bool& opening) const;
    Extent upTo(std::size_t from, std::string_view needle);
};

// Pairs each closing bracket with the nearest open one in a single pass, so that link() need not
// search. In "[a[b]" the bracket at 4 closes the one at 2, and the one at 0 stays without a
// partner.
void InlineScanner::matchBrackets() {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\\') {
            // An escaped bracket neither opens nor closes.
            ++i;
        } else if (text_[i] == '[') {
            open.push_back(i);
        } else if (text_[i] == ']' && !open.empty()) {
            closingBracket_[open.back()] = i;
            open.pop_back();
        }
    }
}

std::size_t InlineScanner::find(std::string_view needle, std::size_t from, bool ignoreCase) {
    // The suffix keeps the two kinds of search apart, since a needle absent in its exact case may
    // be present in another.
    const std::string key = std::string{needle} + (ignoreCase ? "/i" : "");
    if (const auto absent = absentFrom_.find(key);
        absent != absentFrom_.end() && from >= absent->second) {
        return npos;
    }
    const std::size_t found =
        ignoreCase ? findIgnoringCase(text_, needle, from) : text_.find(needle, from);
    if (found == npos) {
        // Nothing from here on means nothing from any later position either. Without this, a
        // paragraph full of unclosed openers would be searched to its end for each of them.
        absentFrom_[key] = from;
    }
    return found;
}

// A run of backticks opens a code span that the next run of the same length closes.
Extent InlineScanner::codeSpan(std::size_t at) {
    std::size_t length = 0;
    while (at + length < text_.size() && text_[at + length] == '`') {
        ++length;
    }
    // More backticks may follow in the next text and change the length of this run. If the
    // paragraph ends here, nothing is left to close it.
    if (at + length == text_.size()) {
        return undecidedOrNone();
    }
    // The position need not be compared: the scan only moves forward, so a length that was absent
    // once is absent for every later run.
    if (const auto absent = noRunFrom_.find(length); absent != noRunFrom_.end()) {
        return undecidedOrNone();
    }
    for (std::size_t i = at + length; i < text_.size();) {
        if (text_[i] != '`') {
            ++i;
            continue;
        }
        std::size_t run = 0;
        while (i + run < text_.size() && text_[i + run] == '`') {
            ++run;
        }
        // Runs count only as a whole: in two backticks, "a", one backtick, "b" and two backticks,
        // the single one at 3 is passed over and the span ends at 7. A run that touches the end of
        // unfinished text may still grow, so it does not close yet.
        if (run == length && (i + run < text_.size() || ends_)) {
            return {i + run};
        }
        i += run;
    }
    noRunFrom_[length] = at;
    return undecidedOrNone();
}

// Takes the position of "[", also for an image. Any paired brackets are kept, whether or not a
// target follows: "[a](b)" ends at 6, "[a][b]" at 6 and "[a]" alone at 3.
Extent InlineScanner::link(std::size_t open) {
    const auto closing = closingBracket_.find(open);
    if (closing == closingBracket_.end()) {
        return undecidedOrNone();
    }
    const std::size_t after = closing->second + 1;
    if (after == text_.size()) {
        // A target in "(" or "[" may still follow in the next text.
        return ends_ ? Extent{after} : undecided();
    }
    if (text_[after] == '(') {
        const Extent target = destination(after);
        if (target.undecided) {
            return target;
        }
        // Parentheses that are no destination are left to the scan as ordinary text; only the
        // brackets are kept.
        return {target.end != npos ? target.end : after};
    }
    if (text_[after] == '[') {
        const auto label = closingBracket_.find(after);
        if (label != closingBracket_.end()) {
            return {label->second + 1};
        }
        if (!ends_) {
            return undecided();
        }
    }
    return {after};
}

// "(destination "title")" after the link text: parentheses nest (at most 32 deep), quotes
// after white space and <...> enclose. Read more widely than CommonMark does, so that a
// destination with a space in it stays as it is too.
Extent InlineScanner::destination(std::size_t open) const {
    // The limit counts from the opening parenthesis and bounds the work when it is never closed.
    const std::size_t limit = std::min(text_.size(), open + destinationLimit);
    const auto closing = [&](char close, std::size_t from) {
        const std::size_t found = text_.substr(0, limit).find(close, from);
        // An unclosed quote or angle bracket jumps to the limit, which ends the loop without a
        // match.
        return found == npos ? limit : found;
    };
    int depth = 0;
    for (std::size_t i = open; i < limit; ++i) {
        const char c = text_[i];
        if (c == '\\') {
            ++i;
        } else if (c == '<' && i == open + 1) {
            i = closing('>', i);
        } else if ((c == '"' || c == '\'') && isAsciiSpace(text_[i - 1])) {
            i = closing(c, i + 1);
        } else if (c == '(' && ++depth > 32) {
            return none();
        } else if (c == ')' && --depth == 0) {
            return {i + 1};
        }
    }
    // Only a lack of text leaves the question open; once the limit itself is reached, more text
    // would not help.
    return limit == text_.size() && !ends_ ? undecided() : none();
}

// The end of `needle` after `from`.
Extent InlineScanner::upTo(std::size_t from, std::string_view needle) {
    const std::size_t found = find(needle, from);
    if (found == npos) {
        return undecidedOrNone();
    }
    return {found + needle.size()};
}

// <scheme:address> or <name@domain>
Extent InlineScanner::autolink(std::size_t at) const {
    std::size_t i = at + 1;
    // Neither form may contain white space or "<", so the first of these characters decides:
    // anything but ">" means no autolink.
    const std::size_t end = text_.find_first_of(" \t\r\n<>", i);
    if (end == npos) {
        return undecidedOrNone();
    }
    if (text_[end] != '>') {
        return none();
    }
    const std::string_view inside = text_.substr(i, end - i);
    const std::size_t colon = inside.find(':');
    // The part before the colon has 2 to 32 characters and starts with a letter: "http:" passes
    // with its colon at 4, "a:b" fails with its colon at 1.
    const bool scheme =
        colon != npos && colon >= 2 && colon <= 32 && isAsciiLetter(inside[0]) &&
        inside.substr(0, colon).find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") == npos;
    const std::size_t at_sign = inside.find('@');
    const bool email =
        at_sign != npos && at_sign > 0 && at_sign + 1 < inside.size() && inside.find('\\') == npos;
    return scheme || email ? Extent{end + 1} : none();
}

// An open or closing tag as CommonMark reads raw HTML; `name` gets its lower-case name.
Extent InlineScanner::htmlTag(std::size_t at, std::string& name, bool& opening) const {
    std::size_t i = at + 1;
    opening = !(i < text_.size() && text_[i] == '/');
    if (!opening) {
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < text_.size() && (isAsciiLetter(text_[i]) ||
                                (i > nameStart && (isAsciiDigit(text_[i]) || text_[i] == '-')))) {
        ++i;
    }
    if (i == nameStart) {
        return i == text_.size() ? undecidedOrNone() : none();
    }
    appendLowerCase(name, text_.substr(nameStart, i - nameStart));
    // Attributes: names, "=" and quoted or unquoted values, apart by white space.
    while (i < text_.size()) {
        const char c = text_[i];
        if (c == '>') {
            return {i + 1};
        }
        if (c == '/' && opening) {
            if (i + 1 == text_.size()) {
                break;
            }
            return text_[i + 1] == '>' ? Extent{i + 2} : none();
        }
        if (isAsciiSpace(c) || c == '=') {
            ++i;
        } else if (c == '"' || c == '\'') {
            // A ">" inside a quoted value does not end the tag, so the whole value is skipped.
            const std::size_t close = text_.find(c, i + 1);
            if (close == npos) {
                break;
            }
            i = close + 1;
        } else if (c == '<' || c == '`') {
            return none();
        } else {
            ++i;
        }
    }
    return undecidedOrNone();
}

// An autolink, raw HTML, or a protected element with its content up to its end tag.
Extent InlineScanner::angleConstruct(std::size_t at) {
    const std::string_view rest = text_.substr(at);
    for (const auto& [start, end] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                     {"<![CDATA[", "]]>"},
                                     {"<?", "?>"}}) {
        if (rest.starts_with(start)) {
            return upTo(at + start.size(), end);
        }
        // The text ends inside a possible opener, such as "<!-", so it cannot be told yet which
        // construct this is.
        if (start.starts_with(rest)) {
            return undecidedOrNone();
        }
    }
    if (rest.size() >= 3 && rest[1] == '!' && isAsciiLetter(rest[2])) {
        return upTo(at + 2, ">");
    }
    // Tried before tags, because an address such as "http:" would otherwise be read as a tag name
    // with attributes.
    if (const Extent link = autolink(at); link.end != npos || link.undecided) {
        return link;
    }
    std::string name;
    bool opening = false;
    const Extent tag = htmlTag(at, name, opening);
    // Closing tags, unprotected elements and tags that close themselves have no content to
    // protect; the tag alone is kept.
    if (tag.end == npos || !opening || !isProtectedElement(name) ||
        text_.substr(0, tag.end).ends_with("/>")) {
        return tag;
    }
    // Unclosed, the element runs to the end of the paragraph.
    const std::size_t close = find("</" + name, tag.end, true);
    if (close == npos) {
        return ends_ ? Extent{text_.size()} : undecided();
    }
    const std::size_t closeEnd = text_.find('>', close);
    if (closeEnd == npos) {
        return ends_ ? Extent{text_.size()} : undecided();
    }
    return {closeEnd + 1};
}

// The parts come out in ascending order and do not overlap, since each search goes on from the end
// of the last part.
InlineParts InlineScanner::scan() {
    InlineParts parts;
    std::size_t i = 0;
    while (i < text_.size()) {
        const char c = text_[i];
        std::size_t start = i;
        Extent extent;
        if (c == '\\') {
            // The next text may begin with the character that this backslash escapes.
            if (i + 1 == text_.size() && !ends_) {
                break;
            }
            // Both characters are passed over, so an escaped bracket or backtick opens nothing.
            // Before anything but punctuation the backslash is literal.
            i += i + 1 < text_.size() && isAsciiPunctuation(text_[i + 1]) ? 2 : 1;
            continue;
        }
        if (c == '`') {
            extent = codeSpan(i);
        } else if (c == '<') {
            extent = angleConstruct(i);
        } else if (c == '[') {
            extent = link(i);
        } else if (c == '!' && i + 1 < text_.size() && text_[i + 1] == '[') {
            // The part starts at the "!", so the mark stays with its image.
            extent = link(i + 1);
        } else if (c == '!' && i + 1 == text_.size() && !ends_) {
            break;
        } else {
            i = text_.find_first_of("\\`<[!", i + 1);
            if (i == npos) {
                i = text_.size();
            }
            continue;
        }
        if (extent.undecided) {
            // The position still points at the start of the construct, so the caller can give it
            // again in full with more text.
            break;
        }
        if (extent.end == npos) {
            // Not the construct: the run of backticks or the bracket is literal text.
            i = c == '`' ? text_.find_first_not_of('`', i) : i + 1;
            if (i == npos) {
                i = text_.size();
            }
            continue;
        }
        parts.verbatim.push_back({start, extent.end});
        i = extent.end;
    }
    parts.settled = std::min(i, text_.size());
    return parts;
}

} // namespace

InlineParts markdownInlineParts(std::string_view paragraph, bool paragraphEnds) {
    return InlineScanner{paragraph, paragraphEnds}.scan();
}

} // namespace veltaro
