// The timer dialog: opening, the key filter, text and scroll bar in step, OK, Cancel and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/frmSetTime.h"
#include "tests/Fixtures.h"

using platform::Loaded;

namespace {

// Drives the real timer dialog with window messages and direct handler calls, then compares what
// Windows shows, what the control objects report and what the settings timerOn and timerSeconds
// hold. The dialog takes its state from the settings when it opens, so a test that needs
// particular ones sets them before calling OpenDialog. That helper goes through the main window's
// own click handler and then looks the loaded form up. Typed and pasted text, scroll messages and
// the ways of closing follow, and the checks read text, scroll position and settings back.
frmSetTime& OpenDialog(frmCapture& f) {
    f.M_O_TIMER_Click();
    frmSetTime* d = Loaded<frmSetTime>();
    // An ASSERT_ macro cannot stand in a function that returns a value; the exception fails the
    // test before a null pointer is dereferenced.
    if (!d) throw std::runtime_error("the timer dialog did not load");
    return *d;
}

// Keys as the edit control receives them from the keyboard, one WM_CHAR each, through the
// box's own window procedure. '*' selects the whole text and '^' puts the caret at its start.
void Type(const platform::TextBox& box, const std::wstring& keys) {
    // SendMessageW returns after the box has handled the key, so its handlers have run before the
    // next one goes out. "*\b007" thus selects the text, deletes it with backspace and types three
    // digits. The characters * and ^ themselves cannot be typed this way.
    for (wchar_t k : keys) {
        if (k == L'*')
            SendMessageW(box.hWnd(), EM_SETSEL, 0, -1);
        else if (k == L'^')
            SendMessageW(box.hWnd(), EM_SETSEL, 0, 0);
        else
            SendMessageW(box.hWnd(), WM_CHAR, k, 0);
    }
}

// The edit control's own text, not our copy of it.
std::wstring ShownText(const platform::TextBox& box) {
    // The zeroed buffer makes an empty box, or a failed read, come back as an empty string; a text
    // over 63 characters would be cut.
    wchar_t buf[64] = {};
    GetWindowTextW(box.hWnd(), buf, 64);
    return buf;
}

// Counts the text box's Change events, then runs the dialog's own handler.
struct ChangeCounter {
    // The handler is copied in the initialiser list, before the body replaces Change, or the
    // dialog's own handler would be lost. The lambda holds this, so a counter must stay where it
    // was built.
    explicit ChangeCounter(frmSetTime& d) : box(d.txtTimer), handler(d.txtTimer.Change) {
        box.Change = [this] {
            ++count;
            handler();
        };
    }
    // Puts the handler back, since the lambda would otherwise point to a dead counter. The box is
    // held by reference, so the dialog must outlive the counter.
    ~ChangeCounter() { box.Change = handler; }
    platform::TextBox& box;
    std::function<void()> handler;
    int count = 0;
};

// ---- opening ----

struct Opening : test::NamedRow {
    bool on;
    int32_t seconds;
    const wchar_t* text;
};

class TimerDialogOpening : public testing::TestWithParam<Opening> {};

TEST_P(TimerDialogOpening, ShowsTheSettingsWithTheFocusOnTheFirstEnabledControl) {
    const Opening& c = GetParam();
    // Set before the dialog opens, as it reads both settings then.
    timerOn = c.on;
    timerSeconds = c.seconds;
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);

    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Caption(), L"Timer");
    RECT r{}, client{};
    GetWindowRect(d.hWnd(), &r);
    EXPECT_EQ(r.left, test::Px(3780));
    EXPECT_EQ(r.top, test::Px(3375));
    // The stored size is the client area's: only so do the buttons fit in.
    GetClientRect(d.hWnd(), &client);
    EXPECT_EQ(client.right, test::Px(2820));
    EXPECT_EQ(client.bottom, test::Px(1320));
    // Inside this loop c is a control's handle and hides the test case of the same name.
    for (HWND c : {d.txtTimer.hWnd(), d.vsbTimer.hWnd(), d.cmdOK.hWnd(), d.chkTimer.hWnd(), d.cmdCancel.hWnd()}) {
        RECT cr;
        GetWindowRect(c, &cr);
        // Turns screen coordinates into the dialog's client coordinates, treating the rectangle as
        // two points. The edges can then be compared with the client area, whose top left corner
        // is 0,0.
        MapWindowPoints(nullptr, d.hWnd(), reinterpret_cast<POINT*>(&cr), 2);
        EXPECT_TRUE(cr.left >= 0 && cr.top >= 0 && cr.right <= client.right && cr.bottom <= client.bottom)
            << "control " << GetDlgCtrlID(c) << " ends at " << cr.right << "," << cr.bottom;
    }
    const LONG style = GetWindowLongW(d.hWnd(), GWL_STYLE);
    // The mask joins three styles, so a single one of them present fails the check: the dialog can
    // be neither resized, minimised nor maximised.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(style & WS_SYSMENU) << "the close box";

    // State is read twice here and below, from the control object and from the window, because the
    // two could drift apart.
    EXPECT_EQ(d.chkTimer.Value(), c.on ? 1 : 0);
    EXPECT_EQ(SendMessageW(d.chkTimer.hWnd(), BM_GETCHECK, 0, 0), c.on ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(d.txtTimer.Text(), c.text);
    EXPECT_EQ(ShownText(d.txtTimer), c.text);
    EXPECT_EQ(d.vsbTimer.Value(), c.seconds);
    // Windows counts scroll positions from the top, while the value grows upwards, so the two
    // mirror each other: 25 seconds stand at position 974.
    EXPECT_EQ(GetScrollPos(d.vsbTimer.hWnd(), SB_CTL), 999 - c.seconds) << "999 is at the top";
    // Disabled as Windows sees it, so that neither mouse nor keys reach them.
    EXPECT_EQ(IsWindowEnabled(d.txtTimer.hWnd()) != FALSE, c.on);
    EXPECT_EQ(IsWindowEnabled(d.vsbTimer.hWnd()) != FALSE, c.on);
    // With the timer off, the number and its scroll bar are disabled and cannot take the focus, so
    // it falls to OK.
    EXPECT_EQ(GetFocus(), c.on ? d.txtTimer.hWnd() : d.cmdOK.hWnd());
    // Three characters are enough for 999, the highest value.
    EXPECT_EQ(SendMessageW(d.txtTimer.hWnd(), EM_GETLIMITTEXT, 0, 0), 3);
    EXPECT_EQ(d.cmdCancel.Caption(), L"ｷｬﾝｾﾙ");
    wchar_t check[32] = {};
    GetWindowTextW(d.chkTimer.hWnd(), check, 32);
    EXPECT_STREQ(check, L"Use Timer");
    EXPECT_EQ(f.Caption(), texts::kProductTitle) << "opening the dialog writes nothing";
    EXPECT_EQ(timerSeconds, c.seconds);
    EXPECT_EQ(timerOn, c.on);
}

