#pragma once

// The Work Types tab of the settings page: the two-level hierarchy of work types (main types with
// their detail types) as a tree, an edit panel for the selected type's name and description with
// the add and delete buttons, the instruction page and the settings-template buttons.
//
// Reads and writes through the registry: a committed name or description is stored in the row and
// saved with the blocking save; an added type is created in the registry at once; the delete
// dialog replaces the type in reports and activities. Empty names and descriptions are not stored.
//
// Rights (SettingsRights.h): read-only viewers may browse the tree and export; the edit panel,
// the import, the shortcuts and the Delete key do nothing for them, and every operation asks again.
// Shortcuts "Ctrl+D" (detail type), "Ctrl+M" (main type) and "Ctrl+N" (a type beside the active
// one) reach the page through the settings page once it has been populated.
//
// Reached by: the settings page (Populate on every selection, HandleShortCut), the named event
// "WorkTypeSettingsFrame.Refresh" (after a reload and a template import). Main thread only; the
// focus move after an add is queued with the page as context.

#include <QWidget>

#include <cstdint>
#include <memory>

#include "settings/page/TSettingsPageServices.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillon {

class INorvaneDataStore;
class INorvaneWorkTypeItem;
class TNorvaneProjectTree;
class TQuillon_WorkTypeDialogFrame_Directory;

class TQuillonWorkTypeSettingsFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonWorkTypeSettingsFrame(TSettingsPageServices Services, QWidget* Parent = nullptr);
  ~TQuillonWorkTypeSettingsFrame() override;

  void Populate(std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<TNorvaneProjectTree> APTree);
  // Rebuilds the directory and the tree and selects the type WorkTypeId (0: keep the selection).
  void Refresh(int32_t WorkTypeId);
  void HandleShortCut(const QString& Text);
  bool IsPopulated() const { return isPopulated_; }

  void bAddMainClick();
  void bAddDetailClick();
  void bDeleteClick();
  void tvWorkTypesChange();
  void eNameChange();
  void mDescriptionChange();
  void rExportButtonClick();
  void rImportButtonClick();

  const std::shared_ptr<INorvaneWorkTypeItem>& ActiveWorkType() const { return activeWorkType_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildTree();
  void UpdateTreeName();
  void AddType(const std::shared_ptr<INorvaneWorkTypeItem>& Parent);
  void RegisterRefresh();
  // A button is available when it and its panel are enabled, so keys grant no more than buttons.
  bool Available(const QPushButton* Button) const;

  TSettingsPageServices services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::unique_ptr<TQuillon_WorkTypeDialogFrame_Directory> directory_;
  std::shared_ptr<INorvaneWorkTypeItem> activeWorkType_;
  bool isPopulated_ = false;
  bool infoFilled_ = false;
  bool descriptionEdited_ = false;
  QTreeWidget* tvWorkTypes = nullptr;
  QWidget* pEditPanel = nullptr;
  QLineEdit* eName = nullptr;
  QPlainTextEdit* mDescription = nullptr;
  QPushButton* bAddMain = nullptr;
  QPushButton* bAddDetail = nullptr;
  QPushButton* bDelete = nullptr;
  QWidget* infoContent_ = nullptr;
  QToolButton* rExportButton = nullptr;
  QToolButton* rImportButton = nullptr;
};

}  // namespace quillon
