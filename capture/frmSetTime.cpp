#include "capture/frmSetTime.h"

#include <algorithm>
#include <string>

#include "app/frmCapture.h"
#include "platform/Numbers.h"
#include "resources/Texts.h"

using namespace platform;

int32_t timerSeconds = 0;
bool timerOn = false;

namespace {
std::wstring Digits(int value) { return std::to_wstring(value); }

// The text read as a number, brought within the scroll bar's range before it becomes whole:
// pasted text may hold any number at all.
long TextAsSeconds(const std::wstring& text) { return RoundEven(std::clamp(LeadingNumber(text), 0.0, 999.0)); }

// What typing can leave in the box: digits only, which always read as the value they give.
bool TypedSeconds(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }) &&
           LeadingNumber(text) <= 999;
}
}  // namespace

// The Option menu's Timer command: the dialog opens modeless, and the main window stays usable.
void frmCapture::M_O_TIMER_Click() { Load<frmSetTime>().Show(); }

frmSetTime::frmSetTime() : Form(L.form) {
    chkTimer.Click = [this] { chkTimer_Click(); };
    vsbTimer.Change = [this] { vsbTimer_Change(); };
    txtTimer.Change = [this] { txtTimer_Change(); };
    txtTimer.KeyPress = [this](int16_t& key) { txtTimer_KeyPress(key); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmSetTime::Form_Load() {
    if (timerOn) {
        chkTimer.SetValue(kChecked);
        txtTimer.SetEnabled(true);
        vsbTimer.SetEnabled(true);
    } else {
        chkTimer.SetValue(kUnchecked);
        txtTimer.SetEnabled(false);
        vsbTimer.SetEnabled(false);
    }
    Show();
    vsbTimer.SetValue(ToInt16(timerSeconds));
    // The value's Change writes the text only when the value moved; 0 must show as "0" too.
    txtTimer.SetText(Digits(vsbTimer.Value()));
}

void frmSetTime::chkTimer_Click() {
    const bool on = chkTimer.Value() == kChecked;
    txtTimer.SetEnabled(on);
    vsbTimer.SetEnabled(on);
}

void frmSetTime::vsbTimer_Change() { txtTimer.SetText(Digits(vsbTimer.Value())); }

void frmSetTime::txtTimer_Change() {
    vsbTimer.SetValue(TextAsSeconds(txtTimer.Text()));
    // Pasted text, a sign or a number beyond 999 gives way to the value it came to.
    if (!TypedSeconds(txtTimer.Text())) txtTimer.SetText(Digits(vsbTimer.Value()));
}

void frmSetTime::txtTimer_KeyPress(int16_t& KeyAscii) {
    // Digits pass, and so does every code up to 20 (backspace, Enter); 21 to 31, the blank,
    // punctuation and letters do not. The bound is 20, not the blank's 32.
    constexpr int16_t kLastControlCodeKept = 20;
    if ((KeyAscii > kLastControlCodeKept && KeyAscii < L'0') || KeyAscii > L'9') KeyAscii = 0;
}

void frmSetTime::cmdOK_Click() {
    timerSeconds = vsbTimer.Value();
    frmCapture* main = Loaded<frmCapture>();
    if (chkTimer.Value() == kChecked) {
        timerOn = true;
        if (main) main->SetCaption(texts::kTimerSetCaption);
    } else {
        timerOn = false;
        if (main) main->SetCaption(texts::kProductTitle);
    }
    Unload();
}

void frmSetTime::cmdCancel_Click() { Unload(); }