INSTANTIATE_TEST_SUITE_P(Settings, TimerDialogOpening,
                         testing::Values(Opening{"first_opening", false, 0, L"0"},
                                         Opening{"timer_on", true, 25, L"25"},
                                         Opening{"timer_off_with_seconds", false, 3, L"3"}),
                         test::CaseName());

TEST(TimerDialog, CheckBoxEnablesAndDisablesTheNumberAndLeavesIt) {
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);
    // One click ticks the box, which starts clear here.
    SendMessageW(d.chkTimer.hWnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(d.chkTimer.Value(), 1);
    EXPECT_EQ(SendMessageW(d.chkTimer.hWnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(d.txtTimer.hWnd()));
    EXPECT_TRUE(IsWindowEnabled(d.vsbTimer.hWnd()));

    // Gives the box a number other than its first, so that clearing the check box would show if it
    // reset the number.
    Type(d.txtTimer, L"*42");
    SendMessageW(d.chkTimer.hWnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(d.chkTimer.Value(), 0);
    EXPECT_FALSE(IsWindowEnabled(d.txtTimer.hWnd()));
    EXPECT_FALSE(IsWindowEnabled(d.vsbTimer.hWnd()));
    EXPECT_EQ(ShownText(d.txtTimer), L"42");
    EXPECT_EQ(d.vsbTimer.Value(), 42);
}

// ---- the key filter ----

struct Key {
    // Signed 16 bits, so character codes above 32767 are negative here.
    int16_t code;
    bool passes;
    // Whether the edit control's text changes when it gets this key, so that the key's fate
    // shows through the real window procedure too.
    bool editsText;
};
void PrintTo(const Key& k, std::ostream* os) { *os << "code " << k.code << (k.passes ? ", passes" : ", refused"); }

class KeyFilter : public testing::TestWithParam<Key> {};

// Tests the filter twice: first by calling the handler directly, then, for keys that could edit
// the text, by sending the character to the box and watching for a change.
TEST_P(KeyFilter, PassesDigitsAndCodesUpTo20Only) {
    const Key& k = GetParam();
    timerOn = true;
    timerSeconds = 12;
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);

    // The handler takes the code by reference and refuses a key by setting it to 0, so it gets a
    // copy and the expected code stays intact.
    int16_t code = k.code;
    d.txtTimer_KeyPress(code);
    EXPECT_EQ(code, k.passes ? k.code : 0);

    // Enter (13), for one, leaves the text alone whether it passes or not, so sending it would
    // prove nothing.
    if (!k.editsText) return;
    // Without text on the clipboard, a Ctrl+V that slipped through the filter would change nothing
    // and go unnoticed.
    test::PutClipboardText(L"5");  // what Ctrl+V (22) would paste
    // Puts the caret between the 1 and the 2 of "12". Backspace then has a character to delete,
    // and a digit has room within the limit of three: 5 gives "152".
    SendMessageW(d.txtTimer.hWnd(), EM_SETSEL, 1, 1);
    // Created after the set-up, so that it counts changes from this key alone.
    ChangeCounter changes(d);
    // Going through uint16_t keeps the sign from spreading into the wider WPARAM: -30035 is sent
    // as 35501.
    SendMessageW(d.txtTimer.hWnd(), WM_CHAR, static_cast<WPARAM>(static_cast<uint16_t>(k.code)), 0);
    // Asks for more than zero, not exactly one, because the dialog may rewrite the text in answer
    // to the key and so raise further changes.
    EXPECT_EQ(changes.count > 0, k.passes) << "text now " << ShownText(d.txtTimer).size() << " characters";
    // Whatever came in, the box ends as digits that read as the value.
    EXPECT_EQ(ShownText(d.txtTimer), std::to_wstring(d.vsbTimer.Value()));
}

// The codes lie on both sides of each limit: 20 passes and 21 does not, 47 is refused and 48
// passes, 57 passes and 58 does not. As the comparison is signed, -30035 counts as below 20 and
// passes, while 12354 is refused.
INSTANTIATE_TEST_SUITE_P(
    Codes, KeyFilter,
    testing::Values(Key{48, true, true}, Key{57, true, true}, Key{53, true, true},  // digits
                    Key{8, true, true},                                          // backspace
                    Key{13, true, false}, Key{20, true, false}, Key{1, true, false},
                    Key{-30035, true, true},  // 読: codes above 32767 arrive negative
                    Key{21, false, false}, Key{22, false, true}, Key{31, false, false},
                    Key{32, false, true},  // blank
                    Key{45, false, true},  // minus sign
                    Key{46, false, true},  // full stop
                    Key{47, false, true}, Key{58, false, true}, Key{65, false, true}, Key{97, false, true},
                    Key{127, false, false}, Key{12354, false, true}),  // あ
    [](const auto& info) {
        // A test name cannot hold a minus sign, so -30035 becomes minus30035.
        const int c = info.param.code;
        return (c < 0 ? "minus" + std::to_string(-c) : std::to_string(c));
    });

// ---- text and value in step, typed or pasted ----

enum class Arrives { Typed, Pasted };

struct Entry : test::NamedRow {
    Arrives how;
    int32_t seconds;       // the setting the dialog opens with
    const wchar_t* input;  // the keys typed (as Type takes them), or the text pasted over the whole box
    const wchar_t* shown;  // the box's text afterwards
    int value;
};

class TimerDialogEntry : public testing::TestWithParam<Entry> {};

TEST_P(TimerDialogEntry, EndsWithTextAndValueInStepAndOKKeepsTheValue) {
    const Entry& c = GetParam();
    timerOn = true;
    timerSeconds = c.seconds;
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);
    if (c.how == Arrives::Typed) {
        Type(d.txtTimer, c.input);
    } else {
        test::PutClipboardText(c.input);
        SendMessageW(d.txtTimer.hWnd(), EM_SETSEL, 0, -1);
        SendMessageW(d.txtTimer.hWnd(), WM_PASTE, 0, 0);
    }
    EXPECT_EQ(ShownText(d.txtTimer), c.shown);
    EXPECT_EQ(d.txtTimer.Text(), c.shown);
    EXPECT_EQ(d.vsbTimer.Value(), c.value);
    EXPECT_EQ(GetScrollPos(d.vsbTimer.hWnd(), SB_CTL), 999 - c.value);

    d.cmdOK_Click();
    EXPECT_EQ(timerSeconds, c.value);
}

