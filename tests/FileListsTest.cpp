// The drive, directory and file lists: where they start, what they show, how they move.
#include <gtest/gtest.h>

#include <algorithm>

#include "output/frmFile.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/Metrics.h"
#include "tests/Fixtures.h"

namespace {

std::wstring ProcessDirectory() {
    wchar_t buf[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, buf);
    return buf;
}

int EntryIndex(const platform::DirListBox& list, const std::wstring& name) {
    const auto& e = list.Entries();
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].name == name) return static_cast<int>(i);
    return -1;
}

void DoubleClickEntry(const platform::DirListBox& list, const std::wstring& name) {
    const int i = EntryIndex(list, name);
    ASSERT_GE(i, 0) << "no entry named " << std::string(name.begin(), name.end());
    test::ClickListItem(list.hWnd(), i, true);
    test::Settle(300);
}

// The shell's small folder icon `id` (4 closed, 5 open) at `size`, drawn on the list's background.
test::Pixels ShellFolderIcon(int id, int size) {
    HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    platform::Icon icon(shell ? static_cast<HICON>(LoadImageW(shell, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0))
                              : nullptr);
    if (shell) FreeLibrary(shell);
    platform::Bitmap b(size, size);
    const RECT all{0, 0, size, size};
    FillRect(b.dc(), &all, GetSysColorBrush(COLOR_WINDOW));
    if (icon) DrawIconEx(b.dc(), 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    test::Pixels p{size, size, {}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) p.data.push_back(b.pixel(x, y) & 0xFFFFFF);
    return p;
}

// Where the list draws entry `i`'s icon, in the list's client coordinates.
RECT IconPlace(const platform::DirListBox& list, int i, int size) {
    RECT item{};
    SendMessageW(list.hWnd(), LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    const int x = item.left + 2 + list.Entries()[static_cast<size_t>(i)].level * (size / 2 + 2);
    const int y = item.top + (item.bottom - item.top - size) / 2;
    return {x, y, x + size, y + size};
}

// The directory list's folders show the shell's own icons, open on the path down and closed below
// it, the second time the dialog opens as the first.
TEST(FileLists, TheDirectoryListShowsTheShellsFolderIconsAtEveryOpening) {
    test::TempDir tmp;
    tmp.makeDir(L"sub");
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "second opening");
        frmFile& d = platform::Load<frmFile>();
        d.Show();
        test::Settle(100);
        const int size = platform::SystemMetric(SM_CXSMICON, d.Dpi());
        const auto& entries = d.DirFile.Entries();
        ASSERT_GE(entries.size(), 3u);
        ASSERT_FALSE(entries.back().open);
        // The root, open and not chosen, and the last entry, closed ("sub").
        for (int i : {0, static_cast<int>(entries.size()) - 1}) {
            const test::Pixels expected = ShellFolderIcon(entries[static_cast<size_t>(i)].open ? 5 : 4, size);
            ASSERT_NE(expected, ShellFolderIcon(entries[static_cast<size_t>(i)].open ? 4 : 5, size))
                << "the shell's open and closed icons must differ for this to tell them apart";
            EXPECT_EQ(test::ClientPixels(d.DirFile.hWnd(), IconPlace(d.DirFile, i, size)), expected) << "entry " << i;
        }
        d.Unload();
    }
}

// Messages the window `counted` receives, sent from this thread while a hook counts them.
int counted = 0;
HWND countedWindow = nullptr;
LRESULT CALLBACK CountSent(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lp)->hwnd == countedWindow) ++counted;
    return CallNextHookEx(nullptr, code, wp, lp);
}

