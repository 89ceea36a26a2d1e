// Dragging the dotted rubber band over the picture with the mouse handlers of the display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Fixtures.h"

namespace {

// One mouse event: 'D' press, 'M' move, 'U' release; the button value as the handler gets it.
struct Ev {
    char kind;
    // A sum of button bits, as the cases below use it: 1 left, 2 right, 4 middle. A move can carry
    // several at once, so 3 is left and right held together, 5 is left and middle, and 0 is none.
    int button;
    float x, y;
};

// Calls the display's handlers directly, without window messages or the real pointer, so
// coordinates can be fractional or lie outside the picture. A kind other than 'D' or 'M' counts as
// a release.
void Apply(frmCapture& f, const Ev& e) {
    switch (e.kind) {
        case 'D': f.picDisplay_MouseDown(e.button, 0, e.x, e.y); break;
        case 'M': f.picDisplay_MouseMove(e.button, 0, e.x, e.y); break;
        default: f.picDisplay_MouseUp(e.button, 0, e.x, e.y); break;
    }
}

struct DragCase : test::NamedRow {
    std::vector<Ev> events;
    // The corners expected in the form after the last event: where the last left press and the
    // last left release fell, rounded to whole pixels.
    int startX, startY, endX, endY;
};


// Each case starts from a freshly started main window whose picture is filled with the test
// pattern. The snapshot is taken before the first event, so a trace left by an earlier band
// position shows up as a difference from it.
class Drag : public testing::TestWithParam<DragCase> {
protected:
    void SetUp() override {
        f = &test::StartMainWindow();
        test::PaintPattern(f->picDisplay);
        before = test::Snapshot(f->picDisplay);
    }
    frmCapture* f = nullptr;
    test::Pixels before;
};

TEST_P(Drag, LeavesThePictureAsCapturedExceptExactlyTheFinalOutline) {
    const DragCase& c = GetParam();
    for (const Ev& e : c.events) Apply(*f, e);
    EXPECT_EQ(f->startX, c.startX);
    EXPECT_EQ(f->startY, c.startY);
    EXPECT_EQ(f->endX, c.endX);
    EXPECT_EQ(f->endY, c.endY);
    EXPECT_TRUE(test::OnlyTheOutlineOfTheCorners(*f, before));
    // Judged by the expected corners. It holds for a press and release on the spot, and also for a
    // drag that returns to its start: moving from 30,30 to 70,80 and back must wipe out the band
    // drawn on the way.
    const bool onePoint = c.startX == c.endX && c.startY == c.endY;
    if (onePoint) {
        EXPECT_EQ(test::Snapshot(f->picDisplay), before) << "a click without a move leaves no outline";
    } else {
        EXPECT_NE(test::Snapshot(f->picDisplay), before) << "the outline must show";
    }
    // Selection mode, and the pen as it was apart from the exclusive-or mode.
    EXPECT_EQ(f->chkAll.Value(), 0);
    EXPECT_TRUE(f->cmdView.Enabled());
    EXPECT_EQ(f->picDisplay.ForeColor(), layout::frmCapture.picDisplay.fore);
    EXPECT_EQ(f->picDisplay.DrawStyle(), platform::kSolid);
}

// Shorthands for events of the left button alone, the only one that draws a band; events with
// other buttons are spelled out in the cases.
Ev D(float x, float y) { return {'D', 1, x, y}; }
Ev M(float x, float y) { return {'M', 1, x, y}; }
Ev U(float x, float y) { return {'U', 1, x, y}; }

INSTANTIATE_TEST_SUITE_P(
    Sequences, Drag,
    testing::Values(
        DragCase{"down_right", {D(10, 20), M(30, 40), M(80, 90), M(110, 70), U(110, 70)}, 10, 20, 110, 70},
        DragCase{"up_left", {D(110, 70), M(90, 60), M(10, 20), U(10, 20)}, 110, 70, 10, 20},
        DragCase{"up_right", {D(10, 70), M(60, 40), U(110, 20)}, 10, 70, 110, 20},
        DragCase{"down_left", {D(110, 20), M(50, 50), U(10, 70)}, 110, 20, 10, 70},
        DragCase{"released_away_from_the_last_move", {D(40, 40), M(60, 60), M(70, 20), U(90, 30)}, 40, 40, 90, 30},
        DragCase{"no_move_before_the_release", {D(40, 40), U(90, 30)}, 40, 40, 90, 30},
        DragCase{"fractions_round_halves_to_even", {D(10.5f, 21.5f), M(30.25f, 40.75f), U(60.5f, 51.5f)}, 10, 22,
                 60, 52},
        DragCase{"beyond_the_top_left_edge", {D(20, 15), M(-5, 30), M(-40, -25), U(-40, -25)}, 20, 15, -40, -25},
        DragCase{"beyond_the_picture", {D(1000, 700), M(1100, 800), U(1500, 1200)}, 1000, 700, 1500, 1200},
        DragCase{"a_new_press_erases_the_old_outline",
                 {D(10, 10), M(50, 50), U(50, 50), D(100, 100), M(20, 30), M(60, 140), U(60, 140)}, 100, 100, 60,
                 140},
        DragCase{"a_click_after_a_drag", {D(10, 10), M(50, 50), U(50, 50), D(30, 30), U(30, 30)}, 30, 30, 30, 30},
        DragCase{"a_click_alone", {D(30, 30), U(30, 30)}, 30, 30, 30, 30},
        DragCase{"a_move_back_to_the_press_point", {D(30, 30), M(70, 80), M(30, 30), U(30, 30)}, 30, 30, 30, 30},
        DragCase{"in_one_column", {D(50, 10), M(52, 30), U(50, 60)}, 50, 10, 50, 60},
        DragCase{"other_buttons_in_between",
                 {D(10, 10), M(40, 40), {'M', 3, 80, 80}, {'M', 5, 90, 20}, {'D', 2, 90, 90}, {'M', 2, 95, 95},
                  {'U', 2, 95, 95}, {'D', 4, 5, 5}, {'U', 4, 5, 5}, M(60, 50), U(60, 50)},
                 10, 10, 60, 50}),
    test::CaseName());

// Events that must change nothing at all, tried with no drag under way and in the middle of one.
struct Ignored : test::NamedRow {
    std::vector<Ev> events;
};


// The flag chooses whether the events arrive while a left drag is open.
class OtherButtons : public testing::TestWithParam<std::tuple<Ignored, bool>> {};

TEST_P(OtherButtons, ChangeNeitherThePictureNorTheSelectionNorTheMode) {
    const auto& [ignored, midDrag] = GetParam();
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    // Press and move without a release, so a band is on the picture when the snapshot below is
    // taken. The ignored events must then neither erase nor move it.
    if (midDrag) {
        f.picDisplay_MouseDown(1, 0, 15, 25);
        f.picDisplay_MouseMove(1, 0, 70, 60);
    }
    const test::Pixels before = test::Snapshot(f.picDisplay);
    const int corners[] = {f.startX, f.startY, f.endX, f.endY};
    // During a drag the current point holds the band's moving corner, so a stray move that got
    // through would show here even if the pixels happened to match.
    const float cx = f.picDisplay.CurrentX(), cy = f.picDisplay.CurrentY();
    const int mode = f.chkAll.Value();
    const bool view = f.cmdView.Enabled();

    for (const Ev& e : ignored.events) Apply(f, e);

    EXPECT_EQ(test::Snapshot(f.picDisplay), before);
    EXPECT_EQ(f.startX, corners[0]);
    EXPECT_EQ(f.startY, corners[1]);
    EXPECT_EQ(f.endX, corners[2]);
    EXPECT_EQ(f.endY, corners[3]);
    EXPECT_EQ(f.picDisplay.CurrentX(), cx);
    EXPECT_EQ(f.picDisplay.CurrentY(), cy);
    EXPECT_EQ(f.chkAll.Value(), mode);
    EXPECT_EQ(f.cmdView.Enabled(), view);
    // A newly started window has the box checked (1); the left press that opens the drag clears it
    // (0).
    EXPECT_EQ(mode, midDrag ? 0 : 1);
}

// Five event lists, each with the flag off and on, give ten tests; the suffix keeps the two names
// of a list apart.
INSTANTIATE_TEST_SUITE_P(
    Buttons, OtherButtons,
    testing::Combine(
        testing::Values(Ignored{"right", {{'D', 2, 40, 40}, {'M', 2, 90, 80}, {'U', 2, 90, 80}}},
                        Ignored{"middle", {{'D', 4, 40, 40}, {'M', 4, 90, 80}, {'U', 4, 90, 80}}},
                        Ignored{"left_and_right_held", {{'M', 3, 90, 80}, {'M', 3, 5, 5}}},
                        Ignored{"left_and_middle_held", {{'M', 5, 90, 80}}},
                        Ignored{"no_button_held", {{'M', 0, 90, 80}}}),
        testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_mid_drag" : "_idle");
    });

// The end corner is written on release only. The second drag, from 200, 100, therefore still reads
// 60, 70 until it is let go at 240.5, 149.5, which rounds to 240, 150.
TEST(RubberBand, DuringADragTheEndCornerStillHoldsThePreviousRelease) {
    frmCapture& f = test::StartMainWindow();
    f.picDisplay_MouseDown(1, 0, 10, 20);
    f.picDisplay_MouseUp(1, 0, 60, 70);
    f.picDisplay_MouseDown(1, 0, 200, 100);
    f.picDisplay_MouseMove(1, 0, 250, 150);
    EXPECT_EQ(f.startX, 200);
    EXPECT_EQ(f.startY, 100);
    EXPECT_EQ(f.endX, 60);
    EXPECT_EQ(f.endY, 70);
    // The rubber band's second corner is the pointer, unrounded.
    f.picDisplay_MouseMove(1, 0, 250.75f, 150.25f);
    EXPECT_EQ(f.picDisplay.CurrentX(), 250.75f);
    EXPECT_EQ(f.picDisplay.CurrentY(), 150.25f);
    f.picDisplay_MouseUp(1, 0, 240.5f, 149.5f);
    EXPECT_EQ(f.endX, 240);
    EXPECT_EQ(f.endY, 150);
}

TEST(RubberBand, APressSwitchesToSelectionModeAndAnotherKeepsIt) {
    frmCapture& f = test::StartMainWindow();
    int clicks = 0;
    // Copied before the handler is replaced, so that the counting wrapper can pass each click on
    // and the form still reacts as usual.
    auto original = f.chkAll.Click;
    f.chkAll.Click = [&] {
        ++clicks;
        original();
    };
    f.picDisplay_MouseDown(1, 0, 10, 20);
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_TRUE(f.cmdView.Enabled());
    // Clearing the checked box from code raises its click handler once, just as a user's click
    // would.
    EXPECT_EQ(clicks, 1);
    f.picDisplay_MouseUp(1, 0, 30, 40);
    f.picDisplay_MouseDown(1, 0, 50, 60);
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_TRUE(f.cmdView.Enabled());
    EXPECT_EQ(clicks, 1) << "an unchecked box stays unchecked without a click";
}

}  // namespace