constexpr Arrives kTyped = Arrives::Typed, kPasted = Arrives::Pasted;
INSTANTIATE_TEST_SUITE_P(
    TypedOrPasted, TimerDialogEntry,
    testing::Values(Entry{"zero_zero_seven_into_an_empty_box", kTyped, 0, L"*\b007", L"7", 7},
                    Entry{"emptied_while_25", kTyped, 25, L"*\b", L"0", 0},
                    Entry{"emptied_while_0_stays_empty", kTyped, 0, L"*\b", L"", 0},
                    Entry{"leading_zero_kept_when_the_number_is_the_value", kTyped, 5, L"^0", L"05", 5},
                    Entry{"letters_and_signs_discarded", kTyped, 0, L"*4-a 2.x", L"42", 42},
                    Entry{"fourth_character_refused", kTyped, 0, L"*1234", L"123", 123},
                    Entry{"full_box_refuses_more", kTyped, 120, L"^9", L"120", 120},
                    Entry{"minus_five", kPasted, 7, L"-5", L"0", 0},
                    Entry{"minus_five_at_zero", kPasted, 0, L"-5", L"0", 0},
                    Entry{"letters", kPasted, 7, L"abc", L"0", 0},
                    Entry{"letters_at_zero", kPasted, 0, L"abc", L"0", 0},
                    Entry{"four_digits_cut_to_three", kPasted, 0, L"1234", L"123", 123},
                    Entry{"plus_sign", kPasted, 5, L"+5", L"5", 5},
                    Entry{"leading_blank", kPasted, 0, L" 12", L"12", 12},
                    Entry{"half_to_even_down", kPasted, 0, L"2.5", L"2", 2},
                    Entry{"half_to_even_up", kPasted, 0, L"3.5", L"4", 4},
                    Entry{"digits_then_letters", kPasted, 0, L"9zz", L"9", 9}),
    test::CaseName());

