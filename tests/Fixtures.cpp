#include "tests/Fixtures.h"

#include <algorithm>
#include <chrono>

#include "selection/Outline.h"

namespace test {

Pixels Snapshot(const platform::Surface& s) {
    GdiFlush();
    const platform::Bitmap& b = s.image();
    Pixels p{b.width(), b.height(), {}};
    if (!b.empty()) p.data.assign(b.bits(), b.bits() + static_cast<size_t>(b.width()) * b.height());
    return p;
}

std::vector<std::pair<int, int>> Differences(const Pixels& a, const Pixels& b) {
    std::vector<std::pair<int, int>> out;
    if (a.width != b.width || a.height != b.height) return {{-1, -1}};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) out.emplace_back(x, y);
    return out;
}

uint32_t PatternPixel(int x, int y) {
    return (static_cast<uint32_t>(x * 37 + y * 11) & 0xFF) << 16 | (static_cast<uint32_t>(x * 5 + y * 71) & 0xFF) << 8 |
           (static_cast<uint32_t>(x ^ y) & 0xFF);
}

void PaintPattern(platform::Surface& s) {
    GdiFlush();
    const platform::Bitmap& b = s.image();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.row(y)[x] = PatternPixel(x, y);
}

testing::AssertionResult OnlyTheOutlineOfTheCorners(frmCapture& f, const Pixels& before) {
    const int l = std::min(f.startX, f.endX), r = std::max(f.startX, f.endX);
    const int t = std::min(f.startY, f.endY), b = std::max(f.startY, f.endY);
    const Pixels after = Snapshot(f.picDisplay);
    const uint32_t pen = platform::ToPixel(f.picDisplay.BackColor());
    const auto changed = Differences(before, after);
    for (auto [x, y] : changed) {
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
    const float cx = f.picDisplay.CurrentX(), cy = f.picDisplay.CurrentY();
    redraw();
    const bool restored = Snapshot(f.picDisplay) == before;
    redraw();
    f.picDisplay.SetCurrentX(cx);
    f.picDisplay.SetCurrentY(cy);
    if (!restored)
        return testing::AssertionFailure() << changed.size() << " pixels changed, but they are not the outline of ("
                                           << f.startX << "," << f.startY << ")-(" << f.endX << "," << f.endY << ")";
    return testing::AssertionSuccess() << changed.size() << " outline pixels";
}

void Settle(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        platform::DoEvents();
        Sleep(10);
    }
}

bool RunUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        platform::DoEvents();
        Sleep(5);
    }
    return true;
}

MessageBoxWatcher::MessageBoxWatcher(std::wstring title, int button, std::function<void()> onSeen)
    : title_(std::move(title)), button_(button), onSeen_(std::move(onSeen)) {
    thread_ = std::thread([this] {
        while (!stop_) {
            HWND box = FindWindowW(L"#32770", title_.c_str());
            if (box && IsWindowVisible(box)) {
                wchar_t buf[1024] = {};
                GetDlgItemTextW(box, 0xFFFF, buf, 1024);
                text_ = buf;
                // Windows names the icon control 20; Wine names it 1088.
                for (int id : {20, 1088})
                    if (!icon_) icon_ = reinterpret_cast<HICON>(SendDlgItemMessageW(box, id, STM_GETICON, 0, 0));
                for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
                    if (GetDlgItem(box, id)) buttons_.push_back(id);
                if (onSeen_) onSeen_();
                seen_ = true;
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED), 0);
                return;
            }
            Sleep(20);
        }
    });
}

MessageBoxWatcher::~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
}

bool MessageBoxWatcher::hasIcon(const wchar_t* systemIcon) const {
    return icon_ && icon_ == LoadIconW(nullptr, systemIcon);
}

bool MessageBoxWatcher::wait(int milliseconds) {
    for (int t = 0; t < milliseconds && !seen_; t += 20) Sleep(20);
    return seen_;
}

frmCapture& StartMainWindow() {
    frmCapture& f = platform::Load<frmCapture>();
    f.Show();
    Settle(50);
    return f;
}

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

void MouseButton(int button, bool down) { Send(ButtonInput(button, down)); }

void MouseClick() {
    INPUT both[] = {ButtonInput(1, true), ButtonInput(1, false)};
    SendInput(2, both, sizeof(INPUT));
    Settle(100);
}

POINT MouseAt(HWND window) {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    return p;
}

}  // namespace test
