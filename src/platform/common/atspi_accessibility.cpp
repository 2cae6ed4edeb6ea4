/*
 * Answers accessibility queries by turning them into AT-SPI requests. A query casts its element to
 * an AtspiElement, fixes a deadline, obtains the shared connection and builds an AtspiObjects over
 * both, so that connecting and the requests that follow draw on one time budget. Errors become
 * failed reads, while a successful answer with nothing in it becomes an absent one; callers can
 * tell the two apart. The connection and the cache of process ids are shared between threads,
 * under a mutex of their own.
 */
#include "platform/common/atspi_accessibility.h"

#include "platform/common/atspi_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltaro {
namespace {

// Null for a null element and for an element of another implementation, so callers test the result
// before using it.
AtspiElementPtr atspi(const Element& element) {
    return std::dynamic_pointer_cast<const AtspiElement>(element);
}

// A null pointer inside a successful result means that the object does not exist, which is absent
// rather than failed.
AttributeRead readOf(const Result<AtspiElementPtr>& element) {
    if (!element)
        return AttributeRead::failed();
    if (!element.value())
        return AttributeRead::absent();
    return AttributeRead::of(Element(element.value()));
}

// The interface bits are cached on the handle after the first successful read. Asking this before
// a text request lets an object without text read as absent instead of failed.
Result<bool> hasText(const AtspiObjects& objects, const AtspiElement& element) {
    auto interfaces = objects.interfaces(element);
    if (!interfaces)
        return interfaces.error();
    return (interfaces.value() & textInterface) != 0;
}

// One span that cannot be read fails the whole read, so a partial selection is not passed off as
// complete.
AttributeRead selectedText(const AtspiObjects& objects, const AtspiElement& element) {
    auto spans = objects.selections(element);
    if (!spans)
        return AttributeRead::failed();
    std::string joined;
    for (const TextSpan span : spans.value()) {
        auto text = objects.text(element, span);
        if (!text)
            return AttributeRead::failed();
        // The separator depends on what is already joined: "ab" and "cd" give "ab\ncd", with no
        // newline in front.
        joined += (joined.empty() ? "" : "\n") + text.value();
    }
    if (joined.empty())
        return AttributeRead::absent();
    return AttributeRead::of(joined);
}

// The first selection, or the caret as an empty range.
AttributeRead selectedRange(const AtspiObjects& objects, const AtspiElement& element) {
    auto spans = objects.selections(element);
    if (!spans)
        return AttributeRead::failed();
    if (!spans.value().empty()) {
        // Empty spans were dropped by selections(), so this one has a positive length: offsets 3
        // to 8 become location 3, length 5.
        const TextSpan first = spans.value().front();
        return AttributeRead::of(TextRange{first.start, first.end - first.start});
    }
    auto caret = objects.caretOffset(element);
    if (!caret)
        return AttributeRead::failed();
    if (caret.value() < 0)
        return AttributeRead::absent();
    return AttributeRead::of(TextRange{caret.value(), 0});
}

AttributeRead textOfRange(const AtspiObjects& objects, const AtspiElement& element,
                          const AttributeValue& parameter) {
    const auto* range = std::get_if<TextRange>(&parameter);
    constexpr auto limit = std::numeric_limits<std::int32_t>::max();
    // The end is checked by subtraction, after the length is known not to be negative, so the
    // check itself cannot overflow. Location 2147483640 with length 10 is refused, since
    // 2147483647 - 10 is smaller than the location. Past this point both casts below keep their
    // values.
    if (range == nullptr || range->location < 0 || range->length < 0 ||
        range->location > limit - range->length)
        return AttributeRead::failed();
    auto text = objects.text(element, {static_cast<std::int32_t>(range->location),
                                       static_cast<std::int32_t>(range->location + range->length)});
    if (!text)
        return AttributeRead::failed();
    return AttributeRead::of(text.value());
}

// The pixel that holds a point of the global space, whose origin AT-SPI's screen shares.
std::int32_t pixelOf(float coordinate) {
    constexpr float limit = 1e9f;
    // Floor, not truncation, keeps pixels left of or above the origin apart from pixel 0: -0.5
    // gives -1. The clamp keeps the value within 32 bits, where the cast is defined; it does not
    // stop NaN, which the caller must exclude.
    return static_cast<std::int32_t>(std::floor(std::clamp(coordinate, -limit, limit)));
}

int millisecondsOf(float seconds) {
    // Written as a negation so that NaN also ends here. For an element, -1 means falling back to
    // the default timeout.
    if (!(seconds > 0))
        return -1;
    // Rounding up keeps a tiny positive timeout from becoming zero: 0.0001 s gives 1 ms. The cap
    // of one hour also takes in infinity, before the cast to int.
    return static_cast<int>(std::min<double>(std::ceil(seconds * 1000.0), 3600.0 * 1000.0));
}

} // namespace

