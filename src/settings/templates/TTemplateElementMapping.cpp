/*
 * Keeps the list of id translations together with a hashed index over it, and fills it with
 * work-type matches. MappingList is the real data; the index only holds positions in it and is
 * rebuilt when the sizes differ or an operation moves records. MapWorkTypes goes through the
 * template's roots first and its sub types second, since a sub type is searched under the row its
 * parent was mapped to and its rating is capped by the parent's.
 */
#include "settings/templates/TTemplateElementMapping.h"

#include <algorithm>
#include <stdexcept>

#include "model/registry/INorvaneModelStore.h"

namespace quillon {

// The type fills the upper 32 bits and the id the lower 32. Going through uint32_t keeps a
// negative id out of the upper half: -1 becomes 0xFFFFFFFF there instead of overwriting the type
// with ones.
uint64_t TTemplateElementMapping::Key(TNorvanePTNodeType ElementType, int32_t TemplateId) {
  return (static_cast<uint64_t>(ElementType) << 32) | static_cast<uint32_t>(TemplateId);
}

// Can be const because the index is mutable. If the list holds a key twice, the later position
// wins.
void TTemplateElementMapping::RebuildIndex() const {
  index_.clear();
  for (size_t i = 0; i < MappingList.size(); ++i) index_[Key(MappingList[i].ElementType, MappingList[i].TemplateId)] = i;
}

void TTemplateElementMapping::AddRecord(TNorvanePTNodeType ElementType, int32_t TemplateId, int32_t EquivalentId,
                                        TTemplateElementMapping_Status MappingStatus) {
  // Must come before the search, because a position found in an outdated index could erase the
  // wrong record.
  if (index_.size() != MappingList.size()) RebuildIndex();
  const uint64_t key = Key(ElementType, TemplateId);
  if (const auto found = index_.find(key); found != index_.end()) {
    // A replaced record moves to the end: rare (a choice made again), so the index is rebuilt.
    MappingList.erase(MappingList.begin() + static_cast<std::ptrdiff_t>(found->second));
    MappingList.push_back({ElementType, TemplateId, EquivalentId, MappingStatus});
    // Erasing shifts later records down: replacing A in A, B, C gives B, C, A. The size is the
    // same as before, so the size check would not notice the outdated positions.
    RebuildIndex();
    return;
  }
  MappingList.push_back({ElementType, TemplateId, EquivalentId, MappingStatus});
  index_[key] = MappingList.size() - 1;
}

void TTemplateElementMapping::KeepOnly(TNorvanePTNodeType ElementType) {
  std::erase_if(MappingList, [ElementType](const TTemplateElementMapping_Record& r) { return r.ElementType != ElementType; });
  RebuildIndex();
}

// The pointer leads into MappingList and is valid only until the list next changes.
const TTemplateElementMapping_Record* TTemplateElementMapping::Find(TNorvanePTNodeType ElementType,
                                                                    int32_t TemplateId) const {
  if (index_.size() != MappingList.size()) RebuildIndex();
  const auto found = index_.find(Key(ElementType, TemplateId));
  return found == index_.end() ? nullptr : &MappingList[found->second];
}

TTemplateElementMapping_Status TTemplateElementMapping::GetStatus(TNorvanePTNodeType ElementType,
                                                                  int32_t TemplateId) const {
  const auto* r = Find(ElementType, TemplateId);
  return r ? r->MappingStatus : TEMS_NONE;
}

int32_t TTemplateElementMapping::GetMapped(TNorvanePTNodeType ElementType, int32_t TemplateId) const {
  const auto* r = Find(ElementType, TemplateId);
  return r ? r->EquivalentId : -1;
}

bool TemplateWorkTypeNamesEqual(const std::string& A, const std::string& B) {
  // Compares byte counts, which folding never alters.
  if (A.size() != B.size()) return false;
  // Bytes of UTF-8 sequences are all above 127, so folding only ASCII letters byte by byte compares
  // every other character by its code, as the code-unit comparison does.
  auto fold = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; };
  // For example, "Design" equals "DESIGN", but names that differ in the case of an accented letter
  // stay different.
  for (size_t i = 0; i < A.size(); ++i)
    if (fold(static_cast<unsigned char>(A[i])) != fold(static_cast<unsigned char>(B[i]))) return false;
  return true;
}

