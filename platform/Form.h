#pragma once
// Forms: top-level windows built from their designs with their menus, loaded and unloaded by type.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Design.h"
#include "Surface.h"
#include "Window.h"
#include "WindowIcons.h"

namespace platform {

class Control;
class MenuItem;
class Timer;

// What a control tells the window it sits in: commands, scrolls, owner drawing, colours and
// notifications. A form acts on them; a picture box hands those of the controls inside it to its form.
bool IsControlReport(UINT msg);

// The program's other forms held still while a modal window of ours is up: every form that takes
// input now, but `except`, is disabled. They get their input back before the modal window goes,
// so that the system, looking for a window to activate in its place, finds its owner.
class ModalScope {
public:
    explicit ModalScope(HWND except);
    ~ModalScope() { Release(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    void Release();

private:
    std::vector<HWND> disabled_;
};

// How Show shows a form, and what WindowState gives.
inline constexpr int kModeless = 0, kModal = 1;
inline constexpr int kNormal = 0, kMinimized = 1, kMaximized = 2;
// The keys held in a mouse event's `shift`, as bits.
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// The form the user works in, which owns what it opens: the active form, else the top-most form on
// the screen that takes input; nullptr when there is none.
HWND WorkingForm();

// A top-level window built afresh from its stored layout at each load. It lays itself out at the DPI
// of the monitor it is on, and again when that changes.
class Form : public Window, public Surface {
public:
    explicit Form(const FormSpec& design);
    ~Form() override;

    // Show modeless or modal: a modal show returns once the form has been unloaded, and meanwhile
    // the other forms take no input while events keep running. A modeless form is independent of
    // the others; a modal one is owned by the form the user works in, so it stands above it and
    // gives the foreground back to it when it goes. A form that goes while active, without an
    // owner, hands activation to another form of ours, never to another program.
    void Show(int modal = kModeless);
    void Hide();
    // QueryUnload, then Unload, then the window goes. Safe from inside the form's own handlers.
    void Unload();
    bool IsLoaded() const { return loaded_; }

    std::wstring Caption() const;
    void SetCaption(const std::wstring& text);
    bool Visible() const;
    bool Enabled() const;
    int WindowState() const;  // kNormal, kMinimized or kMaximized
    // Outer place and size, always in twips, at the window's DPI.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top, double width, double height);
    // The DPI the window is laid out at.
    int Dpi() const { return dpi_; }
    // The outer size in pixels that gives this window a client area of `client` pixels, by the system's
    // frame rule for its style at its DPI.
    SIZE OuterSizeFor(SIZE client) const;

    // Events the concrete forms override.
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}
    virtual void Form_Click() {}
    // The mouse wheel, by whole notches (a fine wheel's smaller steps are added up until they make
    // one); positive towards the end: a wheel turned towards the user, or tilted to the right.
    // `horizontal` for a tilt or a sideways wheel; `shift` as for the mouse events.
    virtual void Form_MouseWheel(int /*notches*/, int /*shift*/, bool /*horizontal*/) {}

    // Builds the window hidden, with its menu and controls. Called once, by Load<F>().
    void create();
    // Destroys the window without raising any event: the end of the program.
    void discard();
    void setRetire(std::function<void()> retire) { retire_ = std::move(retire); }

    // Container
    HWND containerWindow() const override { return hWnd(); }
    double twipsPerPixel() const override { return 1440.0 / dpi_; }

    const std::vector<Control*>& controls() const { return controls_; }

protected:
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    friend class Control;
    friend class MenuItem;
    friend class Timer;
    friend class PictureBox;
    // The messages IsControlReport names, from whichever window they reached.
    LRESULT onControlReport(UINT msg, WPARAM wp, LPARAM lp);
    // The steps of create(): the menu bar from the menu entries, the window placed at its DPI, the controls.
    void buildMenuBar();
    void createWindow();
    // Where the window opens, from its stored top-left and its outer size in pixels.
    RECT openingPlace(POINT stored, SIZE size) const;
    // Brings the window back within reach when the monitors changed and its title bar is on none.
    void keepOnTheScreen();
    void createControls();
    // A modal show's owner, made once; activation handed on as an unowned form goes.
    void takeOwner();
    void passActivationOn();
    void createControl(Control* c);
    // The window's outer size as designed, at its DPI.
    SIZE designedOuterSize() const;
    // The messages onMessage hands on: a button, a menu entry, a control's notification; Enter's
    // default button; a timer's tick; a new client size (of `kind`, SIZE_MINIMIZED...); a DPI change;
    // the client area within a simulated frame; the focus on activation; the left button.
    void onCommand(int id, int code, HWND control);
    LRESULT onDefaultId() const;
    void onTimer(UINT_PTR id);
    void onSize(WPARAM kind, int width, int height);
    void onDpiChanged(WPARAM wp, LPARAM lp);
    void onLeftButton(bool down);
    LRESULT onNcCalcSize(WPARAM wp, LPARAM lp);
    bool refocusOnActivate(WPARAM wp);
    void onWheel(int delta, WPARAM keys, bool horizontal);
    Control* controlById(int id) const;
    Control* controlByHwnd(HWND h) const;
    void release();
    void raiseResize();
    int toPixels(double twips) const;
    DWORD style() const;
    DWORD exStyle() const;
    // The design's decorations at the window's DPI: the picture and the icons.
    void applyArt();
    // WM_DPICHANGED: the controls, their fonts and the art at the new DPI, the window in `suggested`.
    void changeDpi(int dpi, const RECT& suggested);

    const FormSpec& design_;
    HWND focused_ = nullptr;  // the control that had the focus last, given it back on activation
    ModalScope* modal_ = nullptr;  // while shown modal: the forms it holds still
    bool loaded_ = false;
    bool shownOnce_ = false;
    bool clickArmed_ = false;
    bool clientMoved_ = false;  // within the frame, since the last WM_SIZE
    int wheelRest_[2] = {0, 0};  // what a fine wheel turned short of a notch, up and down, and across
    int resizeRaised_ = 0;
    // The client size the last Resize laid the form out for; zero while minimized.
    SIZE laidOutFor_{};
    int dpi_;
    RECT dpiSuggested_{};  // a DPI change's place, told while away for a capture
    std::vector<Control*> controls_;
    std::vector<MenuItem*> menus_;
    std::vector<Timer*> timers_;
    HMENU menuBar_ = nullptr;
    WindowIcons icons_;  // destroyed after the window
    std::function<void()> retire_;
};

// Forms that are loaded now, in the order they were loaded.
const std::vector<Form*>& LoadedForms();

// Routes one message as the forms expect it: Tab, Enter and Esc through IsDialogMessage.
void DispatchFormMessage(MSG& msg);
// Ends the program: every form goes at once, without raising its events; timers stop.
void EndProgram();
bool ProgramEnded();

// Unloaded forms wait here until no handler of theirs can still be running.
void Retire(std::unique_ptr<Form> form);
void CollectUnloadedForms();

template <class F>
std::unique_ptr<F>& FormInstance() {
    static std::unique_ptr<F> instance;
    return instance;
}

// Load a form: build it, run its Load handler and leave it hidden; nothing if already loaded.
template <class F>
F& Load() {
    auto& slot = FormInstance<F>();
    if (!slot) {
        slot = std::make_unique<F>();
        slot->setRetire([] { Retire(std::move(FormInstance<F>())); });
        slot->create();
        slot->Form_Load();
    }
    return *slot;
}

// The form if it is loaded, else nullptr.
template <class F>
F* Loaded() {
    auto& slot = FormInstance<F>();
    return slot ? slot.get() : nullptr;
}

}  // namespace platform
