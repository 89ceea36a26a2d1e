// Among another program's windows: whenever one of our dialogs or message boxes closes, however the
// user closes it, the form that opened it is the foreground window again, above the other program,
// with the keyboard focus where it was, and the next key the user types reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/frmFile.h"
#include "tests/Fixtures.h"

namespace {

using test::User;

// What the steps share: the windows they look at and those they found on the way.
struct Scene {
    HWND main, hsb, neighbour;
    HWND dialog = nullptr, box = nullptr;
};

using Steps = std::vector<User::Step>;

// The user is back in `opener` once `gone` has left the screen: it is the foreground window, above
// the other program, and the keyboard focus is on `focus`.
User::Step BackIn(HWND* opener, HWND focus, HWND* gone, HWND neighbour) {
    return [=](User& u) {
        u.WaitUntil([&] { return !IsWindowVisible(*gone); }, "the closed window to leave the screen");
        const bool front = u.WaitUntil([&] { return GetForegroundWindow() == *opener; },
                                       "the opener " + test::Describe(*opener) + " in the foreground", 2000);
        if (!front) u.Note("the foreground is " + test::Describe(GetForegroundWindow()));
        if (!test::StandsAbove(*opener, neighbour)) u.Note("the other program's window stands above the opener");
        if (!u.WaitUntil([&] { return u.FocusOfTheTest() == focus; }, "the focus back where it was", 2000))
            u.Note("the focus is on " + test::Describe(u.FocusOfTheTest()));
    };
}

// The next real key reaches the main window: Right scrolls the picture.
User::Step RightScrolls(const Scene& s) {
    return [&s](User& u) {
        const int before = GetScrollPos(s.hsb, SB_CTL);
        u.Key(VK_RIGHT);
        u.WaitUntil([&] { return GetScrollPos(s.hsb, SB_CTL) != before; }, "Right to scroll the picture");
    };
}

// The main window's part: back in it with the focus on the scroll bar, and a key reaches it.
Steps BackInMain(Scene& s, HWND* gone) {
    return {BackIn(&s.main, s.hsb, gone, s.neighbour), RightScrolls(s)};
}

Steps Then(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Steps that find a window and act on it.
User::Step Find(HWND* into, const wchar_t* cls, const wchar_t* caption) {
    return [=](User& u) { *into = u.WaitForWindow(cls, caption); };
}
User::Step ClickButton(HWND* in, const wchar_t* text) {
    return [=](User& u) { u.Click(u.Child(*in, L"Button", text)); };
}
User::Step ClickBoxButton(HWND* box, int id) {
    return [=](User& u) {
        HWND b = GetDlgItem(*box, id);
        if (!b) u.Note("the box has no button " + std::to_string(id));
        u.Click(b);
    };
}
User::Step CloseBox(HWND* window) {
    return [=](User& u) { u.ClickCloseBox(*window); };
}
User::Step Press(WORD key) {
    return [=](User& u) { u.Key(key); };
}
// Typing into the Save-As dialog's text box: a click into it, then the text (set whole, as typing
// it over the selection would leave it).
User::Step TypePath(HWND* dialog, const wchar_t* text) {
    return [=](User& u) {
        HWND edit = u.Child(*dialog, L"Edit", nullptr);
        u.Click(edit);
        if (edit) SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    };
}
User::Step DoubleClickFile(HWND* dialog, const wchar_t* name) {
    return [=](User& u) {
        for (HWND list = FindWindowExW(*dialog, nullptr, L"ListBox", nullptr); list;
             list = FindWindowExW(*dialog, list, L"ListBox", nullptr)) {
            const LRESULT i = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(name));
            if (i == LB_ERR) continue;
            RECT r{};
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            u.DoubleClick(list, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            return;
        }
        u.Note("no file list holds the file");
    };
}

constexpr wchar_t kForm[] = L"VistrelWindow";
constexpr wchar_t kBox[] = L"#32770";
constexpr wchar_t kAbout[] = L"Vistrel - About";
constexpr wchar_t kSaveAs[] = L"名前を付けて保存";
constexpr wchar_t kTimer[] = L"Timer";
constexpr wchar_t kPreview[] = L"プレビュー";
constexpr wchar_t kCancel[] = L"ｷｬﾝｾﾙ";
constexpr const wchar_t* kQuestion = texts::kConfirmNameTitle;

struct Closing : test::NamedRow {
    std::function<void(frmCapture&)> open;  // returns once a modal form or box has closed
    std::function<Steps(Scene&)> steps;
};

void About(frmCapture& f) { f.M_H_ABOUT_Click(); }
void SaveAs(frmCapture& f) { f.M_F_SAVE_Click(); }
void Timer(frmCapture& f) { f.M_O_TIMER_Click(); }
void Message(frmCapture&) { platform::MsgBox(L"a message", MB_ICONEXCLAMATION); }
void CaptureWithClipboardHeld(frmCapture& f) {
    test::HeldClipboard holder;
    if (holder.started()) f.M_CAPTURE_Click();
}
void Preview(frmCapture& f) {
    test::Drag(f, 10, 20, 210, 120);
    f.cmdView_Click();
}

// A window of ours found by its caption, then closed by `how`, then back in the main window.
std::function<Steps(Scene&)> Closes(const wchar_t* cls, const wchar_t* caption, std::function<User::Step(HWND*)> how) {
    return [=](Scene& s) { return Then({Find(&s.dialog, cls, caption), how(&s.dialog)}, BackInMain(s, &s.dialog)); };
}
std::function<User::Step(HWND*)> Button(const wchar_t* text) {
    return [=](HWND* w) { return ClickButton(w, text); };
}
std::function<User::Step(HWND*)> BoxButton(int id) {
    return [=](HWND* w) { return ClickBoxButton(w, id); };
}
std::function<User::Step(HWND*)> Key(WORD key) {
    return [=](HWND*) { return Press(key); };
}
std::function<User::Step(HWND*)> TheCloseBox() {
    return [](HWND* w) { return CloseBox(w); };
}
std::function<User::Step(HWND*)> ClientClick() {
    return [](HWND* w) { return User::Step([=](User& u) { u.Click(*w); }); };
}

// The Save-As dialog, then a box it leads to, answered by `answer`; back in the main window.
std::function<Steps(Scene&)> SaveAsThenBox(std::vector<std::function<User::Step(HWND*)>> inDialog,
                                           const wchar_t* boxTitle, std::function<User::Step(HWND*)> answer) {
    return [=](Scene& s) {
        Steps steps{Find(&s.dialog, kForm, kSaveAs)};
        for (const auto& act : inDialog) steps.push_back(act(&s.dialog));
        steps.push_back(Find(&s.box, kBox, boxTitle));
        steps.push_back(answer(&s.box));
        return Then(steps, BackInMain(s, &s.box));
    };
}
std::function<User::Step(HWND*)> Typed(const wchar_t* text) {
    return [=](HWND* w) { return TypePath(w, text); };
}

const Closing kClosings[] = {
    {"about_ok_clicked", About, Closes(kForm, kAbout, Button(L"OK"))},
    {"about_enter", About, Closes(kForm, kAbout, Key(VK_RETURN))},
    {"about_close_box", About, Closes(kForm, kAbout, TheCloseBox())},
    {"save_as_cancel_clicked", SaveAs, Closes(kForm, kSaveAs, Button(kCancel))},
    {"save_as_esc", SaveAs, Closes(kForm, kSaveAs, Key(VK_ESCAPE))},
    {"save_as_close_box", SaveAs, Closes(kForm, kSaveAs, TheCloseBox())},
    {"save_as_ok_clicked", SaveAs,
     [](Scene& s) {
         return Then({Find(&s.dialog, kForm, kSaveAs), TypePath(&s.dialog, L"clicked.bmp"), ClickButton(&s.dialog, L"OK")},
                     BackInMain(s, &s.dialog));
     }},
    {"save_as_typed_and_enter", SaveAs,
     [](Scene& s) {
         return Then({Find(&s.dialog, kForm, kSaveAs), TypePath(&s.dialog, L"typed.bmp"), Press(VK_RETURN)},
                     BackInMain(s, &s.dialog));
     }},
    {"save_as_file_double_clicked", SaveAs,
     [](Scene& s) {
         return Then({Find(&s.dialog, kForm, kSaveAs), DoubleClickFile(&s.dialog, L"a.bmp")}, BackInMain(s, &s.dialog));
     }},
    {"name_question_yes", SaveAs, SaveAsThenBox({Typed(L"shot"), Key(VK_RETURN)}, kQuestion, BoxButton(IDYES))},
    // No keeps the dialog open: the user is back in it, at the text box, and Enter there accepts.
    {"name_question_no", SaveAs,
     [](Scene& s) {
         return Then({Find(&s.dialog, kForm, kSaveAs), TypePath(&s.dialog, L"shot"), Press(VK_RETURN),
                      Find(&s.box, kBox, kQuestion), ClickBoxButton(&s.box, IDNO),
                      [&s](User& u) {
                          BackIn(&s.dialog, FindWindowExW(s.dialog, nullptr, L"Edit", nullptr), &s.box,
                                 s.neighbour)(u);
                      },
                      Press(VK_RETURN)},
                     BackInMain(s, &s.dialog));
     }},
    {"write_failure_ok_clicked", SaveAs,
     SaveAsThenBox({Typed(L"missing\\x.bmp"), Key(VK_RETURN)}, texts::kProductTitle, BoxButton(IDOK))},
    {"write_failure_esc", SaveAs, SaveAsThenBox({Typed(L"missing\\x.bmp"), Key(VK_RETURN)}, texts::kProductTitle, Key(VK_ESCAPE))},
    {"write_failure_close_box", SaveAs,
     SaveAsThenBox({Typed(L"missing\\x.bmp"), Key(VK_RETURN)}, texts::kProductTitle, TheCloseBox())},
    {"message_box_ok_clicked", Message, Closes(kBox, texts::kProductTitle, BoxButton(IDOK))},
    {"message_box_enter", Message, Closes(kBox, texts::kProductTitle, Key(VK_RETURN))},
    {"timer_ok_clicked", Timer, Closes(kForm, kTimer, Button(L"OK"))},
    {"timer_cancel_clicked", Timer, Closes(kForm, kTimer, Button(kCancel))},
    {"timer_esc", Timer, Closes(kForm, kTimer, Key(VK_ESCAPE))},
    {"timer_close_box", Timer, Closes(kForm, kTimer, TheCloseBox())},
    {"clipboard_box_ok_clicked", CaptureWithClipboardHeld, Closes(kBox, L"Error", BoxButton(IDOK))},
    {"preview_clicked_away", Preview, Closes(kForm, kPreview, ClientClick())},
};

// The main window started beside the other program, and the user back in it from there.
void ComeBackFromTheNeighbour(frmCapture& f, const test::Neighbour& neighbour) {
    ASSERT_TRUE(neighbour.started());
    SetForegroundWindow(f.hWnd());
    ASSERT_TRUE(test::RunUntil([&] { return GetForegroundWindow() == f.hWnd(); }));
    test::Settle(100);
    ASSERT_TRUE(test::StandsAbove(f.hWnd(), neighbour.hWnd()));
    ASSERT_EQ(GetFocus(), f.hsbDisplay.hWnd());
}

class ClosingADialog : public testing::TestWithParam<Closing> {};

TEST_P(ClosingADialog, GivesTheForegroundBackToTheFormThatOpenedIt) {
    test::TempDir tmp;
    tmp.write(L"a.bmp", "old a");
    test::CurrentDirectory cd(tmp.path());
    frmCapture& f = test::StartMainWindow();
    ASSERT_GT(f.hsbDisplay.Max(), 0) << "Right must have somewhere to scroll";
    test::Neighbour neighbour;
    ComeBackFromTheNeighbour(f, neighbour);
    if (HasFatalFailure()) return;

    Scene scene{f.hWnd(), f.hsbDisplay.hWnd(), neighbour.hWnd()};
    User user(f.hWnd(), GetParam().steps(scene));
    GetParam().open(f);
    user.Finish();
    EXPECT_EQ(platform::LoadedForms().size(), 1u) << "only the main window is left";
}

INSTANTIATE_TEST_SUITE_P(Table, ClosingADialog, testing::ValuesIn(kClosings),
                         test::CaseName());

// A box from inside the Save-As dialog: the drive list, with the focus, told to go to a drive that
// is not ready. The user is back in the dialog with the focus on the drive list; Esc closes it.
TEST(ClosingADialog, ABoxFromTheSaveAsDialogGivesItTheForegroundBack) {
    test::UnreadyDrive q;
    ASSERT_FALSE(q.entry().empty());
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    frmCapture& f = test::StartMainWindow();
    test::Neighbour neighbour;
    ComeBackFromTheNeighbour(f, neighbour);
    if (HasFatalFailure()) return;

    Scene s{f.hWnd(), f.hsbDisplay.hWnd(), neighbour.hWnd()};
    HWND drives = nullptr;
    User user(f.hWnd(), Then({Find(&s.dialog, kForm, kSaveAs),
                              [&](User& u) {
                                  drives = u.Child(s.dialog, L"ComboBox", nullptr);
                                  u.WaitUntil([&] { return u.FocusOfTheTest() == drives; }, "the drive list's focus");
                                  u.Key(static_cast<WORD>(towupper(q.entry()[0])));
                              },
                              Find(&s.box, kBox, texts::kProductTitle), ClickBoxButton(&s.box, IDOK),
                              [&](User& u) { BackIn(&s.dialog, drives, &s.box, s.neighbour)(u); }, Press(VK_ESCAPE)},
                             BackInMain(s, &s.dialog)));
    f.M_F_SAVE_Click();
    user.Finish();
    EXPECT_EQ(platform::LoadedForms().size(), 1u);
}

// The main window brought to the front while a modal form of its is open, as a capture's showing it
// again does, at its designed size and maximized: the form still stands above it, in front of the
// other program too, and the user can reach it.
class ModalFormAbove : public testing::TestWithParam<bool> {};

TEST_P(ModalFormAbove, ItsOwnerComingToTheFrontStillLeavesItOnTop) {
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    frmCapture& f = test::StartMainWindow();
    if (GetParam()) ShowWindow(f.hWnd(), SW_MAXIMIZE);
    test::Neighbour neighbour;
    ComeBackFromTheNeighbour(f, neighbour);
    if (HasFatalFailure()) return;

    HWND dialog = nullptr;
    bool reached = false;
    test::ModalScript script({
        [&] {
            dialog = platform::Loaded<frmFile>()->hWnd();
            EXPECT_TRUE(neighbour.Activate()) << "the user clicks the other program";
        },
        [&] {
            f.Show();
            test::Settle(200);
            EXPECT_TRUE(test::StandsAbove(dialog, f.hWnd())) << "the main window hides its modal form";
            RECT r{};
            GetWindowRect(dialog, &r);
            // A real click on the form's caption reaches it.
            test::ClickAt(GetDesktopWindow(), r.left + 40, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
            reached = test::RunUntil([&] { return GetForegroundWindow() == dialog; });
            EXPECT_TRUE(test::StandsAbove(dialog, neighbour.hWnd()));
        },
        [&] { PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0); },
    });
    f.M_F_SAVE_Click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(reached) << "a click on the modal form's caption did not reach it";
    EXPECT_FALSE(IsWindow(dialog));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModalFormAbove, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "maximized" : "designed_size"); });

}  // namespace
