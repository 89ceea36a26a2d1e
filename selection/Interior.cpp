#include "app/frmCapture.h"

void frmCapture::CutSelection() {}
