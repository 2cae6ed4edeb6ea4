/*
 * Turns a search into output text, appended to the caller's string: appendResult() picks the
 * format, and both formats write either the search's message or its references. The JSON side
 * builds its strings through appendJsonString(), which leaves the escapes to appendEscaped().
 */
#include "result_format.h"

#include <algorithm>
#include <string_view>

namespace veltaro {

namespace {

void appendEscaped(std::string& out, char c) {
    switch (c) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    default: {
        constexpr std::string_view hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[static_cast<unsigned char>(c) >> 4];
        out += hex[static_cast<unsigned char>(c) & 0xF];
    }
    }
}

} // namespace

// The text between the characters that need an escape goes in whole.
void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    while (true) {
        const auto plain = static_cast<std::size_t>(
            std::find_if(text.begin(), text.end(),
                         [](char c) {
                             // Without the cast, bytes of multi-byte UTF-8 characters could be
                             // negative where char is signed, and would be escaped as control
                             // characters.
                             return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
                         }) -
            text.begin());
        out.append(text.substr(0, plain));
        if (plain == text.size()) {
            break;
        }
        appendEscaped(out, text[plain]);
        text.remove_prefix(plain + 1);
    }
    out += '"';
}

void appendJsonReference(std::string& out, const Reference& reference) {
    out += "{\"collection\":";
    appendJsonString(out, rawValue(reference.collection));
    out += ",\"number\":";
    appendJsonString(out, reference.number);
    out += ",\"title\":";
    appendJsonString(out, reference.title());
    out += ",\"url\":";
    appendJsonString(out, reference.url());
    out += '}';
}

namespace {

void appendPlain(std::string& out, const Search& search) {
    if (const auto* message = search.message()) {
        out += *message;
        out += '\n';
        return;
    }
    // The list is dereferenced unchecked, so it must be there whenever message() is null.
    for (const Reference& reference : *search.referenceList()) {
        out += reference.title();
        out += '\t';
        out += reference.url();
        out += '\n';
    }
}

void appendJson(std::string& out, const Search& search) {
    if (const auto* message = search.message()) {
        out += "{\"invalid\":";
        appendJsonString(out, *message);
        out += "}\n";
        return;
    }
    out += "{\"references\":[";
    // Empty before the first object and a comma from then on, so an empty list gives "[]" and no
    // comma trails.
    const char* separator = "";
    for (const Reference& reference : *search.referenceList()) {
        out += separator;
        appendJsonReference(out, reference);
        separator = ",";
    }
    out += "]}\n";
}

} // namespace

void appendResult(std::string& out, const Search& search, ResultFormat format) {
    if (format == ResultFormat::json) {
        appendJson(out, search);
    } else {
        appendPlain(out, search);
    }
}

} // namespace veltaro
