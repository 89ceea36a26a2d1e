#pragma once
// A message box's text made to fit the monitor it opens on: the system widens a box to its longest
// word, and a long path is one word, so such a word is broken onto further lines for the box alone.
#include <functional>
#include <string>

#include "Win32.h"

namespace platform {

// The width of a piece of text as the box would draw it, in pixels.
using TextMeasure = std::function<int(const std::wstring&)>;

// `text` with every word (a run between blanks, line breaks and characters of Japanese or Chinese
// script or of full or half width, where lines may break too) wider than `width` broken onto
// further lines by line feeds put into it: each line as long as fits, ended after its last
// backslash where it has one, else at the last character that fits. Every character stays, in
// its order; words that fit stay as they are.
std::wstring BreakLongWords(const std::wstring& text, int width, const TextMeasure& measure);

// The prompt of a message box owned by `owner` (none: the foreground's monitor), its long words
// broken to fit the work area of the monitor the box opens on, in the font message boxes use.
std::wstring FitPromptToMonitor(const std::wstring& prompt, HWND owner);

// For the length of its life, every message box the calling thread opens that runs past its
// monitor's work area is laid out again: Wine sets a box's text at one fixed width however long
// it is, so a long text makes a box taller than the monitor. Such a box gets its text as wide as
// its monitor has room for, its buttons below, and is centred on the work area again.
class MessageBoxFitting {
public:
    MessageBoxFitting();
    ~MessageBoxFitting();
    MessageBoxFitting(const MessageBoxFitting&) = delete;
    MessageBoxFitting& operator=(const MessageBoxFitting&) = delete;

private:
    HHOOK hook_;
};

}  // namespace platform
