/*
 * Looks up the wording and colour of an activity status in one constant table, where a row's
 * position is the status's numeric value. The public functions share one range-checked lookup and
 * each returns one column of the row found.
 */
#include "dialogs/activity/NorvaneActivityStatusTexts.h"

#include <array>

namespace quillon {

namespace {

// Holds plain pointers to literals and an integer so that the table can be constexpr; a QString is
// made at each call.
struct TStatusTexts {
  const char* Caption;
  const char* Label;
  const char* Hint;
  uint32_t Color;
};

// Indexed by the status's ordinal.
constexpr std::array<TStatusTexts, 5> kStatusTexts{{
    {"Scheduled work", "Active", "The activity is active, with work left to do.", 0xFFB88AC6u},
    {"Completed", "Completed", "The activity is completed. No work remains.", 0xFFB8D3B3u},
    {"Completed, risk for additional work", "Completed, with risk for additional work",
     "The activity is completed for now, but some unscheduled work may need to be done later.", 0xFFF7CA86u},
    {"Unscheduled ongoing work", "Ongoing", "This is an ongoing activity that is not scheduled.", 0xFFA0A0A0u},
    {"Hidden", "Hidden", "Hidden. Not scheduled and not shown.", 0x4F000000u},
}};

// A value of 5 or more fails the size check and gets the row of ACTSTATUS_HIDDEN; a negative one
// becomes a huge size_t in the cast and ends up there too.
const TStatusTexts& TextsOf(TNorvaneActStatus Status) {
  const auto index = static_cast<size_t>(Status);
  return kStatusTexts[index < kStatusTexts.size() ? index : static_cast<size_t>(ACTSTATUS_HIDDEN)];
}

}  // namespace

QString NorvaneActivityDialog_ActStatusText(TNorvaneActStatus Status) {
  return QString::fromLatin1(TextsOf(Status).Caption);
}
QString NorvaneActivityDialog_ActStatusLabel(TNorvaneActStatus Status) {
  return QString::fromLatin1(TextsOf(Status).Label);
}
QString NorvaneActivityDialog_ActStatusHint(TNorvaneActStatus Status) {
  return QString::fromLatin1(TextsOf(Status).Hint);
}
uint32_t NorvaneActivityDialog_ActStatusColor(TNorvaneActStatus Status) { return TextsOf(Status).Color; }

}  // namespace quillon
