#pragma once

// The activity dialog's group choice: the project's groups, with the activity's group selected.
// Choosing another group re-prefixes the name (when the dialog links the name element): an old
// prefix such as "D12_" goes, and a group with a prefix gives its prefix, a free number and "_".
// It also sets billing to the group's default (or the project's for no group) when linked to the
// billing element. The group and the new number reach the row only in Apply, so Cancel leaves the
// row as it was.
//
// Threads: main thread only.

#include <cstdint>
#include <memory>

#include "dialogs/plan/TNorvaneActGroupDialog_SelectGroupElement.h"

namespace quillon {

class INorvaneActItem;
class INorvaneDataStore;
class INorvanePTProjectNode;
class TNorvaneActivityDialogBillableElement;
class TNorvaneActivityDialogNameElement;

class TNorvaneActivityDialogGroupElement : public TNorvaneActGroupDialog_SelectGroupElement {
  Q_OBJECT

 public:
  // Read-only unless Manager.
  TNorvaneActivityDialogGroupElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act,
                                     std::shared_ptr<INorvanePTProjectNode> PrjNode, bool Manager,
                                     std::shared_ptr<INorvaneDataStore> DR);

  // Writes the group and, when a group change gave the activity a new number, the number.
  void Apply() override;
  void Restore() override;

  // The selection changed (see the file comment).
  void GroupChangeHandler();
  // The name without its prefix: the part up to the first "_" goes when it is at least two
  // characters long and holds a digit after its first character ("D12_Design" gives "Design",
  // "_x", "A_b" and "1_x" stay).
  static QString StripNamePrefix(const QString& Name);
  // The number the activity takes on Apply.
  int32_t PendingPrefixNo() const { return prefixNo_; }

  std::shared_ptr<INorvaneDataStore> DR;
  std::shared_ptr<INorvaneActItem> Act;
  TNorvaneActivityDialogBillableElement* Billable = nullptr;
  bool PrjDefaultBillable = false;
  TNorvaneActivityDialogNameElement* NameElement = nullptr;

 private:
  std::shared_ptr<INorvanePTProjectNode> prjNode_;
  int32_t prefixNo_ = 0;
  // Set while the element selects the row's own group, which is not a change.
  bool restoring_ = false;
};

}  // namespace quillon
