/*
 * Splits HTML that arrives in arbitrary pieces into prose and verbatim bytes, in document order
 * and without dropping any. A loop in add calls the reader of the current state; each reader hands
 * bytes on and returns where to go on, or npos when the input is used up. Bytes whose meaning
 * depends on what follows wait in held_ and are put before the next piece, while progress inside a
 * tag is kept in members. Protected elements turn their text into verbatim bytes, and finish must
 * come last to release what is still held.
 */
#include "html_scanner.h"

#include "ascii_text.h"
#include "character_reference.h"
#include "html_elements.h"

namespace veltaro {

namespace {

constexpr std::size_t npos = std::string_view::npos;

} // namespace

void HtmlScanner::add(std::string_view bytes) {
    std::string joined;
    std::string_view input = bytes;
    if (!held_.empty()) {
        // A moved-from string has no specified content, hence the clear. The readers assign to
        // held_ from views of `input`, which is why the bytes have to live in `joined` meanwhile.
        joined = std::move(held_) + std::string{bytes};
        held_.clear();
        input = joined;
    }
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t next = npos;
        switch (state_) {
        case State::text:
            next = readText(input, at);
            break;
        case State::tag:
            next = readTag(input, at);
            break;
        case State::comment:
            next = readUpTo(input, at, "-->");
            break;
        case State::cdata:
            next = readUpTo(input, at, "]]>");
            break;
        case State::bogusComment:
            next = readUpTo(input, at, ">");
            break;
        case State::rawText:
            next = readRawText(input, at);
            break;
        }
        // Everything up to the end of the input has been handed on or is in held_.
        if (next == npos) {
            return;
        }
        at = next;
    }
}

void HtmlScanner::finish() {
    // What is left is text ("<" at the very end) or unfinished markup.
    if (state_ == State::text) {
        // An unfinished reference such as "&am" ends up here as well.
        text(held_);
    } else {
        markup(held_);
    }
    held_.clear();
    parts_.endText();
}

// Text up to the next tag, with the character references in it read as what they stand for.
std::size_t HtmlScanner::readText(std::string_view input, std::size_t at) {
    // Inside a protected element references are not read: their bytes stay verbatim anyway, so
    // only "<" matters.
    const std::size_t next = input.find_first_of(protected_.empty() ? "<&" : "<", at);
    text(input.substr(at, next == npos ? npos : next - at));
    if (next == npos) {
        return input.size();
    }
    if (input[next] == '<') {
        return readMarkupStart(input, next);
    }
    bool undecided = false;
    const auto reference = characterReferenceAt(input.substr(next), undecided);
    // With "x &am" and then "p; y", "x " goes out at once, "&am" waits, and the next call reads
    // "&amp;" whole. The wait is short, as a reference is undecided only below ten bytes.
    if (undecided) {
        held_ = input.substr(next);
        return npos;
    }
    // Only the "&" is passed as text; the search resumes right after it, so another reference
    // close behind is still found.
    if (!reference) {
        text(input.substr(next, 1));
        return next + 1;
    }
    parts_.proseReadAs(input.substr(next, reference->length), reference->reading);
    return next + reference->length;
}

// What "<" begins: a tag, an end tag, a comment, CDATA, a declaration, or just text.
std::size_t HtmlScanner::readMarkupStart(std::string_view input, std::size_t at) {
    const std::string_view rest = input.substr(at);
    // The state stays as it is, so the next call meets the same "<" again with more bytes after
    // it.
    const auto hold = [&] {
        held_ = rest;
        return npos;
    };
    if (rest.size() < 2) {
        return hold();
    }
    // The opening bytes go out here and the reader of the new state starts after them, so the
    // dashes of "<!--" cannot count towards "-->".
    const auto begin = [&](State state, std::size_t length) {
        markup(rest.substr(0, length));
        state_ = state;
        return at + length;
    };
    if (rest[1] == '!') {
        if (rest.starts_with("<!--")) {
            // "<!-->" and "<!--->" are whole comments.
            if (rest.size() < 6) {
                return hold();
            }
            return rest[4] == '>'              ? begin(State::text, 5)
                   : rest.substr(4, 2) == "->" ? begin(State::text, 6)
                                               : begin(State::comment, 4);
        }
        if (rest.starts_with("<![CDATA[")) {
            return begin(State::cdata, 9);
        }
        // A lone "<!" is held by the first test, as it is also a prefix of "<![CDATA[".
        if (std::string_view{"<![CDATA["}.starts_with(rest) || rest == "<!-") {
            return hold();
        }
        return begin(State::bogusComment, 2);
    }
    if (rest[1] == '?') {
        return begin(State::bogusComment, 2);
    }
    const bool end = rest[1] == '/';
    if (end && rest.size() < 3) {
        return hold();
    }
    const char first = rest[end ? 2 : 1];
    // In "a < b" the "<" is ordinary text, and reading goes on with the space.
    if (!isAsciiLetter(first)) {
        if (end) { // "</>" is dropped, "</ x>" is a comment
            return begin(first == '>' ? State::text : State::bogusComment, first == '>' ? 3 : 2);
        }
        text(rest.substr(0, 1));
        return at + 1;
    }
    // A tag may span several calls, so its progress is in members and has to be reset before each
    // new one.
    tagName_.clear();
    endTag_ = end;
    tagNameEnded_ = false;
    afterEquals_ = false;
    quote_ = 0;
    lastInTag_ = 0;
    return begin(State::tag, end ? 2 : 1);
}

