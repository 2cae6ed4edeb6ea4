#include "result_format.h"

#include <string_view>

namespace veltaro {

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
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
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                constexpr std::string_view hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[static_cast<unsigned char>(c) >> 4];
                out += hex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendJsonField(std::string& out, std::string_view name, std::string_view value) {
    appendJsonString(out, name);
    out += ':';
    appendJsonString(out, value);
}

void appendJsonReference(std::string& out, const Reference& reference) {
    out += '{';
    appendJsonField(out, "collection", rawValue(reference.collection));
    out += ',';
    appendJsonField(out, "number", reference.number);
    out += ',';
    appendJsonField(out, "title", reference.title());
    out += ',';
    appendJsonField(out, "url", reference.url());
    out += '}';
}

namespace {

std::string plain(const Search& search) {
    if (const auto* message = search.message()) {
        return *message + "\n";
    }
    std::string out;
    for (const Reference& reference : *search.referenceList()) {
        out += reference.title() + "\t" + reference.url() + "\n";
    }
    return out;
}

std::string json(const Search& search) {
    std::string out = "{";
    if (const auto* message = search.message()) {
        appendJsonField(out, "invalid", *message);
        return out + "}\n";
    }
    out += "\"references\":[";
    const char* separator = "";
    for (const Reference& reference : *search.referenceList()) {
        out += separator;
        appendJsonReference(out, reference);
        separator = ",";
    }
    return out + "]}\n";
}

} // namespace

std::string formatResult(const Search& search, ResultFormat format) {
    return format == ResultFormat::json ? json(search) : plain(search);
}

} // namespace veltaro
