// Forms: top-level windows built from their designs with their menus, loaded and unloaded by type.
// Two ties run both ways and must: a form builds its controls and hands them their messages, while a
// control is built on its form (Controls.h); and commands, frame and DPI changes ask the off-screen
// engine whether a capture has the main window away (OffScreen.h), while that engine runs messages
// through the forms. Run-time services stand above; nothing here calls them.
#include "Form.h"

#include <algorithm>

#include "Controls.h"
#include "Metrics.h"
#include "Numbers.h"
#include "OffScreen.h"
#include "Screen.h"
#include "SystemFunction.h"
#include "resources/WindowIds.h"

namespace platform {
namespace {
std::vector<Form*> loadedForms;
std::vector<std::unique_ptr<Form>> retired;
bool ended = false;

void DisableTransitions(HWND hwnd) {
    // On composited desktops a hidden window fades out; a capture must not wait for, or catch, that.
    using SetAttr = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static const auto set = SystemFunction<SetAttr>(L"dwmapi.dll", "DwmSetWindowAttribute");
    if (!set) return;
    BOOL disable = TRUE;
    const DWORD kTransitionsForceDisabled = 3;
    set(hwnd, kTransitionsForceDisabled, &disable, sizeof(disable));
}
}  // namespace

bool IsControlReport(UINT msg) {
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_DRAWITEM:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            return true;
        default:
            return false;
    }
}

const std::vector<Form*>& LoadedForms() { return loadedForms; }

namespace {
Form* LoadedForm(HWND h) {
    for (Form* f : loadedForms)
        if (h && f->hWnd() == h) return f;
    return nullptr;
}

// The top-most window of this thread on the screen that takes input and is owned, directly or
// through others, by `owner`: the modal form or message box a disabled form waits for.
HWND EnabledPopupOf(HWND owner) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindowThreadProcessId(w, nullptr) != GetCurrentThreadId() || !IsWindowVisible(w) || !IsWindowEnabled(w))
            continue;
        for (HWND o = GetWindow(w, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
            if (o == owner) return w;
    }
    return nullptr;
}
}  // namespace

HWND WorkingForm() {
    const HWND active = GetActiveWindow();
    if (LoadedForm(active) && IsWindowVisible(active) && IsWindowEnabled(active)) return active;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (LoadedForm(w) && IsWindowVisible(w) && IsWindowEnabled(w)) return w;
    return nullptr;
}

ModalScope::ModalScope(HWND except) {
    for (Form* f : loadedForms)
        if (f->hWnd() && f->hWnd() != except && IsWindowEnabled(f->hWnd())) {
            EnableWindow(f->hWnd(), FALSE);
            disabled_.push_back(f->hWnd());
        }
}

void ModalScope::Release() {
    for (HWND h : std::exchange(disabled_, {}))
        if (IsWindow(h)) EnableWindow(h, TRUE);
}

void Retire(std::unique_ptr<Form> form) {
    if (form) retired.push_back(std::move(form));
}

void CollectUnloadedForms() {
    if (HandlerDepth() == 0) retired.clear();
}

