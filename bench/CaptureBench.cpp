// A capture, from the command until the main window shows the new picture again, beside the least
// a program that takes its own window off the screen does, and that beside one bare copy; and a capture with the whole picture saved as a user does
// it (the command, then Save As), for the table to set beside other tools' whole runs.
#include <algorithm>
#include <cstring>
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
#include "platform/Window.h"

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

// The least any program can do that must take its own window off the screen before it copies the
// screen: its pixels read through its own DC, an empty window region, a look at its place until the
// screen no longer shows them (bounded as the capture's wait is), one BitBlt of the whole desktop,
// and the region given back with those pixels drawn back. The floor under the capture, which does
// all of this and knows, besides, that no pixel of the window is left.
class Floor {
public:
    explicit Floor(HWND window)
        : window_(window), place_(platform::OuterRect(window)), from_(Desktop()),
          mine_(place_.right - place_.left, place_.bottom - place_.top), look_(mine_.width(), mine_.height()),
          target_(from_.right - from_.left, from_.bottom - from_.top) {}
    void operator()() const {
        const int w = mine_.width(), h = mine_.height();
        {
            const platform::WindowDC own(window_, DCX_WINDOW | DCX_CACHE);
            BitBlt(mine_.dc(), 0, 0, w, h, own.get(), 0, 0, SRCCOPY);
        }
        GdiFlush();
        SetWindowRgn(window_, CreateRectRgn(0, 0, 0, 0), TRUE);
        {
            const platform::WindowDC screen(GetDesktopWindow());
            const size_t bytes = static_cast<size_t>(w) * h * 4;
            const ULONGLONG until = GetTickCount64() + platform::OffScreen::kGoneLimitMs;
            do {
                // Messages other threads send meanwhile are answered: what lies beneath may wait on one
                // before it repaints.
                MSG msg;
                PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
                BitBlt(look_.dc(), 0, 0, w, h, screen.get(), place_.left, place_.top, SRCCOPY);
                GdiFlush();
            } while (std::memcmp(look_.bits(), mine_.bits(), bytes) == 0 && GetTickCount64() < until);
            BitBlt(target_.dc(), 0, 0, target_.width(), target_.height(), screen.get(), from_.left, from_.top, SRCCOPY);
            GdiFlush();
        }
        SetWindowRgn(window_, nullptr, FALSE);
        const platform::WindowDC own(window_, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
        BitBlt(own.get(), 0, 0, w, h, mine_.dc(), 0, 0, SRCCOPY);
        GdiFlush();
    }

private:
    HWND window_;
    RECT place_, from_;
    platform::Bitmap mine_, look_, target_;
};
}  // namespace

VISTREL_BENCH(Capture) {
    frmCapture& f = platform::Load<frmCapture>();
    f.Show();
    platform::DoEvents();
    RunPending(f);
    const BareCopy copy;
    auto bare = [&] { copy(); };
    const Floor floor(f.hWnd());
    auto least = [&] { floor(); };
    const int reps = 31;
    const char* kFloor = "least program: own window off (empty region), looked for, BitBlt, back drawn";

    const bench::Pair shown = bench::MedianPair(
        [&] {
            bench::Command(f, f.M_CAPTURE);
            RunPending(f);
        },
        least, reps);
    bench::Report("capture", "capture, shown and repainted", shown.ours, kFloor, shown.baseline, 1.15);

    // The floor itself beside one bare copy of the screen, which takes no window away: information.
    const bench::Pair floorAndBare = bench::MedianPair(least, bare, reps);
    bench::Report("capture-floor", "  the least program above", floorAndBare.ours, "GetDC + BitBlt into a DIB",
                  floorAndBare.baseline, 0);

    // What bounds the first figure, beside the copy: the main window leaving the screen, the wait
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
        baseline.push_back(bench::Seconds(least));
        ours.push_back(bench::Seconds([&] { bench::Command(f, f.M_CAPTURE); }));
        RunPending(f);
    }
    bench::Report("capture-unpainted", "capture, shown, before its repaint", bench::MedianOf(ours),
                  kFloor, bench::MedianOf(baseline), 1.15);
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
