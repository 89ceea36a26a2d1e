// Run-time services, the few the forms lean on that belong to no one window:
//   MsgBox, Beep, BeepCount      message boxes owned by the form the user works in, and beeps
//   Help, SimulateHelp           the Windows Help viewer, or a test's stand-in
//   DoEvents, DispatchFormMessage, RunMessageLoop
//                                the message loop, and one pass of it for a handler that waits
//   EndProgram, ProgramEnded     every form at once, without their events
//   UCase                        upper case by the user's locale
//   ClipboardGetData             the clipboard's content as a picture
//   InitApplication, Program     the program's title and icon, and the common controls
// Errors and their texts are platform/Error.cpp's.
#include "Runtime.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "Form.h"

namespace platform {
namespace {
int beeps = 0;
bool ended = false;
HelpViewer helpViewer;
ProgramSpec program;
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
    return MessageBoxW(owner, prompt.c_str(), title.empty() ? program.title : title.c_str(),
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

void DispatchFormMessage(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root) {
        const auto& forms = LoadedForms();
        const bool ours = std::any_of(forms.begin(), forms.end(), [&](Form* f) { return f->hWnd() == root; });
        if (ours && IsDialogMessageW(root, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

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
    while (!ended && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchFormMessage(msg);
        CollectUnloadedForms();
    }
    CollectUnloadedForms();
    return static_cast<int>(msg.wParam);
}

void EndProgram() {
    ended = true;
    // Newest first, so a modal form goes before the form that waits for it.
    std::vector<Form*> forms(LoadedForms().rbegin(), LoadedForms().rend());
    for (Form* f : forms) f->discard();
    PostQuitMessage(0);
}

bool ProgramEnded() { return ended; }

const ProgramSpec& Program() { return program; }

void InitApplication(const ProgramSpec& given) {
    program = given;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
}

Picture ClipboardGetData(unsigned format) {
    // Only bitmaps make pixels; a palette alone (format 9) is a picture without any.
    if (!IsClipboardFormatAvailable(format) || format != CF_BITMAP) return Picture::Empty();
    if (!OpenClipboard(nullptr)) return Picture::Empty();
    Picture result = CopyToPicture(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    CloseClipboard();
    return result;
}

}  // namespace platform
