#pragma once
// A message box's text made to fit the monitor it opens on: the system widens a box to its longest
// word, and a long path is one word, so such a word is shortened in its middle for the box alone.
#include <functional>
#include <string>

#include "Win32.h"

namespace platform {

// The width of a piece of text as the box would draw it, in pixels.
using TextMeasure = std::function<int(const std::wstring&)>;

// `text` with every word (a run between blanks, line breaks and characters of Japanese or Chinese
// script or of full or half width, where lines may break too) wider than `width` shortened in
// its middle to "...": the word's beginning and its last path part (a file name, with what follows
// it) stay, the name whole where it fits with the ellipsis; where it does not, the word keeps a
// beginning and an end of about equal widths. Blanks, line breaks and every other word stay.
std::wstring ShortenLongWords(const std::wstring& text, int width, const TextMeasure& measure);

// The prompt of a message box owned by `owner` (none: the foreground's monitor), its long words
// shortened to fit the work area of the monitor the box opens on, in the font message boxes use.
std::wstring FitPromptToMonitor(const std::wstring& prompt, HWND owner);

}  // namespace platform
