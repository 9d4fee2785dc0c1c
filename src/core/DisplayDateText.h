#pragma once

// Dates shown to people, with the two values that are no dates: 0 ("no date": an activity never
// updated, a field never set) and the passes' marker of a priority point they never finished (day
// 100000 after the run's start, centuries beyond any plan horizon of at most 2048 days). Both are
// stored as they are; only their texts differ from a date's. The Qt face of this is
// widgets/DisplayDate.h. Thread-safe (reads the format settings it is given).

#include <string>

#include "core/DateTime.h"
#include "core/FormatSettings.h"

namespace quillon {

// From this date on (1 January 2200) a date is the never-finished marker, not a plan date.
inline constexpr TDateTime kDisplayDateBeyondHorizon = 109575;
inline constexpr const char* kDisplayDateBeyondHorizonText = "not within the plan's horizon";
inline constexpr const char* kDisplayDateNeverText = "never";

// What a date of 0 reads as: nothing (a cell, a column of dates) or "never" (after a caption such
// as "Last update:").
enum class TNoDateText : uint8_t { Empty, Never };

// Value in the short-date format of Settings; a value below 1 as NoDate says, a value from
// kDisplayDateBeyondHorizon on as kDisplayDateBeyondHorizonText.
inline std::string FormatDisplayDate(TDateTime Value, const FormatSettings& Settings,
                                     TNoDateText NoDate = TNoDateText::Empty)
{
    if (!(Value >= 1))
        return NoDate == TNoDateText::Never ? std::string(kDisplayDateNeverText) : std::string();
    if (Value >= kDisplayDateBeyondHorizon)
        return kDisplayDateBeyondHorizonText;
    return FormatDate(Value, Settings);
}

// With the process-wide format settings.
inline std::string FormatDisplayDate(TDateTime Value, TNoDateText NoDate = TNoDateText::Empty)
{
    return FormatDisplayDate(Value, *GetFormatSettings(), NoDate);
}

}  // namespace quillon
