#pragma once

// Dates shown to people: one short-date text everywhere, in the pattern of the process-wide format
// settings (core/FormatSettings.h, filled from the user's locale by the program block). Labels,
// painted texts and date edits all go through here, so that a date never shows in two forms side
// by side. Dates written to SQL or to data shared between workstations stay ISO and never pass
// through these functions.
//
// Main thread (date edits); the text functions are thread-safe.

#include <QString>

#include "core/DateTime.h"
#include "core/DisplayDateText.h"

class QDateTimeEdit;

namespace quillon {

// Value (days since 1899-12-30) as the short-date text of the format settings; 0 (no date) as
// NoDate says and the never-finished marker as "not within the plan's horizon"
// (core/DisplayDateText.h).
QString DisplayDate(TDateTime Value, TNoDateText NoDate = TNoDateText::Empty);
// The short-date pattern of the format settings, in Qt's date-format letters.
QString DisplayDateFormat();
// Makes Edit show and read its date in the short-date pattern.
void UseDisplayDateFormat(QDateTimeEdit& Edit);
// Gives Edit its calendar pop-up and no step buttons. A field with a calendar pop-up hit-tests as a
// combo box, whose edit field Qt's spin box takes for its down button: with step buttons a click
// into the text would step the date back a day.
void UseCalendarPopup(QDateTimeEdit& Edit);
// Keeps Edit at least as wide as its widest date in its display format (any month's name, two-digit
// days) needs beside its pop-up arrow, so a squeezed row never cuts the year off. Call it after the
// format and the pop-up are set, and again when the font changes.
void FitDateEditToItsText(QDateTimeEdit& Edit);

}  // namespace quillon
