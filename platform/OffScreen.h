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
// is. The destructor makes the window whole again and draws it whole: it shows what it showed.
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

    // The mark of one capture: what each screen pixel of the window is XORed with, one step in the
    // low bits of one, two or all three of its channels, as a pattern drawn afresh for each capture
    // repeats every kSide pixels. No pixel keeps its colour, and no eye sees the change. On a screen
    // of 8 bits a pixel or fewer no change is invisible: the mark is then nothing.
    class Mark {
    public:
        Mark(uint32_t seed, int bitsPerPixel);
        uint32_t at(int x, int y) const {
            return tile_[static_cast<size_t>(y & (kSide - 1)) * kSide + static_cast<size_t>(x & (kSide - 1))];
        }
        static constexpr int kSide = 64;

    private:
        std::array<uint32_t, kSide * kSide> tile_{};
    };

    // In the window's marked pixels (0x00RRGGBB), the top byte kStill says the screen may still
    // show that one of ours.
    static constexpr uint32_t kStill = 0xFF000000;
    // Forgets, in `marked`, every pixel of `part` (pixels of `marked`) that `look` (the screen over
    // `part`, from its (0, 0)) shows otherwise: a pixel still ours shows its marked colour exactly.
    // Returns the smallest rectangle around what is left (pixels of `marked`; empty: nothing).
    static RECT Forget(Bitmap& marked, const RECT& part, const Bitmap& look);

    // A command that came while the window is away (through a message box's own loop): it is posted
    // again, in the order it came, once the window is back. `PostWhenBack` does the same for any
    // message.
    static void Defer(HWND window, WPARAM wp, LPARAM lp = 0) { PostWhenBack(window, WM_COMMAND, wp, lp); }
    static void PostWhenBack(HWND window, UINT msg, WPARAM wp, LPARAM lp);

    // Runs this thread's paints and messages sent to it, and nothing else, for up to `milliseconds`.
    static void PumpPaintsOnly(unsigned long milliseconds);

    // Told of every message to a window of the program while one is away (by the window procedure).
    // A paint of the window away is put off until it is back, and true is returned: the message
    // needs nothing more. It is drawn whole when it comes back.
    static bool WhileAway(HWND window, UINT msg, WPARAM wp);

private:
    // A band of rows of the window's place, with its marked pixels while any may still be on the
    // screen.
    struct Band {
        RECT place;                     // screen pixels
        std::unique_ptr<Bitmap> marked;  // gone once nothing of it is left
        RECT left;                      // around what is left, pixels of `marked`
    };
    static constexpr int kBandRows = 128;

    void MarkAndKeep(const RECT& open);

    HWND window_ = nullptr;
    RECT on_{};  // the part of it on the screen
    std::unique_ptr<Mark> mark_;
    mutable std::vector<Band> bands_;
    HWND active_ = nullptr, focus_ = nullptr;
    bool foreground_ = false;
};

}  // namespace platform
