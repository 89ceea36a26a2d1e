// The Save-As dialog: the path it builds, the ".BMP" question, the hand-over, and the drive change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "output/frmFile.h"
#include "platform/Error.h"
#include "platform/Messages.h"
#include "resources/Texts.h"
#include "tests/Fixtures.h"

namespace {

// Replaces every occurrence of token from left to right. The search goes on behind the inserted
// text, so a replacement that itself contains the token is not expanded again. The token must not
// be empty, or the loop would find it at each position and never end.
std::wstring Replace(std::wstring s, const std::wstring& token, const std::wstring& by) {
    for (size_t at = s.find(token); at != std::wstring::npos; at = s.find(token, at + by.size()))
        s.replace(at, token.size(), by);
    return s;
}

// Compares names exactly, including case, so b.BMP and b.bmp are different entries here. A name
// that is not listed gives -1, which ClickFile turns into a test failure.
int FileIndex(const platform::FileListBox& list, const std::wstring& name) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name) return i;
    return -1;
}

// Real mouse clicks on a file of the list.
void ClickFile(const platform::FileListBox& list, const std::wstring& name, bool twice) {
    const int i = FileIndex(list, name);
    // A fatal assertion returns from this function alone, so no click is sent to item -1, but the
    // calling test goes on.
    ASSERT_GE(i, 0);
    test::ClickListItem(list.hWnd(), i, twice);
}

// The directory the folder list is set to. The two differ in their ending: the root already ends
// in a backslash, WORK does not, and the text box must show exactly one either way.
enum class Where { DriveRoot, Work };
// How the text box gets its content before OK: left as the folder change put it, typed over, or
// filled by one click in the file list.
enum class Act { PressOK, Type, ClickFile };

// {W} stands for the directory WORK, {R} for the root of its drive, {E} for the ending the dialog adds.
struct AcceptCase : test::NamedRow {
    Where where;
    Act act;
    // Read for Act::Type alone; the other rows leave it nullptr.
    const wchar_t* typed;
    const wchar_t* text;      // txtFile's text when OK is pressed
    const wchar_t* question;  // the name the question asks about; nullptr: accepted without one
    const wchar_t* slot;      // what cmdSave's Tag holds afterwards
};

// Traced for directory_gets_one_separator: choosing WORK puts "...\WORK\" in the box. That does
// not end in .bmp, so OK asks about "...\WORK\.BMP" and, after Yes, hands over that same string.
// The blank and bmpx rows show that the ending must be the very last four characters.
const AcceptCase kAcceptCases[] = {
    {"drive_root_keeps_its_one_separator", Where::DriveRoot, Act::PressOK, nullptr, L"{R}", L"{R}{E}", L"{R}{E}"},
    {"directory_gets_one_separator", Where::Work, Act::PressOK, nullptr, L"{W}\\", L"{W}\\{E}", L"{W}\\{E}"},
    {"clicked_file_follows_the_prefix", Where::Work, Act::ClickFile, nullptr, L"{W}\\a.bmp", nullptr,
     L"{W}\\a.bmp"},
    {"bare_name_gets_BMP_after_a_question", Where::Work, Act::Type, L"shot", L"shot", L"shot{E}", L"shot{E}"},
    {"empty_text_becomes_BMP", Where::Work, Act::Type, L"", L"", L"{E}", L"{E}"},
    {"bmp_in_any_case_passes_as_typed", Where::Work, Act::Type, L"a.Bmp", L"a.Bmp", nullptr, L"a.Bmp"},
    {"trailing_blank_is_no_bmp_ending", Where::Work, Act::Type, L"a.bmp ", L"a.bmp ", L"a.bmp {E}", L"a.bmp {E}"},
    {"longer_extension_is_no_bmp_ending", Where::Work, Act::Type, L"a.bmpx", L"a.bmpx", L"a.bmpx{E}", L"a.bmpx{E}"},
};

class SaveAsAccept : public testing::TestWithParam<AcceptCase> {};

