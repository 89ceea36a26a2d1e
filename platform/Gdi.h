#pragma once
// Owners of GDI objects, icons and device contexts, each released on every path.
#include <utility>
#include "Colour.h"
#include "Win32.h"

namespace platform {

// Sole owner of one GDI object (font, brush, bitmap, palette, region); deletes it when it goes.
template <class H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H h) : h_(h) {}
    GdiObject(GdiObject&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    GdiObject& operator=(GdiObject&& o) noexcept {
        if (this != &o) reset(std::exchange(o.h_, nullptr));
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { reset(); }

    void reset(H h = nullptr) {
        if (h_) DeleteObject(h_);
        h_ = h;
    }
    H get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    H h_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Region = GdiObject<HRGN>;
using Palette = GdiObject<HPALETTE>;

// Sole owner of an icon made for us (not a shared one from LoadIcon); destroyed when it goes.
class Icon {
public:
    Icon() = default;
    explicit Icon(HICON h) : h_(h) {}
    Icon(Icon&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Icon& operator=(Icon&& o) noexcept {
        if (this != &o) {
            if (h_) DestroyIcon(h_);
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    ~Icon() {
        if (h_) DestroyIcon(h_);
    }
    HICON get() const { return h_; }

private:
    HICON h_ = nullptr;
};

// A device context borrowed from a window with GetDC, given back on every path.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// A memory device context; whatever was selected into it is put back before it is deleted.
class MemoryDC {
public:
    MemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MemoryDC() {
        if (oldBitmap_) SelectObject(dc_, oldBitmap_);
        if (dc_) DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC get() const { return dc_; }
    void select(HBITMAP bmp) {
        HGDIOBJ old = SelectObject(dc_, bmp);
        if (!oldBitmap_) oldBitmap_ = old;
    }

private:
    HDC dc_;
    HGDIOBJ oldBitmap_ = nullptr;
};

// Cached solid brushes by colour, for painting backgrounds and answering WM_CTLCOLOR*.
HBRUSH SolidBrushFor(Colour c);

}  // namespace platform
