// Run-time services, the few the forms lean on that belong to no one window:
//   MsgBox, Beep, BeepCount      message boxes owned by the form the user works in, and beeps
//   Help, SimulateHelp           the Windows Help viewer, or a test's stand-in
//   DoEvents, RunMessageLoop     the message loop, and one pass of it for a handler that waits
//   UCase                        upper case by the user's locale
//   ClipboardGetData             the clipboard's content as a picture
// They stand above the forms (a box is owned by a form, the loop routes messages as forms want
// them), and nothing of Form.cpp or Window.cpp calls back up here: the window procedure reports a
// fault through what this file hands it. Errors are platform/Error.cpp's; the program's
// title and icon platform/Program.cpp's; routing a message and ending the program Form.cpp's.
#include "Runtime.h"

#include "Form.h"
#include "MessageText.h"
#include "Program.h"

namespace platform {
namespace {
int beeps = 0;
HelpViewer helpViewer;

// A fault no handler caught is told in the box of any error, owned as every other box.
void ReportFault(const std::wstring& description) { MsgBox(description, MB_ICONEXCLAMATION); }
// Set before main: whatever links the run time has its faults told so from the first window on.
[[maybe_unused]] const bool faultsReported = (SetFaultReport(ReportFault), true);
}  // namespace

std::wstring UCase(std::wstring text) {
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

int MsgBox(const std::wstring& prompt, unsigned style, const std::wstring& title) {
    // Owned by the form the user works in, which the box holds still and gives its input back
    // before it goes, so the foreground returns there; the other forms wait for the answer too.
    // With no form on the screen every window of the program waits (task-modal).
    const HWND owner = WorkingForm();
    const ModalScope others(owner);
    // A word wider than the monitor, such as a long path, is broken onto further lines for the box
    // alone, and a box its text makes taller than the monitor is widened.
    const MessageBoxFitting fitting;
    return MessageBoxW(owner, FitPromptToMonitor(prompt, owner).c_str(), title.empty() ? Program().title : title.c_str(),
                       style | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

void Beep() {
    ++beeps;
    MessageBeep(MB_OK);
}

int BeepCount() { return beeps; }

void Help(HWND owner, const char* file, unsigned command, ULONG_PTR data) {
    if (helpViewer)
        helpViewer(owner, file, command, data);
    else
        WinHelpA(owner, file, command, data);
}

void SimulateHelp(HelpViewer viewer) { helpViewer = std::move(viewer); }

void DoEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchFormMessage(msg);
    }
}

int RunMessageLoop() {
    MSG msg{};
    while (!ProgramEnded() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchFormMessage(msg);
        CollectUnloadedForms();
    }
    CollectUnloadedForms();
    return static_cast<int>(msg.wParam);
}

Picture ClipboardGetData(unsigned format) {
    // Only bitmaps make pixels; a palette alone (format 9) is a picture without any.
    if (format != CF_BITMAP || !IsClipboardFormatAvailable(format)) return Picture::Empty();
    if (!OpenClipboard(nullptr)) return Picture::Empty();
    Picture result = CopyToPicture(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    CloseClipboard();
    return result;
}

}  // namespace platform
