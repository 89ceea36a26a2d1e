#pragma once
// The main window off the screen for a copy of it and back as it was.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Bitmap.h"
#include "Gdi.h"

#include "Win32.h"

namespace platform {

// While one lives, one top-level window of the program is not on the screen: it shows nothing (an
// empty window region), in its place and in place in the stacking, keeping its state, activation
// and keyboard focus. Its open menu is closed first. Every other window stays where it is and as it
// is. The destructor makes the window whole again: if nothing happened to it while it was away, no
// other window stood over it and it is small beside the desktop, it gets back the very pixels it
// showed (drawing it whole again would give the same); else it is drawn whole again.
//
// Before it leaves, the window marks what it shows (`Mark`), so that what the screen still shows of
// it afterwards can be told, pixel by pixel, from anybody else's.
//
// Meanwhile only paints and messages sent by other threads run: keys, clicks and posted commands
// wait in the queue and are taken afterwards, in the order they came. A paint of the window away
// waits for its return.
class OffScreen {
public:
    explicit OffScreen(HWND window);
    ~OffScreen();
    OffScreen(const OffScreen&) = delete;
    OffScreen& operator=(const OffScreen&) = delete;

    // Returns once the screen shows nothing of the window where it stood: whatever stood beneath has
    // repainted there. Waits for the threads of the windows that can still repaint a part of it, all
    // at once, and for kGoneLimitMs at most in all, round trips included; the screen then shows what
    // it shows. Only looks at the screen, in pieces: the caller copies it afterwards, whole.
    void WaitUntilGone() const;

    // Gives back, in `picture` (which holds the screen's block `block`, its top-left at (0, 0)), the
    // window's last look wherever the copy still holds the window's marked pixels: where nothing
    // beneath repainted within the limit. The picture then holds no mark.
    void Unmark(HDC picture, const RECT& block) const;

    // Whether the window is away right now.
    static bool UnderWay();
    // Whether `window` is the window away: what it draws cannot be seen, and it comes back as it was.
    static bool IsAway(HWND window);
    // The longest WaitUntilGone waits for other programs to repaint what the window uncovered.
    static constexpr unsigned long kGoneLimitMs = 1000;

    // The mark of one capture: each screen pixel of the window moved one step, in one, two or all
    // three of its channels as a pattern drawn afresh for each capture picks them (repeating every
    // kSide pixels), each towards the middle of its range. No pixel keeps its colour, no eye sees
    // the change, and no marked pixel is white, black or any colour with a marked channel at either
    // end. On a screen of 8 bits a pixel or fewer no change is invisible: the mark changes nothing.
    class Mark {
    public:
        Mark(uint32_t seed, int bitsPerPixel);
        // `shown` (0x00RRGGBB) at screen pixel (x, y), marked.
        uint32_t operator()(uint32_t shown, int x, int y) const {
            const uint32_t moved =
                tile_[static_cast<size_t>(y & (kSide - 1)) * kSide + static_cast<size_t>(x & (kSide - 1))];
            const uint32_t high = (shown >> 7) & 0x010101;  // the channels of 0x80 or more go down
            return (shown & 0xFFFFFF) + step_ * (moved & ~high) - step_ * (moved & high);
        }
        static constexpr int kSide = 64;

    private:
        uint32_t step_ = 0;
        std::array<uint32_t, kSide * kSide> tile_{};  // 0x01 in each channel it moves
    };

    // In the window's pixels as it showed them (0x00RRGGBB), the top byte kStill says the screen
    // may still show that one, marked.
    static constexpr uint32_t kStill = 0xFF000000;
    // Forgets, in `shown` (whose (0, 0) is the screen's pixel `at`), every pixel of `part` (pixels
    // of `shown`) that `look` (the screen over `part`, from its point `from`) shows other than
    // marked by `mark`: a pixel still the window's shows its marked colour exactly. Returns the
    // smallest rectangle around what is left (pixels of `shown`; empty: nothing).
    static RECT Forget(const Mark& mark, Bitmap& shown, POINT at, const RECT& part, const Bitmap& look,
                       POINT from = {0, 0});

