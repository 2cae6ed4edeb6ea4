#pragma once

#include "app/cleaned_text.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/pasteboard.h"
#include "platform/process.h"
#include "platform/workspace.h"

#include <optional>
#include <variant>

namespace veltaro {

// The services the selection reader uses, all safe on its background thread.
struct SelectionServices {
    Accessibility& accessibility;
    Pasteboard& pasteboard;
    PrimarySelection& primarySelection;
    CopyKeystroke& copyKeystroke;
    Workspace& workspace;
    Clock& clock;
};

// The outcome of reading the text the user selected in the frontmost application.
class Selection {
  public:
    // Not empty, with whether the selection went on after the cut.
    using Text = CleanedText;
    struct Protected {
        friend bool operator==(const Protected&, const Protected&) = default;
    };
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    using Value = std::variant<Text, Protected, Unavailable>;

    Selection(Value value) : value_(std::move(value)) {}
    const Value& value() const { return value_; }
    friend bool operator==(const Selection&, const Selection&) = default;

    // Blocks; never call it on the main thread. `at` is the pointer in the upper-left-origin
    // global space.
    static Selection read(std::optional<Point> at, std::optional<Pid> frontmostPID,
                          const SelectionServices& services);

  private:
    Value value_;
};

} // namespace veltaro
