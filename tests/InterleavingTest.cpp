// Random but seeded interleavings of what a user does, sent to the real main window (and the
// dialogs it opens) as window messages, checked after every step against a model of what the
// program must show and hold. A failing run prints its seed and the shortest step list that still
// fails, found by replaying shorter lists in fresh processes.
//
// VISTREL_MODEL_SEED (a number, or "random"), VISTREL_MODEL_STEPS (how many) and
// VISTREL_MODEL_REPLAY (a step list as printed) choose the run; the soak script sets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "app/frmAbout.h"
#include "capture/frmSetTime.h"
#include "output/frmFile.h"
#include "output/frmView.h"
#include "selection/Interior.h"
#include "selection/Outline.h"
#include "tests/Fixtures.h"

#include <psapi.h>

namespace {

// ---- steps ----

enum class Op : char {
    Capture = 'C',      // the Capture command
    Press = 'D',        // left button down on the picture at (a, b)
    Move = 'M',         // the pointer to (a, b), left button held
    Hover = 'H',        // the pointer to (a, b), no button
    Release = 'U',      // left button up at (a, b)
    LoseMouse = 'L',    // another window takes the mouse
    Scroll = 'K',       // an arrow key on a scroll bar: a = 0 right, 1 left, 2 down, 3 up
    Space = 'S',        // Space on chkAll
    ClickAll = 'A',     // a click on chkAll
    Clear = 'X',        // the Clear command
    SaveOk = 'W',       // Save As, a path accepted
    SaveCancel = 'N',   // Save As, cancelled
    SaveFail = 'F',     // Save As, a path in a missing directory
    Preview = 'P',      // cmdView
    TimerDialog = 'T',  // the timer dialog: a = on, b = seconds; OK
    TimerCancel = 'Q',  // the timer dialog changed, then cancelled
    Tick = 'I',         // a tick of Timer1
    Neighbour = 'O',    // a click on the other program's window: it takes the foreground
    Back = 'B',         // a click back into the main window, restored first if it was minimized
    Minimize = 'Z',     // the main window minimized; the other program takes the foreground
    KeysDuring = 'Y',   // Alt+R typed as the Capture command runs: a second capture after it
    TickInside = 'E',   // a tick while a window of ours is open: a = 0 About, 1 timer dialog, 2 message box,
                        // 3 the preview (in selection mode; in whole-picture mode a plain tick)
};

struct Step {
    Op op;
    int a = 0, b = 0;
};

std::string Text(const std::vector<Step>& steps) {
    std::string s;
    for (const Step& st : steps) {
        if (!s.empty()) s += ' ';
        s += static_cast<char>(st.op);
        s += std::to_string(st.a) + ',' + std::to_string(st.b);
    }
    return s;
}

std::vector<Step> Parse(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        Step st{static_cast<Op>(word[0])};
        std::sscanf(word.c_str() + 1, "%d,%d", &st.a, &st.b);
        steps.push_back(st);
    }
    return steps;
}

// How often each step comes, in percent. Presses, dialogs and Save As come only between drags:
// the button is down during one, and the pointer is on the picture.
struct Share {
    Op op;
    int percent;
    bool betweenDrags;
};
constexpr Share kShares[] = {
    {Op::Press, 13, true},      {Op::Move, 21, false},       {Op::Hover, 4, false},    {Op::Release, 10, false},
    {Op::LoseMouse, 4, false},  {Op::Scroll, 6, false},      {Op::Space, 4, false},    {Op::ClickAll, 3, false},
    {Op::Clear, 3, false},      {Op::Capture, 5, false},     {Op::Tick, 6, false},     {Op::SaveOk, 3, true},
    {Op::SaveCancel, 2, true},  {Op::SaveFail, 1, true},     {Op::Preview, 3, true},   {Op::TimerDialog, 2, true},
    {Op::TimerCancel, 1, true}, {Op::Neighbour, 1, true},    {Op::Back, 2, true},      {Op::Minimize, 1, true},
    {Op::KeysDuring, 2, true},  {Op::TickInside, 3, true},
};