TEST_P(SaveAsAccept, BuildsThePathAsksAboutTheEndingAndHandsItToTheMainWindow) {
    const AcceptCase& c = GetParam();
    test::TempDir tmp;
    tmp.makeDir(L"WORK");
    tmp.write(L"WORK\\a.bmp", "old");
    // Must come before the dialog is loaded, because the opening text checked below is taken from
    // the current directory.
    test::CurrentDirectory cd(tmp.path());
    frmCapture& main = test::StartMainWindow();
    // The first three characters are the drive letter, the colon and the backslash, as in "C:\",
    // so the temporary directory must lie on a lettered drive.
    const std::wstring work = tmp / L"WORK", root = tmp.path().substr(0, 3);
    auto expand = [&](const wchar_t* s) {
        return Replace(Replace(Replace(s, L"{W}", work), L"{R}", root), L"{E}", texts::kBmpEnding);
    };

    frmFile& d = platform::Load<frmFile>();
    d.Show();
    EXPECT_EQ(d.txtFile.Text(), tmp.path() + L"\\") << "it opens on the process's current directory";
    // Comes before the click and the typing: a.bmp is listed only once the file list shows WORK,
    // and the folder change rewrites the text box, which would wipe out typed text.
    d.DirFile.SetPath(c.where == Where::DriveRoot ? root : work);
    if (c.act == Act::ClickFile) {
        ClickFile(d.filFile, L"a.bmp", false);
        test::Settle(200);
    }
    if (c.act == Act::Type) d.txtFile.SetText(c.typed);
    // Stops the test here if the text is wrong, since everything checked afterwards is derived
    // from it.
    ASSERT_EQ(d.txtFile.Text(), expand(c.text));

    // Must exist before OK is pressed: the question is modal, so cmdOK_Click does not return until
    // something has answered it.
    test::MessageBoxWatcher ask(texts::kConfirmNameTitle, IDYES);
    d.cmdOK_Click();
    // Checks both directions: a row with a question must be asked, and a row with nullptr must not
    // be.
    EXPECT_EQ(ask.seen(), c.question != nullptr);
    if (c.question) {
        EXPECT_EQ(ask.text(), texts::ConfirmName(expand(c.question)));
        EXPECT_TRUE(ask.hasIcon(IDI_INFORMATION));
        EXPECT_EQ(ask.buttons(), (std::vector<int>{IDYES, IDNO}));
    }
    EXPECT_EQ(main.cmdSave.Tag(), expand(c.slot));
    EXPECT_EQ(platform::Loaded<frmFile>(), nullptr) << "OK unloads the dialog";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveAsAccept, testing::ValuesIn(kAcceptCases),
                         test::CaseName());

// The save call does not return while the dialog is up, so the two steps of the script play the
// user meanwhile. What they see is kept in locals and checked once the save is over.
TEST(SaveAsDialog, NoKeepsItOpenWithBMPAppendedAndTheNextOKSavesWithoutAskingAgain) {
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    frmCapture& main = test::StartMainWindow();
    test::PaintPattern(main.picDisplay);
    const test::Pixels picture = test::Snapshot(main.picDisplay);
    int asked = 0;
    bool openAfterNo = false;
    // Starts as "?" so that the later check for an empty Tag cannot pass merely because the first
    // step never ran.
    std::wstring textAfterNo, slotAfterNo = L"?";
    test::ModalScript script({
        [&] {
            frmFile& d = *platform::Loaded<frmFile>();
            d.txtFile.SetText(L"shot");
            // Lives only until the end of this step, so the No answer cannot reach a question
            // raised in the next step, which has its own watcher for the same title.
            test::MessageBoxWatcher no(texts::kConfirmNameTitle, IDNO);
            d.cmdOK_Click();
            asked += no.seen();
            // Comparing addresses shows that the same dialog is still loaded, not a fresh one.
            openAfterNo = platform::Loaded<frmFile>() == &d && d.Visible();
            textAfterNo = d.txtFile.Text();
            slotAfterNo = main.cmdSave.Tag();
        },
        [&] {
            test::MessageBoxWatcher again(texts::kConfirmNameTitle, IDYES);
            platform::Loaded<frmFile>()->cmdOK_Click();
            // Adds 0 when no question came, so the sum stays at the 1 from the first step.
            asked += again.seen();
        },
    });
    main.M_F_SAVE_Click();

    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(openAfterNo);
    const std::wstring shot = L"shot" + std::wstring(texts::kBmpEnding);
    EXPECT_EQ(textAfterNo, shot);
    EXPECT_EQ(slotAfterNo, L"");
    EXPECT_EQ(asked, 1) << "the text ends in .BMP after the first question";
    EXPECT_EQ(main.cmdSave.Tag(), shot);
    // A relative path is taken from the process's current directory.
    EXPECT_EQ(test::ReadBmp(tmp / shot), picture);
}

