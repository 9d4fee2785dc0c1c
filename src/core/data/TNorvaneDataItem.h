#pragma once

// Row base classes.
//
// Shape: each base is a class template over the table's own row interface,
//   class TNorvaneProjectsItem final : public TNorvaneDataItem<INorvaneProjectsItem>, ...
//   class TNorvaneActItem final : public TNorvanePositionedDataItem<INorvaneActItem>, ...
// so the base implements the flag operations of exactly the interface the row exposes. The row
// interfaces form a plain tree (INorvaneActItem derives from INorvaneProjectsSubItem, which derives
// from INorvaneDataItem, and from INorvanePositionedDataItem, which does not), so there is one
// INorvaneDataItem subobject per row, no virtual inheritance, and a row converts to any of its
// interfaces with an ordinary (or dynamic) pointer cast. A non-template base next to the row
// interface would need virtual inheritance to implement INorvaneDataItem once; the template
// avoids that.
//
// Change marks and the save contract: the marks (IsUpdated, IsUpdatedData, IsUpdatedPosition) sit
// in one atomic word together with a change generation that every raising of a mark advances. A
// save takes a snapshot of the word when it fills a row into its statement and, once the statement
// has succeeded, clears the marks only if the word still equals the snapshot. A row changed again
// after it was filled (a new generation) keeps its marks, so the next save sends it again. The
// clearing may run on another thread than the one that changes rows.
//
// The marks say that a row may need saving; what the save writes is decided by the row's baseline
// (TNorvaneRowBaseline.h): only the columns whose values differ from those last read or written.
// A marked row that differs in nothing writes nothing and loses its marks.

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneRowBaseline.h"

namespace quillon {

// The change marks and change generation of one row. Lock-free; safe from any thread.
class TNorvaneChangeMarks {
 public:
  static constexpr uint64_t kUpdated = 1u << 0;
  static constexpr uint64_t kUpdatedData = 1u << 1;
  static constexpr uint64_t kUpdatedPosition = 1u << 2;
  static constexpr uint64_t kAllMarks = kUpdated | kUpdatedData | kUpdatedPosition;

  bool Has(uint64_t mark) const { return (word_.load(std::memory_order_acquire) & mark) != 0; }

  // Sets the marks and starts a new change generation.
  void Raise(uint64_t marks) {
    uint64_t old = word_.load(std::memory_order_relaxed);
    while (!word_.compare_exchange_weak(old, (old | marks) + kGenerationStep, std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
    }
  }
  void Lower(uint64_t marks) { word_.fetch_and(~marks, std::memory_order_acq_rel); }

  uint64_t Snapshot() const { return word_.load(std::memory_order_acquire); }
  // Clears every mark if nothing touched the marks since the snapshot; returns whether it did.
  bool LowerIfUnchanged(uint64_t snapshot) {
    return word_.compare_exchange_strong(snapshot, snapshot & ~kAllMarks, std::memory_order_acq_rel,
                                         std::memory_order_relaxed);
  }

 private:
  static constexpr uint64_t kGenerationStep = 1u << 8;
  std::atomic<uint64_t> word_{0};
};

// Base of every row class. Both flags are false when the row is created.
template <class RowInterface>
class TNorvaneDataItem : public RowInterface {
  static_assert(std::is_base_of_v<INorvaneDataItem, RowInterface>,
                "the row interface of a TNorvaneDataItem must derive from INorvaneDataItem");

 public:
  using TRowInterface = RowInterface;

  bool GetIsUpdated() const override { return marks_.Has(TNorvaneChangeMarks::kUpdated); }
  bool GetIsDeleted() const override { return deleted_.load(std::memory_order_acquire); }
  // The one operation a derived base overrides: the setters of stored columns go through it.
  void SetIsUpdated(bool value) override {
    if (value) {
      marks_.Raise(TNorvaneChangeMarks::kUpdated);
    } else {
      marks_.Lower(TNorvaneChangeMarks::kUpdated);
    }
  }
  void SetIsDeleted(bool value) override { deleted_.store(value, std::memory_order_release); }

  // The save contract (see the top of this file). Used by the table-object machinery.
  uint64_t ChangeMarksSnapshot() const { return marks_.Snapshot(); }
  bool ClearChangeMarksIfUnchanged(uint64_t snapshot) { return marks_.LowerIfUnchanged(snapshot); }
  // The stored columns as last read or written (TNorvaneRowBaseline.h). Table-object machinery only.
  TNorvaneRowBaseline& Baseline() const { return baseline_; }

 protected:
  TNorvaneDataItem() = default;
  TNorvaneDataItem(const TNorvaneDataItem&) = delete;
  TNorvaneDataItem& operator=(const TNorvaneDataItem&) = delete;

  // For the setters of stored columns: marks the row changed.
  void MarkChanged() { this->SetIsUpdated(true); }
  TNorvaneChangeMarks& Marks() { return marks_; }
  const TNorvaneChangeMarks& Marks() const { return marks_; }

 private:
  TNorvaneChangeMarks marks_;
  std::atomic<bool> deleted_{false};
  // Not part of the row's value: kept up to date by reads and saves, also through const rows.
  mutable TNorvaneRowBaseline baseline_;
};

// Base of the rows placed on the planning board (activities, milestones, discrete risks, external
// activities). Records whether a change touched the data columns, the position or both, so that a
// save can send only the position. Both flags are false when the row is created.
template <class RowInterface>
class TNorvanePositionedDataItem : public TNorvaneDataItem<RowInterface> {
  static_assert(std::is_base_of_v<INorvanePositionedDataItem, RowInterface>,
                "the row interface of a TNorvanePositionedDataItem must derive from INorvanePositionedDataItem");

 public:
  // Stores IsUpdated; only false also clears IsUpdatedData and IsUpdatedPosition. True leaves them.
  void SetIsUpdated(bool value) override {
    if (value) {
      this->Marks().Raise(TNorvaneChangeMarks::kUpdated);
    } else {
      this->Marks().Lower(TNorvaneChangeMarks::kAllMarks);
    }
  }

  bool GetIsUpdatedData() const override { return this->Marks().Has(TNorvaneChangeMarks::kUpdatedData); }
  bool GetIsUpdatedPosition() const override { return this->Marks().Has(TNorvaneChangeMarks::kUpdatedPosition); }
  void SetIsUpdatedData(bool value) override { Store(TNorvaneChangeMarks::kUpdatedData, value); }
  void SetIsUpdatedPosition(bool value) override { Store(TNorvaneChangeMarks::kUpdatedPosition, value); }

 protected:
  TNorvanePositionedDataItem() = default;

  // For the setters of data columns: SetIsUpdated(true), then SetIsUpdatedData(true).
  void MarkDataChanged() {
    this->SetIsUpdated(true);
    SetIsUpdatedData(true);
  }
  // For the setters of PositionX and PositionY: SetIsUpdated(true), then SetIsUpdatedPosition(true).
  void MarkPositionChanged() {
    this->SetIsUpdated(true);
    SetIsUpdatedPosition(true);
  }

 private:
  void Store(uint64_t mark, bool value) {
    if (value) {
      this->Marks().Raise(mark);
    } else {
      this->Marks().Lower(mark);
    }
  }
};

}  // namespace quillon
