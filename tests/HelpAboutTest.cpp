// Help requests, the About box and the stored pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/frmAbout.h"
#include "platform/PackedArt.h"
#include "tests/Fixtures.h"

using platform::Loaded;

namespace {

struct HelpRequest {
    HWND owner;
    std::string file;
    unsigned command;
    ULONG_PTR data;
    bool ownerAlive, programEnded;
    bool operator==(const HelpRequest&) const = default;
};

// Stands in for the help viewer for the length of a test.
class HelpViewer {
public:
    HelpViewer() {
        platform::SimulateHelp([this](HWND owner, const char* file, unsigned command, ULONG_PTR data) {
            requests.push_back({owner, file, command, data, IsWindow(owner) != FALSE, platform::ProgramEnded()});
        });
    }
    ~HelpViewer() { platform::SimulateHelp({}); }
    std::vector<HelpRequest> requests;
};

TEST(Help, TheHelpCommandAsksForTheContentsEachTimeAndDoesNothingElse) {
    frmCapture& f = test::StartMainWindow();
    HelpViewer viewer;
    f.M_H_HELP_Click();
    f.M_H_HELP_Click();
    const HelpRequest contents{f.hWnd(), "VISTREL.HLP", HELP_CONTENTS, 0, true, false};
    EXPECT_EQ(HELP_CONTENTS, 3u);
    EXPECT_EQ(viewer.requests, (std::vector<HelpRequest>{contents, contents}));
    EXPECT_EQ(f.Caption(), texts::kProductTitle);
    EXPECT_EQ(platform::LoadedForms().size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(f.hWnd()));
}

TEST(Help, ClosingTheMainWindowTellsTheViewerToQuitBeforeTheProgramEnds) {
    frmCapture& f = test::StartMainWindow();
    HWND main = f.hWnd();
    HelpViewer viewer;
    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box, without help ever opened
    EXPECT_EQ(HELP_QUIT, 2u);
    EXPECT_EQ(viewer.requests, (std::vector<HelpRequest>{{main, "VISTREL.HLP", HELP_QUIT, 0, true, false}}));
    EXPECT_TRUE(platform::ProgramEnded());
    EXPECT_FALSE(IsWindow(main));
}

// The viewer finds the file itself: both requests name it bare, with the process standing in a
// directory of its own, never as a path built from there or from the program's folder.
TEST(Help, NamesTheFileWithoutADirectoryWhereverTheProcessStands) {
    test::TempDir elsewhere;
    test::CurrentDirectory moved(elsewhere.path());
    frmCapture& f = test::StartMainWindow();
    HelpViewer viewer;
    f.M_H_HELP_Click();
    SendMessageW(f.hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(viewer.requests.size(), 2u);
    for (const HelpRequest& r : viewer.requests) EXPECT_EQ(r.file, "VISTREL.HLP") << "command " << r.command;
}

// Runs each step once, in order, from inside whatever message loop the test thread is in
// (a modal form's), a few timer periods apart so that posted input is handled in between.
class InsideModalLoop {
public:
    explicit InsideModalLoop(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
        current = this;
        timer_ = SetTimer(nullptr, 0, 50, &Proc);
    }
    ~InsideModalLoop() {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }
    bool done() const { return next_ == steps_.size(); }

private:
    static void CALLBACK Proc(HWND, UINT, UINT_PTR, DWORD) {
        InsideModalLoop* self = current;
        if (!self || self->running_) return;
        if (self->next_ < self->steps_.size()) {
            self->running_ = true;
            self->steps_[self->next_++]();
            self->running_ = false;
        } else if (frmAbout* a = Loaded<frmAbout>()) {
            ADD_FAILURE() << "the About box is still open after the last step";
            a->Unload();  // do not hang the test
        }
    }
    static inline InsideModalLoop* current = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool running_ = false;
    UINT_PTR timer_ = 0;
};

// Marks a pixel that the screen does not show of a window (covered by a child, or cut off by a parent).
constexpr uint32_t kNotShown = 0xFF000000;

// How many pixels differ where a surface shows a picture from the top-left corner, cut off at the
// client area; -1 when there is nothing to compare.
int PixelsUnlike(const platform::Picture& picture, const test::Pixels& shown) {
    const platform::Bitmap* b = picture.bitmap();
    if (!b || b->empty() || shown.width == 0 || shown.height == 0) return -1;
    int wrong = 0, compared = 0;
    for (int y = 0; y < std::min(b->height(), shown.height); ++y)
        for (int x = 0; x < std::min(b->width(), shown.width); ++x) {
            if (shown.at(x, y) == kNotShown) continue;
            ++compared;
            if ((shown.at(x, y) & 0xFFFFFF) != (b->pixel(x, y) & 0xFFFFFF)) ++wrong;
        }
    return compared ? wrong : -1;
}

// What the screen shows of a window's client area; kNotShown where it is hidden.
test::Pixels OnScreen(HWND hwnd) {
    test::WaitForScreenUpdate();
    test::Pixels shown = test::ClientPixels(hwnd);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // Screen coordinates of what shows: the client area within every parent's, less visible children.
    auto clientOnScreen = [](HWND h) {
        RECT r;
        GetClientRect(h, &r);
        MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT shows = clientOnScreen(hwnd);
    for (HWND p = GetParent(hwnd); p; p = GetParent(p)) {
        const RECT outer = clientOnScreen(p);
        IntersectRect(&shows, &shows, &outer);
    }
    std::vector<RECT> covered;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c)) {
            RECT r;
            GetWindowRect(c, &r);
            covered.push_back(r);
        }
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const POINT at{origin.x + x, origin.y + y};
            bool hidden = !PtInRect(&shows, at);
            for (const RECT& r : covered) hidden = hidden || PtInRect(&r, at);
            if (hidden) shown.data[static_cast<size_t>(y) * shown.width + x] = kNotShown;
        }
    return shown;
}

