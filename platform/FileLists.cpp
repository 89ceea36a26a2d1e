// The drive, directory and file lists of a form, and the path rules they share.
#include "FileLists.h"

#include <algorithm>
#include <commctrl.h>
#include <cwctype>
#include <functional>
#include <optional>
#include <string_view>

#include "Error.h"
#include "Metrics.h"
#include "Runtime.h"

namespace platform {
namespace {

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool EndsInSeparator(const std::wstring& s) { return !s.empty() && IsSeparator(s.back()); }

// A drive alone: "d:", or a drive list's entry "d: [label]".
bool NamesDrive(const std::wstring& s) {
    return s.size() >= 2 && IsLetter(s[0]) && s[1] == L':' && (s.size() == 2 || s[2] == L' ');
}

// A removable drive without a medium must answer with an error, not with a system dialog.
class QuietErrors {
public:
    QuietErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_); }
    ~QuietErrors() { SetThreadErrorMode(old_, nullptr); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    DWORD old_ = 0;
};

class Find {
public:
    Find(const std::wstring& pattern, WIN32_FIND_DATAW& data) : h_(FindFirstFileW(pattern.c_str(), &data)) {}
    ~Find() {
        if (ok()) FindClose(h_);
    }
    Find(const Find&) = delete;
    Find& operator=(const Find&) = delete;
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    bool next(WIN32_FIND_DATAW& data) { return FindNextFileW(h_, &data) != 0; }

private:
    HANDLE h_;
};

// End of a path's root: "C:\" (3), "\\server\share", and both behind a "\\?\" prefix.
size_t RootLength(std::wstring_view p) {
    auto uncRoot = [&](size_t start) {
        size_t server = p.find_first_of(L"\\/", start);
        if (server == std::wstring_view::npos) return p.size();
        size_t share = p.find_first_of(L"\\/", server + 1);
        return share == std::wstring_view::npos ? p.size() : share;
    };
    size_t start = 0;
    if (p.starts_with(L"\\\\?\\") || p.starts_with(L"\\\\.\\")) {
        start = 4;
        if (p.size() >= 8 && CompareStringOrdinal(p.data() + 4, 4, L"UNC\\", 4, TRUE) == CSTR_EQUAL) return uncRoot(8);
    } else if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) {
        return uncRoot(2);
    }
    if (p.size() >= start + 2 && IsLetter(p[start]) && p[start + 1] == L':') return std::min(p.size(), start + 3);
    return start;
}

std::wstring FullPathName(const std::wstring& path) {
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) throw RuntimeError(SystemErrorText(GetLastError()));
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) throw RuntimeError(SystemErrorText(GetLastError()));
    full.resize(n);
    return full;
}

// The full path of a directory named from `base`, in the lists' own spelling: drive letter in
// upper case, a separator at the end only at a drive root. Raises when it is no readable directory.
std::wstring ResolveDirectory(const std::wstring& path, const std::wstring& base) {
    std::wstring in;
    if (NamesDrive(path)) {
        in = path.substr(0, 2);  // that drive's current directory, as the system keeps it
    } else if (path.size() >= 2 && IsLetter(path[0]) && path[1] == L':') {
        in = path;
    } else if (!path.empty() && IsSeparator(path[0]) && !(path.size() >= 2 && IsSeparator(path[1]))) {
        in = base.substr(0, RootLength(base)) + path;  // from the root of the drive shown
    } else if (path.size() >= 2 && IsSeparator(path[0])) {
        in = path;
    } else {
        in = base + (EndsInSeparator(base) ? L"" : L"\\") + path;
    }
    std::wstring full = FullPathName(in);
    const size_t letter = full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\") ? 4 : 0;
    if (full.size() > letter + 1 && IsLetter(full[letter]) && full[letter + 1] == L':')
        full[letter] = static_cast<wchar_t>(std::towupper(full[letter]));
    const size_t root = RootLength(full);
    while (full.size() > root && EndsInSeparator(full)) full.pop_back();

    QuietErrors quiet;
    std::wstring probe = full;
    if (!EndsInSeparator(probe) && probe.size() == RootLength(probe)) probe.push_back(L'\\');
    const DWORD attrs = GetFileAttributesW(probe.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) throw RuntimeError(SystemErrorText(GetLastError()));
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) throw RuntimeError(SystemErrorText(ERROR_DIRECTORY));
    return full;
}

