/*
 * Drives the program as a user would, through its menu commands and the Save As dialog. SaveAs
 * stores the path and callback in static variables, from which AnswerDialog completes the dialog.
 */
#include "bench/ScriptedUser.h"

#include "output/frmFile.h"
#include "platform/Runtime.h"

namespace bench {
namespace {
std::wstring typed;
std::function<void()> onShown;

// Runs in the dialog's modal loop; waits there until the dialog is loaded.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    frmFile* d = platform::Loaded<frmFile>();
    if (!d || !d->Visible()) return;
    KillTimer(nullptr, timer);
    if (onShown) onShown();
    d->txtFile.SetText(typed);
    d->cmdOK_Click();
}
}  // namespace

void Command(frmCapture& f, const platform::MenuItem& item) {
    SendMessageW(f.hWnd(), WM_COMMAND, MAKEWPARAM(item.id(), 0), 0);
}

void SaveAs(frmCapture& f, const std::wstring& path, std::function<void()> shown) {
    typed = path;
    onShown = std::move(shown);
    // Armed before the command, because SendMessageW does not return while the dialog is open; the
    // dialog's own message loop delivers the ticks.
    SetTimer(nullptr, 0, 0, AnswerDialog);
    Command(f, f.M_F_SAVE);
}

void CaptureAndSave(frmCapture& f, const std::wstring& path) {
    Command(f, f.M_CAPTURE);
    SaveAs(f, path);
}

}  // namespace bench
