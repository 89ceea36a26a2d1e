// Captures over other programs that are slow to paint what the main window uncovers, never paint
// it, or repaint themselves many times a second: the picture holds no pixel of the main window
// while anything beneath can still paint over it, and it is one moment of the screen.
//
// The painters answer the system at once and draw later (from a timer, from a second thread, or as
// a plain X program that is no window of the system's at all), so no round trip of messages can
// wait for their drawing: only what the screen shows can tell the capture that they have drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/OffScreen.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/Flashes.h"
#include "tests/fixtures/Monitors.h"
#include "tests/fixtures/Painter.h"

namespace {

// What the main window showed, read from the screen just before the capture.
struct Shown {
    RECT place;  // screen pixels
    test::Pixels pixels;
};

Shown ReadTheMainWindow(frmCapture& f) {
    // A caret blinks: the main window is read, and leaves, without one.
    HideCaret(nullptr);
    test::Settle(50);
    Shown s;
    GetWindowRect(f.hWnd(), &s.place);
    s.pixels = test::OnScreen(s.place);
    return s;
}

// The picture's pixel (0, 0) is the virtual screen's top-left when the picture is that size, else
// the primary monitor's (a capture of the primary alone).
POINT PictureOrigin(const test::Pixels& picture) {
    const RECT v = test::VirtualScreen();
    if (picture.width == v.right - v.left && picture.height == v.bottom - v.top) return {v.left, v.top};
    return {0, 0};
}

std::string Hex(uint32_t colour) {
    char s[16];
    snprintf(s, sizeof s, "%06X", static_cast<unsigned>(colour));
    return s;
}

uint32_t At(const test::Pixels& p, POINT origin, int x, int y) { return p.at(x - origin.x, y - origin.y) & 0xFFFFFF; }

// Whether the picture shows `beneath` (by screen position) at every pixel of `area` (screen pixels,
// within the picture) and, where the main window stood, none of its pixels: a failure says how
// many of the main window's pixels are still there, and how many others are wrong, with the first.
testing::AssertionResult ShowsWhatLiesBeneath(const test::Pixels& picture, const RECT& area, const Shown& main,
                                              const std::function<uint32_t(int, int)>& beneath) {
    const POINT o = PictureOrigin(picture);
    const RECT inPicture{o.x, o.y, o.x + picture.width, o.y + picture.height};
    RECT checked, mainIn;
    if (!IntersectRect(&checked, &area, &inPicture) || !EqualRect(&checked, &area))
        return testing::AssertionFailure() << "the picture (" << picture.width << "x" << picture.height
                                           << ") does not cover the place looked at";
    IntersectRect(&mainIn, &main.place, &area);
    long ours = 0, others = 0, mainPixels = 0;
    POINT firstOurs{-1, -1}, firstOther{-1, -1};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t seen = At(picture, o, x, y), expected = beneath(x, y);
            if (seen == expected) continue;
            const POINT p{x, y};
            const bool onMain = PtInRect(&mainIn, p) != FALSE;
            if (onMain && seen == (main.pixels.at(x - main.place.left, y - main.place.top) & 0xFFFFFF)) {
                if (!ours++) firstOurs = p;
            } else if (!others++) {
                firstOther = p;
            }
        }
    for (int y = mainIn.top; y < mainIn.bottom; ++y)
        for (int x = mainIn.left; x < mainIn.right; ++x)
            mainPixels += (main.pixels.at(x - main.place.left, y - main.place.top) & 0xFFFFFF) != beneath(x, y);
    if (ours == 0 && others == 0) return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure();
    if (ours)
        failure << ours << " of the main window's " << mainPixels << " pixels are in the picture, the first at "
                << firstOurs.x << "," << firstOurs.y << "; ";
    if (others)
        failure << others << " other pixels are not what lies beneath, the first at " << firstOther.x << ","
                << firstOther.y;
    return failure;
}

uint32_t Pattern(int x, int y) { return test::PatternPixel(x, y); }

// Whether every pixel of `area` (screen pixels) in the picture is one and the same of the
// flashing colours: one moment of a screen that changes every few milliseconds.
testing::AssertionResult OneFlashColour(const test::Pixels& picture, const RECT& area) {
    const POINT o = PictureOrigin(picture);
    const uint32_t first = At(picture, o, area.left, area.top);
    if (std::find(kFlashColours, kFlashColours + kFlashColourCount, first) == kFlashColours + kFlashColourCount)
        return testing::AssertionFailure() << "the picture's first pixel " << Hex(first) << " was never on the screen";
    long other = 0;
    POINT at{};
    uint32_t colour = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(picture, o, x, y) != first && !other++) {
                at = {x, y};
                colour = At(picture, o, x, y);
            }
    if (!other) return testing::AssertionSuccess();
    return testing::AssertionFailure() << other << " pixels are not " << Hex(first) << ", the first at " << at.x << ","
                                       << at.y << " (" << Hex(colour) << ")";
}

