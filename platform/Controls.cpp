// A form's controls: buttons, check boxes, labels, text boxes, scroll bars, picture boxes, timers, menus.
#include "Controls.h"

#include <algorithm>
#include <commctrl.h>
#include <utility>

#include "Metrics.h"
#include "Numbers.h"
#include "resources/WindowIds.h"

namespace platform {

// ---- Control ----

Control::Control(Form& form, const ControlSpec& design, Container* container)
    : form_(form),
      design_(design),
      container_(container),
      id_(ids::kFirstControl + static_cast<int>(form.controls_.size())),
      left_(0), top_(0), width_(0), height_(0),
      enabled_(design.enabled),
      visible_(design.visible) {
    form.controls_.push_back(this);
}

Control::~Control() {
    destroyWindow();
    std::erase(form_.controls_, this);
}

HWND Control::parentWindow() const { return container().containerWindow(); }

void Control::create() {
    const Container& c = container();
    left_ = design_.place.left / c.twipsPerUnitX();
    top_ = design_.place.top / c.twipsPerUnitY();
    width_ = design_.place.width / c.twipsPerUnitX();
    height_ = design_.place.height / c.twipsPerUnitY();
    setByCode_ = 0;
    const double kx = c.pixelsPerUnitX(), ky = c.pixelsPerUnitY();
    createState_ = (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    build(static_cast<int>(RoundEven(left_ * kx)), static_cast<int>(RoundEven(top_ * ky)),
          static_cast<int>(RoundEven(width_ * kx)), static_cast<int>(RoundEven(height_ * ky)));
    createState_ = 0;
    if (!hWnd()) return;
    applyFont();
}

void Control::dpiChanged() {
    if (!hWnd()) return;
    const Container& c = container();
    if (!(setByCode_ & kLeftSet)) left_ = design_.place.left / c.twipsPerUnitX();
    if (!(setByCode_ & kTopSet)) top_ = design_.place.top / c.twipsPerUnitY();
    if (!(setByCode_ & kWidthSet)) width_ = design_.place.width / c.twipsPerUnitX();
    if (!(setByCode_ & kHeightSet)) height_ = design_.place.height / c.twipsPerUnitY();
    applyFont();
    place();
}

void Control::applyFont() {
    LOGFONTW lf{};
    lf.lfHeight = -static_cast<LONG>(RoundEven(design_.font.points * form_.Dpi() / 72.0));
    lf.lfWeight = design_.font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = static_cast<BYTE>(design_.font.charset);
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, design_.font.face, LF_FACESIZE);
    font_.reset(CreateFontIndirectW(&lf));
    SendMessageW(hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void Control::place() {
    if (!hWnd()) return;
    const Container& c = container();
    const double kx = c.pixelsPerUnitX(), ky = c.pixelsPerUnitY();
    MoveWindow(hWnd(), static_cast<int>(RoundEven(left_ * kx)), static_cast<int>(RoundEven(top_ * ky)),
               static_cast<int>(RoundEven(width_ * kx)), static_cast<int>(RoundEven(height_ * ky)), TRUE);
}

// Moving a window costs messages and repaints; a control already in place stays put.
void Control::setPlace(double& field, double v, PlaceSet which) {
    setByCode_ |= which;
    if (v == field) return;
    field = v;
    place();
}
void Control::SetLeft(double v) { setPlace(left_, v, kLeftSet); }
void Control::SetTop(double v) { setPlace(top_, v, kTopSet); }
void Control::SetWidth(double v) { setPlace(width_, std::max(v, 0.0), kWidthSet); }
void Control::SetHeight(double v) { setPlace(height_, std::max(v, 0.0), kHeightSet); }

void Control::SetEnabled(bool on) {
    enabled_ = on;
    if (hWnd()) EnableWindow(hWnd(), on);
}

void Control::SetVisible(bool on) {
    visible_ = on;
    if (hWnd()) ShowWindow(hWnd(), on ? SW_SHOWNA : SW_HIDE);
}

void Control::SetFocus() {
    if (hWnd()) ::SetFocus(hWnd());
}

void Control::onFocus() {
    form_.focused_ = hWnd();
    for (Control* c : form_.controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c)) b->showDefaultLook();
}

LRESULT Control::onColour(HDC dc) {
    SetTextColor(dc, ToColorRef(design_.fore));
    SetBkColor(dc, ToColorRef(design_.back));
    return reinterpret_cast<LRESULT>(SolidBrushFor(design_.back));
}

// ---- CommandButton ----

void CommandButton::build(int x, int y, int w, int h) {
    createStandard(WC_BUTTONW, 0, WS_CHILD | WS_TABSTOP | (design_.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                   design_.caption, x, y, w, h, parentWindow(), id_);
}

// As in every dialog: the push button with the focus looks like the default button, and while no
// push button has it, the form's default button does.
bool CommandButton::looksDefault() const {
    const HWND focus = GetFocus();
    if (focus == hWnd()) return true;
    for (const Control* c : form_.controls())
        if (c->hWnd() == focus && dynamic_cast<const CommandButton*>(c)) return false;
    return isDefault();
}

void CommandButton::showDefaultLook() {
    if (!hWnd()) return;
    const LONG type = looksDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLongW(hWnd(), GWL_STYLE) & BS_TYPEMASK) != type) SendMessageW(hWnd(), BM_SETSTYLE, type, TRUE);
}

LRESULT CommandButton::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Wine's dialog keys take the look from every button once the focus has moved, and give it to
    // the button the focus moved to, or to none: the button keeps to its rule whoever asks.
    if (msg == BM_SETSTYLE && (wp == BS_PUSHBUTTON || wp == BS_DEFPUSHBUTTON))
        wp = looksDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    return Control::onMessage(msg, wp, lp);
}

