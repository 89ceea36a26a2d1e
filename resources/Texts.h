#pragma once
// The texts the program shows outside its window layouts: the titles the main window takes on,
// the messages and their box titles, and the help file. Captions of controls and of the other
// windows are in Layouts.h.
#include <string>

namespace texts {

inline constexpr wchar_t kProductTitle[] = L"Vistrel";

// The main window's title while a timed capture is armed, and while it counts down.
inline constexpr wchar_t kTimerSetCaption[] = L"Vistrel- Timer Set";
inline std::wstring CountdownCaption(int secondsLeft) { return L"Vistrel- Count " + std::to_wstring(secondsLeft); }

inline constexpr char kHelpFile[] = "VISTREL.HLP";

inline constexpr wchar_t kClipboardBusy[] = L"Can not open clipboard";
inline constexpr wchar_t kClipboardBusyTitle[] = L"Error";

inline constexpr wchar_t kDriveNotReady[] = L"ドライブの準備ができてません";

// Asked when ".BMP" had to be added to the name typed: the name, then this.
inline constexpr wchar_t kConfirmNameSuffix[] = L"でよろしいですか ";
inline constexpr wchar_t kConfirmNameTitle[] = L"保存ファイルネーム";

// What an error that is not one of the program's own says.
inline constexpr wchar_t kUnexpectedError[] = L"An unexpected error occurred.";
inline constexpr wchar_t kOutOfMemory[] = L"There is not enough memory.";
inline std::wstring NoMemoryForPicture(int width, int height) {
    return L"There is not enough memory for a picture of " + std::to_wstring(width) + L" x " +
           std::to_wstring(height) + L" pixels.";
}

// Why a path is refused before anything is written there.
inline constexpr wchar_t kDeviceName[] =
    L"The name is a device's (such as NUL, CON, COM1 or LPT1, with any extension), not a file's: nothing was written.";
inline constexpr wchar_t kDevicePath[] = L"The path names a device, not a file in a folder: nothing was written.";
// Follow the description when a failed save leaves the new picture, or the old file, under a name
// beside the path.
inline std::wstring PictureLeftAt(const std::wstring& file) { return L" The new picture is in '" + file + L"'."; }
inline std::wstring OldFileLeftAt(const std::wstring& file) { return L" The old file is in '" + file + L"'."; }

inline std::wstring CannotWrite(const std::wstring& path, const std::wstring& description) {
    return L"Can not write '" + path + L"'." + description;
}

}  // namespace texts
