// Scales and DPI: twips-scale forms and boxes, a window moved to a monitor of another DPI, and the
// renderings of the pictures and the icon for each DPI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "app/frmAbout.h"
#include "capture/frmSetTime.h"
#include "platform/Metrics.h"
#include "platform/Numbers.h"
#include "platform/Screen.h"
#include "resources/ResourceIds.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/ExpectedLayout.h"

namespace {

using platform::RoundEven;

using test::PlaceOf;

LONG FontHeightOf(const platform::Control& c) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c.hWnd(), WM_GETFONT, 0, 0)), sizeof(lf), &lf);
    return lf.lfHeight;
}

// The message a window gets when it moves to a monitor of another DPI, with the system's suggestion of
// where it should be: where it is, moved by (dx, dy) and grown by (dw, dh).
void MoveToDpi(HWND window, int dpi, int dx = 0, int dy = 0, int dw = 0, int dh = 0) {
    RECT r;
    GetWindowRect(window, &r);
    RECT suggested{r.left + dx, r.top + dy, r.right + dx + dw, r.bottom + dy + dh};
    SendMessageW(window, platform::kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    test::Settle(50);
    GetWindowRect(window, &r);
    EXPECT_TRUE(EqualRect(&r, &suggested)) << "the window takes the suggested rectangle";
}

TEST(Dpi, TheSuiteRunsAtTheDpiTheTestScriptSet) {
    const char* expected = std::getenv("VISTREL_EXPECT_DPI");
    if (!expected) GTEST_SKIP() << "run outside scripts/test.sh";
    EXPECT_EQ(test::Dpi(), std::atoi(expected));
    frmCapture& f = test::StartMainWindow();
    EXPECT_EQ(f.Dpi(), test::Dpi());
    EXPECT_EQ(platform::WindowDpi(f.hWnd()), test::Dpi());
}

// A number checked: places in twips and pixels, counts and sizes alike. Held as a double in memory:
// with x87 arithmetic a value comes back from a call with more precision than a double has, and
// compared straight from the register it would differ from the double it is.
struct Check {
    Check(const char* w, auto i, auto e) : what(w), is(static_cast<double>(i)), expected(static_cast<double>(e)) {}
    const char* what;
    double is, expected;
};

struct TwipsScale {
    int dpi;
    double aboutScaleWidth, aboutScaleHeight;  // the About box's client area in twips
    float pressX, pressY;                       // a press at pixel (10, 20) of Picture1, in twips
    int boxLeft, boxTop, boxRight, boxBottom;   // Box(150, 150, 450, 300) twips, in Picture1's pixels
};

// Positions in a twips-scale form or box become pixels by division by the twips per pixel, and pixels
// become twips by multiplication.
TEST(Scale, TwipsScaleFormsAndBoxesCountTwipsThroughTheWindowsDpi) {
    const TwipsScale n = test::AtThisDpi<TwipsScale>({
        {96, 319 * 15, 214 * 15, 150, 300, 10, 10, 30, 20},
        {144, 478 * 10, 321 * 10, 100, 200, 15, 15, 45, 30},
    });
    frmCapture& f = test::StartMainWindow();
    ASSERT_EQ(f.Picture1.scaleMode(), platform::ScaleMode::Twips);

    float x = -1, y = -1;
    f.Picture1.MouseDown = [&](int, int, float px, float py) {
        x = px;
        y = py;
    };
    SendMessageW(f.Picture1.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, test::MouseLParam(10, 20));
    SendMessageW(f.Picture1.hWnd(), WM_LBUTTONUP, 0, test::MouseLParam(10, 20));
    EXPECT_EQ(x, n.pressX);
    EXPECT_EQ(y, n.pressY);

    test::PaintPattern(f.Picture1);
    const test::Pixels before = test::Snapshot(f.Picture1);
    f.Picture1.SetForeColor(0x00FFFFFF);
    f.Picture1.Box(150, 150, 450, 300);
    const test::Pixels after = test::Snapshot(f.Picture1);
    const auto changed = test::Differences(before, after);
    ASSERT_FALSE(changed.empty());
    int l = after.width, t = after.height, r = -1, b = -1;
    for (auto [px, py] : changed) {
        l = std::min(l, px);
        t = std::min(t, py);
        r = std::max(r, px);
        b = std::max(b, py);
    }
    EXPECT_EQ(l, n.boxLeft);
    EXPECT_EQ(t, n.boxTop);
    EXPECT_EQ(r, n.boxRight);
    EXPECT_EQ(b, n.boxBottom);
    EXPECT_EQ(f.Picture1.CurrentX(), 450);

    // The About box is a twips-scale form, loaded here without being shown.
    frmAbout& about = platform::Load<frmAbout>();
    ASSERT_EQ(about.scaleMode(), platform::ScaleMode::Twips);
    for (const Check& c : {Check{"ScaleWidth", about.ScaleWidth(), n.aboutScaleWidth},
                           Check{"ScaleHeight", about.ScaleHeight(), n.aboutScaleHeight}})
        EXPECT_EQ(c.is, c.expected) << c.what;
    about.Unload();
}

// The main window laid out for a 400 x 300 client area on a 640 x 480 screen, at the row's DPI.
void ExpectMainLayout(frmCapture& f, const test::ExpectedLayout& n) {
    SCOPED_TRACE(std::to_string(n.dpi) + " DPI");
    EXPECT_EQ(f.Dpi(), n.dpi);
    // The windows, rounded halves to even as every place is.
    const RECT view = PlaceOf(f.picDummy), bar = PlaceOf(f.vsbDisplay), hbar = PlaceOf(f.hsbDisplay);
    const RECT picture = PlaceOf(f.Picture1), display = PlaceOf(f.picDisplay);
    const Check checks[] = {
        {"ScaleWidth", f.ScaleWidth(), 400},
        {"ScaleHeight", f.ScaleHeight(), 300},
        {"cmdCapture.Width", f.cmdCapture.Width(), n.c},
        {"vsbDisplay.Width", f.vsbDisplay.Width(), n.s},
        {"hsbDisplay.Height", f.hsbDisplay.Height(), n.h},
        {"picDummy.Width", f.picDummy.Width(), n.viewW},
        {"picDummy.Height", f.picDummy.Height(), n.viewH},
        {"vsbDisplay.Left", f.vsbDisplay.Left(), n.viewW},
        {"hsbDisplay.Top", f.hsbDisplay.Top(), n.viewH},
        {"chkAll.Left", f.chkAll.Left(), n.column},
        {"Picture1.Left", f.Picture1.Left(), n.column},
        {"chkAll.Top", f.chkAll.Top(), n.chkTop},
        {"Picture1.Width", f.Picture1.Width(), n.pictureW},
        {"Picture1.Height", f.Picture1.Height(), n.pictureH},
        {"picDummy window's right", view.right, n.viewW},
        {"picDummy window's bottom", view.bottom, n.viewH},
        {"vsbDisplay window's left", bar.left, n.viewW},
        {"vsbDisplay window's width", bar.right - bar.left, RoundEven(n.s)},
        {"hsbDisplay window's height", hbar.bottom - hbar.top, RoundEven(n.h)},
        {"Picture1 window's left", picture.left, n.column},
        {"Picture1 window's width", picture.right - picture.left, RoundEven(n.pictureW)},
        {"Picture1 window's height", picture.bottom - picture.top, RoundEven(n.pictureH)},
        {"hsbDisplay.Max", f.hsbDisplay.Max(), n.hMax},
        {"hsbDisplay.LargeChange", f.hsbDisplay.LargeChange(), n.hLarge},
        {"hsbDisplay.SmallChange", f.hsbDisplay.SmallChange(), n.hSmall},
        {"vsbDisplay.Max", f.vsbDisplay.Max(), n.vMax},
        {"vsbDisplay.LargeChange", f.vsbDisplay.LargeChange(), n.vLarge},
        {"vsbDisplay.SmallChange", f.vsbDisplay.SmallChange(), n.vSmall},
        {"chkAll's font height", FontHeightOf(f.chkAll), n.fontHeight},
        {"Picture1's picture width", f.Picture1.GetPicture().Width(), n.pictureImageW},
        {"Picture1's picture height", f.Picture1.GetPicture().Height(), n.pictureImageH},
        // The display keeps the screen's size in pixels, whatever the DPI.
        {"picDisplay.Width", f.picDisplay.Width(), 640},
        {"picDisplay.Height", f.picDisplay.Height(), 480},
        {"picDisplay window's width", display.right - display.left, 640},
        {"picDisplay window's height", display.bottom - display.top, 480},
        {"picDisplay image's width", test::Snapshot(f.picDisplay).width, 640},
    };
    for (const auto& c : checks) EXPECT_EQ(c.is, c.expected) << c.what;
}

TEST(Dpi, MovedTo144AndBackTheMainWindowLaysItselfOutAgain) {
    platform::Screen::Simulate(640, 480, test::TwipsPerPixel());
    frmCapture& f = test::StartMainWindow();
    ASSERT_TRUE(test::SetClientSize(f.hWnd(), 400, 300));
    for (int dpi : {96, 144, 96}) {
        MoveToDpi(f.hWnd(), dpi);
        ExpectMainLayout(f, test::ExpectedLayoutAt(dpi));
    }
    platform::Screen::Simulate(0, 0, 0);
}

// The timer dialog measures in twips: its controls stay where they are in twips and move in pixels.
TEST(Dpi, MovedTo144AndBackTheTimerDialogLaysItselfOutAgain) {
    test::StartMainWindow();
    frmSetTime& d = platform::Load<frmSetTime>();
    d.Show();
    test::Settle(50);
    const test::DesignedControl controls[] = {{d.txtTimer, layout::frmSetTime.txtTimer, "txtTimer"},
                                             {d.vsbTimer, layout::frmSetTime.vsbTimer, "vsbTimer"},
                                             {d.cmdOK, layout::frmSetTime.cmdOK, "cmdOK"},
                                             {d.chkTimer, layout::frmSetTime.chkTimer, "chkTimer"},
                                             {d.cmdCancel, layout::frmSetTime.cmdCancel, "cmdCancel"}};
    // Each time somewhere else, larger at 144 DPI and smaller again at 96.
    for (const auto& [dpi, twipsPerPixel, fontHeight, grow] :
         {std::tuple{96, 15.0, -13L, 0}, std::tuple{144, 10.0, -20L, 40}, std::tuple{96, 15.0, -13L, -40}}) {
        MoveToDpi(d.hWnd(), dpi, 12, 8, grow * 3 / 2, grow);
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        EXPECT_EQ(d.Dpi(), dpi);
        for (const auto& k : controls) {
            SCOPED_TRACE(k.name);
            const platform::Place& p = k.design.place;
            EXPECT_EQ(k.c.Left(), p.left) << "twips";
            EXPECT_EQ(k.c.Width(), p.width);
            const RECT r = PlaceOf(k.c);
            EXPECT_EQ(r.left, RoundEven(p.left / twipsPerPixel));
            EXPECT_EQ(r.top, RoundEven(p.top / twipsPerPixel));
            EXPECT_EQ(r.right - r.left, RoundEven(p.width / twipsPerPixel));
            EXPECT_EQ(r.bottom - r.top, RoundEven(p.height / twipsPerPixel));
        }
        EXPECT_EQ(FontHeightOf(d.txtTimer), fontHeight) << "9.75 points";
        EXPECT_EQ(FontHeightOf(d.cmdOK), fontHeight);
    }
    d.Unload();
}

// The width of the icon a window shows, big or small.
int IconSize(HWND window, WPARAM which) {
    HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bm{};
    GetObjectW(info.hbmMask, sizeof(bm), &bm);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

TEST(Dpi, WindowsShowTheIconAtTheSizesOfTheirDpi) {
    frmCapture& f = test::StartMainWindow();
    for (const auto& [dpi, big, small] : {std::tuple{96, 32, 16}, std::tuple{144, 48, 24}, std::tuple{96, 32, 16}}) {
        MoveToDpi(f.hWnd(), dpi);
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        EXPECT_EQ(IconSize(f.hWnd(), ICON_BIG), big);
        EXPECT_EQ(IconSize(f.hWnd(), ICON_SMALL), small);
    }
}

#pragma pack(push, 2)
struct IconEntry {  // an entry of an icon group resource
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(Art, TheIconHoldsEverySizeAndThe32By32SixteenColourImage) {
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDI_VISTREL), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
    ASSERT_NE(res, nullptr);
    const auto* group = static_cast<const WORD*>(LockResource(LoadResource(nullptr, res)));
    ASSERT_NE(group, nullptr);
    const WORD count = group[2];
    const auto* entries = reinterpret_cast<const IconEntry*>(group + 3);
    std::vector<int> sizes;
    bool sixteenColours32 = false;
    for (WORD i = 0; i < count; ++i) {
        const IconEntry& e = entries[i];
        sizes.push_back(e.width ? e.width : 256);
        if (e.width == 32 && e.height == 32 && e.colours == 16 && e.bitCount == 4) sixteenColours32 = true;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
    EXPECT_TRUE(sixteenColours32);
}

}  // namespace
