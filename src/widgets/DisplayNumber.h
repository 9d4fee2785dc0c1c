#pragma once

// Figures shown to people as whole numbers (hours, percents): one rounding rule for every page,
// halves away from zero, as people round by hand. 2.5 shows "3" and 12.5 "13" beside a list that
// reads "2.5", never "2" and "12" (the binary rounding of printf and FormatFloat takes exact halves
// to even). Values written to SQL or files never pass through here.
//
// Thread-safe.

#include <QString>

#include "core/FormatSettings.h"

namespace quillon {

// Value rounded to a whole number, halves away from zero; no grouping; zero shows without a sign.
QString DisplayWholeNumber(double Value);
// Hours as the status pages show them: one decimal below one hour (as FormatFloat rounds it, with
// the separator of Format), a whole number from one hour on (2.5 -> "3").
QString DisplayHours(double Hours, const FormatSettings& Format);
QString DisplayHours(double Hours);

}  // namespace quillon