// Mostly mouse work over and beyond the picture, now and then a key, a command or a dialog.
std::vector<Step> Generate(uint32_t seed, int count) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto point = [&] { return pick(0, 9) == 0 ? pick(-80, 1150) : pick(0, 500); };
    std::vector<Step> steps;
    bool dragging = false;  // as far as the steps tell; a scroll or a tick may have ended it already
    while (static_cast<int>(steps.size()) < count) {
        int r = pick(0, 99);
        const Share* share = kShares;
        while (r >= share->percent) r -= (share++)->percent;
        if (share->betweenDrags && dragging) continue;
        Step st{share->op};
        switch (st.op) {
            case Op::Press: case Op::Move: case Op::Hover: case Op::Release: st.a = point(), st.b = point(); break;
            case Op::Scroll: st.a = pick(0, 3); break;
            case Op::TimerDialog: case Op::TimerCancel: st.a = pick(0, 1), st.b = pick(0, 4); break;
            case Op::TickInside: st.a = pick(0, 3); break;
            default: break;
        }
        if (st.op == Op::Press) dragging = true;
        if (st.op == Op::Release || st.op == Op::LoseMouse) dragging = false;
        steps.push_back(st);
    }
    return steps;
}

// ---- the model ----

struct Model {
    test::Pixels base;  // the picture without any outline: as captured, or empty
    int sx = 0, sy = 0, ex = 0, ey = 0;
    bool dragging = false;
    int cx = 0, cy = 0;        // the rubber band's second corner while dragging
    int lastX = 0, lastY = 0;  // where the picture last saw the pointer in the drag
    int mode = 1;
    bool timerOn = false, counting = false;
    int seconds = 0, ticks = 0;
    std::wstring caption = texts::kProductTitle;
    bool oursInFront = true;  // the user is in our window, not the other program's
    bool minimized = false;

    void reset() {
        sx = sy = ex = ey = 0;
        dragging = false;
    }
};

// The handles the program holds by its own count, and the system's figures where it gives them
// (Wine's are all zero), with the process's memory.
struct Counts {
    platform::HandleCounts held, system;
    SIZE_T memory = 0;
    bool grewFrom(const Counts& c) const {
        return held.gdi > c.held.gdi || held.user > c.held.user || system.gdi > c.system.gdi ||
               system.user > c.system.user;
    }
    std::string text() const {
        return std::to_string(held.gdi) + " GDI and " + std::to_string(held.user) +
               " USER objects held (system: " + std::to_string(system.gdi) + ", " + std::to_string(system.user) +
               "), " + std::to_string(memory / 1024) + " KiB";
    }
};
Counts Measure() {
    Counts c{platform::HeldHandles(), platform::SystemHandles()};
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc))) c.memory = pmc.PagefileUsage;
    return c;
}