RECT WholePicture(const test::Pixels& picture) {
    const POINT o = PictureOrigin(picture);
    return {o.x, o.y, o.x + picture.width, o.y + picture.height};
}

// ---- A window of the system's beneath -----------------------------------------------------------

struct Late : test::NamedRow {
    test::Painting how;
    int delayMs;
};

class CaptureBeneathALatePainter : public testing::TestWithParam<Late> {};

// A program that paints what the main window uncovers only 30 or 150 ms later: the picture shows
// what it paints, and no pixel of the main window. (Wine keeps each window's picture and shows it
// where a window above goes, before the program paints: here the old pattern, which the late paint
// then draws again. Without a compositor, Windows shows the main window's pixels until then.)
TEST_P(CaptureBeneathALatePainter, HoldsNoPixelOfTheMainWindow) {
    const test::Painter painter(GetParam().how, GetParam().delayMs, test::Neighbour::WholeScreen());
    ASSERT_TRUE(painter.started());
    frmCapture& f = test::StartMainWindow();
    const Shown main = ReadTheMainWindow(f);
    f.M_CAPTURE_Click();
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    EXPECT_TRUE(ShowsWhatLiesBeneath(picture, WholePicture(picture), main, Pattern));
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureBeneathALatePainter,
                         testing::Values(Late{"timer_30ms", test::Painting::LateFromATimer, 30},
                                         Late{"timer_150ms", test::Painting::LateFromATimer, 150},
                                         Late{"thread_30ms", test::Painting::LateFromAThread, 30},
                                         Late{"thread_150ms", test::Painting::LateFromAThread, 150}),
                         test::CaseName());

// A program that never paints what is uncovered: one that drew its window once, before the main
// window came, and one that never drew at all. The capture ends, and the picture holds what the
// screen shows there, which under Wine is what the window last drew: Wine keeps each window's
// picture and puts it back on the screen as soon as a window above goes, whether or not the
// program paints, and a window's picture starts black. That is right: the picture is the screen as
// it is, and the screen shows no pixel of ours. (Without a compositor, Windows would show the main
// window's pixels there until the wait's limit, and the picture would hold them.)
struct Never : test::NamedRow {
    test::Painting how;
    uint32_t (*shows)(int x, int y);  // what it last drew, by screen position
};

uint32_t Black(int, int) { return 0; }

class CaptureBeneathANeverPainter : public testing::TestWithParam<Never> {};

TEST_P(CaptureBeneathANeverPainter, EndsAndHoldsWhatTheWindowLastDrew) {
    const test::Painter painter(GetParam().how, 0, test::Neighbour::WholeScreen());
    ASSERT_TRUE(painter.started());
    frmCapture& f = test::StartMainWindow();
    const Shown main = ReadTheMainWindow(f);
    f.M_CAPTURE_Click();
    EXPECT_TRUE(IsWindowVisible(f.hWnd()));
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    EXPECT_TRUE(ShowsWhatLiesBeneath(picture, WholePicture(picture), main, GetParam().shows));
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureBeneathANeverPainter,
                         testing::Values(Never{"drawn_once", test::Painting::Never, Pattern},
                                         Never{"never_drawn", test::Painting::Blank, Black}),
                         test::CaseName());

// A program that repaints its whole window in a new solid colour every 2 ms: every picture is one
// colour wherever it stands (here the whole screen), one moment of it. A copy in pieces, or one
// that takes the place where the main window stood at another time than the rest, shows several.
TEST(CaptureBeneathAFlashingPainter, EveryPictureIsOneMoment) {
    const test::Painter painter(test::Painting::Flash, 2, test::Neighbour::WholeScreen());
    ASSERT_TRUE(painter.started());
    frmCapture& f = test::StartMainWindow();
    for (int i = 0; i < 5; ++i) {
        f.M_CAPTURE_Click();
        const test::Pixels picture = test::Snapshot(f.picDisplay);
        EXPECT_TRUE(OneFlashColour(picture, WholePicture(picture))) << "capture " << i + 1;
        test::Settle(20);
    }
}