std::shared_ptr<INorvaneWorkTypeItem> GetDefaultWorkType(const INorvaneModelStore& DR) {
  const auto list = DR.GetWorkTypeList();
  // The starred rows get a full pass of their own, so a starred row late in the list still wins
  // over a root at its start.
  for (const auto& w : list)
    if (w && w->GetDescription().starts_with('*')) return w;
  for (const auto& w : list)
    if (w && w->GetParent() == 0) return w;
  throw std::runtime_error("The database has no work type to map the template's work types onto.");
}

std::shared_ptr<INorvaneWorkTypeItem> GetBestMatchingRootWorkType(const INorvaneWorkTypeItem& Item,
                                                                  const INorvaneModelStore& DR) {
  for (const auto& w : DR.GetWorkTypeList())
    if (w && !w->GetIsDeleted() && w->GetParent() == 0 &&
        TemplateWorkTypeNamesEqual(w->GetWorkTypeName(), Item.GetWorkTypeName()))
      return w;
  return nullptr;
}

std::shared_ptr<INorvaneWorkTypeItem> GetBestMatchingSubWorkType(const INorvaneWorkTypeItem& Item,
                                                                 int32_t MappedParentId,
                                                                 const INorvaneModelStore& DR) {
  for (const auto& w : DR.GetWorkTypeList())
    if (w && !w->GetIsDeleted() && w->GetParent() == MappedParentId &&
        TemplateWorkTypeNamesEqual(w->GetWorkTypeName(), Item.GetWorkTypeName()))
      return w;
  // No child matched, so the parent row stands in. The caller can't tell this from the result
  // alone and compares the names again to rate it.
  return DR.GetWorkTypeItem(MappedParentId);
}

bool MapWorkTypes(TTemplateElementMapping& Mapping,
                  const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& TemplateWorkTypes,
                  const INorvaneModelStore& DR) {
  // Fetched before the loops so that its exception leaves Mapping untouched.
  const auto defaultType = GetDefaultWorkType(DR);
  for (const auto& t : TemplateWorkTypes) {
    if (!t || t->GetParent() != 0) continue;
    if (Mapping.GetStatus(NPTNODE_WORKTYPE, t->GetWorkTypeId()) == TEMS_ASSIGNED) continue;
    if (auto w = GetBestMatchingRootWorkType(*t, DR))
      Mapping.AddRecord(NPTNODE_WORKTYPE, t->GetWorkTypeId(), w->GetWorkTypeId(), TEMS_EQUAL);
    else
      Mapping.AddRecord(NPTNODE_WORKTYPE, t->GetWorkTypeId(), defaultType->GetWorkTypeId(), TEMS_DEFAULT);
  }
  // A parent that is itself a sub type has to stand earlier in the array, because its record is
  // read here. Without one the mapped parent is -1 and the default type is used.
  for (const auto& t : TemplateWorkTypes) {
    if (!t || t->GetParent() <= 0) continue;
    if (Mapping.GetStatus(NPTNODE_WORKTYPE, t->GetWorkTypeId()) == TEMS_ASSIGNED) continue;
    const int32_t mappedParent = Mapping.GetMapped(NPTNODE_WORKTYPE, t->GetParent());
    if (auto w = GetBestMatchingSubWorkType(*t, mappedParent, DR)) {
      const auto parentStatus = Mapping.GetStatus(NPTNODE_WORKTYPE, t->GetParent());
      const auto rating = TemplateWorkTypeNamesEqual(w->GetWorkTypeName(), t->GetWorkTypeName()) ? TEMS_EQUAL : TEMS_CLOSE;
      // The weaker of the two ratings counts. An equal name under a parent mapped by default gives
      // min(1, 3) = TEMS_DEFAULT; under an assigned parent it gives min(4, 3) = TEMS_EQUAL, so a
      // computed match never becomes TEMS_ASSIGNED and a later run may replace it.
      Mapping.AddRecord(NPTNODE_WORKTYPE, t->GetWorkTypeId(), w->GetWorkTypeId(), std::min(parentStatus, rating));
    } else {
      Mapping.AddRecord(NPTNODE_WORKTYPE, t->GetWorkTypeId(), defaultType->GetWorkTypeId(), TEMS_DEFAULT);
    }
  }
  return true;
}

}  // namespace quillon
