#pragma once
// The run time's own messages: what its services say when they fail, in the words the user sees.
#include <string>

namespace platform::messages {

// What an error that is not one of the run time's own says.
inline constexpr wchar_t kUnexpectedError[] = L"An unexpected error occurred.";
inline constexpr wchar_t kOutOfMemory[] = L"There is not enough memory.";
// A system error code Windows has no text for.
inline std::wstring SystemError(unsigned long code) { return L"Error " + std::to_wstring(code) + L"."; }

// Saving a picture as a BMP file.
inline std::wstring NoMemoryForPicture(int width, int height) {
    return L"There is not enough memory for a picture of " + std::to_wstring(width) + L" x " +
           std::to_wstring(height) + L" pixels.";
}
inline constexpr wchar_t kPictureHasNoPixels[] = L"The picture has no pixels: its width or height is 0.";
inline constexpr wchar_t kPictureTooLargeForBmp[] = L"The picture is too large for a BMP file.";

// Writing a file: why a path is refused before anything is written there.
inline constexpr wchar_t kDeviceName[] =
    L"The name is a device's (such as NUL, CON, COM1 or LPT1, with any extension), not a file's: nothing was written.";
inline constexpr wchar_t kDevicePath[] = L"The path names a device, not a file in a folder: nothing was written.";
// Follow the description when a failed write leaves the new file, or the old one, under a name
// beside the path.
inline std::wstring PictureLeftAt(const std::wstring& file) { return L" The new picture is in '" + file + L"'."; }
inline std::wstring OldFileLeftAt(const std::wstring& file) { return L" The old file is in '" + file + L"'."; }
// A file of the save's own that could not be removed: what was written before the failure, a copy of
// the old file, or the old file itself once the new picture has taken its place.
inline std::wstring UnfinishedLeftAt(const std::wstring& file) {
    return L" An unfinished copy of the new picture is left in '" + file + L"'.";
}
inline std::wstring OldFileCopyLeftAt(const std::wstring& file) {
    return L" A copy of the old file is left in '" + file + L"'.";
}
inline std::wstring PlacedOldFileLeftAt(const std::wstring& file) {
    return L" The new picture is in place, but the old file is still in '" + file + L"'.";
}

}  // namespace platform::messages
