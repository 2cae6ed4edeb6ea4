#pragma once

#include "platform/process.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace veltaro {

// An accessible object of another application. Backends derive from it; two handles may
// denote the same object, which Accessibility::equal decides.
class AccessibleElement {
  public:
    virtual ~AccessibleElement() = default;
};
using Element = std::shared_ptr<const AccessibleElement>;

enum class Attribute {
    focusedElement,
    subrole,
    role,
    selectedText,
    selectedTextRange,
    selectedTextMarkerRange,
    parent,
    manualAccessibility,
    enhancedUserInterface,
};

enum class ParameterizedAttribute { stringForRange, stringForTextMarkerRange };

// Role and subrole texts that the selection reader looks for.
inline constexpr std::string_view secureTextFieldSubrole = "AXSecureTextField";
inline constexpr std::string_view webAreaRole = "AXWebArea";
// A terminal emulator's text, which must never get a synthetic keystroke.
inline constexpr std::string_view terminalRole = "AXTerminal";

struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// An opaque range of a rich text (a web area); only its backend reads it.
struct TextMarkerRange {
    std::shared_ptr<const void> handle;
};

// A value of a kind the reader does not use (a number, a list, ...).
struct OtherValue {};

using AttributeValue =
    std::variant<std::string, Element, TextRange, TextMarkerRange, bool, OtherValue>;

// The outcome of one attribute read: a failed read carries no value; a successful read may
// still have none.
struct AttributeRead {
    bool succeeded = false;
    std::optional<AttributeValue> value;

    static AttributeRead failed() { return {}; }
    static AttributeRead absent() { return {true, std::nullopt}; }
    static AttributeRead of(AttributeValue v) { return {true, std::move(v)}; }
};

// The accessibility interface of the desktop. Every call may run on a background thread and
// is bounded by the messaging timeout in force for its element.
class Accessibility {
  public:
    virtual ~Accessibility() = default;

    // Whether this process may use the accessibility interface at all.
    virtual bool isProcessTrusted() = 0;

    virtual Element systemWide() = 0;
    virtual Element application(Pid pid) = 0;

    // On the system-wide element: the default for every element without one of its own.
    virtual void setMessagingTimeout(const Element& element, float seconds) = 0;

    virtual AttributeRead attribute(const Element& element, Attribute name) = 0;
    virtual void setAttribute(const Element& element, Attribute name, bool value) = 0;
    virtual AttributeRead parameterizedAttribute(const Element& element,
                                                 ParameterizedAttribute name,
                                                 const AttributeValue& parameter) = 0;

    // The element of the application at a point of the upper-left-origin global space.
    virtual std::optional<Element> elementAtPosition(const Element& application, float x,
                                                     float y) = 0;

    virtual bool equal(const Element& a, const Element& b) = 0;
};

} // namespace veltaro
