#pragma once

#include "core/reference.h"

#include <string>
#include <variant>
#include <vector>

namespace veltaro {

// The outcome of reading a text: the references found in it, or one message for the user.
class Search {
  public:
    static Search references(std::vector<Reference> list);
    static Search invalid(std::string message);

    // The references, or null when the search is invalid.
    const std::vector<Reference>* referenceList() const;
    // The message, or null when references were found.
    const std::string* message() const;

    bool operator==(const Search&) const = default;

  private:
    struct Invalid {
        std::string message;
        bool operator==(const Invalid&) const = default;
    };
    explicit Search(std::variant<std::vector<Reference>, Invalid> outcome);

    std::variant<std::vector<Reference>, Invalid> outcome_;
};

} // namespace veltaro
