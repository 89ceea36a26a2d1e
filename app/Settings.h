#pragma once
#include <cstdint>

// Program-wide timer settings: zero and off at start, kept for one run only.
// Only the timer dialog's OK writes them.
extern int32_t timerSeconds;
extern bool timerOn;