// ---- A plain X program beneath, Wine without its virtual desktop ---------------------------------
// These run on the test command's desktop of several monitors, where Wine has no virtual desktop:
// each Windows window is an X window of its own, and other X programs stand beside them. Nothing of
// the Windows system can wait for an X program to paint. The X program covers the whole X screen;
// the main window stands on the primary monitor, which is what is compared. (The test command runs
// the suites whose names begin "Monitors" there.)

RECT PrimaryMonitor() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

class CaptureBeneathALateXProgram : public testing::TestWithParam<int> {};

// It paints what is exposed 30 or 150 ms after the exposure, and until then the screen keeps the
// main window's pixels there: the capture waits until they are gone.
TEST_P(CaptureBeneathALateXProgram, HoldsNoPixelOfTheMainWindow) {
    ASSERT_GE(test::AskedMonitors().size(), 2u) << "this suite runs on the several-monitor desktop of scripts/test.sh";
    const RECT v = test::VirtualScreen();
    const test::XPainter painter(test::XPainter::Late, GetParam(), {v.left, v.top});
    ASSERT_TRUE(painter.started()) << painter.failure();
    frmCapture& f = test::StartMainWindow();
    const Shown main = ReadTheMainWindow(f);
    ASSERT_FALSE(ShowsWhatLiesBeneath(test::OnScreen(PrimaryMonitor()), PrimaryMonitor(), main, Pattern))
        << "the main window does not show over the X program";
    f.M_CAPTURE_Click();
    EXPECT_TRUE(ShowsWhatLiesBeneath(test::Snapshot(f.picDisplay), PrimaryMonitor(), main, Pattern));
}

INSTANTIATE_TEST_SUITE_P(Monitors, CaptureBeneathALateXProgram, testing::Values(30, 150),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

// Whether the rectangles together cover all of `r`.
bool Covers(const std::vector<RECT>& parts, const RECT& r) {
    const platform::Region left(CreateRectRgnIndirect(&r));
    for (const RECT& p : parts) {
        const platform::Region part(CreateRectRgnIndirect(&p));
        CombineRgn(left.get(), left.get(), part.get(), RGN_DIFF);
    }
    RECT box;
    return GetRgnBox(left.get(), &box) == NULLREGION;
}

// It never paints what is exposed: X keeps the main window's pixels on the screen there. The
// capture waits for them to go up to its limit, then copies what the screen shows: the main
// window's last look where it stood, and the X program's pattern everywhere else. That is right:
// nothing beneath will ever cover them, and the picture is the screen as it then is, without the
// mark the window left in it. The main window did leave the screen meanwhile: X told the program
// beneath that all its place was exposed. The capture ends at the limit (the limit and a half,
// generously).
TEST(MonitorsCaptureBeneathANeverPaintingXProgram, EndsAndHoldsWhatTheScreenShows) {
    ASSERT_GE(test::AskedMonitors().size(), 2u) << "this suite runs on the several-monitor desktop of scripts/test.sh";
    const RECT v = test::VirtualScreen();
    const test::XPainter painter(test::XPainter::Never, 0, {v.left, v.top});
    ASSERT_TRUE(painter.started()) << painter.failure();
    frmCapture& f = test::StartMainWindow();
    const Shown main = ReadTheMainWindow(f);
    const DWORD start = GetTickCount();
    f.M_CAPTURE_Click();
    EXPECT_LT(GetTickCount() - start, platform::OffScreen::kGoneLimitMs * 3 / 2);
    EXPECT_TRUE(IsWindowVisible(f.hWnd()));
    const auto mainOrPattern = [&](int x, int y) {
        const POINT p{x, y};
        return PtInRect(&main.place, p) ? main.pixels.at(x - main.place.left, y - main.place.top) & 0xFFFFFF
                                        : test::PatternPixel(x, y);
    };
    EXPECT_TRUE(ShowsWhatLiesBeneath(test::Snapshot(f.picDisplay), PrimaryMonitor(), main, mainOrPattern));
    RECT left;
    IntersectRect(&left, &main.place, &v);
    // It notes what it was told in its own time: that is waited for, not the screen.
    EXPECT_TRUE(test::RunUntil([&] { return Covers(painter.Exposed(), left); }, 5000))
        << painter.Exposed().size() << " exposures do not cover the main window's place";
}

// It fills the whole X screen with a new colour every 2 ms: every picture is one colour.
TEST(MonitorsCaptureBeneathAFlashingXProgram, EveryPictureIsOneMoment) {
    ASSERT_GE(test::AskedMonitors().size(), 2u) << "this suite runs on the several-monitor desktop of scripts/test.sh";
    const test::XPainter painter(test::XPainter::Flash, 2, {0, 0});
    ASSERT_TRUE(painter.started()) << painter.failure();
    frmCapture& f = test::StartMainWindow();
    for (int i = 0; i < 5; ++i) {
        f.M_CAPTURE_Click();
        EXPECT_TRUE(OneFlashColour(test::Snapshot(f.picDisplay), PrimaryMonitor())) << "capture " << i + 1;
        test::Settle(20);
    }
}

}  // namespace