// A list answers a message without asking itself anything first: asking it from inside its own
// procedure for every message would ask again from inside that question, without end (a stack
// overflow on Windows; Wine cuts it off at its nesting limit, after some hundred messages).
TEST(FileLists, TheDirectoryAndFileListsAnswerAMessageWithoutSendingThemselvesMore) {
    test::TempDir tmp;
    tmp.makeDir(L"sub");
    tmp.write(L"a.bmp", "x");
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    d.Show();
    test::Settle(100);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountSent, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (HWND list : {d.DirFile.hWnd(), d.filFile.hWnd()}) {
        for (UINT msg : {static_cast<UINT>(WM_NULL), static_cast<UINT>(LB_GETCOUNT)}) {
            countedWindow = list;
            counted = 0;
            SendMessageW(list, msg, 0, 0);
            EXPECT_EQ(counted, 1) << (list == d.DirFile.hWnd() ? "directory list" : "file list") << ", message " << msg;
        }
    }
    countedWindow = nullptr;
    UnhookWindowsHookEx(hook);
    d.Unload();
}

// The drives' letters as the system lists them: "c:", "z:".
std::vector<std::wstring> DriveLetters() {
    wchar_t buf[4 * 26 + 2] = {};
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buf)), buf);
    std::vector<std::wstring> letters;
    for (const wchar_t* root = buf; root < buf + n && *root; root += wcslen(root) + 1)
        letters.push_back({static_cast<wchar_t>(towlower(root[0])), L':'});
    return letters;
}

// The drive list shows the chosen drive in its closed box, and every drive is there for the keys
// that move the choice through the closed box and for whoever asks for the list.
TEST(FileLists, TheClosedDriveListShowsTheChosenDriveAndKeysAndTheListReachEveryDrive) {
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    const std::vector<std::wstring> letters = DriveLetters();
    ASSERT_GE(letters.size(), 2u) << "the prefix has C: and Z:";
    {
        frmFile& d = platform::Load<frmFile>();
        d.Show();
        test::Settle(100);
        const std::wstring chosen = d.drvFile.Drive();
        wchar_t shown[MAX_PATH] = {};
        GetWindowTextW(d.drvFile.hWnd(), shown, MAX_PATH);
        EXPECT_EQ(std::wstring(shown), chosen) << "the closed box shows the chosen drive";
        const auto at = std::find(letters.begin(), letters.end(), chosen.substr(0, 2));
        ASSERT_NE(at, letters.end());
        // Down reaches the next drive, Up the one before when the chosen one is the last.
        const bool last = at + 1 == letters.end();
        const std::wstring next = last ? *(at - 1) : *(at + 1);
        ASSERT_EQ(GetFocus(), d.drvFile.hWnd()) << "the drive list has the focus when the dialog opens";
        test::PressKey(last ? VK_UP : VK_DOWN);
        test::Settle(100);
        EXPECT_EQ(d.drvFile.Drive().substr(0, 2), next);
        EXPECT_EQ(towlower(d.DirFile.Path()[0]), next[0]) << "the directory list follows the drive";
        d.Unload();
    }
    frmFile& d = platform::Load<frmFile>();
    d.Show();
    test::Settle(100);
    std::vector<std::wstring> listed;
    for (int i = 0; i < d.drvFile.ListCount(); ++i) listed.push_back(d.drvFile.List(i).substr(0, 2));
    EXPECT_EQ(listed, letters);
    EXPECT_EQ(SendMessageW(d.drvFile.hWnd(), CB_GETCOUNT, 0, 0), static_cast<LRESULT>(letters.size()));
    d.Unload();
}

