/*
 * Gives the tests what they drive and check the program with: pixel snapshots of a surface, real
 * and direct mouse and key input, answers to message boxes and modal forms, and temporary
 * directories. Drawing tests take a Pixels copy before and after and compare the two. Input goes
 * out through SendInput and takes effect once messages run, so waiting here mostly means pumping
 * them with Settle or RunUntil. Two pieces of shared state tie helpers together: the last position
 * sent by MouseMoveTo, which MouseButton and MouseClick reuse, and the active ModalScript, which
 * the timer callback looks up.
 */
#include "tests/Fixtures.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/Metrics.h"
#include "platform/Numbers.h"
#include "selection/Outline.h"

namespace test {

// Failure messages of the test library then show the size instead of a dump of every pixel.
void PrintTo(const Pixels& p, std::ostream* os) { *os << p.width << "x" << p.height << " pixels"; }

Pixels Snapshot(const platform::Surface& s) {
    // GDI may still hold drawing calls in its batch; the bits are read directly below, so the
    // batch has to be carried out first.
    GdiFlush();
    const platform::Bitmap& b = s.image();
    Pixels p{b.width(), b.height(), {}};
    if (!b.empty()) p.data.assign(b.bits(), b.bits() + static_cast<size_t>(b.width()) * b.height());
    return p;
}

std::vector<std::pair<int, int>> Differences(const Pixels& a, const Pixels& b) {
    std::vector<std::pair<int, int>> out;
    // Different sizes give the single impossible place (-1,-1): the result is not empty, and no
    // pixel is looked up outside the smaller picture.
    if (a.width != b.width || a.height != b.height) return {{-1, -1}};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) out.emplace_back(x, y);
    return out;
}

uint32_t PatternPixel(int x, int y) {
    // Pixel (1,2) gets red 37+22=59, green 5+142=147 and blue 1^2=3, that is 0x3B9303. Blue
    // changes with every step along a row or column, so a picture shifted by one pixel does not
    // compare equal.
    return (static_cast<uint32_t>(x * 37 + y * 11) & 0xFF) << 16 | (static_cast<uint32_t>(x * 5 + y * 71) & 0xFF) << 8 |
           (static_cast<uint32_t>(x ^ y) & 0xFF);
}

void PaintPattern(platform::Surface& s) {
    // The pattern is written straight into the bits; drawing still batched would otherwise land on
    // top of it later.
    GdiFlush();
    const platform::Bitmap& b = s.image();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.row(y)[x] = PatternPixel(x, y);
}

// Checks in two passes. The first looks at each changed pixel: it must lie on the rectangle's edge
// and hold its old value xor the pen. The second draws the outline once more and expects the old
// picture back, which also finds a part of the outline that is missing.
testing::AssertionResult OnlyTheOutlineOfTheCorners(frmCapture& f, const Pixels& before) {
    const int l = std::min(f.startX, f.endX), r = std::max(f.startX, f.endX);
    const int t = std::min(f.startY, f.endY), b = std::max(f.startY, f.endY);
    const Pixels after = Snapshot(f.picDisplay);
    const uint32_t pen = platform::ToPixel(f.picDisplay.BackColor());
    const auto changed = Differences(before, after);
    for (auto [x, y] : changed) {
        // With corners (20,30) and (80,60), a change at (50,30) is on the top edge and passes, one
        // at (50,40) is inside and fails.
        if (x < l || x > r || y < t || y > b || (x != l && x != r && y != t && y != b))
            return testing::AssertionFailure() << "pixel " << x << "," << y << " changed off the outline of ("
                                               << f.startX << "," << f.startY << ")-(" << f.endX << "," << f.endY
                                               << ")";
        if (after.at(x, y) != (before.at(x, y) ^ pen))
            return testing::AssertionFailure() << "pixel " << x << "," << y << " is not its old value xor the pen";
    }
    auto redraw = [&] {
        WithOutlinePen(f.picDisplay, [&] {
            f.picDisplay.Box(static_cast<float>(f.startX), static_cast<float>(f.startY), static_cast<float>(f.endX),
                             static_cast<float>(f.endY));
        });
    };
    // The redrawing is part of the check, so the drawing position is put back afterwards as it was
    // found.
    const float cx = f.picDisplay.CurrentX(), cy = f.picDisplay.CurrentY();
    // Xor undoes itself: the first redraw takes the outline away, the second puts it back, so the
    // picture leaves this function as it came.
    redraw();
    const bool restored = Snapshot(f.picDisplay) == before;
    redraw();
    f.picDisplay.SetCurrentX(cx);
    f.picDisplay.SetCurrentY(cy);
    // Every changed pixel was right, yet the redraw did not restore the picture: some of the
    // outline had not been drawn, and the redraw has just added it.
    if (!restored)
        return testing::AssertionFailure() << changed.size() << " pixels changed, but they are not the outline of ("
                                           << f.startX << "," << f.startY << ")-(" << f.endX << "," << f.endY << ")";
    return testing::AssertionSuccess() << changed.size() << " outline pixels";
}

