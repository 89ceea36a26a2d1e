// A long rubber-band drag over a 4K picture beside the same drag over a 640x480 one, in the same
// run. Each move is timed with the repaint it causes, so what it costs is the strips it touches,
// not the picture's area: the two figures should be about the same.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/frmCapture.h"
#include "bench/Bench.h"
#include "platform/Runtime.h"

namespace {

constexpr int kMoves = 300;
constexpr int kRounds = 3;

struct Point {
    float x, y;
};

// A looping path inside the part of the picture the viewport shows, boxes growing and shrinking.
std::vector<Point> DragPath(double width, double height) {
    std::vector<Point> path;
    for (int i = 0; i < kMoves; ++i) {
        const double t = i * 2 * 3.14159265358979 / 500;
        path.push_back({static_cast<float>(30 + (width - 60) * (0.5 + 0.5 * std::sin(3 * t))),
                        static_cast<float>(30 + (height - 60) * (0.5 + 0.5 * std::sin(2 * t + 0.7)))});
    }
    return path;
}

void PaintNoise(platform::PictureBox& box) {
    GdiFlush();
    const platform::Bitmap& b = box.imageBitmap();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.row(y)[x] = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
    box.Refresh();
}

void SizeDisplay(frmCapture& f, int width, int height) {
    f.picDisplay.SetWidth(width);
    f.picDisplay.SetHeight(height);
    PaintNoise(f.picDisplay);
    platform::DoEvents();
}

// One whole drag: press, the moves, release. After each, the window repaints what the move
// invalidated, or (to time the drawing alone) forgets it. Seconds per move.
double Drag(frmCapture& f, const std::vector<Point>& path, bool repaint) {
    HWND box = f.picDisplay.hWnd();
    auto settle = [&] { repaint ? UpdateWindow(box) : ValidateRect(box, nullptr); };
    const auto start = std::chrono::steady_clock::now();
    f.picDisplay_MouseDown(1, 0, 20, 20);
    settle();
    for (const Point& p : path) {
        f.picDisplay_MouseMove(1, 0, p.x, p.y);
        settle();
    }
    f.picDisplay_MouseUp(1, 0, path.back().x, path.back().y);
    settle();
    GdiFlush();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kMoves;
}

}  // namespace

VISTREL_BENCH(Drag) {
    frmCapture& f = platform::Load<frmCapture>();
    f.Show();
    // The window and its picture are given back as they were: the benchmarks after this one time
    // the program as it starts, not a drag's leftovers.
    const double left = f.Left(), top = f.Top(), width = f.Width(), height = f.Height();
    const double boxWidth = f.picDisplay.Width(), boxHeight = f.picDisplay.Height();
    // A viewport of about 580 x 480 at the picture's top-left corner, where the drag runs; the
    // path stays inside both the viewport and the smaller picture.
    f.Move(0, 0, 760 * 15, 600 * 15);
    platform::DoEvents();
    const std::vector<Point> path =
        DragPath(std::min(f.picDummy.Width(), 640.0), std::min(f.picDummy.Height(), 480.0));

    // The two sizes take turns, so that whatever else the machine does falls on both alike.
    std::vector<double> big, small, bigDraw, smallDraw;
    for (int round = 0; round < kRounds; ++round) {
        SizeDisplay(f, 3840, 2160);
        big.push_back(Drag(f, path, true));
        bigDraw.push_back(Drag(f, path, false));
        UpdateWindow(f.picDisplay.hWnd());
        SizeDisplay(f, 640, 480);
        small.push_back(Drag(f, path, true));
        smallDraw.push_back(Drag(f, path, false));
        UpdateWindow(f.picDisplay.hWnd());
    }
    f.picDisplay.SetWidth(boxWidth);
    f.picDisplay.SetHeight(boxHeight);
    f.Move(left, top, width, height);
    platform::DoEvents();
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const std::string moves = std::to_string(kMoves) + " moves";
    bench::Report("drag", "drag, per move with its repaint, over 3840x2160 (" + moves + ")", median(big),
                  "the same drag over 640x480", median(small), 1.2, "us");
    bench::Report("drag-draw", "  drawing and invalidating alone, 3840x2160", median(bigDraw), "the same over 640x480",
                  median(smallDraw), 1.2, "us");
}