namespace {

// ---- Parts repainted late, where the main window shows one colour or a thin strip ----------------
// An X program beneath that draws what is exposed at once but for one rectangle, which it draws 150
// ms later: over the main window's one-coloured parts (the empty display, the control column's
// background) and over a strip a few pixels wide of a picture, the first capture after start, after
// Clear and with the window maximized. Until it draws, the screen there keeps the main window's
// pixels, which the picture must not hold.

RECT OnTheScreen(const platform::Control& c, int left, int top, int width, int height) {
    RECT r = test::PlaceOf(c);
    MapWindowPoints(GetParent(c.hWnd()), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return {r.left + left, r.top + top, r.left + left + width, r.top + top + height};
}

struct LatePart : test::NamedRow {
    void (*before)(frmCapture& f);  // what the user did first
    RECT (*late)(const frmCapture& f);
};

void Nothing(frmCapture&) {}
void CaptureThenClear(frmCapture& f) {
    f.M_CAPTURE_Click();
    f.M_E_CLEAR_Click();
}
void Maximize(frmCapture& f) { ShowWindow(f.hWnd(), SW_MAXIMIZE); }
void CaptureOnce(frmCapture& f) { f.M_CAPTURE_Click(); }

RECT BlockInTheDisplay(const frmCapture& f) { return OnTheScreen(f.picDummy, 40, 30, 60, 40); }
RECT LargeBlockInTheDisplay(const frmCapture& f) { return OnTheScreen(f.picDummy, 100, 100, 400, 300); }
RECT StripInTheDisplay(const frmCapture& f) { return OnTheScreen(f.picDummy, 57, 10, 2, 120); }
RECT RowInTheDisplay(const frmCapture& f) { return OnTheScreen(f.picDummy, 10, 47, 150, 1); }
// The control column's background, below the decoration.
RECT BelowTheColumn(const frmCapture& f) {
    const RECT art = OnTheScreen(f.Picture1, 0, 0, 0, 0);
    RECT r = test::PlaceOf(f.Picture1);
    return {art.left, art.top + (r.bottom - r.top) + 8, art.left + (r.right - r.left), art.top + (r.bottom - r.top) + 48};
}

class MonitorsCaptureBeneathALatePart : public testing::TestWithParam<LatePart> {};

TEST_P(MonitorsCaptureBeneathALatePart, HoldsNoPixelOfTheMainWindow) {
    ASSERT_GE(test::AskedMonitors().size(), 2u) << "this suite runs on the several-monitor desktop of scripts/test.sh";
    const RECT v = test::VirtualScreen();
    const test::XPainter painter(test::XPainter::Part, 150, {v.left, v.top});
    ASSERT_TRUE(painter.started()) << painter.failure();
    frmCapture& f = test::StartMainWindow();
    GetParam().before(f);
    test::Settle(100);
    const RECT late = GetParam().late(f);
    RECT inWindow, window;
    GetWindowRect(f.hWnd(), &window);
    ASSERT_TRUE(IntersectRect(&inWindow, &late, &window) && EqualRect(&inWindow, &late)) << "the late part is in the window";
    painter.PaintLate(late);
    const Shown main = ReadTheMainWindow(f);
    f.M_CAPTURE_Click();
    EXPECT_TRUE(ShowsWhatLiesBeneath(test::Snapshot(f.picDisplay), PrimaryMonitor(), main, Pattern));
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorsCaptureBeneathALatePart,
                         testing::Values(LatePart{"first_capture_one_coloured", Nothing, BlockInTheDisplay},
                                         LatePart{"after_clear_one_coloured", CaptureThenClear, BlockInTheDisplay},
                                         LatePart{"maximized_one_coloured", Maximize, LargeBlockInTheDisplay},
                                         LatePart{"maximized_column_background", Maximize, BelowTheColumn},
                                         LatePart{"strip_two_pixels_wide_of_a_picture", CaptureOnce, StripInTheDisplay},
                                         LatePart{"row_one_pixel_high_of_a_picture", CaptureOnce, RowInTheDisplay}),
                         test::CaseName());

// ---- What lies beneath looks like the main window, and repaints at once ---------------------------
// All white beneath the white empty display: the mark tells them apart, so the capture is over as
// soon as over anything else, well within the limit (half of it, generously: a capture takes tens
// of milliseconds), and the picture is white.
TEST(MonitorsCaptureBeneathAWhiteXProgram, IsNotKeptWaitingByWhatLooksLikeTheMainWindow) {
    ASSERT_GE(test::AskedMonitors().size(), 2u) << "this suite runs on the several-monitor desktop of scripts/test.sh";
    const test::XPainter painter(test::XPainter::White, 0, {0, 0});
    ASSERT_TRUE(painter.started()) << painter.failure();
    frmCapture& f = test::StartMainWindow();
    const Shown main = ReadTheMainWindow(f);
    for (int i = 0; i < 3; ++i) {
        const DWORD start = GetTickCount();
        f.M_CAPTURE_Click();
        const DWORD took = GetTickCount() - start;
        EXPECT_LT(took, platform::OffScreen::kGoneLimitMs / 2) << "capture " << i + 1;
        EXPECT_TRUE(ShowsWhatLiesBeneath(test::Snapshot(f.picDisplay), PrimaryMonitor(), main,
                                         [](int, int) { return 0xFFFFFFu; }))
            << "capture " << i + 1;
        f.M_E_CLEAR_Click();
        test::Settle(50);
    }
}

// ---- Programs beneath that are slow to answer, or never answer ----------------------------------
// Three programs that look at their queues only every 2.5 s, or never, beneath the main window: a
// capture waits for them only while the screen still shows some of the main window that they can
// repaint, all at once, and never longer than the limit in all. Covered by another window, they
// cannot change the screen: the capture does not wait for them (half the limit, generously).
// Uncovered, each beneath a third of the main window, it waits up to the limit once, not once each
// (the limit and a half, generously); the picture holds no mark: each pixel is theirs or the main
// window's last look.
struct Beneath : test::NamedRow {
    test::Painting how;
    bool covered;
};

class CaptureBeneathSlowPrograms : public testing::TestWithParam<Beneath> {};

TEST_P(CaptureBeneathSlowPrograms, WaitsForThemOnlyWhileTheyCanRepaintAndWithinTheLimit) {
    frmCapture& f = test::StartMainWindow();
    RECT w;
    GetWindowRect(f.hWnd(), &w);
    std::vector<std::unique_ptr<test::Painter>> slow;
    const LONG third = (w.right - w.left) / 3;
    for (int i = 0; i < 3; ++i) {
        const RECT place{w.left + i * third, w.top, i == 2 ? w.right : w.left + (i + 1) * third, w.bottom};
        slow.push_back(std::make_unique<test::Painter>(GetParam().how, 0, place));
        ASSERT_TRUE(slow.back()->started());
    }
    std::unique_ptr<test::Painter> cover;
    if (GetParam().covered) {
        cover = std::make_unique<test::Painter>(test::Painting::Never, 0, test::Neighbour::WholeScreen());
        ASSERT_TRUE(cover->started());
    }
    SetWindowPos(f.hWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    test::Settle(100);
    const POINT middle{(w.left + w.right) / 2, (w.top + w.bottom) / 2};
    ASSERT_EQ(GetAncestor(WindowFromPoint(middle), GA_ROOT), f.hWnd()) << "the main window stands above them";
    const Shown main = ReadTheMainWindow(f);
    const DWORD start = GetTickCount();
    f.M_CAPTURE_Click();
    const DWORD took = GetTickCount() - start;
    const unsigned long limit = platform::OffScreen::kGoneLimitMs;
    if (GetParam().covered)
        EXPECT_LT(took, limit / 2);
    else
        EXPECT_LT(took, limit + limit / 2);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    const POINT o = PictureOrigin(picture);
    long marked = 0;
    for (int y = main.place.top; y < main.place.bottom; ++y)
        for (int x = main.place.left; x < main.place.right; ++x) {
            const uint32_t seen = At(picture, o, x, y);
            marked += seen != test::PatternPixel(x, y) &&
                      seen != (main.pixels.at(x - main.place.left, y - main.place.top) & 0xFFFFFF);
        }
    EXPECT_EQ(marked, 0) << "pixels neither theirs nor the main window's";
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureBeneathSlowPrograms,
                         testing::Values(Beneath{"slow_uncovered", test::Painting::Slow, false},
                                         Beneath{"slow_covered", test::Painting::Slow, true},
                                         Beneath{"unanswering_uncovered", test::Painting::Unanswering, false},
                                         Beneath{"unanswering_covered", test::Painting::Unanswering, true}),
                         test::CaseName());

}  // namespace
