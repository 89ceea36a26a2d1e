// Long words of a message box's text broken onto further lines, here measured one pixel a
// character so that every expected text can be written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/MessageText.h"
#include "tests/fixtures/CaseName.h"
#include "tests/fixtures/Dialogs.h"

namespace {

int OnePixelEach(const std::wstring& s) { return static_cast<int>(s.size()); }

std::wstring Run(size_t n, wchar_t c) { return std::wstring(n, c); }

struct BreakCase : test::NamedRow {
    std::wstring text;
    int width;
    std::wstring expected;
};

const BreakCase kCases[] = {
    {"words_that_fit_stay", L"Can not write 'C:\\a.bmp'.Denied.", 40, L"Can not write 'C:\\a.bmp'.Denied."},
    {"a_word_as_wide_as_the_box_stays", L"ab " + Run(30, L'c'), 30, L"ab " + Run(30, L'c')},
    // Each line as long as fits, ended after its last backslash.
    {"a_long_path_breaks_after_its_backslashes",
     L"write 'C:\\" + Run(10, L'a') + L"\\" + Run(10, L'b') + L"\\picture.bmp'.The end", 16,
     L"write 'C:\\" + Run(10, L'a') + L"\\\n" + Run(10, L'b') + L"\\\npicture.bmp'.The end"},
    // A part of the path wider than a line is broken where the line is full.
    {"a_part_wider_than_a_line_breaks_anywhere", L"'C:\\" + Run(30, L'x') + L"'.", 12,
     L"'C:\\\n" + Run(12, L'x') + L"\n" + Run(12, L'x') + L"\n" + Run(6, L'x') + L"'."},
    {"a_long_word_without_a_path", Run(26, L'k') + L"end", 10,
     Run(10, L'k') + L"\n" + Run(10, L'k') + L"\n" + Run(6, L'k') + L"end"},
    {"a_box_narrower_than_a_character_has_one_a_line", L"abc", 0, L"a\nb\nc"},
    // Japanese needs no blanks: a line may break before and after each of its characters.
    {"japanese_after_a_path_is_no_part_of_its_word",
     L"'C:\\short\\a.bmp'.\u30D1\u30B9\u304C\u898B\u3064\u304B\u308A\u307E\u305B\u3093", 20,
     L"'C:\\short\\a.bmp'.\u30D1\u30B9\u304C\u898B\u3064\u304B\u308A\u307E\u305B\u3093"},
    {"a_long_path_before_japanese_breaks_and_the_japanese_stays",
     L"'C:\\" + Run(20, L'a') + L"\\a.bmp'.\u30D1\u30B9", 12,
     L"'C:\\\n" + Run(12, L'a') + L"\n" + Run(8, L'a') + L"\\\na.bmp'.\u30D1\u30B9"},
    {"blanks_and_line_breaks_stay_and_every_long_word_is_broken",
     L"in  '" + Run(20, L'a') + L"\\n.bmp'.\nand '" + Run(20, L'b') + L"\\m.bmp'.", 15,
     L"in  '" + Run(14, L'a') + L"\n" + Run(6, L'a') + L"\\n.bmp'.\nand '" + Run(14, L'b') + L"\n" + Run(6, L'b') +
         L"\\m.bmp'."},
};

class BreakLongWords : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakLongWords, BreaksOnlyWordsWiderThanTheBoxAndKeepsEveryCharacter) {
    const BreakCase& c = GetParam();
    const std::wstring shown = platform::BreakLongWords(c.text, c.width, OnePixelEach);
    EXPECT_EQ(shown, c.expected);
    EXPECT_TRUE(test::WithLinesBroken(shown, c.text));
    int run = 0;  // characters since the last place a line may break
    for (wchar_t ch : shown) {
        run = ch == L' ' || ch == L'\n' || ch >= 0x2E80 ? 0 : run + 1;
        EXPECT_LE(run, std::max(c.width, 1)) << "every word fits";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakLongWords, testing::ValuesIn(kCases), test::CaseName());

}  // namespace