void Command(frmCapture& f, int id) { SendMessageW(f.hWnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
void Clicked(frmCapture& f, const platform::Control& c) {
    SendMessageW(f.hWnd(), WM_COMMAND, MAKEWPARAM(c.id(), BN_CLICKED), reinterpret_cast<LPARAM>(c.hWnd()));
}

class Session {
public:
    Session() : f_(test::StartMainWindow()) {
        test::Settle(100);
        if (!neighbour_.started()) ADD_FAILURE() << "the other program did not start";
        if (!test::ClickIntoTheMainWindow(f_)) ADD_FAILURE() << "a click did not bring the main window to the front";
        const test::Pixels start = test::Snapshot(f_.picDisplay);
        m_.base = start;
        background_ = start;
        pattern_ = start;
        for (int y = 0; y < pattern_.height; ++y)
            for (int x = 0; x < pattern_.width; ++x)
                pattern_.data[static_cast<size_t>(y) * pattern_.width + x] = test::PatternPixel(x, y);
    }

    // Runs the steps; on the first broken invariant returns its index and says what broke.
    int play(const std::vector<Step>& steps, std::string& what, bool report) {
        // The soak's figures start once every kind of step has run: what a first step keeps for good
        // (the display picture's pixels, a brush) is no growth.
        Counts settled{}, warm{};
        size_t warmStep = 0;
        std::set<int> seen;
        for (size_t i = 0; i < steps.size(); ++i) {
            // Each window a tick may come inside is a kind of its own, and so is Save As in each mode
            // (the selection's is cut out through the buffer picture, whose pixels are made when first
            // used): what it keeps, it keeps the first time.
            const bool save = steps[i].op == Op::SaveOk || steps[i].op == Op::SaveFail;
            const int kind = static_cast<int>(steps[i].op) * 8 + (steps[i].op == Op::TickInside ? steps[i].a : 0) +
                             (save ? 4 * m_.mode : 0);
            apply(steps[i]);
            if (auto broken = check(); !broken.empty()) {
                what = "step " + std::to_string(i + 1) + " (" + Text({steps[i]}) + "): " + broken;
                return static_cast<int>(i);
            }
            // Forms unloaded during the step go, as the program's own message loop lets them go.
            platform::CollectUnloadedForms();
            // Counted with the window wholly painted: a scroll bar keeps how it last drew itself, made
            // as it paints and dropped when its look may change, so a count taken while one bar had
            // not painted again would stand lower than the rest and hide what a step kept.
            RedrawWindow(f_.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const Counts now = Measure();
            // The first step of each kind may make what the program keeps for good (a brush of a new
            // colour); from then on a step of that kind must leave the counts as they were, as each
            // step ends with only the main window open.
            if (seen.insert(kind).second) {
                warm = now;
                warmStep = i + 1;
                settled.held.gdi = std::max(settled.held.gdi, now.held.gdi);
                settled.held.user = std::max(settled.held.user, now.held.user);
                settled.system.gdi = std::max(settled.system.gdi, now.system.gdi);
                settled.system.user = std::max(settled.system.user, now.system.user);
            } else if (now.grewFrom(settled)) {
                what = "step " + std::to_string(i + 1) + " (" + Text({steps[i]}) + "): handles grew from " +
                       settled.text() + " to " + now.text();
                return static_cast<int>(i);
            }
            if (report && i + 1 == steps.size())
                std::printf("steps %zu\nevery kind of step had run once by step %zu\nthen:       %s\nat the end: %s\n",
                            steps.size(), warmStep, warm.text().c_str(), now.text().c_str());
        }
        return -1;
    }

private:
    test::Neighbour neighbour_;  // another program's window beneath ours: what every capture must see
    frmCapture& f_;
    Model m_;
    test::Pixels background_, pattern_;
    test::TempDir tmp_;
    int saves_ = 0;

    HWND pic() const { return f_.picDisplay.hWnd(); }

    void release(int x, int y) {
        m_.ex = x;
        m_.ey = y;
        m_.dragging = false;
    }
    // Only the main window leaves the screen: a window of ours open then is in the picture.
    void captured() {
        m_.reset();
        m_.base = test::WithWindowsOver(pattern_, test::OurWindowsBut(f_.hWnd()));
    }
    // A drag under way always ends: checking resets the selection (a button that takes the mouse
    // on Space ends it as a release first, which comes to the same).
    void toggleChkAll() {
        m_.mode = 1 - m_.mode;
        if (m_.mode == 1) m_.reset();
    }
    // The main window's Timer1 is never left running: the steps give the ticks.
    void stopRealTicks() { KillTimer(f_.hWnd(), f_.Timer1.id()); }
    void captureCommand() {
        if (m_.timerOn)
            m_.counting = true;
        else
            captured();
    }
    void ticked() {
        if (!m_.counting) return;
        ++m_.ticks;
        m_.caption = texts::CountdownCaption(m_.seconds - m_.ticks);
        if (m_.ticks >= m_.seconds) {
            m_.ticks = 0;
            captured();
            m_.counting = false;
            m_.caption = texts::kTimerSetCaption;
        }
    }

    // The user switches back to the program, as from a task list: the foreground's owner hands it
    // over, and a minimized window is restored.
    void comeBack() {
        if (!neighbour_.HandForegroundTo(f_.hWnd()) && !m_.oursInFront)
            stepFault_ = "the main window did not get the foreground back";
        if (m_.minimized) ShowWindow(f_.hWnd(), SW_RESTORE);
        test::Settle(50);
        m_.oursInFront = true;
        m_.minimized = false;
    }

    void apply(const Step& st) {
        // A dialog is opened from the program's own window: the user is back in it first.
        switch (st.op) {
            case Op::SaveOk: case Op::SaveCancel: case Op::SaveFail: case Op::Preview: case Op::TimerDialog:
            case Op::TimerCancel: case Op::TickInside:
                if (!m_.oursInFront || m_.minimized) comeBack();
                break;
            default: break;
        }
        switch (st.op) {
            case Op::Capture:
                Command(f_, f_.M_CAPTURE.id());
                stopRealTicks();
                captureCommand();
                break;
            case Op::Press:
                SendMessageW(pic(), WM_LBUTTONDOWN, MK_LBUTTON, test::MouseLParam(st.a, st.b));
                m_.mode = 0;
                m_.dragging = true;
                m_.sx = m_.cx = m_.lastX = st.a;
                m_.sy = m_.cy = m_.lastY = st.b;
                break;
            case Op::Move:
                SendMessageW(pic(), WM_MOUSEMOVE, MK_LBUTTON, test::MouseLParam(st.a, st.b));
                if (m_.dragging) {
                    m_.cx = m_.lastX = st.a;
                    m_.cy = m_.lastY = st.b;
                }
                break;
            case Op::Hover:
                SendMessageW(pic(), WM_MOUSEMOVE, 0, test::MouseLParam(st.a, st.b));
                if (m_.dragging) {
                    m_.lastX = st.a;
                    m_.lastY = st.b;
                }
                break;
            case Op::Release:
                SendMessageW(pic(), WM_LBUTTONUP, 0, test::MouseLParam(st.a, st.b));
                if (m_.dragging) release(st.a, st.b);
                break;
            case Op::LoseMouse:
                if (GetCapture() == pic()) ReleaseCapture();
                if (m_.dragging) release(m_.lastX, m_.lastY);
                break;
            case Op::Scroll: {
                platform::ScrollBar& bar = st.a < 2 ? static_cast<platform::ScrollBar&>(f_.hsbDisplay) : f_.vsbDisplay;
                const int before = bar.Value();
                test::KeyMessages(bar.hWnd(), st.a == 0 ? VK_RIGHT : st.a == 1 ? VK_LEFT : st.a == 2 ? VK_DOWN : VK_UP);
                const int step = (st.a % 2 == 0 ? 1 : -1) * bar.SmallChange();
                const int expected = std::clamp(before + step, 0, bar.Max());
                if (bar.Value() != expected) scrollWrong_ = true;
                if (expected != before) m_.reset();
                break;
            }
            case Op::Space:
                test::KeyMessages(f_.chkAll.hWnd(), VK_SPACE);
                toggleChkAll();
                break;
            case Op::ClickAll:
                Clicked(f_, f_.chkAll);
                toggleChkAll();
                break;
            case Op::Clear:
                Command(f_, f_.M_E_CLEAR.id());
                m_.reset();
                m_.base = background_;
                break;
            case Op::SaveOk: save(true, false); break;
            case Op::SaveCancel: save(false, false); break;
            case Op::SaveFail: save(true, true); break;
            case Op::Preview: preview(); break;
            case Op::TimerDialog:
            case Op::TimerCancel: {
                Command(f_, f_.M_O_TIMER.id());
                frmSetTime* d = platform::Loaded<frmSetTime>();
                if (!d) {
                    stepFault_ = "the timer dialog did not open";
                    break;
                }
                d->chkTimer.SetValue(st.a);
                d->txtTimer.SetText(std::to_wstring(st.b));
                if (st.op == Op::TimerCancel) {
                    d->cmdCancel_Click();
                    break;
                }
                d->cmdOK_Click();
                m_.timerOn = st.a == 1;
                m_.seconds = st.b;
                m_.caption = m_.timerOn ? texts::kTimerSetCaption : texts::kProductTitle;
                break;
            }
            case Op::Tick:
                SendMessageW(f_.hWnd(), WM_TIMER, f_.Timer1.id(), 0);
                ticked();
                break;
            case Op::Neighbour:
                // The user's click on it comes a moment after the last step, once that has settled.
                test::Settle(100);
                if (!neighbour_.Activate()) stepFault_ = "the other program did not take the foreground";
                m_.oursInFront = false;
                break;
            case Op::Back: comeBack(); break;
            case Op::Minimize:
                ShowWindow(f_.hWnd(), SW_MINIMIZE);
                test::Settle(100);
                if (!neighbour_.Activate()) stepFault_ = "the other program did not take the foreground";
                m_.oursInFront = false;
                m_.minimized = true;
                break;
            case Op::KeysDuring: {
                // Typed before the command's capture takes the window away, taken after it.
                const bool typed = m_.oursInFront && !m_.minimized;
                if (typed) test::AltWith('R');
                Command(f_, f_.M_CAPTURE.id());
                stopRealTicks();
                captureCommand();
                if (!typed) break;
                test::RunUntil([] { return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) == 0; }, 2000);
                test::Settle(30);
                stopRealTicks();
                captureCommand();
                break;
            }
            case Op::TickInside: tickInside(st.a); break;
        }
    }

    // A tick (perhaps the countdown's last, which captures) while a window of ours is open: the
    // windows stand, are active and have the keyboard as before, a modal form above the main window.
    void tickInside(int which) {
        auto tick = [&] {
            const test::Desk before = test::LookAtTheDesk(neighbour_.hWnd());
            // A caret blinks in the window open: the picture and the model's look at the window are
            // taken without it.
            HideCaret(nullptr);
            SendMessageW(f_.hWnd(), WM_TIMER, f_.Timer1.id(), 0);
            ticked();
            ShowCaret(nullptr);
            test::Settle(30);
            const test::Desk after = test::LookAtTheDesk(neighbour_.hWnd());
            if (!(after == before)) stepFault_ = "a tick moved, restacked, activated or focused a window";
            if (frmAbout* a = platform::Loaded<frmAbout>(); a && !test::StandsAbove(a->hWnd(), f_.hWnd()))
                stepFault_ = "the About box is beneath the main window";
        };
        switch (which) {
            case 0: {
                test::ModalScript script({tick, [] { platform::Loaded<frmAbout>()->cmdOK_Click(); }});
                Command(f_, f_.M_H_ABOUT.id());
                if (!script.finished()) stepFault_ = "the About box was not driven through";
                break;
            }
            case 1:
                Command(f_, f_.M_O_TIMER.id());
                tick();
                if (frmSetTime* d = platform::Loaded<frmSetTime>()) d->cmdCancel_Click();
                break;
            case 2: {
                test::ModalScript script(
                    {tick, [] { PostMessageW(FindWindowW(L"#32770", texts::kProductTitle), WM_COMMAND, IDOK, 0); }});
                platform::MsgBox(L"a message", MB_ICONEXCLAMATION);
                if (!script.finished()) stepFault_ = "the message box was not driven through";
                break;
            }
            default:
                if (m_.mode != 0) {
                    tick();
                    break;
                }
                Clicked(f_, f_.cmdView);
                tick();
                if (frmView* v = platform::Loaded<frmView>()) v->Unload();
                break;
        }
        stopRealTicks();
    }

    void save(bool accept, bool failing) {
        const std::wstring path =
            failing ? tmp_ / L"missing\\x.bmp" : tmp_ / (L"s" + std::to_wstring(++saves_) + L".bmp");
        const test::Pixels shown = test::Snapshot(f_.picDisplay);
        const SelectionInterior in = InteriorOf(m_.sx, m_.sy, m_.ex, m_.ey);
        const bool empty = m_.mode == 0 && (in.width == 0 || in.height == 0);
        const bool boxExpected = accept && (failing || empty);
        {
            test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
            test::ModalScript script({[&] {
                frmFile& d = *platform::Loaded<frmFile>();
                if (!accept) return d.cmdCancel_Click();
                d.txtFile.SetText(path);
                d.cmdOK_Click();
            }});
            Command(f_, f_.M_F_SAVE.id());
            if (!script.finished()) stepFault_ = "the Save-As dialog was not driven through";
            if (boxExpected && !box.wait(3000)) stepFault_ = "no failure message";
            if (!boxExpected && box.seen())
                stepFault_ = "an unexpected message: " + std::string(box.text().begin(), box.text().end());
        }
        if (accept && !boxExpected) {
            const test::Pixels file = test::ReadBmp(path);
            if (m_.mode == 1) {
                if (file != shown) stepFault_ = "the saved file is not the picture";
            } else if (file.width != in.width || file.height != in.height) {
                stepFault_ = "the saved file is not the selection's inside in size";
            } else {
                for (int y = 0; y < in.height && stepFault_.empty(); ++y)
                    for (int x = 0; x < in.width; ++x) {
                        const int px = in.left + x, py = in.top + y;
                        if (px < 0 || py < 0 || px >= shown.width || py >= shown.height) continue;
                        if (file.at(x, y) != shown.at(px, py)) {
                            stepFault_ = "the saved inside differs at " + std::to_string(x) + "," + std::to_string(y);
                            break;
                        }
                    }
            }
            DeleteFileW(path.c_str());
        }
        m_.reset();
    }

    void preview() {
        if (m_.mode != 1) {
            Clicked(f_, f_.cmdView);
            frmView* v = platform::Loaded<frmView>();
            if (!v || !v->Visible()) {
                stepFault_ = "no preview";
                return;
            }
            const test::Pixels shown = test::Snapshot(f_.picDisplay), got = test::Snapshot(*v);
            const int x1 = std::min(m_.sx, m_.ex), y1 = std::min(m_.sy, m_.ey);
            const int w = std::min(got.width, std::abs(m_.ex - m_.sx) - 1),
                      h = std::min(got.height, std::abs(m_.ey - m_.sy) - 1);
            for (int y = 0; y < h && stepFault_.empty(); ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = x1 + 1 + x, py = y1 + 1 + y;
                    if (px < 0 || py < 0 || px >= shown.width || py >= shown.height) continue;
                    if (got.at(x, y) != shown.at(px, py)) {
                        stepFault_ = "the preview differs at " + std::to_string(x) + "," + std::to_string(y);
                        break;
                    }
                }
            v->Unload();
        }
    }

    std::string check() {
        std::string fault = std::exchange(stepFault_, {});
        if (!fault.empty()) return fault;
        if (std::exchange(scrollWrong_, false)) return "the scroll bar did not take the key's step";
        std::ostringstream out;
        if (f_.startX != m_.sx || f_.startY != m_.sy || f_.endX != m_.ex || f_.endY != m_.ey)
            out << "corners (" << f_.startX << "," << f_.startY << ")-(" << f_.endX << "," << f_.endY << "), model ("
                << m_.sx << "," << m_.sy << ")-(" << m_.ex << "," << m_.ey << ")";
        else if (f_.chkAll.Value() != m_.mode || f_.cmdView.Enabled() != (m_.mode == 0))
            out << "mode " << f_.chkAll.Value() << ", model " << m_.mode;
        else if (f_.Caption() != m_.caption)
            out << "caption " << std::string(f_.Caption().begin(), f_.Caption().end());
        else if (f_.Timer1.Enabled() != m_.counting || f_.tickCount != m_.ticks)
            out << "countdown " << f_.Timer1.Enabled() << "/" << f_.tickCount << ", model " << m_.counting << "/"
                << m_.ticks;
        else if (f_.picDisplay.Left() != -f_.hsbDisplay.Value() || f_.picDisplay.Top() != -f_.vsbDisplay.Value())
            out << "the picture is not where the scroll bars say";
        else if (GetCapture() == f_.hWnd())
            out << "the main window is in a capture";
        else if ((GetCapture() == pic()) != m_.dragging)
            out << (m_.dragging ? "the drag lost the mouse" : "the picture holds the mouse after the drag");
        else if (!f_.Visible())
            out << "the main window is hidden";
        else if ((f_.WindowState() == 1) != m_.minimized)
            out << (m_.minimized ? "the main window is no longer minimized" : "the main window is minimized");
        else if (m_.oursInFront && GetForegroundWindow() != f_.hWnd())
            out << "the foreground is not the main window's";
        else if (!m_.oursInFront && !neighbour_.IsForeground())
            out << "the other program lost the foreground";
        else if (HWND active = GetActiveWindow(), focus = GetFocus();
                 m_.oursInFront && (!focus || (focus != active && !IsChild(active, focus))))
            out << "the keyboard focus is not inside the active window";
        else
            return outline();
        return out.str();
    }

    // The picture is the model's, with at most the one outline on it, exclusive-or exact.
    std::string outline() {
        const int x2 = m_.dragging ? m_.cx : m_.ex, y2 = m_.dragging ? m_.cy : m_.ey;
        const int l = std::min(m_.sx, x2), r = std::max(m_.sx, x2), t = std::min(m_.sy, y2), b = std::max(m_.sy, y2);
        const test::Pixels now = test::Snapshot(f_.picDisplay);
        if (now.width != m_.base.width || now.height != m_.base.height) return "the picture changed size";
        const uint32_t pen = platform::ToPixel(f_.picDisplay.BackColor());
        const auto changed = test::Differences(m_.base, now);
        for (auto [x, y] : changed)
            if (x < l || x > r || y < t || y > b || (x != l && x != r && y != t && y != b) ||
                now.at(x, y) != (m_.base.at(x, y) ^ pen))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is off the outline (" +
                       std::to_string(l) + "," + std::to_string(t) + ")-(" + std::to_string(r) + "," +
                       std::to_string(b) + ") or not exclusive-or";
        if (l == r && t == b) return changed.empty() ? "" : "an outline where there is none";
        // Drawing the box once more must give the model's picture back exactly.
        const float px = f_.picDisplay.CurrentX(), py = f_.picDisplay.CurrentY();
        auto redraw = [&] {
            WithOutlinePen(f_.picDisplay, [&] {
                f_.picDisplay.Box(static_cast<float>(m_.sx), static_cast<float>(m_.sy), static_cast<float>(x2),
                                  static_cast<float>(y2));
            });
        };
        redraw();
        const bool restored = test::Snapshot(f_.picDisplay) == m_.base;
        redraw();
        f_.picDisplay.SetCurrentX(px);
        f_.picDisplay.SetCurrentY(py);
        return restored ? "" : "the picture holds more than the one outline";
    }

    std::string stepFault_;
    bool scrollWrong_ = false;
};

std::string Env(const char* name) {
    char buf[4096] = {};
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof(buf));
    return n && n < sizeof(buf) ? std::string(buf, n) : std::string();
}

// Replays a step list in a fresh process; true if it still fails.
bool StillFails(const std::vector<Step>& steps, std::chrono::milliseconds wait) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring cmd =
        L"\"" + std::wstring(exe) + L"\" --gtest_filter=Interleaving.RandomStepsKeepTheProgramInStepWithItsModel";
    const std::string list = Text(steps);
    SetEnvironmentVariableA("VISTREL_MODEL_REPLAY", list.c_str());
    SetEnvironmentVariableA("VISTREL_MODEL_SHRINK", "0");
    STARTUPINFOW si{sizeof(si)};
    si.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("VISTREL_MODEL_REPLAY", nullptr);
    SetEnvironmentVariableA("VISTREL_MODEL_SHRINK", nullptr);
    if (!started) return false;
    DWORD code = 0;
    if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 0);  // out of time: counts as not failing
        WaitForSingleObject(pi.hProcess, 5000);
    } else {
        GetExitCodeProcess(pi.hProcess, &code);
    }
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code != 0;
}

