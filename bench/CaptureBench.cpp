// A capture, from the command until the main window shows the new picture again, beside a bare
// copy of the same screen into a bitmap. The repaint of the shown window is also timed alone,
// since on some systems the standard controls' own painting is most of it.
#include <string>

#include "app/frmCapture.h"
#include "bench/Bench.h"
#include "platform/Bitmap.h"
#include "platform/Runtime.h"

VISTREL_BENCH(Capture) {
    frmCapture& f = platform::Load<frmCapture>();
    f.Show();
    platform::DoEvents();
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const UINT repaint = RDW_UPDATENOW | RDW_ALLCHILDREN;

    const double capture = bench::Median(
        [&] {
            f.M_CAPTURE_Click();
            RedrawWindow(f.hWnd(), nullptr, nullptr, repaint);
        },
        15);
    const double repaintOnly = bench::Median(
        [&] { RedrawWindow(f.hWnd(), nullptr, nullptr, repaint | RDW_INVALIDATE | RDW_FRAME); }, 15);
    const double hideShow = bench::Median(
        [&] {
            f.Hide();
            f.Show();
        },
        15);

    platform::Bitmap target(w, h);
    const double baseline = bench::Median(
        [&] {
            HWND desktop = GetDesktopWindow();
            HDC screen = GetDC(desktop);
            BitBlt(target.dc(), 0, 0, w, h, screen, 0, 0, SRCCOPY);
            GdiFlush();
            ReleaseDC(desktop, screen);
        },
        15);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    bench::Report("capture " + size, capture, baseline, 1.3);
    bench::Report("  of which: repaint of the window", repaintOnly, baseline, 0);
    bench::Report("  of which: hide and show", hideShow, baseline, 0);
    bench::Report("  capture less those two", capture - repaintOnly - hideShow, baseline, 1.3);
}
