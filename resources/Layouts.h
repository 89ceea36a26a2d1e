#pragma once
// The five windows as designed: places and sizes in twips, captions, fonts and colours.
// Controls are listed in the order the windows were laid out; tabIndex gives the tab order.
#include "platform/Design.h"
#include "resources/ResourceIds.h"
#include "resources/Texts.h"

namespace layout {
using namespace platform;

// A Colour is not a pixel value: Surface passes it through ToPixel before writing it into an
// image. The lowest byte is red, as in a COLORREF, so this is red FF, green E0, blue C0.
inline constexpr Colour kCream = 0x00C0E0FF;
inline constexpr FontSpec kGothicBold{L"ＭＳ Ｐゴシック", 9.75, true, 128};
inline constexpr FontSpec kGothic{L"ＭＳ Ｐゴシック", 9.75, false, 128};
// The leading @ asks Windows for the face's vertical variant, whose full-width glyphs are turned a
// quarter for text that runs down the page. It is part of the face name and must stay.
inline constexpr FontSpec kVerticalGothicBold{L"@ＭＳ Ｐゴシック", 9.75, true, 128};
inline constexpr FontSpec kTimes{L"Times New Roman", 13.5, false, 0};

// LoadProgramIcon takes an icon id of 0 to mean that there is no icon, and then leaves the
// window's icons unset.
inline constexpr ProgramSpec kProgram{.title = texts::kProductTitle, .iconId = IDI_VISTREL};

// Designated initialisers must follow the order of declaration, so a member moved or added here
// has to take the same position in frmCapture. For the menus the order also carries meaning: an
// entry of level 1 belongs to the nearest level 0 entry before it.
struct FrmCapture {
    FormSpec form;
    ControlSpec picDummy, picDisplay, picBuffer, vsbDisplay, hsbDisplay, cmdView, chkAll, Picture1, Timer1;
    ControlSpec cmdSave, cmdCopy, cmdClear, cmdCapture;
    MenuSpec M_FILE, M_F_SAVE, M_F_SEP, M_F_EXIT;
    MenuSpec M_EDIT, M_E_COPY, M_E_CLEAR;
    MenuSpec M_OPTION, M_O_TIMER;
    MenuSpec M_CAPTURE;
    MenuSpec M_HELP, M_H_HELP, M_SEP, M_H_ABOUT;
};

inline constexpr FrmCapture frmCapture{
    .form = {.caption = texts::kProductTitle, .place = {1005, 1620, 5220, 2940}, .border = FormBorder::Sizable,
             .back = kCream, .scale = ScaleMode::Pixels, .clientSize = true},
    // The viewport has no border either: the scroll range comes from its outer size, so all of it
    // must show the picture, or the picture's last columns and rows stay under the border.
    .picDummy = {.place = {120, 60, 1755, 1455}, .tabIndex = 8, .back = kWindowBackground,
                 .border = BoxBorder::None, .scale = ScaleMode::Pixels},
    // No border of its own: its outer size, client size and persistent image are all the screen's.
    .picDisplay = {.place = {300, 300, 975, 735}, .tabIndex = 9, .back = kWindowBackground, .fore = kWindowText,
                   .border = BoxBorder::None, .scale = ScaleMode::Pixels, .autoRedraw = true, .mousePointer = kCrossPointer},
    .picBuffer = {.place = {1920, 1380, 1035, 615}, .tabIndex = 7, .back = kWindowBackground, .visible = false,
                  .border = BoxBorder::None, .scale = ScaleMode::Pixels},
    .vsbDisplay = {.place = {3000, 0, 255, 2175}, .tabIndex = 3},
    .hsbDisplay = {.place = {-60, 2160, 3075, 270}, .tabIndex = 2},
    .cmdView = {.place = {3960, 120, 975, 375}, .tabIndex = 10, .caption = L"ﾌﾟﾚﾋﾞｭｰ", .font = kGothicBold,
                .enabled = false},
    .chkAll = {.place = {3960, 540, 975, 300}, .tabIndex = 6, .caption = L"範囲", .font = kGothicBold,
               .back = kCream, .value = 1},
    .Picture1 = {.place = {3960, 900, 1215, 1530}, .tabIndex = 11, .pictureId = IDB_PICTURE1},
    .Timer1 = {.enabled = false, .interval = 1000},
    .cmdSave = {.place = {3960, 1500, 975, 375}, .tabIndex = 5, .caption = L"保存", .font = kGothicBold,
                .visible = false, .enabled = false},
    .cmdCopy = {.place = {3960, 1020, 975, 375}, .tabIndex = 4, .caption = L"コピー", .font = kGothicBold,
                .visible = false, .enabled = false},
    .cmdClear = {.place = {3960, 2460, 975, 375}, .tabIndex = 1, .caption = L"クリア", .font = kGothicBold,
                 .visible = false, .enabled = false},
    .cmdCapture = {.place = {3960, 1980, 975, 375}, .tabIndex = 0, .caption = L"ｷｬﾌﾟﾁｬｰ",
                   .font = {L"@ＭＳ Ｐゴシック", 9, true, 128}, .visible = false, .enabled = false},
    .M_FILE = {0, L"ﾌｧｲﾙ(&F)"},
    .M_F_SAVE = {1, L"名前を付けて保存(&A)..."},
    .M_F_SEP = {1, L"-"},
    .M_F_EXIT = {1, L"終了(&X)"},
    .M_EDIT = {0, L"編集(&E)"},
    .M_E_COPY = {1, L"コピー(&C)", false},
    .M_E_CLEAR = {1, L"クリア(&A)"},
    .M_OPTION = {0, L"ｵﾌﾟｼｮﾝ(&O)"},
    .M_O_TIMER = {1, L"タイマー(&T)..."},
    .M_CAPTURE = {0, L"ｷｬﾌﾟﾁｬｰ(&R)"},
    .M_HELP = {0, L"&?"},
    .M_H_HELP = {1, L"ヘルプ参照(&H)"},
    .M_SEP = {1, L"-"},
    .M_H_ABOUT = {1, L"バージョン情報(&A)..."},
};

struct FrmSetTime {
    FormSpec form;
    ControlSpec txtTimer, vsbTimer, cmdOK, chkTimer, cmdCancel;
};

// The scroll bar's range is reversed, with min 999 at the top and max 0 at the bottom, so moving
// up raises the number and the starting value 0 puts the thumb at the bottom. The text box's
// maxLength of 3 fits the same limit of 999; change the two together.
inline constexpr FrmSetTime frmSetTime{
    .form = {.caption = L"Timer", .place = {3780, 3375, 2820, 1320}, .border = FormBorder::FixedDialog,
             .back = kWindowBackground, .fore = kWindowText, .scale = ScaleMode::Twips, .font = kTimes,
             .clientSize = true},
    .txtTimer = {.place = {240, 180, 615, 435}, .tabIndex = 0, .font = {L"MS Sans Serif", 9.75, true, 0},
                 .back = kWindowBackground, .fore = kWindowText, .maxLength = 3},
    .vsbTimer = {.place = {900, 180, 255, 435}, .tabIndex = 1, .value = 0, .min = 999, .max = 0,
                 .smallChange = 1, .largeChange = 10},
    .cmdOK = {.place = {1860, 780, 855, 435}, .tabIndex = 2, .caption = L"OK", .font = kGothicBold,
              .back = kWindowBackground, .isDefault = true},
    .chkTimer = {.place = {1320, 180, 1335, 375}, .tabIndex = 3, .caption = L"Use Timer", .font = kGothicBold,
                 .back = kWindowBackground, .fore = kWindowText, .value = 0},
    .cmdCancel = {.place = {900, 780, 855, 435}, .tabIndex = 4, .caption = L"ｷｬﾝｾﾙ", .font = kGothicBold,
                  .back = kWindowBackground, .isCancel = true},
};

struct FrmFile {
    FormSpec form;
    ControlSpec lblMsg1, drvFile, DirFile, filFile, cmdOK, txtFile, cmdCancel, Label1;
};

// The rows share a right edge at 4875, for example 840 + 4035 for txtFile and 2880 + 1995 for
// filFile, which leaves 135 of the client width of 5010. Widening one means moving the others with
// it. Label1 names the BMP format in fixed text, so it has to change along with the file pattern.
inline constexpr FrmFile frmFile{
    .form = {.caption = L"名前を付けて保存", .place = {2355, 1815, 5010, 4530}, .border = FormBorder::FixedDialog,
             .back = kWindowBackground, .fore = kWindowText, .clientSize = true},
    .lblMsg1 = {.place = {120, 120, 615, 375}, .tabIndex = 0, .caption = L"File:", .font = kGothicBold,
                .back = kWindowBackground, .fore = kWindowText},
    .drvFile = {.place = {120, 600, 4755, 390}, .tabIndex = 1, .back = kWindowBackground, .fore = kWindowText},
    .DirFile = {.place = {120, 1080, 2655, 2730}, .tabIndex = 2, .back = kWindowBackground, .fore = kWindowText},
    .filFile = {.place = {2880, 1080, 1995, 2730}, .tabIndex = 3, .back = kWindowBackground, .fore = kWindowText,
                .pattern = texts::kBmpPattern},
    .cmdOK = {.place = {4020, 3900, 855, 435}, .tabIndex = 4, .caption = L"OK", .font = kVerticalGothicBold,
              .back = kWindowBackground, .isDefault = true},
    .txtFile = {.place = {840, 120, 4035, 405}, .tabIndex = 5, .font = {L"ＭＳ Ｐゴシック", 12, true, 128},
                .back = kWindowBackground, .fore = kWindowText},
    .cmdCancel = {.place = {3060, 3900, 855, 435}, .tabIndex = 6, .caption = L"ｷｬﾝｾﾙ", .font = kVerticalGothicBold,
                  .back = kWindowBackground, .isCancel = true},
    .Label1 = {.place = {240, 4020, 2355, 315}, .tabIndex = 7, .caption = L"保存形式：［ BMP ］", .font = kGothic,
               .back = kWindowBackground, .fore = 0x000000FF},
};

// The form alone, as this window has no controls to lay out.
struct FrmView {
    FormSpec form;
};

// With autoRedraw on, hDC() hands out the persistent image's DC, so what is drawn there survives
// the window being covered and is repainted from the image. Unlike the other forms, this one does
// not set clientSize.
inline constexpr FrmView frmView{
    .form = {.caption = L"プレビュー", .place = {4530, 735, 2415, 1140}, .border = FormBorder::SizableNoMinMax,
             .back = kWindowBackground, .fore = kWindowText, .scale = ScaleMode::Pixels, .autoRedraw = true},
};

struct FrmAbout {
    FormSpec form;
    ControlSpec cmdOK;
};

// The button ends at 3720 + 855 = 4575 across and 2580 + 435 = 3015 down, inside the client area
// of 4785 by 3210. It sets neither isDefault nor isCancel, unlike the buttons of the other two
// dialogs.
inline constexpr FrmAbout frmAbout{
    .form = {.caption = L"Vistrel - About", .place = {1500, 2205, 4785, 3210}, .border = FormBorder::FixedDialog,
             .back = 0x00C0C0C0, .scale = ScaleMode::Twips, .pictureId = IDB_ABOUT, .clientSize = true},
    .cmdOK = {.place = {3720, 2580, 855, 435}, .tabIndex = 0, .caption = L"OK", .font = kTimes,
              .back = kWindowBackground},
};

}  // namespace layout
