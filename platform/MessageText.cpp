// Shortening long words in the middle, and the room a message box has for its text on a monitor.
#include "MessageText.h"

#include <algorithm>

#include "Gdi.h"

namespace platform {
namespace {

constexpr wchar_t kEllipsis[] = L"...";

// Where the box may break a line: at blanks and line breaks, and before and after every character
// of Japanese or Chinese script or of full or half width, which need no blanks between words.
bool IsBreak(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c >= 0x2E80; }

// The largest count from 0 to `most` that `fits`, which holds for every count below one it holds for.
size_t LongestFitting(size_t most, const std::function<bool(size_t)>& fits) {
    size_t yes = 0, no = most + 1;
    while (no - yes > 1) {
        const size_t mid = yes + (no - yes) / 2;
        if (fits(mid))
            yes = mid;
        else
            no = mid;
    }
    return yes;
}

std::wstring ShortenWord(const std::wstring& word, int width, const TextMeasure& measure) {
    if (measure(word) <= width) return word;
    // The last path part, from its separator on; a drive's few characters before it at the least.
    constexpr size_t kLeastHead = 3;
    const size_t separator = word.find_last_of(L"\\/");
    std::wstring tail;
    if (separator != std::wstring::npos && separator >= kLeastHead &&
        measure(word.substr(0, kLeastHead) + kEllipsis + word.substr(separator)) <= width)
        tail = word.substr(separator);
    else
        tail = word.substr(word.size() - LongestFitting(word.size(), [&](size_t n) {
                               return measure(kEllipsis + word.substr(word.size() - n)) <= width / 2;
                           }));
    const std::wstring rest = kEllipsis + tail;
    const size_t head = LongestFitting(word.size() - tail.size(),
                                       [&](size_t n) { return measure(word.substr(0, n) + rest) <= width; });
    return word.substr(0, head) + rest;
}

}  // namespace

std::wstring ShortenLongWords(const std::wstring& text, int width, const TextMeasure& measure) {
    std::wstring out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsBreak) -
                           text.begin();
        if (end > at) out += ShortenWord(text.substr(at, end - at), width, measure);
        if (end < text.size()) out += text[end];
        at = end + 1;
    }
    return out;
}

std::wstring FitPromptToMonitor(const std::wstring& prompt, HWND owner) {
    const HWND beside = owner ? owner : GetForegroundWindow();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(beside, MONITOR_DEFAULTTOPRIMARY), &monitor)) return prompt;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return prompt;
    // The box's text stands beside its icon, within its margins and frame: an eighth of the work
    // area and twice the icon's width are left to those, so that the box stays inside it.
    const int room = (monitor.rcWork.right - monitor.rcWork.left) * 7 / 8 - 2 * GetSystemMetrics(SM_CXICON);
    const Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    const WindowDC screen(nullptr);
    if (!font || !screen.get()) return prompt;
    const SelectedObject selected(screen.get(), font.get());
    return ShortenLongWords(prompt, room, [&](const std::wstring& s) {
        SIZE size{};
        GetTextExtentPoint32W(screen.get(), s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    });
}

}  // namespace platform
