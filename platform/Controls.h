#pragma once
// A form's controls: buttons, check boxes, labels, text boxes, scroll bars, picture boxes, timers, menus.
// Tied to Form.h both ways: a control is built on its form, registers with it and reads its DPI,
// and the form builds its controls and hands them their messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Form.h"
#include "Gdi.h"

namespace platform {

// A control on a form: a real child window, placed in its container's scale.
// Events are raised once per real change of a value, also when code made it, nested at once;
// never by Win32's own echo of a change we pushed.
class Control : public Window {
public:
    Control(Form& form, const ControlSpec& design, Container* container = nullptr);
    ~Control() override;

    Form& form() const { return form_; }
    const ControlSpec& design() const { return design_; }
    int id() const { return id_; }

    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);   // sizes below zero are held at zero
    void SetHeight(double v);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    const std::wstring& Tag() const { return tag_; }
    void SetTag(std::wstring t) { tag_ = std::move(t); }
    void SetFocus();

    // Raised through the form (WM_COMMAND, WM_NOTIFY, WM_?SCROLL, WM_CTLCOLOR*).
    virtual void onCommand(int /*code*/) {}
    virtual LRESULT onNotify(const NMHDR& /*header*/) { return 0; }
    virtual void onScroll(int /*code*/) {}
    LRESULT onColour(HDC dc);
    // WM_DRAWITEM for an owner-drawn control; false leaves it to Windows.
    virtual bool onDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

    // Called by the form once its own window exists.
    void create();
    // The form's DPI changed: what the design placed is placed again from its twips, what code set stays
    // in the container's units; the font follows the DPI.
    virtual void dpiChanged();
    // The form gives the focus back here when it is active again.
    void onFocus() override;
    HWND parentWindow() const;
    // The control this one sits in, if it sits in a control rather than the form.
    Control* holder() const { return dynamic_cast<Control*>(container_); }

protected:
    virtual void build(int x, int y, int w, int h) = 0;
    void applyFont();
    void place();
    Container& container() const { return container_ ? *container_ : form_; }

    Form& form_;
    const ControlSpec& design_;
    Container* container_;
    int id_;
    double left_, top_, width_, height_;
    // Which of left, top, width and height code has set since the load, as bits.
    enum PlaceSet : int { kLeftSet = 1, kTopSet = 2, kWidthSet = 4, kHeightSet = 8 };
    int setByCode_ = 0;
    // Sets one of left, top, width and height, notes it as set by code, and moves the window if it changed.
    void setPlace(double& field, double v, PlaceSet which);
    bool enabled_, visible_;
    std::wstring tag_;
    Font font_;
};

class CommandButton : public Control {
public:
    using Control::Control;
    std::function<void()> Click;
    std::wstring Caption() const;
    void SetCaption(const std::wstring& text);
    void onCommand(int code) override;
    bool isDefault() const { return design_.isDefault; }
    bool isCancel() const { return design_.isCancel; }
    // Gives the button the default button's look while it has the focus, or while the form's
    // default button is this one and no other push button has the focus; takes it away otherwise.
    void showDefaultLook();

protected:
    void build(int x, int y, int w, int h) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool looksDefault() const;
};

// A check box's values.
inline constexpr int kUnchecked = 0, kChecked = 1, kGrayed = 2;

class CheckBox : public Control {
public:
    CheckBox(Form& form, const ControlSpec& design, Container* container = nullptr);
    std::function<void()> Click;
    int Value() const { return value_; }
    void SetValue(int v);
    void onCommand(int code) override;

protected:
    void build(int x, int y, int w, int h) override;

private:
    int value_;
};

class Label : public Control {
public:
    using Control::Control;
    std::wstring Caption() const;

protected:
    void build(int x, int y, int w, int h) override;
};

class TextBox : public Control {
public:
    TextBox(Form& form, const ControlSpec& design, Container* container = nullptr);
    std::function<void()> Change;
    std::function<void(int16_t& keyAscii)> KeyPress;  // 0 discards the key
    const std::wstring& Text() const { return text_; }
    void SetText(const std::wstring& text);
    int MaxLength() const { return design_.maxLength; }
    void onCommand(int code) override;

protected:
    void build(int x, int y, int w, int h) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::wstring text_;
    int echo_ = 0;
};