TEST(TimerDialog, ArrowsStepByOneAndStopAt999And0) {
    timerOn = true;
    // Five steps below the top, so that eight presses both reach 999 and go on pushing against it.
    timerSeconds = 994;
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);
    ChangeCounter changes(d);
    std::vector<std::wstring> shown;
    // As the scroll bar reports its arrows to the dialog; each press leaves a text behind.
    auto arrow = [&](int code, int times) {
        for (int i = 0; i < times; ++i) {
            // A scroll bar reports to its parent, so the message goes to the dialog, with the
            // bar's handle in lParam to say which one moved.
            SendMessageW(d.hWnd(), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(d.vsbTimer.hWnd()));
            shown.push_back(ShownText(d.txtTimer));
        }
    };
    arrow(SB_LINEUP, 8);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"995", L"996", L"997", L"998", L"999", L"999", L"999", L"999"}));
    EXPECT_EQ(d.vsbTimer.Value(), 999);
    EXPECT_EQ(GetScrollPos(d.vsbTimer.hWnd(), SB_CTL), 0) << "the box at the top";
    // Eight presses, but the last three find the value already at 999 and change nothing.
    EXPECT_EQ(changes.count, 5) << "one Change per step, none at the end";

    // Starting from 3, six presses down pass 0 in the same way.
    Type(d.txtTimer, L"*3");
    shown.clear();
    arrow(SB_LINEDOWN, 6);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"2", L"1", L"0", L"0", L"0", L"0"}));
    EXPECT_EQ(d.vsbTimer.Value(), 0);
    EXPECT_EQ(GetScrollPos(d.vsbTimer.hWnd(), SB_CTL), 999) << "the box at the bottom";

    shown.clear();
    // The track moves the value by ten: from 0 up to 10, back to 0, and then no further.
    arrow(SB_PAGEUP, 1);  // a click in the track above the box
    arrow(SB_PAGEDOWN, 2);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"10", L"0", L"0"}));
}

