/*
 * Reads the registry's work types once into a flat list, two levels deep, and answers lookups by
 * id from it. The list is sorted by short name, so roots and sub-types are mixed. Later registry
 * changes do not show up here.
 */
#include "dialogs/activity/TQuillon_WorkTypeDialogFrame_Directory.h"

#include <algorithm>

#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"

namespace quillon {

TQuillon_WorkTypeDialogFrame_Directory::TQuillon_WorkTypeDialogFrame_Directory(const INorvaneModelStore& DR) {
  const auto rows = DR.GetWorkTypeList();
  for (const auto& root : rows) {
    // Sub-types are gathered only below a root that passes this test, so those of a deleted root
    // drop out with it.
    if (!root || root->GetIsDeleted() || root->GetParent() != 0) continue;
    const QString rootName = QString::fromStdString(root->GetWorkTypeName());
    entries_.push_back({rootName, rootName, QString::fromStdString(root->GetDescription()), root->GetWorkTypeId(), 0,
                        nullptr});
    for (const auto& sub : rows) {
      if (!sub || sub->GetIsDeleted() || sub->GetParent() != root->GetWorkTypeId()) continue;
      const QString name = QString::fromStdString(sub->GetWorkTypeName());
      // Sub-type Review of root Design gets the full name "Design Review" and the short name
      // "Review".
      entries_.push_back({rootName + QLatin1Char(' ') + name, name, QString::fromStdString(sub->GetDescription()),
                          sub->GetWorkTypeId(), root->GetWorkTypeId(), nullptr});
    }
  }
  // QString's case-sensitive comparison is by UTF-16 code unit.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return QString::compare(a.Name, b.Name, Qt::CaseSensitive) < 0; });
}

// The pointer leads into entries_ and holds only while that list is unchanged.
const TQuillon_WorkTypeDialogFrame_StringRef* TQuillon_WorkTypeDialogFrame_Directory::Find(int32_t Id) const {
  for (const auto& entry : entries_) {
    if (entry.WorkTypeId == Id) return &entry;
  }
  return nullptr;
}

QString TQuillon_WorkTypeDialogFrame_Directory::GetString(int32_t Id, QString& Description) const {
  const TQuillon_WorkTypeDialogFrame_StringRef* entry = Find(Id);
  Description = entry ? entry->Description : QString();
  return entry ? entry->FullName : QString();
}

QString TQuillon_WorkTypeDialogFrame_Directory::GetString(int32_t Id) const {
  QString description;
  return GetString(Id, description);
}

bool TQuillon_WorkTypeDialogFrame_Directory::IsSelfOrDescendant(int32_t Id, int32_t Ancestor) const {
  if (Id == Ancestor) return true;
  const TQuillon_WorkTypeDialogFrame_StringRef* entry = Find(Id);
  // Looking one level up is enough for a two-level list. The zero test keeps roots from counting
  // as descendants of 0.
  return entry != nullptr && entry->ParentId != 0 && entry->ParentId == Ancestor;
}

}  // namespace quillon
