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
// its document element stands for it, named by the page's title.
class AccessibleTree {
  public:
    explicit AccessibleTree(pid_t pid);

    // Whether the application is on the AT-SPI bus and answers.
    bool registered();
    // Every showing element; empty when the application shows nothing.
    std::vector<AccessibleElement> showing();

  private:
    pid_t pid_;
};

// The first element among `elements` with that name and role (empty: any). Labels and
// buttons are named by the text they show.
std::optional<AccessibleElement> findElement(const std::vector<AccessibleElement>& elements,
                                             const std::string& name, const std::string& role = {});

} // namespace veltaro::test
