#pragma once
// The program as a whole: its title and icon, set once before the first window is built.
#include "Design.h"

namespace platform {

// Before the first window is built: the program's title and icon, and the common controls.
void InitApplication(const ProgramSpec& program);
// What InitApplication was given; an empty title and no icon before.
const ProgramSpec& Program();

}  // namespace platform
