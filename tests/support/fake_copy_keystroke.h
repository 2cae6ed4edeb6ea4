#pragma once

#include "platform/pasteboard.h"
#include "support/fake_clock.h"
#include "support/fake_pasteboard.h"

#include <functional>
#include <optional>
#include <vector>

namespace veltaro {

// Records posted keystrokes; the focused application's copy can be made to land on the
// clipboard a given virtual time after the post.
class FakeCopyKeystroke : public CopyKeystroke {
  public:
    FakeCopyKeystroke(FakeClock& clock, FakePasteboard& pasteboard)
        : clock_(clock), pasteboard_(pasteboard) {}

    bool prepare() override;
    bool post() override;

    // The application's copy: these items, this long after the keystroke.
    void copyLandsAfter(double seconds, std::vector<PasteboardItem> items);

    bool fails = false;
    int posts = 0;
    // What happens elsewhere while the keystroke gets ready.
    std::function<void()> whilePreparing;

  private:
    struct Copy {
        double delay;
        std::vector<PasteboardItem> items;
    };
    FakeClock& clock_;
    FakePasteboard& pasteboard_;
    std::optional<Copy> copy_;
};

} // namespace veltaro
