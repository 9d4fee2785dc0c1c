#pragma once

// Work types (table WorkType): the kinds of work activities and time entries are classified by,
// as a tree (each row may name a parent; deleting a parent deletes its subtree in the database).

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/reference/TNorvaneReferenceTableData.h"

namespace quillon {

class INorvaneWorkTypeItem : public INorvaneDataItem {
 public:
  // Every setter marks the row changed.
  virtual void SetDescription(const std::string& value) = 0;
  // WorkTypeId of the parent; 0 at the top (NULL in the table).
  virtual void SetParent(int32_t value) = 0;
  virtual void SetWorkTypeName(const std::string& value) = 0;
  virtual int32_t GetWorkTypeId() const = 0;
  virtual int32_t GetParent() const = 0;
  virtual std::string GetWorkTypeName() const = 0;
  virtual std::string GetDescription() const = 0;
};

class TNorvaneWorkTypeItem final : public TNorvaneDataItem<INorvaneWorkTypeItem> {
 public:
  explicit TNorvaneWorkTypeItem(int32_t id) : id_(id) {}

  void SetDescription(const std::string& value) override { description_ = value; MarkChanged(); }
  void SetParent(int32_t value) override { parent_ = value; MarkChanged(); }
  void SetWorkTypeName(const std::string& value) override { name_ = value; MarkChanged(); }
  int32_t GetWorkTypeId() const override { return id_; }
  int32_t GetParent() const override { return parent_; }
  std::string GetWorkTypeName() const override { return name_; }
  std::string GetDescription() const override { return description_; }

  // NewItem's direct store (no change mark).
  void InitName(const std::string& name) { name_ = name; }

 private:
  int32_t id_;
  int32_t parent_ = 0;
  std::string name_;
  std::string description_;
};

// The table machinery for these rows is compiled once, in NorvaneWorkType.cpp.
extern template class TNorvaneTableData<TNorvaneWorkTypeItem>;
extern template class TNorvaneReferenceTableData<TNorvaneWorkTypeItem>;

class TNorvaneWorkTypeData final : public TNorvaneReferenceTableData<TNorvaneWorkTypeItem>,
                                   public INorvaneProjectDataItem {
 public:
  explicit TNorvaneWorkTypeData(db::Query& q);

  int32_t ReadProjectData(db::Query& q, int32_t) override;

  // Inserts a work type of that name, under parent when given, at once. A new child starts marked
  // changed (its Parent set through the setter); a new top-level work type starts unchanged.
  // Throws db::DatabaseError (nothing is added then).
  std::shared_ptr<INorvaneWorkTypeItem> NewItem(const std::string& workTypeName,
                                                const std::shared_ptr<INorvaneWorkTypeItem>& parent);
};

}  // namespace quillon
