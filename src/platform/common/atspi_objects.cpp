/*
 * Puts typed questions about accessible objects to the bus and unpacks the replies. Requests share
 * the deadline the instance was made with, and bus errors are passed on to the caller. Object
 * references in replies go through elementIn() and element(), where a null reference becomes a
 * null pointer; a successful result may therefore hold null, meaning that there is no such object.
 * The set of supported interfaces is the one answer cached, on the element itself.
 */
#include "platform/common/atspi_objects.h"

#include <cstring>

namespace veltaro {
namespace {

// Stands for a request on a handle with an empty bus name, such as the one returned when no
// application matches a process.
PlatformError unreachable() {
    return {"the object's application is unknown"};
}

} // namespace

AtspiElementPtr AtspiObjects::element(std::string busName, std::string path) const {
    if (path == ATSPI_DBUS_PATH_NULL || busName.empty())
        return nullptr;
    auto kind = AtspiElement::Kind::object;
    // Applications and the desktop use the same root path, so the owner decides: the registry's
    // root is the desktop, another owner's root is an application.
    if (path == ATSPI_DBUS_PATH_ROOT)
        kind = busName == bus_.registry() ? AtspiElement::Kind::desktop
                                          : AtspiElement::Kind::application;
    return std::make_shared<const AtspiElement>(kind, std::move(busName), std::move(path));
}

AtspiElementPtr AtspiObjects::desktop() const {
    return element(bus_.registry(), ATSPI_DBUS_PATH_ROOT);
}

AtspiElementPtr AtspiObjects::elementIn(GVariant* reference) const {
    const gchar* name = nullptr;
    const gchar* path = nullptr;
    // Both strings are borrowed from the reference; element() copies them, so the reference may be
    // released afterwards.
    g_variant_get(reference, "(&s&o)", &name, &path);
    return element(name, path);
}

Result<VariantPtr> AtspiObjects::call(const AtspiElement& element, const char* interface,
                                      const char* method, GVariant* parameters,
                                      const char* replyType) const {
    if (element.busName.empty()) {
        // Callers build the parameters before this check runs. A new variant has a floating
        // reference that nobody owns yet, so it is claimed and dropped here; otherwise it would
        // leak when no request is sent.
        if (parameters != nullptr)
            g_variant_unref(g_variant_ref_sink(parameters));
        return unreachable();
    }
    return bus_.call(element.busName, element.path, interface, method, parameters, replyType,
                     deadline_);
}

Result<AtspiRole> AtspiObjects::role(const AtspiElement& element) const {
    auto reply = call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr, "(u)");
    if (!reply)
        return reply.error();
    guint32 role = 0;
    g_variant_get(reply.value().get(), "(u)", &role);
    return static_cast<AtspiRole>(role);
}

Result<std::uint64_t> AtspiObjects::states(const AtspiElement& element) const {
    auto reply = call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetState", nullptr, "(au)");
    if (!reply)
        return reply.error();
    GVariantIter* words = nullptr;
    g_variant_get(reply.value().get(), "(au)", &words);
    std::uint64_t states = 0;
    guint32 word = 0;
    // The first word fills the low 32 bits and the second the high ones: words 2 and 1 give
    // 4294967298. Further words are ignored, since a shift by 64 is undefined, and missing words
    // leave their bits zero.
    for (int shift = 0; shift < 64 && g_variant_iter_next(words, "u", &word); shift += 32)
        states |= std::uint64_t{word} << shift;
    g_variant_iter_free(words);
    return states;
}