AtspiAccessibility::AtspiAccessibility(std::optional<std::string> busAddress)
    : busAddress_(std::move(busAddress)) {}

// The lock is held while connecting, so threads that arrive together share one new connection. A
// failed attempt leaves the pointer null and the next call tries again. Callers still using a
// replaced connection keep it alive through their own shared pointer.
std::shared_ptr<const AtspiBus> AtspiAccessibility::bus(Deadline deadline) {
    const std::lock_guard lock(busMutex_);
    if (!bus_ || bus_->closed()) {
        auto connected = AtspiBus::connect(busAddress_, deadline);
        bus_ = connected ? connected.value() : nullptr;
    }
    return bus_;
}

// The result is a point in time, not a duration: with 1000 ms, a first request that takes 300 ms
// leaves 700 ms for the rest of the query.
Deadline AtspiAccessibility::deadlineFor(const AtspiElement* element) const {
    int milliseconds = element != nullptr ? element->timeoutMilliseconds.load() : -1;
    if (milliseconds < 0)
        milliseconds = defaultTimeoutMilliseconds_.load();
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

// Needs no connection. The bus name stays empty because the registry's name belongs to a
// connection; attribute() and elementAtPosition() swap this handle for objects.desktop() before
// sending requests.
Element AtspiAccessibility::systemWide() {
    return std::make_shared<const AtspiElement>(AtspiElement::Kind::desktop, "",
                                                ATSPI_DBUS_PATH_ROOT);
}

std::optional<Pid> AtspiAccessibility::processOf(const AtspiObjects& objects,
                                                 const std::string& busName) {
    {
        const std::lock_guard lock(processesMutex_);
        if (auto known = processes_.find(busName); known != processes_.end())
            return known->second;
    }
    // Asked without the lock, so a slow answer does not hold up lookups on other threads. Two
    // threads may ask for the same name; emplace then keeps the entry stored first. Failures are
    // not cached, so a later lookup asks again.
    auto pid = objects.processOf(busName);
    if (!pid)
        return std::nullopt;
    const std::lock_guard lock(processesMutex_);
    processes_.emplace(busName, pid.value());
    return pid.value();
}

Element AtspiAccessibility::application(Pid pid) {
    const Deadline deadline = deadlineFor(nullptr);
    if (auto connection = bus(deadline)) {
        const AtspiObjects objects(*connection, deadline);
        // The first application whose process matches is taken. One whose process id cannot be
        // read yields an empty optional, which equals no pid, and the search goes on.
        if (auto applications = objects.children(*objects.desktop())) {
            for (const auto& candidate : applications.value())
                if (processOf(objects, candidate->busName) == pid)
                    return candidate;
        }
    }
    // Not on the bus: every read of this element fails.
    return std::make_shared<const AtspiElement>(AtspiElement::Kind::application, "",
                                                ATSPI_DBUS_PATH_ROOT);
}

void AtspiAccessibility::setMessagingTimeout(const Element& element, float seconds) {
    const auto target = atspi(element);
    if (!target)
        return;
    // The desktop's timeout is the default for handles without one of their own. Having nothing to
    // fall back on, it is raised to at least 1 ms, even for zero or negative seconds. Other
    // timeouts belong to the handle, not the object: a second handle to the same object does not
    // share them.
    if (target->kind == AtspiElement::Kind::desktop)
        defaultTimeoutMilliseconds_.store(std::max(1, millisecondsOf(seconds)));
    else
        target->timeoutMilliseconds.store(millisecondsOf(seconds));
}

AttributeRead AtspiAccessibility::attribute(const Element& element, Attribute name) {
    const auto target = atspi(element);
    if (!target)
        return AttributeRead::failed();
    // AT-SPI has no switch of an application's accessibility: one on the bus publishes its
    // tree already. Reading the switch as on spares the reader a pause for it to settle.
    if (name == Attribute::manualAccessibility)
        return AttributeRead::of(true);
    const Deadline deadline = deadlineFor(target.get());
    // Held for the whole read, so the connection outlives the requests even if another thread
    // replaces it meanwhile.
    const auto connection = bus(deadline);
    if (!connection)
        return AttributeRead::failed();
    const AtspiObjects objects(*connection, deadline);
    // Desktop handles follow the registry of the current connection.
    return read(objects, target->kind == AtspiElement::Kind::desktop ? objects.desktop() : target,
                name);
}

AttributeRead AtspiAccessibility::read(const AtspiObjects& objects, const AtspiElementPtr& element,
                                       Attribute name) {
    switch (name) {
    case Attribute::focusedElement:
        return readOf(focusedIn(objects, element));
    case Attribute::subrole:
    case Attribute::role: {
        auto role = objects.role(*element);
        if (!role)
            return AttributeRead::failed();
        // A role other than the password one is a successful answer without a subrole, hence
        // absent.
        if (name == Attribute::subrole)
            return role.value() == ATSPI_ROLE_PASSWORD_TEXT
                       ? AttributeRead::of(std::string(secureTextFieldSubrole))
                       : AttributeRead::absent();
        switch (role.value()) {
        case ATSPI_ROLE_DOCUMENT_WEB:
            return AttributeRead::of(std::string(webAreaRole));
        case ATSPI_ROLE_TERMINAL:
            return AttributeRead::of(std::string(terminalRole));
        default:
            return AttributeRead::of(OtherValue{});
        }
    }
    case Attribute::selectedText:
    case Attribute::selectedTextRange: {
        auto text = hasText(objects, *element);
        if (!text)
            return AttributeRead::failed();
        if (!text.value())
            return AttributeRead::absent();
        return name == Attribute::selectedText ? selectedText(objects, *element)
                                               : selectedRange(objects, *element);
    }
    case Attribute::parent: {
        auto parent = objects.parent(*element);
        // An application's parent is the desktop, which ends every walk up.
        if (parent && parent.value() && parent.value()->kind == AtspiElement::Kind::desktop)
            return AttributeRead::absent();
        return readOf(parent);
    }
    case Attribute::selectedTextMarkerRange:
        // Web documents publish their selection through the text interface, which the
        // selected text already reads.
    case Attribute::manualAccessibility: // answered before any bus traffic
    case Attribute::enhancedUserInterface:
        break;
    }
    return AttributeRead::absent();
}

void AtspiAccessibility::setAttribute(const Element&, Attribute, bool) {}

AttributeRead AtspiAccessibility::parameterizedAttribute(const Element& element,
                                                         ParameterizedAttribute name,
                                                         const AttributeValue& parameter) {
    const auto target = atspi(element);
    // No text-marker range is ever handed out, so none can be read back.
    if (!target || name != ParameterizedAttribute::stringForRange)
        return AttributeRead::failed();
    const Deadline deadline = deadlineFor(target.get());
    const auto connection = bus(deadline);
    if (!connection)
        return AttributeRead::failed();
    const AtspiObjects objects(*connection, deadline);
    auto text = hasText(objects, *target);
    if (!text)
        return AttributeRead::failed();
    if (!text.value())
        return AttributeRead::absent();
    return textOfRange(objects, *target, parameter);
}

std::optional<Element> AtspiAccessibility::elementAtPosition(const Element& application, float x,
                                                             float y) {
    const auto target = atspi(application);
    if (!target || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const Deadline deadline = deadlineFor(target.get());
    const auto connection = bus(deadline);
    if (!connection)
        return std::nullopt;
    const AtspiObjects objects(*connection, deadline);
    const auto root = target->kind == AtspiElement::Kind::desktop ? objects.desktop() : target;
    auto found = objectAt(objects, root, pixelOf(x), pixelOf(y));
    if (!found || !found.value())
        return std::nullopt;
    return Element(found.value());
}

// Elements of another implementation, and null ones, are compared as pointers; two nulls are
// equal.
bool AtspiAccessibility::equal(const Element& a, const Element& b) {
    const auto first = atspi(a);
    const auto second = atspi(b);
    if (!first || !second)
        return a == b;
    // Desktops are compared by kind alone, because the handle from systemWide() has no bus name
    // while the one from objects.desktop() carries the registry's.
    if (first->kind == AtspiElement::Kind::desktop || second->kind == AtspiElement::Kind::desktop)
        return first->kind == second->kind;
    // Handles to applications that were not found share an empty bus name and the root path.
    // Without the test for an empty name, failed lookups of two different processes would compare
    // equal; such a handle equals only itself.
    return first == second || (!first->busName.empty() && first->busName == second->busName &&
                               first->path == second->path);
}

} // namespace veltaro