std::wstring CommandButton::Caption() const { return hWnd() ? windowText() : design_.caption; }
void CommandButton::SetCaption(const std::wstring& text) {
    if (hWnd()) SetWindowTextW(hWnd(), text.c_str());
}

void CommandButton::onCommand(int code) {
    if (code == BN_CLICKED && Click) Click();
}

// ---- CheckBox ----

CheckBox::CheckBox(Form& form, const ControlSpec& design, Container* container)
    : Control(form, design, container), value_(design.value) {}

namespace {
WPARAM CheckStateOf(int value) {
    return value == kChecked ? BST_CHECKED : value == kGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
}
}  // namespace

void CheckBox::build(int x, int y, int w, int h) {
    createStandard(WC_BUTTONW, 0, WS_CHILD | WS_TABSTOP | BS_CHECKBOX, design_.caption, x, y, w, h, parentWindow(), id_);
    SendMessageW(hWnd(), BM_SETCHECK, CheckStateOf(value_), 0);
}

void CheckBox::SetValue(int v) {
    v = std::clamp(v, kUnchecked, kGrayed);
    if (v == value_) return;
    value_ = v;
    if (hWnd()) SendMessageW(hWnd(), BM_SETCHECK, CheckStateOf(v), 0);
    if (Click) Click();
}

void CheckBox::onCommand(int code) {
    if (code == BN_CLICKED) SetValue(value_ == kChecked ? kUnchecked : kChecked);
}

// ---- Label ----

void Label::build(int x, int y, int w, int h) {
    createStandard(WC_STATICW, 0, WS_CHILD | SS_LEFT, design_.caption, x, y, w, h, parentWindow(), id_);
}

std::wstring Label::Caption() const { return hWnd() ? windowText() : design_.caption; }

// ---- TextBox ----

TextBox::TextBox(Form& form, const ControlSpec& design, Container* container)
    : Control(form, design, container), text_(design.caption) {}

void TextBox::build(int x, int y, int w, int h) {
    ++echo_;
    createStandard(WC_EDITW, WS_EX_CLIENTEDGE, WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, text_.c_str(), x, y,
                   w, h, parentWindow(), id_);
    // No length given is no limit: the edit control's own default stops at 30,000 or 32,767 characters.
    SendMessageW(hWnd(), EM_LIMITTEXT, static_cast<WPARAM>(std::max(design_.maxLength, 0)), 0);
    --echo_;
}

void TextBox::SetText(const std::wstring& text) {
    if (text == text_) return;
    text_ = text;
    if (hWnd()) {
        ++echo_;  // the edit control reports our own change back; that is not a change by the user
        SetWindowTextW(hWnd(), text_.c_str());
        --echo_;
    }
    if (Change) Change();
}

void TextBox::onCommand(int code) {
    if (code != EN_CHANGE || echo_) return;
    std::wstring now = windowText();
    if (now == text_) return;
    text_ = std::move(now);
    if (Change) Change();
}

