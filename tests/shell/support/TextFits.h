#pragma once

// Whether what a widget shows is whole at the size the window gave it: a one-line label's text
// within its contents, a date field's text within its edit field, a widget within its parent.
// Main thread; the widgets must be laid out (shown, events processed).

#include <string>

class QDateTimeEdit;
class QLabel;
class QWidget;

namespace quillon::test {

// Empty when Label's text, each of its lines (wrapped where the label wraps), fits its contents
// rectangle and is not shortened with an ellipsis, else a description of the cut.
std::string LabelCut(const QLabel& Label);
// Empty when Edit's text fits the edit field inside it (beside its pop-up arrow), else a description.
std::string DateEditCut(const QDateTimeEdit& Edit);
// Empty when Widget lies inside its parent's rectangle and no enclosing widget clips it, else a
// description.
std::string OutsideParent(const QWidget& Widget);

}  // namespace quillon::test
