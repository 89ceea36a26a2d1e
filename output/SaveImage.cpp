#include "app/frmCapture.h"

void frmCapture::SaveImage() {}
