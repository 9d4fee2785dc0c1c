#pragma once

// One row of table Dependencies in memory (see INorvaneDependenciesItem.h for the change-mark
// rules). Owned by the dependency table object's Items (shared_ptr) and by whoever holds the row.

#include <cstdint>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/TNorvaneDependencyType.h"

namespace quillon {

class TNorvaneDependenciesData;

class TNorvaneDependenciesItem final : public TNorvaneDataItem<INorvaneDependenciesItem>,
                                       public INorvaneCascadedItemInterface {
 public:
  // A row of that id with every other field zero (both types DEPENDENCY_ACT_COMPLETE); no mark set.
  explicit TNorvaneDependenciesItem(int32_t id) : dependencyId_(id) {}

  // --- Setters ---
  void SetPrjId(int32_t value) override { prjId_ = value; MarkChanged(); }
  void SetSourceId(int32_t value) override { sourceId_ = value; MarkChanged(); }
  void SetSourceOffset(double value) override { sourceOffset_ = value; MarkChanged(); }
  void SetSourceType(TNorvaneDependencyType value) override { sourceType_ = value; MarkChanged(); }
  void SetTargetId(int32_t value) override { targetId_ = value; MarkChanged(); }
  void SetTargetOffset(double value) override { targetOffset_ = value; MarkChanged(); }
  void SetTargetType(TNorvaneDependencyType value) override { targetType_ = value; MarkChanged(); }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; MarkChanged(); }
  void SetReplacesID(int32_t value) override { replacesID_ = value; MarkChanged(); }

  // --- Getters ---
  int32_t GetDependencyId() const override { return dependencyId_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  int32_t GetReplacesID() const override { return replacesID_; }
  TNorvaneDependencyType GetSourceType() const override { return sourceType_; }
  int32_t GetSourceId() const override { return sourceId_; }
  TNorvaneDependencyType GetTargetType() const override { return targetType_; }
  int32_t GetTargetId() const override { return targetId_; }
  double GetSourceOffset() const override { return sourceOffset_; }
  double GetTargetOffset() const override { return targetOffset_; }

  // --- INorvaneCascadedItemInterface ---
  std::string GetTableName() const override { return "Dependencies"; }
  int32_t GetPrimaryId() const override { return dependencyId_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  // NewItem stores what the INSERT gave straight into the fields, without the setters' marks.
  friend class TNorvaneDependenciesData;

  double sourceOffset_ = 0;
  int32_t targetId_ = 0;
  TNorvaneDependencyType targetType_ = DEPENDENCY_ACT_COMPLETE;
  int32_t dependencyId_;
  double targetOffset_ = 0;
  int32_t sourceId_ = 0;
  int32_t scenarioId_ = 0;
  TNorvaneDependencyType sourceType_ = DEPENDENCY_ACT_COMPLETE;
  int32_t prjId_ = 0;
  int32_t replacesID_ = 0;
  bool shadowed_ = false;
};

}  // namespace quillon
