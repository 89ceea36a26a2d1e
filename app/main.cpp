#include "app/frmCapture.h"
#include "platform/Runtime.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::InitApplication();
    platform::Load<frmCapture>().Show();
    return platform::RunMessageLoop();
}
