// The preview and the timer dialog are windows of their own beside the main window, among another
// program's windows: the main window may cover them, minimizing it leaves them on the screen, and a
// capture leaves them there. After a capture the foreground stays where the user went.
#include <gtest/gtest.h>

#include <string>

#include "capture/frmSetTime.h"
#include "output/frmView.h"
#include "platform/Metrics.h"
#include "platform/OffScreen.h"
#include "tests/Fixtures.h"

namespace {

struct Modeless : test::NamedRow {
    HWND (*open)(frmCapture& f);
};

HWND OpenPreview(frmCapture& f) {
    test::Drag(f, 20, 20, 220, 160);
    f.cmdView_Click();
    return platform::Loaded<frmView>()->hWnd();
}
HWND OpenTimerDialog(frmCapture& f) {
    f.M_O_TIMER_Click();
    return platform::Loaded<frmSetTime>()->hWnd();
}

class ModelessForm : public testing::TestWithParam<Modeless> {};

TEST_P(ModelessForm, MayBeCoveredByTheMainWindowAndStaysWhenItIsMinimized) {
    test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    const HWND form = GetParam().open(f);
    test::Settle(100);

    EXPECT_EQ(GetWindow(form, GW_OWNER), nullptr);
    // A real click on the main window's caption, beside the form.
    RECT r = platform::OuterRect(f.hWnd());
    test::ClickAt(GetDesktopWindow(), r.left + 40, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    EXPECT_TRUE(test::RunUntil([&] { return GetForegroundWindow() == f.hWnd() && test::StandsAbove(f.hWnd(), form); }))
        << "the main window, clicked, stays beneath the form";

    // Its minimize button, as the user gives it.
    SendMessageW(f.hWnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    test::Settle(150);
    EXPECT_TRUE(IsIconic(f.hWnd()));
    EXPECT_TRUE(test::OnTheScreen(form)) << "the form went with the minimized main window";
    EXPECT_FALSE(IsIconic(form));
}

INSTANTIATE_TEST_SUITE_P(Table, ModelessForm,
                         testing::Values(Modeless{"the_preview", OpenPreview}, Modeless{"the_timer_dialog", OpenTimerDialog}),
                         test::CaseName());

// The form is the active window, with another program's window between it and the main window; it
// closes: the main window takes the foreground, not the program next down (where Wine hands it).
struct Closing : test::NamedRow {
    HWND (*open)(frmCapture& f);
    void (*close)(HWND form);
};

// A real click in the preview's client area closes it.
void ClickIntoIt(HWND form) {
    const RECT r = platform::ClientRect(form);
    test::ClickAt(form, r.right / 2, r.bottom / 2);
}
void CancelIt(HWND) { platform::Loaded<frmSetTime>()->cmdCancel_Click(); }

class ModelessFormClosing : public testing::TestWithParam<Closing> {};

TEST_P(ModelessFormClosing, GivesTheForegroundToTheMainWindowNotTheProgramBeneath) {
    // Left of the forms' places, over part of the main window.
    test::Neighbour neighbour(RECT{0, 0, 250, 700});
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    ASSERT_TRUE(test::ClickIntoTheMainWindow(f));
    const HWND form = GetParam().open(f);
    test::Settle(100);
    ASSERT_TRUE(neighbour.Activate());
    // A real click on the form's caption: it stands above the other program, which stands above the
    // main window.
    const RECT r = platform::OuterRect(form);
    test::ClickAt(GetDesktopWindow(), (r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    ASSERT_TRUE(test::RunUntil([&] { return GetForegroundWindow() == form; }));
    ASSERT_TRUE(test::StandsAbove(neighbour.hWnd(), f.hWnd()));

    GetParam().close(form);
    EXPECT_TRUE(test::RunUntil([&] { return !IsWindow(form); })) << "the form did not close";
    EXPECT_TRUE(test::RunUntil([&] { return GetForegroundWindow() == f.hWnd(); }))
        << "the foreground went to " << test::Describe(GetForegroundWindow());
}

INSTANTIATE_TEST_SUITE_P(Table, ModelessFormClosing,
                         testing::Values(Closing{"the_preview_clicked", OpenPreview, ClickIntoIt},
                                         Closing{"the_timer_dialog_cancelled", OpenTimerDialog, CancelIt}),
                         test::CaseName());

// The clipboard held, so the capture asks with a box while the main window is away; the user clicks
// the other program, then answers the box. The foreground stays with the other program.
TEST(AfterACapture, TheForegroundStaysWithTheProgramTheUserWentTo) {
    test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    ASSERT_TRUE(test::ClickIntoTheMainWindow(f));
    ASSERT_TRUE(test::RunUntil([&] { return GetForegroundWindow() == f.hWnd(); }));
    test::HeldClipboard holder;
    ASSERT_TRUE(holder.started());

    bool went = false;
    test::ModalScript script({
        [&] { went = neighbour.Activate(); },
        [&] { PostMessageW(FindWindowW(L"#32770", texts::kClipboardBusyTitle), WM_COMMAND, IDOK, 0); },
    });
    f.M_CAPTURE_Click();
    ASSERT_TRUE(script.finished());
    ASSERT_TRUE(went) << "the other program never took the foreground";
    test::Settle(200);
    EXPECT_TRUE(neighbour.IsForeground()) << "the capture took the foreground back from "
                                          << test::Describe(GetForegroundWindow());
    EXPECT_TRUE(test::OnTheScreen(f.hWnd()));
}

// Sends the window a DPI change (with `suggested`) the moment it has left the screen for a capture.
class DpiChangeWhileAway {
public:
    DpiChangeWhileAway(HWND window, int dpi, RECT suggested) : window_(window), dpi_(dpi), suggested_(suggested) {
        current = this;
        original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~DpiChangeWhileAway() {
        if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        current = nullptr;
    }
    bool told = false;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        DpiChangeWhileAway* self = current;
        const LRESULT result = CallWindowProcW(self->original_, h, m, w, l);
        if (m == WM_WINDOWPOSCHANGED && !self->told && IsWindowVisible(h) && !test::OnTheScreen(h)) {
            self->told = true;
            SendMessageW(h, platform::kDpiChanged, MAKEWPARAM(self->dpi_, self->dpi_),
                         reinterpret_cast<LPARAM>(&self->suggested_));
        }
        return result;
    }
    static inline DpiChangeWhileAway* current = nullptr;
    HWND window_;
    int dpi_;
    RECT suggested_;
    WNDPROC original_;
};

// The system tells the main window of a new DPI while it is away for a capture: it comes back where
// it was, then takes the new DPI and the place the system suggested.
TEST(AfterACapture, ADpiChangeToldWhileAwayIsApplied) {
    test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    test::Settle(100);
    const int after = f.Dpi() == 96 ? 144 : 96;
    RECT suggested = platform::OuterRect(f.hWnd());
    suggested.right += 40;
    suggested.bottom += 30;
    {
        DpiChangeWhileAway system(f.hWnd(), after, suggested);
        f.M_CAPTURE_Click();
        ASSERT_TRUE(system.told) << "the capture never took the window away";
    }
    test::Settle(100);
    EXPECT_EQ(f.Dpi(), after) << "the DPI change was dropped";
    RECT now = platform::OuterRect(f.hWnd());
    EXPECT_TRUE(EqualRect(&now, &suggested)) << "the window takes the place the system suggested";
    EXPECT_TRUE(test::OnTheScreen(f.hWnd()));
    EXPECT_TRUE(test::ShowsThePattern(test::Snapshot(f.picDisplay)));
}

}  // namespace
