#pragma once
// Numbers as the forms' properties store them: rounding, 16-bit wrapping, text read as a number.
#include <cmath>
#include <cstdint>
#include <string>

namespace platform {

// Storing a floating-point value into an integer rounds to nearest, halves to the even neighbour.
inline long RoundEven(double v) { return std::lrint(v); }  // default FP mode: to nearest, ties to even

// 16-bit properties (scroll bar values, counters) keep their range by wrapping, as the type does.
inline int16_t ToInt16(long v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// A text read as a number: the decimal number it begins with (sign, digits, fraction), blanks
// before it skipped; 0 when it begins with none.
double LeadingNumber(const std::wstring& text);

}  // namespace platform