Result<int> AtspiObjects::interfaces(const AtspiElement& element) const {
    // Zero is a valid cached answer, for an object with none of the three interfaces; -1 alone
    // means unread. A failed request stores nothing, so the next call asks again.
    if (const int known = element.interfaces.load(); known >= 0)
        return known;
    auto reply = call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetInterfaces", nullptr, "(as)");
    if (!reply)
        return reply.error();
    GVariantIter* names = nullptr;
    g_variant_get(reply.value().get(), "(as)", &names);
    int bits = 0;
    const gchar* name = nullptr;
    while (g_variant_iter_next(names, "&s", &name)) {
        if (std::strcmp(name, ATSPI_DBUS_INTERFACE_TEXT) == 0)
            bits |= textInterface;
        else if (std::strcmp(name, ATSPI_DBUS_INTERFACE_COMPONENT) == 0)
            bits |= componentInterface;
        else if (std::strcmp(name, ATSPI_DBUS_INTERFACE_COLLECTION) == 0)
            bits |= collectionInterface;
    }
    g_variant_iter_free(names);
    // Stored once the set is complete, so another thread cannot see part of it.
    element.interfaces.store(bits);
    return bits;
}

Result<std::vector<AtspiElementPtr>> AtspiObjects::children(const AtspiElement& element) const {
    auto reply = call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren", nullptr, "(a(so))");
    if (!reply)
        return reply.error();
    std::vector<AtspiElementPtr> children;
    GVariant* list = g_variant_get_child_value(reply.value().get(), 0);
    for (gsize i = 0, n = g_variant_n_children(list); i < n; ++i) {
        const VariantPtr reference(g_variant_get_child_value(list, i));
        // Null references are left out, so the result can be shorter than the reply; the order is
        // kept.
        if (auto child = elementIn(reference.get()))
            children.push_back(std::move(child));
    }
    g_variant_unref(list);
    return children;
}

Result<AtspiElementPtr> AtspiObjects::parent(const AtspiElement& element) const {
    // A property read goes straight to the bus and bypasses the check in call(), so it is repeated
    // here.
    if (element.busName.empty())
        return unreachable();
    auto value = bus_.property(element.busName, element.path, ATSPI_DBUS_INTERFACE_ACCESSIBLE,
                               "Parent", deadline_);
    if (!value)
        return value.error();
    // The property's type comes from the application. Unpacking another type with the format in
    // elementIn() would be a programming error in GLib, so it is reported as a failure first.
    if (!g_variant_is_of_type(value.value().get(), G_VARIANT_TYPE("(so)")))
        return PlatformError{"the parent of " + element.busName + element.path +
                             " is not an object reference"};
    return elementIn(value.value().get());
}

// Takes one request for the count and one for each selection, within the same deadline. A failure
// at one of them discards the spans read so far.
Result<std::vector<TextSpan>> AtspiObjects::selections(const AtspiElement& element) const {
    auto count = call(element, ATSPI_DBUS_INTERFACE_TEXT, "GetNSelections", nullptr, "(i)");
    if (!count)
        return count.error();
    gint32 n = 0;
    g_variant_get(count.value().get(), "(i)", &n);
    std::vector<TextSpan> spans;
    for (gint32 i = 0; i < n; ++i) {
        auto reply = call(element, ATSPI_DBUS_INTERFACE_TEXT, "GetSelection",
                          g_variant_new("(i)", i), "(ii)");
        if (!reply)
            return reply.error();
        TextSpan span;
        g_variant_get(reply.value().get(), "(ii)", &span.start, &span.end);
        // Drops empty and reversed spans, such as 5 to 5, so that a non-empty result means some
        // text is selected. A caret alone then leaves the list empty, and the caller can turn to
        // caretOffset().
        if (span.end > span.start)
            spans.push_back(span);
    }
    return spans;
}

// A negative offset is passed on as it stands; selectedRange() reads it as no caret.
Result<std::int32_t> AtspiObjects::caretOffset(const AtspiElement& element) const {
    if (element.busName.empty())
        return unreachable();
    auto value = bus_.property(element.busName, element.path, ATSPI_DBUS_INTERFACE_TEXT,
                               "CaretOffset", deadline_);
    if (!value)
        return value.error();
    if (!g_variant_is_of_type(value.value().get(), G_VARIANT_TYPE_INT32))
        return PlatformError{"the caret offset is not a number"};
    return g_variant_get_int32(value.value().get());
}

