#pragma once

// One row of the project tree view as data: the node it shows (a node of the project tree, or a
// person or work-type node made for the view), its display name, the six column texts, its icon,
// the colour band of its activity group, the person it shows a symbol for, and the sums (work done,
// expected and scheduled work, costs, dates) that container rows add up from their children.
//
// Rows form their own tree: a row owns its child rows (std::unique_ptr) and knows its parent as an
// observer. The tree view's item model walks this tree; the row painter
// (QuillonProjectTreeRowPainter.h) paints one row. Nothing here is a widget.
//
// Everything a row needs from its surroundings comes in a TQuillon_ProjectTreeRowContext: the
// registry (persons, work types, hour costs), the column types, the view mode, the custom-value
// callback, the planned future work, the clock reading and the format settings. The row keeps no
// pointer to it.
//
// Threads: main thread only (the rows read the registry's rows and the project tree's nodes).

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "views/tree/NorvaneTreeViewIcons.h"
#include "views/tree/TQuillon_ProjectTreeColumnType.h"
#include "views/tree/TQuillon_ProjectTreeViewMode.h"

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
class INorvaneProjectsItem;

// Supplies the custom column's value (hours) for an activity, person or work-type id.
using TQuillon_GetCustomValueCallback = std::function<float(int32_t Id)>;

// What a row reads besides its node. The controller fills one and hands it to UpdateTexts and the
// hint functions; tests fill it with a fixed clock and format.
struct TQuillon_ProjectTreeRowContext {
  // Persons, work types and hour costs are looked up here; without a registry a row shows no
  // person, no work type and no costs.
  const INorvaneModelStore* DR = nullptr;
  TQuillon_ProjectTreeColumns ColumnType = ProjectTreeColumnPreset(1).Columns;
  TQuillon_ProjectTreeViewMode ViewMode = QZK_PTVM_DEFAULT;
  TQuillon_GetCustomValueCallback GetCustomValueCallback;  // may be empty
  // Planned future work for the "Next scheduled" column (date order); nullptr for none.
  const TNorvaneTimeDataReferenceArray* FutureArray = nullptr;
  // The same as activity id -> date of its first entry (ProjectTreeFirstFutureDates); when set it
  // is used instead of scanning FutureArray once per activity row.
  const std::unordered_map<int32_t, TDateTime>* FirstFutureDates = nullptr;
  // The current date and time (days since 1899-12-30); today is its whole-day part.
  TDateTime Now = 0;
  // Numbers, money and dates are written with these; nullptr takes the process-wide record.
  const FormatSettings* Format = nullptr;
};

// Activity id -> the date of its first entry in Future (array order), for the "Next scheduled"
// column of many rows at once.
std::unordered_map<int32_t, TDateTime> ProjectTreeFirstFutureDates(const TNorvaneTimeDataReferenceArray& Future);

class TQuillon_ProjectTreeViewItem final {
 public:
  using TChildren = std::vector<std::unique_ptr<TQuillon_ProjectTreeViewItem>>;

  // A row for Node (nullptr gives an empty row that shows nothing). Parent: the row above, or
  // nullptr for a top-level row; AddChild and InsertChild set it.
  explicit TQuillon_ProjectTreeViewItem(std::shared_ptr<INorvanePTNode> Node);
  TQuillon_ProjectTreeViewItem(const TQuillon_ProjectTreeViewItem&) = delete;
  TQuillon_ProjectTreeViewItem& operator=(const TQuillon_ProjectTreeViewItem&) = delete;
  ~TQuillon_ProjectTreeViewItem();

