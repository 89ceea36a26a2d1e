#include "Program.h"

#include "Win32.h"

#include <commctrl.h>

namespace platform {
namespace {
ProgramSpec program;
}  // namespace

const ProgramSpec& Program() { return program; }

void InitApplication(const ProgramSpec& given) {
    program = given;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
}

}  // namespace platform
