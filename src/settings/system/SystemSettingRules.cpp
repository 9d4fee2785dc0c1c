/*
 * Converts between typed setting values and the positions or texts of the value controls; numbers
 * outside a control's choices are clamped or fall back to a default choice.
 */
#include "settings/system/SystemSettingRules.h"

#include <algorithm>
#include <cmath>

namespace quillon {

QString CutCurrencyText(const QString& Text) { return Text.left(3); }

QStringList DayStartChoices() {
  QStringList choices;
  for (int hour = 0; hour < 24; ++hour) choices << QStringLiteral("%1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
  return choices;
}

int DayStartChoiceOf(double DayFraction) {
  // With the default rounding mode 0.3125 gives 7.5 and choice 8, while 0.4375 gives 10.5 and
  // choice 10.
  const double hour = std::nearbyint(DayFraction * 24.0);
  return static_cast<int>(std::clamp(hour, 0.0, 23.0));
}

double DayStartOfChoice(int Choice) { return std::clamp(Choice, 0, 23) / 24.0; }

QStringList ReferenceSizeChoices() { return {QStringLiteral("40 h"), QStringLiteral("24 h"), QStringLiteral("12 h")}; }

int ReferenceSizeChoiceOf(int32_t Hours) {
  if (Hours == 12) return 2;
  if (Hours == 24) return 1;
  return 0;
}

// Has to match the order of ReferenceSizeChoices and the positions in ReferenceSizeChoiceOf.
int32_t ReferenceSizeOfChoice(int Choice) {
  switch (Choice) {
    case 1: return 24;
    case 2: return 12;
    default: return 40;
  }
}

int CurrencyDecimalsChoiceOf(int32_t Decimals) { return std::clamp(Decimals, 0, 2); }

int32_t FirstDayOfWeekValue(bool Sunday) { return Sunday ? 7 : 1; }

}  // namespace quillon
