#include "app/cleaned_text.h"
#include "app/pasteboard_copy.h"
#include "app/primary_text.h"
#include "app/selection.h"
#include "app/terminal_emulators.h"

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
std::optional<CleanedText> selectedText(Accessibility& ax, const Element& element) {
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
            return Selection{std::move(*text)};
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
// request) and gives its focused element.
std::optional<Element> applicationFocus(Accessibility& ax, Clock& clock,
                                        const Element& application) {
    const AttributeRead manual = ax.attribute(application, Attribute::manualAccessibility);
    const bool* wasOn = valueOf<bool>(manual);
    ax.setAttribute(application, Attribute::manualAccessibility, true);
    ax.setAttribute(application, Attribute::enhancedUserInterface, true);
    if (!wasOn || !*wasOn) {
        clock.sleep(settlePause);
    }
    return elementAttribute(ax, Attribute::focusedElement, application);
}

std::optional<Element> elementAt(Accessibility& ax, const Element& application, Point at) {
    auto element =
        ax.elementAtPosition(application, static_cast<float>(at.x), static_cast<float>(at.y));
    return element && *element ? element : std::nullopt;
}

// Whether a synthetic keystroke would reach a terminal emulator, told by the role of the
// focused element or by the class of the frontmost window.
bool keystrokeReachesTerminal(Accessibility& ax, const std::optional<Element>& focused,
                              Workspace& workspace) {
    if (focused && stringOf(ax.attribute(*focused, Attribute::role)) == terminalRole) {
        return true;
    }
    const std::optional<WindowClass> windowClass = workspace.frontmostWindowClass();
    return windowClass && isTerminalEmulator(*windowClass);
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
    std::optional<Element> ownFocus;
    if (frontmostPID) {
        application = ax.application(*frontmostPID);
        ownFocus = applicationFocus(ax, services.clock, *application);
    }
    // The system's focus stands in only when the application's own cannot be had.
    const std::optional<Element> focused =
        ownFocus ? ownFocus : elementAttribute(ax, Attribute::focusedElement, systemWide);
    if (focused) {
        if (Selection walked = readSelection(*focused, ax, services.clock); found(walked)) {
            return walked;
        }
    }
    const std::optional<Element> pointed =
        application && at ? elementAt(ax, *application, *at) : std::nullopt;
    if (pointed) {
        if (Selection walked = readSelection(*pointed, ax, services.clock); found(walked)) {
            return walked;
        }
    }
    // An application that answers with elements of its own has told that nothing is
    // selected. PRIMARY outlives the highlight that made it, so it is only for applications
    // that do not answer (terminals such as xterm), as is the synthetic copy.
    if (ownFocus || pointed) {
        return unavailable;
    }
    if (frontmostPID) {
        if (auto text = primarySelectionText(services.primarySelection, *frontmostPID)) {
            return Selection{std::move(*text)};
        }
    }
    if (keystrokeReachesTerminal(ax, focused, services.workspace)) {
        return unavailable;
    }
    if (auto text = copySelectionViaPasteboard(services.pasteboard, services.copyKeystroke,
                                               services.clock)) {
        return Selection{std::move(*text)};
    }
    return unavailable;
}

} // namespace veltaro
