#include "tests/Fixtures.h"

#include <chrono>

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

void Settle(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        platform::DoEvents();
        Sleep(10);
    }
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

}  // namespace test
