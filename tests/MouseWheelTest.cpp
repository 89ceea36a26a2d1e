// The mouse wheel over the main window scrolls the picture a line a notch, through the scroll bars'
// values, so that each move runs Change and with it ResetSelection; fine wheels' smaller steps add
// up to a notch. Driven by real wheel input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Fixtures.h"

namespace {

// A whole notch, as the wheel gives it; a fine wheel sends smaller deltas.
constexpr int kNotch = WHEEL_DELTA;
// A scroll value counted in small changes from Max rather than from 0: kAtMax is Max, kAtMax - 1 a
// line short of it.
constexpr int kAtMax = 1000;

struct Turn {
    int delta;
    bool sideways, withShift;
    // After the turn: each bar's value in its own small changes, and the Change events (each one a
    // ResetSelection) the turn raised.
    int vLines, hLines, changes;
};

enum class Over { Picture, VerticalBar, HorizontalBar, CheckBox, Column };

struct WheelCase : test::NamedRow {
    Over over;  // where the pointer is
    int vStartLines;  // the vertical bar's value before the first turn, in its small changes
    std::vector<Turn> turns;
};

const WheelCase kWheelCases[] = {
    {"one_notch_towards_the_user_scrolls_down_a_line", Over::Picture, 0, {{-kNotch, false, false, 1, 0, 1}}},
    {"one_notch_away_scrolls_up_a_line", Over::Picture, 2, {{kNotch, false, false, 1, 0, 1}}},
    {"a_fast_turn_of_two_notches_moves_two_lines_at_once", Over::Picture, 0, {{-2 * kNotch, false, false, 2, 0, 1}}},
    {"three_fine_steps_of_40_make_one_notch", Over::Picture, 0,
     {{-40, false, false, 0, 0, 0}, {-40, false, false, 0, 0, 0}, {-40, false, false, 1, 0, 1}}},
    {"a_turn_back_forgets_the_fine_steps_the_other_way", Over::Picture, 0,
     {{40, false, false, 0, 0, 0}, {-kNotch, false, false, 1, 0, 1}}},
    {"with_shift_the_wheel_scrolls_across", Over::Picture, 0, {{-kNotch, false, true, 0, 1, 1}}},
    {"a_sideways_wheel_scrolls_across", Over::Picture, 0,
     {{kNotch, true, false, 0, 1, 1}, {-kNotch, true, false, 0, 0, 1}}},
    // Whatever lies under the pointer hands both wheels on to the window.
    {"over_the_vertical_bar", Over::VerticalBar, 0,
     {{-kNotch, false, false, 1, 0, 1}, {kNotch, true, false, 1, 1, 1}}},
    {"over_the_horizontal_bar", Over::HorizontalBar, 0,
     {{-kNotch, false, false, 1, 0, 1}, {kNotch, true, false, 1, 1, 1}}},
    {"over_chkAll", Over::CheckBox, 0, {{-kNotch, false, false, 1, 0, 1}, {kNotch, true, false, 1, 1, 1}}},
    {"over_the_column_beside_the_controls", Over::Column, 0,
     {{-kNotch, false, false, 1, 0, 1}, {kNotch, true, false, 1, 1, 1}}},
    {"at_max_it_stays_and_nothing_runs", Over::Picture, kAtMax,
     {{-kNotch, false, false, kAtMax, 0, 0}, {kNotch, false, false, kAtMax - 1, 0, 1}}},
    {"at_zero_a_turn_up_stays_and_nothing_runs", Over::Picture, 0,
     {{kNotch, false, false, 0, 0, 0}, {-kNotch, false, false, 1, 0, 1}}},
};

class MouseWheel : public testing::TestWithParam<WheelCase> {};

TEST_P(MouseWheel, ScrollsThePictureBySmallChangeAndRunsChangeOncePerMove) {
    const WheelCase& c = GetParam();
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
    test::Settle(50);
    const int vSmall = f.vsbDisplay.SmallChange(), hSmall = f.hsbDisplay.SmallChange();
    ASSERT_GT(f.vsbDisplay.Max(), 4 * vSmall) << "room to scroll both ways";
    ASSERT_GT(f.hsbDisplay.Max(), 4 * hSmall);
    auto value = [](const platform::ScrollBar& bar, int lines) {
        return lines > kAtMax / 2 ? bar.Max() - (kAtMax - lines) * bar.SmallChange() : lines * bar.SmallChange();
    };
    f.vsbDisplay.SetValue(value(f.vsbDisplay, c.vStartLines));
    int changes = 0;
    for (platform::ScrollBar* bar : {static_cast<platform::ScrollBar*>(&f.vsbDisplay),
                                     static_cast<platform::ScrollBar*>(&f.hsbDisplay)})
        bar->Change = [&changes, bar, change = bar->Change] {
            ++changes;
            change();
        };
    // Where a user's hand holds it.
    switch (c.over) {
        case Over::Picture: test::MouseMoveTo(f.picDummy.hWnd(), 60, 50); break;  // the viewport stays put
        case Over::VerticalBar: test::MouseMoveTo(f.vsbDisplay.hWnd(), 5, 60); break;
        case Over::HorizontalBar: test::MouseMoveTo(f.hsbDisplay.hWnd(), 60, 5); break;
        case Over::CheckBox: test::MouseMoveTo(f.chkAll.hWnd(), 5, 5); break;
        case Over::Column: {
            const RECT r = test::PlaceOf(f.Picture1);
            test::MouseMoveTo(f.hWnd(), r.left + 4, r.bottom + 6);
            break;
        }
    }

    for (size_t i = 0; i < c.turns.size(); ++i) {
        const Turn& t = c.turns[i];
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        // A selection to see whether ResetSelection ran.
        f.startX = f.startY = 3;
        f.endX = f.endY = 9;
        changes = 0;
        test::Wheel(t.delta, t.sideways, t.withShift);
        EXPECT_EQ(f.vsbDisplay.Value(), value(f.vsbDisplay, t.vLines)) << "vertical small change " << vSmall;
        EXPECT_EQ(f.hsbDisplay.Value(), value(f.hsbDisplay, t.hLines)) << "horizontal small change " << hSmall;
        EXPECT_EQ(changes, t.changes);
        EXPECT_EQ(f.startX == 0 && f.endY == 0, t.changes > 0) << "ResetSelection ran with each Change";
        if (t.changes) {
            EXPECT_EQ(f.picDisplay.Top(), -f.vsbDisplay.Value()) << "the picture moved with the value";
            EXPECT_EQ(f.picDisplay.Left(), -f.hsbDisplay.Value());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MouseWheel, testing::ValuesIn(kWheelCases),
                         test::CaseName());

}  // namespace