LRESULT TextBox::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR && KeyPress) {
        int16_t key = static_cast<int16_t>(static_cast<uint16_t>(wp));
        KeyPress(key);
        if (key == 0) return 0;
        wp = static_cast<uint16_t>(key);
    }
    return defaultProc(msg, wp, lp);
}

// ---- ScrollBar ----

ScrollBar::ScrollBar(Form& form, const ControlSpec& design, bool vertical, Container* container)
    : Control(form, design, container),
      vertical_(vertical),
      min_(ToShort(design.min)),
      max_(ToShort(design.max)),
      value_(ToShort(design.value)),
      small_(ToShort(design.smallChange)),
      large_(ToShort(design.largeChange)) {}

int16_t ScrollBar::ToShort(long v) { return static_cast<int16_t>(std::clamp(v, -32768L, 32767L)); }

void ScrollBar::build(int x, int y, int w, int h) {
    createStandard(WC_SCROLLBARW, 0, WS_CHILD | WS_TABSTOP | (vertical_ ? SBS_VERT : SBS_HORZ), L"", x, y, w, h,
                   parentWindow(), id_);
    sync();
}

void ScrollBar::sync() {
    if (!hWnd()) return;
    look_.reset();
    const int range = std::abs(max_ - min_);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    si.nMin = 0;
    si.nMax = range;
    si.nPage = 0;
    si.nPos = std::abs(value_ - min_);
    SetScrollInfo(hWnd(), SB_CTL, &si, TRUE);
    // A bar with nowhere to go takes no clicks. Each call repaints the bar, so only on a change.
    const int arrowsOn = enabled_ && range ? 1 : 0;
    if (arrowsOn != arrowsOn_) {
        arrowsOn_ = arrowsOn;
        EnableScrollBar(hWnd(), SB_CTL, arrowsOn ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
    // For a scroll bar control that call may enable or disable the whole window too (Wine does);
    // the window follows Enabled alone.
    if ((IsWindowEnabled(hWnd()) != FALSE) != enabled_) EnableWindow(hWnd(), enabled_);
}

namespace {
// Messages after which a scroll bar still looks as it did: painting itself, being moved or shown,
// and the questions asked before a mouse message (which itself forgets the look).
bool KeepsLook(UINT msg) {
    switch (msg) {
        case WM_PAINT: case WM_ERASEBKGND: case WM_NCPAINT: case WM_SHOWWINDOW:
        case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED: case WM_MOVE: case WM_SIZE: case WM_NCCALCSIZE:
        case WM_NCHITTEST: case WM_SETCURSOR: case WM_GETDLGCODE: case WM_GETOBJECT:
        case WM_CTLCOLORSCROLLBAR:
            return true;
        default:
            return false;
    }
}
}  // namespace

LRESULT ScrollBar::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (!KeepsLook(msg)) look_.reset();
    if (msg == WM_PAINT && wp == 0) {
        paint();
        return 0;
    }
    return defaultProc(msg, wp, lp);
}

// The bar draws itself into a bitmap once; later repaints copy it. With the focus it has a caret,
// which the system draws over the painting and the drawing into the bitmap places. A bar that
// will not draw into a DC it is handed paints itself.
void ScrollBar::paint() {
    RECT rc{};
    GetClientRect(hWnd(), &rc);
    if (lookUnsupported_ || rc.right <= 0 || rc.bottom <= 0) {
        look_.reset();
        defaultProc(WM_PAINT, 0, 0);
        return;
    }
    if ((!look_ || look_->width() != rc.right || look_->height() != rc.bottom) && !renderLook(rc.right, rc.bottom)) {
        defaultProc(WM_PAINT, 0, 0);
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hWnd(), &ps);
    GdiFlush();
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
           look_->dc(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    EndPaint(hWnd(), &ps);
}

bool ScrollBar::renderLook(int width, int height) {
    auto look = std::make_unique<Bitmap>(width, height);
    if (look->empty()) return false;
    // A colour no bar is drawn in: if every pixel still holds it, the bar drew nothing.
    constexpr uint32_t kUntouched = 0x00FE01FE;
    look->fill(kUntouched);
    defaultProc(WM_PAINT, reinterpret_cast<WPARAM>(look->dc()), 0);
    GdiFlush();
    const uint32_t* p = look->bits();
    const size_t n = static_cast<size_t>(width) * height;
    const bool untouched = std::any_of(p, p + n, [](uint32_t px) { return (px & 0xFFFFFF) == kUntouched; });
    if (untouched) {
        // Nothing drawn: the bar paints only through BeginPaint. Partly drawn: its look depends on
        // what lay beneath. Either way it keeps painting itself.
        lookUnsupported_ = true;
        return false;
    }
    look_ = std::move(look);
    return true;
}

void ScrollBar::SetEnabled(bool on) {
    Control::SetEnabled(on);
    sync();
}

void ScrollBar::keepValueInRange() {
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (value_ < lo || value_ > hi) SetValue(std::clamp<int>(value_, lo, hi));
}

void ScrollBar::SetMin(long v) {
    min_ = ToShort(v);
    sync();
    keepValueInRange();
}

void ScrollBar::SetMax(long v) {
    max_ = ToShort(v);
    sync();
    keepValueInRange();
}

void ScrollBar::SetValue(long v) {
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    const int16_t next = static_cast<int16_t>(std::clamp<long>(v, lo, hi));
    if (next == value_) return;
    value_ = next;
    sync();
    if (Change) Change();
}

void ScrollBar::onScroll(int code) {
    const long dir = max_ >= min_ ? 1 : -1;  // a reversed bar counts down as its box moves on
    long v = value_;
    switch (code) {
        case SB_LINEUP: v -= small_ * dir; break;
        case SB_LINEDOWN: v += small_ * dir; break;
        case SB_PAGEUP: v -= large_ * dir; break;
        case SB_PAGEDOWN: v += large_ * dir; break;
        case SB_TOP: v = min_; break;
        case SB_BOTTOM: v = max_; break;
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(hWnd(), SB_CTL, &si);
            v = min_ + si.nTrackPos * dir;
            break;
        }
        default: return;  // the box follows the drag by itself; the value changes when it is let go
    }
    SetValue(v);
    sync();
}

// ---- PictureBox ----

PictureBox::PictureBox(Form& form, const ControlSpec& design, Container* container)
    : Control(form, design, container), Surface(design.scale, design.back, design.fore, design.autoRedraw) {}

void PictureBox::applyArt() {
    if (design_.pictureId) SetPicture(LoadPictureResource(design_.pictureId, form_.Dpi()));
}

void PictureBox::dpiChanged() {
    Control::dpiChanged();
    applyArt();
}

void PictureBox::build(int x, int y, int w, int h) {
    const DWORD ex = (design_.border == BoxBorder::FixedSingle ? WS_EX_CLIENTEDGE : 0) | WS_EX_CONTROLPARENT;
    createOwn(ex, WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, L"", x, y, w, h, parentWindow(),
              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)));
    if (!hWnd()) return;
    RECT rc;
    GetClientRect(hWnd(), &rc);
    fitImage(rc.right, rc.bottom);
    applyArt();
}

