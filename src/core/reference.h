#pragma once

#include "core/collection.h"

#include <cstddef>
#include <functional>
#include <string>

namespace veltaro {

// One recognised citation: a collection and the number text within it ("2:255", "2:255-257",
// "1907a").
struct Reference {
    Collection collection;
    std::string number;

    // The collection's title, a space and the number with every "-" shown as an en dash.
    std::string title() const;

    // The page of the reference on its site: base/2/255 or base/bukhari:1.
    std::string url() const;

    bool operator==(const Reference&) const = default;
};

} // namespace veltaro

template <> struct std::hash<veltaro::Reference> {
    std::size_t operator()(const veltaro::Reference& reference) const noexcept;
};