enum class AboutClose { OkButton, EnterOnOk, TitleBar };
struct AboutCase : test::NamedRow {
    AboutClose how;
};

class AboutBox : public testing::TestWithParam<AboutCase> {};

TEST_P(AboutBox, ShowsModallyAtItsPlaceWithItsPictureAndEscDoesNothing) {
    frmCapture& f = test::StartMainWindow();
    const platform::Picture picture = platform::LoadPictureResource(IDB_ABOUT, test::Dpi());
    ASSERT_FALSE(picture.IsEmpty());
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        HWND about = nullptr;
        InsideModalLoop steps({
            [&] {
                frmAbout* a = Loaded<frmAbout>();
                ASSERT_NE(a, nullptr);
                about = a->hWnd();
                EXPECT_TRUE(a->Visible());
                EXPECT_EQ(a->Caption(), L"Vistrel - About");
                RECT r{}, client{}, ok{};
                GetWindowRect(about, &r);
                EXPECT_EQ(r.left, test::Px(1500));
                EXPECT_EQ(r.top, test::Px(2205));
                // The stored size is the client area's: only so does the OK button fit in.
                GetClientRect(about, &client);
                EXPECT_EQ(client.right, test::Px(4785));
                EXPECT_EQ(client.bottom, test::Px(3210));
                GetWindowRect(a->cmdOK.hWnd(), &ok);
                MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&ok), 2);
                EXPECT_EQ(ok.left, test::Px(3720));
                EXPECT_EQ(ok.top, test::Px(2580));
                EXPECT_LE(ok.right, client.right);
                EXPECT_LE(ok.bottom, client.bottom);
                const LONG style = GetWindowLongW(about, GWL_STYLE);
                EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
                EXPECT_FALSE(IsWindowEnabled(f.hWnd())) << "the other windows take no input";
                EXPECT_EQ(GetFocus(), a->cmdOK.hWnd());
                EXPECT_EQ(a->cmdOK.Caption(), L"OK");
                EXPECT_EQ(PixelsUnlike(picture, test::Snapshot(*a)), 0);
                EXPECT_EQ(PixelsUnlike(picture, OnScreen(about)), 0) << "the picture reaches the screen";
                PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
            },
            [&] {
                frmAbout* a = Loaded<frmAbout>();
                ASSERT_NE(a, nullptr) << "Esc closed the About box";
                EXPECT_TRUE(a->Visible());
                // Moved away, it must still open at its place the next time.
                SetWindowPos(about, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                switch (GetParam().how) {
                    case AboutClose::OkButton: SendMessageW(a->cmdOK.hWnd(), BM_CLICK, 0, 0); break;
                    case AboutClose::EnterOnOk: PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); break;
                    case AboutClose::TitleBar: PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0); break;
                }
            },
        });
        f.M_H_ABOUT_Click();  // returns once the box is unloaded
        EXPECT_TRUE(steps.done());
        EXPECT_EQ(Loaded<frmAbout>(), nullptr);
        EXPECT_FALSE(IsWindow(about));
        EXPECT_TRUE(IsWindowEnabled(f.hWnd()));
        EXPECT_EQ(GetActiveWindow(), f.hWnd()) << "the main window takes the keys again";
    }
}

