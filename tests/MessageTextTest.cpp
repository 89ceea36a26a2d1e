// Long words of a message box's text shortened in their middle, here measured one pixel a
// character so that every expected text can be written out.
#include <gtest/gtest.h>

#include <string>

#include "platform/MessageText.h"

namespace {

int OnePixelEach(const std::wstring& s) { return static_cast<int>(s.size()); }

const std::wstring kA50(50, L'a'), kB50(50, L'b'), kX60(60, L'x');

struct ShortenCase {
    const char* name;
    std::wstring text;
    int width;
    std::wstring expected;
};
// Test names carry the case's name, not its bytes.
void PrintTo(const ShortenCase& c, std::ostream* os) { *os << c.name; }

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
    {"blanks_and_line_breaks_stay_and_every_long_word_is_shortened",
     L"in  '" + kA50 + L"\\n.bmp'.\nand '" + kB50 + L"\\m.bmp'.", 20,
     L"in  'aaaaaaaa...\\n.bmp'.\nand 'bbbbbbbb...\\m.bmp'."},
};

class ShortenLongWords : public testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenLongWords, ShortensOnlyWordsWiderThanTheBoxInTheirMiddle) {
    const ShortenCase& c = GetParam();
    const std::wstring shown = platform::ShortenLongWords(c.text, c.width, OnePixelEach);
    EXPECT_EQ(shown, c.expected);
    size_t at = 0;
    while (at <= shown.size()) {
        const size_t end = std::min(shown.find_first_of(L" \n", at), shown.size());
        EXPECT_LE(static_cast<int>(end - at), c.width) << "every word fits";
        at = end + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortenLongWords, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShortenCase>& i) { return std::string(i.param.name); });

}  // namespace
