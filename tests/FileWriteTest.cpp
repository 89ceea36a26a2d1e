// The names handed to the file API: absolute, normalised, and in the \\?\ form once they are long;
// a short name replaced again and again among leftovers beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/Error.h"
#include "platform/FileWrite.h"
#include "tests/Fixtures.h"

namespace {

// Two directories: with a drive and a file, past MAX_PATH.
const std::wstring kLong = std::wstring(150, L'n') + L"\\" + std::wstring(150, L'm');

struct PathCase : test::NamedRow {
    std::wstring given;     // "<cwd>" stands for the current directory
    std::wstring expected;
    size_t extra = 0;
};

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
                         test::CaseName());

// A file named ".BMP" alone, as OK on the bare directory gives: the names beside it are as short as
// they may be. At every save, leftovers of earlier runs that ended without cleaning up stand at the
// first five names it tries, and stay there: over a hundred saves they pile up.
TEST(WriteFileWhole, AShortNameIsReplacedAgainAndAgainAmongLeftoversBesideIt) {
    test::TempDir tmp;
    tmp.write(L".BMP", "old");
    std::vector<std::wstring> names = tmp.names();
    std::set<std::wstring> metThisSave;
    int met = 0;
    platform::SimulateReplaceFaults([&](platform::ReplaceStep step, const std::wstring& file) {
        if (step == platform::ReplaceStep::Replace) metThisSave.clear();
        if (step == platform::ReplaceStep::CreateBeside && metThisSave.size() < 5 && metThisSave.insert(file).second) {
            // Where a leftover stands already, from an earlier save, it stays as it is.
            HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (f != INVALID_HANDLE_VALUE) {
                CloseHandle(f);
                names.push_back(file.substr(file.find_last_of(L'\\') + 1));
            }
            met += f != INVALID_HANDLE_VALUE || GetLastError() == ERROR_FILE_EXISTS;
        }
        return 0ul;
    });
    for (int i = 0; i < 101; ++i) {
        const std::string bytes = "save " + std::to_string(i);
        try {
            platform::WriteFileWhole(tmp / L".BMP", [&](const platform::ByteSink& write) {
                write(bytes.data(), bytes.size());
            });
        } catch (const platform::RuntimeError& e) {
            ADD_FAILURE() << "save " << i << " failed: " << e.Description();
            break;
        }
        ASSERT_EQ(test::ReadFileBytes(tmp / L".BMP"), bytes);
    }
    platform::SimulateReplaceFaults(nullptr);
    EXPECT_EQ(met, 101 * 5) << "every save met five leftovers";
    std::sort(names.begin(), names.end());
    EXPECT_EQ(tmp.names(), names) << "nothing else beside it";
}

}  // namespace
