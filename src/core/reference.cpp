#include "core/reference.h"

#include "core/site_settings.h"

#include <algorithm>
#include <string_view>

namespace veltaro {

std::string Reference::title() const {
    std::string text{veltaro::title(collection)};
    text += ' ';
    for (char c : number) {
        if (c == '-') {
            text += "\u2013";
        } else {
            text += c;
        }
    }
    return text;
}

std::string Reference::url() const {
    const auto sites = currentSites();
    if (collection == Collection::quran) {
        std::string path = number;
        std::replace(path.begin(), path.end(), ':', '/');
        return sites->quran.baseUrl + "/" + path;
    }
    return sites->hadith.baseUrl + "/" + std::string{rawValue(collection)} + ":" + number;
}

} // namespace veltaro

std::size_t
std::hash<veltaro::Reference>::operator()(const veltaro::Reference& reference) const noexcept {
    std::string key{veltaro::rawValue(reference.collection)};
    key += '\0';
    key += reference.number;
    return std::hash<std::string>{}(key);
}
