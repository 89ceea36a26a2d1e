#pragma once
// Waiting until what was drawn has reached the screen, and every window of the program off the
// screen for a copy of it and back as it was.
#include <functional>
#include <memory>
#include <vector>

#include "Bitmap.h"
#include "Gdi.h"

#include "Win32.h"

namespace platform {

// Waits until what this program drew has reached the screen: the compositor's next frame, or,
// without one, until this thread's windows have painted and their drawing was pushed out.
void WaitForScreenUpdate();

// While one lives, no window of the program is on the screen: every visible top-level window of
// this process shows nothing (an empty window region), in its place and in place in the stacking,
// keeping its state, activation and keyboard focus. `Copy` reads the screen once none of the pixels
// they showed can still be there (or after kGoneLimitMs, when another program never repaints). The
// destructor makes every window whole again: one that nothing happened to while it was away, and
// that no other window stood over, gets back the very pixels it showed (drawing it whole again
// would give the same); any other is drawn whole again.
//
// Meanwhile only paints and messages sent by other threads run: keys, clicks and posted commands
// wait in the queue and are taken afterwards, in the order they came. A paint of a window away
// waits for its return.
class OffScreen {
public:
    OffScreen();
    ~OffScreen();
    OffScreen(const OffScreen&) = delete;
    OffScreen& operator=(const OffScreen&) = delete;

    // A copy of the screen's block `block`, row by row: `copy(top, bottom)` copies the screen's rows
    // from `top` up to `bottom` (screen pixels, the block's width) into `copied`, which holds the
    // screen's pixel (x, y) at (x - block.left, y - block.top), and says whether it could.
    using RowsCopy = std::function<bool(int top, int bottom)>;
    // Copies every row of `block` at moments when no pixel of the windows is left there, and says
    // whether every row was copied. A row may be copied more than once; the last copy counts.
    bool Copy(const RECT& block, HDC copied, const RowsCopy& copy) const;

    // Whether the program's windows are away right now.
    static bool UnderWay();
    // Whether `window` shows nothing now, being one of them: what it draws cannot be seen, and it
    // comes back as it was.
    static bool IsAway(HWND window);
    // The longest Copy waits for other programs to repaint what the windows uncovered.
    static constexpr unsigned long kGoneLimitMs = 1000;
    // How long the screen over our places must stay the same, across answers of the threads beneath,
    // before what matches our pixels there is taken for what lies beneath: longer than a thread takes
    // from its answer to pushing its drawing out as it goes idle.
    static constexpr double kSettledMs = 4;

    // A command that came while the windows are away (through a message box's own loop): it is
    // posted again, in the order it came, once they are back.
    static void Defer(HWND window, WPARAM wp, LPARAM lp = 0);

    // Runs this thread's paints and messages sent to it, and nothing else, for up to `milliseconds`.
    static void PumpPaintsOnly(unsigned long milliseconds);

    // Told of every message to a window of the program while they are away (by the window
    // procedure). A paint of a window away is put off until it is back, and true is returned: the
    // message needs nothing more. Any other message may change how the window looks, which it would
    // draw where nobody sees it: that window is drawn whole again when it comes back.
    static bool WhileAway(HWND window, UINT msg, WPARAM wp);

private:
    // Sends each of their threads a message and waits for the answer: it has finished its paint.
    void roundTrip(const std::vector<HWND>& beneath, unsigned long milliseconds) const;

    struct Away {
        HWND window;
        RECT on;                        // where it stood on the screen
        std::unique_ptr<Bitmap> shown;  // what it showed there
        bool seenWhole;                 // no other window stood over it
        bool touched = false;           // it was told something while away
    };
    Away* find(HWND window);

    // What the window procedure notes while they are away changes these even in a const OffScreen.
    mutable std::vector<Away> away_;  // emptied of their regions
    struct PutOff {
        HWND window;
        Region update;  // client coordinates
    };
    mutable std::vector<PutOff> paints_;  // what windows away were to paint
    HWND active_ = nullptr, focus_ = nullptr;
    bool foreground_ = false;
};

}  // namespace platform
