// Every text the program and its run time show outside the layouts, spelled out once, word for word.
// The other tests use the constants, so a text changes here and where it is defined, nowhere else.
#include <gtest/gtest.h>

#include <string>

#include "platform/Messages.h"
#include "resources/Texts.h"
#include "tests/fixtures/CaseName.h"

namespace {

struct TextCase : test::NamedRow {
    // An owning string, so a text built by a function outlives the call, and == compares
    // characters, not addresses.
    std::wstring text;
    const wchar_t* words;
};

const TextCase kTexts[] = {
    {"product_title", texts::kProductTitle, L"Vistrel"},
    {"timer_set_caption", texts::kTimerSetCaption, L"Vistrel- Timer Set"},
    {"countdown_caption", texts::CountdownCaption(42), L"Vistrel- Count 42"},
    {"countdown_caption_at_zero", texts::CountdownCaption(0), L"Vistrel- Count 0"},
    {"clipboard_busy", texts::kClipboardBusy, L"Can not open clipboard"},
    {"clipboard_busy_title", texts::kClipboardBusyTitle, L"Error"},
    {"cannot_capture", texts::CannotCapture(L"There is not enough memory."),
     L"Can not capture the screen. There is not enough memory. The display keeps the picture it had."},
    {"cannot_capture_title", texts::kCannotCaptureTitle, L"Error"},
    {"screen_not_copied", texts::kScreenNotCopied, L"The system did not copy it."},
    {"drive_not_ready", texts::kDriveNotReady, L"ドライブの準備ができてません"},
    {"bmp_pattern", texts::kBmpPattern, L"*.bmp"},
    {"bmp_ending", texts::kBmpEnding, L".BMP"},
    {"confirm_name", texts::ConfirmName(L"C:\\shot.BMP"), L"C:\\shot.BMPでよろしいですか "},
    {"confirm_name_title", texts::kConfirmNameTitle, L"保存ファイルネーム"},
    {"selection_has_no_inside", texts::SelectionHasNoInside(0, 49),
     L"The selection has no pixels inside its outline: its inside is 0 x 49 pixels."},
    {"cannot_write", texts::CannotWrite(L"C:\\a.bmp", L"Access is denied."),
     L"Can not write 'C:\\a.bmp'.Access is denied."},
    {"unexpected_error", platform::messages::kUnexpectedError, L"An unexpected error occurred."},
    {"out_of_memory", platform::messages::kOutOfMemory, L"There is not enough memory."},
    {"system_error_without_text", platform::messages::SystemError(1234), L"Error 1234."},
    {"no_memory_for_picture", platform::messages::NoMemoryForPicture(29989, 29979),
     L"There is not enough memory for a picture of 29989 x 29979 pixels."},
    {"picture_has_no_pixels", platform::messages::kPictureHasNoPixels,
     L"The picture has no pixels: its width or height is 0."},
    {"picture_too_large_for_bmp", platform::messages::kPictureTooLargeForBmp,
     L"The picture is too large for a BMP file."},
    {"device_name", platform::messages::kDeviceName,
     L"The name is a device's (such as NUL, CON, COM1 or LPT1, with any extension), not a file's: nothing was written."},
    {"device_path", platform::messages::kDevicePath,
     L"The path names a device, not a file in a folder: nothing was written."},
    {"picture_left_at", platform::messages::PictureLeftAt(L"C:\\a.bmp~1"), L" The new picture is in 'C:\\a.bmp~1'."},
    {"old_file_left_at", platform::messages::OldFileLeftAt(L"C:\\a.bmp~2"), L" The old file is in 'C:\\a.bmp~2'."},
};

class Texts : public testing::TestWithParam<TextCase> {};

TEST_P(Texts, SayExactlyTheirWords) { EXPECT_EQ(GetParam().text, GetParam().words); }

INSTANTIATE_TEST_SUITE_P(All, Texts, testing::ValuesIn(kTexts),
                         test::CaseName());

}  // namespace
