// The program's icon loaded from the executable at a size, and put on a window's caption and task-bar button.
#include "WindowIcons.h"

#include "Program.h"

namespace platform {
namespace {
Icon LoadProgramIcon(int size) {
    const int id = Program().iconId;
    if (!id) return Icon();
    return Icon(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
}
}  // namespace

void WindowIcons::set(HWND window, int bigSize, int smallSize) {
    Icon big = LoadProgramIcon(bigSize), small = LoadProgramIcon(smallSize);
    // The small one first: a window given a big icon alone makes a small one of its own from it.
    if (small) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    if (big) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    big_ = std::move(big);
    small_ = std::move(small);
}

void WindowIcons::release() {
    big_.reset();
    small_.reset();
}

}  // namespace platform
