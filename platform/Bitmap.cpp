// DIB sections and pictures loaded from the executable's bitmap resources.
#include "Bitmap.h"

#include <algorithm>
#include <cstring>

namespace platform {

Bitmap::Bitmap(int width, int height) : askedWidth_(width), askedHeight_(height) {
    if (width <= 0 || height <= 0) return;  // a size of nothing holds no pixels, but keeps a DC
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) return;
    width_ = width;
    height_ = height;
    bits_ = static_cast<uint32_t*>(bits);
    dc_.select(bitmap_.get());
}

void Bitmap::fill(uint32_t pixel) {
    if (empty()) return;
    GdiFlush();
    std::fill_n(bits_, static_cast<size_t>(width_) * height_, pixel);
}

void Bitmap::copyFrom(const Bitmap& src) {
    if (empty() || src.empty()) return;
    GdiFlush();
    const int w = std::min(width_, src.width_), h = std::min(height_, src.height_);
    for (int y = 0; y < h; ++y) std::memcpy(row(y), src.row(y), static_cast<size_t>(w) * 4);
}

Picture LoadPictureResource(int id, int dpi) {
    // The largest rendering drawn for this DPI or less; the 96-DPI one where there is no other.
    static constexpr int kRenderedFor[] = {192, 144, 120};
    GdiObject<HBITMAP> res;
    for (int k = 0; k < 3 && !res; ++k)
        if (dpi >= kRenderedFor[k])
            res.reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id + 100 * (3 - k)),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!res)
        res.reset(static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return CopyToPicture(res.get());
}

Picture CopyToPicture(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return Picture::Empty();
    auto copy = std::make_shared<Bitmap>(info.bmWidth, info.bmHeight);
    if (copy->empty()) return Picture::Empty();
    MemoryDC src;
    src.select(bitmap);
    BitBlt(copy->dc(), 0, 0, info.bmWidth, info.bmHeight, src.get(), 0, 0, SRCCOPY);
    GdiFlush();
    return Picture(std::move(copy));
}

}  // namespace platform