void DispatchFormMessage(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && LoadedForm(root) && IsDialogMessageW(root, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void EndProgram() {
    ended = true;
    // Newest first, so a modal form goes before the form that waits for it.
    std::vector<Form*> forms(loadedForms.rbegin(), loadedForms.rend());
    for (Form* f : forms) f->discard();
    PostQuitMessage(0);
}

bool ProgramEnded() { return ended; }

Form::Form(const FormSpec& design)
    : Surface(design.scale, design.back, design.fore, design.autoRedraw), design_(design), dpi_(SystemDpi()) {}

Form::~Form() {
    loaded_ = false;
    std::erase(loadedForms, this);
    destroyWindow();
    if (menuBar_ && !IsMenu(menuBar_)) menuBar_ = nullptr;
}

int Form::toPixels(double twips) const { return static_cast<int>(RoundEven(twips / twipsPerPixel())); }

DWORD Form::style() const {
    switch (design_.border) {
        case FormBorder::Sizable: return WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
        case FormBorder::FixedDialog: return WS_CLIPCHILDREN | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        case FormBorder::SizableNoMinMax:
            return WS_CLIPCHILDREN | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    }
    return WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
}

DWORD Form::exStyle() const {
    return WS_EX_CONTROLPARENT | (design_.border == FormBorder::FixedDialog ? WS_EX_DLGMODALFRAME : 0);
}

SIZE Form::OuterSizeFor(SIZE client) const {
    return platform::OuterSizeFor(client, style(), exStyle(), menuBar_ != nullptr, dpi_);
}

void Form::create() {
    buildMenuBar();
    createWindow();
    if (!hWnd()) return;
    DisableTransitions(hWnd());
    const RECT rc = ClientRect(hWnd());
    fitImage(rc.right, rc.bottom);
    applyArt();
    createControls();
    loaded_ = true;
    loadedForms.push_back(this);
    for (Timer* t : timers_) t->sync();
}

void Form::buildMenuBar() {
    if (menus_.empty()) return;
    menuBar_ = CreateMenu();
    HMENU popup = nullptr;
    for (size_t i = 0; i < menus_.size(); ++i) {
        const MenuSpec& m = menus_[i]->design();
        const bool parent = m.level == 0 && i + 1 < menus_.size() && menus_[i + 1]->design().level > 0;
        const UINT grey = m.enabled ? 0 : MF_GRAYED;
        if (m.level == 0 && parent) {
            popup = CreatePopupMenu();
            AppendMenuW(menuBar_, MF_POPUP | grey, reinterpret_cast<UINT_PTR>(popup), m.caption);
        } else if (m.level == 0) {
            popup = nullptr;
            AppendMenuW(menuBar_, MF_STRING | grey, menus_[i]->id(), m.caption);
        } else if (popup) {
            if (std::wstring(m.caption) == L"-")
                AppendMenuW(popup, MF_SEPARATOR, menus_[i]->id(), nullptr);
            else
                AppendMenuW(popup, MF_STRING | grey, menus_[i]->id(), m.caption);
        }
    }
}

SIZE Form::designedOuterSize() const {
    const SIZE design{toPixels(design_.place.width), toPixels(design_.place.height)};
    return design_.clientSize ? OuterSizeFor(design) : design;
}

void Form::createWindow() {
    // Placed at the system's DPI; a window that the system put on a monitor of another DPI is sized again
    // for that one.
    dpi_ = SystemDpi();
    SIZE size = designedOuterSize();
    // Independent of every other window: a modeless form may be covered by the main window and stays
    // on the screen when that is minimized. A modal show gives the form its owner (see Show).
    const POINT stored{toPixels(design_.place.left), toPixels(design_.place.top)};
    const RECT place = openingPlace(stored, size);
    createOwn(exStyle(), style(), design_.caption, place.left, place.top, size.cx, size.cy, nullptr, menuBar_);
    if (!hWnd()) return;
    if (const int dpi = WindowDpi(hWnd()); dpi != dpi_) {
        dpi_ = dpi;
        size = designedOuterSize();
        const RECT sized = openingPlace(stored, size);
        SetWindowPos(hWnd(), nullptr, sized.left, sized.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

RECT Form::openingPlace(POINT stored, SIZE size) const {
    const RECT place{stored.x, stored.y, stored.x + size.cx, stored.y + size.cy};
    // The first form is the main window, at its stored place unless nothing of it could be reached.
    // Every other form opens on the monitor the main window is on, where the user works: the one
    // the system takes for the primary may be switched off.
    const Form* main = loadedForms.empty() ? nullptr : loadedForms.front();
    return main && main != this && main->hWnd() ? OnTheMonitorOf(main->hWnd(), place) : WithinReach(place);
}

void Form::takeOwner() {
    if (GetWindow(hWnd(), GW_OWNER)) return;
    // The form the user works in (the first form, when none is on the screen), so that the modal form
    // always stands above the forms it holds still. A pop-up, as dialogs are: the frame is the same,
    // and some systems (Wine) keep only pop-ups above their owners and hand activation back to them.
    HWND owner = WorkingForm();
    if (owner == hWnd()) owner = nullptr;
    if (!owner && !loadedForms.empty() && loadedForms.front() != this) owner = loadedForms.front()->hWnd();
    if (!owner) return;
    SetWindowLongPtrW(hWnd(), GWL_STYLE, GetWindowLongPtrW(hWnd(), GWL_STYLE) | WS_POPUP);
    SetWindowLongPtrW(hWnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    SetWindowPos(hWnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Form::passActivationOn() {
    const HWND me = hWnd();
    if (!me || GetActiveWindow() != me || GetWindow(me, GW_OWNER)) return;
    // A window without an owner that goes while active: the system would activate whatever window
    // stands next, another program's as likely as ours. The form the user works in takes it.
    const bool foreground = GetForegroundWindow() == me;
    HWND next = nullptr;
    for (Form* f : loadedForms)
        if (f != this && f->hWnd() && IsWindowVisible(f->hWnd()) && !IsIconic(f->hWnd())) {
            next = IsWindowEnabled(f->hWnd()) ? f->hWnd() : EnabledPopupOf(f->hWnd());
            if (next) break;
        }
    if (!next) return;
    if (foreground)
        SetForegroundWindow(next);
    else
        SetActiveWindow(next);
}

void Form::keepOnTheScreen() {
    // Minimized windows stand beyond every monitor on purpose.
    if (!hWnd() || IsIconic(hWnd())) return;
    const RECT r = OuterRect(hWnd());
    const RECT kept = WithinReach(r);
    if (!EqualRect(&kept, &r))
        SetWindowPos(hWnd(), nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::createControls() {
    // Z-order is tab order; a control inside another is built after its container.
    std::vector<Control*> order = controls_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->design().tabIndex < b->design().tabIndex; });
    for (Control* c : order) createControl(c);
}

void Form::applyArt() {
    // The icons at the sizes the system shows them at this DPI.
    icons_.set(hWnd(), SystemMetric(SM_CXICON, dpi_), SystemMetric(SM_CXSMICON, dpi_));
    if (design_.pictureId) SetPicture(LoadPictureResource(design_.pictureId, dpi_));
}

void Form::changeDpi(int dpi, const RECT& suggested) {
    if (dpi <= 0) return;
    dpi_ = dpi;
    for (Control* c : controls_) c->dpiChanged();
    applyArt();
    const int before = resizeRaised_;
    SetWindowPos(hWnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Laid out again even when the window kept its size in pixels: the controls' sizes did change.
    if (resizeRaised_ == before && loaded_ && IsWindowVisible(hWnd())) raiseResize();
}

void Form::createControl(Control* c) {
    if (c->hWnd()) return;
    if (Control* holder = c->holder()) createControl(holder);
    c->create();
}

Control* Form::controlById(int id) const {
    for (Control* c : controls_)
        if (c->id() == id) return c;
    return nullptr;
}

Control* Form::controlByHwnd(HWND h) const {
    for (Control* c : controls_)
        if (c->hWnd() == h) return c;
    return nullptr;
}

void Form::raiseResize() {
    ++resizeRaised_;
    const RECT client = ClientRect(hWnd());
    laidOutFor_ = IsIconic(hWnd()) ? SIZE{} : SIZE{client.right, client.bottom};
    Form_Resize();
}

void Form::Show(int modal) {
    if (!loaded_ || !hWnd()) return;
    const int before = resizeRaised_;
    const bool wasVisible = IsWindowVisible(hWnd());
    if (modal == kModal) takeOwner();
    // The first showing lays the form out while it is still off the screen: its controls move and
    // take their ranges without painting, and the form paints once, laid out, when it shows.
    if (!shownOnce_ && !wasVisible) raiseResize();
    // A hidden form comes back as it went, minimized or not (a capture hides and shows the main
    // window); a minimized one that was on the screen already is restored for the user to see.
    ShowWindow(hWnd(), wasVisible && IsIconic(hWnd()) ? SW_RESTORE : SW_SHOW);
    // Showing a form that is already on the screen brings it to the front, where the user sees it,
    // with what it owns above it. A form that waits for a modal window of its own passes the
    // activation on to that window, which the user has to answer first.
    if (wasVisible) {
        SetWindowPos(hWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (HWND take = IsWindowEnabled(hWnd()) ? hWnd() : EnabledPopupOf(hWnd())) SetActiveWindow(take);
    }
    if (!shownOnce_) {
        shownOnce_ = true;
        if (resizeRaised_ == before) raiseResize();
        HWND first = GetNextDlgTabItem(hWnd(), nullptr, FALSE);
        if (first) ::SetFocus(first);
    }
    if (modal == kModeless) return;

    ModalScope scope(hWnd());
    modal_ = &scope;
    MSG msg;
    while (loaded_ && !ProgramEnded()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchFormMessage(msg);
    }
    modal_ = nullptr;
}

void Form::Hide() {
    if (!hWnd()) return;
    passActivationOn();
    ShowWindow(hWnd(), SW_HIDE);
}

void Form::Unload() {
    if (!loaded_) return;
    int cancel = 0;
    Form_QueryUnload(cancel, 1);
    if (cancel || !loaded_) return;
    Form_Unload(cancel);
    if (cancel || !loaded_) return;
    release();
}

void Form::release() {
    loaded_ = false;
    for (Timer* t : timers_) t->stop();
    std::erase(loadedForms, this);
    // The forms a modal show held still take input again before the window goes: the system then
    // activates the owner in its place, not another program's window.
    if (ModalScope* scope = std::exchange(modal_, nullptr)) scope->Release();
    passActivationOn();
    destroyWindow();
    icons_.release();
    if (retire_) std::exchange(retire_, nullptr)();
}

void Form::discard() {
    if (!loaded_) return;
    release();
}

std::wstring Form::Caption() const {
    return hWnd() ? windowText() : design_.caption;
}

void Form::SetCaption(const std::wstring& text) {
    if (hWnd()) SetWindowTextW(hWnd(), text.c_str());
}

bool Form::Visible() const { return hWnd() && IsWindowVisible(hWnd()); }
bool Form::Enabled() const { return hWnd() && IsWindowEnabled(hWnd()); }

int Form::WindowState() const {
    if (!hWnd()) return 0;
    return IsIconic(hWnd()) ? kMinimized : IsZoomed(hWnd()) ? kMaximized : kNormal;
}

double Form::Left() const { return OuterRect(hWnd()).left * twipsPerPixel(); }
double Form::Top() const { return OuterRect(hWnd()).top * twipsPerPixel(); }
double Form::Width() const {
    const RECT r = OuterRect(hWnd());
    return (r.right - r.left) * twipsPerPixel();
}
double Form::Height() const {
    const RECT r = OuterRect(hWnd());
    return (r.bottom - r.top) * twipsPerPixel();
}

void Form::Move(double left, double top, double width, double height) {
    if (!hWnd()) return;
    SetWindowPos(hWnd(), nullptr, toPixels(left), toPixels(top), std::max(0, toPixels(width)),
                 std::max(0, toPixels(height)), SWP_NOZORDER | SWP_NOACTIVATE);
}
void Form::SetLeft(double twips) { Move(twips, Top(), Width(), Height()); }
void Form::SetTop(double twips) { Move(Left(), twips, Width(), Height()); }
void Form::SetWidth(double twips) { Move(Left(), Top(), twips, Height()); }
void Form::SetHeight(double twips) { Move(Left(), Top(), Width(), twips); }

static_assert(IDOK <= ids::kLastDialogCommand && IDCANCEL <= ids::kLastDialogCommand);

void Form::onCommand(int id, int code, HWND control) {
    // What the user asked for while a capture has the windows away waits for its end.
    if (OffScreen::UnderWay() && (!control || code == BN_CLICKED))
        return OffScreen::Defer(hWnd(), MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
    // A control's report names it; Enter, Esc and a menu entry come with none, from id ranges of
    // their own (resources/WindowIds.h).
    if (control) {
        if (Control* c = controlById(id)) c->onCommand(code);
        return;
    }
    if (id == IDCANCEL || id == IDOK) {  // Esc, or Enter with no default button
        for (Control* c : controls_)
            if (auto* b = dynamic_cast<CommandButton*>(c);
                b && (id == IDCANCEL ? b->isCancel() : b->isDefault()) && b->Visible() && b->Enabled()) {
                if (b->Click) b->Click();
                break;
            }
        return;
    }
    for (MenuItem* m : menus_)
        if (m->id() == id && m->Enabled()) {
            if (m->Click) m->Click();
            break;
        }
}

LRESULT Form::onDefaultId() const {
    // As in any dialog, Enter presses the button that has the focus, else the default one.
    if (auto* focused = dynamic_cast<CommandButton*>(controlByHwnd(GetFocus())))
        return MAKELRESULT(focused->id(), DC_HASDEFID);
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->isDefault()) return MAKELRESULT(b->id(), DC_HASDEFID);
    return 0;
}

void Form::onTimer(UINT_PTR id) {
    for (Timer* t : timers_)
        if (t->id() == id) {
            t->onTick();
            break;
        }
}

LRESULT Form::onNcCalcSize(WPARAM wp, LPARAM lp) {
    // A capture's change of window region keeps the frame: the client area stays where it is, and
    // the system does not measure the menu bar again (a millisecond each way under Wine).
    if (wp && OffScreen::UnderWay()) {
        RECT& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0];
        RECT window{}, client{};
        const HWND parent = GetAncestor(hWnd(), GA_PARENT);
        if (GetWindowRect(hWnd(), &window) && GetClientRect(hWnd(), &client)) {
            MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&window), 2);
            MapWindowPoints(hWnd(), parent, reinterpret_cast<POINT*>(&client), 2);
            if (EqualRect(&proposed, &window)) {
                proposed = client;
                return 0;
            }
        }
    }
    auto* sizes = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
    const RECT window = wp ? sizes->rgrc[0] : RECT{}, oldWindow = wp ? sizes->rgrc[1] : RECT{},
               oldClient = wp ? sizes->rgrc[2] : RECT{};
    const LRESULT result = defaultProc(WM_NCCALCSIZE, wp, lp);
    if (!wp) return result;
    RECT& client = sizes->rgrc[0];
    if (FramesSimulated()) {
        // The frame of the system being stood in for, round the client area the real frame left.
        const RECT extra = SimulatedFrameExtra(style(), exStyle(), menuBar_ != nullptr, dpi_);
        client.left += extra.left;
        client.top += extra.top;
        client.right = std::max(client.left, client.right - extra.right);
        client.bottom = std::max(client.top, client.bottom - extra.bottom);
    }
    // The menu bar took another number of rows, so the client area moved within the frame. Wine
    // moves the client's pixels with it, but not the painting still owed there: a size that came
    // before the last one was painted would leave a piece of the old picture behind.
    if (client.left - window.left != oldClient.left - oldWindow.left ||
        client.top - window.top != oldClient.top - oldWindow.top)
        clientMoved_ = true;
    return result;
}

bool Form::refocusOnActivate(WPARAM wp) {
    // Hidden and shown again, or back from a dialog or a message box: the control that had the
    // focus gets it again, not the form itself.
    if (LOWORD(wp) == WA_INACTIVE || HIWORD(wp) || !focused_ || !IsWindow(focused_) || !IsChild(hWnd(), focused_) ||
        !IsWindowVisible(focused_) || !IsWindowEnabled(focused_))
        return false;
    ::SetFocus(focused_);
    return true;
}

LRESULT Form::onControlReport(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            onCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lp);
            if (Control* c = controlByHwnd(header->hwndFrom)) return c->onNotify(*header);
            return defaultProc(msg, wp, lp);
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (Control* c = controlByHwnd(reinterpret_cast<HWND>(lp))) c->onScroll(LOWORD(wp));
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (Control* c = controlByHwnd(item->hwndItem); c && c->onDrawItem(*item)) return TRUE;
            return defaultProc(msg, wp, lp);
        }
        default:  // WM_CTLCOLOR*
            if (Control* c = controlByHwnd(reinterpret_cast<HWND>(lp)))
                if (LRESULT brush = c->onColour(reinterpret_cast<HDC>(wp))) return brush;
            return defaultProc(msg, wp, lp);
    }
}

LRESULT Form::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (IsControlReport(msg)) return onControlReport(msg, wp, lp);
    switch (msg) {
        case DM_GETDEFID: return onDefaultId();
        case WM_TIMER: onTimer(wp); return 0;
        case WM_SIZE: onSize(wp, LOWORD(lp), HIWORD(lp)); return 0;
        // A monitor went or changed: a window left on none is brought to one that exists.
        case WM_DISPLAYCHANGE:
            Screen::DisplayChanged();
            keepOnTheScreen();
            return defaultProc(msg, wp, lp);
        case kDpiChanged: onDpiChanged(wp, lp); return 0;
        case WM_NCCALCSIZE: return onNcCalcSize(wp, lp);
        // A frame nobody can see; the window comes back with it, drawn back or drawn whole.
        case WM_NCPAINT: return OffScreen::IsAway(hWnd()) ? 0 : defaultProc(msg, wp, lp);
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;  // painting covers the whole client area
        case WM_ACTIVATE: return refocusOnActivate(wp) ? 0 : defaultProc(msg, wp, lp);
        case WM_CLOSE: Unload(); return 0;
        // Sent to the window under the pointer (or with the focus), which hands it on to its parent
        // unless it scrolls by it itself.
        case WM_MOUSEWHEEL: onWheel(GET_WHEEL_DELTA_WPARAM(wp), wp, false); return 0;
        case WM_MOUSEHWHEEL: onWheel(GET_WHEEL_DELTA_WPARAM(wp), wp, true); return 0;
        case WM_LBUTTONDOWN: onLeftButton(true); return 0;
        case WM_LBUTTONUP: onLeftButton(false); return 0;
        default: return defaultProc(msg, wp, lp);
    }
}

void Form::onSize(WPARAM kind, int width, int height) {
    // Painted whole once the client area has moved within the frame (see onNcCalcSize).
    if (std::exchange(clientMoved_, false)) RedrawWindow(hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // A minimized window has no client area; its image waits for the restore.
    if (kind != SIZE_MINIMIZED) fitImage(width, height);
    // Only a real change of size: showing the form may repeat the size it was laid out for.
    if (loaded_ && IsWindowVisible(hWnd()) &&
        (kind == SIZE_MINIMIZED ? laidOutFor_.cx || laidOutFor_.cy
                                : width != laidOutFor_.cx || height != laidOutFor_.cy))
        raiseResize();
}

void Form::onDpiChanged(WPARAM wp, LPARAM lp) {
    // Away from the screen for a capture, the window comes back where it was, and then takes the new
    // DPI: told again once it is back, with the place the system suggested kept here.
    if (OffScreen::IsAway(hWnd())) {
        dpiSuggested_ = *reinterpret_cast<const RECT*>(lp);
        OffScreen::PostWhenBack(hWnd(), kDpiChanged, wp, 0);
        return;
    }
    changeDpi(HIWORD(wp), lp ? *reinterpret_cast<const RECT*>(lp) : dpiSuggested_);
}

void Form::onLeftButton(bool down) {
    // A click is a press and a release on the client area, in that order.
    if (down)
        clickArmed_ = true;
    else if (std::exchange(clickArmed_, false))
        Form_Click();
}

void Form::onWheel(int delta, WPARAM keys, bool horizontal) {
    // A wheel turned away from the user gives a positive delta, tilted right too; a notch is
    // WHEEL_DELTA. A turn the other way starts counting afresh.
    const int towardsEnd = horizontal ? delta : -delta;
    int& rest = wheelRest_[horizontal ? 1 : 0];
    if ((rest < 0 && towardsEnd > 0) || (rest > 0 && towardsEnd < 0)) rest = 0;
    rest += towardsEnd;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    if (!notches) return;
    const int shift = ((GET_KEYSTATE_WPARAM(keys) & MK_SHIFT) ? kShiftMask : 0) |
                      ((GET_KEYSTATE_WPARAM(keys) & MK_CONTROL) ? kCtrlMask : 0) |
                      ((GetKeyState(VK_MENU) & 0x8000) ? kAltMask : 0);
    Form_MouseWheel(notches, shift, horizontal);
}

}  // namespace platform
