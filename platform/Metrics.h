#pragma once
// DPI, system metrics at a DPI, and the frame a window adds round its client area.
#include "Win32.h"

namespace platform {

inline constexpr int kDesignDpi = 96;
inline constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED: wParam the new DPI twice, lParam the suggested RECT

// The DPI the screen's twips per pixel come from, across (LOGPIXELSX) or down (LOGPIXELSY);
// the design's DPI where the system gives none.
int SystemDpi(int axis = LOGPIXELSX);
// The same, read from a screen DC the caller holds.
int SystemDpi(HDC screen, int axis);
// The DPI of the monitor a window is on, as the system tells it; the system's on older systems.
int WindowDpi(HWND window);
// GetSystemMetrics as it is at a DPI; older systems know only their own DPI and answer for that.
int SystemMetric(int index, int dpi);

// The sizes a sizable window's frame is made of, at one DPI. The padded border lies outside the frame
// that SM_CXFRAME measures on Vista and later, and is 0 before.
struct FrameMetrics {
    int cxFrame = 0, cyFrame = 0, cyCaption = 0, cxPaddedBorder = 0;
};
FrameMetrics FrameMetricsAt(int dpi);

// The outer size of a window of this style whose client area is `client`, at a DPI, by the system's own
// rule: AdjustWindowRectExForDpi where it exists, else the frame metrics with the padded border.
SIZE OuterSizeFor(SIZE client, DWORD style, DWORD exStyle, bool menu, int dpi);

// Tests stand in another system's frame metrics (those of the DPI the test runs at): the rule above and
// the frames of our own windows then follow them. nullptr goes back to the real ones.
void SimulateFrames(const FrameMetrics* frames);
bool FramesSimulated();
// How much further in the client area starts, and ends, than the real frame puts it (simulated frames).
RECT SimulatedFrameExtra(DWORD style, DWORD exStyle, bool menu, int dpi);

}  // namespace platform
