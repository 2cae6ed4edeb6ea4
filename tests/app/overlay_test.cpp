#include "app/overlay.h"
#include "support/fake_popup.h"
#include "support/fake_screens.h"

#include <gtest/gtest.h>
#include <ostream>

namespace veltaro::testing {
namespace {

struct Placement {
    const char* name;
    // The row's name in test output, instead of its bytes.
    friend void PrintTo(const Placement& row, std::ostream* out) { *out << row.name; }
    std::vector<Screen> screens;
    std::optional<Screen> main;
    Point anchor;
    double height;
    Rect expected;
};

Screen display(Rect frame, Rect visible) {
    return {1, frame, visible, 1};
}
Screen display(Rect frame) {
    return display(frame, frame);
}

const Screen large = display({0, 0, 2560, 1600});
const Screen laptop = display({0, 0, 1440, 900});
// A 25-point panel at the top and a 70-point dock at the bottom.
const Screen docked = display({0, 0, 1440, 900}, {0, 70, 1440, 805});
const Screen shortDocked = display({0, 0, 1440, 700}, {0, 70, 1440, 600});
const Screen narrow = display({0, 0, 400, 900});
const Screen right = display({1440, 0, 1920, 1080});

class OverlayPlacementTest : public ::testing::TestWithParam<Placement> {};

TEST_P(OverlayPlacementTest, PlacesThePanelBesideTheAnchorInsideTheVisibleArea) {
    const Placement& c = GetParam();
    FakeScreens screens;
    screens.all = c.screens;
    screens.main = c.main;
    PopupRecord record;
    Overlay overlay(std::make_unique<FakePopupWindow>(record), screens);
    overlay.anchor = c.anchor;
    overlay.resize(c.height);
    EXPECT_EQ(record.frame, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, OverlayPlacementTest,
    ::testing::Values(
        // Top-left corner 16 right of and 16 below the pointer.
        Placement{"middle", {large}, large, {1280, 800}, 540, {1296, 244, 470, 540}},
        // Right edge 16 left of the pointer.
        Placement{"nearRightEdge", {laptop}, laptop, {1340, 800}, 246, {854, 538, 470, 246}},
        // Right edge exactly on the bound: stays on the right.
        Placement{"fitsExactly", {laptop}, laptop, {946, 800}, 246, {962, 538, 470, 246}},
        // Bottom edge 16 above the pointer.
        Placement{"aboveTheDock", {docked}, docked, {700, 120}, 540, {716, 136, 470, 540}},
        // Flipped up and then pushed down: top 8 below the visible area's top.
        Placement{"flippedAndPushedDown",
                  {shortDocked},
                  shortDocked,
                  {700, 120},
                  540,
                  {716, 122, 470, 540}},
        Placement{"narrowArea", {narrow}, narrow, {100, 800}, 246, {8, 538, 384, 246}},
        Placement{"tallerThanTheArea", {laptop}, laptop, {700, 880}, 2000, {716, 8, 470, 884}},
        Placement{"secondScreen", {laptop, right}, laptop, {2000, 600}, 246, {2016, 338, 470, 246}},
        // The left edge of a frame belongs to it.
        Placement{
            "leftEdgeOfSecond", {laptop, right}, laptop, {1440, 600}, 246, {1456, 338, 470, 246}},
        // The right edge does not: no screen holds it, so the main screen is used.
        Placement{
            "rightEdgeOfSecond", {laptop, right}, laptop, {3360, 600}, 246, {962, 338, 470, 246}},
        Placement{"outsideEveryScreen", {laptop}, laptop, {-500, -500}, 246, {8, 8, 470, 246}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlayTest, WithoutAnyScreenTheFrameIsKept) {
    FakeScreens screens;
    PopupRecord record;
    record.frame = {1, 2, 3, 4};
    Overlay overlay(std::make_unique<FakePopupWindow>(record), screens);
    overlay.resize(246);
    EXPECT_EQ(record.frame, (Rect{1, 2, 3, 4}));
    EXPECT_TRUE(record.frames.empty());
}

} // namespace
} // namespace veltaro::testing
