#pragma once
// Owners of GDI objects, icons and device contexts, each released on every path.
#include <optional>
#include <utility>
#include "Colour.h"
#include "Win32.h"

namespace platform {

// The two kinds of object the system counts for a process, GDI (fonts, brushes, bitmaps, DCs...)
// and USER (windows, icons...). The program keeps its own count of what its owners hold, since not
// every system reports its figures (Wine's GetGuiResources answers 0).
struct HandleCounts {
    long gdi = 0, user = 0;
    bool operator==(const HandleCounts&) const = default;
};
enum class HandleKind { Gdi, User };
// Called by every owner when it takes (+1) or gives back (-1) a handle.
void CountHeld(HandleKind kind, int delta);
// What the program's owners hold right now.
HandleCounts HeldHandles();
// The system's figures for this process, where it gives them; all zero where it does not.
HandleCounts SystemHandles();

// How each kind of owned handle is given back.
struct DeleteGdiObject {
    static constexpr HandleKind kind = HandleKind::Gdi;
    static void free(HGDIOBJ h) { DeleteObject(h); }
};
struct DestroyIconHandle {
    static constexpr HandleKind kind = HandleKind::User;
    static void free(HICON h) { DestroyIcon(h); }
};

// Sole owner of one handle, given back with `Free` when it goes.
template <class H, class Free>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(H h) { reset(h); }
    OwnedHandle(OwnedHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { reset(); }

    void reset(H h = nullptr) {
        if (h_) {
            Free::free(h_);
            CountHeld(Free::kind, -1);
        }
        h_ = h;
        if (h_) CountHeld(Free::kind, +1);
    }
    // Borrowed: stays ours; valid until this owner is reset or goes.
    H get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    H h_ = nullptr;
};

// A GDI object: font, brush, bitmap, palette, region.
template <class H>
using GdiObject = OwnedHandle<H, DeleteGdiObject>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Region = GdiObject<HRGN>;
using Palette = GdiObject<HPALETTE>;
// An icon made for us (not a shared one from LoadIcon).
using Icon = OwnedHandle<HICON, DestroyIconHandle>;

// A device context borrowed from a window with GetDC (the screen's for a null window), or with
// GetDCEx and its flags, given back on every path. Counted as held until the system says it has it
// back, so a DC that is not given back shows.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
        if (dc_) CountHeld(HandleKind::Gdi, +1);
    }
    WindowDC(HWND hwnd, DWORD flags) : hwnd_(hwnd), dc_(GetDCEx(hwnd, nullptr, flags)) {
        if (dc_) CountHeld(HandleKind::Gdi, +1);
    }
    ~WindowDC() {
        if (dc_ && ReleaseDC(hwnd_, dc_)) CountHeld(HandleKind::Gdi, -1);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    // Borrowed: released by this holder.
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// An object selected into a device context for as long as this lasts; what the DC held before is
// put back when it goes.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (old_) SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    bool selected() const { return old_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A memory device context; whatever was selected into it is put back before it is deleted.
class MemoryDC {
public:
    MemoryDC() : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_) CountHeld(HandleKind::Gdi, +1);
    }
    ~MemoryDC() {
        selected_.reset();
        if (dc_) {
            DeleteDC(dc_);
            CountHeld(HandleKind::Gdi, -1);
        }
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    // Borrowed: deleted by this holder.
    HDC get() const { return dc_; }
    // Selects one bitmap for the DC's life; the bitmap must outlive the DC. False when the system
    // refused it (no DC, or a bitmap it cannot select).
    bool select(HBITMAP bmp) { return selected_.emplace(dc_, bmp).selected(); }

private:
    HDC dc_;
    std::optional<SelectedObject> selected_;
};

// Cached solid brushes by colour, for painting backgrounds and answering WM_CTLCOLOR*.
// Borrowed: the cache keeps each brush for the whole run; never delete one.
HBRUSH SolidBrushFor(Colour c);

}  // namespace platform