    // A command that came while the window is away (through a message box's own loop): it is posted
    // again, in the order it came, once the window is back. `PostWhenBack` does the same for any
    // message.
    static void Defer(HWND window, WPARAM wp, LPARAM lp = 0) { PostWhenBack(window, WM_COMMAND, wp, lp); }
    static void PostWhenBack(HWND window, UINT msg, WPARAM wp, LPARAM lp);

    // Runs this thread's paints and messages sent to it, and nothing else, for up to `milliseconds`.
    static void PumpPaintsOnly(unsigned long milliseconds);

    // Told of every message to a window of the program while one is away (by the window procedure).
    // A paint of the window away is put off until it is back, and true is returned: the message
    // needs nothing more. Any other message to it may change how it looks, which it would draw where
    // nobody sees it: it is drawn whole again when it comes back.
    static bool WhileAway(HWND window, UINT msg, WPARAM wp);

private:
    // A band of rows of the window's place, with its pixels as it showed them while any may still
    // be on the screen, marked.
    struct Band {
        RECT place;                     // screen pixels
        std::unique_ptr<Bitmap> shown;  // gone once nothing of it is left
        RECT left;                     // around what is left, pixels of `shown`
    };
    // About the pixels of one band, and the most one look reads of the screen.
    static constexpr long kBandPixels = 1L << 18, kLookPixels = 1L << 20;
    // A read of the screen of fewer than kMappedPixels is made in pieces of at most kReadPixels:
    // Wine holds two buffers of a read's size from the C heap, which keeps those of a 32-bit process
    // below 512 kB once freed, where the copy cannot use them; larger ones are mapped apart and go.
    static constexpr long kReadPixels = 1L << 14, kMappedPixels = 1L << 17;
    // A place of at most this many pixels is looked at once before any round trip.
    static constexpr long kLookFirstPixels = 1L << 17;
    // Kept past the copy to be drawn back, a window of at most this share of the desktop's pixels.
    static constexpr long kDrawnBackShare = 16;

    // A mark drawn afresh for this capture.
    static std::unique_ptr<Mark> FreshMark();
    // Marks `shown` (its top-left at `at` on the screen) into `marking`, and keeps in `shown` what it
    // showed.
    void MarkRows(Bitmap& shown, Bitmap& marking, POINT at) const;
    // Flags as still ours the pixels of the band `shown` (standing at `place`) that `open` holds;
    // returns the rectangle around them, screen pixels (empty: none).
    static RECT FlagStill(Bitmap& shown, const RECT& place, HRGN open);
    void MarkAndKeep(const RECT& on);
    // Whether `part` (screen pixels) meets what is left of ours.
    bool LeftMeets(HRGN part) const;
    // Reads the screen around what is left, into `look` as many bands at a time as it holds, and
    // forgets every pixel no longer ours; says whether anything of ours is left.
    bool LookNow(Bitmap& look) const;
    // Draws back what it showed, every band of it.
    void DrawBack() const;

    HWND window_ = nullptr;
    RECT on_{};  // the part of it on the screen
    std::unique_ptr<Mark> mark_;
    mutable std::vector<Band> bands_;
    mutable std::unique_ptr<Bitmap> scratch_;  // marks the bands, then looks; gone with the wait
    bool drawBack_ = false;  // every band kept, to be drawn back: it was small, and wholly seen
    // What the window procedure notes while it is away changes these even in a const OffScreen.
    mutable bool touched_ = false;  // it was told something while away
    struct PutOff {
        HWND window;    // it or one of its child windows
        Region update;  // client coordinates
    };
    mutable std::vector<PutOff> paints_;  // what they were to paint
    HWND active_ = nullptr, focus_ = nullptr;
    bool foreground_ = false;
};

}  // namespace platform
