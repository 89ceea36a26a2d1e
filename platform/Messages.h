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

}  // namespace platform::messages
