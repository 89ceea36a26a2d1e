// Capturing the screen into the display picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/frmFile.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "tests/Fixtures.h"

namespace {

// A failed open gives a marker string, so a comparison with the expected text fails and shows the
// cause. With no Unicode text on the clipboard the result is empty. The memory still belongs to
// the clipboard: the text is copied out while the block is locked, and nothing is freed here.
std::wstring GetText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(mem));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    return text;
}

TEST(Capture, CopiesTheWholeScreenPixelForPixelWithoutTheMainWindow) {
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    // The main window lies over the pattern; the capture must see what is beneath it.
    SetWindowPos(f.hWnd(), HWND_TOP, 40, 30, 500, 400, SWP_SHOWWINDOW);
    test::Settle(200);

    f.M_CAPTURE_Click();
    EXPECT_TRUE(f.Visible());
    const test::Pixels image = test::Snapshot(f.picDisplay);
    ASSERT_EQ(image.width, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(image.height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(test::ShowsThePattern(image));
}

TEST(Capture, WithNoMonitorListedTakesTheDesktopAsOneAndShowsIt) {
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 40, 30, 500, 400, SWP_SHOWWINDOW);
    test::Settle(200);

    // A system that enumerates no monitor: the screen is still there, and so is every pixel of it.
    const std::vector<RECT> none;
    platform::Screen::SimulateMonitorList(&none);
    f.M_CAPTURE_Click();
    platform::Screen::SimulateMonitorList(nullptr);
    platform::Screen::Read();
    const test::Pixels image = test::Snapshot(f.picDisplay);
    ASSERT_EQ(image.width, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(image.height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(test::ShowsThePattern(image)) << "not painted black as off every monitor";
}

TEST(Capture, InSelectionModeKeepsTheModeAndEmptiesTheSelection) {
    frmCapture& f = test::StartMainWindow();
    test::Drag(f, 10, 10, 50, 40);
    f.M_CAPTURE_Click();
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_TRUE(f.cmdView.Enabled());
    // The bitwise OR is 0 only when all four coordinates are 0, so a single leftover such as 40
    // would show up in it.
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
}

TEST(Capture, LeavesTheMainWindowActiveWithTheFocusWhereItWas) {
    frmCapture& f = test::StartMainWindow();
    SetActiveWindow(f.hWnd());
    SetFocus(f.chkAll.hWnd());
    f.M_CAPTURE_Click();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(GetActiveWindow(), f.hWnd());
    EXPECT_EQ(GetFocus(), f.chkAll.hWnd());
}

TEST(Capture, LeavesTheClipboardAsItWas) {
    test::StartMainWindow();
    test::PutClipboardText(L"kept across a capture");
    // Windows raises this number when the clipboard's contents change. It is read after the test's
    // own text went in, so a capture that overwrote the clipboard and then put the same text back
    // would pass the text comparison but fail on the number.
    const DWORD sequence = GetClipboardSequenceNumber();
    platform::Loaded<frmCapture>()->M_CAPTURE_Click();
    EXPECT_EQ(GetText(), L"kept across a capture");
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence) << "nothing may be written to the clipboard";
}

TEST(Capture, WithTheClipboardHeldElsewhereReportsItAndKeepsThePictureWithoutItsOutline) {
    frmCapture& f = test::StartMainWindow();
    test::PutClipboardText(L"before");
    test::PaintPattern(f.picDisplay);
    // Taken before the drag, so this is the picture without a selection outline.
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    test::Drag(f, 10, 10, 60, 50);
    // If the drag drew nothing, the final comparison with the picture would prove nothing about
    // erasing the outline.
    ASSERT_NE(test::Snapshot(f.picDisplay), picture);

    test::HeldClipboard holder;
    ASSERT_TRUE(holder.started());
    bool awayDuringBox = false;
    {
        // The callback samples the window's place while the box is up; after M_CAPTURE_Click
        // returns, the window is expected to be back.
        test::MessageBoxWatcher watcher(L"Error", IDOK, [&] { awayDuringBox = !test::OnTheScreen(f.hWnd()); });
        f.M_CAPTURE_Click();
        ASSERT_TRUE(watcher.seen());
        EXPECT_EQ(watcher.text(), texts::kClipboardBusy);
        EXPECT_TRUE(watcher.hasIcon(IDI_EXCLAMATION));
        EXPECT_EQ(watcher.buttons(), std::vector<int>{IDOK});
    }
    EXPECT_TRUE(awayDuringBox);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(test::Snapshot(f.picDisplay), picture);
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
}

// The main window's state as the user left it, and the state it has after a capture hid and showed it.
struct StateCase : test::NamedRow {
    int show;   // ShowWindow command the user's click amounts to
    int state;  // WindowState: 0 normal, 1 minimized, 2 maximized
};

const StateCase kStates[] = {
    {"normal", SW_SHOWNORMAL, 0},
    {"minimized", SW_MINIMIZE, 1},
    {"maximized", SW_MAXIMIZE, 2},
};

class CaptureKeeps : public testing::TestWithParam<StateCase> {};

TEST_P(CaptureKeeps, TheWindowStateTheUserLeftTheMainWindowIn) {
    frmCapture& f = test::StartMainWindow();
    ShowWindow(f.hWnd(), GetParam().show);
    test::Settle(50);
    // If ShowWindow had not taken effect, the comparison after the capture would not show that
    // this state was kept.
    ASSERT_EQ(f.WindowState(), GetParam().state);
    f.M_CAPTURE_Click();
    test::Settle(50);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.WindowState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(States, CaptureKeeps, testing::ValuesIn(kStates),
                         test::CaseName());

// A system without the memory for a picture of the screen's size, and a desktop simulated smaller,
// for the length of a test.
class NoMemoryForTheScreen {
public:
    NoMemoryForTheScreen(int width, int height) {
        platform::SimulateBitmapFaults([=](int w, int h) { return w == width && h == height; });
    }
    ~NoMemoryForTheScreen() {
        platform::SimulateBitmapFaults(nullptr);
        platform::Screen::Simulate(0, 0, 0);
    }
};

// What the display holds when a capture finds no memory for the screen's picture.
struct NoMemoryCase : test::NamedRow {
    bool pictureBefore;  // a picture of a smaller desktop, the pattern; else the empty display after start
};
const NoMemoryCase kNoMemoryCases[] = {{"after_start", false}, {"over_a_smaller_picture", true}};

class CaptureWithoutMemory : public testing::TestWithParam<NoMemoryCase> {};

TEST_P(CaptureWithoutMemory, SaysSoKeepsThePictureItHadAndSaveAsWritesNoOther) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    const NoMemoryForTheScreen noMemory(width, height);
    if (GetParam().pictureBefore) platform::Screen::Simulate(width / 2, height / 2, test::TwipsPerPixel());
    frmCapture& f = test::StartMainWindow();
    test::Pixels before;
    if (GetParam().pictureBefore) {
        test::PaintPattern(f.picDisplay);
        before = test::Snapshot(f.picDisplay);
        ASSERT_EQ(before.width, width / 2);
        platform::Screen::Simulate(0, 0, 0);
    }
    {
        test::MessageBoxWatcher watcher(texts::kCannotCaptureTitle, IDOK);
        f.M_CAPTURE_Click();
        ASSERT_TRUE(watcher.seen()) << "a capture without its picture must say so";
        EXPECT_EQ(watcher.text(), texts::CannotCapture(platform::messages::NoMemoryForPicture(width, height)));
        EXPECT_TRUE(watcher.hasIcon(IDI_EXCLAMATION));
        EXPECT_EQ(watcher.buttons(), std::vector<int>{IDOK});
    }
    EXPECT_TRUE(f.Visible());
    test::Settle(50);
    if (GetParam().pictureBefore) {
        const RECT corner{0, 0, 64, 64};
        EXPECT_EQ(test::ClientPixels(f.picDisplay.hWnd(), corner, test::ReadFrom::Window), test::Cut(before, 0, 0, 64, 64))
            << "the display shows the picture it had";
    } else {
        EXPECT_FALSE(f.picDisplay.ImageHeld()) << "the display stays empty, its pixels never made";
    }

    // Save As writes no picture that is not of the screen; it says why, as for a selection too large.
    test::TempDir tmp;
    const std::wstring path = tmp / L"after.bmp";
    test::MessageBoxWatcher saveBox(texts::kProductTitle, IDOK);
    auto script = test::ModalScript({[path] {
        frmFile& d = *platform::Loaded<frmFile>();
        d.txtFile.SetText(path);
        d.cmdOK_Click();
    }});
    f.M_F_SAVE_Click();
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(saveBox.seen());
    EXPECT_EQ(saveBox.text(), texts::CannotWrite(path, platform::messages::NoMemoryForPicture(width, height)));
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureWithoutMemory, testing::ValuesIn(kNoMemoryCases), test::CaseName());

}  // namespace