TEST(SaveAsDialog, DoubleClickOnAFileAcceptsItsPathAtOnceAndReplacesTheFile) {
    test::TempDir tmp;
    tmp.write(L"a.bmp", "old a");
    tmp.write(L"b.BMP", "old b");
    test::CurrentDirectory cd(tmp.path());
    frmCapture& main = test::StartMainWindow();
    test::PaintPattern(main.picDisplay);
    const test::Pixels picture = test::Snapshot(main.picDisplay);
    std::wstring afterClick;
    test::MessageBoxWatcher ask(texts::kConfirmNameTitle, IDYES);
    test::ModalScript script({
        // One click chooses the file; then the user types over the text; the double click must
        // still accept the file, since its first click puts the path back.
        [&] { ClickFile(platform::Loaded<frmFile>()->filFile, L"b.BMP", false); },
        [&] {
            frmFile& d = *platform::Loaded<frmFile>();
            afterClick = d.txtFile.Text();
            d.txtFile.SetText(L"typed over");
            // Without the wait, the first press of the double click could pair with the single
            // click of the step before, since both hit the same item, and count as a double click
            // too early.
            Sleep(GetDoubleClickTime() + 100);  // the user took a while to type
            ClickFile(d.filFile, L"b.BMP", true);
        },
    });
    main.M_F_SAVE_Click();

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(afterClick, tmp / L"b.BMP");
    EXPECT_FALSE(ask.seen()) << "a name ending in .bmp in any case needs no question";
    EXPECT_EQ(main.cmdSave.Tag(), tmp / L"b.BMP");
    EXPECT_EQ(test::ReadBmp(tmp / L"b.BMP"), picture) << "an existing file is replaced without a question";
    // The other file in the list must be untouched, which shows that the click met the right item.
    EXPECT_EQ(test::ReadFileBytes(tmp / L"a.bmp"), "old a");
}

// Chooses a drive the way the user does: the drop-down list with the focus, its letter typed.
void ChooseDrive(frmFile& d, const std::wstring& entry) {
    // Simulated keys go to the control with the focus in the foreground window, so both this call
    // and SetFocus are needed before the key is pressed.
    SetForegroundWindow(d.hWnd());
    d.drvFile.SetFocus();
    // Virtual key codes of letters equal their upper-case characters. A lower-case q, 0x71, would
    // be sent as F2.
    test::PressKey(static_cast<WORD>(towupper(entry[0])));
    test::Settle(500);
}

struct ListsState {
    std::wstring drive, dir, files, text;
    bool operator==(const ListsState&) const = default;
};
// Puts the file list's own path in front of its names, as in "C:\T|a.bmp;", so a file list that
// shows another directory than the folder list is noticed even when the names agree.
ListsState StateOf(const frmFile& d) {
    std::wstring files;
    for (int i = 0; i < d.filFile.ListCount(); ++i) files += d.filFile.List(i) + L";";
    return {d.drvFile.Drive(), d.DirFile.Path(), d.filFile.Path() + L"|" + files, d.txtFile.Text()};
}

