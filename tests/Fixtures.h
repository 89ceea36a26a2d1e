// Everything the tests share, one include: the names of table cases, pixels, windows on the desktop
// and DPI, input, a person at the mouse and keyboard, dialogs, files, clipboard, another program's
// window, helper processes, waiting for the screen.
#pragma once
#include "platform/Runtime.h"
#include "tests/fixtures/CaseName.h"
#include "tests/fixtures/Clipboard.h"
#include "tests/fixtures/Desktop.h"
#include "tests/fixtures/Dialogs.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/Input.h"
#include "tests/fixtures/Neighbour.h"
#include "tests/fixtures/Pixels.h"
#include "tests/fixtures/Processes.h"
#include "tests/fixtures/ScreenUpdate.h"
#include "tests/fixtures/User.h"
