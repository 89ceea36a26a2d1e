// The drawing surface forms and picture boxes share.
// Refresh asks the off-screen engine (OffScreen.h) whether a capture has the windows away, when a
// paint would show nothing; that engine sits above the windows it hides, so the tie runs up.
#include "Surface.h"

#include <algorithm>
#include <span>
#include <vector>

#include "Numbers.h"
#include "OffScreen.h"

namespace platform {

void Surface::SetBackColor(Colour c) {
    back_ = c;
    if (HWND w = containerWindow()) InvalidateRect(w, nullptr, FALSE);
}

const std::shared_ptr<Bitmap>& Surface::held() const {
    if ((plain_ || refused_) && !refit()) return refused_;
    return image_;
}

bool Surface::refit() const {
    auto next = std::make_shared<Bitmap>(wantWidth_, wantHeight_);
    // Without the memory the image stays as it is, and shows what it showed; the bitmap that could
    // not be made tells whoever asks for the pixels what was refused, until they can be made.
    if (next->allocationFailed()) {
        refused_ = std::move(next);
        return false;
    }
    if (plain_) {
        next->fill(plainPixel_);
        next->fillOutside(ToPixel(back_), plainWidth_, plainHeight_);
    } else {
        next->fill(ToPixel(back_));
        next->copyFrom(*image_);
    }
    image_ = std::move(next);
    plain_ = false;
    refused_.reset();
    return true;
}

bool Surface::HoldImage() { return !held()->allocationFailed(); }

void Surface::makePlain(int width, int height, uint32_t pixel) {
    image_ = std::make_shared<Bitmap>(0, 0);
    plain_ = true;
    plainWidth_ = width;
    plainHeight_ = height;
    plainPixel_ = pixel;
}

void Surface::SetPicture(const Picture& p, SIZE drawnOver) {
    picture_ = p;
    if (!plain_ && p.bitmap() == image_.get()) return;  // the image is already this picture
    xorBoxes_.clear();
    if (plain_ && p.IsEmpty()) {
        plainPixel_ = ToPixel(back_);  // still one colour: the background's now
    } else {
        const std::shared_ptr<Bitmap>& image = held();
        image->fillOutside(ToPixel(back_), drawnOver.cx, drawnOver.cy);
        if (const Bitmap* b = p.bitmap()) image->copyFrom(*b);
    }
    Refresh();
}

void Surface::SetAutoRedraw(bool on) {
    const bool wasOn = autoRedraw_;
    autoRedraw_ = on;
    if (wasOn && !on)
        if (HWND w = containerWindow()) InvalidateRect(w, nullptr, FALSE);
}

HDC Surface::hDC() const {
    if (autoRedraw_) return held()->dc();
    HWND w = containerWindow();
    return w ? GetDC(w) : nullptr;  // our windows own their DC (CS_OWNDC): nothing to give back
}

void Surface::fitImage(int width, int height) {
    wantWidth_ = std::max(width, 0);
    wantHeight_ = std::max(height, 0);
    if (plain_ ? wantWidth_ == plainWidth_ && wantHeight_ == plainHeight_
               : wantWidth_ == image_->width() && wantHeight_ == image_->height()) {
        refused_.reset();
        return;
    }
    // Without pixels of its own yet (new, or all of one colour that the new part shares), the image
    // at its new size is still one colour.
    if (plain_ ? plainPixel_ == ToPixel(back_) : image_->empty()) {
        refused_.reset();
        return makePlain(wantWidth_, wantHeight_, ToPixel(back_));
    }
    refit();
}

void Surface::Refresh() {
    if (HWND w = containerWindow()) {
        InvalidateRect(w, nullptr, FALSE);
        // Off the screen for a capture, a paint now would show nothing: it waits, invalidated,
        // until the window is back.
        if (!OffScreen::UnderWay()) UpdateWindow(w);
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
    if (held()->empty()) return;
    const PixelBox box{l, t, r, b, drawMode_ == kInvert ? 0xFFFFFFu : ToPixel(fore_),
                       drawMode_ == kXorPen || drawMode_ == kInvert, drawStyle_ == kDotted};
    if (box.xorPen) {
        // The same box a second time takes the first off; exclusive-or lets boxes cross in any order.
        if (auto same = std::find(xorBoxes_.begin(), xorBoxes_.end(), box); same != xorBoxes_.end())
            xorBoxes_.erase(same);
        else
            xorBoxes_.push_back(box);
    }
    plot(box);
}

void Surface::EraseXorBoxes() {
    for (auto it = xorBoxes_.rbegin(); it != xorBoxes_.rend(); ++it) plot(*it);
    xorBoxes_.clear();
}

void Surface::plot(const PixelBox& box) {
    GdiFlush();
    const long l = box.left, r = box.right, t = box.top, b = box.bottom;
    const long w = image_->width(), h = image_->height();
    long step = 0;  // position along the outline, so the dots run as one loop from the first corner
    auto dot = [&](long x, long y) {
        const bool on = !box.dotted || (step % 6) < 3;  // three on, three off
        ++step;
        if (!on || x < 0 || y < 0 || x >= w || y >= h) return;
        uint32_t& px = image_->row(y)[x];
        px = box.xorPen ? (px ^ box.pen) : box.pen;
    };
    // Clockwise from the top-left corner; every outline pixel exactly once, even for one-pixel-wide boxes.
    for (long x = l; x <= r; ++x) dot(x, t);
    for (long y = t + 1; y <= b; ++y) dot(r, y);
    if (b > t && r > l) {
        for (long x = r - 1; x >= l; --x) dot(x, b);
        for (long y = b - 1; y > t; --y) dot(l, y);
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
    const RECT img = plain_ ? RECT{0, 0, plainWidth_, plainHeight_} : RECT{0, 0, image_->width(), image_->height()};
    HBRUSH back = SolidBrushFor(back_);
    // A plain image paints as its colour; its pixels are not made for that.
    Brush plainBrush(plain_ ? CreateSolidBrush(RGB(plainPixel_ >> 16 & 0xFF, plainPixel_ >> 8 & 0xFF, plainPixel_ & 0xFF))
                            : nullptr);
    GdiFlush();
    for (const RECT& r : rects) {
        RECT inside;
        if (IntersectRect(&inside, &r, &img)) {
            if (plain_)
                FillRect(dc, &inside, plainBrush.get());
            else
                BitBlt(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top,
                       image_->dc(), inside.left, inside.top, SRCCOPY);
        }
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
