#include <gtest/gtest.h>

#include "platform/Program.h"
#include "platform/Runtime.h"
#include "platform/Win32.h"
#include "resources/Layouts.h"

int main(int argc, char** argv) {
    platform::InitApplication(layout::kProgram);
    // The pointer stays where the test before on this desktop left it, and which test that was
    // depends on how the tests were dealt out; each starts with it in the screen's far corner,
    // away from every window a test opens.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
