// Breaking long words onto further lines, and the room a message box has for its text on a monitor.
#include "MessageText.h"

#include <algorithm>

#include "Gdi.h"

namespace platform {
namespace {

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

std::wstring BreakWord(const std::wstring& word, int width, const TextMeasure& measure) {
    std::wstring out;
    size_t at = 0;
    while (word.size() - at > 1 && measure(word.substr(at)) > width) {
        const size_t fits = LongestFitting(word.size() - at - 1, [&](size_t n) { return measure(word.substr(at, n)) <= width; });
        // A line holds one character at the least, however narrow the box.
        size_t take = std::max<size_t>(fits, 1);
        const size_t slash = word.find_last_of(L"\\/", at + take - 1);
        if (slash != std::wstring::npos && slash > at && slash + 1 < at + take) take = slash + 1 - at;
        out += word.substr(at, take);
        out += L'\n';
        at += take;
    }
    return out + word.substr(at);
}

// The width a message box's text may take on a monitor: it stands beside its icon, within its
// margins and frame, and an eighth of the work area and twice the icon's width are left to those,
// so that the box stays inside it.
int TextRoom(HMONITOR monitor, RECT* work) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return 0;
    if (work) *work = info.rcWork;
    return (info.rcWork.right - info.rcWork.left) * 7 / 8 - 2 * GetSystemMetrics(SM_CXICON);
}

// The box's text control as wide as the room and as tall as its text then is, the buttons moved
// below it, the box grown by as much and centred on the work area (its top kept inside it).
void FitBoxToMonitor(HWND box) {
    RECT work{}, frame{};
    const int room = TextRoom(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &work);
    if (room <= 0 || !GetWindowRect(box, &frame)) return;
    if (frame.bottom - frame.top <= work.bottom - work.top) return;
    const HWND text = GetDlgItem(box, 0xFFFF);
    RECT place{};
    if (!text || !GetWindowRect(text, &place)) return;
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    const int length = GetWindowTextLengthW(text);
    std::wstring shown(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    shown.resize(static_cast<size_t>(std::max(GetWindowTextW(text, shown.data(), static_cast<int>(shown.size())), 0)));
    RECT needed{0, 0, std::max<int>(room, place.right - place.left), 0};
    {
        const WindowDC dc(text);
        if (!dc.get()) return;
        const SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)));
        DrawTextW(dc.get(), shown.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    }
    const int wider = std::max<int>(needed.right - (place.right - place.left), 0);
    const int taller = needed.bottom - (place.bottom - place.top);
    SetWindowPos(text, nullptr, place.left, place.top, place.right - place.left + wider, needed.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Below the text: the buttons. Beside it: the icon, kept at the middle of the text's height.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == text) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        const bool button = r.top >= place.bottom;
        SetWindowPos(child, nullptr, r.left + (button ? wider / 2 : 0), r.top + (button ? taller : taller / 2), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int width = frame.right - frame.left + wider, height = frame.bottom - frame.top + taller;
    const int left = (work.left + work.right - width) / 2;
    const int top = std::max<int>(work.top, (work.top + work.bottom - height) / 2);
    SetWindowPos(box, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A message box has laid itself out once it has answered WM_INITDIALOG, before it is first shown.
LRESULT CALLBACK FitOnceLaidOut(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG) {
        wchar_t name[8] = {};
        if (GetClassNameW(call->hwnd, name, 8) && std::wstring(name) == L"#32770" && GetDlgItem(call->hwnd, 0xFFFF))
            FitBoxToMonitor(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

MessageBoxFitting::MessageBoxFitting()
    : hook_(SetWindowsHookExW(WH_CALLWNDPROCRET, FitOnceLaidOut, nullptr, GetCurrentThreadId())) {}

MessageBoxFitting::~MessageBoxFitting() {
    if (hook_) UnhookWindowsHookEx(hook_);
}

std::wstring BreakLongWords(const std::wstring& text, int width, const TextMeasure& measure) {
    std::wstring out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsBreak) -
                           text.begin();
        if (end > at) out += BreakWord(text.substr(at, end - at), width, measure);
        if (end < text.size()) out += text[end];
        at = end + 1;
    }
    return out;
}

std::wstring FitPromptToMonitor(const std::wstring& prompt, HWND owner) {
    const HWND beside = owner ? owner : GetForegroundWindow();
    const int room = TextRoom(MonitorFromWindow(beside, MONITOR_DEFAULTTOPRIMARY), nullptr);
    if (room <= 0) return prompt;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return prompt;
    const Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    const WindowDC screen(nullptr);
    if (!font || !screen.get()) return prompt;
    const SelectedObject selected(screen.get(), font.get());
    return BreakLongWords(prompt, room, [&](const std::wstring& s) {
        SIZE size{};
        GetTextExtentPoint32W(screen.get(), s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    });
}

}  // namespace platform