TEST(SaveAsDialog, ADriveThatIsNotReadyIsReportedAndThePreviousDriveComesBack) {
    test::UnreadyDrive q;
    ASSERT_FALSE(q.entry().empty());
    test::TempDir tmp;
    tmp.write(L"a.bmp", "x");
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    d.Show();
    const ListsState before = StateOf(d);
    bool listed = false;
    // Compares the letter and colon alone, because an entry may carry more text after them.
    for (int i = 0; i < d.drvFile.ListCount(); ++i) listed |= d.drvFile.List(i).substr(0, 2) == q.entry();
    // If the drive were not in the list, typing its letter would not choose it and the rest would
    // prove nothing.
    ASSERT_TRUE(listed);
    EXPECT_THROW(d.drvFile.SetDrive(q.entry()), platform::RuntimeError) << "setting it from code fails too";
    EXPECT_EQ(StateOf(d), before);

    test::MessageBoxWatcher box(texts::kProductTitle, IDOK, {}, true);
    ChooseDrive(d, q.entry());
    // Exactly one: going back to the previous drive must not raise a second message.
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.text(), texts::kDriveNotReady);
    EXPECT_TRUE(box.hasIcon(IDI_EXCLAMATION));
    EXPECT_EQ(box.buttons(), std::vector<int>{IDOK});
    EXPECT_EQ(StateOf(d), before) << "the previous drive is back, with its directory, files and text";
    // Asks the combo box itself for its selection. CB_GETCURSEL gives -1 when nothing is selected,
    // and the empty string then fails the comparison with a drive such as "C:".
    EXPECT_EQ(SendMessageW(d.drvFile.hWnd(), CB_GETCURSEL, 0, 0) >= 0 ? d.drvFile.Drive().substr(0, 2) : L"",
              before.drive.substr(0, 2));
}

TEST(SaveAsDialog, WhenThePreviousDriveCannotComeBackEitherTheListsStayAndTheMessageComesOnce) {
    test::UnreadyDrive q;
    ASSERT_FALSE(q.entry().empty());
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    d.Show();
    // A path that begins with no drive letter, as a network path does.
    d.DirFile.SetPath(L"\\\\?\\" + tmp.path());
    // The prefix must survive in the folder list. If it were dropped, the path would begin with a
    // drive letter again and there would be a drive to go back to.
    ASSERT_EQ(d.DirFile.Path(), L"\\\\?\\" + tmp.path());
    const ListsState before = StateOf(d);

    test::MessageBoxWatcher box(texts::kProductTitle, IDOK, {}, true);
    ChooseDrive(d, q.entry());
    // Leaves time for a second message to appear, so that the count of 1 means something.
    test::Settle(300);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.text(), texts::kDriveNotReady);
    const ListsState after = StateOf(d);
    // The fields are compared one by one here because the drive is expected to differ from the
    // earlier state while the other three stay the same.
    EXPECT_EQ(after.drive.substr(0, 2), q.entry()) << "the drive list stands where the user left it";
    EXPECT_EQ(after.dir, before.dir);
    EXPECT_EQ(after.files, before.files);
    EXPECT_EQ(after.text, before.text);
    EXPECT_TRUE(platform::Loaded<frmFile>()) << "the dialog stays usable";
}

TEST(SaveAsDialog, APastedPathIsKeptWholeAsLongAsAPathMayBe) {
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    test::StartMainWindow();
    frmFile& d = platform::Load<frmFile>();
    d.Show();
    // 32,767 characters, the most the file API takes, beyond the edit control's own default limit.
    const std::wstring path = L"\\\\?\\C:\\" + std::wstring(32767 - 7, L'p');
    test::PutClipboardText(path);
    // Selects the whole text, so the paste replaces the directory the dialog opened with instead
    // of adding to it.
    SendMessageW(d.txtFile.hWnd(), EM_SETSEL, 0, -1);
    // A paste obeys the edit control's text limit, while setting the text from code does not, so
    // SetText would not test this.
    SendMessageW(d.txtFile.hWnd(), WM_PASTE, 0, 0);
    // The lengths come first so that a cut-off path is reported as two numbers as well as two huge
    // strings.
    EXPECT_EQ(d.txtFile.Text().size(), path.size());
    EXPECT_EQ(d.txtFile.Text(), path);
}

// Names typed into the dialog and accepted, what the save then says and what is on the disk.
// {D} stands for the test's directory, which is also the current directory.
struct TypedCase : test::NamedRow {
    std::wstring typed;
    std::wstring accepted;     // the path the save gets: the typed one, ".BMP" added after the question
    std::wstring description;  // what follows "Can not write '...'."; empty: the picture is saved there
    // Prepares the test's directory before its contents are recorded; nullptr when the case needs
    // nothing there.
    void (*setUp)(const test::TempDir&) = nullptr;
    bool held = false;  // another program holds the file at the path, not sharing its deletion
};

