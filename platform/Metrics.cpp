// DPI and frame metrics, through the per-DPI calls where the system has them.
#include "Metrics.h"

#include <optional>

#include "Gdi.h"
#include "SystemFunction.h"

namespace platform {
namespace {
// Found at run time: they exist from Windows 10 1607 on, and the program starts on older systems too.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// While set, it stands in for the system's figures in the four metrics it holds; other metrics
// still come from the system.
std::optional<FrameMetrics> simulated;

constexpr int kPaddedBorder = 92;  // SM_CXPADDEDBORDER: Vista and later; 0 from older systems

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be present: a test for non-zero
// would take a window with a plain border for a captioned one.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Left, top, right and bottom of the frame by the metrics.
RECT MetricsFrame(const FrameMetrics& m, DWORD style, DWORD exStyle, bool menu, int dpi) {
    RECT r{};
    int x = 0, y = 0;
    // A sizing frame takes precedence over a fixed one; a style with neither leaves the border at
    // 0.
    if (style & WS_THICKFRAME) {
        x = m.cxFrame;
        y = m.cyFrame;
    } else if ((exStyle & WS_EX_DLGMODALFRAME) || HasCaption(style)) {
        x = SystemMetric(SM_CXFIXEDFRAME, dpi);
        y = SystemMetric(SM_CYFIXEDFRAME, dpi);
    }
    // The padding goes with a caption or a sizing frame, so a dialog frame without a caption gets
    // none. One figure serves both axes.
    if (HasCaption(style) || (style & WS_THICKFRAME)) {
        x += m.cxPaddedBorder;
        y += m.cxPaddedBorder;
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        x += SystemMetric(SM_CXEDGE, dpi);
        y += SystemMetric(SM_CYEDGE, dpi);
    }
    r.left = r.right = x;
    r.top = r.bottom = y;
    // Caption and menu thicken the top alone. With frame 4, padding 4 and caption 23, a sizable
    // captioned window without a menu has 8 at the left, right and bottom and 4 + 4 + 23 = 31 at
    // the top.
    if (HasCaption(style)) r.top += m.cyCaption;
    if (menu) r.top += SystemMetric(SM_CYMENU, dpi);
    return r;
}

FrameMetrics RealFrameMetrics(int dpi) {
    return {SystemMetric(SM_CXFRAME, dpi), SystemMetric(SM_CYFRAME, dpi), SystemMetric(SM_CYCAPTION, dpi),
            SystemMetric(kPaddedBorder, dpi)};
}

RECT RealFrame(DWORD style, DWORD exStyle, bool menu, int dpi) {
    static const auto adjust = SystemFunction<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjust) {
        RECT r{0, 0, 0, 0};
        // Adjusting an empty rectangle pushes left and top below zero, so they are negated to give
        // thicknesses. If the call fails, the metrics below answer instead.
        if (adjust(&r, style, menu, exStyle, static_cast<UINT>(dpi))) return {-r.left, -r.top, r.right, r.bottom};
    }
    return MetricsFrame(RealFrameMetrics(dpi), style, exStyle, menu, dpi);
}
}  // namespace

int SystemDpi(int axis) {
    const WindowDC screen(nullptr);
    return SystemDpi(screen.get(), axis);
}

int SystemDpi(HDC screen, int axis) {
    const int dpi = GetDeviceCaps(screen, axis);
    return dpi > 0 ? dpi : kDesignDpi;
}

int WindowDpi(HWND window) {
    static const auto forWindow = SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    // 0 stands for no per-window answer: the call is absent, the window is null or the system
    // rejects it.
    const int dpi = forWindow && window ? static_cast<int>(forWindow(window)) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

int SystemMetric(int index, int dpi) {
    if (simulated) switch (index) {
            case SM_CXFRAME: return simulated->cxFrame;
            case SM_CYFRAME: return simulated->cyFrame;
            case SM_CYCAPTION: return simulated->cyCaption;
            case kPaddedBorder: return simulated->cxPaddedBorder;
            default: break;
        }
    static const auto forDpi = SystemFunction<GetSystemMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
    // The older call takes no DPI, so there `dpi` has no effect on the result.
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

FrameMetrics FrameMetricsAt(int dpi) { return simulated ? *simulated : RealFrameMetrics(dpi); }

SIZE OuterSizeFor(SIZE client, DWORD style, DWORD exStyle, bool menu, int dpi) {
    // The system's own calculation knows nothing of simulated metrics, so these have to be summed
    // here.
    const RECT f = simulated ? MetricsFrame(*simulated, style, exStyle, menu, dpi) : RealFrame(style, exStyle, menu, dpi);
    return {client.cx + f.left + f.right, client.cy + f.top + f.bottom};
}

void SimulateFrames(const FrameMetrics* frames) {
    if (frames)
        simulated = *frames;
    else
        simulated.reset();
}

bool FramesSimulated() { return simulated.has_value(); }

RECT SimulatedFrameExtra(DWORD style, DWORD exStyle, bool menu, int dpi) {
    if (!simulated) return {};
    const RECT want = MetricsFrame(*simulated, style, exStyle, menu, dpi), real = RealFrame(style, exStyle, menu, dpi);
    // Per side, simulated less real: 8 wanted against 5 real gives 3, and a thinner simulated side
    // gives a negative figure.
    return {want.left - real.left, want.top - real.top, want.right - real.right, want.bottom - real.bottom};
}

}  // namespace platform
