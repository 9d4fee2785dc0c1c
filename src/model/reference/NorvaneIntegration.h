#pragma once

// Integrations with other systems: definitions (table IntegrationDef) and configured instances of a
// definition (table IntegrationInstance). The texts (definition, metadata, settings) are stored and
// returned unchanged; nothing here interprets them.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/reference/TNorvaneReferenceTableData.h"

namespace quillon {

class INorvaneIntegrationDefItem : public INorvaneDataItem {
 public:
  // Every setter marks the row changed.
  virtual void SetUUID(const std::string& value) = 0;
  virtual void SetName(const std::string& value) = 0;
  virtual void SetVersion(const std::string& value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  virtual void SetLink(const std::string& value) = 0;
  virtual void SetMeta(const std::string& value) = 0;
  // The definition itself (column Definition).
  virtual void SetDefintion(const std::string& value) = 0;
  virtual int32_t GetKeyId() const = 0;
  virtual std::string GetUUID() const = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetVersion() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual std::string GetLink() const = 0;
  virtual std::string GetMeta() const = 0;
  virtual std::string GetDefintion() const = 0;
};

class INorvaneIntegrationInstanceItem : public INorvaneDataItem {
 public:
  // Only stores: a changed definition alone does not mark the row.
  virtual void SetDefId(int32_t value) = 0;
  // The others mark the row changed.
  virtual void SetInstanceUUID(const std::string& value) = 0;
  virtual void SetDefUUID(const std::string& value) = 0;
  virtual void SetActive(bool value) = 0;
  virtual void SetName(const std::string& value) = 0;
  virtual void SetNotes(const std::string& value) = 0;
  virtual void SetSettingsData(const std::string& value) = 0;
  virtual int32_t GetKeyId() const = 0;
  virtual int32_t GetDefId() const = 0;
  virtual std::string GetInstanceUUID() const = 0;
  virtual std::string GetDefUUID() const = 0;
  virtual bool GetActive() const = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetNotes() const = 0;
  virtual std::string GetSettingsData() const = 0;
};

class TNorvaneIntegrationDefItem final : public TNorvaneDataItem<INorvaneIntegrationDefItem> {
 public:
  explicit TNorvaneIntegrationDefItem(int32_t id) : id_(id) {}

  void SetUUID(const std::string& value) override { uuid_ = value; MarkChanged(); }
  void SetName(const std::string& value) override { name_ = value; MarkChanged(); }
  void SetVersion(const std::string& value) override { version_ = value; MarkChanged(); }
  void SetDescription(const std::string& value) override { description_ = value; MarkChanged(); }
  void SetLink(const std::string& value) override { link_ = value; MarkChanged(); }
  void SetMeta(const std::string& value) override { meta_ = value; MarkChanged(); }
  void SetDefintion(const std::string& value) override { definition_ = value; MarkChanged(); }
  int32_t GetKeyId() const override { return id_; }
  std::string GetUUID() const override { return uuid_; }
  std::string GetName() const override { return name_; }
  std::string GetVersion() const override { return version_; }
  std::string GetDescription() const override { return description_; }
  std::string GetLink() const override { return link_; }
  std::string GetMeta() const override { return meta_; }
  std::string GetDefintion() const override { return definition_; }

  // NewItem's direct stores of what it inserted (no change mark).
  void InitNew(const std::string& name, const std::string& uuid, const std::string& definition) {
    name_ = name;
    uuid_ = uuid;
    definition_ = definition;
  }

 private:
  int32_t id_;
  std::string uuid_;
  std::string name_;
  std::string version_;
  std::string description_;
  std::string link_;
  std::string meta_;
  std::string definition_;
};

class TNorvaneIntegrationInstanceItem final : public TNorvaneDataItem<INorvaneIntegrationInstanceItem> {
 public:
  explicit TNorvaneIntegrationInstanceItem(int32_t id) : id_(id) {}

  void SetDefId(int32_t value) override { defId_ = value; }
  void SetInstanceUUID(const std::string& value) override { instanceUuid_ = value; MarkChanged(); }
  void SetDefUUID(const std::string& value) override { defUuid_ = value; MarkChanged(); }
  void SetActive(bool value) override { active_ = value; MarkChanged(); }
  void SetName(const std::string& value) override { name_ = value; MarkChanged(); }
  void SetNotes(const std::string& value) override { notes_ = value; MarkChanged(); }
  void SetSettingsData(const std::string& value) override { settingsData_ = value; MarkChanged(); }
  int32_t GetKeyId() const override { return id_; }
  int32_t GetDefId() const override { return defId_; }
  std::string GetInstanceUUID() const override { return instanceUuid_; }
  std::string GetDefUUID() const override { return defUuid_; }
  bool GetActive() const override { return active_; }
  std::string GetName() const override { return name_; }
  std::string GetNotes() const override { return notes_; }
  std::string GetSettingsData() const override { return settingsData_; }

  // NewItem's direct stores of what it inserted (no change mark).
  void InitNew(int32_t defId, const std::string& name, const std::string& instanceUuid, const std::string& defUuid) {
    defId_ = defId;
    name_ = name;
    instanceUuid_ = instanceUuid;
    defUuid_ = defUuid;
  }

 private:
  int32_t id_;
  int32_t defId_ = 0;
  std::string instanceUuid_;
  std::string defUuid_;
  bool active_ = false;
  std::string name_;
  std::string notes_;
  std::string settingsData_;
};

// The table machinery for these rows is compiled once, in NorvaneIntegration.cpp.
extern template class TNorvaneTableData<TNorvaneIntegrationDefItem>;
extern template class TNorvaneReferenceTableData<TNorvaneIntegrationDefItem>;

class TNorvaneIntegrationDefData final : public TNorvaneReferenceTableData<TNorvaneIntegrationDefItem> {
 public:
  explicit TNorvaneIntegrationDefData(db::Query& q);

  // Inserts a definition at once. The returned row holds the inserted values and starts unchanged,
  // so a later save of the row (after any other edit) writes them back rather than empty texts.
  // Throws db::DatabaseError (a UUID already stored, for one; nothing is added then).
  std::shared_ptr<TNorvaneIntegrationDefItem> NewItem(const std::string& name, const std::string& uuid,
                                                      const std::string& definition);
};

// The table machinery for these rows is compiled once, in NorvaneIntegration.cpp.
extern template class TNorvaneTableData<TNorvaneIntegrationInstanceItem>;
extern template class TNorvaneReferenceTableData<TNorvaneIntegrationInstanceItem>;

class TNorvaneIntegrationInstanceData final : public TNorvaneReferenceTableData<TNorvaneIntegrationInstanceItem> {
 public:
  explicit TNorvaneIntegrationInstanceData(db::Query& q);

  // Inserts an instance of definition defId at once; as TNorvaneIntegrationDefData::NewItem.
  std::shared_ptr<TNorvaneIntegrationInstanceItem> NewItem(int32_t defId, const std::string& name,
                                                           const std::string& instanceUuid,
                                                           const std::string& defUuid);
};

// Active is a boolean kept in a text column: true when the text begins with t or y (either case).
bool NorvaneIntegrationActiveFromText(const std::string& text);

}  // namespace quillon
