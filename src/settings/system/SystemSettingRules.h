#pragma once

// How the value controls of the system-settings rows map to the settings' typed values, as plain
// functions. Pure; any thread.

#include <cstdint>

#include <QString>
#include <QStringList>

namespace quillon {

// The currency text as stored: its first three characters.
QString CutCurrencyText(const QString& Text);

// The 24 choices "00:00:00" to "23:00:00" of the day start.
QStringList DayStartChoices();
// The choice that shows a stored day start (a fraction of a day): the hour nearest to it (halves
// to even), limited to 0..23, so a time after 23:30 shows "23:00:00".
int DayStartChoiceOf(double DayFraction);
// The fraction of a day a choice stands for.
double DayStartOfChoice(int Choice);

// The choices "40 h", "24 h", "12 h" of the activity reference size.
QStringList ReferenceSizeChoices();
// 12 shows "12 h", 24 shows "24 h", every other value "40 h".
int ReferenceSizeChoiceOf(int32_t Hours);
int32_t ReferenceSizeOfChoice(int Choice);

// The choice of the currency decimals: the value limited to 0..2.
int CurrencyDecimalsChoiceOf(int32_t Decimals);

// The first day of the week as stored in the per-user settings: 7 for Sunday, 1 for Monday.
int32_t FirstDayOfWeekValue(bool Sunday);

}  // namespace quillon
