#pragma once
// The design records of the program, its forms, controls and menus: places and sizes in twips,
// captions, fonts, colours.
#include "Colour.h"

// The tables of these records live in resources/.
namespace platform {

enum class ScaleMode { Twips, Pixels };
enum class FormBorder { Sizable, FixedDialog, SizableNoMinMax };
enum class BoxBorder { None, FixedSingle };
// A picture box's mouse pointer over its client area.
inline constexpr int kDefaultPointer = 0, kCrossPointer = 2;

struct FontSpec {
    const wchar_t* face = L"ＭＳ Ｐゴシック";
    double points = 9;
    bool bold = false;
    int charset = 128;
};

struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

inline constexpr Colour kWindowBackground = 0x80000005;
inline constexpr Colour kWindowText = 0x80000008;
inline constexpr Colour kButtonFace = 0x8000000F;
inline constexpr Colour kButtonText = 0x80000012;

struct FormSpec {
    const wchar_t* caption = L"";
    Place place;
    FormBorder border = FormBorder::Sizable;
    Colour back = kButtonFace;
    Colour fore = kButtonText;
    ScaleMode scale = ScaleMode::Twips;
    bool autoRedraw = false;
    FontSpec font;
    int pictureId = 0;  // bitmap resource shown from the client area's top-left corner
    // The place's width and height are those of the client area, as the window was designed:
    // the frame and caption come on top, so the controls fit whatever the system's frame sizes.
    bool clientSize = false;
};

// Every control kind reads the fields that apply to it; the rest keep their defaults.
struct ControlSpec {
    Place place;
    int tabIndex = 0;
    const wchar_t* caption = L"";
    FontSpec font;
    Colour back = kButtonFace;
    Colour fore = kButtonText;
    bool visible = true;
    bool enabled = true;
    // check box
    int value = 0;
    // scroll bar
    int min = 0, max = 32767, smallChange = 1, largeChange = 1;
    // text box
    int maxLength = 0;
    // button
    bool isDefault = false, isCancel = false;
    // picture box
    BoxBorder border = BoxBorder::FixedSingle;
    ScaleMode scale = ScaleMode::Twips;
    bool autoRedraw = false;
    int mousePointer = kDefaultPointer;
    int pictureId = 0;
    // timer
    int interval = 0;
    // file list
    const wchar_t* pattern = L"*.*";
};

// What the program tells the run time about itself at start-up: the title of a message box that
// names none, and the icon resource every window shows.
struct ProgramSpec {
    const wchar_t* title = L"";
    int iconId = 0;
};

// A menu entry: level 0 sits on the menu bar, level 1 in the drop-down menu of the level-0 entry before it.
struct MenuSpec {
    int level = 0;
    const wchar_t* caption = L"";
    bool enabled = true;
};

}  // namespace platform
