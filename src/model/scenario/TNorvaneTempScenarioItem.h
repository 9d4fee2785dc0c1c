#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/scenario/INorvaneTempScenarioItem.h"

namespace quillon {

class TNorvaneTempScenarioItem final : public TNorvaneDataItem<INorvaneTempScenarioItem> {
 public:
  // A row of that id with everything else empty, not marked changed (reads; the placeholder row
  // with id 0).
  explicit TNorvaneTempScenarioItem(int32_t id) : id_(id) {}
  // The placeholder row: every field zero or empty, not marked changed, held by no table object.
  static std::shared_ptr<TNorvaneTempScenarioItem> CreateDummy() { return std::make_shared<TNorvaneTempScenarioItem>(0); }
  // A new header made by person (0 without one) with that name, marked changed, created now.
  static std::shared_ptr<TNorvaneTempScenarioItem> Create(const std::shared_ptr<INorvanePersonsItem>& person,
                                                          const std::string& name) {
    auto row = std::make_shared<TNorvaneTempScenarioItem>(0);
    row->SetName(name);
    row->SetCreatedBy(person ? person->GetPersonID() : 0);
    row->SetTimeCreated(Now());
    return row;
  }

  void SetTempScenarioId(int32_t value) override { id_ = value; }
  void SetCreatedBy(int32_t value) override {
    createdBy_ = value;
    MarkChanged();
  }
  void SetDescription(const std::string& value) override {
    description_ = value;
    MarkChanged();
  }
  void SetName(const std::string& value) override {
    name_ = value;
    MarkChanged();
  }
  void SetTimeCreated(TDateTime value) override { timeCreated_ = value; }
  int32_t GetTempScenarioId() const override { return id_; }
  int32_t GetCreatedBy() const override { return createdBy_; }
  std::string GetDescription() const override { return description_; }
  std::string GetName() const override { return name_; }
  TDateTime GetTimeCreated() const override { return timeCreated_; }

 private:
  int32_t id_;
  int32_t createdBy_ = 0;
  std::string description_;
  std::string name_;
  TDateTime timeCreated_ = 0;
};

}  // namespace quillon