// Drops steps while the list still fails: halves, then quarters, ..., then single steps, for as
// long as the time allows.
std::vector<Step> Shrink(std::vector<Step> steps, std::chrono::seconds budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    auto left = [&] { return std::chrono::steady_clock::now() < end; };
    for (size_t chunk = steps.size() / 2; chunk >= 1 && left(); chunk /= 2) {
        for (size_t at = 0; at + chunk <= steps.size() && left();) {
            std::vector<Step> shorter(steps.begin(), steps.begin() + static_cast<long>(at));
            shorter.insert(shorter.end(), steps.begin() + static_cast<long>(at + chunk), steps.end());
            if (shorter.empty()) {  // no steps break nothing
                at += chunk;
                continue;
            }
            const auto remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (StillFails(shorter, std::max(remaining, std::chrono::milliseconds(1000))))
                steps = std::move(shorter);
            else
                at += chunk;
        }
    }
    return steps;
}

TEST(Interleaving, RandomStepsKeepTheProgramInStepWithItsModel) {
    const std::string replay = Env("VISTREL_MODEL_REPLAY"), seedText = Env("VISTREL_MODEL_SEED"),
                      countText = Env("VISTREL_MODEL_STEPS");
    const uint32_t seed = seedText == "random" ? std::random_device{}()
                          : seedText.empty()   ? 20261220u
                                               : static_cast<uint32_t>(std::stoul(seedText));
    const int count = countText.empty() ? 300 : std::stoi(countText);
    const std::vector<Step> steps = replay.empty() ? Generate(seed, count) : Parse(replay);
    if (replay.empty()) std::printf("seed %u\n", seed);

    std::string what;
    const int failed = Session().play(steps, what, replay.empty());
    if (failed < 0) return;
    std::vector<Step> failing(steps.begin(), steps.begin() + failed + 1);
    std::printf("%s\nseed %u; failing after %zu steps:\n%s\n", what.c_str(), seed, failing.size(),
                Text(failing).c_str());
    std::fflush(stdout);
    if (Env("VISTREL_MODEL_SHRINK") != "0") {
        // The replays capture the screen too: this process's window must not be on it.
        if (frmCapture* f = platform::Loaded<frmCapture>()) f->Hide();
        test::Settle(200);
        failing = Shrink(std::move(failing), std::chrono::seconds(60));
    }
    ADD_FAILURE() << what << "\nseed " << seed << "; shortest failing list (" << failing.size()
                  << " steps), replay with VISTREL_MODEL_REPLAY:\n"
                  << Text(failing);
}

