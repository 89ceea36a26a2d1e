// Every window, message box and capture gives back every handle it took, however often it is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/Gdi.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/OpenAndClose.h"

namespace platform {
void PrintTo(const HandleCounts& c, std::ostream* os) { *os << "GDI " << c.gdi << ", USER " << c.user; }
}  // namespace platform

namespace {

using platform::HandleCounts;

// Whether an icon handle still names a live icon.
bool IconAlive(HICON h) {
    ICONINFO info{};
    if (!h || !GetIconInfo(h, &info)) return false;
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return true;
}

// The icons a window shows on its caption and task-bar button.
std::vector<HICON> IconsOf(HWND w) {
    std::vector<HICON> icons;
    for (WPARAM which : {ICON_BIG, ICON_SMALL})
        if (auto h = reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, which, 0))) icons.push_back(h);
    return icons;
}

// One way in and out of a window, as the program takes it: a window's recipe, or a capture.
struct WindowCase : test::NamedRow {
    const test::WindowRecipe* recipe;  // nullptr: a capture
    int rounds = 200;
    bool neighbour = false;  // another program's window beside ours, as a capture meets it
};

const WindowCase kWindows[] = {
    {"save_as", &test::kSaveAs},
    {"timer_dialog", &test::kTimerDialog},
    {"about_box", &test::kAboutBox},
    {"preview", &test::kPreview},
    // The screen's DC, taken for the copy and for the look that waits until the window has gone.
    {"capture", nullptr,
     20,  // a capture waits for the window to leave the screen
     true},
    {"message_box", &test::kMessageBox,
     50},  // a box takes Wine a sixth of a second to show and close
};

// Opens and closes the case's window once; returns the icons it showed, when it is a form of ours.
std::vector<HICON> OpenAndClose(const WindowCase& c, frmCapture& f) {
    if (!c.recipe) {
        f.M_CAPTURE_Click();
        return {};
    }
    std::vector<HICON> icons;
    test::OpenAndClose(*c.recipe, f, [&](HWND window) {
        const auto& forms = platform::LoadedForms();
        if (std::any_of(forms.begin(), forms.end(), [&](platform::Form* form) { return form->hWnd() == window; }))
            icons = IconsOf(window);
    });
    return icons;
}

class Handles : public testing::TestWithParam<WindowCase> {};

TEST_P(Handles, StayFlatOverManyOpeningsAndEveryIconIsGivenBack) {
    const WindowCase& c = GetParam();
    frmCapture& f = test::StartMainWindow();
    std::optional<test::Neighbour> neighbour;
    if (c.neighbour) {
        neighbour.emplace(RECT{700, 500, 900, 700});
        ASSERT_TRUE(neighbour->started());
        SetForegroundWindow(f.hWnd());
    }
    auto round = [&] {
        const std::vector<HICON> icons = OpenAndClose(c, f);
        platform::CollectUnloadedForms();  // as the program's message loop does after each message
        // Counted with the main window wholly painted: a scroll bar keeps how it last drew itself,
        // made as it paints, so a repaint still pending would leave that out of one count only.
        RedrawWindow(f.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return icons;
    };
    // The first opening fills what lasts the whole run: the window class, cached brushes and icons.
    for (HICON h : round()) EXPECT_FALSE(IconAlive(h)) << "an icon of the closed window is still alive";
    const HandleCounts held = platform::HeldHandles(), system = platform::SystemHandles();

    std::vector<HICON> last;
    for (int i = 0; i < c.rounds; ++i) last = round();
    for (HICON h : last) EXPECT_FALSE(IconAlive(h)) << "an icon of the closed window is still alive";

    const HandleCounts heldAfter = platform::HeldHandles(), systemAfter = platform::SystemHandles();
    std::printf("%s, %d rounds: held GDI %ld -> %ld, USER %ld -> %ld; system GDI %ld -> %ld, USER %ld -> %ld\n",
                c.name, c.rounds, held.gdi, heldAfter.gdi, held.user, heldAfter.user, system.gdi, systemAfter.gdi,
                system.user, systemAfter.user);
    EXPECT_EQ(heldAfter, held);
    // The system's figures, where it gives them (Wine does not), may move by what it caches itself
    // (a theme, a font), but not by anything per opening.
    if (system.gdi || system.user) {
        EXPECT_LE(systemAfter.gdi, system.gdi + 20);
        EXPECT_LE(systemAfter.user, system.user + 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Handles, testing::ValuesIn(kWindows),
                         test::CaseName());

}  // namespace