// Runs messages for the whole time given, even when nothing is left to do; where there is a
// condition to wait for, RunUntil returns sooner.
void Settle(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        platform::DoEvents();
        Sleep(10);
    }
}

bool RunUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before the clock and before any message runs, so one that holds
    // already succeeds even with a time of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        platform::DoEvents();
        Sleep(5);
    }
    return true;
}

// A message box keeps its caller inside its own loop until it is answered, so a second thread
// looks for it by title and presses the button. onSeen runs on that thread too, while the box is
// still open.
MessageBoxWatcher::MessageBoxWatcher(std::wstring title, int button, std::function<void()> onSeen, bool everyBox)
    : title_(std::move(title)), button_(button), onSeen_(std::move(onSeen)), everyBox_(everyBox) {
    thread_ = std::thread([this] {
        HWND answered = nullptr;
        while (!stop_) {
            HWND box = FindWindowW(L"#32770", title_.c_str());
            // With everyBox_ the search goes on after an answer, and the same box could be found
            // again before it closes; it would then be counted and answered twice.
            if (box && box == answered && IsWindow(box)) {
                Sleep(20);  // the box we answered has not gone yet
                continue;
            }
            if (box && IsWindowVisible(box)) {
                wchar_t buf[1024] = {};
                GetDlgItemTextW(box, 0xFFFF, buf, 1024);
                text_ = buf;
                // Windows names the icon control 20; Wine names it 1088.
                for (int id : {20, 1088})
                    if (!icon_) icon_ = reinterpret_cast<HICON>(SendDlgItemMessageW(box, id, STM_GETICON, 0, 0));
                // Over several boxes buttons_ keeps growing and icon_ stays the first one found,
                // while text_ holds the latest box's text.
                for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
                    if (GetDlgItem(box, id)) buttons_.push_back(id);
                if (onSeen_) onSeen_();
                ++count_;
                // Set after the text, the icon, the buttons and onSeen_, because wait() goes by
                // it.
                seen_ = true;
                // Posted, not sent, so this thread does not wait while the box's owner handles the
                // answer.
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED), 0);
                if (!everyBox_) return;
                answered = box;
                continue;
            }
            Sleep(20);
        }
    });
}

MessageBoxWatcher::~MessageBoxWatcher() {
    // If no box ever came, the thread is still searching; without this flag the join would not
    // return.
    stop_ = true;
    thread_.join();
}

bool MessageBoxWatcher::hasIcon(const wchar_t* systemIcon) const {
    // System icons are shared, so loading one again gives the same handle and comparing handles is
    // enough.
    return icon_ && icon_ == LoadIconW(nullptr, systemIcon);
}

bool MessageBoxWatcher::wait(int milliseconds) {
    // Sleeps without running messages, so a box that this thread itself has to open cannot appear
    // during the wait.
    for (int t = 0; t < milliseconds && !seen_; t += 20) Sleep(20);
    return seen_;
}

// Calls the form's handlers directly, with no window messages. The first move goes to the
// midpoint, (50,45) for a drag from (20,30) to (80,60), so the second has an earlier position to
// replace.
void Drag(frmCapture& f, int x1, int y1, int x2, int y2) {
    f.picDisplay_MouseDown(1, 0, static_cast<float>(x1), static_cast<float>(y1));
    f.picDisplay_MouseMove(1, 0, static_cast<float>((x1 + x2) / 2), static_cast<float>((y1 + y2) / 2));
    f.picDisplay_MouseMove(1, 0, static_cast<float>(x2), static_cast<float>(y2));
    f.picDisplay_MouseUp(1, 0, static_cast<float>(x2), static_cast<float>(y2));
}