void PictureBox::mouse(std::function<void(int, int, float, float)>& event, int button, LPARAM lp) {
    if (!event) return;
    const int shift = ((GetKeyState(VK_SHIFT) & 0x8000) ? kShiftMask : 0) |
                      ((GetKeyState(VK_CONTROL) & 0x8000) ? kCtrlMask : 0) | ((GetKeyState(VK_MENU) & 0x8000) ? kAltMask : 0);
    // Positions outside the box, negative ones included, arrive while the box holds the mouse.
    event(button, shift, static_cast<float>(GET_X_LPARAM(lp) / pixelsPerUnitX()),
          static_cast<float>(GET_Y_LPARAM(lp) / pixelsPerUnitY()));
}

namespace {
// The buttons a mouse message says are held, as bits.
int HeldButtons(WPARAM wp) {
    return ((wp & MK_LBUTTON) ? kLeftButton : 0) | ((wp & MK_RBUTTON) ? kRightButton : 0) |
           ((wp & MK_MBUTTON) ? kMiddleButton : 0);
}

// The button a press, a double click or a release is of.
int ButtonOf(UINT msg) {
    switch (msg) {
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: return kLeftButton;
        case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP: return kRightButton;
        default: return kMiddleButton;
    }
}
}  // namespace

LRESULT PictureBox::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_SIZE: fitImage(LOWORD(lp), HIWORD(lp)); return 0;
        case WM_SETCURSOR: return onSetCursor(lp) ? TRUE : defaultProc(msg, wp, lp);
        // The second press of a quick double click is a press like any other.
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: onButtonDown(ButtonOf(msg), lp); return 0;
        case WM_MOUSEMOVE: onMouseMove(wp, lp); return 0;
        case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: onButtonUp(ButtonOf(msg), wp, lp); return 0;
        case WM_CAPTURECHANGED: onCaptureChanged(reinterpret_cast<HWND>(lp)); return 0;
        // Controls inside the box report to their form.
        default: return IsControlReport(msg) ? form_.onControlReport(msg, wp, lp) : defaultProc(msg, wp, lp);
    }
}

