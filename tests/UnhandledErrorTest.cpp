// An error that no handler catches is shown in the box of any error, and the program goes on.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "tests/Fixtures.h"

namespace {

struct ThrowCase : test::NamedRow {
    void (*raise)();
    const wchar_t* text;
};

// The text of a plain standard exception is not shown: "broken" gives way to the general words.
// The thrown 7 has no std::exception base, so a handler for that type would miss it.
const ThrowCase kThrows[] = {
    {"runtime_error", [] { throw platform::RuntimeError(L"Our own words."); }, L"Our own words."},
    {"out_of_memory", [] { throw std::bad_alloc(); }, platform::messages::kOutOfMemory},
    {"other_exception", [] { throw std::logic_error("broken"); }, platform::messages::kUnexpectedError},
    {"not_an_exception", [] { throw 7; }, platform::messages::kUnexpectedError},
};

inline constexpr platform::FormSpec kFailingForm{.caption = L"failing", .place = {0, 0, 3000, 2000}};
struct frmFailing : platform::Form {
    frmFailing() : Form(kFailingForm) {}
    void Form_Click() override {
        // Counted before the throw, which would otherwise skip it.
        ++clicks;
        if (raise) raise();
    }
    void (*raise)() = nullptr;
    int clicks = 0;
};

class UnhandledError : public testing::TestWithParam<ThrowCase> {};

TEST_P(UnhandledError, ShowsItsDescriptionWithTheExclamationMarkAndTheProgramGoesOn) {
    frmFailing& f = platform::Load<frmFailing>();
    f.Show();
    f.raise = GetParam().raise;
    // Must exist before the click, because SendMessageW does not return until the box is closed.
    test::MessageBoxWatcher box(texts::kProductTitle, IDOK);
    SendMessageW(f.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, test::MouseLParam(10, 10));
    SendMessageW(f.hWnd(), WM_LBUTTONUP, 0, test::MouseLParam(10, 10));

    ASSERT_TRUE(box.seen());
    EXPECT_EQ(box.text(), GetParam().text);
    EXPECT_TRUE(box.hasIcon(IDI_EXCLAMATION)) << "style 48, as every other error";
    EXPECT_EQ(box.buttons(), std::vector<int>{IDOK});

    f.raise = nullptr;
    SendMessageW(f.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, test::MouseLParam(10, 10));
    SendMessageW(f.hWnd(), WM_LBUTTONUP, 0, test::MouseLParam(10, 10));
    // One click that threw and one that did not.
    EXPECT_EQ(f.clicks, 2) << "the form still takes its events";
    f.Unload();
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnhandledError, testing::ValuesIn(kThrows),
                         test::CaseName());

}  // namespace
