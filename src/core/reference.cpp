/*
 * Builds a citation's display title, web address and hash from its collection and number text. The
 * address depends on the sites in effect when it is asked for, so it can differ before and after a
 * setSites call.
 */
#include "core/reference.h"

#include "core/site_settings.h"

#include <algorithm>
#include <string_view>

namespace veltaro {

// Each built in one string: titles and addresses are made for every reference shown.

std::string Reference::title() const {
    constexpr std::string_view enDash = "\u2013";
    const std::string_view name = veltaro::title(collection);
    std::string text;
    text.reserve(name.size() + 1 + number.size() + enDash.size());
    text.append(name).append(1, ' ');
    std::size_t from = 0;
    // Copies the stretch before each dash, then an en dash; the rest is left for the return.
    // "2:255-257" gives "2:255", an en dash and "257".
    for (std::size_t dash; (dash = number.find('-', from)) != std::string::npos; from = dash + 1) {
        text.append(number, from, dash - from).append(enDash);
    }
    return text.append(number, from);
}

std::string Reference::url() const {
    // Holding the shared pointer keeps `base` valid even if another thread replaces the sites
    // meanwhile.
    const auto sites = currentSites();
    const std::string& base =
        collection == Collection::quran ? sites->quran.baseUrl : sites->hadith.baseUrl;
    std::string address;
    address.reserve(base.size() + 2 + rawValue(collection).size() + number.size());
    address.append(base).append(1, '/');
    if (collection == Collection::quran) {
        address.append(number);
        // Only the number's tail is searched, since the base has a colon of its own after the
        // scheme.
        std::replace(address.end() - static_cast<std::ptrdiff_t>(number.size()), address.end(), ':',
                     '/');
    } else {
        address.append(rawValue(collection)).append(1, ':').append(number);
    }
    return address;
}

} // namespace veltaro

std::size_t
std::hash<veltaro::Reference>::operator()(const veltaro::Reference& reference) const noexcept {
    std::string key{veltaro::rawValue(reference.collection)};
    // Keeps the collection's name and the number from running together in the key.
    key += '\0';
    key += reference.number;
    return std::hash<std::string>{}(key);
}
