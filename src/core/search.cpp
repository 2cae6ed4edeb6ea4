/*
 * Wraps a variant that holds either a list or a message, so exactly one of the two getters returns
 * non-null.
 */
#include "core/search.h"

#include <utility>

namespace veltaro {

Search::Search(std::variant<std::vector<Reference>, Invalid> outcome)
    : outcome_(std::move(outcome)) {}

Search Search::references(std::vector<Reference> list) {
    return Search{std::move(list)};
}

Search Search::invalid(std::string message) {
    return Search{Invalid{std::move(message)}};
}

const std::vector<Reference>* Search::referenceList() const {
    // An empty list still gives a non-null pointer, which points into this object and lasts no
    // longer than it.
    return std::get_if<std::vector<Reference>>(&outcome_);
}

const std::string* Search::message() const {
    const auto* invalid = std::get_if<Invalid>(&outcome_);
    return invalid ? &invalid->message : nullptr;
}

} // namespace veltaro