// Up to the ">" outside a quoted attribute value.
std::size_t HtmlScanner::readTag(std::string_view input, std::size_t at) {
    std::size_t i = at;
    for (; i < input.size(); ++i) {
        const char c = input[i];
        if (quote_ != 0) {
            if (c == quote_) {
                quote_ = 0;
            }
            continue;
        }
        if (!tagNameEnded_) {
            // The byte that ends the name is not skipped: the checks below need the ">" of "<a>"
            // and the "/" of "<br/>".
            if (isAsciiSpace(c) || c == '/' || c == '>') {
                tagNameEnded_ = true;
            } else {
                appendLowerCase(tagName_, std::string_view{&c, 1});
                continue;
            }
        }
        if (c == '>') {
            markup(input.substr(at, i + 1 - at));
            endTag();
            return i + 1;
        }
        // A quote opens a value only after "=", with spaces allowed between them. The ">" in
        // title="x > y" therefore does not end the tag.
        if ((c == '"' || c == '\'') && afterEquals_) {
            quote_ = c;
        }
        // Quoted bytes never get here, so the slash in href="/" does not make a tag look
        // self-closing.
        if (!isAsciiSpace(c)) {
            afterEquals_ = c == '=';
            lastInTag_ = c;
        }
    }
    // Nothing needs to be held: the members remember where in the tag the input stopped.
    markup(input.substr(at));
    return npos;
}

// A tag has ended: it may open or close the protected element the text is in.
void HtmlScanner::endTag() {
    state_ = State::text;
    const bool selfClosing = lastInTag_ == '/';
    if (endTag_) {
        // Only tags of the same name are counted: two nested "pre" take the depth to 2, and the
        // second "</pre>" ends the protection. Other end tags inside are ignored.
        if (tagName_ == protected_ && --protectedDepth_ == 0) {
            protected_.clear();
        }
        return;
    }
    // This comes first, so raw text is recognised inside a protected element too; protected_ is
    // left alone and still applies afterwards. A raw text name therefore never gets into
    // protected_.
    if (isRawTextElement(tagName_)) {
        rawTextElement_ = tagName_;
        state_ = State::rawText;
    } else if (protected_.empty() && isProtectedElement(tagName_) &&
               !(selfClosing && (tagName_ == "svg" || tagName_ == "math"))) {
        protected_ = tagName_;
        protectedDepth_ = 1;
    } else if (tagName_ == protected_) {
        ++protectedDepth_;
    }
}

// Markup up to and with its end; a possible start of the end is held.
std::size_t HtmlScanner::readUpTo(std::string_view input, std::size_t at, std::string_view end) {
    const std::size_t found = input.find(end, at);
    if (found == npos) {
        // One byte less than the end mark is enough to catch a mark that is cut in two: of "ab--"
        // the "--" is kept, and a following ">" completes "-->". For ">" nothing is kept.
        const std::size_t keep = std::min(input.size() - at, end.size() - 1);
        markup(input.substr(at, input.size() - at - keep));
        held_ = input.substr(input.size() - keep);
        return npos;
    }
    markup(input.substr(at, found + end.size() - at));
    state_ = State::text;
    return found + end.size();
}

// Raw text runs up to "</name" followed by a space, "/" or ">": its end tag.
std::size_t HtmlScanner::readRawText(std::string_view input, std::size_t at) {
    const std::string endStart = "</" + rawTextElement_;
    for (std::size_t i = input.find("</", at); i != npos; i = input.find("</", i + 1)) {
        const std::string_view rest = input.substr(i);
        // The byte after the name is needed to decide, so "</script" waits while "</scripts" can
        // be ruled out. Shorter rests wait too, even when they already differ.
        if (rest.size() <= endStart.size()) {
            markup(input.substr(at, i - at));
            held_ = rest;
            return npos;
        }
        const char after = rest[endStart.size()];
        if (startsWithIgnoringCase(rest, endStart) &&
            (isAsciiSpace(after) || after == '/' || after == '>')) {
            markup(input.substr(at, i - at));
            state_ = State::text;
            // The end tag is parsed like any other, from its "<" on, and at least one byte past
            // the name is there, so it is not held.
            return readMarkupStart(input, i);
        }
    }
    // A "<" at the very end may be the first half of "</", which the search above cannot see yet.
    const std::size_t keep = input.ends_with('<') ? 1 : 0;
    markup(input.substr(at, input.size() - at - keep));
    held_ = input.substr(input.size() - keep);
    return npos;
}

void HtmlScanner::text(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (protected_.empty()) {
        parts_.prose(bytes);
    } else {
        parts_.verbatim(bytes);
    }
}

void HtmlScanner::markup(std::string_view bytes) {
    // An empty verbatim part would still end the current text in CitationLinker and could cut a
    // citation in two.
    if (!bytes.empty()) {
        parts_.verbatim(bytes);
    }
}

} // namespace veltaro
