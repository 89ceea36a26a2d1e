/*
 * Carries a choice from the drive list to the directory list, and from there to the file list and
 * the text box, whose text is what OK accepts, so a typed path counts as much as a picked one. The
 * result leaves through the Tag of the main window's cmdSave, which SaveImage empties before it
 * shows this dialog and reads afterwards. Cancel only unloads, so the Tag stays empty and nothing
 * is written.
 */
#include "output/frmFile.h"

#include "app/frmCapture.h"
#include "platform/Error.h"
#include "platform/Runtime.h"
#include "resources/Texts.h"

using namespace platform;

frmFile::frmFile() : Form(L.form) {
    drvFile.Change = [this] { drvFile_Change(); };
    DirFile.Change = [this] { DirFile_Change(); };
    filFile.Click = [this] { filFile_Click(); };
    filFile.DblClick = [this] { filFile_DblClick(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

std::wstring frmFile::DirectoryPrefix() const {
    const std::wstring& path = DirFile.Path();
    // "C:\" has three characters and stays as it is; "C:\Work" becomes "C:\Work\".
    return path.size() > 3 ? path + L"\\" : path;
}

void frmFile::Form_Load() {
    filFile.SetPattern(texts::kBmpPattern);
    txtFile.SetText(DirectoryPrefix());
}

void frmFile::drvFile_Change() {
    std::wstring kept;
    try {
        kept = DirFile.Path();
        DirFile.SetPath(drvFile.Drive());
    } catch (const RuntimeError&) {
        if (restoringDrive_) return;
        MsgBox(texts::kDriveNotReady, MB_ICONEXCLAMATION, texts::kProductTitle);
        restoringDrive_ = true;
        try {
            // From "C:\Work" this takes "C:".
            drvFile.SetDrive(kept.substr(0, 2));
        } catch (const RuntimeError&) {
            // The previous drive has gone too, or the path had no drive letter: both lists stay as they stand.
        }
        restoringDrive_ = false;
    }
}

void frmFile::DirFile_Change() {
    filFile.SetPath(DirFile.Path());
    txtFile.SetText(DirectoryPrefix());
}

void frmFile::filFile_Click() { txtFile.SetText(DirectoryPrefix() + filFile.FileName()); }

// The Click before it has put the file's path into the text box.
void frmFile::filFile_DblClick() { cmdOK_Click(); }

void frmFile::cmdOK_Click() {
    const std::wstring& text = txtFile.Text();
    const std::wstring ending = texts::kBmpEnding;
    // Text no longer than the ending is compared whole, which keeps the subtraction from wrapping
    // below zero.
    if (UCase(text.size() > ending.size() ? text.substr(text.size() - ending.size()) : text) != UCase(ending)) {
        txtFile.SetText(text + ending);
        const int answer =
            MsgBox(texts::ConfirmName(txtFile.Text()), MB_YESNO | MB_ICONINFORMATION, texts::kConfirmNameTitle);
        // No leaves the dialog open with the completed name in the box, so a second OK passes
        // without the question.
        if (answer == IDNO) return;
    }
    if (frmCapture* main = Loaded<frmCapture>()) main->cmdSave.SetTag(txtFile.Text());
    Unload();
}

void frmFile::cmdCancel_Click() { Unload(); }
