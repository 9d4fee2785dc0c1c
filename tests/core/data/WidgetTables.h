#pragma once

// Two small tables of the tests' own, written with the shared table-object machinery the way the
// plan tables are:
// - Widgets: a positioned table (rows on a board) with every kind of column: text, multi-line
//   description, integer with a CHECK constraint, nullable reference, float, boolean, enumeration,
//   time stamp, PositionX/PositionY, ScenarioId and ReplacesId; schema version 4.
// - Sprockets: a non-positioned table whose rows hang on a widget (WidgetId) and on another
//   sprocket (ParentId), for the cascade; a server-stamped column read but never bound, and a
//   read order that differs from the UPDATE's parameter order.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/TNorvaneDataItem.h"
#include "core/data/TNorvaneTableData.h"

namespace quillon::test {

enum class TWidgetKind : uint8_t { WIDGETKIND_PLAIN, WIDGETKIND_ROUND, WIDGETKIND_SQUARE };
using enum TWidgetKind;

class INorvaneWidgetItem : public INorvaneDataItem, public INorvanePositionedDataItem {
 public:
  virtual int32_t GetWidgetId() const = 0;
  virtual void SetName(const std::string& value) = 0;
  virtual std::string GetName() const = 0;
  virtual void SetDescription(const std::string& value) = 0;
  virtual std::string GetDescription() const = 0;
  virtual void SetQuantity(int32_t value) = 0;
  virtual int32_t GetQuantity() const = 0;
  // A nullable reference: 0 is stored as NULL. Also the "project" of the per-project read.
  virtual void SetOwnerId(int32_t value) = 0;
  virtual int32_t GetOwnerId() const = 0;
  virtual void SetWeight(double value) = 0;
  virtual double GetWeight() const = 0;
  virtual void SetActive(bool value) = 0;
  virtual bool GetActive() const = 0;
  virtual void SetKind(TWidgetKind value) = 0;
  virtual TWidgetKind GetKind() const = 0;
  virtual void SetStamp(TDateTime value) = 0;
  virtual TDateTime GetStamp() const = 0;
  virtual void SetPositionX(double value) = 0;
  virtual double GetPositionX() const = 0;
  virtual void SetPositionY(double value) = 0;
  virtual double GetPositionY() const = 0;
  // Stored without marking the row changed.
  virtual void SetScenarioId(int32_t value) = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual void SetReplacesId(int32_t value) = 0;
  virtual int32_t GetReplacesId() const = 0;
};

class TNorvaneWidgetItem final : public TNorvanePositionedDataItem<INorvaneWidgetItem>,
                                 public INorvaneCascadedItemInterface {
 public:
  explicit TNorvaneWidgetItem(int32_t id) : id_(id) {}

  int32_t GetWidgetId() const override { return id_; }
  void SetName(const std::string& value) override { name_ = value; MarkDataChanged(); }
  std::string GetName() const override { return name_; }
  void SetDescription(const std::string& value) override { description_ = value; MarkDataChanged(); }
  std::string GetDescription() const override { return description_; }
  void SetQuantity(int32_t value) override { quantity_ = value; MarkDataChanged(); }
  int32_t GetQuantity() const override { return quantity_; }
  void SetOwnerId(int32_t value) override { ownerId_ = value; MarkDataChanged(); }
  int32_t GetOwnerId() const override { return ownerId_; }
  void SetWeight(double value) override { weight_ = value; MarkDataChanged(); }
  double GetWeight() const override { return weight_; }
  void SetActive(bool value) override { active_ = value; MarkDataChanged(); }
  bool GetActive() const override { return active_; }
  void SetKind(TWidgetKind value) override { kind_ = value; MarkDataChanged(); }
  TWidgetKind GetKind() const override { return kind_; }
  void SetStamp(TDateTime value) override { stamp_ = value; MarkDataChanged(); }
  TDateTime GetStamp() const override { return stamp_; }
  void SetPositionX(double value) override { positionX_ = value; MarkPositionChanged(); }
  double GetPositionX() const override { return positionX_; }
  void SetPositionY(double value) override { positionY_ = value; MarkPositionChanged(); }
  double GetPositionY() const override { return positionY_; }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  void SetReplacesId(int32_t value) override { replacesId_ = value; }
  int32_t GetReplacesId() const override { return replacesId_; }

  std::string GetTableName() const override { return "Widgets"; }
  int32_t GetPrimaryId() const override { return id_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  int32_t id_;
  std::string name_;
  std::string description_;
  int32_t quantity_ = 0;
  int32_t ownerId_ = 0;
  double weight_ = 0;
  bool active_ = false;
  TWidgetKind kind_ = WIDGETKIND_PLAIN;
  TDateTime stamp_ = 0;
  double positionX_ = 0;
  double positionY_ = 0;
  int32_t scenarioId_ = 0;
  int32_t replacesId_ = 0;
  bool shadowed_ = false;
};

class TNorvaneWidgetsData final : public TNorvaneTableData<TNorvaneWidgetItem>,
                                  public INorvaneProjectDataItem,
                                  public INorvaneCascadeDataInterface,
                                  public INorvaneUserResponsability {
 public:
  explicit TNorvaneWidgetsData(db::Query& q);

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override { return ReadProjectRows(q, prjId); }
  // Widgets hang on nothing.
  void CascadeMarkDeleted(const std::shared_ptr<INorvaneCascadedItemInterface>&, const TOnDeleteCascadeCallback&) override {}
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override {
    return ReassignResponsibilitiesSQL(fromUser, forProject, toUser);
  }

  // Inserts a widget of that name at once; its fields are set directly, so the row stays unchanged.
  std::shared_ptr<INorvaneWidgetItem> NewItem(const std::string& name, int32_t scenarioId);

  // Weight stands in for a value the scheduler computes: written for every active row that is not
  // deleted, leaving the rows' change marks alone.
  TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;

  // For in-memory tests: a row added without the database.
  std::shared_ptr<TNorvaneWidgetItem> AddForTest(int32_t id) { return AddRow(id); }
};

class INorvaneSprocketItem : public INorvaneDataItem {
 public:
  virtual int32_t GetSprocketId() const = 0;
  virtual void SetWidgetId(int32_t value) = 0;
  virtual int32_t GetWidgetId() const = 0;
  virtual void SetParentId(int32_t value) = 0;
  virtual int32_t GetParentId() const = 0;
  virtual void SetLabel(const std::string& value) = 0;
  virtual std::string GetLabel() const = 0;
  // Stamped by the server on every write; set by reads only.
  virtual void SetTouched(TDateTime value) = 0;
  virtual TDateTime GetTouched() const = 0;
  virtual void SetScenarioId(int32_t value) = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual void SetReplacesId(int32_t value) = 0;
  virtual int32_t GetReplacesId() const = 0;
};

class TNorvaneSprocketItem final : public TNorvaneDataItem<INorvaneSprocketItem>, public INorvaneCascadedItemInterface {
 public:
  explicit TNorvaneSprocketItem(int32_t id) : id_(id) {}

  int32_t GetSprocketId() const override { return id_; }
  void SetWidgetId(int32_t value) override { widgetId_ = value; MarkChanged(); }
  int32_t GetWidgetId() const override { return widgetId_; }
  void SetParentId(int32_t value) override { parentId_ = value; MarkChanged(); }
  int32_t GetParentId() const override { return parentId_; }
  void SetLabel(const std::string& value) override { label_ = value; MarkChanged(); }
  std::string GetLabel() const override { return label_; }
  void SetTouched(TDateTime value) override { touched_ = value; MarkChanged(); }
  TDateTime GetTouched() const override { return touched_; }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  void SetReplacesId(int32_t value) override { replacesId_ = value; }
  int32_t GetReplacesId() const override { return replacesId_; }

  std::string GetTableName() const override { return "Sprockets"; }
  int32_t GetPrimaryId() const override { return id_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  int32_t id_;
  int32_t widgetId_ = 0;
  int32_t parentId_ = 0;
  std::string label_;
  TDateTime touched_ = 0;
  int32_t scenarioId_ = 0;
  int32_t replacesId_ = 0;
  bool shadowed_ = false;
};

class TNorvaneSprocketsData final : public TNorvaneTableData<TNorvaneSprocketItem>,
                                    public INorvaneCascadeDataInterface {
 public:
  explicit TNorvaneSprocketsData(db::Query& q);

  // Sprockets hang on widgets (WidgetId) and on other sprockets (ParentId).
  void CascadeMarkDeleted(const std::shared_ptr<INorvaneCascadedItemInterface>& sourceItem,
                          const TOnDeleteCascadeCallback& onDeleteCascade) override {
    CascadeMarkRows(sourceItem, onDeleteCascade);
  }

  // Inserts a sprocket on the widget, under the parent sprocket when parentId > 0; marked changed.
  std::shared_ptr<INorvaneSprocketItem> NewItem(int32_t widgetId, int32_t parentId, const std::string& label,
                                                int32_t scenarioId);

  std::shared_ptr<TNorvaneSprocketItem> AddForTest(int32_t id) { return AddRow(id); }
};

}  // namespace quillon::test
