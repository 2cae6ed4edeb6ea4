/*
 * Answers accessibility calls from a map of nodes keyed by element name, so handles made
 * separately for one name reach the same node. Tests fill the nodes through the set functions, and
 * the overridden calls look them up. Reading a plain attribute also advances the shared virtual
 * clock, which can run events scheduled on it.
 */
#include "support/fake_accessibility.h"

namespace veltaro {

namespace {

// The result becomes part of a log line such as "read role field", so changing a string here
// changes the log text.
std::string attributeName(Attribute attribute) {
    switch (attribute) {
    case Attribute::focusedElement:
        return "focusedElement";
    case Attribute::subrole:
        return "subrole";
    case Attribute::role:
        return "role";
    case Attribute::selectedText:
        return "selectedText";
    case Attribute::selectedTextRange:
        return "selectedTextRange";
    case Attribute::selectedTextMarkerRange:
        return "selectedTextMarkerRange";
    case Attribute::parent:
        return "parent";
    case Attribute::manualAccessibility:
        return "manualAccessibility";
    case Attribute::enhancedUserInterface:
        return "enhancedUserInterface";
    }
    return "?";
}

std::string attributeName(ParameterizedAttribute attribute) {
    return attribute == ParameterizedAttribute::stringForRange ? "stringForRange"
                                                               : "stringForTextMarkerRange";
}

} // namespace

Element FakeAccessibility::element(const std::string& name) {
    return std::make_shared<const FakeElement>(name);
}

// A null handle must not be passed, since it is dereferenced; an element of another type makes the
// reference cast throw std::bad_cast.
std::string FakeAccessibility::nameOf(const Element& element) {
    return dynamic_cast<const FakeElement&>(*element).name;
}

bool FakeAccessibility::isProcessTrusted() {
    log.push_back("trusted");
    return trusted;
}

// The pid reaches only the log: all processes share the node named "app".
Element FakeAccessibility::application(Pid pid) {
    log.push_back("application " + std::to_string(pid));
    return element("app");
}

void FakeAccessibility::setMessagingTimeout(const Element& element, float seconds) {
    timeouts[nameOf(element)] = seconds;
}

AttributeRead FakeAccessibility::attribute(const Element& element, Attribute name) {
    logCall("read " + attributeName(name), element);
    Node& node = nodes_[nameOf(element)];
    // The clock moves before the lookup, so an event falling due during the read can still change
    // its result. With a delay of 0.5 from 1000, an attribute set by an event at 1000.3 is the one
    // returned.
    clock_.advance(node.readDelay);
    const auto found = node.attributes.find(name);
    return found == node.attributes.end() ? AttributeRead::absent() : found->second;
}

void FakeAccessibility::setAttribute(const Element& element, Attribute name, bool value) {
    logCall("set " + attributeName(name), element);
    nodes_[nameOf(element)].attributes[name] = AttributeRead::of(value);
}

// The parameter is recorded even when the attribute is absent, and does not influence the result.
// Unlike plain reads, this one takes no virtual time.
AttributeRead FakeAccessibility::parameterizedAttribute(const Element& element,
                                                        ParameterizedAttribute name,
                                                        const AttributeValue& parameter) {
    logCall("read " + attributeName(name), element);
    parameters.push_back(parameter);
    const Node& node = nodes_[nameOf(element)];
    const auto found = node.parameterized.find(name);
    return found == node.parameterized.end() ? AttributeRead::absent() : found->second;
}

std::optional<Element> FakeAccessibility::elementAtPosition(const Element& application, float x,
                                                            float y) {
    // The position is only logged, with six decimals: 700 and 450 give "elementAt
    // 700.000000,450.000000 app" for the element "app".
    logCall("elementAt " + std::to_string(x) + "," + std::to_string(y), application);
    if (!elementAtPoint) {
        return std::nullopt;
    }
    return element(*elementAtPoint);
}

void FakeAccessibility::set(const std::string& element, Attribute name, AttributeRead read) {
    nodes_[element].attributes[name] = std::move(read);
}

void FakeAccessibility::set(const std::string& element, ParameterizedAttribute name,
                            AttributeRead read) {
    nodes_[element].parameterized[name] = std::move(read);
}

void FakeAccessibility::setParent(const std::string& child, const std::string& parent) {
    set(child, Attribute::parent, AttributeRead::of(element(parent)));
}

void FakeAccessibility::setReadDelay(const std::string& element, double seconds) {
    nodes_[element].readDelay = seconds;
}

void FakeAccessibility::logCall(const std::string& call, const Element& element) {
    log.push_back(call + " " + nameOf(element));
}

} // namespace veltaro
