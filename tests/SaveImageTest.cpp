// Save As: what lands in the file, how a failure is reported, and the selection reset on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include "output/frmFile.h"
#include "platform/BmpFile.h"
#include "platform/Error.h"
#include "platform/FileWrite.h"
#include "platform/Messages.h"
#include "tests/Fixtures.h"

namespace {

// Accepts `path` in the dialog as the user would: typed over the text box, then OK.
test::ModalScript Accept(const std::wstring& path) {
    return test::ModalScript({[path] {
        frmFile& d = *platform::Loaded<frmFile>();
        d.txtFile.SetText(path);
        d.cmdOK_Click();
    }});
}

// Save As to `path`, accepted in the dialog; what the file then holds.
test::Pixels SaveAndReadBack(frmCapture& f, const std::wstring& path) {
    auto script = Accept(path);
    f.M_F_SAVE_Click();
    EXPECT_TRUE(script.finished()) << "the dialog was not accepted";
    return test::ReadBmp(path);
}

// With VISTREL_READBACK_DIR set, the saved file and the pixels it must hold go there, for a
// reader outside the program to compare (e2e/save_readback.sh).
void OfferForReadback(const std::wstring& saved, const std::wstring& name, const test::Pixels& expected) {
    wchar_t dir[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VISTREL_READBACK_DIR", dir, MAX_PATH)) return;
    const std::wstring base = std::wstring(dir) + L"\\" + name;
    ASSERT_TRUE(CopyFileW(saved.c_str(), (base + L".bmp").c_str(), FALSE));
    test::WritePpm(base + L".ppm", expected);
}

// Two directories deep under a test's directory, a picture's path of about 300 characters.
const std::wstring kLongDirs = std::wstring(125, L'a') + L"\\" + std::wstring(125, L'b');
const std::wstring kLongName = kLongDirs + L"\\picture.bmp";

void MakeLongDirs(const test::TempDir& t) {
    t.makeDir(std::wstring(125, L'a'));
    t.makeDir(kLongDirs);
}

// An old file at `name`, with these attributes.
void WriteOld(const test::TempDir& t, const std::wstring& name, DWORD attributes) {
    t.write(name, "an old picture");
    SetFileAttributesW(test::LongForm(t / name).c_str(), attributes);
}

using Fault = unsigned long (*)(platform::ReplaceStep, const std::wstring&);

// The steps of a replace that fail, for the length of a test.
class Faults {
public:
    explicit Faults(Fault fault) {
        if (fault) platform::SimulateReplaceFaults(fault);
    }
    ~Faults() { platform::SimulateReplaceFaults(nullptr); }
};

TEST(SaveImage, WholePictureModeWritesTheWholePicturePixelForPixel) {
    test::TempDir tmp;
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    ASSERT_EQ(f.chkAll.Value(), 1);
    const std::wstring path = tmp / L"whole.bmp";
    const test::Pixels saved = SaveAndReadBack(f, path);
    EXPECT_EQ(saved.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(saved.height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(saved == picture) << test::Differences(saved, picture).size() << " pixels differ";
    EXPECT_EQ(test::Snapshot(f.picDisplay), picture) << "the picture itself is left as it was";
    OfferForReadback(path, L"whole", picture);
}

TEST(SaveImage, SelectionModeWritesTheInsideOfTheOutlinePixelForPixelAndErasesTheOutline) {
    test::TempDir tmp;
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    // Dragged towards the upper left: the inside is the same as from (10, 20) to (118, 70). Its
    // width, 107, is no multiple of 16 or 4, so rows are packed in every way the writer has.
    test::Drag(f, 118, 70, 10, 20);
    ASSERT_EQ(f.chkAll.Value(), 0);
    const std::wstring path = tmp / L"selection.bmp";
    const test::Pixels saved = SaveAndReadBack(f, path);
    const test::Pixels inside = test::Cut(picture, 11, 21, 107, 49);
    EXPECT_EQ(saved.width, 107);
    EXPECT_EQ(saved.height, 49);
    EXPECT_TRUE(saved == inside) << test::Differences(saved, inside).size() << " pixels differ";
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
    EXPECT_EQ(test::Snapshot(f.picDisplay), picture) << "the outline is erased";
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_TRUE(f.cmdView.Enabled());
    EXPECT_TRUE(f.picBuffer.GetPicture().IsEmpty());
    EXPECT_FALSE(f.picBuffer.AutoRedraw());
    OfferForReadback(path, L"selection", inside);

    // A second Save As without a new drag takes the single pixel at (1, 1).
    EXPECT_EQ(SaveAndReadBack(f, tmp / L"again.bmp"), test::Cut(picture, 1, 1, 1, 1));
}

// How a path that cannot be written is set up, and what the system says about it.
struct FailureCase : test::NamedRow {
    const wchar_t* path;  // under the test's directory
    void (*setUp)(const test::TempDir&);
    DWORD error;                 // its description follows the prompt; 0: `description` instead
    const wchar_t* description;  // for failures of our own making
    Fault fault = nullptr;       // a step of the replace made to fail
    int x2 = 110, y2 = 70;       // the drag from (10, 20)
    // Stands in for the file writing, to fail in ways no disk can be made to.
    void (*writer)(const platform::Picture&, const std::wstring&) = nullptr;
};

// The inside of a selection from (10, 20) to (11, 70), and of one from there to (30000, 30000).
const std::wstring kNoInside = texts::SelectionHasNoInside(0, 49);
const std::wstring kNoMemoryForHugeInside = platform::messages::NoMemoryForPicture(29989, 29979);

const FailureCase kFailures[] = {
    {"missing_directory", L"nowhere\\shot.bmp", [](const test::TempDir&) {}, ERROR_PATH_NOT_FOUND, nullptr},
    {"invalid_name", L"a?b.bmp", [](const test::TempDir&) {}, ERROR_INVALID_NAME, nullptr},
    {"directory_as_target", L"dir.bmp",
     [](const test::TempDir& t) {
         t.makeDir(L"dir.bmp");
         t.write(L"dir.bmp\\inside.txt", "kept");
     },
     ERROR_ACCESS_DENIED, nullptr},
    {"read_only_file", L"ro.bmp",
     [](const test::TempDir& t) {
         t.write(L"ro.bmp", "an old picture");
         SetFileAttributesW((t / L"ro.bmp").c_str(), FILE_ATTRIBUTE_READONLY);
     },
     ERROR_ACCESS_DENIED, nullptr},
    {"inside_zero_pixels_wide", L"thin.bmp", [](const test::TempDir&) {}, 0,
     kNoInside.c_str(), nullptr, 11, 70},
    // The old file stays whole, attributes and all, whichever step of the replace fails.
    {"flush_fails_on_a_long_path", kLongName.c_str(),
     [](const test::TempDir& t) {
         MakeLongDirs(t);
         WriteOld(t, kLongName, FILE_ATTRIBUTE_HIDDEN);
     },
     ERROR_DISK_FULL, nullptr,
     [](platform::ReplaceStep s, const std::wstring&) { return s == platform::ReplaceStep::Flush ? ERROR_DISK_FULL : 0ul; }},
    // Where no file stood, the new one is flushed before the save is done.
    {"flush_fails_where_no_file_stood", L"new.bmp", [](const test::TempDir&) {}, ERROR_DISK_FULL, nullptr,
     [](platform::ReplaceStep s, const std::wstring&) { return s == platform::ReplaceStep::Flush ? ERROR_DISK_FULL : 0ul; }},
    {"move_fails_where_replace_is_missing", L"old.bmp",
     [](const test::TempDir& t) { WriteOld(t, L"old.bmp", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM); },
     ERROR_SHARING_VIOLATION, nullptr,
     [](platform::ReplaceStep s, const std::wstring&) {
         return s == platform::ReplaceStep::Replace ? ERROR_NOT_SUPPORTED
                : s == platform::ReplaceStep::Move  ? ERROR_SHARING_VIOLATION
                                                    : 0ul;
     }},
    // ReplaceFileW's own failures, with the files where Windows leaves them: the old file stays
    // in its place, or is moved back there from the backup name.
    {"replace_cannot_remove_the_old_file", L"old.bmp",
     [](const test::TempDir& t) { WriteOld(t, L"old.bmp", FILE_ATTRIBUTE_HIDDEN); },
     ERROR_UNABLE_TO_REMOVE_REPLACED, nullptr,
     [](platform::ReplaceStep s, const std::wstring&) {
         return s == platform::ReplaceStep::Replace ? ERROR_UNABLE_TO_REMOVE_REPLACED : 0ul;
     }},
    {"replace_cannot_move_the_new_file", L"old.bmp",
     [](const test::TempDir& t) { WriteOld(t, L"old.bmp", FILE_ATTRIBUTE_ARCHIVE); },
     ERROR_UNABLE_TO_MOVE_REPLACEMENT, nullptr,
     [](platform::ReplaceStep s, const std::wstring&) {
         return s == platform::ReplaceStep::Replace ? ERROR_UNABLE_TO_MOVE_REPLACEMENT : 0ul;
     }},
    {"replace_moves_the_old_file_aside_and_the_new_one_cannot_follow", kLongName.c_str(),
     [](const test::TempDir& t) {
         MakeLongDirs(t);
         WriteOld(t, kLongName, FILE_ATTRIBUTE_HIDDEN);
     },
     ERROR_WRITE_PROTECT, nullptr,
     [](platform::ReplaceStep s, const std::wstring&) {
         return s == platform::ReplaceStep::Replace ? ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
                : s == platform::ReplaceStep::Move  ? ERROR_WRITE_PROTECT
                                                    : 0ul;
     }},
    // A directory that lets files be changed but none be made (e2e/save_no_create_dir.sh makes a real one).
    {"no_file_may_be_made_beside", L"old.bmp",
     [](const test::TempDir& t) { WriteOld(t, L"old.bmp", FILE_ATTRIBUTE_ARCHIVE); },
     ERROR_ACCESS_DENIED, nullptr,
     [](platform::ReplaceStep s, const std::wstring&) { return s == platform::ReplaceStep::CreateBeside ? ERROR_ACCESS_DENIED : 0ul; }},
    // Far more than a 32-bit process can hold: the cut's bitmap cannot be made.
    {"inside_too_large_to_hold", L"huge.bmp", [](const test::TempDir&) {}, 0,
     kNoMemoryForHugeInside.c_str(), nullptr, 30000, 30000},
    {"memory_runs_out_while_writing", L"shot.bmp", [](const test::TempDir&) {}, 0, platform::messages::kOutOfMemory,
     nullptr, 110, 70, [](const platform::Picture&, const std::wstring&) { throw std::bad_alloc(); }},
    {"fault_that_is_no_runtime_error", L"shot.bmp", [](const test::TempDir&) {}, 0, platform::messages::kUnexpectedError,
     nullptr, 110, 70, [](const platform::Picture&, const std::wstring&) { throw std::logic_error("broken"); }},
};

// The stand-in writer for the length of a test.
class WriterStandIn {
public:
    explicit WriterStandIn(platform::PictureWriter w) {
        if (w) platform::SimulatePictureWriter(std::move(w));
    }
    ~WriterStandIn() { platform::SimulatePictureWriter({}); }
};

class SaveImageFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveImageFailure, BeepsReportsThePathAndTheCauseResetsTheSelectionAndLeavesTheFiles) {
    const FailureCase& c = GetParam();
    test::TempDir tmp;
    c.setUp(tmp);
    const Faults faults(c.fault);
    WriterStandIn writer(c.writer);
    const auto filesBefore = tmp.contents();
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    test::Drag(f, 10, 20, c.x2, c.y2);
    const int beeps = platform::BeepCount();
    const std::wstring path = tmp / c.path;

    bool beepedFirst = false;
    test::MessageBoxWatcher box(texts::kProductTitle, IDOK, [&] { beepedFirst = platform::BeepCount() == beeps + 1; });
    auto script = Accept(path);
    f.M_F_SAVE_Click();
    ASSERT_TRUE(script.finished());

    ASSERT_TRUE(box.seen());
    EXPECT_TRUE(beepedFirst) << "one beep, before the message";
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    const std::wstring description = c.description ? c.description : platform::SystemErrorText(c.error);
    const std::wstring prompt = texts::CannotWrite(path, description);
    if (std::wstring(c.path) == kLongName) {
        // Wider than the screen: the box breaks the path onto further lines and shows all of it.
        EXPECT_TRUE(test::WithLinesBroken(box.text(), prompt));
        EXPECT_NE(box.text(), prompt);
    } else {
        EXPECT_EQ(box.text(), prompt);
    }
    EXPECT_TRUE(box.hasIcon(IDI_EXCLAMATION));
    EXPECT_EQ(box.buttons(), std::vector<int>{IDOK});
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
    EXPECT_EQ(test::Snapshot(f.picDisplay), picture) << "the outline is erased";
    EXPECT_EQ(tmp.contents(), filesBefore) << "nothing is written, nothing left behind, nothing replaced";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageFailure, testing::ValuesIn(kFailures),
                         test::CaseName());

// Saves that go through: a new file or a replaced one, at a long path or with attributes to keep,
// through ReplaceFileW or, where it is missing, the move.
struct WriteCase : test::NamedRow {
    const std::wstring* path;  // under the test's directory
    DWORD oldAttributes;       // 0: no file stands there
    Fault fault = nullptr;
};

unsigned long NoReplaceFile(platform::ReplaceStep s, const std::wstring&) {
    return s == platform::ReplaceStep::Replace ? ERROR_NOT_SUPPORTED : 0ul;
}

const std::wstring kShortName = L"shot.bmp";
// As long as a name may be: the name used beside it must be no longer.
const std::wstring kLongestName = std::wstring(251, L'c') + L".bmp";
// ReplaceFileW leaves the old file under the backup name and the new one beside it: the new one
// then takes the name.
unsigned long OldFileMovedAside(platform::ReplaceStep s, const std::wstring&) {
    return s == platform::ReplaceStep::Replace ? ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 : 0ul;
}
// Another program holds a file for a moment: the first three tries fail.
unsigned long HeldForAMoment(platform::ReplaceStep s, const std::wstring&) {
    static int tries = 0;
    return s == platform::ReplaceStep::Replace && ++tries <= 3 ? ERROR_SHARING_VIOLATION : 0ul;
}

const WriteCase kWrites[] = {
    {"new_file_at_a_long_path", &kLongName, 0},
    {"replacing_at_a_long_path", &kLongName, FILE_ATTRIBUTE_ARCHIVE},
    {"replacing_a_hidden_file", &kShortName, FILE_ATTRIBUTE_HIDDEN},
    {"replacing_an_archive_flagged_file", &kShortName, FILE_ATTRIBUTE_ARCHIVE},
    {"replacing_a_hidden_system_file_by_the_move", &kShortName, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
     NoReplaceFile},
    {"replacing_a_hidden_file_at_a_long_path_by_the_move", &kLongName, FILE_ATTRIBUTE_HIDDEN, NoReplaceFile},
    {"replacing_a_file_of_the_longest_name", &kLongestName, FILE_ATTRIBUTE_ARCHIVE},
    {"replace_moves_the_old_file_aside_and_the_new_one_follows", &kShortName, FILE_ATTRIBUTE_HIDDEN,
     OldFileMovedAside},
    {"replace_meets_another_program_for_a_moment", &kLongName, FILE_ATTRIBUTE_ARCHIVE, HeldForAMoment},
};

class SaveImageWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(SaveImageWrite, WritesThePictureKeepsTheAttributesAndLeavesNoOtherFile) {
    const WriteCase& c = GetParam();
    test::TempDir tmp;
    MakeLongDirs(tmp);
    if (c.oldAttributes) WriteOld(tmp, *c.path, c.oldAttributes);
    const Faults faults(c.fault);
    std::vector<std::wstring> namesAfter = tmp.names();
    if (!c.oldAttributes) namesAfter.push_back(*c.path);
    std::sort(namesAfter.begin(), namesAfter.end());
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    const std::wstring path = tmp / *c.path;
    if (c.path == &kLongName) {
        ASSERT_GE(path.size(), 290u);
    }

    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    auto script = Accept(path);
    f.M_F_SAVE_Click();
    ASSERT_TRUE(script.finished());

    EXPECT_FALSE(box.seen()) << box.text();
    EXPECT_EQ(test::ReadBmp(test::LongForm(path)), picture);
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    // The content is new, so the archive flag is set whatever it was.
    EXPECT_EQ(GetFileAttributesW(test::LongForm(path).c_str()) & kept, c.oldAttributes | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(tmp.names(), namesAfter) << "no file of the save's own is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageWrite, testing::ValuesIn(kWrites),
                         test::CaseName());

// Save As of the whole picture to `path`, with the steps of the replace going as `fault` says for
// the length of the save; the picture saved.
test::Pixels SaveWholePicture(const std::wstring& path, platform::ReplaceFault fault) {
    platform::SimulateReplaceFaults(std::move(fault));
    const Faults faults(nullptr);
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    test::Pixels picture = test::Snapshot(f.picDisplay);
    auto script = Accept(path);
    f.M_F_SAVE_Click();
    EXPECT_TRUE(script.finished());
    return picture;
}

// Failures after which the new picture cannot leave the name beside the path: the message says
// where it is, and where the old file is when that is not at the path.
struct LeftCase : test::NamedRow {
    DWORD replaceError;  // ReplaceFileW's; the move of the new file to the path fails too
    bool restoreFails, removeFails;
    bool oldAtThePath;  // else under the backup name beside it
};

const LeftCase kLeft[] = {
    {"neither_the_new_file_nor_the_old_one_can_take_the_name", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true, false,
     false},
    {"the_old_file_comes_back_and_the_new_one_cannot_be_removed", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false, true,
     true},
    {"replace_and_move_fail_and_the_new_file_cannot_be_removed", ERROR_INVALID_PARAMETER, false, true, true},
};

class SaveImageLeftBeside : public testing::TestWithParam<LeftCase> {};

TEST_P(SaveImageLeftBeside, TheMessageNamesTheFilesBesideThePathThatHoldTheNewPictureAndTheOldOne) {
    const LeftCase& c = GetParam();
    test::TempDir tmp;
    WriteOld(tmp, L"old.bmp", FILE_ATTRIBUTE_ARCHIVE);
    const std::wstring path = tmp / L"old.bmp";
    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    const test::Pixels picture = SaveWholePicture(path, [&c](platform::ReplaceStep s, const std::wstring&) {
        using S = platform::ReplaceStep;
        if (s == S::Replace) return c.replaceError;
        const bool fails = s == S::Move || (s == S::Restore && c.restoreFails) || (s == S::Remove && c.removeFails);
        return fails ? static_cast<DWORD>(ERROR_WRITE_PROTECT) : 0ul;
    });

    std::wstring newFile, oldFile;
    for (const std::wstring& name : tmp.names()) {
        if (test::ReadBmp(tmp / name) == picture) newFile = name;
        if (test::ReadFileBytes(tmp / name) == "an old picture") oldFile = name;
    }
    ASSERT_NE(newFile, L"") << "the new picture is on the disk";
    ASSERT_NE(oldFile, L"") << "so is the old one";
    EXPECT_NE(newFile, L"old.bmp");
    EXPECT_EQ(oldFile == L"old.bmp", c.oldAtThePath);
    EXPECT_EQ(tmp.names().size(), 2u) << "no other file";
    ASSERT_TRUE(box.seen());
    const std::wstring oldLeft = c.oldAtThePath ? L"" : platform::messages::OldFileLeftAt(tmp / oldFile);
    EXPECT_EQ(box.text(), texts::CannotWrite(path, platform::SystemErrorText(ERROR_WRITE_PROTECT) +
                                                       platform::messages::PictureLeftAt(tmp / newFile) + oldLeft));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageLeftBeside, testing::ValuesIn(kLeft),
                         test::CaseName());

// A scanner or an indexer opens the new file as soon as it is closed, as on Windows they do: the
// save waits a moment for it to let go, and no longer.
struct ScannerCase : test::NamedRow {
    int milliseconds;  // how long it holds the file
    bool sharingDelete;
    bool saved;
};

const ScannerCase kScanners[] = {
    {"lets_go_after_200_ms", 200, true, true},
    {"lets_go_after_200_ms_not_sharing_deletion", 200, false, true},
    {"holds_it_5_s", 5000, true, false},
};

class SaveImageScanner : public testing::TestWithParam<ScannerCase> {};

TEST_P(SaveImageScanner, TheSaveWaitsForAMomentThenSucceedsOrFailsKeepingTheOldFile) {
    const ScannerCase& c = GetParam();
    test::TempDir tmp;
    WriteOld(tmp, L"old.bmp", FILE_ATTRIBUTE_ARCHIVE);
    const auto before = tmp.contents();
    const auto namesBefore = tmp.names();
    std::unique_ptr<test::HeldFile> scanner;
    int tries = 0;
    const std::wstring path = tmp / L"old.bmp";
    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    const test::Pixels picture = SaveWholePicture(path, [&](platform::ReplaceStep s, const std::wstring& file) {
        if (s == platform::ReplaceStep::Replace && tries++ == 0)
            scanner = std::make_unique<test::HeldFile>(file, c.milliseconds, c.sharingDelete);
        return 0ul;
    });
    ASSERT_TRUE(scanner && scanner->held());
    EXPECT_GT(tries, 1) << "the replace met the scanner and was tried again";

    if (c.saved) {
        EXPECT_FALSE(box.seen()) << box.text();
        EXPECT_EQ(test::ReadBmp(path), picture);
        EXPECT_EQ(tmp.names(), namesBefore) << "nothing beside it";
    } else {
        ASSERT_TRUE(box.seen());
        EXPECT_EQ(box.text(), texts::CannotWrite(path, platform::SystemErrorText(ERROR_SHARING_VIOLATION)));
        EXPECT_EQ(test::ReadFileBytes(path), "an old picture");
        // The new file is deleted while the scanner holds it; it goes when the scanner lets go.
        ASSERT_TRUE(scanner->waitUntilLetGo(20000));
        EXPECT_EQ(tmp.contents(), before) << "the old file as it was, nothing beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageScanner, testing::ValuesIn(kScanners),
                         test::CaseName());

// The replace fails and the new file has left the name beside the path: whether it stands at the
// path is told by what file it is, not by its size. The old file is a picture of the same size, as
// every save of one screen gives.
struct GoneCase : test::NamedRow {
    // Done to the new file, as the replace runs, before it fails with the error this returns.
    unsigned long (*act)(const std::wstring& newFile, const std::wstring& path);
    bool saved;
};

const GoneCase kGone[] = {
    // Taken away by somebody else, as a scanner's quarantine does: the replace itself finds it gone.
    {"taken_away_by_a_scanner",
     [](const std::wstring& newFile, const std::wstring&) {
         EXPECT_TRUE(DeleteFileW(newFile.c_str()));
         return 0ul;
     },
     false},
    // Put in place by a replace that reports a failure all the same.
    {"in_place_though_the_replace_failed",
     [](const std::wstring& newFile, const std::wstring& path) {
         EXPECT_TRUE(MoveFileExW(newFile.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
         return static_cast<unsigned long>(ERROR_GEN_FAILURE);
     },
     true},
};

class SaveImageNewFileGone : public testing::TestWithParam<GoneCase> {};

TEST_P(SaveImageNewFileGone, TheSaveSucceedsOnlyWhenTheNewFileItselfIsAtThePath) {
    const GoneCase& c = GetParam();
    test::TempDir tmp;
    const std::wstring path = tmp / L"old.bmp";
    // The old picture: the same picture's file, its last pixel changed, so of the same size.
    SaveWholePicture(path, nullptr);
    std::string old = test::ReadFileBytes(path);
    ASSERT_GT(old.size(), 54u);
    old.back() = static_cast<char>(~old.back());
    tmp.write(L"old.bmp", old);
    const auto namesBefore = tmp.names();

    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    int replaces = 0;
    const test::Pixels picture = SaveWholePicture(path, [&](platform::ReplaceStep s, const std::wstring& file) {
        if (s != platform::ReplaceStep::Replace || replaces++) return 0ul;
        return c.act(file, path);
    });
    ASSERT_GE(replaces, 1) << "the replace ran";

    EXPECT_EQ(tmp.names(), namesBefore) << "nothing beside the path";
    if (c.saved) {
        EXPECT_FALSE(box.seen()) << box.text();
        EXPECT_EQ(test::ReadBmp(path), picture);
    } else {
        ASSERT_TRUE(box.seen()) << "the old picture is at the path: the save must not pass for done";
        EXPECT_EQ(box.text(), texts::CannotWrite(path, platform::SystemErrorText(ERROR_FILE_NOT_FOUND)));
        EXPECT_EQ(test::ReadFileBytes(path), old);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageNewFileGone, testing::ValuesIn(kGone),
                         test::CaseName());

// Another program opens a file of the save's own, not sharing its deletion, just as the save is to
// remove it, and keeps it past any wait: the save fails and its message names the file, which
// holds what the case says. A removal waits on its own, however long the steps before it waited.
struct RemovalCase : test::NamedRow {
    bool oldFileThere;
    DWORD flushError;  // the full disk, as the tests have it: 0 when the flush goes through
    bool replaceWaitsItsSecond;  // the replace meets a moment, then takes longer than its wait
    bool holdForGood;            // else the holder lets go when the removal tries again
    // The message's words after the description, for the file held; empty when the save succeeds.
    std::wstring (*left)(const std::wstring& file);
    const char* heldHolds;  // "old", "new" (the new picture) or "part" (what was written of it)
};

const RemovalCase kRemovals[] = {
    {"backup_of_the_old_file_once_the_new_one_is_in_place", true, 0, false, true,
     platform::messages::PlacedOldFileLeftAt, "old"},
    {"new_file_beside_after_the_disk_filled", true, ERROR_DISK_FULL, false, true,
     platform::messages::UnfinishedLeftAt, "part"},
    {"new_file_at_the_path_after_the_disk_filled", false, ERROR_DISK_FULL, false, true,
     platform::messages::UnfinishedLeftAt, "part"},
    {"backup_let_go_of_after_the_replace_used_up_its_own_wait", true, 0, true, false, nullptr, ""},
};

class SaveImageRemoval : public testing::TestWithParam<RemovalCase> {};

TEST_P(SaveImageRemoval, AFileThatCannotBeRemovedIsNamedInTheMessage) {
    const RemovalCase& c = GetParam();
    test::TempDir tmp;
    const std::wstring path = tmp / L"shot.bmp";
    if (c.oldFileThere) WriteOld(tmp, L"shot.bmp", FILE_ATTRIBUTE_ARCHIVE);
    std::unique_ptr<test::HeldFile> holder;
    std::wstring held;
    int replaces = 0, removals = 0;
    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    const test::Pixels picture = SaveWholePicture(path, [&](platform::ReplaceStep s, const std::wstring& file) {
        using S = platform::ReplaceStep;
        if (s == S::Flush) return static_cast<unsigned long>(c.flushError);
        if (s == S::Replace && c.replaceWaitsItsSecond && replaces++ < 2) {
            // A moment of another program's, then a replace that lasts longer than the wait for it.
            if (replaces == 1) return static_cast<unsigned long>(ERROR_SHARING_VIOLATION);
            Sleep(1100);
        }
        if (s == S::Remove && removals++ == 0) {
            held = file;
            holder = std::make_unique<test::HeldFile>(file, 60000, false);
        } else if (s == S::Remove && !c.holdForGood && holder) {
            holder.reset();
        }
        return 0ul;
    });
    ASSERT_FALSE(held.empty()) << "a removal was made";
    const std::wstring heldName = held.substr(held.find_last_of(L'\\') + 1);

    if (!c.left) {
        EXPECT_FALSE(box.seen()) << box.text();
        EXPECT_GT(removals, 1) << "the removal waited for the holder";
        EXPECT_EQ(test::ReadBmp(path), picture);
        EXPECT_EQ(tmp.names(), std::vector<std::wstring>{L"shot.bmp"}) << "nothing beside it";
        return;
    }
    ASSERT_TRUE(box.seen()) << "a file of the save's own stays: the save must say so";
    EXPECT_EQ(box.text(), texts::CannotWrite(path, platform::SystemErrorText(c.flushError ? c.flushError
                                                                                        : ERROR_SHARING_VIOLATION) +
                                                         c.left(tmp / heldName)));
    // What each file holds: the held one as the case says, the path the new picture or the old one.
    const std::string heldHolds = c.heldHolds;
    if (heldHolds == "old") {
        EXPECT_EQ(test::ReadFileBytes(tmp / heldName), "an old picture");
    } else {
        EXPECT_EQ(test::ReadBmp(tmp / heldName), picture) << "written whole, not flushed";
    }
    if (c.flushError && c.oldFileThere) {
        EXPECT_EQ(test::ReadFileBytes(path), "an old picture");
    } else if (!c.flushError) {
        EXPECT_EQ(test::ReadBmp(path), picture);
    }
    std::vector<std::wstring> names{L"shot.bmp"};
    if (heldName != L"shot.bmp") names.push_back(heldName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(tmp.names(), names) << "no file but the path and the one named";
    holder.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageRemoval, testing::ValuesIn(kRemovals),
                         test::CaseName());

// A directory where files may be changed but none made, set up outside the program (as root under
// Wine that takes the immutable flag: e2e/save_no_create_dir.sh). Replacing a file there cannot be
// done safely, so it is refused with the message and the old file stays as it was.
TEST(SaveImageNoCreateDirectory, ReplacingAFileThereFailsWithTheMessageAndKeepsTheOldFile) {
    wchar_t dir[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VISTREL_NO_CREATE_DIR", dir, MAX_PATH))
        GTEST_SKIP() << "needs a directory from e2e/save_no_create_dir.sh";
    const std::wstring path = std::wstring(dir) + L"\\old.bmp";
    const std::string before = test::ReadFileBytes(path);
    ASSERT_FALSE(before.empty());
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);

    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    auto script = Accept(path);
    f.M_F_SAVE_Click();
    ASSERT_TRUE(script.finished());

    ASSERT_TRUE(box.seen());
    // The folder may be deep enough for the path to be broken onto further lines.
    EXPECT_TRUE(test::WithLinesBroken(box.text(), texts::CannotWrite(path, platform::SystemErrorText(ERROR_ACCESS_DENIED))));
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

// The screen at another size for the length of a test, as the display settings make it.
class ScreenAtSize {
public:
    ScreenAtSize(int width, int height)
        : widthBefore_(GetSystemMetrics(SM_CXSCREEN)), heightBefore_(GetSystemMetrics(SM_CYSCREEN)) {
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        mode.dmPelsWidth = static_cast<DWORD>(width);
        mode.dmPelsHeight = static_cast<DWORD>(height);
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        changed_ = ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
        test::Settle(200);
    }
    ~ScreenAtSize() {
        if (!changed_) return;
        ChangeDisplaySettingsW(nullptr, 0);
        test::Settle(200);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), widthBefore_) << "the screen is put back for the tests after";
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), heightBefore_);
    }
    ScreenAtSize(const ScreenAtSize&) = delete;
    ScreenAtSize& operator=(const ScreenAtSize&) = delete;
    bool changed() const { return changed_; }

private:
    const int widthBefore_, heightBefore_;
    bool changed_ = false;
};

// A path in directories that do not exist, of `length` characters, ending in a file name.
std::wstring MissingPathOfLength(const test::TempDir& t, size_t length) {
    std::wstring path = t.path();
    const std::wstring name = L"\\picture.bmp";
    while (path.size() + name.size() < length) {
        const size_t part = std::min<size_t>(100, length - path.size() - name.size());
        path += L"\\" + std::wstring(part - 1, static_cast<wchar_t>(L'a' + path.size() % 26));
    }
    return path + name;
}

// A failed save's message for a long path fits the monitor, wherever it is read, and shows the
// whole path: broken onto further lines, every character of the message in the box.
class SaveImageLongPathMessage : public testing::TestWithParam<size_t> {};

TEST_P(SaveImageLongPathMessage, FitsTheMonitorAndShowsTheWholePath) {
    const ScreenAtSize screen(1280, 1024);
    ASSERT_TRUE(screen.changed());
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    test::TempDir tmp;
    const std::wstring path = MissingPathOfLength(tmp, GetParam());
    ASSERT_EQ(path.size(), GetParam());
    frmCapture& f = test::StartMainWindow();
    RECT box{}, text{}, ok{}, monitor{}, needed{};
    test::MessageBoxWatcher watcher(texts::kProductTitle, IDOK, [&] {
        const HWND b = FindWindowW(L"#32770", texts::kProductTitle);
        const HWND item = GetDlgItem(b, 0xFFFF);
        GetWindowRect(b, &box);
        GetWindowRect(item, &text);
        GetWindowRect(GetDlgItem(b, IDOK), &ok);
        MONITORINFO m{};
        m.cbSize = sizeof m;
        GetMonitorInfoW(MonitorFromWindow(b, MONITOR_DEFAULTTONEAREST), &m);
        monitor = m.rcMonitor;
        // The room the text takes, laid out as the box's text control lays it out at its width: a
        // word wider than the control would widen it, more lines than it has would lengthen it.
        std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
        shown.resize(static_cast<size_t>(GetWindowTextW(item, shown.data(), static_cast<int>(shown.size()))));
        GetClientRect(item, &needed);
        const HDC dc = GetDC(item);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
        DrawTextW(dc, shown.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(item, dc);
    });
    auto script = Accept(path);
    f.M_F_SAVE_Click();
    ASSERT_TRUE(script.finished());
    ASSERT_TRUE(watcher.seen());

    const std::wstring full = texts::CannotWrite(path, platform::SystemErrorText(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(test::WithLinesBroken(watcher.text(), full));
    EXPECT_EQ(monitor.right - monitor.left, 1280);
    for (const RECT& r : {box, text, ok}) {
        EXPECT_GE(r.left, monitor.left);
        EXPECT_GE(r.top, monitor.top);
        EXPECT_LE(r.right, monitor.right);
        EXPECT_LE(r.bottom, monitor.bottom);
    }
    EXPECT_GE(ok.top, text.bottom) << "the button below the text";
    EXPECT_LE(ok.bottom, box.bottom) << "the button in the box";
    EXPECT_LE(needed.right - needed.left, text.right - text.left) << "no line wider than the box's text";
    EXPECT_LE(needed.bottom - needed.top, text.bottom - text.top) << "every line in the box";
}

INSTANTIATE_TEST_SUITE_P(Lengths, SaveImageLongPathMessage, testing::Values(size_t{187}, size_t{2000}));

// The ways to leave the dialog without a path.
struct CancelCase : test::NamedRow {
    void (*leave)(frmFile&);
};

const CancelCase kCancels[] = {
    {"cancel_button", [](frmFile& d) { d.cmdCancel_Click(); }},
    {"escape_key",
     [](frmFile& d) {
         SetForegroundWindow(d.hWnd());
         d.txtFile.SetFocus();
         test::PressKey(VK_ESCAPE);
     }},
    {"close_box", [](frmFile& d) { PostMessageW(d.hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

class SaveImageCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(SaveImageCancel, WritesNothingShowsNothingAndResetsTheSelection) {
    test::TempDir tmp;
    tmp.write(L"a.bmp", "old");
    test::CurrentDirectory cd(tmp.path());
    const auto filesBefore = tmp.contents();
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    test::Drag(f, 10, 20, 110, 70);
    const int beeps = platform::BeepCount();

    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    test::ModalScript script({[&] {
        frmFile& d = *platform::Loaded<frmFile>();
        d.txtFile.SetText(tmp / L"a.bmp");  // typed, then thought better of
        GetParam().leave(d);
    }});
    f.M_F_SAVE_Click();

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(platform::Loaded<frmFile>(), nullptr);
    EXPECT_EQ(f.cmdSave.Tag(), L"");
    EXPECT_FALSE(box.seen());
    EXPECT_EQ(platform::BeepCount(), beeps);
    EXPECT_EQ(tmp.contents(), filesBefore);
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
    EXPECT_EQ(test::Snapshot(f.picDisplay), picture) << "the outline is erased";
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_EQ(GetActiveWindow(), f.hWnd()) << "the main window takes input again";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageCancel, testing::ValuesIn(kCancels),
                         test::CaseName());

}  // namespace
