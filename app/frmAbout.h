#pragma once
#include "platform/Controls.h"
#include "resources/Layouts.h"

// The About box: the program's picture and an OK button, shown modally from the Help menu.
class frmAbout : public platform::Form {
public:
    frmAbout();

    static constexpr const layout::FrmAbout& L = layout::frmAbout;
    platform::CommandButton cmdOK{*this, L.cmdOK};

    // Events
    void cmdOK_Click();
};
