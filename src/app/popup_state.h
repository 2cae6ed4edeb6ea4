/*
 * Describes the popup's content as one variant value, so a single page is current at a time and
 * carries its own data. Two states are equal when they hold the same page type with equal fields;
 * pages without fields are told apart by type alone.
 */
#pragma once

#include "core/reference.h"

#include <string>
#include <variant>
#include <vector>

namespace veltaro {

// The page the popup shows, with its data.
namespace popup {
struct Loading {
    std::string text;
    friend bool operator==(const Loading&, const Loading&) = default;
};
struct Message {
    std::string title;
    std::string detail;
    friend bool operator==(const Message&, const Message&) = default;
};
// Code that falls back to the first reference, as ResultSelection::shown() does, relies on the
// list having one.
struct Results {
    std::vector<Reference> references; // never empty
    friend bool operator==(const Results&, const Results&) = default;
};
struct Ready {
    friend bool operator==(const Ready&, const Ready&) = default;
};
struct Setup {
    friend bool operator==(const Setup&, const Setup&) = default;
};
struct SelectedTextPermission {
    friend bool operator==(const SelectedTextPermission&, const SelectedTextPermission&) = default;
};
struct Sources {
    friend bool operator==(const Sources&, const Sources&) = default;
};
} // namespace popup

using State = std::variant<popup::Loading, popup::Message, popup::Results, popup::Ready,
                           popup::Setup, popup::SelectedTextPermission, popup::Sources>;

} // namespace veltaro