// Whether the steps press, move with the button held, scroll right or down by key and move on
// again, with nothing else that ends a drag in between.
bool HasADragInterruptedByAScroll(const std::vector<Step>& steps) {
    int stage = 0;
    for (const Step& st : steps) {
        const bool ends = st.op == Op::Release || st.op == Op::LoseMouse || st.op == Op::Capture ||
                          st.op == Op::Clear || st.op == Op::Space || st.op == Op::ClickAll || st.op == Op::Tick;
        if (stage == 0 && st.op == Op::Press)
            stage = 1;
        else if (stage > 0 && ends)
            stage = 0;
        else if (stage == 1 && st.op == Op::Move)
            stage = 2;
        else if (stage == 2 && st.op == Op::Scroll && (st.a == 0 || st.a == 2))
            stage = 3;
        else if (stage == 3 && st.op == Op::Move)
            return true;
    }
    return false;
}

// The first seed whose forty steps break into a drag with a keyboard scroll and move on after it.
TEST(Interleaving, ASeedWhoseDragAScrollBreaksIntoReplays) {
    const std::vector<Step> steps = Generate(42, 40);
    ASSERT_TRUE(HasADragInterruptedByAScroll(steps)) << Text(steps);
    std::string what;
    EXPECT_EQ(Session().play(steps, what, false), -1) << what;
}

}  // namespace
