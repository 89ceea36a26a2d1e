#pragma once
#include <functional>
#include <string>

#include "Bitmap.h"
#include "Win32.h"

namespace platform {

inline constexpr wchar_t kProductTitle[] = L"Vistrel";

// Message box: an empty title shows the product title. Returns the button (1 OK, 6 Yes, 7 No, ...).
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
// Routes one message as the forms expect it: Tab, Enter and Esc through IsDialogMessage.
void DispatchFormMessage(MSG& msg);
// The program's own message loop; returns when the program ends.
int RunMessageLoop();
// Ends the program: every form goes at once, without raising its events; timers stop.
void EndProgram();
bool ProgramEnded();

// Upper case as the user's locale has it.
std::wstring UCase(std::wstring text);

// Writes a picture as a BMP file (24 bits per pixel, bottom-up), replacing any file there only
// once the whole new file has been written beside it; a directory or a read-only file is refused.
// Raises RuntimeError with a description on failure, and then leaves nothing of its own behind.
void SavePicture(const Picture& picture, const std::wstring& path);
// Tests stand in a writer of their own that SavePicture calls instead, to fail in ways a real
// disk cannot be made to; an empty one goes back to the real writing.
using PictureWriter = std::function<void(const Picture& picture, const std::wstring& path)>;
void SimulatePictureWriter(PictureWriter writer);

// The clipboard's content of a format as a picture; the empty picture when there is none.
Picture ClipboardGetData(unsigned format);

// Common controls, before the first window is built.
void InitApplication();

}  // namespace platform
