#pragma once

#include "platform/accessibility.h"
#include "support/fake_clock.h"

#include <map>
#include <string>
#include <vector>

namespace veltaro {

// One accessible object of the fake desktop, known by its name.
struct FakeElement : AccessibleElement {
    explicit FakeElement(std::string name) : name(std::move(name)) {}
    std::string name;
};

// A tree of named elements. Unset attributes read as absent; `failed` ones as failed reads.
// Every call is logged ("read subrole field", "set manualAccessibility app", ...).
class FakeAccessibility : public Accessibility {
  public:
    explicit FakeAccessibility(FakeClock& clock) : clock_(clock) {}

    bool isProcessTrusted() override;
    Element systemWide() override { return element("system"); }
    Element application(Pid pid) override;
    void setMessagingTimeout(const Element& element, float seconds) override;
    AttributeRead attribute(const Element& element, Attribute name) override;
    void setAttribute(const Element& element, Attribute name, bool value) override;
    AttributeRead parameterizedAttribute(const Element& element, ParameterizedAttribute name,
                                         const AttributeValue& parameter) override;
    std::optional<Element> elementAtPosition(const Element& application, float x, float y) override;
    bool equal(const Element& a, const Element& b) override { return nameOf(a) == nameOf(b); }

    // A fresh handle for the named element; handles of one name are equal.
    static Element element(const std::string& name);
    static std::string nameOf(const Element& element);

    void set(const std::string& element, Attribute name, AttributeRead read);
    void set(const std::string& element, ParameterizedAttribute name, AttributeRead read);
    void setParent(const std::string& child, const std::string& parent);
    // Each read of the element's attributes takes this long.
    void setReadDelay(const std::string& element, double seconds);

    bool trusted = true;
    std::optional<std::string> elementAtPoint;
    std::map<std::string, float> timeouts;
    std::vector<AttributeValue> parameters; // of parameterized reads, in order
    std::vector<std::string> log;

  private:
    struct Node {
        std::map<Attribute, AttributeRead> attributes;
        std::map<ParameterizedAttribute, AttributeRead> parameterized;
        double readDelay = 0;
    };
    void logCall(const std::string& call, const Element& element);

    FakeClock& clock_;
    std::map<std::string, Node> nodes_;
};

} // namespace veltaro
