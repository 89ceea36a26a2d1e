#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "app/frmCapture.h"
#include "platform/Runtime.h"

namespace test {

// A copy of a surface's persistent image, to compare before and after.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> data;
    uint32_t at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Pixels&) const = default;
};
Pixels Snapshot(const platform::Surface& s);
// Positions where two snapshots of one size differ.
std::vector<std::pair<int, int>> Differences(const Pixels& a, const Pixels& b);

// Fills a surface's image with a pattern where neighbouring pixels differ, so that any
// misplaced or doubled outline pixel shows.
void PaintPattern(platform::Surface& s);
uint32_t PatternPixel(int x, int y);

// Whether the display picture is `before` with exactly one outline on it, the box between the four
// stored corners: its pixels all lie on that box's edges, and drawing the box once more with the
// outline pen gives every pixel of the picture its old value. The picture is left as it was found.
testing::AssertionResult OnlyTheOutlineOfTheCorners(frmCapture& f, const Pixels& before);

// Runs pending messages for a while, so that windows of this and other processes settle.
void Settle(int milliseconds = 100);
// Runs pending messages until `done` holds or the time is up; says whether it held.
bool RunUntil(const std::function<bool()>& done, int milliseconds = 2000);

// Answers the next message box that appears with the given title: records its text and presses
// `button`. Runs on its own thread while the test's thread sits in the box.
class MessageBoxWatcher {
public:
    MessageBoxWatcher(std::wstring title, int button, std::function<void()> onSeen = {});
    ~MessageBoxWatcher();
    bool seen() const { return seen_; }
    const std::wstring& text() const { return text_; }
    bool hasIcon(const wchar_t* systemIcon) const;
    std::vector<int> buttons() const { return buttons_; }
    bool wait(int milliseconds);

private:
    std::wstring title_;
    int button_;
    std::function<void()> onSeen_;
    std::atomic<bool> seen_{false}, stop_{false};
    std::wstring text_;
    HICON icon_ = nullptr;
    std::vector<int> buttons_;
    std::thread thread_;
};

// The main window, loaded and shown as at program start.
frmCapture& StartMainWindow();

// Resizes a window until its client area is exactly this many pixels; false if the system refuses.
bool SetClientSize(HWND window, int width, int height);

// Real mouse input through the system's input queue, as a user's mouse gives it, then the
// resulting messages are run. Positions are pixels in the client area of `window`.
void MouseMoveTo(HWND window, int x, int y);
void MouseButton(int button, bool down);  // 1 left, 2 right, 4 middle
// Press and release of the left button as one input, for controls that hold the thread from the
// press to the release (a scroll bar's arrows and trough).
void MouseClick();
// Where the pointer is now, in the client area of `window`.
POINT MouseAt(HWND window);

}  // namespace test
