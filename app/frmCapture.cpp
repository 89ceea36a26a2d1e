#include "app/frmCapture.h"

#include <algorithm>
#include <initializer_list>

#include "app/frmAbout.h"
#include "platform/Numbers.h"
#include "platform/Runtime.h"
#include "platform/Screen.h"
#include "resources/Texts.h"

using namespace platform;

frmCapture::frmCapture() : Form(L.form) {
    chkAll.Click = [this] { chkAll_Click(); };
    cmdView.Click = [this] { cmdView_Click(); };
    vsbDisplay.Change = [this] { vsbDisplay_Change(); };
    hsbDisplay.Change = [this] { hsbDisplay_Change(); };
    picDisplay.MouseDown = [this](int b, int s, float x, float y) { picDisplay_MouseDown(b, s, x, y); };
    picDisplay.MouseMove = [this](int b, int s, float x, float y) { picDisplay_MouseMove(b, s, x, y); };
    picDisplay.MouseUp = [this](int b, int s, float x, float y) { picDisplay_MouseUp(b, s, x, y); };
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    M_F_SAVE.Click = [this] { M_F_SAVE_Click(); };
    M_F_EXIT.Click = [this] { M_F_EXIT_Click(); };
    M_E_CLEAR.Click = [this] { M_E_CLEAR_Click(); };
    M_O_TIMER.Click = [this] { M_O_TIMER_Click(); };
    M_CAPTURE.Click = [this] { M_CAPTURE_Click(); };
    M_H_HELP.Click = [this] { M_H_HELP_Click(); };
    M_H_ABOUT.Click = [this] { M_H_ABOUT_Click(); };
}

void frmCapture::Form_Load() {
    // The display holds the whole screen, pixel for pixel.
    picDisplay.SetLeft(0);
    picDisplay.SetTop(0);
    // Screen sizes are divided down from twips to pixels: 28800 twips at 15 twips per pixel give
    // 1920.
    picDisplay.SetWidth(static_cast<float>(Screen::Width() / Screen::TwipsPerPixelX()));
    picDisplay.SetHeight(static_cast<float>(Screen::Height() / Screen::TwipsPerPixelY()));
}

// Tells Windows Help that this window is done with it. The cancel argument is left untouched, so
// this handler does not hold up the close.
void frmCapture::Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {
    Help(hWnd(), texts::kHelpFile, HELP_QUIT, 0);
}

void frmCapture::Form_Unload(int& /*cancel*/) { EndProgram(); }

void frmCapture::chkAll_Click() {
    if (chkAll.Value() == kChecked) {
        ResetSelection();
        cmdView.SetEnabled(false);
    } else {
        cmdView.SetEnabled(true);
    }
}

void frmCapture::M_F_SAVE_Click() { SaveImage(); }

void frmCapture::M_F_EXIT_Click() { Unload(); }

void frmCapture::M_E_CLEAR_Click() { ClearDisplay(); }

void frmCapture::ClearDisplay() {
    ResetSelection();
    picDisplay.SetPicture(Picture::Empty());
}

void frmCapture::Form_Resize() { UpdateLayout(); }

// The viewport, the bars and the column fitted to the client area, and the scroll ranges to the
// screen: on every resize, and when a capture found the desktop's size changed.
void frmCapture::UpdateLayout() {
    // A minimized window has no client area to fit.
    if (WindowState() == kMinimized) return;
    // Left to right: viewport, vertical bar, a bar's width of gap, the column, a bar's width of margin.
    picDummy.SetTop(0);
    picDummy.SetLeft(0);
    picDummy.SetWidth((ScaleWidth() - cmdCapture.Width()) - 3 * vsbDisplay.Width());
    picDummy.SetHeight(ScaleHeight() - hsbDisplay.Height());
    vsbDisplay.SetTop(0);
    vsbDisplay.SetLeft(picDummy.Width());
    vsbDisplay.SetHeight(picDummy.Height());
    hsbDisplay.SetTop(picDummy.Height());
    hsbDisplay.SetLeft(0);
    hsbDisplay.SetWidth(picDummy.Width());
    chkAll.SetLeft(picDummy.Width() + 2 * vsbDisplay.Width());
    for (Control* c : std::initializer_list<Control*>{&cmdCapture, &cmdClear, &cmdCopy, &cmdSave, &cmdView, &Picture1})
        c->SetLeft(chkAll.Left());

    // A viewport larger than the screen leaves nothing to scroll: no range, not a reversed one.
    auto fitRange = [](ScrollBar& bar, double screenPixels, double viewport) {
        bar.SetMax(std::max(0L, RoundEven(screenPixels - viewport)));
        bar.SetLargeChange(RoundEven(bar.Max() / 5.0 + 1));
        bar.SetSmallChange(RoundEven(bar.Max() / 20.0 + 1));
    };
    fitRange(hsbDisplay, Screen::Width() / Screen::TwipsPerPixelX(), picDummy.Width());
    fitRange(vsbDisplay, Screen::Height() / Screen::TwipsPerPixelY(), picDummy.Height());
}

// The wheel scrolls the picture a line a notch, as the scroll bars' arrows do: up and down, or
// across with Shift or a sideways wheel.
void frmCapture::Form_MouseWheel(int notches, int shift, bool horizontal) {
    ScrollBar& bar = horizontal || (shift & kShiftMask) ? static_cast<ScrollBar&>(hsbDisplay) : vsbDisplay;
    bar.SetValue(bar.Value() + static_cast<long>(notches) * bar.SmallChange());
}

void frmCapture::vsbDisplay_Change() { ResetSelection(); }

void frmCapture::hsbDisplay_Change() { ResetSelection(); }

// ---- help and About ----

void frmCapture::M_H_HELP_Click() { Help(hWnd(), texts::kHelpFile, HELP_CONTENTS, 0); }

void frmCapture::M_H_ABOUT_Click() { Load<frmAbout>().Show(kModal); }
