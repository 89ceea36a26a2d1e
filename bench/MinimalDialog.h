#pragma once
// The least a modal dialog with the Save-As dialog's eight controls does, as the baseline for ours.
#include <string>

#include "platform/Win32.h"

namespace bench {

// Shows a window at the Save-As dialog's place and size holding the same eight standard controls at
// their places (a label, a drop-down list, two lists, two buttons, an edit box, a label; system font,
// empty lists), modal to `owner`, types `typed` into its edit box from inside its message loop as our
// scripted user does, presses OK and returns the edit box's text once the window has gone.
std::wstring RunMinimalDialog(HWND owner, const std::wstring& typed);

}  // namespace bench
