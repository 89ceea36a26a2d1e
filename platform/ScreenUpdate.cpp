// Waiting until what was drawn, or a window hidden, has really reached the screen.
#include "ScreenUpdate.h"

#include <algorithm>

#include "Metrics.h"
#include "Runtime.h"
#include "SystemFunction.h"

namespace platform {
namespace {
bool Composited() {
    using IsEnabled = HRESULT(WINAPI*)(BOOL*);
    static const auto enabled = SystemFunction<IsEnabled>(L"dwmapi.dll", "DwmIsCompositionEnabled");
    BOOL on = FALSE;
    return enabled && SUCCEEDED(enabled(&on)) && on;
}

void FlushComposition() {
    using Flush = HRESULT(WINAPI*)();
    static const auto flush = SystemFunction<Flush>(L"dwmapi.dll", "DwmFlush");
    if (flush) flush();
}

// Lets this thread's windows paint and the system push pending drawing to the screen: a wait for
// input is where that happens (Wine flushes window surfaces there).
void PumpUntilIdle(DWORD milliseconds) {
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    DoEvents();
}

void CopyScreen(const RECT& r, const Bitmap& into) {
    {
        const WindowDC screen(nullptr);
        BitBlt(into.dc(), 0, 0, r.right - r.left, r.bottom - r.top, screen.get(), r.left, r.top, SRCCOPY);
    }
    GdiFlush();
}
}  // namespace

ScreenMark ScreenMark::OfCaption(HWND window) {
    ScreenMark mark;
    RECT r{};
    if (!window || !IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &r)) return mark;
    const int dpi = WindowDpi(window);
    r.bottom = std::min<LONG>(r.bottom, r.top + SystemMetric(SM_CYCAPTION, dpi) + SystemMetric(SM_CYFRAME, dpi));
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!IntersectRect(&mark.rect_, &r, &screen)) return mark;
    mark.pixels_ = std::make_shared<Bitmap>(mark.rect_.right - mark.rect_.left, mark.rect_.bottom - mark.rect_.top);
    if (mark.pixels_->empty()) {
        mark.pixels_.reset();
        return mark;
    }
    CopyScreen(mark.rect_, *mark.pixels_);
    return mark;
}

bool ScreenMark::StillShown() const {
    if (!pixels_) return false;
    Bitmap now(pixels_->width(), pixels_->height());
    if (now.empty()) return false;
    CopyScreen(rect_, now);
    const size_t n = static_cast<size_t>(now.width()) * now.height();
    size_t same = 0;
    for (size_t i = 0; i < n; ++i) same += (now.bits()[i] & 0xFFFFFF) == (pixels_->bits()[i] & 0xFFFFFF);
    // Whatever lies beneath may share a few pixels with the caption by chance, not most of them.
    return same * 2 > n;
}

void WaitForScreenUpdate(const ScreenMark& hidden) {
    PumpUntilIdle(0);
    if (Composited()) {
        FlushComposition();
        return;
    }
    // Looked at every millisecond: the capture waits on this, and half the time one look is enough.
    const DWORD start = GetTickCount();
    while (hidden.StillShown() && GetTickCount() - start < 1000) PumpUntilIdle(1);
}

}  // namespace platform
