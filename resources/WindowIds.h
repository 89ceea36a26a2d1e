#pragma once
// The numbers a form gives what it owns, each kind from a range of its own, beside the resource
// numbers of ResourceIds.h. A control and a menu entry both speak through WM_COMMAND's id, and a
// timer's tick is told by its number, so no two ranges may meet.
namespace ids {

// A form's timers, in the order they were declared (SetTimer's number; 0 would be none).
inline constexpr int kFirstTimer = 1, kLastTimer = 99;
// A form's controls, in the order they were declared: the child window's id.
inline constexpr int kFirstControl = 100, kLastControl = 999;
// A form's menu entries, in the order they were declared: WM_COMMAND's id, a 16-bit word.
inline constexpr int kFirstMenuItem = 1000, kLastMenuItem = 0xFFFF;
// Enter and Esc come as IDOK and IDCANCEL with no control: below every menu entry.
inline constexpr int kLastDialogCommand = 2;

static_assert(kFirstTimer > 0 && kFirstTimer <= kLastTimer && kLastTimer < kFirstControl,
              "timer numbers start above 0 and end below the controls'");
static_assert(kFirstControl <= kLastControl && kLastControl < kFirstMenuItem,
              "control ids end below the menu entries'");
static_assert(kLastDialogCommand < kFirstMenuItem && kFirstMenuItem <= kLastMenuItem && kLastMenuItem <= 0xFFFF,
              "menu ids stand above IDOK and IDCANCEL and fit WM_COMMAND's word");

}  // namespace ids
