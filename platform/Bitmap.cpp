// DIB sections, and pictures unpacked from the executable's resources.
#include "Bitmap.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "PackedArt.h"

namespace platform {
namespace {
BitmapFault bitmapFault;
}  // namespace

void SimulateBitmapFaults(BitmapFault refuse) { bitmapFault = std::move(refuse); }

Bitmap::Bitmap(int width, int height) : askedWidth_(width), askedHeight_(height) {
    if (width <= 0 || height <= 0) {  // a size of nothing holds no pixels, but keeps a DC
        dc_.emplace();
        return;
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (!bitmapFault || !bitmapFault(width, height))
        bitmap_.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_ && bits) {
        // Pixels without a DC to draw them with are no picture either: all or nothing.
        dc_.emplace();
        if (!dc_->get() || !dc_->select(bitmap_.get())) dc_.reset();
    }
    if (!dc_) {
        bitmap_.reset();
        return;
    }
    width_ = width;
    height_ = height;
    bits_ = static_cast<uint32_t*>(bits);
}

void Bitmap::fill(uint32_t pixel) {
    if (empty()) return;
    // GDI may still hold batched drawing for this section; without the flush it could land on top
    // of the pixels written here.
    GdiFlush();
    std::fill_n(bits_, static_cast<size_t>(width_) * height_, pixel);
}

// In a 10 by 8 bitmap with a 4 by 3 block, rows 0 to 2 are filled from column 4 on, then rows 3 to
// 7 in one run. A block as high as the bitmap makes row(height) the end, and that last run is
// empty.
void Bitmap::fillOutside(uint32_t pixel, int width, int height) {
    if (empty()) return;
    GdiFlush();
    width = std::clamp(width, 0, width_);
    height = std::clamp(height, 0, height_);
    for (int y = 0; y < height; ++y) std::fill(row(y) + width, row(y) + width_, pixel);
    std::fill(row(height), bits_ + static_cast<size_t>(width_) * height_, pixel);
}

void Bitmap::copyFrom(const Bitmap& src) {
    if (empty() || src.empty()) return;
    GdiFlush();
    const int w = std::min(width_, src.width_), h = std::min(height_, src.height_);
    // Row by row, because the two bitmaps may differ in width and so in the distance between rows.
    for (int y = 0; y < h; ++y) std::memcpy(row(y), src.row(y), static_cast<size_t>(w) * 4);
}

namespace {
// The packed picture stored under `id`; empty when there is none.
std::span<const uint8_t> ArtResource(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_RCDATA));
    if (!res) return {};
    const void* data = LockResource(LoadResource(module, res));
    // The span points into the loaded module itself, so nothing has to be freed.
    return data ? std::span(static_cast<const uint8_t*>(data), SizeofResource(module, res)) : std::span<const uint8_t>();
}
}  // namespace

Picture LoadPictureResource(int id, int dpi) {
    // The largest rendering drawn for this DPI or less; the 96-DPI one where there is no other.
    static constexpr int kRenderedFor[] = {192, 144, 120};
    std::span<const uint8_t> art;
    // At 150 DPI, 192 is skipped and 144 tries id + 200; if that is absent, 120 tries id + 100,
    // and the plain id comes last.
    for (int k = 0; k < 3 && art.empty(); ++k)
        if (dpi >= kRenderedFor[k]) art = ArtResource(id + 100 * (3 - k));
    if (art.empty()) art = ArtResource(id);
    const ArtSize size = PackedArtSize(art);
    if (size.width == 0) return Picture::Empty();
    auto bmp = std::make_shared<Bitmap>(size.width, size.height);
    if (bmp->empty()) return Picture::Empty();
    GdiFlush();
    // A failed unpacking drops the partly written bitmap with its last owner.
    if (!UnpackArt(art, std::span(bmp->bits(), static_cast<size_t>(size.width) * size.height))) return Picture::Empty();
    return Picture(std::move(bmp));
}

Picture CopyToPicture(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return Picture::Empty();
    auto copy = std::make_shared<Bitmap>(info.bmWidth, info.bmHeight);
    if (copy->empty()) return Picture::Empty();
    MemoryDC src;
    if (!src.select(bitmap) || !BitBlt(copy->dc(), 0, 0, info.bmWidth, info.bmHeight, src.get(), 0, 0, SRCCOPY))
        return Picture::Empty();
    GdiFlush();
    return Picture(std::move(copy));
}

}  // namespace platform
