#pragma once

// What the six value columns of the project tree can show, and each column type's fixed table
// entry: header text ("¤" stands for the configured currency symbol), width in pixels, alignment
// and the constant hint per row kind. Pure data; any thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

enum class TQuillon_ProjectTreeColumnType : uint8_t {
  QZK_PTCT_DONE_EXP,
  QZK_PTCT_DONE_EXP_M,
  QZK_PTCT_DONE,
  QZK_PTCT_DONE_M,
  QZK_PTCT_EXP,
  QZK_PTCT_EXP_M,
  QZK_PTCT_LEFTMIN,
  QZK_PTCT_LEFTP70,
  QZK_PTCT_LEFTP90,
  QZK_PTCT_LEFTEXP,
  QZK_PTCT_PERSON,
  QZK_PTCT_STATUS,
  QZK_PTCT_INFO,
  QZK_PTCT_DATEEXP,
  QZK_PTCT_DATEQ1,
  QZK_PTCT_DATEMED,
  QZK_PTCT_DATEQ3,
  QZK_PTCT_DATEP90,
  QZK_PTCT_NEXTSCHEDULE,
  QZK_PTCT_LASTWORK,
  QZK_PTCT_LASTREPORT,
  QZK_PTCT_POSTREPORTWORK,
  QZK_PTCT_UNSHEDULEDLEFTEXP,
  QZK_PTCT_WORKTYPE,
  QZK_PTCT_END,     // an empty column ("Nothing" in the column menu)
  QZK_PTCT_CUSTOM,  // the host's own value; never offered in the column menu
};
using enum TQuillon_ProjectTreeColumnType;

inline constexpr int QuillonProjectTreeColumnTypeCount = 26;
// The six column types of a tree, positions 1 to 6 at indices 0 to 5.
using TQuillon_ProjectTreeColumns = std::array<TQuillon_ProjectTreeColumnType, 6>;

enum class TQuillon_ProjectTreeColumnAlign : uint8_t { Leading, Trailing };

// The header text, "¤" not yet replaced (UTF-8).
std::string_view ProjectTreeColumnHeader(TQuillon_ProjectTreeColumnType Type);
// The header as shown: every "¤" replaced by CurrencySymbol (the configured currency text).
std::string ProjectTreeColumnHeaderText(TQuillon_ProjectTreeColumnType Type, std::string_view CurrencySymbol);
// Width in pixels.
int ProjectTreeColumnWidth(TQuillon_ProjectTreeColumnType Type);
TQuillon_ProjectTreeColumnAlign ProjectTreeColumnAlign(TQuillon_ProjectTreeColumnType Type);
// The constant hint of a column for a row kind: empty for no bubble, "?" when the row computes its
// hint (TQuillon_ProjectTreeViewItem::GetSpecialHintText). Only categories down to discrete risks
// have hints; every other kind (persons, work types, the root) gets the empty text.
std::string_view ProjectTreeColumnHint(TQuillon_ProjectTreeColumnType Type, TNorvanePTNodeType NodeType);

// The value column under x, for the hover bubble: columns lie side by side from FirstColumnX, and
// column n covers c <= x <= c + its width (a shared boundary belongs to the left column).
struct TQuillon_ProjectTreeColumnHit {
  int Position = 0;  // 1..6; 0 when x lies on no column
  TQuillon_ProjectTreeColumnType Type = QZK_PTCT_END;
};
TQuillon_ProjectTreeColumnHit ProjectTreeColumnAt(int FirstColumnX, const TQuillon_ProjectTreeColumns& Columns,
                                                  double X);

// The presets of the view-mode menu, 1 to 6 ("Default time" ... "Graphics only").
struct TQuillon_ProjectTreeColumnPreSelect {
  std::string_view Name;
  TQuillon_ProjectTreeColumns Columns;
};
inline constexpr int QuillonProjectTreeColumnPresetCount = 6;
// Preset 1..6; preset 1 for a number outside that range.
const TQuillon_ProjectTreeColumnPreSelect& ProjectTreeColumnPreset(int Number);

}  // namespace quillon
