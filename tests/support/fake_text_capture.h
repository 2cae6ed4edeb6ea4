#pragma once

#include "app/text_capture.h"

#include <vector>

namespace veltaro::testing {

// Answers with what the test set at the moment each read runs, and records the requests.
class FakeTextCapture : public TextCapture {
  public:
    Selection selection{Selection::Unavailable{}};
    std::optional<CaptureRegion> captureRegion = CaptureRegion{1, {0, 0, 100, 50}, {0.5, 0.5}, 1};
    ScreenTextResult screenText = screen_text::Candidates{};

    struct SelectionRequest {
        std::optional<Point> at;
        std::optional<Pid> frontmostPID;
    };
    std::vector<SelectionRequest> selectionRequests;
    std::vector<Point> regionRequests;
    int textReads = 0;

    Selection readSelection(std::optional<Point> at, std::optional<Pid> frontmostPID) override {
        selectionRequests.push_back({at, frontmostPID});
        return selection;
    }
    std::optional<CaptureRegion> region(Point at) override {
        regionRequests.push_back(at);
        return captureRegion;
    }
    ScreenTextResult readText(const CaptureRegion&, const CancellationFlag& cancellation) override {
        ++textReads;
        if (cancellation.isCancelled()) {
            return screen_text::Cancelled{};
        }
        return screenText;
    }
};

} // namespace veltaro::testing
