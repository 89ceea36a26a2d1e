#pragma once
// The moment a window stood shown and painted, on the clock the bench script starts its processes
// by (the system's wall clock, in microseconds since 1970), so that the script can time a start
// to that moment and leave the exit out.
#include "platform/Win32.h"

namespace bench {
inline long long UnixMicroseconds() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const long long ticks = (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return (ticks - 116444736000000000LL) / 10;  // 100-ns ticks since 1601
}
}  // namespace bench
