// Numbers as the forms' properties store them: rounding, 16-bit wrapping, text read as a number.
#include "Numbers.h"

#include <cwchar>

namespace platform {

double LeadingNumber(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') ++i;
        return i - from;
    };
    size_t count = digits();
    if (i < text.size() && text[i] == L'.') {
        ++i;
        count += digits();
    }
    if (count == 0) return 0;
    // Only the part that matched goes to the conversion, so hex, exponents and "inf" never count.
    const std::wstring number = text.substr(start, i - start);
    return std::wcstod(number.c_str(), nullptr);
}

}  // namespace platform
