#pragma once
// The drive, directory and file lists of a form, and the path rules they share.
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"

// The three lists with which a form lets the user walk the file system: drives, directories and
// files. They start at the process's current directory and never change it; a path is always
// resolved by the list itself.
namespace platform {

// The drives of the machine in a drop-down list. An entry is the drive letter in lower case and a
// colon, then the volume label in brackets where the drive has one ("c: [System]").
class DriveListBox : public Control {
public:
    DriveListBox(Form& form, const ControlSpec& design, Container* container = nullptr);
    // Raised when the user chooses another drive, and by every SetDrive, also of the drive shown.
    std::function<void()> Change;
    // The chosen entry: its first two characters are the letter and the colon.
    const std::wstring& Drive() const { return drive_; }
    // Chooses the drive named by the first two characters of `drive`. Raises RuntimeError when
    // they name no drive or the drive is not ready (no medium, gone); the choice then stays.
    void SetDrive(const std::wstring& drive);
    int ListCount() { return static_cast<int>(listed().size()); }
    const std::wstring& List(int index) { return listed().at(static_cast<size_t>(index)); }
    void onCommand(int code) override;

protected:
    void build(int x, int y, int w, int h) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void fill();
    // Every drive listed, once: the list opens with the chosen drive alone, which is all the closed
    // box shows, and lists the others when they are first asked for.
    void listAll() {
        if (!listed_) fill();
    }
    const std::vector<std::wstring>& listed() {
        listAll();
        return entries_;
    }
    int indexOf(wchar_t letter) const;
    std::vector<std::wstring> entries_;
    std::wstring drive_;
    bool listed_ = false;
};

// The path down to one directory, each level indented under the one above, then that directory's
// subdirectories. A double click on an entry, or Enter on the chosen one, opens it.
class DirListBox : public Control {
public:
    DirListBox(Form& form, const ControlSpec& design, Container* container = nullptr);
    // Raised when the directory shown changes by a double click, and by every SetPath, also of the
    // directory shown.
    std::function<void()> Change;
    // The full path of the directory shown; it ends in a separator only at a root (C:\ but C:\WORK).
    const std::wstring& Path() const { return path_; }
    // Shows another directory. A drive alone ("D:", also "d: [label]") means that drive's current
    // directory; a relative path is taken from the directory shown. Raises RuntimeError when the
    // directory cannot be read (the drive is not ready, the path does not exist).
    void SetPath(const std::wstring& path);

    struct Entry {
        std::wstring name;  // as shown: a root in full, else one directory's name
        std::wstring path;  // what opening the entry shows
        int level;          // indentation: 0 for the root
        bool open;          // on the path down to the directory shown, that directory included
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    void onCommand(int code) override;
    bool onDrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    void build(int x, int y, int w, int h) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void fill();
    std::wstring path_;
    std::vector<Entry> entries_;
};

// The files of one directory whose names match a pattern ("*.bmp"; several joined by ';').
class FileListBox : public Control {
public:
    FileListBox(Form& form, const ControlSpec& design, Container* container = nullptr);
    // Click follows every choice of a file, by mouse or keyboard; a double click, or Enter on the chosen
    // file, gives Click, then DblClick.
    std::function<void()> Click, DblClick;
    const std::wstring& Path() const { return path_; }
    // Lists another directory (resolved as DirListBox::SetPath does); raises RuntimeError when it cannot be read.
    void SetPath(const std::wstring& path);
    const std::wstring& Pattern() const { return pattern_; }
    // Lists the files matching another pattern; the pattern the list has already changes nothing.
    void SetPattern(const std::wstring& pattern);
    // The chosen file's name, without a directory; empty when none is chosen.
    std::wstring FileName() const;
    int ListCount() const { return static_cast<int>(names_.size()); }
    const std::wstring& List(int index) const { return names_.at(static_cast<size_t>(index)); }
    int ListIndex() const;
    // Reads the directory again.
    void Refresh();
    void onCommand(int code) override;

protected:
    void build(int x, int y, int w, int h) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void fill();
    void raiseClick();
    std::wstring path_, pattern_;
    std::vector<std::wstring> names_;
    bool clickedSincePress_ = false;
};

}  // namespace platform