// Does no clipping: the rectangle must lie within the picture.
Pixels Cut(const Pixels& p, int left, int top, int width, int height) {
    Pixels out{width, height, {}};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) out.data.push_back(p.at(x, y));
    return out;
}

void PutClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // The clipboard needs movable memory, and the size counts the terminating zero.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(mem);
    // Once this succeeds the memory belongs to the system, which is why it is not freed here.
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
}

int Dpi() { return platform::SystemDpi(); }

long Px(double twips) { return platform::RoundEven(twips / TwipsPerPixel()); }

RECT PlaceOf(const platform::Control& c) {
    RECT r;
    GetWindowRect(c.hwnd(), &r);
    // Turns the screen coordinates into the parent's client coordinates; the RECT is passed as two
    // points, its top left and bottom right.
    MapWindowPoints(HWND_DESKTOP, GetParent(c.hwnd()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

frmCapture& StartMainWindow() {
    frmCapture& f = platform::Load<frmCapture>();
    f.Show();
    Settle(50);
    return f;
}

// Grows or shrinks the outer window by what the client area is off. From a client width of 400 in
// an outer 416, asking for 500 sets 516. If the menu bar wraps differently at the new width, the
// height is off again and the next round corrects it.
bool SetClientSize(HWND window, int width, int height) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        RECT client, outer;
        GetClientRect(window, &client);
        if (client.right == width && client.bottom == height) return true;
        GetWindowRect(window, &outer);
        // The frame stays the same size, except that a narrower window may wrap its menu bar.
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                     outer.bottom - outer.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle(30);
    }
    // The loop checks before it resizes, so the result of the fourth resize is checked here.
    RECT client;
    GetClientRect(window, &client);
    return client.right == width && client.bottom == height;
}

namespace {
// The pointer's position as last sent, in 65536ths of the screen.
LONG sentX = 0, sentY = 0;

void Send(INPUT in) {
    SendInput(1, &in, sizeof(in));
    // Input reaches the queue through the system; give it a moment, then run what it produced.
    Settle(30);
}
}  // namespace

void MouseMoveTo(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute positions are in 65536ths of the screen; round up so that the pixel is hit exactly.
    in.mi.dx = static_cast<LONG>((static_cast<int64_t>(p.x) * 65536 + w - 1) / w);
    // On a screen 1080 high, y 100 gives 6069, which maps back to 100.01; rounded down, 6068 would
    // map to 99.998 and hit pixel 99. The product is taken in 64 bits because it passes 32 bits
    // from 32768 on.
    in.mi.dy = static_cast<LONG>((static_cast<int64_t>(p.y) * 65536 + h - 1) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    sentX = in.mi.dx;
    sentY = in.mi.dy;
    auto there = [&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == p.x && now.y == p.y;
    };
    // Wine's desktop, another process, may hand an earlier pointer position back a moment after
    // the move; the move is done once the pointer stays where it was sent.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Send(in);
        RunUntil(there, 1000);
        // True here means the pointer strayed within 150 ms, so the move is sent again. After five
        // tries the function returns without reporting a failure.
        if (!RunUntil([&] { return !there(); }, 150)) return;
    }
}

namespace {
INPUT ButtonInput(int button, bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    switch (button) {
        case 1: in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
        case 2: in.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
        default: in.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
    }
    // With the position, so that the button changes exactly where the pointer was sent, whatever
    // position Wine's desktop handed back meanwhile.
    in.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in.mi.dx = sentX;
    in.mi.dy = sentY;
    return in;
}
}  // namespace

// Acts at the position MouseMoveTo last sent, so that has to be called first; before any move it
// is the screen's top left corner.
void MouseButton(int button, bool down) { Send(ButtonInput(button, down)); }

void MouseClick() {
    INPUT both[] = {ButtonInput(1, true), ButtonInput(1, false)};
    // Press and release go in one call, so no other input can come between them.
    SendInput(2, both, sizeof(INPUT));
    Settle(100);
}

POINT MouseAt(HWND window) {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    return p;
}


// ---- driving a modal form from inside its loop ----

namespace {
// A timer callback without a window gets no pointer of its own, so Tick finds its script here. One
// script can be active at a time; a second would take the place of the first.
ModalScript* activeScript = nullptr;
}

ModalScript::ModalScript(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
    activeScript = this;
    lastStepEnd_ = GetTickCount64();
    // The timer belongs to the thread, not to a window, so whichever message loop runs on this
    // thread calls Tick, a modal form's own loop included. That is how the steps run while the
    // test is held inside the form.
    timer_ = SetTimer(nullptr, 0, 30, &ModalScript::Tick);
}

ModalScript::~ModalScript() {
    KillTimer(nullptr, timer_);
    activeScript = nullptr;
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript* s = activeScript;
    // A step's message box runs a loop of its own, which ticks too: one step at a time.
    if (!s || s->running_) return;
    if (s->finished()) {
        // After the last step the form has 5 seconds to close. Then the test is marked failed and
        // the last loaded form is unloaded, so that the run does not hang in its loop.
        if (GetTickCount64() - s->lastStepEnd_ < 5000) return;
        ADD_FAILURE() << "the form was still open 5 s after the last step";
        // Starts the 5 seconds anew, otherwise the next tick, 30 ms later, would report and unload
        // again.
        s->lastStepEnd_ = GetTickCount64();
        const auto& forms = platform::LoadedForms();
        if (forms.size() > 1) forms.back()->Unload();
        return;
    }
    s->running_ = true;
    s->steps_[s->next_++]();
    s->running_ = false;
    // Counted from the end of the step, since a step that opens a message box may itself take
    // long.
    s->lastStepEnd_ = GetTickCount64();
}

// ---- real input ----

namespace {
void SendClicks(HWND window, int x, int y, int clicks) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    // Every event carries its own position: a press must not land where the pointer was a moment
    // ago because moving it has not reached the system yet.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // Aims at the middle of the pixel: x 100 on a screen 1920 wide gives 201*65535/3840 = 3430,
    // which maps back to about 100.5 and so stays clear of the neighbours.
    const LONG dx = static_cast<LONG>((2LL * p.x + 1) * 65535 / (2LL * w));
    const LONG dy = static_cast<LONG>((2LL * p.y + 1) * 65535 / (2LL * h));
    // The leading 0 is a plain move. Two clicks make five events: move, down, up, down, up.
    std::vector<DWORD> flags{0};
    for (int i = 0; i < clicks; ++i) {
        flags.push_back(MOUSEEVENTF_LEFTDOWN);
        flags.push_back(MOUSEEVENTF_LEFTUP);
    }
    std::vector<INPUT> in;
    for (DWORD flag : flags) {
        INPUT one{};
        one.type = INPUT_MOUSE;
        one.mi.dx = dx;
        one.mi.dy = dy;
        one.mi.dwFlags = flag | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in.push_back(one);
    }
    // Sent in one call, the clicks follow each other fast enough to count as a double click. No
    // messages run here, so the caller has to pump them before looking at the result.
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}
}  // namespace

