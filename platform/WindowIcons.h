#pragma once
// The program's icon on a window, loaded at the sizes its DPI asks for and held as long as the window.
#include "Gdi.h"

namespace platform {

// The program's icon on one window's caption and task-bar button. Both sizes are loaded for that
// window alone and are given back once the window has gone.
class WindowIcons {
public:
    // Loads the big and the small icon at these sizes in pixels and puts them on the window; the ones
    // it showed before are destroyed only after the window has the new ones.
    void set(HWND window, int bigSize, int smallSize);
    // After the window has been destroyed.
    void release();

private:
    Icon big_, small_;
};

}  // namespace platform
