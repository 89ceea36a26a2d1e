// A capture, from the command until the main window shows the new picture again, beside a bare
// copy of the same screen into a bitmap; and a capture with the whole picture saved as a user does
// it (the command, then Save As), for the table to set beside other tools' whole runs.
#include <algorithm>
#include <string>

#include "app/frmCapture.h"
#include "bench/Bench.h"
#include "bench/MinimalDialog.h"
#include "bench/ScriptedUser.h"
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"
#include "platform/Runtime.h"
#include "platform/Screen.h"
#include "platform/OffScreen.h"

namespace {

// The virtual screen, every monitor: what a capture copies. On one monitor, the primary.
RECT Desktop() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Copies the whole desktop as plainly as Win32 allows, in one BitBlt: the floor under any capture.
class BareCopy {
public:
    BareCopy() : from_(Desktop()), target_(from_.right - from_.left, from_.bottom - from_.top) {}
    void operator()() const {
        HWND desktop = GetDesktopWindow();
        HDC screen = GetDC(desktop);
        BitBlt(target_.dc(), 0, 0, target_.width(), target_.height(), screen, from_.left, from_.top, SRCCOPY);
        GdiFlush();
        ReleaseDC(desktop, screen);
    }

private:
    RECT from_;
    platform::Bitmap target_;
};

void RunPending(frmCapture& f) {
    RedrawWindow(f.hWnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}
}  // namespace

VISTREL_BENCH(Capture) {
    frmCapture& f = platform::Load<frmCapture>();
    f.Show();
    platform::DoEvents();
    RunPending(f);
    const BareCopy copy;
    auto bare = [&] { copy(); };
    const int reps = 31;

    const bench::Pair shown = bench::MedianPair(
        [&] {
            bench::Command(f, f.M_CAPTURE);
            RunPending(f);
        },
        bare, reps);
    bench::Report("capture", "capture, shown and repainted", shown.ours, "GetDC + BitBlt into a DIB",
                  shown.baseline, 1.3);

    // What bounds the figure above, beside the copy: the main window leaving the screen, the wait
    // until it has, and its coming back repainted.
    const bench::Pair windowing = bench::MedianPair(
        [&] {
            {
                const platform::OffScreen away(f.hWnd());
                away.WaitUntilGone();
            }
            RunPending(f);
        },
        bare, reps);
    bench::Report("capture-windowing", "  of that: off the screen and back, repainted, no copy", windowing.ours,
                  "GetDC + BitBlt into a DIB", windowing.baseline, 0);

    // The window's repaint is left waiting while the command is timed, then run untimed.
    std::vector<double> ours, baseline;
    for (int i = 0; i < reps; ++i) {
        baseline.push_back(bench::Seconds(bare));
        ours.push_back(bench::Seconds([&] { bench::Command(f, f.M_CAPTURE); }));
        RunPending(f);
    }
    bench::Report("capture-unpainted", "capture, shown, before its repaint", bench::MedianOf(ours),
                  "GetDC + BitBlt into a DIB", bench::MedianOf(baseline), 1.3);
}

// In process: the command, then the picture written to a file, first by the save routine alone,
// then as Save As does it, the dialog included. The other tools' whole runs are timed by the script
// beside these; they leave out our start and exit, which the script's own row has.
VISTREL_BENCH(CaptureSave) {
    frmCapture& f = platform::Load<frmCapture>();
    f.Show();
    platform::DoEvents();
    RunPending(f);
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"vistrel-bench-capture.bmp";
    std::vector<double> written, dialog;
    for (int i = 0; i < 9; ++i) {
        DeleteFileW(path.c_str());
        written.push_back(bench::Seconds([&] {
            bench::Command(f, f.M_CAPTURE);
            platform::SavePicture(f.picDisplay.Image(), path);
        }));
        RunPending(f);
        DeleteFileW(path.c_str());
        dialog.push_back(bench::Seconds([&] { bench::CaptureAndSave(f, path); }));
        RunPending(f);
    }
    // The dialog alone beside the least a modal dialog with the same eight controls does, opened and
    // answered the same way; the same picture is written after either.
    const bench::Pair saveAs = bench::MedianPair(
        [&] {
            DeleteFileW(path.c_str());
            bench::SaveAs(f, path);
        },
        [&] {
            DeleteFileW(path.c_str());
            platform::SavePicture(f.picDisplay.Image(), bench::RunMinimalDialog(f.hWnd(), path));
        },
        9);
    DeleteFileW(path.c_str());
    bench::Report("saveas-dialog", "Save As (dialog, path typed, OK) + write the BMP, in process", saveAs.ours,
                  "a minimal modal dialog, the same 8 controls, path typed, OK + the same write", saveAs.baseline, 1.5);
    bench::Report("capture-save-inproc", "capture + write the BMP, in process", bench::MedianOf(written), "", 0, 0);
    bench::Report("capture-saveas-inproc", "capture + Save As (dialog, path typed, OK), in process",
                  bench::MedianOf(dialog), "", 0, 0);
}