TEST(FileLists, StartAtTheCurrentDirectoryShowThePathDownAndOpenOnDoubleClickWithoutChangingIt) {
    test::TempDir tmp;
    for (const wchar_t* dir : {L"sub", L"Another", L"x.bmp"}) tmp.makeDir(dir);
    for (const wchar_t* file : {L"b.bmp", L"A.BMP", L"c.bmpx", L"d.txt", L"hidden.bmp"}) tmp.write(file, "x");
    SetFileAttributesW((tmp / L"hidden.bmp").c_str(), FILE_ATTRIBUTE_HIDDEN);
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    d.Show();
    test::Settle(100);

    ASSERT_EQ(d.DirFile.Path(), tmp.path());
    const std::wstring drive{static_cast<wchar_t>(towlower(tmp.path()[0])), L':'};
    ASSERT_EQ(d.drvFile.Drive().substr(0, 2), drive);
    EXPECT_EQ(d.filFile.Path(), tmp.path());

    // The path down, each level open and one deeper than the last, then the subdirectories in order.
    const auto& entries = d.DirFile.Entries();
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, tmp.path().substr(0, 3));
    size_t shown = 0;
    while (shown + 1 < entries.size() && entries[shown + 1].open) ++shown;
    EXPECT_EQ(entries[shown].path, tmp.path());
    for (size_t i = 0; i <= shown; ++i) EXPECT_EQ(entries[i].level, static_cast<int>(i));
    std::vector<std::wstring> subdirs;
    for (size_t i = shown + 1; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, static_cast<int>(shown) + 1);
        subdirs.push_back(entries[i].name);
    }
    EXPECT_EQ(subdirs, (std::vector<std::wstring>{L"Another", L"sub", L"x.bmp"}));
    EXPECT_EQ(SendMessageW(d.DirFile.hWnd(), LB_GETCURSEL, 0, 0), static_cast<LRESULT>(shown));

    // Only files whose long names match, hidden ones left out, in order.
    std::vector<std::wstring> files;
    for (int i = 0; i < d.filFile.ListCount(); ++i) files.push_back(d.filFile.List(i));
    EXPECT_EQ(files, (std::vector<std::wstring>{L"A.BMP", L"b.bmp"}));
    EXPECT_EQ(d.filFile.FileName(), L"");

    // A double click opens a subdirectory; the path then has no separator at its end.
    DoubleClickEntry(d.DirFile, L"sub");
    EXPECT_EQ(d.DirFile.Path(), tmp / L"sub");
    EXPECT_EQ(d.filFile.Path(), tmp / L"sub");
    EXPECT_EQ(d.filFile.ListCount(), 0);
    EXPECT_EQ(d.txtFile.Text(), tmp / L"sub" + L"\\");

    // The root entry opens the drive's root, which keeps its separator.
    DoubleClickEntry(d.DirFile, entries[0].name);
    EXPECT_EQ(d.DirFile.Path(), tmp.path().substr(0, 3));
    EXPECT_EQ(d.txtFile.Text(), tmp.path().substr(0, 3));

    // A drive alone means that drive's current directory, which is still the process's.
    d.DirFile.SetPath(d.drvFile.Drive());
    EXPECT_EQ(d.DirFile.Path(), tmp.path());
    EXPECT_EQ(ProcessDirectory(), tmp.path()) << "the lists must never move the process's current directory";
}

TEST(FileLists, SettingADirectoryRaisesChangeOnceAndAMissingOneRaisesAnErrorAndLeavesTheList) {
    test::TempDir tmp;
    tmp.makeDir(L"sub");
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    int changes = 0;
    d.DirFile.Change = [&] { ++changes; };

    d.DirFile.SetPath(tmp / L"sub\\");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(d.DirFile.Path(), tmp / L"sub");
    d.DirFile.SetPath(L"..");  // relative to the directory shown
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(d.DirFile.Path(), tmp.path());
    EXPECT_THROW(d.DirFile.SetPath(tmp / L"missing"), platform::RuntimeError);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(d.DirFile.Path(), tmp.path());
}

std::vector<std::wstring> FilesListed(const platform::FileListBox& list) {
    std::vector<std::wstring> files;
    for (int i = 0; i < list.ListCount(); ++i) files.push_back(list.List(i));
    return files;
}