TEST(TimerDialog, TextSetBeyondTheLimitStillGivesAValueInRange) {
    // Only typing and pasting are held to three characters; other programs can set any text.
    timerOn = true;
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);
    // Twenty digits do not fit even a signed 64-bit integer, so the reading has to stop at 999
    // without overflowing on the way.
    SendMessageW(d.txtTimer.hWnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"12345678901234567890"));
    EXPECT_EQ(d.vsbTimer.Value(), 999);
    EXPECT_EQ(ShownText(d.txtTimer), L"999");
    // Below the 32-bit range as well, so this tests the lower end in the same way.
    SendMessageW(d.txtTimer.hWnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-99999999999"));
    EXPECT_EQ(d.vsbTimer.Value(), 0);
    EXPECT_EQ(ShownText(d.txtTimer), L"0");
}

// ---- OK and Cancel ----

enum class Close { OkButton, EnterKey, CancelButton, EnterOnCancel, EscKey, CloseBox };

struct Closing : test::NamedRow {
    // Whether the check box is still ticked when the dialog closes; false makes the test clear it
    // first.
    bool check;
    Close how;
    // This and the next two fields are what must hold after closing: both settings and the main
    // window's caption.
    int32_t seconds;
    bool on;
    const wchar_t* caption;
};

class TimerDialogClosing : public testing::TestWithParam<Closing> {};

TEST_P(TimerDialogClosing, StoresOnlyOnOk) {
    const Closing& c = GetParam();
    // Before: 3 seconds, on, as an earlier OK left them.
    timerSeconds = 3;
    timerOn = true;
    frmCapture& f = test::StartMainWindow();
    // Set by hand to match the timer being on. A cancelled dialog must leave this caption, while
    // OK with the box clear must replace it.
    f.SetCaption(texts::kTimerSetCaption);

    frmSetTime& d = OpenDialog(f);
    // Differs from the stored 3, so that storing and discarding can be told apart.
    Type(d.txtTimer, L"*10");
    if (!c.check) SendMessageW(d.chkTimer.hWnd(), BM_CLICK, 0, 0);
    ASSERT_EQ(d.chkTimer.Value(), c.check ? 1 : 0);
    // Copied while the dialog is open, because the checks after closing need the handle without
    // touching the form.
    HWND dialog = d.hWnd();
    // Keys go through the program's own message handling, as typed.
    auto key = [&](WPARAM vk, HWND focus) {
        SetFocus(focus);
        // Posted, not sent: a message loop has to fetch the key for Enter and Esc to be turned
        // into button presses, and a sent message would go straight to the control.
        PostMessageW(GetFocus(), WM_KEYDOWN, vk, 0);
        test::Settle(50);
    };
    // The focus is part of the case: Enter in the text box presses OK, but on Cancel it presses
    // Cancel, and Esc cancels even from OK.
    switch (c.how) {
        case Close::OkButton: SendMessageW(d.cmdOK.hWnd(), BM_CLICK, 0, 0); break;
        case Close::EnterKey: key(VK_RETURN, d.txtTimer.hWnd()); break;
        case Close::CancelButton: SendMessageW(d.cmdCancel.hWnd(), BM_CLICK, 0, 0); break;
        case Close::EnterOnCancel: key(VK_RETURN, d.cmdCancel.hWnd()); break;
        case Close::EscKey: key(VK_ESCAPE, d.cmdOK.hWnd()); break;
        case Close::CloseBox: SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
    EXPECT_EQ(Loaded<frmSetTime>(), nullptr);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(timerSeconds, c.seconds);
    EXPECT_EQ(timerOn, c.on);
    EXPECT_EQ(f.Caption(), c.caption);

    // The next opening starts again from the settings.
    frmSetTime& again = OpenDialog(f);
    // After a cancelled "10" the new dialog must show 3 and a ticked box again, so nothing of the
    // discarded input survives.
    EXPECT_EQ(again.chkTimer.Value(), c.on ? 1 : 0);
    EXPECT_EQ(ShownText(again.txtTimer), std::to_wstring(c.seconds));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TimerDialogClosing,
    testing::Values(Closing{"ok_checked", true, Close::OkButton, 10, true, texts::kTimerSetCaption},
                    Closing{"ok_clear_still_takes_the_number", false, Close::OkButton, 10, false, texts::kProductTitle},
                    Closing{"enter_presses_ok", true, Close::EnterKey, 10, true, texts::kTimerSetCaption},
                    Closing{"cancel", false, Close::CancelButton, 3, true, texts::kTimerSetCaption},
                    Closing{"enter_on_cancel_presses_cancel", true, Close::EnterOnCancel, 3, true,
                            texts::kTimerSetCaption},
                    Closing{"esc_presses_cancel", false, Close::EscKey, 3, true, texts::kTimerSetCaption},
                    Closing{"close_box", false, Close::CloseBox, 3, true, texts::kTimerSetCaption}),
    test::CaseName());

TEST(TimerDialog, ChoosingTheItemAgainBringsBackTheDialogAsTheUserLeftIt) {
    timerOn = true;
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);
    Type(d.txtTimer, L"*42");
    SetActiveWindow(f.hWnd());
    // Without this, the later check that the dialog is active could pass although choosing the
    // item had done nothing.
    ASSERT_EQ(GetActiveWindow(), f.hWnd());

    // The same address means the open dialog was reused, not replaced by a second one.
    EXPECT_EQ(&OpenDialog(f), &d);
    EXPECT_EQ(ShownText(d.txtTimer), L"42") << "Load must not run again";
    EXPECT_EQ(GetActiveWindow(), d.hWnd());
    EXPECT_EQ(timerSeconds, 0);
}

