#pragma once
// The texts the program shows outside its window layouts: the titles the main window takes on,
// the messages and their box titles, and the help file. Captions of controls and of the other
// windows are in Layouts.h; the run time's own messages are in platform/Messages.h.
#include <string>

namespace texts {

inline constexpr wchar_t kProductTitle[] = L"Vistrel";

// The main window's title while a timed capture is armed, and while it counts down.
inline constexpr wchar_t kTimerSetCaption[] = L"Vistrel- Timer Set";
inline std::wstring CountdownCaption(int secondsLeft) { return L"Vistrel- Count " + std::to_wstring(secondsLeft); }

inline constexpr char kHelpFile[] = "VISTREL.HLP";

inline constexpr wchar_t kClipboardBusy[] = L"Can not open clipboard";
inline constexpr wchar_t kClipboardBusyTitle[] = L"Error";

// A capture whose picture could not be made or copied: why, and that the display is left as it was.
inline std::wstring CannotCapture(const std::wstring& reason) {
    return L"Can not capture the screen. " + reason + L" The display keeps the picture it had.";
}
inline constexpr wchar_t kCannotCaptureTitle[] = L"Error";
inline constexpr wchar_t kScreenNotCopied[] = L"The system did not copy it.";

inline constexpr wchar_t kDriveNotReady[] = L"ドライブの準備ができてません";

// The files the Save-As dialog lists, and the ending a name is given when it has none of its own
// (compared without regard to case).
inline constexpr wchar_t kBmpPattern[] = L"*.bmp";
inline constexpr wchar_t kBmpEnding[] = L".BMP";

// Asked when the ending had to be added to the name typed.
inline std::wstring ConfirmName(const std::wstring& name) { return name + L"でよろしいですか "; }
inline constexpr wchar_t kConfirmNameTitle[] = L"保存ファイルネーム";

// A selection too thin to have any pixels inside its outline, as it is saved.
inline std::wstring SelectionHasNoInside(long width, long height) {
    return L"The selection has no pixels inside its outline: its inside is " + std::to_wstring(width) + L" x " +
           std::to_wstring(height) + L" pixels.";
}

inline std::wstring CannotWrite(const std::wstring& path, const std::wstring& description) {
    return L"Can not write '" + path + L"'." + description;
}

}  // namespace texts
