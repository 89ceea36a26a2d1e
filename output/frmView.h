#pragma once
#include "platform/Form.h"
#include "resources/Layouts.h"

// The preview: a still copy of the selection's inside, in a window whose client area is its size.
class frmView : public platform::Form {
public:
    frmView();
    static constexpr const layout::FrmView& L = layout::frmView;

    void Form_Click() override;
};
