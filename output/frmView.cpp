#include "output/frmView.h"

frmView::frmView() : Form(L.form) {}

// A click in the client area closes the preview; one on the caption or frame does not reach here.
void frmView::Form_Click() { Unload(); }
