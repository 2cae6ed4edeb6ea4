#include "app/cleaned_text.h"
#include "app/pasteboard_copy.h"
#include "app/primary_text.h"
#include "app/selection.h"

namespace veltaro {

namespace {

constexpr float systemWideTimeout = 0.25f;
constexpr double settlePause = 0.08;
constexpr double walkDuration = 0.7;
constexpr float elementTimeout = 0.2f;
constexpr int walkLimit = 12;

const Selection unavailable{Selection::Unavailable{}};

// The value of a successful read, if it is of the given kind.
template <class T> const T* valueOf(const AttributeRead& read) {
    return read.succeeded && read.value ? std::get_if<T>(&*read.value) : nullptr;
}

std::optional<std::string> stringOf(const AttributeRead& read) {
    const std::string* text = valueOf<std::string>(read);
    return text ? std::optional{*text} : std::nullopt;
}

std::optional<Element> elementAttribute(Accessibility& ax, Attribute name, const Element& element) {
    const AttributeRead read = ax.attribute(element, name);
    const Element* value = valueOf<Element>(read);
    if (!value || !*value) {
        return std::nullopt;
    }
    return *value;
}

// The text of the element's own selection, tried as plain text, as a range and, in a web
// area, as a text-marker range.
std::optional<std::string> selectedText(Accessibility& ax, const Element& element) {
    if (auto text = cleanedText(stringOf(ax.attribute(element, Attribute::selectedText)))) {
        return text;
    }
    const AttributeRead range = ax.attribute(element, Attribute::selectedTextRange);
    if (const TextRange* r = valueOf<TextRange>(range); r && r->length > 0) {
        if (auto text = cleanedText(stringOf(ax.parameterizedAttribute(
                element, ParameterizedAttribute::stringForRange, *range.value)))) {
            return text;
        }
    }
    if (stringOf(ax.attribute(element, Attribute::role)) == webAreaRole) {
        const AttributeRead markers = ax.attribute(element, Attribute::selectedTextMarkerRange);
        if (valueOf<TextMarkerRange>(markers)) {
            return cleanedText(stringOf(ax.parameterizedAttribute(
                element, ParameterizedAttribute::stringForTextMarkerRange, *markers.value)));
        }
    }
    return std::nullopt;
}

// From the element up through its ancestors, bounded in count and time.
Selection readSelection(const Element& start, Accessibility& ax, Clock& clock) {
    const double deadline = clock.uptime() + walkDuration;
    Element current = start;
    for (int examined = 1;; ++examined) {
        if (deadline <= clock.uptime()) {
            return unavailable;
        }
        ax.setMessagingTimeout(current, elementTimeout);
        if (stringOf(ax.attribute(current, Attribute::subrole)) == secureTextFieldSubrole) {
            return Selection{Selection::Protected{}};
        }
        if (auto text = selectedText(ax, current)) {
            return Selection{Selection::Text{std::move(*text)}};
        }
        const std::optional<Element> parent = elementAttribute(ax, Attribute::parent, current);
        if (!parent || ax.equal(*parent, current) || examined == walkLimit) {
            return unavailable;
        }
        current = *parent;
    }
}

bool found(const Selection& selection) {
    return !std::holds_alternative<Selection::Unavailable>(selection.value());
}

// Switches on the application's accessibility (for toolkits that build their tree only on
// request) and gives its focused element, else the system's.
std::optional<Element> focusedElement(Accessibility& ax, Clock& clock, const Element& systemWide,
                                      const std::optional<Element>& application) {
    if (application) {
        const AttributeRead manual = ax.attribute(*application, Attribute::manualAccessibility);
        const bool* wasOn = valueOf<bool>(manual);
        ax.setAttribute(*application, Attribute::manualAccessibility, true);
        ax.setAttribute(*application, Attribute::enhancedUserInterface, true);
        if (!wasOn || !*wasOn) {
            clock.sleep(settlePause);
        }
        if (auto focused = elementAttribute(ax, Attribute::focusedElement, *application)) {
            return focused;
        }
    }
    return elementAttribute(ax, Attribute::focusedElement, systemWide);
}

} // namespace

Selection Selection::read(std::optional<Point> at, std::optional<Pid> frontmostPID,
                          const SelectionServices& services) {
    Accessibility& ax = services.accessibility;
    if (!ax.isProcessTrusted()) {
        return unavailable;
    }
    const Element systemWide = ax.systemWide();
    ax.setMessagingTimeout(systemWide, systemWideTimeout);
    std::optional<Element> application;
    if (frontmostPID) {
        application = ax.application(*frontmostPID);
    }
    if (auto focused = focusedElement(ax, services.clock, systemWide, application)) {
        if (Selection walked = readSelection(*focused, ax, services.clock); found(walked)) {
            return walked;
        }
    }
    if (application && at) {
        if (auto pointed = ax.elementAtPosition(*application, static_cast<float>(at->x),
                                                static_cast<float>(at->y));
            pointed && *pointed) {
            if (Selection walked = readSelection(*pointed, ax, services.clock); found(walked)) {
                return walked;
            }
        }
    }
    if (frontmostPID) {
        if (auto text = primarySelectionText(services.primarySelection, *frontmostPID)) {
            return Selection{Text{std::move(*text)}};
        }
    }
    if (auto text = copySelectionViaPasteboard(services.pasteboard, services.copyKeystroke,
                                               services.clock)) {
        return Selection{Text{std::move(*text)}};
    }
    return unavailable;
}

} // namespace veltaro