std::wstring CurrentDirectory() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    n = GetCurrentDirectoryW(n, dir.data());
    dir.resize(n);
    try {
        return ResolveDirectory(dir, L"");
    } catch (const RuntimeError&) {
        return dir;  // gone meanwhile: the lists show it empty
    }
}

// Hidden and system entries stay out of the lists, as they do in the shell.
template <class Keep>
std::vector<std::wstring> ListDirectory(const std::wstring& dir, Keep keep) {
    QuietErrors quiet;
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    Find find(dir + (EndsInSeparator(dir) ? L"*" : L"\\*"), data);
    if (!find.ok()) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
        if (keep(data)) names.push_back(name);
    } while (find.next(data));
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; });
    return names;
}

// '*' and '?' against the whole long name, case ignored. Matching the long name ourselves keeps
// out the names whose short form alone would match ("a.bmpx" as A~1.BMP).
bool Matches(std::wstring_view name, std::wstring_view pattern) {
    size_t n = 0, p = 0, star = std::wstring_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

bool MatchesAny(const std::wstring& name, const std::wstring& patterns) {
    const std::wstring upperName = UCase(name), upperPatterns = UCase(patterns);
    size_t start = 0;
    while (start <= upperPatterns.size()) {
        size_t end = upperPatterns.find(L';', start);
        if (end == std::wstring::npos) end = upperPatterns.size();
        std::wstring_view one(upperPatterns.data() + start, end - start);
        while (!one.empty() && one.front() == L' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == L' ') one.remove_suffix(1);
        if (one == L"*.*" || (!one.empty() && Matches(upperName, one))) return true;
        start = end + 1;
    }
    return false;
}

// The shell's own small folder icons, closed and open, at the size the lists draw them. Read from the
// shell's file as resources alone: asking the shell for them starts it up, and its icon cache with it,
// which made up much of the Save-As dialog's first opening. The file is let go as soon as the icons
// are made from it: the pages of it that were read would stay in the process's memory. Kept for the
// whole run.
HICON FolderIcon(bool open, int size) {
    // The shell's icon numbers for a folder, closed and open.
    constexpr int kClosed = 4, kOpen = 5;
    static int loadedSize = 0;
    static Icon closedIcon, openIcon;
    if (size != loadedSize) {
        loadedSize = size;
        closedIcon.reset();
        openIcon.reset();
        if (HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
            auto load = [&](int id) {
                return Icon(static_cast<HICON>(LoadImageW(shell, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
            };
            closedIcon = load(kClosed);
            openIcon = load(kOpen);
            FreeLibrary(shell);
        }
    }
    return open ? openIcon.get() : closedIcon.get();
}

// A drive list's entry for the drive whose root is `root` ("c:\") and whose type is `type`: "c:",
// with " [label]" after it for a local disk that has a label.
std::wstring DriveEntry(const wchar_t* root, UINT type) {
    std::wstring entry{static_cast<wchar_t>(std::towlower(root[0])), L':'};
    // Only local disks are asked for their label: a floppy or a network drive could keep us waiting.
    wchar_t label[MAX_PATH + 1] = {};
    if ((type == DRIVE_FIXED || type == DRIVE_RAMDISK) &&
        GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) && label[0])
        entry += std::wstring(L" [") + label + L"]";
    return entry;
}

// Enter in a list acts on its chosen entry as a double click does, rather than pressing the dialog's
// default button: while an entry is chosen the list asks for the key when the dialog offers it,
// takes the key going down as a double click, and drops the character that follows. The result of
// each of those messages; nothing for any other. `standard` is the list's own answer. `chosen` is
// asked only for those messages: asking the list from inside its own procedure for every message
// would ask it again from inside that question, without end.
std::optional<LRESULT> OnEnter(Control& list, const std::function<bool()>& chosen, UINT msg, WPARAM wp, LPARAM lp,
                               const std::function<LRESULT()>& standard) {
    switch (msg) {
        case WM_GETDLGCODE: {
            const auto* m = reinterpret_cast<const MSG*>(lp);
            if (!m || m->message != WM_KEYDOWN || m->wParam != VK_RETURN) return std::nullopt;
            return standard() | (chosen() ? DLGC_WANTMESSAGE : 0);
        }
        case WM_KEYDOWN:
            if (wp != VK_RETURN) return std::nullopt;
            if (chosen()) list.onCommand(LBN_DBLCLK);
            return 0;
        case WM_CHAR:
            if (wp != L'\r') return std::nullopt;
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace

// ---- DriveListBox ----

DriveListBox::DriveListBox(Form& form, const ControlSpec& design, Container* container)
    : Control(form, design, container) {
    std::wstring dir = CurrentDirectory();
    if (!NamesDrive(dir.substr(0, 2))) {  // a network path: start on the system's own drive
        wchar_t windows[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        dir = windows;
    }
    if (dir.size() >= 2) drive_ = {static_cast<wchar_t>(std::towlower(dir[0])), L':'};
}

void DriveListBox::build(int x, int y, int w, int h) {
    // A combo box's height includes its drop-down list; the closed box takes its height from the font.
    createStandard(WC_COMBOBOXW, 0, WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, L"", x, y, w, h * 8,
                   parentWindow(), id_);
    // Listing every drive with its label took a third of the building of the Save-As dialog; the
    // closed box shows the chosen drive alone. A drive that is not there is left to the whole list.
    listed_ = false;
    if (drive_.size() < 2) return fill();
    QuietErrors quiet;
    const wchar_t root[] = {drive_[0], L':', L'\\', L'\0'};
    // The type tells a drive that is not there as well as the list of drives would, which asks the
    // system's mount manager (half a millisecond under Wine).
    const UINT type = GetDriveTypeW(root);
    if (type == DRIVE_NO_ROOT_DIR) return fill();
    entries_.assign(1, DriveEntry(root, type));
    drive_ = entries_[0];
    SendMessageW(hWnd(), CB_RESETCONTENT, 0, 0);
    SendMessageW(hWnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive_.c_str()));
    SendMessageW(hWnd(), CB_SETCURSEL, 0, 0);
}

LRESULT DriveListBox::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Keys and the wheel move the choice through the closed box to the other drives.
    if (msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_MOUSEWHEEL || msg == CB_GETCOUNT) listAll();
    // Alt+F4 closes the window the box is on, as from any other control. Wine's combo box keeps every
    // system key to itself, its drop-down open or closed.
    if (msg == WM_SYSKEYDOWN && wp == VK_F4 && (HIWORD(lp) & KF_ALTDOWN)) {
        SendMessageW(hWnd(), CB_SHOWDROPDOWN, FALSE, 0);
        PostMessageW(GetAncestor(hWnd(), GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    return defaultProc(msg, wp, lp);
}

int DriveListBox::indexOf(wchar_t letter) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (std::towlower(entries_[i][0]) == std::towlower(letter)) return static_cast<int>(i);
    return -1;
}

void DriveListBox::fill() {
    QuietErrors quiet;
    entries_.clear();
    wchar_t buf[4 * 26 + 2] = {};
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buf)), buf);
    for (const wchar_t* root = buf; root < buf + n && *root; root += wcslen(root) + 1)
        entries_.push_back(DriveEntry(root, GetDriveTypeW(root)));
    listed_ = true;
    // The chosen drive keeps its place in the list even when it is gone, until another is chosen.
    const int chosen = drive_.empty() ? -1 : indexOf(drive_[0]);
    if (chosen >= 0)
        drive_ = entries_[static_cast<size_t>(chosen)];
    if (!hWnd()) return;
    SendMessageW(hWnd(), CB_RESETCONTENT, 0, 0);
    for (const std::wstring& e : entries_) SendMessageW(hWnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
    // CB_SETCURSEL notifies nobody: this is no change by the user.
    SendMessageW(hWnd(), CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void DriveListBox::SetDrive(const std::wstring& drive) {
    if (drive.size() < 2 || !IsLetter(drive[0]) || drive[1] != L':')
        throw RuntimeError(SystemErrorText(ERROR_INVALID_DRIVE));
    {
        QuietErrors quiet;
        const wchar_t root[] = {drive[0], L':', L'\\', L'\0'};
        const UINT type = GetDriveTypeW(root);
        if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) throw RuntimeError(SystemErrorText(ERROR_INVALID_DRIVE));
        if (GetFileAttributesW(root) == INVALID_FILE_ATTRIBUTES) {
            const DWORD err = GetLastError();
            throw RuntimeError(SystemErrorText(err == ERROR_PATH_NOT_FOUND ? ERROR_NOT_READY : err));
        }
    }
    const std::wstring before = drive_;
    drive_.assign(1, drive[0]);
    fill();
    const int i = indexOf(drive[0]);
    if (i < 0) {
        drive_ = before;
        fill();
        throw RuntimeError(SystemErrorText(ERROR_INVALID_DRIVE));
    }
    if (Change) Change();  // also for the drive already shown
}

void DriveListBox::onCommand(int code) {
    if (code == CBN_DROPDOWN) {
        fill();  // drives come and go
        return;
    }
    if (code != CBN_SELCHANGE) return;
    const LRESULT i = SendMessageW(hWnd(), CB_GETCURSEL, 0, 0);
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || entries_[static_cast<size_t>(i)] == drive_) return;
    drive_ = entries_[static_cast<size_t>(i)];
    if (Change) Change();
}

// ---- DirListBox ----

DirListBox::DirListBox(Form& form, const ControlSpec& design, Container* container)
    : Control(form, design, container), path_(CurrentDirectory()) {}

void DirListBox::build(int x, int y, int w, int h) {
    createStandard(WC_LISTBOXW, WS_EX_CLIENTEDGE,
                   WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                       LBS_NOINTEGRALHEIGHT,
                   L"", x, y, w, h, parentWindow(), id_);
    fill();
}

void DirListBox::SetPath(const std::wstring& path) {
    // Setting the directory shown is a change too: the list is read again and Change raised.
    path_ = ResolveDirectory(path, path_);
    fill();
    if (Change) Change();
}

void DirListBox::fill() {
    entries_.clear();
    const size_t root = RootLength(path_);
    std::wstring walked = path_.substr(0, root);
    entries_.push_back({walked, walked, 0, true});
    int level = 0;
    for (size_t at = root; at < path_.size();) {
        while (at < path_.size() && IsSeparator(path_[at])) ++at;
        if (at >= path_.size()) break;
        size_t end = path_.find_first_of(L"\\/", at);
        if (end == std::wstring::npos) end = path_.size();
        const std::wstring name = path_.substr(at, end - at);
        walked += (EndsInSeparator(walked) ? L"" : L"\\") + name;
        entries_.push_back({name, walked, ++level, true});
        at = end;
    }
    const int shown = static_cast<int>(entries_.size()) - 1;
    for (std::wstring& name : ListDirectory(path_, [](const WIN32_FIND_DATAW& d) {
             return (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
         })) {
        std::wstring full = path_ + (EndsInSeparator(path_) ? L"" : L"\\") + name;
        entries_.push_back({std::move(name), std::move(full), level + 1, false});
    }
    if (!hWnd()) return;
    SendMessageW(hWnd(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(hWnd(), LB_RESETCONTENT, 0, 0);
    for (const Entry& e : entries_) SendMessageW(hWnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
    SendMessageW(hWnd(), LB_SETCURSEL, static_cast<WPARAM>(shown), 0);
    SendMessageW(hWnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hWnd(), nullptr, TRUE);
}

void DirListBox::onCommand(int code) {
    if (code != LBN_DBLCLK) return;
    const LRESULT i = SendMessageW(hWnd(), LB_GETCURSEL, 0, 0);
    if (i < 0 || static_cast<size_t>(i) >= entries_.size()) return;
    try {
        SetPath(entries_[static_cast<size_t>(i)].path);
    } catch (const RuntimeError&) {
        fill();  // the directory went away meanwhile: show what is there now
        throw;
    }
}

LRESULT DirListBox::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    const auto chosen = [&] { return SendMessageW(hWnd(), LB_GETCURSEL, 0, 0) >= 0; };
    if (const auto enter = OnEnter(*this, chosen, msg, wp, lp, [&] { return defaultProc(msg, wp, lp); })) return *enter;
    const LRESULT result = defaultProc(msg, wp, lp);
    if (msg == WM_SETFONT) {
        // An owner-drawn list measures its lines once, when it is made; the font comes later.
        TEXTMETRICW tm{};
        {
            const WindowDC dc(hWnd());
            const SelectedObject font(dc.get(), reinterpret_cast<HFONT>(wp));
            GetTextMetricsW(dc.get(), &tm);
        }
        const int height = std::max<int>(tm.tmHeight + 2, SystemMetric(SM_CYSMICON, form_.Dpi()) + 2);
        SendMessageW(hWnd(), LB_SETITEMHEIGHT, 0, height);
    }
    return result;
}

bool DirListBox::onDrawItem(const DRAWITEMSTRUCT& d) {
    if (d.itemID == static_cast<UINT>(-1) || d.itemID >= entries_.size()) {
        if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
        return true;
    }
    const Entry& e = entries_[d.itemID];
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    FillRect(d.hDC, &d.rcItem, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : SolidBrushFor(design_.back));
    const int icon = SystemMetric(SM_CXSMICON, form_.Dpi());
    const int x = d.rcItem.left + 2 + e.level * (icon / 2 + 2);
    if (HICON folder = FolderIcon(e.open, icon))
        DrawIconEx(d.hDC, x, d.rcItem.top + (d.rcItem.bottom - d.rcItem.top - icon) / 2, folder, icon, icon, 0, nullptr,
                   DI_NORMAL);
    RECT text = d.rcItem;
    text.left = x + icon + 3;
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ToColorRef(design_.fore));
    DrawTextW(d.hDC, e.name.c_str(), static_cast<int>(e.name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
    return true;
}

// ---- FileListBox ----

FileListBox::FileListBox(Form& form, const ControlSpec& design, Container* container)
    : Control(form, design, container), path_(CurrentDirectory()), pattern_(design.pattern) {}

void FileListBox::build(int x, int y, int w, int h) {
    createStandard(WC_LISTBOXW, WS_EX_CLIENTEDGE, WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                   L"", x, y, w, h, parentWindow(), id_);
    fill();
}

void FileListBox::SetPath(const std::wstring& path) {
    path_ = ResolveDirectory(path, path_);
    fill();
}

void FileListBox::SetPattern(const std::wstring& pattern) {
    // The pattern the list was read with already (a form's Load repeating its design) reads nothing
    // again; Refresh does.
    if (pattern == pattern_) return;
    pattern_ = pattern;
    fill();
}

void FileListBox::Refresh() { fill(); }

void FileListBox::fill() {
    names_ = ListDirectory(path_, [&](const WIN32_FIND_DATAW& d) {
        return !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && MatchesAny(d.cFileName, pattern_);
    });
    if (!hWnd()) return;
    SendMessageW(hWnd(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(hWnd(), LB_RESETCONTENT, 0, 0);
    for (const std::wstring& n : names_) SendMessageW(hWnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
    SendMessageW(hWnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hWnd(), nullptr, TRUE);
}

int FileListBox::ListIndex() const {
    if (!hWnd()) return -1;
    const LRESULT i = SendMessageW(hWnd(), LB_GETCURSEL, 0, 0);
    return i >= 0 && static_cast<size_t>(i) < names_.size() ? static_cast<int>(i) : -1;
}

std::wstring FileListBox::FileName() const {
    const int i = ListIndex();
    return i >= 0 ? names_[static_cast<size_t>(i)] : std::wstring();
}

void FileListBox::raiseClick() {
    clickedSincePress_ = true;
    if (Click) Click();
}

void FileListBox::onCommand(int code) {
    if (code == LBN_SELCHANGE) {
        raiseClick();
    } else if (code == LBN_DBLCLK) {
        // Windows reports no change for a press on the file already chosen; the Click comes all the same.
        if (!clickedSincePress_) raiseClick();
        if (DblClick) DblClick();
    }
}

LRESULT FileListBox::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The second press of a double click counts as a press of its own, and so does Enter: its
    // DblClick gets a Click first.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || (msg == WM_KEYDOWN && wp == VK_RETURN))
        clickedSincePress_ = false;
    // With no file chosen, Enter is left to the dialog.
    if (const auto enter =
            OnEnter(*this, [&] { return ListIndex() >= 0; }, msg, wp, lp, [&] { return defaultProc(msg, wp, lp); }))
        return *enter;
    return defaultProc(msg, wp, lp);
}

}  // namespace platform
