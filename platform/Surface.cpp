// The drawing surface forms and picture boxes share.
#include "Surface.h"

#include <algorithm>
#include <span>
#include <vector>

#include "Numbers.h"

namespace platform {

void Surface::SetBackColor(Colour c) {
    back_ = c;
    if (HWND w = containerWindow()) InvalidateRect(w, nullptr, FALSE);
}

void Surface::SetPicture(const Picture& p) {
    picture_ = p;
    if (p.bitmap() == image_.get()) return;  // the image is already this picture
    image_->fill(ToPixel(back_));
    if (const Bitmap* b = p.bitmap()) image_->copyFrom(*b);
    Refresh();
}

void Surface::SetAutoRedraw(bool on) {
    const bool wasOn = autoRedraw_;
    autoRedraw_ = on;
    if (wasOn && !on)
        if (HWND w = containerWindow()) InvalidateRect(w, nullptr, FALSE);
}

HDC Surface::hDC() const {
    if (autoRedraw_) return image_->dc();
    HWND w = containerWindow();
    return w ? GetDC(w) : nullptr;  // our windows own their DC (CS_OWNDC): nothing to give back
}

void Surface::fitImage(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == image_->width() && height == image_->height()) return;
    auto next = std::make_shared<Bitmap>(width, height);
    next->fill(ToPixel(back_));
    next->copyFrom(*image_);
    image_ = std::move(next);
}

void Surface::Refresh() {
    if (HWND w = containerWindow()) {
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
    }
}

void Surface::invalidate(std::span<const RECT> rects) {
    HWND w = containerWindow();
    if (!w) return;
    Region all(CreateRectRgn(0, 0, 0, 0)), one(CreateRectRgn(0, 0, 0, 0));
    bool any = false;
    for (const RECT& r : rects) {
        if (r.left >= r.right || r.top >= r.bottom) continue;  // cut off by the image's edge
        SetRectRgn(one.get(), r.left, r.top, r.right, r.bottom);
        CombineRgn(all.get(), all.get(), one.get(), RGN_OR);
        any = true;
    }
    if (any) InvalidateRgn(w, all.get(), FALSE);
}

void Surface::Box(float x1, float y1, float x2, float y2) {
    const long ax = RoundEven(x1 * pixelsPerUnitX()), ay = RoundEven(y1 * pixelsPerUnitY());
    const long bx = RoundEven(x2 * pixelsPerUnitX()), by = RoundEven(y2 * pixelsPerUnitY());
    currentX_ = x2;
    currentY_ = y2;
    const long l = std::min(ax, bx), r = std::max(ax, bx), t = std::min(ay, by), b = std::max(ay, by);
    if (l == r && t == b) return;  // a box of one point draws nothing, so it leaves no stray pixel
    if (image_->empty()) return;

    GdiFlush();
    const uint32_t pen = drawMode_ == 6 ? 0xFFFFFFu : ToPixel(fore_);
    const bool xorPen = drawMode_ == 7 || drawMode_ == 6;
    const bool dotted = drawStyle_ == 2;
    const long w = image_->width(), h = image_->height();
    long step = 0;  // position along the outline, so the dots run as one loop from the first corner
    auto plot = [&](long x, long y) {
        const bool on = !dotted || (step % 6) < 3;  // three on, three off
        ++step;
        if (!on || x < 0 || y < 0 || x >= w || y >= h) return;
        uint32_t& px = image_->row(y)[x];
        px = xorPen ? (px ^ pen) : pen;
    };
    // Clockwise from the top-left corner; every outline pixel exactly once, even for one-pixel-wide boxes.
    for (long x = l; x <= r; ++x) plot(x, t);
    for (long y = t + 1; y <= b; ++y) plot(r, y);
    if (b > t && r > l) {
        for (long x = r - 1; x >= l; --x) plot(x, b);
        for (long y = b - 1; y > t; --y) plot(l, y);
    }

    // Only the four one-pixel strips are repainted, handed over at once: each invalidation is a
    // round trip to the window system, and the strips' pixels are all that changed.
    auto clipX = [&](long v) { return static_cast<int>(std::clamp(v, 0L, w)); };
    auto clipY = [&](long v) { return static_cast<int>(std::clamp(v, 0L, h)); };
    const RECT strips[] = {{clipX(l), clipY(t), clipX(r + 1), clipY(t + 1)},
                           {clipX(l), clipY(b), clipX(r + 1), clipY(b + 1)},
                           {clipX(l), clipY(t), clipX(l + 1), clipY(b + 1)},
                           {clipX(r), clipY(t), clipX(r + 1), clipY(b + 1)}};
    invalidate(strips);
}

void Surface::paint() {
    HWND w = containerWindow();
    Region update(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetUpdateRgn(w, update.get(), FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    std::vector<RECT> rects;
    if (kind == COMPLEXREGION || kind == SIMPLEREGION) {
        const DWORD size = GetRegionData(update.get(), 0, nullptr);
        std::vector<char> buf(size);
        auto* data = reinterpret_cast<RGNDATA*>(buf.data());
        if (size && GetRegionData(update.get(), size, data)) {
            const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
            rects.assign(r, r + data->rdh.nCount);
        }
    }
    if (rects.empty()) rects.push_back(ps.rcPaint);
    const RECT img{0, 0, image_->width(), image_->height()};
    HBRUSH back = SolidBrushFor(back_);
    GdiFlush();
    for (const RECT& r : rects) {
        RECT inside;
        if (IntersectRect(&inside, &r, &img))
            BitBlt(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, image_->dc(),
                   inside.left, inside.top, SRCCOPY);
        // What lies beyond the image shows the background.
        if (r.right > img.right) {
            RECT beyond{std::max(r.left, img.right), r.top, r.right, r.bottom};
            FillRect(dc, &beyond, back);
        }
        if (r.bottom > img.bottom) {
            RECT beyond{r.left, std::max(r.top, img.bottom), std::min(r.right, img.right), r.bottom};
            FillRect(dc, &beyond, back);
        }
    }
    EndPaint(w, &ps);
}

}  // namespace platform
