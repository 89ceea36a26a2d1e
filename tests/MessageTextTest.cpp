// Long words of a message box's text shortened in their middle, here measured one pixel a
// character so that every expected text can be written out.
#include <gtest/gtest.h>

#include <string>

#include "platform/MessageText.h"
#include "tests/fixtures/CaseName.h"

namespace {

int OnePixelEach(const std::wstring& s) { return static_cast<int>(s.size()); }

const std::wstring kA50(50, L'a'), kB50(50, L'b'), kX60(60, L'x');

struct ShortenCase : test::NamedRow {
    std::wstring text;
    int width;
    std::wstring expected;
};

const ShortenCase kCases[] = {
    {"words_that_fit_stay", L"Can not write 'C:\\a.bmp'.Denied.", 40, L"Can not write 'C:\\a.bmp'.Denied."},
    {"a_word_as_wide_as_the_box_stays", L"ab " + std::wstring(30, L'c'), 30, L"ab " + std::wstring(30, L'c')},
    // The beginning as far as it fits beside the last path part, which stays whole.
    {"a_long_path_keeps_its_beginning_and_its_file_name",
     L"write 'C:\\" + kA50 + L"\\" + kB50 + L"\\picture.bmp'.The path", 30,
     L"write 'C:\\aaaaaa...\\picture.bmp'.The path"},
    // A name too long to stand whole: a beginning and an end of about equal widths.
    {"a_file_name_too_long_keeps_both_ends", L"'C:\\dir\\" + kX60 + L"'.", 20, L"'C:\\dir\\xx...xxxxx'."},
    {"a_long_word_without_a_path", std::wstring(26, L'k') + L"end", 15, L"kkkkkkkk...kend"},
    // Japanese needs no blanks: a line may break before and after each of its characters.
    {"japanese_after_a_path_is_no_part_of_its_word", L"'C:\\short\\a.bmp'.\u30D1\u30B9\u304C\u898B\u3064\u304B\u308A\u307E\u305B\u3093", 20,
     L"'C:\\short\\a.bmp'.\u30D1\u30B9\u304C\u898B\u3064\u304B\u308A\u307E\u305B\u3093"},
    {"a_long_path_before_japanese_is_shortened_and_the_japanese_stays", L"'C:\\" + kA50 + L"\\a.bmp'.\u30D1\u30B9", 20,
     L"'C:\\aaaaa...\\a.bmp'.\u30D1\u30B9"},
    {"blanks_and_line_breaks_stay_and_every_long_word_is_shortened",
     L"in  '" + kA50 + L"\\n.bmp'.\nand '" + kB50 + L"\\m.bmp'.", 20,
     L"in  'aaaaaaaa...\\n.bmp'.\nand 'bbbbbbbb...\\m.bmp'."},
};

class ShortenLongWords : public testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenLongWords, ShortensOnlyWordsWiderThanTheBoxInTheirMiddle) {
    const ShortenCase& c = GetParam();
    const std::wstring shown = platform::ShortenLongWords(c.text, c.width, OnePixelEach);
    EXPECT_EQ(shown, c.expected);
    int run = 0;  // characters since the last place a line may break
    for (wchar_t ch : shown) {
        run = ch == L' ' || ch == L'\n' || ch >= 0x2E80 ? 0 : run + 1;
        EXPECT_LE(run, c.width) << "every word fits";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortenLongWords, testing::ValuesIn(kCases),
                         test::CaseName());

}  // namespace
