#pragma once

#include "support/x_display.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace veltaro::test {

// One showing element of an application, as AT-SPI reports it.
struct AccessibleElement {
    std::string role; // AT-SPI's role name: "push button", "label", "text", "menu item"
    std::string name;
    std::string text; // the content of text elements (entries, labels)
    ScreenBox box;
    bool focused = false;
};

// What one application shows, read through AT-SPI from its own widgets. Every call asks
// the application afresh (no cached values). The contents of a web page are not walked:
// its document element stands for it.
class AccessibleTree {
  public:
    explicit AccessibleTree(pid_t pid);

    // Whether the application is on the AT-SPI bus and answers.
    bool registered();
    // Every showing element; empty when the application shows nothing.
    std::vector<AccessibleElement> showing();
    // Whether any of its windows shows: a few questions, where showing() asks of every
    // element.
    bool showsAWindow();

  private:
    pid_t pid_;
};

// The elements of one application that take the keyboard focus, as AT-SPI announces them:
// the way to follow a menu, which Qt leaves out of the application's tree.
class FocusEvents {
  public:
    explicit FocusEvents(pid_t pid);
    FocusEvents(const FocusEvents&) = delete;
    FocusEvents& operator=(const FocusEvents&) = delete;
    ~FocusEvents();

    // The name of the element that took the focus last, after the events that came so far.
    std::optional<std::string> focusedName();

  private:
    pid_t pid_;
    void* listener_;
    std::optional<std::string> focused_;
};

// The first element among `elements` with that name and role (empty: any). Labels and
// buttons are named by the text they show.
std::optional<AccessibleElement> findElement(const std::vector<AccessibleElement>& elements,
                                             const std::string& name, const std::string& role = {});

} // namespace veltaro::test
