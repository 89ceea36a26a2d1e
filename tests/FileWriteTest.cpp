// The names handed to the file API: absolute, normalised, and in the \\?\ form once they are long.
#include <gtest/gtest.h>

#include "platform/FileWrite.h"
#include "tests/Fixtures.h"

namespace {

// Two directories: with a drive and a file, past MAX_PATH.
const std::wstring kLong = std::wstring(150, L'n') + L"\\" + std::wstring(150, L'm');

struct PathCase {
    const char* name;
    std::wstring given;     // "<cwd>" stands for the current directory
    std::wstring expected;
    size_t extra = 0;
};
// Test names carry the case's name, not its bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

const PathCase kPaths[] = {
    {"short_absolute", L"C:\\shots\\a.bmp", L"C:\\shots\\a.bmp"},
    {"slashes_and_dots", L"C:/shots/./old/../a.bmp", L"C:\\shots\\a.bmp"},
    {"relative", L"sub\\..\\a.bmp", L"<cwd>\\a.bmp"},
    {"long_absolute", L"C:\\" + kLong + L"\\a.bmp", L"\\\\?\\C:\\" + kLong + L"\\a.bmp"},
    {"long_with_dots", L"C:\\x\\..\\" + kLong + L"\\.\\a.bmp", L"\\\\?\\C:\\" + kLong + L"\\a.bmp"},
    {"long_relative", kLong + L"\\a.bmp", L"\\\\?\\<cwd>\\" + kLong + L"\\a.bmp"},
    {"long_network_share", L"\\\\server\\share\\" + kLong + L"\\a.bmp",
     L"\\\\?\\UNC\\server\\share\\" + kLong + L"\\a.bmp"},
    {"already_in_the_long_form", L"\\\\?\\C:\\x\\..\\a.bmp", L"\\\\?\\C:\\x\\..\\a.bmp"},
    // 259 characters still fit MAX_PATH with the terminating zero; a name one longer beside it does not.
    {"just_fits", L"C:\\" + std::wstring(252, L'f') + L".bmp", L"C:\\" + std::wstring(252, L'f') + L".bmp"},
    {"just_fits_but_not_the_name_beside", L"C:\\" + std::wstring(252, L'f') + L".bmp",
     L"\\\\?\\C:\\" + std::wstring(252, L'f') + L".bmp", 1},
};

class FileApiPath : public testing::TestWithParam<PathCase> {};

TEST_P(FileApiPath, IsAbsoluteNormalisedAndLongFormOnlyWhenLong) {
    const PathCase& c = GetParam();
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    auto withCwd = [&](std::wstring s) {
        if (const size_t at = s.find(L"<cwd>"); at != std::wstring::npos) s.replace(at, 5, tmp.path());
        return s;
    };
    EXPECT_EQ(platform::FileApiPath(withCwd(c.given), c.extra), withCwd(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FileApiPath, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<PathCase>& i) { return std::string(i.param.name); });

}  // namespace