// The end offset is exclusive: 3 to 8 asks for five characters.
Result<std::string> AtspiObjects::text(const AtspiElement& element, TextSpan span) const {
    auto reply = call(element, ATSPI_DBUS_INTERFACE_TEXT, "GetText",
                      g_variant_new("(ii)", span.start, span.end), "(s)");
    if (!reply)
        return reply.error();
    const gchar* text = nullptr;
    g_variant_get(reply.value().get(), "(&s)", &text);
    return std::string(text);
}

// Asks for screen coordinates, as accessibleAt() does, so that boxes and points share one origin.
Result<ScreenBox> AtspiObjects::extents(const AtspiElement& element) const {
    auto reply = call(element, ATSPI_DBUS_INTERFACE_COMPONENT, "GetExtents",
                      g_variant_new("(u)", guint32{ATSPI_COORD_TYPE_SCREEN}), "((iiii))");
    if (!reply)
        return reply.error();
    ScreenBox box;
    g_variant_get(reply.value().get(), "((iiii))", &box.x, &box.y, &box.width, &box.height);
    return box;
}

Result<AtspiElementPtr> AtspiObjects::accessibleAt(const AtspiElement& element, std::int32_t x,
                                                   std::int32_t y) const {
    auto reply = call(element, ATSPI_DBUS_INTERFACE_COMPONENT, "GetAccessibleAtPoint",
                      g_variant_new("(iiu)", x, y, guint32{ATSPI_COORD_TYPE_SCREEN}), "((so))");
    if (!reply)
        return reply.error();
    // The reply is a tuple around the reference, so the outer layer comes off before elementIn()
    // can read the pair.
    const VariantPtr reference(g_variant_get_child_value(reply.value().get(), 0));
    return elementIn(reference.get());
}

// Lets the application search its own tree in a single request, in place of a walk that costs a
// request per object. A null match in a successful result means that nothing fits.
Result<AtspiElementPtr> AtspiObjects::firstMatch(const AtspiElement& element,
                                                 std::uint64_t states) const {
    GVariantBuilder words;
    g_variant_builder_init(&words, G_VARIANT_TYPE("ai"));
    // Splits the mask as states() joins it, low word first: bits 1 and 32 set give the words 2 and
    // 1.
    g_variant_builder_add(&words, "i", static_cast<gint32>(states & 0xffffffffu));
    g_variant_builder_add(&words, "i", static_cast<gint32>(states >> 32));
    // The attribute, role and interface lists are empty, so the states are the one condition of
    // the match. The rule takes over the floating arrays and the builder's content, which need no
    // release here.
    GVariant* rule = g_variant_new(
        "(aii@a{ss}i@aii@asib)", &words, gint32{ATSPI_Collection_MATCH_ALL},
        g_variant_new_array(G_VARIANT_TYPE("{ss}"), nullptr, 0), gint32{ATSPI_Collection_MATCH_ALL},
        g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0), gint32{ATSPI_Collection_MATCH_ALL},
        g_variant_new_array(G_VARIANT_TYPE_STRING, nullptr, 0), gint32{ATSPI_Collection_MATCH_ALL},
        FALSE);
    auto reply =
        call(element, ATSPI_DBUS_INTERFACE_COLLECTION, "GetMatches",
             g_variant_new("(@(aiia{ss}iaiiasib)uib)", rule,
                           guint32{ATSPI_Collection_SORT_ORDER_CANONICAL}, gint32{1}, TRUE),
             "(a(so))");
    if (!reply)
        return reply.error();
    GVariant* list = g_variant_get_child_value(reply.value().get(), 0);
    AtspiElementPtr match;
    if (g_variant_n_children(list) > 0) {
        const VariantPtr reference(g_variant_get_child_value(list, 0));
        match = elementIn(reference.get());
    }
    g_variant_unref(list);
    return match;
}

// The bus daemon answers this, not the application, so a process id can be had even from an
// application that hangs.
Result<Pid> AtspiObjects::processOf(const std::string& busName) const {
    auto reply = bus_.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID", g_variant_new("(s)", busName.c_str()),
                           "(u)", deadline_);
    if (!reply)
        return reply.error();
    guint32 pid = 0;
    g_variant_get(reply.value().get(), "(u)", &pid);
    return static_cast<Pid>(pid);
}

} // namespace veltaro
