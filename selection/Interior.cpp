#include "selection/Interior.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// Far-off corners cannot come from a mouse, but must not wrap around either.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

SelectionInterior InteriorOf(int32_t startX, int32_t startY, int32_t endX, int32_t endY) {
    const int64_t x1 = std::min(startX, endX), x2 = std::max(startX, endX);
    const int64_t y1 = std::min(startY, endY), y2 = std::max(startY, endY);
    return {Saturate(x1 + 1), Saturate(y1 + 1), Saturate(std::llabs(x2 - x1 - 1)), Saturate(std::llabs(y2 - y1 - 1))};
}
