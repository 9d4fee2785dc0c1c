#pragma once

// Focus rings only where the keyboard put the focus. Fusion draws its own focus frames only after
// the user moved the focus by keyboard; a style sheet's ":focus" cannot tell why a control got the
// focus, so a button would keep a ring after every page switch or window activation. Instead, once
// the mark is installed, a widget that receives the focus while its window's focus moves by
// keyboard (Tab, Backtab, arrow keys, a shortcut: Qt::WA_KeyboardFocusChange) carries the dynamic
// property "keyboardFocus" = true until it loses the focus; the style sheet's rings select
// [keyboardFocus="true"] and painters ask HasKeyboardFocus. A mouse press ends the keyboard mode
// of its window, so rings stay away until the keyboard moves the focus again.
//
// Main thread.

class QWidget;

namespace quillon {

inline constexpr const char* kKeyboardFocusProperty = "keyboardFocus";

// Watches focus changes of the whole application; once, after the application object exists.
void InstallKeyboardFocusMark();
// True while Widget has the focus and got it by keyboard.
bool HasKeyboardFocus(const QWidget& Widget);

}  // namespace quillon
