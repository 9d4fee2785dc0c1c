#pragma once

// Internal to the project tree: the per-walk memory of the dependency walks and the row helpers
// they share. Not for use outside src/model/tree.
//
// TNorvanePTNodeMap is a small open-addressing map from a node's address to a value, made for one
// walk on one thread: no erase, no iteration, grows by doubling. It keeps the walks linear on plans
// rich in diamonds without touching the nodes (so read-only walks may run on several threads).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon::ptwalk {

template <class Value>
class TNorvanePTNodeMap {
 public:
  TNorvanePTNodeMap() : keys_(kInitialSlots, nullptr), values_(kInitialSlots) {}

  // The value stored for Key, or nullptr.
  Value* Find(const void* Key) {
    const size_t mask = keys_.size() - 1;
    for (size_t i = Slot(Key, mask);; i = (i + 1) & mask) {
      if (keys_[i] == Key) return &values_[i];
      if (keys_[i] == nullptr) return nullptr;
    }
  }
  // Stores (or replaces) the value for Key.
  void Set(const void* Key, Value V) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    const size_t mask = keys_.size() - 1;
    for (size_t i = Slot(Key, mask);; i = (i + 1) & mask) {
      if (keys_[i] == Key) {
        values_[i] = V;
        return;
      }
      if (keys_[i] == nullptr) {
        keys_[i] = Key;
        values_[i] = V;
        ++count_;
        return;
      }
    }
  }

 private:
  static constexpr size_t kInitialSlots = 64;

  static size_t Slot(const void* Key, size_t Mask) {
    auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(Key));
    bits ^= bits >> 29;
    bits *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(bits >> 32) & Mask;
  }
  void Grow() {
    std::vector<const void*> oldKeys(keys_.size() * 2, nullptr);
    std::vector<Value> oldValues(values_.size() * 2);
    oldKeys.swap(keys_);
    oldValues.swap(values_);
    count_ = 0;
    for (size_t i = 0; i < oldKeys.size(); ++i) {
      if (oldKeys[i] != nullptr) Set(oldKeys[i], oldValues[i]);
    }
  }

  std::vector<const void*> keys_;
  std::vector<Value> values_;
  size_t count_ = 0;
};

// The set of nodes a walk has met.
class TNorvanePTNodeSet {
 public:
  // True when Node was not yet in the set (it is now).
  bool Insert(const void* Node) {
    if (map_.Find(Node) != nullptr) return false;
    map_.Set(Node, 1);
    return true;
  }
  bool Contains(const void* Node) { return map_.Find(Node) != nullptr; }

 private:
  TNorvanePTNodeMap<uint8_t> map_;
};

// --- Row helpers (no reference count touched) ---

inline bool IsRowDeleted(const INorvanePTNode& Node) {
  const std::shared_ptr<INorvaneDataItem>& row = Node.GetNodeItem();
  return row != nullptr && row->GetIsDeleted();
}

// The dependency's row; nullptr when it has none.
inline const INorvaneDependenciesItem* DepRow(const INorvanePTDependencyNode& Dep) {
  return Dep.GetDependecyItem().get();
}

// A live dependency: it has a row and the row is not marked deleted.
inline bool IsLive(const INorvanePTDependencyNode& Dep) {
  const INorvaneDependenciesItem* row = DepRow(Dep);
  return row != nullptr && !row->GetIsDeleted();
}

// The typed row of a node of that kind (the caller has checked the type).
inline const INorvaneActItem& ActRow(const INorvanePTNode& Node) {
  return *static_cast<const INorvanePTActNode&>(*Node.AsDependentNode()).GetActItem();
}
inline const INorvaneMilestonesItem& MilestoneRow(const INorvanePTNode& Node) {
  return *static_cast<const INorvanePTMilestoneNode&>(*Node.AsDependentNode()).GetMilestoneItem();
}
inline const INorvaneExtActivityItem& ExtActRow(const INorvanePTNode& Node) {
  return *static_cast<const INorvanePTExtActivityNode&>(*Node.AsDependentNode()).GetExtActivityItem();
}
inline const INorvaneDiscRiskItem& DiscRiskRow(const INorvanePTNode& Node) {
  return *static_cast<const INorvanePTDiscRiskNode&>(*Node.AsDependentNode()).GetDiscRiskItem();
}

// Whether the node's typed row exists (a node may be made without a row).
inline bool HasRow(const INorvanePTNode& Node) { return Node.GetNodeItem() != nullptr; }

// The node as a shared pointer of its dependent-node interface (shares the node's ownership).
inline std::shared_ptr<INorvanePTDependentNode> Shared(INorvanePTDependentNode* Node) {
  if (Node == nullptr) return nullptr;
  return std::shared_ptr<INorvanePTDependentNode>(Node->shared_from_this(), Node);
}

// --- The walks (NorvaneProjectTreeDependencies.cpp); the node classes forward to them ---

bool IsDependentOf(const INorvanePTDependentNode& Start, const INorvanePTNode* Source);
bool DependencyExists(const INorvanePTDependentNode& Start, const INorvanePTNode* Source,
                      std::shared_ptr<INorvanePTDependencyNode>& DependencyNode);
bool IsDependentOfFailure(const INorvanePTDependentNode& Start, std::shared_ptr<INorvanePTDependentNode>& Source);
bool IsDependentOfSuccess(const INorvanePTDependentNode& Start, std::shared_ptr<INorvanePTDependentNode>& Source);
bool IsDependentOfRiskResolved(const INorvanePTDependentNode& Start, const INorvanePTNode* Source);
bool IsConnectedToPrioPoint(const INorvanePTDependentNode& Start, std::shared_ptr<INorvanePTDependentNode>& Source);
bool IsDependentOfUnfinished(INorvanePTDependentNode& Start, int32_t Marker);
// The activity's own rule (deleted or not normal: 0 at once) is applied to Start too.
float CalcLongestPath(INorvanePTDependentNode& Start);
float MarkLongestPath(INorvanePTDependentNode& Start);

// --- Building and moving (NorvaneProjectTreeBuild.cpp) ---

// ChangeParent of every node kind.
void ChangeParent(INorvanePTNode& Node, int32_t NewParentId);
// UpdateFrom of a category node: its projects' UpdateFrom, then the projects that have no node.
void UpdateCategoryFrom(INorvanePTNode& Category, INorvaneModelStore& ModelStore,
                        const TNorvanePTOnAddNewCallback& OnAddNewCallback);

}  // namespace quillon::ptwalk