const std::wstring kDevice = platform::messages::kDeviceName, kDevicePath = platform::messages::kDevicePath;
// 125 + 1 + 125 = 251 characters. With "\picture.bmp" that makes 263, beyond MAX_PATH (260) even
// before the test's directory is put in front, while each single name stays within 255.
const std::wstring kLongDirs = std::wstring(125, L'a') + L"\\" + std::wstring(125, L'b');
// 251 + 4 = 255 characters, the longest a single file name may be.
const std::wstring kLongestName = std::wstring(251, L'n') + L".bmp";

void OldFileAt(const test::TempDir& t, const std::wstring& name) { t.write(name, "an old picture"); }

// An added ending does not turn a device into a file: NUL becomes NUL.BMP and is still refused. It
// does rescue a trailing dot or blank, which Windows would strip at the end of a name: "shot."
// becomes "shot..BMP", where the dot is no longer last. The strings defined above are used here,
// so they must stay above the table to be initialised first.
const TypedCase kTyped[] = {
    {"NUL", L"NUL", L"NUL.BMP", kDevice},
    {"nul_bmp", L"nul.bmp", L"nul.bmp", kDevice},
    {"CON", L"CON", L"CON.BMP", kDevice},
    {"aux_bmp", L"aux.bmp", L"aux.bmp", kDevice},
    {"COM1_bmp", L"COM1.bmp", L"COM1.bmp", kDevice},
    {"LPT1", L"LPT1", L"LPT1.BMP", kDevice},
    {"superscript_digit_and_blanks_before_the_dot", L"Com\u00b9  .bmp", L"Com\u00b9  .bmp", kDevice},
    {"device_with_dots_in_another_directory", L"{D}\\sub\\nUl..x.bmp", L"{D}\\sub\\nUl..x.bmp", kDevice,
     [](const test::TempDir& t) { t.makeDir(L"sub"); }},
    {"device_path", L"\\\\.\\{D}\\x.bmp", L"\\\\.\\{D}\\x.bmp", kDevicePath},
    {"global_root", L"\\\\?\\GLOBALROOT\\Device\\Null", L"\\\\?\\GLOBALROOT\\Device\\Null.BMP", kDevicePath},
    {"stream_after_the_name", L"x.bmp:part", L"x.bmp:part.BMP", platform::SystemErrorText(ERROR_INVALID_NAME),
     [](const test::TempDir& t) { OldFileAt(t, L"x.bmp"); }},
    {"trailing_dot", L"shot.", L"shot..BMP", L""},
    {"trailing_blank", L"shot ", L"shot .BMP", L""},
    {"wildcard", L"a*.bmp", L"a*.bmp", platform::SystemErrorText(ERROR_INVALID_NAME)},
    {"directory", L"dir.bmp", L"dir.bmp", platform::SystemErrorText(ERROR_ACCESS_DENIED),
     [](const test::TempDir& t) { t.makeDir(L"dir.bmp"); }},
    {"missing_directory", L"nowhere\\shot.bmp", L"nowhere\\shot.bmp", platform::SystemErrorText(ERROR_PATH_NOT_FOUND)},
    {"read_only_file", L"ro.bmp", L"ro.bmp", platform::SystemErrorText(ERROR_ACCESS_DENIED),
     [](const test::TempDir& t) {
         OldFileAt(t, L"ro.bmp");
         // Set after the file is written, since a read-only file could no longer be filled.
         SetFileAttributesW((t / L"ro.bmp").c_str(), FILE_ATTRIBUTE_READONLY);
     }},
    {"file_held_by_another_program", L"held.bmp", L"held.bmp", platform::SystemErrorText(ERROR_SHARING_VIOLATION),
     [](const test::TempDir& t) { OldFileAt(t, L"held.bmp"); }, true},
    {"japanese_name_over_an_old_file", L"画面の写し.bmp", L"画面の写し.bmp", L"",
     [](const test::TempDir& t) { OldFileAt(t, L"画面の写し.bmp"); }},
    {"name_of_255_characters_over_an_old_file", kLongestName, kLongestName, L"",
     [](const test::TempDir& t) { OldFileAt(t, kLongestName); }},
    {"path_of_300_characters_over_an_old_file", kLongDirs + L"\\picture.bmp", kLongDirs + L"\\picture.bmp", L"",
     [](const test::TempDir& t) {
         // The outer directory comes first, then the inner one, then the file, as each stands
         // inside the one before.
         t.makeDir(std::wstring(125, L'a'));
         t.makeDir(kLongDirs);
         OldFileAt(t, kLongDirs + L"\\picture.bmp");
     }},
    {"long_form_of_a_drive_path", L"\\\\?\\{D}\\long form", L"\\\\?\\{D}\\long form.BMP", L""},
};

