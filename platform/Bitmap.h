#pragma once
// Pixel images: the DIB section our code draws into, and pictures as forms and controls hold them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include "Gdi.h"

namespace platform {

// A 32-bit top-down DIB section with its own memory DC: 0x00RRGGBB per pixel, rows of `width` pixels.
// GDI calls may draw into `dc()`; our own code writes `bits()` directly after GdiFlush.
class Bitmap {
public:
    Bitmap(int width, int height);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return bits_ == nullptr; }
    // Pixels were asked for but the system could not give them (too many, or no memory left);
    // the bitmap is then empty, and this is the size that was asked for.
    bool allocationFailed() const { return empty() && askedWidth_ > 0 && askedHeight_ > 0; }
    int askedWidth() const { return askedWidth_; }
    int askedHeight() const { return askedHeight_; }
    // Borrowed, all three: they belong to this bitmap and go with it. A bitmap whose pixels the
    // system refused has no DC either, so nothing can be drawn into it as if it had them.
    HDC dc() const { return dc_ ? dc_->get() : nullptr; }
    HBITMAP handle() const { return bitmap_.get(); }
    uint32_t* bits() const { return bits_; }
    uint32_t* row(int y) const { return bits_ + static_cast<size_t>(y) * width_; }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }

    void fill(uint32_t pixel);
    // Fills what lies outside the block (0, 0)-(width, height).
    void fillOutside(uint32_t pixel, int width, int height);
    // Copies `src` to (0, 0), cut off where either bitmap ends.
    void copyFrom(const Bitmap& src);

private:
    int width_ = 0, height_ = 0, askedWidth_ = 0, askedHeight_ = 0;
    uint32_t* bits_ = nullptr;
    GdiObject<HBITMAP> bitmap_;
    std::optional<MemoryDC> dc_;
};

// An image object as pictures are handed about: shared and never changed through the handle.
// The empty picture holds no bitmap.
class Picture {
public:
    Picture() = default;
    explicit Picture(std::shared_ptr<const Bitmap> bmp) : bmp_(std::move(bmp)) {}
    static Picture Empty() { return {}; }

    bool IsEmpty() const { return !bmp_ || bmp_->empty(); }
    int Width() const { return bmp_ ? bmp_->width() : 0; }
    int Height() const { return bmp_ ? bmp_->height() : 0; }
    // Borrowed: lives as long as any picture holds it.
    const Bitmap* bitmap() const { return bmp_.get(); }

private:
    std::shared_ptr<const Bitmap> bmp_;
};

// Tests stand in a system that has no memory for some bitmaps: `refuse` is asked for each bitmap's
// width and height before its pixels are made, and true refuses them as CreateDIBSection would. An
// empty function ends it.
using BitmapFault = std::function<bool(int width, int height)>;
void SimulateBitmapFaults(BitmapFault refuse);

// A picture holding a copy of a bitmap's pixels; the empty picture when it has none. The handle
// stays the caller's.
Picture CopyToPicture(HBITMAP bitmap);

// A picture from a packed picture resource of the executable (see PackedArt.h), in the rendering made
// for a DPI: the resource `id` is drawn for 96 DPI, and id + 100, + 200 and + 300 (where they exist)
// for 120, 144 and 192. The empty picture when there is none or it is damaged.
Picture LoadPictureResource(int id, int dpi = 96);

}  // namespace platform
