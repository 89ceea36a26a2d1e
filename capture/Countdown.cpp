#include "app/frmCapture.h"

void frmCapture::Timer1_Timer() {}
