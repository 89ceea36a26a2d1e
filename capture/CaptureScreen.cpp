#include <algorithm>
#include <vector>

#include "app/frmCapture.h"
#include "capture/frmSetTime.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/OffScreen.h"
#include "platform/Runtime.h"
#include "platform/Screen.h"
#include "resources/Texts.h"

using namespace platform;

// The Capture command: with the timer on it starts the countdown (enabling a running one changes
// nothing), else it captures at once.
void frmCapture::M_CAPTURE_Click() {
    if (timerOn)
        Timer1.SetEnabled(true);
    else
        CaptureScreen();
}

void frmCapture::CaptureScreen() {
    // One capture at a time: a second one asked for meanwhile (from the clipboard's message box)
    // is taken once this one is over.
    if (OffScreen::UnderWay()) return OffScreen::Defer(hWnd(), M_CAPTURE.id());
    // Ticks wait until the picture is taken: the countdown's end must not start a second capture
    // inside this one, from its message box.
    const Timer::Hold ticksWait(Timer1);
    // The desktop as it is now: monitors may have come, gone or changed size since the last look.
    // The display and its scroll ranges follow before the selection is reset.
    Screen::Read();
    const auto across = static_cast<float>(Screen::Width() / Screen::TwipsPerPixelX());
    const auto down = static_cast<float>(Screen::Height() / Screen::TwipsPerPixelY());
    if (across != picDisplay.Width() || down != picDisplay.Height()) {
        picDisplay.SetWidth(across);
        picDisplay.SetHeight(down);
        UpdateLayout();
    }
    ResetSelection();
    // The main window leaves the screen (its open menu closed), and the copy waits until it really
    // has; keys and commands given meanwhile wait for the end. The program's other windows stay,
    // and are in the picture.
    const OffScreen away(hWnd());
    away.WaitUntilGone();

    HWND desktop = GetDesktopWindow();
    WindowDC screen(desktop);

    // The display's palette, for displays that work with one.
    const int entries = std::max(0, GetDeviceCaps(screen.get(), SIZEPALETTE));
    std::vector<char> logical(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(entries));
    auto* pal = reinterpret_cast<LOGPALETTE*>(logical.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(entries);
    if (entries) GetSystemPaletteEntries(screen.get(), 0, static_cast<UINT>(entries), pal->palPalEntry);

    if (!OpenClipboard(hWnd())) {
        MsgBox(texts::kClipboardBusy, MB_ICONEXCLAMATION, texts::kClipboardBusyTitle);
    } else {
        Palette palette(entries ? CreatePalette(pal) : nullptr);
        CloseClipboard();
        const int width = static_cast<int>(RoundEven(Screen::Width() / Screen::TwipsPerPixelX()));
        const int height = static_cast<int>(RoundEven(Screen::Height() / Screen::TwipsPerPixelY()));
        // The picture's (0, 0) is the desktop's top-left, left of or above the primary's with a monitor there.
        const POINT o = Screen::Origin();
        const RECT block{o.x, o.y, o.x + width, o.y + height};
        // A picture that cannot be made is no picture of the screen: the display keeps the one it
        // had, and Save As with it, and the user is told. Its pixels are made before anything of it
        // is reset.
        if (!picDisplay.HoldImage()) {
            palette.reset();
            MsgBox(texts::CannotCapture(messages::NoMemoryForPicture(width, height)), MB_ICONEXCLAMATION,
                   texts::kCannotCaptureTitle);
            return;
        }
        // The copy covers its block of the image: only the rest is cleared to the background first.
        picDisplay.SetPicture(ClipboardGetData(CF_PALETTE), {width, height});
        palette.reset();
        // One copy of the whole desktop, so that the picture is one moment of it. The system reads the
        // whole block before it writes any of it, so one it refused leaves the image as it was.
        if (!BitBlt(picDisplay.hDC(), 0, 0, width, height, screen.get(), o.x, o.y, SRCCOPY)) {
            MsgBox(texts::CannotCapture(texts::kScreenNotCopied), MB_ICONEXCLAMATION, texts::kCannotCaptureTitle);
            return;
        }
        // Where something beneath never repainted, the copy holds the window's marked pixels: its
        // last look, as the user sees it there, without the mark.
        away.Unmark(picDisplay.hDC(), block);
        BlackenOffMonitors(picDisplay.hDC(), block);
        GdiFlush();
    }
}