void ClickAt(HWND window, int x, int y) { SendClicks(window, x, y, 1); }
void DoubleClickAt(HWND window, int x, int y) { SendClicks(window, x, y, 2); }

// The key goes to whichever window has the focus, and takes effect once the caller runs messages.
void PressKey(WORD virtualKey) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = virtualKey;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// ---- files ----

namespace {
void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = d.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = dir + L"\\" + name;
            // A read-only file cannot be deleted. The check below still sees the old attributes,
            // as d was filled before this call.
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &d));
        // Closed before the directory is removed, because an open search can keep it from going.
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

void Collect(const std::wstring& dir, const std::wstring& rel, std::vector<std::pair<std::wstring, std::string>>& out) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = d.cFileName;
        if (name == L"." || name == L"..") continue;
        // Other attributes are masked out, so they cannot make two listings of the same tree
        // differ.
        const DWORD kept = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                           FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
        const std::wstring attrs = L" [" + std::to_wstring(d.dwFileAttributes & kept) + L"]";
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out.emplace_back(rel + name + L"\\" + attrs, "");
            Collect(dir + L"\\" + name, rel + name + L"\\", out);
        } else {
            out.emplace_back(rel + name + attrs, ReadFileBytes(dir + L"\\" + name));
        }
    } while (FindNextFileW(h, &d));
    FindClose(h);
    // The order of a search depends on the file system; sorted, two listings can be compared
    // directly.
    std::sort(out.begin(), out.end());
}
}  // namespace

