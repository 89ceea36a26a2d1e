#pragma once
// Operates the main window as a user does: its menu commands as the menu sends them, and the
// Save-As dialog answered from inside its own message loop by typing a path and pressing OK.
#include <functional>
#include <string>

#include "app/frmCapture.h"

namespace bench {

void Command(frmCapture& f, const platform::MenuItem& item);
// Capture, then Save As to `path`; returns once the file has been written.
void CaptureAndSave(frmCapture& f, const std::wstring& path);
// Save As to `path` of what the display holds now; `shown`, if any, runs once the dialog is shown,
// before the path is typed.
void SaveAs(frmCapture& f, const std::wstring& path, std::function<void()> shown = {});

}  // namespace bench
