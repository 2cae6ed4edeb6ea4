/*
 * Reads what one process shows, and where its keyboard focus goes, through AT-SPI. AccessibleTree
 * starts each query at the AT-SPI desktop, finds the child object with the wanted process id,
 * drops its cached data and looks down from there, so it holds no tree between calls. FocusEvents
 * works the other way round: a listener registered at construction stores names as events arrive,
 * and focusedName() runs the main loop to let them in. Failed AT-SPI calls are not reported as
 * errors but come out as null, empty or false results.
 */
#include "support/accessible_tree.h"

#include <atspi/atspi.h>
#include <functional>
#include <memory>

namespace veltaro::test {

namespace {

struct GObjectRelease {
    void operator()(void* object) const { g_object_unref(object); }
};
// Takes over a reference without adding one: wrap what a call returns with ownership, not a
// borrowed pointer such as the element parameters below.
template <class T> using Owned = std::unique_ptr<T, GObjectRelease>;

// Copies the string, then frees the original; a null from a failed call becomes an empty string.
std::string taken(gchar* text) {
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

void ensureAtspi() {
    static const bool initialised = [] {
        atspi_init();
        return true;
    }();
    (void)initialised;
}

Owned<AtspiAccessible> application(pid_t pid) {
    ensureAtspi();
    Owned<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) {
        return nullptr;
    }
    // Without this, an application that joined since the last call could be missing from the
    // cached child list.
    atspi_accessible_clear_cache(desktop.get());
    const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
        Owned<AtspiAccessible> app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        if (app && static_cast<pid_t>(atspi_accessible_get_process_id(app.get(), nullptr)) == pid) {
            return app;
        }
    }
    return nullptr;
}

ScreenBox boxOf(AtspiAccessible* element) {
    Owned<AtspiComponent> component(atspi_accessible_get_component_iface(element));
    if (!component) {
        return {};
    }
    AtspiRect* rect =
        atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, nullptr);
    if (rect == nullptr) {
        return {};
    }
    ScreenBox box{rect->x, rect->y, rect->width, rect->height};
    g_free(rect);
    return box;
}

std::string textOf(AtspiAccessible* element) {
    Owned<AtspiText> text(atspi_accessible_get_text_iface(element));
    if (!text) {
        return {};
    }
    return taken(atspi_text_get_text(text.get(), 0, -1, nullptr));
}

// Adds elements depth first, a parent before its children, which sets the order findElement()
// searches in. An element that is not showing ends its branch; the root is the application object,
// which is walked but neither tested nor listed.
void collect(AtspiAccessible* element, std::vector<AccessibleElement>& into, bool isRoot) {
    Owned<AtspiStateSet> states(atspi_accessible_get_state_set(element));
    if (!isRoot && (!states || !atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING))) {
        return;
    }
    const AtspiRole role = atspi_accessible_get_role(element, nullptr);
    if (!isRoot) {
        into.push_back({taken(atspi_accessible_get_role_name(element, nullptr)),
                        taken(atspi_accessible_get_name(element, nullptr)), textOf(element),
                        boxOf(element),
                        atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED) != 0});
    }
    // Tested after the push, so the document itself is still listed.
    if (role == ATSPI_ROLE_DOCUMENT_WEB) {
        return;
    }
    const gint count = atspi_accessible_get_child_count(element, nullptr);
    for (gint i = 0; i < count; ++i) {
        Owned<AtspiAccessible> child(atspi_accessible_get_child_at_index(element, i, nullptr));
        if (child) {
            collect(child.get(), into, false);
        }
    }
}

} // namespace

AccessibleTree::AccessibleTree(pid_t pid) : pid_(pid) {}

bool AccessibleTree::registered() {
    return application(pid_) != nullptr;
}

std::vector<AccessibleElement> AccessibleTree::showing() {
    std::vector<AccessibleElement> elements;
    if (auto app = application(pid_)) {
        atspi_accessible_clear_cache(app.get());
        collect(app.get(), elements, true);
    }
    return elements;
}

bool AccessibleTree::showsAWindow() {
    const auto app = application(pid_);
    if (!app) {
        return false;
    }
    atspi_accessible_clear_cache(app.get());
    const gint count = atspi_accessible_get_child_count(app.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
        Owned<AtspiAccessible> window(atspi_accessible_get_child_at_index(app.get(), i, nullptr));
        Owned<AtspiStateSet> states(window ? atspi_accessible_get_state_set(window.get()) : nullptr);
        if (states && atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING)) {
            return true;
        }
    }
    return false;
}

FocusEvents::FocusEvents(pid_t pid) : pid_(pid) {
    ensureAtspi();
    const auto received = [](AtspiEvent* event, void* data) {
        auto& self = *static_cast<FocusEvents*>(data);
        // The listener hears the whole desktop: keep gains of focus (detail1 is 1, on a loss 0)
        // and those of this process.
        if (event->detail1 == 1 && event->source != nullptr &&
            static_cast<pid_t>(atspi_accessible_get_process_id(event->source, nullptr)) ==
                self.pid_) {
            self.focused_ = taken(atspi_accessible_get_name(event->source, nullptr));
        }
        // The callback owns the event and must free it, also when it was ignored.
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    };
    // The listener keeps a bare pointer to this object, so the destructor has to deregister it.
    auto* listener = atspi_event_listener_new(received, this, nullptr);
    atspi_event_listener_register(listener, "object:state-changed:focused", nullptr);
    listener_ = listener;
}

FocusEvents::~FocusEvents() {
    auto* listener = static_cast<AtspiEventListener*>(listener_);
    atspi_event_listener_deregister(listener, "object:state-changed:focused", nullptr);
    g_object_unref(listener);
}

std::optional<std::string> FocusEvents::focusedName() {
    // FALSE keeps each iteration from blocking: pending events are delivered until none is left. A
    // loss of focus does not clear the name.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return focused_;
}

std::optional<AccessibleElement> findElement(const std::vector<AccessibleElement>& elements,
                                             const std::string& name, const std::string& role) {
    for (const auto& element : elements) {
        if ((role.empty() || element.role == role) && element.name == name) {
            return element;
        }
    }
    return std::nullopt;
}

} // namespace veltaro::test
