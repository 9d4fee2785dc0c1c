#pragma once

// The usable work types with their display texts, built once from the registry: every live root
// work type and every live sub-type of a listed root (two levels; a sub-type of a deleted or
// nested parent is not listed), sorted by own name in UTF-16 code-unit order (upper case before
// lower case). A root's display text is its name, a sub-type's the root's name, a blank and its own.
//
// The work-type picker builds its tree from a directory; pages that show a work type by id take the
// text from GetString. A directory is a snapshot: later changes of the work types need a new one.
//
// Threads: main thread only (it reads the registry's rows without locks).

#include <cstdint>
#include <vector>

#include <QString>

class QTreeWidgetItem;

namespace quillon {

class INorvaneModelStore;

struct TQuillon_WorkTypeDialogFrame_StringRef {
  // The display text: the root's name, or the root's name + " " + the sub-type's name.
  QString FullName;
  // The work type's own name (shown in the picker's tree and searched).
  QString Name;
  QString Description;
  int32_t WorkTypeId = 0;
  // 0 for a root; the root's id for a sub-type.
  int32_t ParentId = 0;
  // The picker's item of this entry, set by the last BuildTree over the directory; not owned.
  QTreeWidgetItem* TreeViewItem = nullptr;
};

class TQuillon_WorkTypeDialogFrame_Directory {
 public:
  explicit TQuillon_WorkTypeDialogFrame_Directory(const INorvaneModelStore& DR);

  // The display text of the work type Id and its description in Description; both empty when Id is
  // not listed (0, a deleted work type, a sub-type of a deleted root).
  QString GetString(int32_t Id, QString& Description) const;
  QString GetString(int32_t Id) const;
  // The entry of that work type, or null when it is not listed.
  const TQuillon_WorkTypeDialogFrame_StringRef* Find(int32_t Id) const;
  // True when Id is Ancestor or a listed sub-type of it.
  bool IsSelfOrDescendant(int32_t Id, int32_t Ancestor) const;

  // The entries in name order.
  std::vector<TQuillon_WorkTypeDialogFrame_StringRef>& Entries() { return entries_; }
  const std::vector<TQuillon_WorkTypeDialogFrame_StringRef>& Entries() const { return entries_; }

 private:
  std::vector<TQuillon_WorkTypeDialogFrame_StringRef> entries_;
};

}  // namespace quillon
