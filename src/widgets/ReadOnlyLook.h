#pragma once

// One rule for every control a person may not change, in the dialogs and on the settings tabs: it
// looks read-only. A line edit, spin box, combo box, check box, radio button or slider that may
// not be changed is disabled (greyed, takes no focus, ignores typing and clicks) rather than left
// looking editable; a text memo is read-only (its text can still be scrolled and copied); a widget
// of our own that changes a value says so with the dynamic property kReadOnlyLookEditor (true).
//
// Main thread.

#include <QList>

class QWidget;

namespace quillon {

// The dynamic property that marks a widget of our own as an editor (a swatch, a range bar).
inline constexpr char kReadOnlyLookEditor[] = "quillonEditor";

// Whether Widget is a control that changes a value (see above), whatever its state.
bool IsValueEditor(const QWidget& Widget);
// Every editor below Root (Root itself too) is made to look and act read-only.
void ShowEditorsReadOnly(QWidget& Root);
// The editors below Root (Root itself too) a person could still change: not hidden, enabled and,
// for texts, not read-only. Empty when everything looks read-only.
QList<QWidget*> ChangeableEditors(const QWidget& Root);

}  // namespace quillon
