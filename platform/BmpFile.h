// BMP files: a picture written as a 24-bit device-independent bitmap file.
#pragma once
#include <functional>
#include <string>

#include "Bitmap.h"

namespace platform {

// Writes a picture as a BMP file (24 bits per pixel, bottom-up). An existing file there is replaced
// only by a complete new one and keeps its attributes; a directory, a read-only or held file and a
// name that is no file's (a device's, a stream's) are refused (WriteFileWhole). Raises RuntimeError
// with a description on failure, and then leaves nothing of its own behind, or says where it is.
void SavePicture(const Picture& picture, const std::wstring& path);
// Tests stand in a writer of their own that SavePicture calls instead, to fail in ways a real
// disk cannot be made to; an empty one goes back to the real writing.
using PictureWriter = std::function<void(const Picture& picture, const std::wstring& path)>;
void SimulatePictureWriter(PictureWriter writer);

// Whether rows of pixels are packed with SSSE3 here: where the compiler builds that packer and the
// processor has it. Elsewhere the portable packer does the same work.
bool PacksWithSsse3();

}  // namespace platform