// Min, Max (which may lie below Min, reversing the direction), Value, SmallChange and
// LargeChange are 16-bit. The value always lies between Min and Max; moving it raises Change.
class ScrollBar : public Control {
public:
    ScrollBar(Form& form, const ControlSpec& design, bool vertical, Container* container = nullptr);
    std::function<void()> Change;
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    int SmallChange() const { return small_; }
    int LargeChange() const { return large_; }
    void SetMin(long v);
    void SetMax(long v);
    void SetValue(long v);
    void SetSmallChange(long v) { small_ = ToShort(v); }
    void SetLargeChange(long v) { large_ = ToShort(v); }
    void SetEnabled(bool on) override;
    void onScroll(int code) override;

protected:
    void build(int x, int y, int w, int h) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static int16_t ToShort(long v);
    void sync();
    void paint();
    bool renderLook(int width, int height);
    void keepValueInRange();
    bool vertical_;
    int16_t min_, max_, value_, small_, large_;
    int arrowsOn_ = -1;  // what the arrows were last set to; -1 before the first time
    // How the bar last drew itself, while nothing that could change that has happened since: a
    // window shown again repaints its bars from here rather than drawing them afresh.
    std::unique_ptr<Bitmap> look_;
    bool lookUnsupported_ = false;  // the bar does not draw into a DC it is given
};

class VScrollBar : public ScrollBar {
public:
    VScrollBar(Form& form, const ControlSpec& design, Container* container = nullptr)
        : ScrollBar(form, design, true, container) {}
};
class HScrollBar : public ScrollBar {
public:
    HScrollBar(Form& form, const ControlSpec& design, Container* container = nullptr)
        : ScrollBar(form, design, false, container) {}
};

// A picture box: a window of our own that shows its persistent image, holds the mouse from a press
// to the release, and may contain other controls. Buttons count as held, and a release is raised,
// only for a press this box received: a release after a double click on a title bar is no drag.
// Should the mouse be taken away before the release, the release is raised at once, at the last
// position the box saw.
// The buttons in a mouse event's `button`, as bits.
inline constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

class PictureBox : public Control, public Surface {
public:
    PictureBox(Form& form, const ControlSpec& design, Container* container = nullptr);
    // (button, shift, x, y): the button, or on a move the buttons held; the keys held (kShiftMask...).
    std::function<void(int, int, float, float)> MouseDown, MouseMove, MouseUp;
    std::function<void()> Click;
    int MousePointer() const { return design_.mousePointer; }

    // Ends a drag under way without a release: its later moves report no button, its release
    // raises nothing, until the next press. A drag that loses the mouse otherwise ends as a release.
    void LetGoOfTheMouse();

    HWND containerWindow() const override { return hWnd(); }
    double twipsPerPixel() const override { return form_.twipsPerPixel(); }
    // The design's picture, in the rendering made for the form's DPI.
    void applyArt();
    void dpiChanged() override;

protected:
    void build(int x, int y, int w, int h) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void mouse(std::function<void(int, int, float, float)>& event, int button, LPARAM lp);
    // The messages onMessage hands on: the pointer's shape (true: set here), a press, a move, a
    // release, the mouse taken by `taker`.
    bool onSetCursor(LPARAM lp);
    void onButtonDown(int button, LPARAM lp);
    void onMouseMove(WPARAM wp, LPARAM lp);
    void onButtonUp(int button, WPARAM wp, LPARAM lp);
    void onCaptureChanged(HWND taker);
    int pressed_ = 0;     // buttons pressed on this box and not yet released
    LPARAM lastPoint_ = 0;  // where the box last saw the pointer during a drag
};

// A timer of a form: ticks every Interval milliseconds while enabled. A tick that falls due while
// the last one still runs (its handler ran pending events or showed a message box) is dropped.
class Timer {
public:
    Timer(Form& form, const ControlSpec& design);
    ~Timer();
    // While a hold lasts the timer's ticks wait: one that falls due meanwhile (however many did) is
    // taken once the last hold has ended, after the handler that is running then has returned.
    class Hold {
    public:
        explicit Hold(Timer& timer);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Timer& timer_;
    };
    std::function<void()> TimerEvent;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);  // enabling a running timer changes nothing
    int Interval() const { return interval_; }
    void onTick();
    UINT_PTR id() const { return id_; }
    // Starts or stops the Windows timer to match Enabled; stop() halts it for good (unload).
    void sync();
    void stop();

private:
    Form& form_;
    UINT_PTR id_;
    int interval_;
    bool enabled_;
    bool ticking_ = false;
    int holds_ = 0;
    bool due_ = false;  // a tick fell due during a hold
};

class MenuItem {
public:
    MenuItem(Form& form, const MenuSpec& design);
    std::function<void()> Click;
    const MenuSpec& design() const { return design_; }
    int id() const { return id_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    std::wstring Caption() const { return design_.caption; }

private:
    Form& form_;
    const MenuSpec& design_;
    int id_;
    bool enabled_;
};

}  // namespace platform