// ---- the end of the program ----

// A window of the program that counts its unload events.
inline constexpr platform::FormSpec kOtherForm{.caption = L"other", .place = {0, 0, 2000, 1500}};
struct frmOther : platform::Form {
    frmOther() : Form(kOtherForm) {}
    // Both events feed one counter, so 0 proves that neither ran.
    void Form_QueryUnload(int&, int) override { ++events; }
    void Form_Unload(int&) override { ++events; }
    int events = 0;
};

TEST(TimerDialog, ClosingTheProgramClosesItAndTheOtherWindowsWithoutTheirHandlers) {
    frmCapture& f = test::StartMainWindow();
    frmSetTime& d = OpenDialog(f);
    // Ticks the box and then types 42, both unlike the settings, so that a stray OK would show in
    // timerOn and timerSeconds.
    SendMessageW(d.chkTimer.hWnd(), BM_CLICK, 0, 0);
    Type(d.txtTimer, L"*42");
    frmOther& other = platform::Load<frmOther>();
    other.Show();
    // Taken before the close, while both windows still exist.
    HWND dialog = d.hWnd(), otherWindow = other.hWnd();
    std::vector<unsigned> help;
    // Has to be in place before the main window closes, as the help command is issued on the way
    // out.
    platform::SimulateHelp([&](HWND, const char*, unsigned command, ULONG_PTR) { help.push_back(command); });

    SendMessageW(f.hWnd(), WM_CLOSE, 0, 0);
    // Takes the recorder away, since it refers to a local vector that ends with this test.
    platform::SimulateHelp({});
    EXPECT_TRUE(platform::ProgramEnded());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(otherWindow));
    EXPECT_EQ(Loaded<frmSetTime>(), nullptr);
    EXPECT_EQ(Loaded<frmOther>(), nullptr);
    EXPECT_EQ(other.events, 0);  // still held until the program's loop collects it
    EXPECT_EQ(timerSeconds, 0) << "OK must not have run";
    EXPECT_FALSE(timerOn);
    // Exactly one help command, so the help is told to quit once and is not opened.
    EXPECT_EQ(help, std::vector<unsigned>{HELP_QUIT});
}

}  // namespace
