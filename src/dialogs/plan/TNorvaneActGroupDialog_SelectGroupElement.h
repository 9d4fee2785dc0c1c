#pragma once

// The "Activity Group" drop-down of the activity, milestone, external-activity and discrete-risk
// dialogs: the project's live groups in tree order (depth first, a nested group's entry reading
// "A / B"), after a "(no group)" entry, each with a swatch of the group's colour. A path too long
// for the closed drop-down loses characters in its middle ("Develop…/ Firmware") and shows
// whole as the drop-down's tooltip.
//
// A dialog reuses it through a subclass that keeps its own row: the subclass constructor passes the
// row's project node and the dialog's read-only flag, then calls SetSelectGroup with the row's
// group id; Restore calls SetSelectGroup again and Apply writes GetSelectedGroup to the row. The
// entries are built once, at construction, and not refreshed.
//
// Verify is the drop-down's: while enabled an entry must be selected ("(no group)" counts). A row
// whose group is not listed (deleted, or another project's) opens with nothing selected, so OK is
// refused until the user picks an entry.
//
// Threads: main thread only; the tree and its rows are read without locks, as every dialog does.

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"

namespace quillon {

class INorvanePTNode;

// One entry of the group drop-down.
struct TNorvaneActGroupDialog_GroupComboBoxItem {
  // Starts with five blanks, leaving room for the swatch at the entry's left edge.
  QString Text;
  // 0 for the "(no group)" entry.
  int32_t GroupId = 0;
  // The group's stored colour (a palette index or ARGB); 0 (transparent) for "(no group)".
  int64_t Colour = 0;
};

// The entries for a project node: "     (no group)" first, then every group below the project
// whose row is live, depth first in child-list order; a deleted group hides everything under it.
// Only "(no group)" for a null node or a project without groups.
std::vector<TNorvaneActGroupDialog_GroupComboBoxItem> NorvaneActGroupDialog_GroupEntries(
    const std::shared_ptr<INorvanePTNode>& ProjectNode);

class TNorvaneActGroupDialog_SelectGroupElement : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  // Builds the entries of ProjectNode (may be null: only "(no group)"); nothing is selected. With
  // ReadOnly the drop-down is disabled.
  TNorvaneActGroupDialog_SelectGroupElement(QWidget* AOwner, const std::shared_ptr<INorvanePTNode>& ProjectNode,
                                            bool ReadOnly);

  // Selects the entry of that group (0: "(no group)"); the selection stays when no entry has it.
  void SetSelectGroup(int32_t GroupId);
  // The selected entry's group id; 0 when nothing or "(no group)" is selected.
  int32_t GetSelectedGroup() const;
  // "G" or "g" followed by the start of an entry's path (blanks around it ignored) selects the
  // first entry that begins with it, in any letter case. Only while the drop-down is enabled; false
  // (the command goes on to the next element) when nothing was selected.
  bool HandleCommand(const QString& Command) override;

  // The entries as built, in list order.
  const std::vector<TNorvaneActGroupDialog_GroupComboBoxItem>& Entries() const { return entries_; }

 private:
  std::vector<TNorvaneActGroupDialog_GroupComboBoxItem> entries_;
};

}  // namespace quillon
