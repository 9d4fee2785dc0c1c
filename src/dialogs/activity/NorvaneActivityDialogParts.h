#pragma once

// Small pieces the activity dialog's elements share: the section title with its separator line,
// and hours written the way those elements show them (fixed notation in the user's format
// settings, with or without one decimal).
//
// Threads: main thread only.

#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace quillon {

// A bold title (left margin 10) and a one-pixel line below it (margins 10), appended to Layout.
struct TNorvaneActivityDialogSectionTitle {
  QLabel* Title = nullptr;
  QFrame* Line = nullptr;
};
TNorvaneActivityDialogSectionTitle NorvaneActivityDialog_AddSectionTitle(QWidget* Parent, QVBoxLayout* Layout,
                                                                         const QString& Text);

// Hours with one decimal when OneDecimal, else none, in the user's number format.
QString NorvaneActivityDialog_HoursText(double Hours, bool OneDecimal);

}  // namespace quillon
