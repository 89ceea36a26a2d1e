#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <gtest/gtest.h>
#include <ostream>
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
// Failures name the size, not the bytes.
void PrintTo(const Pixels& p, std::ostream* os);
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
    // With `everyBox`, it goes on answering every box with that title, and counts them.
    MessageBoxWatcher(std::wstring title, int button, std::function<void()> onSeen = {}, bool everyBox = false);
    ~MessageBoxWatcher();
    bool seen() const { return seen_; }
    int count() const { return count_; }
    const std::wstring& text() const { return text_; }
    bool hasIcon(const wchar_t* systemIcon) const;
    std::vector<int> buttons() const { return buttons_; }
    bool wait(int milliseconds);

private:
    std::wstring title_;
    int button_;
    std::function<void()> onSeen_;
    bool everyBox_;
    std::atomic<bool> seen_{false}, stop_{false};
    std::atomic<int> count_{0};
    std::wstring text_;
    HICON icon_ = nullptr;
    std::vector<int> buttons_;
    std::thread thread_;
};

// A left-button drag through the display's handlers: press, a move halfway, a move to the end, release.
void Drag(frmCapture& f, int x1, int y1, int x2, int y2);
// The block of a snapshot from (left, top), `width` by `height` pixels.
Pixels Cut(const Pixels& p, int left, int top, int width, int height);
// Replaces the clipboard's content with a text.
void PutClipboardText(const std::wstring& text);

// The DPI the system runs at, which the window tests take their numbers from: 96 or 144.
int Dpi();
inline double TwipsPerPixel() { return 1440.0 / Dpi(); }
// Twips as whole pixels at that DPI, rounded as windows are placed.
long Px(double twips);
// The row of a table for the DPI the tests run at; fails the test for a DPI the table has no row for.
template <class Row>
Row AtThisDpi(std::initializer_list<Row> rows) {
    for (const Row& r : rows)
        if (r.dpi == Dpi()) return r;
    ADD_FAILURE() << "no numbers for " << Dpi() << " DPI";
    return *rows.begin();
}

// Where a control's window really is, in its parent's client area.
RECT PlaceOf(const platform::Control& c);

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

// Runs steps one at a time from inside the message loop that the test's thread enters next, such
// as a modal form's: the test calls the command that shows the form, and the steps operate it from
// within, on the same thread, calling handlers directly. A step starts once the one before has
// returned; a step may open a message box (answer it with a MessageBoxWatcher) or close the form.
// If the loop is still running a few seconds after the last step, the newest form is unloaded and
// the test fails, so that a form that does not close cannot hang the test.
class ModalScript {
public:
    explicit ModalScript(std::vector<std::function<void()>> steps);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    bool finished() const { return next_ == steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool running_ = false;
    unsigned long long lastStepEnd_ = 0;
    UINT_PTR timer_ = 0;
};

// Real mouse input at a point of a window's client area, as the user gives it: the system routes
// it to whatever window lies there. Handled once the test's thread runs its messages.
void ClickAt(HWND window, int x, int y);
void DoubleClickAt(HWND window, int x, int y);
// A key pressed and let go, to the window with the keyboard focus.
void PressKey(WORD virtualKey);

// An absolute path with a drive in the \\?\ form, which the file API takes at any length.
std::wstring LongForm(const std::wstring& absolute);

// A directory of the test's own under the temporary directory, removed with all it holds. Names
// below it may be longer than MAX_PATH.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }
    void write(const std::wstring& name, const std::string& bytes) const;
    void makeDir(const std::wstring& name) const;
    // Every file and directory below, with each file's bytes and attributes, to compare before and after.
    std::vector<std::pair<std::wstring, std::string>> contents() const;

private:
    std::wstring path_;
};

std::string ReadFileBytes(const std::wstring& path);
// Reads a BMP file with none of the program's code (24 or 32 bits, either row order); an empty
// result for anything else.
Pixels ReadBmp(const std::wstring& path);
// The same pixels as a PPM file, a format simple enough to write without a library, for readers
// outside the program to compare with.
void WritePpm(const std::wstring& path, const Pixels& p);

// The process's current directory moved for the length of a test, and put back afterwards.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::wstring& dir);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::wstring before_;
};

}  // namespace test
