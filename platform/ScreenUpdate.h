#pragma once
// Waiting until what was drawn, or a window hidden, has really reached the screen.
#include <memory>

#include "Bitmap.h"
#include "Win32.h"

namespace platform {

// The pixels a window's caption shows on the screen right now, taken before the window hides so
// that a copy of the screen can wait until the window is really gone from there.
class ScreenMark {
public:
    ScreenMark() = default;
    static ScreenMark OfCaption(HWND window);
    // True while most of the marked pixels are still on the screen.
    bool StillShown() const;

private:
    RECT rect_{};
    std::shared_ptr<Bitmap> pixels_;
};

// Waits until what was drawn or hidden has reached the screen. With a compositor that is its next
// frame; without one, other programs repaint what a hidden window uncovered in their own time, so
// this waits (a second at most) until the marked caption no longer shows.
void WaitForScreenUpdate(const ScreenMark& hidden = {});

}  // namespace platform
