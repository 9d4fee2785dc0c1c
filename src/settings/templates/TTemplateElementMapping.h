#pragma once

// The translation of a template file's ids into ids of the target database, one record per
// template element, each with the way its equivalent was found; and the automatic matching of the
// template's work types onto the database's work types that the import dialog starts from.
//
// Threads: main thread only; the mapping takes no locks. Ownership: the import dialog owns one
// mapping for its lifetime; project creation from a template adds its records to it.
// Failures: look-ups never fail (TEMS_NONE and -1 for a key without a record); MapWorkTypes throws
// std::runtime_error before writing any record when the database has no work type at all.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/reference/NorvaneWorkType.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneModelStore;

// How a template element's equivalent was found; a lower value is a weaker match.
enum class TTemplateElementMapping_Status : uint8_t {
  TEMS_NONE = 0,      // no record for this template element
  TEMS_DEFAULT = 1,   // no equivalent found; mapped to the default work type
  TEMS_CLOSE = 2,     // mapped to a related element whose name differs
  TEMS_EQUAL = 3,     // an element with the same name was found
  TEMS_ASSIGNED = 4,  // set explicitly: chosen by the user, or created by the import
};
using enum TTemplateElementMapping_Status;

struct TTemplateElementMapping_Record {
  TNorvanePTNodeType ElementType = NPTNODE_EMPTY;
  int32_t TemplateId = 0;
  int32_t EquivalentId = 0;
  TTemplateElementMapping_Status MappingStatus = TEMS_NONE;
};

class TTemplateElementMapping final {
 public:
  // Keeps at most one record per (element type, template id): an older one is replaced, and the
  // new record goes to the end of the list. Look-ups go through a hashed index, so a project of
  // thousands of items maps in time proportional to its size.
  void AddRecord(TNorvanePTNodeType ElementType, int32_t TemplateId, int32_t EquivalentId,
                 TTemplateElementMapping_Status MappingStatus);
  // TEMS_NONE without a record.
  TTemplateElementMapping_Status GetStatus(TNorvanePTNodeType ElementType, int32_t TemplateId) const;
  // -1 without a record.
  int32_t GetMapped(TNorvanePTNodeType ElementType, int32_t TemplateId) const;
  void Clear() {
    MappingList.clear();
    index_.clear();
  }
  // Drops every record but those of ElementType (a failed creation keeps the work-type choices).
  void KeepOnly(TNorvanePTNodeType ElementType);

  // In insertion order. Read it freely; change it only through the operations above (a change
  // made directly is noticed by the size and the index is rebuilt, but only then).
  std::vector<TTemplateElementMapping_Record> MappingList;

 private:
  const TTemplateElementMapping_Record* Find(TNorvanePTNodeType ElementType, int32_t TemplateId) const;
  static uint64_t Key(TNorvanePTNodeType ElementType, int32_t TemplateId);
  void RebuildIndex() const;
  // Position in MappingList by Key; rebuilt whenever its size differs from the list's.
  mutable std::unordered_map<uint64_t, size_t> index_;
};

// Work-type names are equal when they are equal with a-z folded onto A-Z; nothing else is folded.
bool TemplateWorkTypeNamesEqual(const std::string& A, const std::string& B);

// The work type that receives template work types without an equivalent: the first (in the
// registry's order, deleted rows included) whose description starts with "*", else the first root.
// Throws std::runtime_error when the database has no work type.
std::shared_ptr<INorvaneWorkTypeItem> GetDefaultWorkType(const INorvaneModelStore& DR);
// The first undeleted database root whose name equals the template root's; nullptr when none.
std::shared_ptr<INorvaneWorkTypeItem> GetBestMatchingRootWorkType(const INorvaneWorkTypeItem& Item,
                                                                  const INorvaneModelStore& DR);
// The first undeleted child of MappedParentId with the template item's name; otherwise the row
// MappedParentId itself; nullptr when that names no row (-1: the parent has no record).
std::shared_ptr<INorvaneWorkTypeItem> GetBestMatchingSubWorkType(const INorvaneWorkTypeItem& Item,
                                                                 int32_t MappedParentId,
                                                                 const INorvaneModelStore& DR);
// Fills the work-type records of Mapping for the template's work types (roots first, then sub work
// types in array order); records set by hand (TEMS_ASSIGNED) stay. Returns true; throws as
// GetDefaultWorkType before writing anything.
bool MapWorkTypes(TTemplateElementMapping& Mapping,
                  const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& TemplateWorkTypes,
                  const INorvaneModelStore& DR);

}  // namespace quillon
