#pragma once
// Run-time services: message boxes and beeps, help, the message loop, the clipboard.
#include <functional>
#include <string>

#include "Bitmap.h"
#include "Win32.h"

namespace platform {

// Message box: an empty title shows the program's title. Returns the button pressed (IDOK, IDYES, IDNO, ...).
int MsgBox(const std::wstring& prompt, unsigned style = 0, const std::wstring& title = L"");
void Beep();
// How many beeps the program gave so far: lets tests hear without a sound card.
int BeepCount();

// The Windows Help viewer: acts on the help file `file` on behalf of `owner` (HELP_CONTENTS shows
// its contents, HELP_QUIT says the window needs no more help). Reports nothing back.
void Help(HWND owner, const char* file, unsigned command, ULONG_PTR data);
// Tests stand in a viewer of their own that receives every request instead; an empty one goes
// back to the real viewer.
using HelpViewer = std::function<void(HWND owner, const char* file, unsigned command, ULONG_PTR data)>;
void SimulateHelp(HelpViewer viewer);

// One pass of the message queue: runs whatever is pending, then returns.
void DoEvents();
// The program's own message loop; returns when the program ends.
int RunMessageLoop();

// Upper case as the user's locale has it.
std::wstring UCase(std::wstring text);

// The clipboard's content of a format as a picture; the empty picture when there is none.
Picture ClipboardGetData(unsigned format);

}  // namespace platform
