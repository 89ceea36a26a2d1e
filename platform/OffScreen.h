#pragma once
// The main window off the screen for a copy of it and back as it was, and waiting until what was
// drawn has reached the screen.
#include <memory>
#include <vector>

#include "Bitmap.h"
#include "Gdi.h"

#include "Win32.h"

namespace platform {

// Waits until what this program drew has reached the screen: the compositor's next frame, or,
// without one, until this thread's windows have painted and their drawing was pushed out.
void WaitForScreenUpdate();

// While one lives, one top-level window of the program is not on the screen: it shows nothing (an
// empty window region), in its place and in place in the stacking, keeping its state, activation
// and keyboard focus. Every other window stays where it is and as it is. The destructor makes the
// window whole again: if nothing happened to it while it was away and no other window stood over
// it, it gets back the very pixels it showed (drawing it whole again would give the same); else it
// is drawn whole again.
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

    // Returns once the screen no longer shows the window where it stood: whatever stood beneath has
    // repainted there. A window beneath that never repaints is waited for up to kGoneLimitMs; the
    // screen then shows what it shows. Only looks at the screen: the caller copies it afterwards,
    // whole, in one piece.
    void WaitUntilGone() const;

    // Whether the window is away right now.
    static bool UnderWay();
    // Whether `window` is the window away: what it draws cannot be seen, and it comes back as it was.
    static bool IsAway(HWND window);
    // The longest WaitUntilGone waits for other programs to repaint what the window uncovered.
    static constexpr unsigned long kGoneLimitMs = 1000;

    // Whether `screen`, a read of the screen, still shows the window's pixels `shown` (the window
    // standing at (dx, dy) in `screen`). Pixels alike here and there are chance: the window shows
    // still only where a whole tile of kTile x kTile pixels (cut off at its edges) is its own, and
    // its own there held more than one colour. One colour could be any window's: the window still
    // shows where it shows a line, a letter or an edge of its own.
    static constexpr int kTile = 8;
    static bool ShowsStill(const Bitmap& screen, const Bitmap& shown, int dx = 0, int dy = 0);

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
    // Sends each of their threads a message and waits for the answer: it has finished its paint.
    static void RoundTrip(const std::vector<HWND>& beneath, unsigned long milliseconds);

    HWND window_ = nullptr;
    RECT on_{};                      // the part of it on the screen
    std::unique_ptr<Bitmap> shown_;  // what it showed there
    bool seenWhole_ = false;         // no other window stood over it
    // What the window procedure notes while it is away changes these even in a const OffScreen.
    mutable bool touched_ = false;   // it was told something while away
    struct PutOff {
        HWND window;    // it or one of its child windows
        Region update;  // client coordinates
    };
    mutable std::vector<PutOff> paints_;  // what they were to paint
    HWND active_ = nullptr, focus_ = nullptr;
    bool foreground_ = false;
};

}  // namespace platform