INSTANTIATE_TEST_SUITE_P(Closing, AboutBox,
                         testing::Values(AboutCase{"ok_button", AboutClose::OkButton},
                                         AboutCase{"enter_on_ok", AboutClose::EnterOnOk},
                                         AboutCase{"title_bar", AboutClose::TitleBar}),
                         test::CaseName());

struct StoredPicture : test::NamedRow {
    int id;
    int width, height;
    int dpi;  // the rendering LoadPictureResource gives for this DPI
};

class Pictures : public testing::TestWithParam<StoredPicture> {};

TEST_P(Pictures, AreStoredAt8BitsPerPixelInTheirSize) {
    const StoredPicture& p = GetParam();
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(p.id), reinterpret_cast<LPCWSTR>(RT_RCDATA));
    ASSERT_NE(res, nullptr);
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, res)));
    ASSERT_NE(data, nullptr);
    const std::span<const uint8_t> art(data, SizeofResource(nullptr, res));
    EXPECT_EQ(platform::PackedArtSize(art).width, p.width);
    EXPECT_EQ(platform::PackedArtSize(art).height, p.height);
    // One byte an index: at most 256 colours.
    ASSERT_GE(art.size(), 10u);
    const unsigned colours = art[8] | art[9] << 8;
    EXPECT_GE(colours, 1u);
    EXPECT_LE(colours, 256u);
    const platform::Picture loaded = platform::LoadPictureResource(p.id % 100 + 100, p.dpi);
    EXPECT_EQ(loaded.Width(), p.width);
    EXPECT_EQ(loaded.Height(), p.height);
}

// Drawn for 96 DPI at the sizes designed, and again larger for 120, 144 and 192 DPI; a DPI between
// takes the rendering below it.
INSTANTIATE_TEST_SUITE_P(Resources, Pictures,
                         testing::Values(StoredPicture{"picture1", IDB_PICTURE1, 80, 98, 96},
                                         StoredPicture{"about", IDB_ABOUT, 320, 213, 96},
                                         StoredPicture{"picture1_120", IDB_PICTURE1_120, 100, 122, 120},
                                         StoredPicture{"about_120", IDB_ABOUT_120, 400, 266, 120},
                                         StoredPicture{"picture1_144", IDB_PICTURE1_144, 120, 147, 168},
                                         StoredPicture{"about_144", IDB_ABOUT_144, 480, 320, 144},
                                         StoredPicture{"picture1_192", IDB_PICTURE1_192, 160, 196, 192},
                                         StoredPicture{"about_192", IDB_ABOUT_192, 640, 426, 240}),
                         test::CaseName());

TEST(MainWindow, Picture1ShowsItsPictureFromTheTopLeftCorner) {
    frmCapture& f = test::StartMainWindow();
    const platform::Picture picture = platform::LoadPictureResource(IDB_PICTURE1, test::Dpi());
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(PixelsUnlike(picture, test::Snapshot(f.Picture1)), 0);
    EXPECT_EQ(PixelsUnlike(picture, OnScreen(f.Picture1.hWnd())), 0);
    // The window opens with room for the whole column: its stored size is the client area's.
    RECT client{}, box{};
    GetClientRect(f.hWnd(), &client);
    EXPECT_EQ(client.right, test::Px(5220));
    EXPECT_EQ(client.bottom, test::Px(2940));
    GetWindowRect(f.Picture1.hWnd(), &box);
    MapWindowPoints(nullptr, f.hWnd(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_LE(box.bottom, client.bottom);
}

}  // namespace