  // --- The rows' own tree ---
  const std::shared_ptr<INorvanePTNode>& Node() const { return node_; }
  // NPTNODE_EMPTY for a row without node.
  TNorvanePTNodeType NodeType() const;
  // The row above, nullptr for a top-level row.
  TQuillon_ProjectTreeViewItem* Parent() const { return parent_; }
  const TChildren& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TQuillon_ProjectTreeViewItem* Child(int Index) const;
  // The position among the parent's children; 0 for a top-level row (its place in the view's own
  // list is the view's business).
  int IndexInParent() const;
  // 1 for a top-level row, 2 for its children, and so on. A row without node above (the hidden
  // root an item model may keep over its top-level rows) does not count.
  int Depth() const;
  // Appends a row for Node and answers it (owned by this row).
  TQuillon_ProjectTreeViewItem& AddChild(std::shared_ptr<INorvanePTNode> Node);
  // Inserts a row at Index (clamped to 0..ChildCount()) and answers it.
  TQuillon_ProjectTreeViewItem& InsertChild(int Index, std::unique_ptr<TQuillon_ProjectTreeViewItem> Row);
  // Takes the child at Index out (nullptr for an index out of range); its parent becomes nullptr.
  std::unique_ptr<TQuillon_ProjectTreeViewItem> TakeChild(int Index);

  // --- Computation ---
  // Recomputes visibility, icon, name, person, colour, sums and column texts from the node.
  void UpdateTexts(const TQuillon_ProjectTreeRowContext& Context);
  // UpdateTextsAndChildren for every child first (depth first), then UpdateTexts for this row, so
  // container rows add up freshly computed children.
  void UpdateTextsAndChildren(const TQuillon_ProjectTreeRowContext& Context);
  // The text of one column for this row ("" for a column the row kind does not show).
  std::string MakeText(TQuillon_ProjectTreeColumnType TextType, const TQuillon_ProjectTreeRowContext& Context) const;
  // The computed hint of a milestone or discrete-risk row; empty for every other row and column.
  std::string GetSpecialHintText(TQuillon_ProjectTreeColumnType Column,
                                 const TQuillon_ProjectTreeRowContext& Context) const;
  // The hint the hover bubble shows for a column of this row: the constant hint of the column
  // table, or the computed one where the table says "?". Persons and work types have none.
  std::string HintText(TQuillon_ProjectTreeColumnType Column, const TQuillon_ProjectTreeRowContext& Context) const;
  // The number of rows below (any depth) whose node type is in NodeTypes.
  int32_t CountChildrenOfTypes(std::initializer_list<TNorvanePTNodeType> NodeTypes) const;

  // --- Values (read by the model, the painter and the hover bubble) ---
  bool Visible = true;  // false while the row's item is marked deleted
  TNorvane_TreeViewIcons ImageIndex = TVI_NONE;
  std::string NodeName;                             // UTF-8
  std::array<std::string, 6> ColumnText;            // positions 1..6 at indices 0..5, UTF-8
  uint64_t GroupColor = 0;                          // ARGB in the low 32 bits; 0 for none
  float AlreadyDone = 0;                            // hours
  float ExpectedLeft = 0;                           // hours
  float ToBeScheduled = 0;                          // hours
  TDateTime LastWork = 0;                           // 0 for none
  TDateTime LastReport = 0;                         // 0 for none
  float UnscheduledLeftExp = 0;                     // hours
  float PostReportWork = 0;                         // hours
  float AlreadyDoneM = 0;                           // money
  float ExpectedLeftM = 0;                          // money
  float ToBeScheduledM = 0;                         // money
  float CustomValue = 0;                            // hours
  std::shared_ptr<INorvanePersonsItem> PersonItem;  // the person whose symbol the row shows, or none
  bool PrioPoint = false;                           // a milestone chosen as priority point
  // A hash of what the view showed of this row after its last refresh; none before the first.
  // The view compares it to find the rows to repaint.
  std::optional<size_t> ShownLook;

 private:
  void SumChildren();
  // UpdateTextsAndChildren with the format already chosen.
  void UpdateSubtree(const TQuillon_ProjectTreeRowContext& Context);
  // MakeText with the row's project (that of its node, nullptr above projects) already found.
  std::string MakeText(TQuillon_ProjectTreeColumnType TextType, const TQuillon_ProjectTreeRowContext& Context,
                       const INorvaneProjectsItem* Project) const;

  std::shared_ptr<INorvanePTNode> node_;
  TQuillon_ProjectTreeViewItem* parent_ = nullptr;
  TChildren children_;
};

}  // namespace quillon