bool PictureBox::onSetCursor(LPARAM lp) {
    if (design_.mousePointer != kCrossPointer || LOWORD(lp) != HTCLIENT) return false;
    SetCursor(LoadCursorW(nullptr, IDC_CROSS));
    return true;
}

void PictureBox::onButtonDown(int button, LPARAM lp) {
    pressed_ |= button;
    lastPoint_ = lp;
    SetCapture(hWnd());
    mouse(MouseDown, button, lp);
}

void PictureBox::onMouseMove(WPARAM wp, LPARAM lp) {
    // Buttons held since a press somewhere else (a title bar, another program) are no drag of ours.
    if (pressed_) lastPoint_ = lp;
    mouse(MouseMove, pressed_ ? HeldButtons(wp) : 0, lp);
}

void PictureBox::onButtonUp(int button, WPARAM wp, LPARAM lp) {
    const bool ours = (pressed_ & button) != 0;
    pressed_ &= ~button;
    if (ours) mouse(MouseUp, button, lp);
    if (!HeldButtons(wp) && GetCapture() == hWnd()) ReleaseCapture();
    if (ours && button == kLeftButton && Click) Click();
}

void PictureBox::onCaptureChanged(HWND taker) {
    // The release will not come here (a message box, another window took the mouse, Alt+Tab): each
    // button held ends as released where the box last saw the pointer.
    if (taker == hWnd()) return;
    for (int button : {kLeftButton, kRightButton, kMiddleButton})
        if (pressed_ & button) {
            pressed_ &= ~button;
            mouse(MouseUp, button, lastPoint_);
        }
}

void PictureBox::LetGoOfTheMouse() {
    pressed_ = 0;
    if (hWnd() && GetCapture() == hWnd()) ReleaseCapture();
}

// ---- Timer ----

Timer::Timer(Form& form, const ControlSpec& design)
    : form_(form), id_(ids::kFirstTimer + form.timers_.size()), interval_(design.interval), enabled_(design.enabled) {
    form.timers_.push_back(this);
}

Timer::~Timer() {
    stop();
    std::erase(form_.timers_, this);
}

void Timer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    sync();
}

void Timer::sync() {
    if (!form_.hWnd() || !form_.IsLoaded()) return;
    if (enabled_ && interval_ > 0)
        SetTimer(form_.hWnd(), id_, static_cast<UINT>(interval_), nullptr);
    else
        KillTimer(form_.hWnd(), id_);
}

void Timer::stop() {
    if (form_.hWnd()) KillTimer(form_.hWnd(), id_);
}

Timer::Hold::Hold(Timer& timer) : timer_(timer) { ++timer_.holds_; }

Timer::Hold::~Hold() {
    if (--timer_.holds_ > 0 || !std::exchange(timer_.due_, false)) return;
    if (timer_.form_.hWnd()) PostMessageW(timer_.form_.hWnd(), WM_TIMER, timer_.id_, 0);
}

void Timer::onTick() {
    if (!enabled_ || !TimerEvent) return;
    if (holds_) {
        due_ = true;
        return;
    }
    if (ticking_) return;
    // Not re-entered: a nested tick would run the handler again on state it is halfway through.
    struct Ticking {
        bool& flag;
        explicit Ticking(bool& f) : flag(f) { flag = true; }
        ~Ticking() { flag = false; }
    } ticking(ticking_);
    TimerEvent();
}

// ---- MenuItem ----

MenuItem::MenuItem(Form& form, const MenuSpec& design)
    : form_(form), design_(design), id_(ids::kFirstMenuItem + static_cast<int>(form.menus_.size())), enabled_(design.enabled) {
    form.menus_.push_back(this);
}

void MenuItem::SetEnabled(bool on) {
    enabled_ = on;
    if (form_.menuBar_) {
        EnableMenuItem(form_.menuBar_, static_cast<UINT>(id_), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        if (form_.hWnd()) DrawMenuBar(form_.hWnd());
    }
}

}  // namespace platform