// The file list shows what its pattern matches in the directory as it is when the list is read:
// the dialog opens on the BMP files, another pattern lists the files of that one at once, and a
// file made meanwhile shows after a new pattern or a Refresh.
TEST(FileLists, TheFileListShowsWhatItsPatternMatchesAndReadsAgainForANewPatternOrARefresh) {
    test::TempDir tmp;
    for (const wchar_t* file : {L"b.bmp", L"A.BMP", L"d.txt"}) tmp.write(file, "x");
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    d.Show();
    test::Settle(100);
    using Names = std::vector<std::wstring>;
    EXPECT_EQ(FilesListed(d.filFile), (Names{L"A.BMP", L"b.bmp"}));
    EXPECT_EQ(SendMessageW(d.filFile.hWnd(), LB_GETCOUNT, 0, 0), 2) << "the list shows what it holds";

    tmp.write(L"e.bmp", "x");
    const struct {
        const wchar_t* pattern;
        Names shown;
    } steps[] = {
        {L"*.txt", {L"d.txt"}},
        {L"*.bmp;*.txt", {L"A.BMP", L"b.bmp", L"d.txt", L"e.bmp"}},
        {L"*.bmp", {L"A.BMP", L"b.bmp", L"e.bmp"}},
    };
    for (const auto& step : steps) {
        d.filFile.SetPattern(step.pattern);
        EXPECT_EQ(d.filFile.Pattern(), step.pattern);
        EXPECT_EQ(FilesListed(d.filFile), step.shown) << std::string(step.pattern, step.pattern + wcslen(step.pattern));
        EXPECT_EQ(SendMessageW(d.filFile.hWnd(), LB_GETCOUNT, 0, 0), static_cast<LRESULT>(step.shown.size()));
    }
    tmp.write(L"f.bmp", "x");
    d.filFile.Refresh();
    EXPECT_EQ(FilesListed(d.filFile), (Names{L"A.BMP", L"b.bmp", L"e.bmp", L"f.bmp"}));
    d.Unload();

    // Opened again, the dialog shows the directory as it is now.
    DeleteFileW((tmp / L"b.bmp").c_str());
    frmFile& again = platform::Load<frmFile>();
    again.Show();
    test::Settle(100);
    EXPECT_EQ(FilesListed(again.filFile), (Names{L"A.BMP", L"e.bmp", L"f.bmp"}));
    again.Unload();
}

// Setting a list by code raises its Change once, whether or not it showed that value already.
struct SetCase : test::NamedRow {
    void (*set)(frmFile&, const test::TempDir&);
    int dirChanges, driveChanges;
};

const SetCase kSets[] = {
    {"directory_shown", [](frmFile& d, const test::TempDir& t) { d.DirFile.SetPath(t.path()); }, 1, 0},
    {"directory_shown_spelt_otherwise", [](frmFile& d, const test::TempDir& t) { d.DirFile.SetPath(t / L"sub\\.."); },
     1, 0},
    {"another_directory", [](frmFile& d, const test::TempDir& t) { d.DirFile.SetPath(t / L"sub"); }, 1, 0},
    {"drive_shown", [](frmFile& d, const test::TempDir&) { d.drvFile.SetDrive(d.drvFile.Drive()); }, 0, 1},
    {"drive_shown_by_its_letter", [](frmFile& d, const test::TempDir& t) { d.drvFile.SetDrive(t.path().substr(0, 2)); },
     0, 1},
};

class SettingAList : public testing::TestWithParam<SetCase> {};

TEST_P(SettingAList, RaisesChangeOnceAlsoForTheValueItShows) {
    const SetCase& c = GetParam();
    test::TempDir tmp;
    tmp.makeDir(L"sub");
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    int dirChanges = 0, driveChanges = 0;
    d.DirFile.Change = [&] { ++dirChanges; };
    d.drvFile.Change = [&] { ++driveChanges; };
    const std::wstring drive = d.drvFile.Drive();

    c.set(d, tmp);
    EXPECT_EQ(dirChanges, c.dirChanges);
    EXPECT_EQ(driveChanges, c.driveChanges);
    EXPECT_EQ(d.drvFile.Drive(), drive);
    EXPECT_EQ(ProcessDirectory(), tmp.path());
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingAList, testing::ValuesIn(kSets),
                         test::CaseName());

}  // namespace
