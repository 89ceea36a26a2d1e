#pragma once
#include <cstdint>

#include "platform/Controls.h"
#include "resources/Layouts.h"

// The main window: the captured picture, the selection over it, and every command.
// One class, defined where each job lives; app/ includes nothing of capture/, selection/ or
// output/, whose files include this one:
//   app/frmCapture.cpp         the constructor (which wires the events), Form_Load, Form_Resize,
//                              Form_QueryUnload, Form_Unload, Form_MouseWheel, chkAll_Click,
//                              the scroll bars' Change, the menu commands' Click but the two below,
//                              ClearDisplay, UpdateLayout
//   capture/CaptureScreen.cpp  M_CAPTURE_Click (at once, or the countdown), CaptureScreen
//   capture/Countdown.cpp      Timer1_Timer, the countdown of a timed capture
//   capture/frmSetTime.cpp     M_O_TIMER_Click, which opens the timer dialog
//   selection/RubberBand.cpp   picDisplay_MouseDown, picDisplay_MouseMove, picDisplay_MouseUp
//   selection/Selection.cpp    ResetSelection
//   selection/CutSelection.cpp CutSelection
//   output/SaveImage.cpp       SaveImage
//   output/ShowPreview.cpp     cmdView_Click, ShowPreview
class frmCapture : public platform::Form {
public:
    frmCapture();

    static constexpr const layout::FrmCapture& L = layout::frmCapture;
    // The viewport: it clips picDisplay, which scrolling moves inside it.
    platform::PictureBox picDummy{*this, L.picDummy};
    // The captured picture, one screen pixel a pixel; the rubber band is dragged over it.
    platform::PictureBox picDisplay{*this, L.picDisplay, &picDummy};
    // Hidden: the target of a cut, whose picture a save in selection mode writes.
    platform::PictureBox picBuffer{*this, L.picBuffer};
    // Scroll picDisplay inside the viewport; every change resets the selection.
    platform::VScrollBar vsbDisplay{*this, L.vsbDisplay};
    platform::HScrollBar hsbDisplay{*this, L.hsbDisplay};
    // Opens the preview; enabled in selection mode alone.
    platform::CommandButton cmdView{*this, L.cmdView};
    // The mode: checked, the whole picture; unchecked, the selection.
    platform::CheckBox chkAll{*this, L.chkAll};
    // Decoration.
    platform::PictureBox Picture1{*this, L.Picture1};
    // Ticks once a second while a countdown runs.
    platform::Timer Timer1{*this, L.Timer1};
    // Hidden and disabled for the whole run. cmdSave's Tag is the save path's slot, which the
    // Save-As dialog fills and SaveImage reads; cmdCapture's width sets the column's.
    platform::CommandButton cmdSave{*this, L.cmdSave};
    platform::CommandButton cmdCopy{*this, L.cmdCopy};
    platform::CommandButton cmdClear{*this, L.cmdClear};
    platform::CommandButton cmdCapture{*this, L.cmdCapture};
    // The menu; Edit's Copy is disabled for the whole run.
    platform::MenuItem M_FILE{*this, L.M_FILE}, M_F_SAVE{*this, L.M_F_SAVE}, M_F_SEP{*this, L.M_F_SEP},
        M_F_EXIT{*this, L.M_F_EXIT};
    platform::MenuItem M_EDIT{*this, L.M_EDIT}, M_E_COPY{*this, L.M_E_COPY}, M_E_CLEAR{*this, L.M_E_CLEAR};
    platform::MenuItem M_OPTION{*this, L.M_OPTION}, M_O_TIMER{*this, L.M_O_TIMER};
    platform::MenuItem M_CAPTURE{*this, L.M_CAPTURE};
    platform::MenuItem M_HELP{*this, L.M_HELP}, M_H_HELP{*this, L.M_H_HELP}, M_SEP{*this, L.M_SEP},
        M_H_ABOUT{*this, L.M_H_ABOUT};

    // The selection's corners in picDisplay pixels, in the order the mouse gave them; all zero: none.
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    // Ticks of the running countdown.
    int16_t tickCount = 0;

    // Events
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    void Form_MouseWheel(int notches, int shift, bool horizontal) override;
    void chkAll_Click();
    void cmdView_Click();
    void vsbDisplay_Change();
    void hsbDisplay_Change();
    void picDisplay_MouseDown(int button, int shift, float x, float y);
    void picDisplay_MouseMove(int button, int shift, float x, float y);
    void picDisplay_MouseUp(int button, int shift, float x, float y);
    void Timer1_Timer();
    void M_F_SAVE_Click();
    void M_F_EXIT_Click();
    void M_E_CLEAR_Click();
    void M_O_TIMER_Click();
    void M_CAPTURE_Click();
    void M_H_HELP_Click();
    void M_H_ABOUT_Click();

    // Routines
    void CaptureScreen();
    void ResetSelection();
    void CutSelection();
    void SaveImage();
    void ShowPreview();
    void ClearDisplay();
    void UpdateLayout();
};
