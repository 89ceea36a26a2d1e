// Commands still to be built.
#include "app/frmCapture.h"

void frmCapture::cmdView_Click() {}
void frmCapture::Timer1_Timer() {}
void frmCapture::M_O_TIMER_Click() {}
void frmCapture::M_H_HELP_Click() {}
void frmCapture::M_H_ABOUT_Click() {}
void frmCapture::CutSelection() {}
// M_F_SAVE_Click in app/frmCapture.cpp forwards the Save command straight to this method, with no
// check of its own.
void frmCapture::SaveImage() {}
void frmCapture::ShowPreview() {}
