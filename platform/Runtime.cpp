// Run-time services: message boxes and beeps, help, the message loop, the program's end, the clipboard.
#include "Runtime.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <vector>

#include "Error.h"
#include "Form.h"
#include "Messages.h"
#include "MessageText.h"

namespace platform {
namespace {
int beeps = 0;
bool ended = false;
HelpViewer helpViewer;
ProgramSpec program;
}  // namespace

std::wstring SystemErrorText(unsigned long code) {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : messages::SystemError(code);
    if (buf) LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring CurrentErrorDescription() {
    try {
        throw;
    } catch (const RuntimeError& e) {
        return e.Description();
    } catch (const std::bad_alloc&) {
        return messages::kOutOfMemory;
    } catch (...) {
        return messages::kUnexpectedError;
    }
}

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
    // A word wider than the monitor, such as a long path, is shortened for the box alone.
    return MessageBoxW(owner, FitPromptToMonitor(prompt, owner).c_str(), title.empty() ? program.title : title.c_str(),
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
