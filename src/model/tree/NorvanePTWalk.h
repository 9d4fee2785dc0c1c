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

// Where a key's probe starts in a table of Mask + 1 slots (a power of two).
inline size_t NodeSlot(const void* Key, size_t Mask) {
  auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(Key));
  bits ^= bits >> 29;
  bits *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(bits >> 32) & Mask;
}

// The slots a table needs to hold Count keys at most half full (a power of two, at least 64).
inline size_t NodeSlotsFor(size_t Count) {
  size_t slots = 64;
  while (slots < Count * 2 + 2) slots *= 2;
  return slots;
}

template <class Value>
class TNorvanePTNodeMap {
 public:
  // ExpectedCount sizes the table for a walk that knows roughly how many nodes it meets.
  explicit TNorvanePTNodeMap(size_t ExpectedCount = 0) : slots_(NodeSlotsFor(ExpectedCount)) {}

  // The value stored for Key, or nullptr.
  Value* Find(const void* Key) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = NodeSlot(Key, mask);; i = (i + 1) & mask) {
      if (slots_[i].Key == Key) return &slots_[i].Stored;
      if (slots_[i].Key == nullptr) return nullptr;
    }
  }
  // Stores (or replaces) the value for Key.
  void Set(const void* Key, Value V) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    TSlot& slot = Probe(Key);
    if (slot.Key == nullptr) {
      slot.Key = Key;
      ++count_;
    }
    slot.Stored = V;
  }

 private:
  // Key and value side by side: a hit reads one cache line.
  struct TSlot {
    const void* Key = nullptr;
    Value Stored{};
  };

  // Key's slot, or the empty slot where it belongs.
  TSlot& Probe(const void* Key) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = NodeSlot(Key, mask);; i = (i + 1) & mask) {
      if (slots_[i].Key == Key || slots_[i].Key == nullptr) return slots_[i];
    }
  }
  void Grow() {
    std::vector<TSlot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const TSlot& slot : old) {
      if (slot.Key != nullptr) Probe(slot.Key) = slot;
    }
  }

  std::vector<TSlot> slots_;
  size_t count_ = 0;
};

// The set of nodes a walk has met: keys only, one probe per insertion.
class TNorvanePTNodeSet {
 public:
  explicit TNorvanePTNodeSet(size_t ExpectedCount = 0) : keys_(NodeSlotsFor(ExpectedCount), nullptr) {}

  // True when Node was not yet in the set (it is now).
  bool Insert(const void* Node) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    const void*& slot = Probe(Node);
    if (slot != nullptr) return false;
    slot = Node;
    ++count_;
    return true;
  }

 private:
  const void*& Probe(const void* Node) {
    const size_t mask = keys_.size() - 1;
    for (size_t i = NodeSlot(Node, mask);; i = (i + 1) & mask) {
      if (keys_[i] == Node || keys_[i] == nullptr) return keys_[i];
    }
  }
  void Grow() {
    std::vector<const void*> old(keys_.size() * 2, nullptr);
    old.swap(keys_);
    for (const void* key : old) {
      if (key != nullptr) Probe(key) = key;
    }
  }

  std::vector<const void*> keys_;
  size_t count_ = 0;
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
