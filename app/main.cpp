#include "app/frmCapture.h"
#include "platform/Program.h"
#include "platform/Runtime.h"
#include "resources/Layouts.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::InitApplication(layout::kProgram);
    platform::Load<frmCapture>().Show();
    return platform::RunMessageLoop();
}
