// A capture, from the command until the main window shows the new picture again, beside a bare
// copy of the same screen into a bitmap. The repaint of the shown window is also timed alone,
// since on some systems hiding, showing and the standard controls' own painting are most of it.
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
    const double captureUnpainted = bench::Median([&] { f.M_CAPTURE_Click(); }, 15);
    RedrawWindow(f.hWnd(), nullptr, nullptr, repaint);
    const double windowing = bench::Median(
        [&] {
            f.Hide();
            f.Show();
            RedrawWindow(f.hWnd(), nullptr, nullptr, repaint);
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
    bench::Report("capture " + size + ", shown and repainted", capture, baseline, 1.3);
    bench::Report("capture " + size + ", shown, before repaint", captureUnpainted, baseline, 1.3);
    bench::Report("hide, show, repaint alone (no capture)", windowing, baseline, 0);
}
