// What a control tells its window reaches that control, whether it sits on the form or in a picture box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Controls.h"
#include "tests/Fixtures.h"

#include <commctrl.h>

namespace {

// A button that keeps what it heard.
struct ListeningButton : platform::CommandButton {
    ListeningButton(platform::Form& form, const platform::ControlSpec& design, platform::Container* in = nullptr)
        : CommandButton(form, design, in) {
        Click = [this] { heard.push_back(L"click"); };
    }
    LRESULT onNotify(const NMHDR& header) override {
        // The code is unsigned, so a negative notification code is written wrapped to 32 bits:
        // NM_CLICK, which is -2, becomes 4294967294.
        heard.push_back(L"notify " + std::to_wstring(header.code));
        // Being nonzero, it lets the test tell this answer, passed back through the parent, from a
        // default result of 0.
        return 77;  // what a control may answer a notification with
    }
    std::vector<std::wstring> heard;
};

inline constexpr platform::FormSpec kReportingForm{.caption = L"reports", .place = {0, 0, 4000, 3000}};
inline constexpr platform::ControlSpec kBox{.place = {100, 100, 2000, 1500}, .tabIndex = 0};
inline constexpr platform::ControlSpec kButton{.place = {100, 100, 900, 400}, .tabIndex = 1, .caption = L"b"};

struct frmReporting : platform::Form {
    // Both buttons take the same design and differ only in their container. Members are built in
    // declaration order, so box exists before inBox receives its address.
    frmReporting() : Form(kReportingForm), box(*this, kBox), inBox(*this, kButton, &box), onForm(*this, kButton) {}
    platform::PictureBox box;
    ListeningButton inBox, onForm;
};

struct ReportCase : test::NamedRow {
    bool throughBox;  // sent to the picture box the button sits in, else to the form
    UINT msg;
    LRESULT answer;
    const wchar_t* heard;
};

const ReportCase kReports[] = {
    {"command_on_the_form", false, WM_COMMAND, 0, L"click"},
    {"command_in_a_box", true, WM_COMMAND, 0, L"click"},
    {"notify_on_the_form", false, WM_NOTIFY, 77, L"notify 4294967294"},  // NM_CLICK
    {"notify_in_a_box", true, WM_NOTIFY, 77, L"notify 4294967294"},
};

class ControlReport : public testing::TestWithParam<ReportCase> {};

TEST_P(ControlReport, ReachesTheControlThatSentIt) {
    const ReportCase& c = GetParam();
    frmReporting& f = platform::Load<frmReporting>();
    ListeningButton& sender = c.throughBox ? f.inBox : f.onForm;
    ASSERT_TRUE(sender.hWnd());
    ASSERT_EQ(GetParent(sender.hWnd()), c.throughBox ? f.box.hWnd() : f.hWnd());

    // The header can live on the stack because SendMessageW returns only after the parent has
    // handled the message.
    NMHDR header{sender.hWnd(), static_cast<UINT_PTR>(sender.id()), static_cast<UINT>(NM_CLICK)};
    // WM_COMMAND carries the id in the low word and the notification code in the high word, with
    // the button's window handle in lParam. WM_NOTIFY carries the id alone, with a pointer to the
    // header in lParam.
    const WPARAM wp = c.msg == WM_COMMAND ? MAKEWPARAM(sender.id(), BN_CLICKED) : sender.id();
    const LPARAM lp = c.msg == WM_COMMAND ? reinterpret_cast<LPARAM>(sender.hWnd()) : reinterpret_cast<LPARAM>(&header);
    const LRESULT answer = SendMessageW(GetParent(sender.hWnd()), c.msg, wp, lp);

    EXPECT_EQ(answer, c.answer);
    // Comparing the whole vector also catches a report delivered twice, not just one that is lost
    // or altered.
    EXPECT_EQ(sender.heard, std::vector<std::wstring>{c.heard});
    ListeningButton& other = c.throughBox ? f.onForm : f.inBox;
    EXPECT_TRUE(other.heard.empty()) << "only the control that sent it hears it";
    f.Unload();
}

INSTANTIATE_TEST_SUITE_P(Messages, ControlReport, testing::ValuesIn(kReports),
                         test::CaseName());

}  // namespace
