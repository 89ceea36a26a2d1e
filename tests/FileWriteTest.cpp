// The names handed to the file API: absolute, normalised, and in the \\?\ form once they are long;
// a short name replaced again and again among leftovers beside it.
#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"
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

// A file named ".BMP" alone, as OK on the bare directory gives: the names beside it are as short as
// they may be, and leftovers of earlier runs that ended without cleaning up stand there, every
// name of "~" and three hex digits among them.
TEST(WriteFileWhole, AShortNameIsReplacedAgainAndAgainAmongLeftoversBesideIt) {
    test::TempDir tmp;
    for (unsigned i = 0; i < 0x1000; ++i) {
        wchar_t name[8];
        swprintf(name, 8, L"~%03x", i);
        tmp.write(name, "left over");
    }
    tmp.write(L".BMP", "old");
    const auto before = tmp.contents();
    for (int i = 0; i < 120; ++i) {
        const std::string bytes = "save " + std::to_string(i);
        try {
            platform::WriteFileWhole(tmp / L".BMP", [&](const platform::ByteSink& write) {
                write(bytes.data(), bytes.size());
            });
        } catch (const platform::RuntimeError& e) {
            FAIL() << "save " << i << " failed: " << std::string(e.Description().begin(), e.Description().end());
        }
        ASSERT_EQ(test::ReadFileBytes(tmp / L".BMP"), bytes);
    }
    auto after = tmp.contents();
    ASSERT_EQ(after.size(), before.size()) << "nothing left beside it";
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].first, before[i].first);
}

}  // namespace
