/*
 * Finds the focused object, or the object at a point, by walking the accessible tree one bus
 * request at a time. focusedIn narrows a desktop or application to its active windows, then asks
 * each window for its own state before searching below it. objectAt picks the first candidate
 * whose box holds the point and steps down from there. In the loops over applications, windows and
 * tree nodes, a failed request mostly costs just the object it concerned, and becomes the result
 * once the deadline has passed.
 */
#include "platform/common/atspi_search.h"

#include <deque>

namespace veltaro {
namespace {

// Counts objects taken from the queue, showing or not. An object can cost two requests, its states
// and its children, so this bounds the requests as well; the queue itself may grow longer.
constexpr int maxSearchedObjects = 400;
// Ends the descent in deepestAt even if objects keep naming one another as children.
constexpr int maxDepth = 64;

// Checked after a failed request, to tell an object that cannot answer from a lack of time: the
// first can be passed over, the second would fail every later request too.
bool expired(const AtspiObjects& objects) {
    return std::chrono::steady_clock::now() >= objects.deadline();
}

// An object is identified by its connection and its path together; the pointers are not compared.
bool sameObject(const AtspiElement& a, const AtspiElement& b) {
    return a.busName == b.busName && a.path == b.path;
}

// The application's top-level windows, those with the active state first.
Result<std::vector<AtspiElementPtr>> windowsOf(const AtspiObjects& objects,
                                               const AtspiElement& application, bool activeOnly) {
    auto children = objects.children(application);
    if (!children)
        return children.error();
    std::vector<AtspiElementPtr> active, inactive;
    for (auto& window : children.value()) {
        auto states = objects.states(*window);
        // With time left, a window whose states cannot be read counts as inactive: it is dropped
        // when only active ones are wanted and listed among the later ones otherwise.
        if (!states && expired(objects))
            return states.error();
        if (states && (states.value() & stateBit(ATSPI_STATE_ACTIVE)))
            active.push_back(std::move(window));
        else if (!activeOnly)
            inactive.push_back(std::move(window));
    }
    active.insert(active.end(), inactive.begin(), inactive.end());
    return active;
}

// Breadth-first over the showing objects below `root`. Lists that manage their descendants
// are not entered: they may hold thousands of rows, and report the focus themselves.
Result<AtspiElementPtr> searchFocused(const AtspiObjects& objects, const AtspiElement& root) {
    // The root's own state is not looked at here; focusedWithin has done so before the call.
    auto first = objects.children(root);
    if (!first)
        return first.error();
    std::deque<AtspiElementPtr> queue(first.value().begin(), first.value().end());
    for (int visited = 0; !queue.empty() && visited < maxSearchedObjects; ++visited) {
        const AtspiElementPtr node = std::move(queue.front());
        queue.pop_front();
        auto states = objects.states(*node);
        if (!states) {
            // A vanished object is skipped; an expired deadline ends the search.
            if (expired(objects))
                return states.error();
            continue;
        }
        // Skipping the object here also leaves out everything below it, since its children are
        // never queued.
        if (!(states.value() & stateBit(ATSPI_STATE_SHOWING)))
            continue;
        // Tested before the check for managed descendants, so that a list which has the focus
        // itself is still found.
        if (states.value() & stateBit(ATSPI_STATE_FOCUSED))
            return node;
        if (states.value() & stateBit(ATSPI_STATE_MANAGES_DESCENDANTS))
            continue;
        auto children = objects.children(*node);
        // With time left, an object that cannot list its children is treated as a leaf.
        if (!children && expired(objects))
            return children.error();
        if (children)
            queue.insert(queue.end(), children.value().begin(), children.value().end());
    }
    // Null means that the queue ran empty or that the cap was reached with objects still waiting.
    return AtspiElementPtr{};
}

// The root's own state comes first because both searches further down look only below it. An error
// from the root is returned even with time left, unlike one from an object met during the search.
Result<AtspiElementPtr> focusedWithin(const AtspiObjects& objects, const AtspiElementPtr& root) {
    auto states = objects.states(*root);
    if (!states)
        return states.error();
    if (states.value() & stateBit(ATSPI_STATE_FOCUSED))
        return root;
    auto interfaces = objects.interfaces(*root);
    if (!interfaces)
        return interfaces.error();
    // One request lets the application search its own tree, in place of up to two for each object.
    // Its answer is final: a null or an error does not lead to the breadth-first search.
    if (interfaces.value() & collectionInterface)
        return objects.firstMatch(*root, stateBit(ATSPI_STATE_FOCUSED));
    return searchFocused(objects, *root);
}

Result<AtspiElementPtr> focusedInWindows(const AtspiObjects& objects,
                                         const std::vector<AtspiElementPtr>& windows) {
    for (const auto& window : windows) {
        auto focused = focusedWithin(objects, window);
        // A null result moves on to the next window; an error or a found object ends the loop.
        if (!focused || focused.value())
            return focused;
    }
    return AtspiElementPtr{};
}

// The first application with an active window decides the result. If none of its active windows
// has the focus, null is returned and later applications are not asked. An application whose
// windows cannot be listed is skipped while time is left.
Result<AtspiElementPtr> focusedOnDesktop(const AtspiObjects& objects, const AtspiElement& desktop) {
    auto applications = objects.children(desktop);
    if (!applications)
        return applications.error();
    for (const auto& application : applications.value()) {
        auto windows = windowsOf(objects, *application, true);
        if (!windows && expired(objects))
            return windows.error();
        if (windows && !windows.value().empty())
            return focusedInWindows(objects, windows.value());
    }
    return AtspiElementPtr{};
}

// Steps down through the objects at the point until one has no child there.
AtspiElementPtr deepestAt(const AtspiObjects& objects, const AtspiElementPtr& root, std::int32_t x,
                          std::int32_t y) {
    AtspiElementPtr current = root;
    for (int depth = 0; depth < maxDepth; ++depth) {
        auto child = objects.accessibleAt(*current, x, y);
        // An object may name itself as the one at the point, which ends the descent as a missing
        // child does. A failed request ends it too, so the deepest object reached so far is still
        // returned, even after the deadline.
        if (!child || !child.value() || sameObject(*child.value(), *current))
            break;
        current = std::move(child.value());
    }
    return current;
}

} // namespace

// The root must not be null: its kind is read before anything else.
Result<AtspiElementPtr> focusedIn(const AtspiObjects& objects, const AtspiElementPtr& root) {
    switch (root->kind) {
    case AtspiElement::Kind::desktop:
        return focusedOnDesktop(objects, *root);
    case AtspiElement::Kind::application: {
        auto windows = windowsOf(objects, *root, true);
        if (!windows)
            return windows.error();
        return focusedInWindows(objects, windows.value());
    }
    case AtspiElement::Kind::object:
        break;
    }
    return focusedWithin(objects, root);
}

// Only an application is replaced by its windows; any other root is the single candidate, judged
// by its own extents.
Result<AtspiElementPtr> objectAt(const AtspiObjects& objects, const AtspiElementPtr& root,
                                 std::int32_t x, std::int32_t y) {
    std::vector<AtspiElementPtr> candidates{root};
    if (root->kind == AtspiElement::Kind::application) {
        auto windows = windowsOf(objects, *root, false);
        if (!windows)
            return windows.error();
        candidates = std::move(windows.value());
    }
    for (const auto& candidate : candidates) {
        auto box = objects.extents(*candidate);
        if (!box && expired(objects))
            return box.error();
        // The first box that holds the point settles the answer, so where windows overlap, the
        // order from windowsOf puts an active one before an inactive one.
        if (box && box.value().contains(x, y))
            return deepestAt(objects, candidate, x, y);
    }
    return AtspiElementPtr{};
}

} // namespace veltaro