// In this form Windows applies neither the MAX_PATH limit nor any tidying of the name, so it must
// come with a drive, backslashes and no dots.
std::wstring LongForm(const std::wstring& absolute) { return L"\\\\?\\" + absolute; }

TempDir::TempDir() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static int serial = 0;
    // The process id keeps runs at the same time apart, the serial number the directories within
    // one run.
    path_ = std::wstring(base) + L"vistrel-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial);
    // Process ids are used again, so a run that ended early may have left a directory of this
    // name.
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempDir::~TempDir() { RemoveTree(LongForm(path_)); }

// Replaces a file of that name. If it cannot be created nothing is reported, and the test sees it
// missing.
void TempDir::write(const std::wstring& name, const std::string& bytes) const {
    HANDLE f = CreateFileW(LongForm(*this / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    if (f != INVALID_HANDLE_VALUE) {
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
        CloseHandle(f);
    }
}

void TempDir::makeDir(const std::wstring& name) const { CreateDirectoryW(LongForm(*this / name).c_str(), nullptr); }

std::vector<std::pair<std::wstring, std::string>> TempDir::contents() const {
    std::vector<std::pair<std::wstring, std::string>> out;
    Collect(LongForm(path_), L"", out);
    return out;
}

// A file that cannot be opened gives the same empty string as an empty file, and one open
// elsewhere for writing counts as such, since writing is not shared.
std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(f, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    if (!bytes.empty()) ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    // Cuts the string to what was really read, which is nothing if the read failed.
    bytes.resize(done);
    CloseHandle(f);
    return bytes;
}

// Reads uncompressed bitmaps of 24 or 32 bits into rows from the top down. Anything else, a file
// cut short included, gives an empty Pixels.
Pixels ReadBmp(const std::wstring& path) {
    const std::string b = ReadFileBytes(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return {};
    auto u32 = [&](size_t at) {
        uint32_t v;
        // Copied instead of read through a pointer, as the header's fields are not aligned to
        // their size.
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, b.data() + at, 2);
        return v;
    };
    const uint32_t offBits = u32(10), headerSize = u32(14);
    const int32_t width = static_cast<int32_t>(u32(18)), rawHeight = static_cast<int32_t>(u32(22));
    const uint16_t planes = u16(26), bits = u16(28);
    const uint32_t compression = u32(30);
    if (headerSize < 40 || planes != 1 || compression != 0 || (bits != 24 && bits != 32) || width <= 0 || rawHeight == 0)
        return {};
    const int height = std::abs(rawHeight);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes are 15, stored as 16.
    const size_t bytesPerPixel = bits / 8, stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t{3};
    if (offBits + stride * static_cast<size_t>(height) > b.size()) return {};
    Pixels p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, y 0 reads stored
        // row 2. A negative one means top row first.
        const int row = rawHeight > 0 ? height - 1 - y : y;
        const auto* src = reinterpret_cast<const uint8_t*>(b.data()) + offBits + stride * static_cast<size_t>(row);
        for (int x = 0; x < width; ++x) {
            const uint8_t* px = src + bytesPerPixel * static_cast<size_t>(x);
            // Stored as blue, green, red: bytes 10 20 30 in hex become 0x302010. A fourth byte is
            // ignored.
            p.data[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(px[2]) << 16 | px[1] << 8 | px[0];
        }
    }
    return p;
}

// Writes the picture as a binary PPM, red first and without the top byte, so that it can be looked
// at outside the tests.
void WritePpm(const std::wstring& path, const Pixels& p) {
    std::string out = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    for (uint32_t v : p.data) {
        out.push_back(static_cast<char>(v >> 16 & 0xFF));
        out.push_back(static_cast<char>(v >> 8 & 0xFF));
        out.push_back(static_cast<char>(v & 0xFF));
    }
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    if (f != INVALID_HANDLE_VALUE) {
        WriteFile(f, out.data(), static_cast<DWORD>(out.size()), &done, nullptr);
        CloseHandle(f);
    }
}

CurrentDirectory::CurrentDirectory(const std::wstring& dir) {
    wchar_t buf[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, buf);
    before_ = buf;
    SetCurrentDirectoryW(dir.c_str());
}

// Must run before the TempDir it points into is destroyed, since Windows does not remove a
// process's current directory; declaring it after the TempDir gives that order.
CurrentDirectory::~CurrentDirectory() { SetCurrentDirectoryW(before_.c_str()); }

}  // namespace test
