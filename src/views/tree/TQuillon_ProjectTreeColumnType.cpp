/*
 * Holds the fixed properties of the project tree's value columns in one constant table and the
 * column presets in a second, and answers lookups on both. A column type, taken as a number, is
 * the index of its table entry; header, width, alignment and hint are all read through one
 * bounds-checked accessor, so they agree on what an unknown type looks like. Hit testing builds on
 * the widths, walking six columns from a given start. Nothing here changes after compile time, so
 * the functions need no call order or locking.
 */
#include "views/tree/TQuillon_ProjectTreeColumnType.h"

namespace quillon {
namespace {

// One column type's table entry. Hints[k] is the hint for node type k + 2 (category, project,
// activity group, activity, milestone, external activity, discrete risk).
struct TTreeColumnInfo {
  // A view of a string literal, so it owns nothing and stays valid for the whole run. A header may
  // contain the currency sign as a placeholder, which ProjectTreeColumnHeaderText fills in on a
  // copy.
  std::string_view Header;
  // Pixels. ProjectTreeColumnAt adds these up to find where the following columns begin, so
  // changing one width moves every column to its right.
  int Width;
  TQuillon_ProjectTreeColumnAlign Align;
  // Slots left out of an initializer become empty views, which means no hint; the last two entries
  // rely on this with {}. A lone "?" is a marker for a hint computed by the row, not text to show.
  std::array<std::string_view, 7> Hints;
};

constexpr auto ColumnLeading = TQuillon_ProjectTreeColumnAlign::Leading;
constexpr auto ColumnTrailing = TQuillon_ProjectTreeColumnAlign::Trailing;

// In enumeration order; hint order: category, project, group, activity, milestone, external
// activity, discrete risk.
constexpr std::array<TTreeColumnInfo, QuillonProjectTreeColumnTypeCount> ColumnInfo{{
    {"Done / Total",
     150,
     ColumnLeading,
     {"", "Sum of work done in this project / Sum of expected work for individual activities in this project.",
      "Sum of work done in this group / Sum of expected work for individual activities in this group.",
      "Work done / Expected total amount of work for activity.", "?", "", "?"}},
    {"Done / Total [\u00A4]",
     180,
     ColumnLeading,
     {"",
      "Sum of costs for work done in this project / Sum of expected work cost for individual activities in this "
      "project.",
      "Sum of costs for work done in this group / Sum of expected work cost for individual activities in this group.",
      "Cost of work done / Total expected cost of work for activity.", "", "", "?"}},
    {"Done",
     60,
     ColumnTrailing,
     {"Sum of all work done in this category.", "Sum of all work done in this project.",
      "Sum of all work done in this group.", "Reported work done in activity.", "", "",
      "Reported work related to this risk."}},
    {"Done [\u00A4]",
     100,
     ColumnTrailing,
     {"Sum of the cost of all work done in this category", "Sum of the cost of all work done in this project.",
      "Sum of the cost of all work done in this group.", "Cost of reported work done in activity.", "", "",
      "Cost of reported work related to this risk."}},
    {"Total Exp",
     60,
     ColumnTrailing,
     {"", "Statistically expected total amount of work in project.",
      "Statistically expected total amount of work in group.",
      "Statistically expected total amount of work for activity.", "", "",
      "Statistically expected total amount of work for this risk."}},
    {"Total Exp [\u00A4]",
     100,
     ColumnTrailing,
     {"", "Statistically expected cost for total amount of work in project.",
      "Statistically expected cost for total amount of work in group.",
      "Statistically expected total cost of work for activity.", "", "",
      "Statistically expected total cost for work related to this risk"}},
    {"Left min",
     60,
     ColumnTrailing,
     {"", "", "",
      "Based on estimation and reported work, at least this amount of work is left before the activity can be "
      "completed.",
      "", "", ""}},
    {"Left P70",
     60,
     ColumnTrailing,
     {"", "Statistically 70 % certain that there is less than this amount of work left in the project.",
      "Statistically 70 % certain that there is less than this amount of work left in the group.",
      "Based on estimation and reported work, it is 70 % certain that the activity will be completed with less "
      "than this amount of work.",
      "", "", "Statistically 70 % certain that there is less than this amount of work left relating to this risk."}},
    {"Left P90",
     60,
     ColumnTrailing,
     {"", "Statistically 90 % certain that there is less than this amount of work left in the project.",
      "Statistically 90 % certain that there is less than this amount of work left in the group.",
      "Based on estimation and reported work, it is 90 % certain that the activity will be completed with less "
      "than this amount of work.",
      "", "", "Statistically 90 % certain that there is less than this amount of work left relating to this risk."}},
    {"Scheduled",
     60,
     ColumnTrailing,
     {"Sum of all scheduled work in this category.", "Sum of all scheduled work in this project.",
      "Sum of all scheduled work in this group.", "Scheduled work  for this activity.", "", "", ""}},
    {"Person",
     80,
     ColumnLeading,
     {"", "Assigned project manager", "", "Developer / team assigned to activity.", "?",
      "Person responsible for external activity.", "Person responsible for monitoring this risk."}},
    {"Status",
     120,
     ColumnLeading,
     {"", "Project Status", "", "Activity status.", "Milestone status.", "Status for external activity.",
      "Status for risk."}},
    {"Info",
     100,
     ColumnLeading,
     {"How many projects this category contains.", "Number of activities in this project.",
      "Number of activities in this group.", "", "?", "", "Number of activities dependent on this risk."}},
    {"Date exp",
     120,
     ColumnLeading,
     {"", "", "", "Statistically expected date when the activity will be finished.", "?",
      "Statistically expected date when the external activity will be finished.", ""}},
    {"Date Q1",
     120,
     ColumnLeading,
     {"", "", "",
      "First quartile for date finished. In 25 % of simulations the activity finished on or earlier than this "
      "date.",
      "?",
      "First quartile for date finished. In 25 % of simulations the external activity finished on or earlier "
      "than this date.",
      ""}},
    {"Date median",
     120,
     ColumnLeading,
     {"", "", "",
      "Median for date finished. In 50 % of simulations the activity finished on or earlier than this date.", "?",
      "Median for date finished. In 50 % of simulations the external activity finished on or earlier than this "
      "date.",
      ""}},
    {"Date Q3",
     120,
     ColumnLeading,
     {"", "", "",
      "Third quartile for date finished. In 75 % of simulations the activity finished on or earlier than this "
      "date.",
      "?",
      "Third quartile for date finished. In 75 % of simulations the external activity finished on or earlier "
      "than this date.",
      ""}},
    {"Date P90",
     120,
     ColumnLeading,
     {"", "", "",
      "90:th percentile for date finished. In 90 % of simulations the activity finished on or earlier than this "
      "date.",
      "?",
      "90:th percentile for date finished. In 90 % of simulations the external activity finished on or earlier "
      "than this date.",
      ""}},
    {"Next scheduled",
     120,
     ColumnLeading,
     {"", "", "", "Next date when this activity has been scheduled.", "", "", ""}},
    {"Last work",
     120,
     ColumnLeading,
     {"Date of last reported work in this category.", "Date of last reported work in this project.",
      "Date of last reported work in this group.", "Date of last reported work for this activity.", "", "",
      "Date of last reported work related to this risk."}},
    {"Last Report",
     120,
     ColumnLeading,
     {"Date for newest activity report in category.", "Date for newest activity report in project.",
      "Date for newest activity report in group.", "Date of last activity report for this activity.", "", "",
      "Date for newest activity report related to this risk."}},
    {"Post report work",
     100,
     ColumnTrailing,
     {"Sum of work done after last activity report for each activity in category.",
      "Sum of work done after last activity report for each activity in project.",
      "Sum of work done after last activity report for each activity in group.",
      "Amount of work reported after last activity report.", "", "",
      "Sum of work done after last activity report for each activity related to this risk."}},
    {"Uncheduled left exp",
     120,
     ColumnTrailing,
     {"Sum of expected work for individual unscheduled activities in this category.",
      "Sum of expected work for individual unscheduled activities in this project.",
      "Sum of expected work for individual unscheduled activities in this group.",
      "Expected uncheduled work left for activity.", "", "",
      "Sum of expected work for individual unscheduled activities related to this risk."}},
    {"Work Type", 180, ColumnLeading, {"", "", "", "Default work type.", "", "", ""}},
    {"-", 10, ColumnLeading, {}},
    {"-", 80, ColumnTrailing, {}},
}};

// A preset's number is its index plus one, so reordering entries changes what a number selects.
// All six slots should be written out: an omitted slot would be zero-initialized to
// QZK_PTCT_DONE_EXP, a real column, which is why "Graphics only" spells out QZK_PTCT_END six
// times.
constexpr std::array<TQuillon_ProjectTreeColumnPreSelect, QuillonProjectTreeColumnPresetCount> ColumnPresets{{
    {"Default time",
     {QZK_PTCT_LEFTEXP, QZK_PTCT_DONE_EXP, QZK_PTCT_PERSON, QZK_PTCT_STATUS, QZK_PTCT_NEXTSCHEDULE, QZK_PTCT_DATEEXP}},
    {"Default cost",
     {QZK_PTCT_EXP_M, QZK_PTCT_DONE_M, QZK_PTCT_PERSON, QZK_PTCT_STATUS, QZK_PTCT_INFO, QZK_PTCT_DATEEXP}},
    {"Uncertainty",
     {QZK_PTCT_PERSON, QZK_PTCT_STATUS, QZK_PTCT_LEFTMIN, QZK_PTCT_LEFTP70, QZK_PTCT_DATEEXP, QZK_PTCT_DATEP90}},
    {"Dates",
     {QZK_PTCT_DATEEXP, QZK_PTCT_DATEQ1, QZK_PTCT_DATEMED, QZK_PTCT_DATEQ3, QZK_PTCT_DATEP90, QZK_PTCT_NEXTSCHEDULE}},
    {"Status",
     {QZK_PTCT_STATUS, QZK_PTCT_DONE_EXP, QZK_PTCT_LASTWORK, QZK_PTCT_LASTREPORT, QZK_PTCT_POSTREPORTWORK,
      QZK_PTCT_PERSON}},
    {"Graphics only", {QZK_PTCT_END, QZK_PTCT_END, QZK_PTCT_END, QZK_PTCT_END, QZK_PTCT_END, QZK_PTCT_END}},
}};

// The single way into the column table for the functions below. The enumeration's underlying type
// can hold values up to 255 while the table has 26 entries, so the index is checked before use.
const TTreeColumnInfo& ColumnInfoOf(TQuillon_ProjectTreeColumnType Type) {
  const auto index = static_cast<size_t>(Type);
  // An out-of-range type is treated as the empty column: value 200, for example, yields entry 24,
  // with header "-", width 10 and no hints. The returned reference is to static data and never
  // dangles.
  return ColumnInfo[index < ColumnInfo.size() ? index : static_cast<size_t>(QZK_PTCT_END)];
}

}  // namespace

std::string_view ProjectTreeColumnHeader(TQuillon_ProjectTreeColumnType Type) {
  return ColumnInfoOf(Type).Header;
}

// Replaces the placeholder in a copy of the header, leaving the table untouched. With "EUR", "Done
// [¤]" has its sign at offset 6 and becomes "Done [EUR]"; a header without the sign comes back
// unchanged.
std::string ProjectTreeColumnHeaderText(TQuillon_ProjectTreeColumnType Type, std::string_view CurrencySymbol) {
  // Spelled with the same escape as in the table, so both have the same bytes. The sign takes more
  // than one byte in UTF-8, hence the replacement by currencySign.size() and not by one character.
  constexpr std::string_view currencySign = "\u00A4";
  std::string text(ProjectTreeColumnHeader(Type));
  // The search resumes behind the inserted text, at offset 9 in the "EUR" example. Restarting at
  // the same offset would loop forever if CurrencySymbol itself contained the sign. An empty
  // symbol simply removes the sign, and the loop still ends because each pass shortens the text.
  for (size_t at = text.find(currencySign); at != std::string::npos;
       at = text.find(currencySign, at + CurrencySymbol.size()))
    text.replace(at, currencySign.size(), CurrencySymbol);
  return text;
}

// No entry has width 0: even the empty column takes 10 pixels, so the "Graphics only" preset still
// occupies 60 pixels in total.
int ProjectTreeColumnWidth(TQuillon_ProjectTreeColumnType Type) {
  return ColumnInfoOf(Type).Width;
}

TQuillon_ProjectTreeColumnAlign ProjectTreeColumnAlign(TQuillon_ProjectTreeColumnType Type) {
  return ColumnInfoOf(Type).Align;
}

std::string_view ProjectTreeColumnHint(TQuillon_ProjectTreeColumnType Type, TNorvanePTNodeType NodeType) {
  // The table has hints for categories down to discrete risks only. Indexing it by the node type
  // minus one, as a flat eight-entry row would be, reads past its end for persons and work types;
  // every kind outside the seven gets no hint.
  const int kind = static_cast<int>(NodeType) - static_cast<int>(NPTNODE_CATEGORY);
  // The difference is signed, so node types before the category give a negative kind and are
  // caught here, ahead of the cast to size_t. A category gives 0 and a discrete risk 6, the last
  // valid slot.
  if (kind < 0 || kind >= 7) return {};
  // The "?" marker is passed on as it is, so the caller must recognise it and ask the row for its
  // text. Test the result with empty(): a view built from {} has a null data pointer.
  return ColumnInfoOf(Type).Hints[static_cast<size_t>(kind)];
}

// X and FirstColumnX must be in the same coordinates. The delegate, for one, hands the row painter
// a start reduced by one indentation when the root shows expand marks, so the two starts are not
// interchangeable.
TQuillon_ProjectTreeColumnHit ProjectTreeColumnAt(int FirstColumnX, const TQuillon_ProjectTreeColumns& Columns,
                                                  double X) {
  double c = FirstColumnX;
  for (size_t n = 0; n < Columns.size(); ++n) {
    const int width = ProjectTreeColumnWidth(Columns[n]);
    // Both ends are inclusive and the first match wins. With a start of 250 and the "Default time"
    // preset, the first column is 60 wide: X = 310 gives position 1, while 310.5 falls to position
    // 2, which runs to 460.
    if (c <= X && X <= c + width) return {static_cast<int>(n) + 1, Columns[n]};
    c += width;
  }
  // A miss reports position 0 with type QZK_PTCT_END. A hit on an empty column carries that type
  // too, so callers must tell the two apart by Position.
  return {};
}

// Numbers count from 1: 6 reads index 5, while 0, 7 or a negative number falls back to preset 1,
// whose columns are also the default in TQuillon_ProjectTreeRowPaintOptions. The reference is to
// constant data, so a caller that wants to alter the columns must copy them.
const TQuillon_ProjectTreeColumnPreSelect& ProjectTreeColumnPreset(int Number) {
  if (Number < 1 || Number > QuillonProjectTreeColumnPresetCount) Number = 1;
  return ColumnPresets[static_cast<size_t>(Number - 1)];
}

}  // namespace quillon
