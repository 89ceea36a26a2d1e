#include "app/frmCapture.h"

void frmCapture::ShowPreview() {}
