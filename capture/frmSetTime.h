#pragma once
#include <cstdint>

#include "platform/Controls.h"
#include "resources/Layouts.h"

// Program-wide timer settings: zero and off at start, kept for one run only. Only the dialog's OK
// writes them; the Capture command and the countdown read them.
extern int32_t timerSeconds;
extern bool timerOn;

// The timer dialog: the countdown's length and whether the Capture command waits for it.
class frmSetTime : public platform::Form {
public:
    frmSetTime();

    static constexpr const layout::FrmSetTime& L = layout::frmSetTime;
    platform::TextBox txtTimer{*this, L.txtTimer};
    platform::VScrollBar vsbTimer{*this, L.vsbTimer};
    platform::CommandButton cmdOK{*this, L.cmdOK};
    platform::CheckBox chkTimer{*this, L.chkTimer};
    platform::CommandButton cmdCancel{*this, L.cmdCancel};

    // Events
    void Form_Load() override;
    void chkTimer_Click();
    void vsbTimer_Change();
    void txtTimer_Change();
    void txtTimer_KeyPress(int16_t& KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();
};