class SaveAsTypedName : public testing::TestWithParam<TypedCase> {};

TEST_P(SaveAsTypedName, SavesThereOrSaysWhyAndLeavesNothingElse) {
    const TypedCase& c = GetParam();
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    if (c.setUp) c.setUp(tmp);
    // Declared outside the if so that the file stays held during the save.
    std::unique_ptr<test::HeldFile> holder;
    if (c.held) {
        // Held for 60 seconds, far longer than a save should take, and without sharing deletion.
        // The path is used without expanding {D}, so a held case must give a plain relative name.
        holder = std::make_unique<test::HeldFile>(tmp / c.accepted, 60000, false);
        ASSERT_TRUE(holder->held());
    }
    // Recorded after the set-up, so old files and directories count as already there.
    const auto before = tmp.contents();
    const auto namesBefore = tmp.names();
    frmCapture& main = test::StartMainWindow();
    test::PaintPattern(main.picDisplay);
    const test::Pixels picture = test::Snapshot(main.picDisplay);
    const std::wstring typed = Replace(c.typed, L"{D}", tmp.path()), accepted = Replace(c.accepted, L"{D}", tmp.path());

    // The two watchers are told apart by title: this one answers the question about the ending,
    // the next one closes the failure message.
    test::MessageBoxWatcher ask(texts::kConfirmNameTitle, IDYES);
    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    test::ModalScript script({[&] {
        frmFile& d = *platform::Loaded<frmFile>();
        test::TypeInto(d.txtFile.hWnd(), typed);
        d.cmdOK_Click();
    }});
    main.M_F_SAVE_Click();
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(main.cmdSave.Tag(), accepted);
    // The accepted path differs from the typed one exactly when the ending was added: "NUL" is
    // asked about, "nul.bmp" is not.
    EXPECT_EQ(ask.seen(), typed != accepted);

    if (c.description.empty()) {
        EXPECT_FALSE(box.seen()) << box.text();
        const std::wstring file = accepted.rfind(L"\\\\?\\", 0) == 0 ? accepted : test::LongForm(tmp / accepted);
        EXPECT_EQ(test::ReadBmp(file), picture);
        std::vector<std::wstring> expected = namesBefore;
        const std::wstring name = accepted.substr(accepted.find_last_of(L'\\') + 1);
        // The directory listing holds relative paths. "\\?\{D}\long form.BMP" is cut to "long
        // form.BMP", which is right only for a file directly in the test's directory; a nested
        // relative path is kept whole.
        const std::wstring relative = accepted.rfind(L"\\\\?\\", 0) == 0 ? name : accepted;
        // A replaced file is already in the list and must not be counted twice; a new one is
        // added.
        if (std::find(expected.begin(), expected.end(), relative) == expected.end()) expected.push_back(relative);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tmp.names(), expected) << "nothing beside it, nothing anywhere else";
    } else {
        ASSERT_TRUE(box.seen());
        // The message names the path with the ending added, not the text as typed.
        EXPECT_EQ(box.text(), texts::CannotWrite(accepted, c.description));
        // Empty in cases that hold no file, where reset does nothing.
        holder.reset();
        EXPECT_EQ(tmp.contents(), before) << "nothing written, the old file as it was, nothing beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveAsTypedName, testing::ValuesIn(kTyped),
                         test::CaseName());

}  // namespace
