// The Save-As dialog from the keyboard: Enter in the folder list opens the highlighted folder and
// in the file list accepts the chosen file, as a double click does, with no question about the
// name. Real keys, in the dialog that Save As shows, beside another program's window.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "output/frmFile.h"
#include "tests/Fixtures.h"

namespace {

// Real keys, to the window in the foreground, which must be the dialog Save As has shown; then the
// messages are run until `done` holds.
bool Keys(const frmFile& d, std::initializer_list<WORD> keys, const std::function<bool()>& done) {
    EXPECT_EQ(GetForegroundWindow(), d.hWnd());
    for (WORD k : keys) test::PressKey(k);
    return test::RunUntil(done, 3000);
}

TEST(SaveAsKeys, EnterOpensTheHighlightedFolderThenAcceptsTheHighlightedFileWithoutAQuestion) {
    test::TempDir tmp;
    tmp.makeDir(L"WORK");
    tmp.write(L"WORK\\a.bmp", "old");
    test::CurrentDirectory cd(tmp.path());
    test::Neighbour neighbour;  // keys go to the foreground, which another program could hold
    frmCapture& main = test::StartMainWindow();
    test::PaintPattern(main.picDisplay);
    const test::Pixels picture = test::Snapshot(main.picDisplay);
    const std::wstring work = tmp / L"WORK";
    test::MessageBoxWatcher ask(texts::kConfirmNameTitle, IDNO, {}, true);
    std::wstring highlighted, pathAfterEnter, textAfterEnter, chosen;
    bool openAfterEnter = false;
    test::ModalScript script({
        [&] {
            frmFile& d = *platform::Loaded<frmFile>();
            // From the drive list, which has the focus, to the folder list, and down to WORK below
            // the directory shown.
            const auto& entries = d.DirFile.Entries();
            auto cursor = [&] { return static_cast<int>(SendMessageW(d.DirFile.hWnd(), LB_GETCURSEL, 0, 0)); };
            const int shown = cursor();
            ASSERT_TRUE(Keys(d, {VK_TAB, VK_DOWN}, [&] { return cursor() == shown + 1; }));
            ASSERT_EQ(GetFocus(), d.DirFile.hWnd());
            highlighted = entries[static_cast<size_t>(cursor())].name;
            Keys(d, {VK_RETURN}, [&] { return d.DirFile.Path() != tmp.path() || ask.count() > 0; });
            test::Settle(100);
            pathAfterEnter = d.DirFile.Path();
            textAfterEnter = d.txtFile.Text();
            openAfterEnter = platform::Loaded<frmFile>() == &d;
        },
        [&] {
            frmFile& d = *platform::Loaded<frmFile>();
            ASSERT_TRUE(Keys(d, {VK_TAB, VK_DOWN}, [&] { return d.filFile.ListIndex() == 0; }));
            ASSERT_EQ(GetFocus(), d.filFile.hWnd());
            chosen = d.txtFile.Text();
            Keys(d, {VK_RETURN}, [&] { return !platform::Loaded<frmFile>() || ask.count() > 0; });
        },
    });
    main.M_F_SAVE_Click();

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(highlighted, L"WORK");
    EXPECT_EQ(pathAfterEnter, work) << "Enter opened the highlighted folder";
    EXPECT_EQ(textAfterEnter, work + L"\\");
    EXPECT_TRUE(openAfterEnter) << "and pressed no button";
    EXPECT_EQ(chosen, work + L"\\a.bmp");
    EXPECT_EQ(ask.count(), 0) << "no question: " << ask.text();
    EXPECT_EQ(main.cmdSave.Tag(), work + L"\\a.bmp") << "Enter accepted the highlighted file";
    EXPECT_EQ(test::ReadBmp(work + L"\\a.bmp"), picture);
}

TEST(SaveAsKeys, EnterInTheFileListWithNoFileChosenPressesOK) {
    test::TempDir tmp;
    tmp.write(L"a.bmp", "old");
    test::CurrentDirectory cd(tmp.path());
    test::Neighbour neighbour;  // keys go to the foreground, which another program could hold
    frmCapture& main = test::StartMainWindow();
    test::MessageBoxWatcher ask(texts::kConfirmNameTitle, IDNO, {}, true);
    std::wstring question;
    test::ModalScript script({
        [&] {
            frmFile& d = *platform::Loaded<frmFile>();
            ASSERT_TRUE(Keys(d, {VK_TAB, VK_TAB}, [&] { return GetFocus() == d.filFile.hWnd(); }));
            ASSERT_EQ(d.filFile.ListIndex(), -1);
            Keys(d, {VK_RETURN}, [&] { return ask.count() > 0; });
            question = ask.text();
            test::Settle(100);
            d.cmdCancel_Click();
        },
    });
    main.M_F_SAVE_Click();

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(ask.count(), 1);
    EXPECT_EQ(question, texts::ConfirmName(tmp.path() + L"\\" + texts::kBmpEnding))
        << "the OK handler asked about the text box's path";
    EXPECT_EQ(main.cmdSave.Tag(), L"");
    EXPECT_EQ(test::ReadFileBytes(tmp / L"a.bmp"), "old");
}

// Where Tab takes the focus, in the tab order from the drive list, and which button then looks like
// the default one: OK wherever the focus is, except on Cancel, which then has the look, as in every
// Windows dialog.
struct FocusStop {
    const char* name;
    const platform::Control& (*control)(const frmFile&);
    bool okLooksDefault;
};
const FocusStop kFocusStops[] = {
    {"folder_list", [](const frmFile& d) -> const platform::Control& { return d.DirFile; }, true},
    {"file_list", [](const frmFile& d) -> const platform::Control& { return d.filFile; }, true},
    {"ok", [](const frmFile& d) -> const platform::Control& { return d.cmdOK; }, true},
    {"text_box", [](const frmFile& d) -> const platform::Control& { return d.txtFile; }, true},
    {"cancel", [](const frmFile& d) -> const platform::Control& { return d.cmdCancel; }, false},
    {"drive_list", [](const frmFile& d) -> const platform::Control& { return d.drvFile; }, true},
};

LONG ButtonType(const platform::CommandButton& b) { return GetWindowLongW(b.hWnd(), GWL_STYLE) & BS_TYPEMASK; }

TEST(SaveAsKeys, OKKeepsTheDefaultLookWhereverTheFocusIsAndEnterPressesIt) {
    test::TempDir tmp;
    test::CurrentDirectory cd(tmp.path());
    test::Neighbour neighbour;  // keys go to the foreground, which another program could hold
    frmCapture& main = test::StartMainWindow();
    test::MessageBoxWatcher ask(texts::kConfirmNameTitle, IDNO, {}, true);
    std::vector<std::string> wrong;
    test::ModalScript script({
        [&] {
            frmFile& d = *platform::Loaded<frmFile>();
            ASSERT_EQ(GetFocus(), d.drvFile.hWnd());
            ASSERT_EQ(ButtonType(d.cmdOK), BS_DEFPUSHBUTTON);
            test::Settle(100);
            // The button as it looks with the default look and without the focus.
            const test::Pixels defaultLook = test::ClientPixels(d.cmdOK.hWnd());
            for (const FocusStop& stop : kFocusStops) {
                const HWND to = stop.control(d).hWnd();
                if (!Keys(d, {VK_TAB}, [&] { return GetFocus() == to; })) {
                    wrong.push_back(std::string(stop.name) + ": Tab did not reach it");
                    continue;
                }
                const LONG ok = stop.okLooksDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
                const LONG cancel = stop.okLooksDefault ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON;
                if (ButtonType(d.cmdOK) != ok || ButtonType(d.cmdCancel) != cancel)
                    wrong.push_back(std::string(stop.name) + ": OK " + std::to_string(ButtonType(d.cmdOK)) +
                                    ", Cancel " + std::to_string(ButtonType(d.cmdCancel)));
                if (to == d.cmdOK.hWnd()) continue;  // the focus is drawn on it too
                const bool looksAsAtFirst = test::RunUntil(
                    [&] { return (test::ClientPixels(d.cmdOK.hWnd()) == defaultLook) == stop.okLooksDefault; }, 2000);
                if (!looksAsAtFirst) wrong.push_back(std::string(stop.name) + ": OK's pixels");
            }
            // On to Cancel, then a click into the text box, which no dialog key is part of.
            ASSERT_TRUE(Keys(d, {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB},
                             [&] { return GetFocus() == d.cmdCancel.hWnd(); }));
            test::ClickAt(d.txtFile.hWnd(), 4, 4);
            ASSERT_TRUE(test::RunUntil([&] { return GetFocus() == d.txtFile.hWnd(); }));
            if (ButtonType(d.cmdOK) != BS_DEFPUSHBUTTON || ButtonType(d.cmdCancel) != BS_PUSHBUTTON)
                wrong.push_back("text_box_clicked: OK " + std::to_string(ButtonType(d.cmdOK)) + ", Cancel " +
                                std::to_string(ButtonType(d.cmdCancel)));
            // A name typed there, and Enter.
            d.txtFile.SetText(tmp / L"shot.bmp");
            Keys(d, {VK_RETURN}, [&] { return !platform::Loaded<frmFile>() || ask.count() > 0; });
        },
    });
    main.M_F_SAVE_Click();

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_EQ(ask.count(), 0) << ask.text();
    EXPECT_EQ(main.cmdSave.Tag(), tmp / L"shot.bmp") << "Enter in the text box pressed OK";
}

}  // namespace
