#pragma once

// The import dialog's lists of a template file's categories, work types and hour costs: one row per
// template item telling whether it is new to the database, exists with other values or exists
// unchanged; the user checks the rows to take over and the import creates or updates them.
//
// Saving: an import first checks that every checked new sub work type has a parent (a checked new
// row before it or a database row), so a refused import creates nothing; what an import created is
// saved even when a later row fails. Rights: only a service login or an administrator imports.
// Threads: main thread only; the import blocks it while the rows are written.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "settings/NorvaneExportTemplateDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillon {

class INorvaneCategoryItem;
class INorvaneDataStore;
class INorvaneHourCostItem;
class INorvaneModelStore;
class INorvaneWorkTypeItem;
class TNorvanePathIcon;
class TTemplateFileData;

enum class TImportTemplate_ItemImportStatus : uint8_t { ITIIS_NEW = 0, ITIIS_UPDATE = 1, ITIIS_EXISTS = 2 };
using enum TImportTemplate_ItemImportStatus;

using TImportTemplate_ChangeHandler = std::function<void(QCheckBox*)>;

// A row: the import check box, the status box with its icon and two labels.
class TImportSettingsListItem : public QWidget {
  Q_OBJECT

 public:
  TImportTemplate_ItemImportStatus ItemImportStatus = ITIIS_NEW;
  QCheckBox* cbImport = nullptr;
  QWidget* rIconBG = nullptr;
  TNorvanePathIcon* IconShape = nullptr;

  // Decides the status against the registry and shows it (icon, hints, check state).
  virtual void UpdateEquivalentDBItem(const INorvaneModelStore& Registry) = 0;
  // Attaches the handler to the check box's change, replacing any attached before.
  void SetChangeHandler(TImportTemplate_ChangeHandler Handler);
  void DetachChangeHandler();
  bool HasChangeHandler() const { return handlerConnected_; }

 protected:
  explicit TImportSettingsListItem(QWidget* Parent);
  void ShowStatus();
  QLabel* AddLabel(const QString& Name, const QString& Text, int X, int Width, bool AutoSize);

 private:
  TImportTemplate_ChangeHandler handler_;
  bool handlerConnected_ = false;
};

class TImportCategoryListItem final : public TImportSettingsListItem {
  Q_OBJECT

 public:
  TImportCategoryListItem(std::shared_ptr<INorvaneCategoryItem> Item, QWidget* Parent);
  void UpdateEquivalentDBItem(const INorvaneModelStore& Registry) override;

  std::shared_ptr<INorvaneCategoryItem> TemplateItem;
  std::shared_ptr<INorvaneCategoryItem> EquivalentDBItem;
  QLabel* lName = nullptr;
  QLabel* lDesctription = nullptr;
};

class TImportHourCostListItem final : public TImportSettingsListItem {
  Q_OBJECT

 public:
  TImportHourCostListItem(std::shared_ptr<INorvaneHourCostItem> Item, QWidget* Parent);
  void UpdateEquivalentDBItem(const INorvaneModelStore& Registry) override;

  std::shared_ptr<INorvaneHourCostItem> TemplateItem;
  std::shared_ptr<INorvaneHourCostItem> EquivalentDBItem;
  QLabel* lCost = nullptr;
  QLabel* lDesignation = nullptr;
};

class TImportWorkTypeListItem final : public TImportSettingsListItem {
  Q_OBJECT

 public:
  TImportWorkTypeListItem(std::shared_ptr<INorvaneWorkTypeItem> Item, std::shared_ptr<INorvaneWorkTypeItem> Parent,
                          QWidget* ParentWidget);
  void UpdateEquivalentDBItem(const INorvaneModelStore& Registry) override;
  // The array's first work type with that id, or none.
  static std::shared_ptr<INorvaneWorkTypeItem> FindID(int32_t Id,
                                                      const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& Items);

  std::shared_ptr<INorvaneWorkTypeItem> TemplateItem;
  std::shared_ptr<INorvaneWorkTypeItem> TemplateItemParent;
  std::shared_ptr<INorvaneWorkTypeItem> EquivalentDBItem;
  std::shared_ptr<INorvaneWorkTypeItem> EquivalentDBItemParent;
  QLabel* lName = nullptr;
  QLabel* lDescription = nullptr;
};

// One tab's list with its header, selection information and import button.
class TImportTemplateSettingsList final : public QWidget {
  Q_OBJECT

 public:
  TImportTemplateSettingsList(TNorvaneExportTemplateDialog_SettingType Kind, INorvaneDataStore& Registry,
                              QWidget* Parent);

  TNorvaneExportTemplateDialog_SettingType Kind() const { return kind_; }
  // Clears the list and fills it from the file's section of this kind (none: an empty list).
  void Fill(const TTemplateFileData& File);
  // Rows in list order.
  const std::vector<TImportSettingsListItem*>& Rows() const { return rows_; }
  int32_t CheckedCount() const;
  QLabel* SelectionInfo() const { return info_; }
  QPushButton* ImportButton() const { return import_; }
  // May this login import at all (the import button stays disabled otherwise).
  void SetMayImport(bool May);
  // Creates or updates the checked rows and saves. False with Error when nothing could be done
  // (no right, a sub work type without a parent); an exception while writing is passed on after
  // what was created has been saved.
  bool ExecuteImport(QString& Error);
  // Called after a successful import (the dialog asks whether to close).
  std::function<void()> OnImported;

 private:
  void Clear();
  void AddRow(TImportSettingsListItem* Row);
  void Sort();
  void ChangeHandler(QCheckBox* Box);
  void UpdateSelectionInfo();
  TImportTemplate_ChangeHandler Handler();
  bool CheckWorkTypeParents(QString& Error) const;

  TNorvaneExportTemplateDialog_SettingType kind_;
  INorvaneDataStore& registry_;
  bool hasSection_ = false;
  bool mayImport_ = false;
  std::vector<TImportSettingsListItem*> rows_;
  QWidget* body_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QLabel* info_ = nullptr;
  QPushButton* import_ = nullptr;
};

}  // namespace quillon
