#pragma once
#include <cmath>
#include <cstdint>

namespace platform {

// Storing a floating-point value into an integer rounds to nearest, halves to the even neighbour.
inline long RoundEven(double v) { return std::lrint(v); }  // default FP mode: to nearest, ties to even

// 16-bit properties (scroll bar values, counters) keep their range by wrapping, as the type does.
inline int16_t ToInt16(long v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

}  // namespace platform
