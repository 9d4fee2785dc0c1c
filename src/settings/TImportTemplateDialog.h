#pragma once

// "Import from template file": reads a template file, shows its title, description, summary and
// preview, maps the work types its project uses onto the database's (automatically, then by hand)
// and creates the project in the chosen category. Opened by the create-project dialog's "Import"
// through Quillon_ImportTemplate_ImportProject.
//
// Rights: a manager, an administrator or a service login may import; others see the file but the import
// button stays disabled, and the creation itself needs a logged-in person (a service login has
// none to manage the project), which it reports plainly. Saving: the creation checks everything
// before its first row, saves with the registry's blocking save, and removes a half-made project;
// its error is shown through the message service and the wait overlay is hidden on every path.
// Threads: the widgets on the main thread only; a file is read on a thread of its own while a local
// event loop keeps the screens painted (ReadFile returns when it is read); the import blocks the
// main thread while the rows are written.
//
// Text from a file is never markup: names show as plain text, the title, note and summary render as
// markdown without HTML, pictures or links that change the view (TTemplateMarkdownView).
//
// The tabs "Categories", "Work Types" and "Hour Costs" list the file's settings for import
// (TImportTemplateSettingsList); after such an import the dialog asks whether to close, and when it
// stays open "Close" ends it with OK.

#include <QDialog>
#include <QImage>
#include <memory>
#include <vector>

#include "settings/NorvaneExportTemplateDialog.h"
#include "settings/templates/TTemplateElementMapping.h"
#include "settings/templates/TTemplateFileData.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace quillon {

class INorvaneDataStore;
class TImportTemplatePreviewOverlay;
class TImportTemplateSettingsList;
class TTemplateMarkdownView;

class TImportTemplateDialog final : public QDialog {
  Q_OBJECT

 public:
  TImportTemplateDialog(INorvaneDataStore& DataRegistry, std::shared_ptr<INorvaneCategoryItem> TargetCategory,
                        QWidget* Parent = nullptr);
  ~TImportTemplateDialog() override;

  // Replaces the file shown; a file that cannot be read shows its message at the top of the
  // information and offers nothing to import.
  void ReadFile(const QString& FileName);
  // Creates the project (the import button); closes the dialog afterwards unless creation threw.
  void ImportProject();

  int32_t CreatedProjectID() const { return createdProjectId_; }
  std::shared_ptr<INorvaneCategoryItem> TargetCategory() const { return targetCategory_; }
  const TTemplateElementMapping& Mapping() const { return mapping_; }
  // Chooses the database work type for a template work type by hand (as the row's selector does).
  void AssignWorkType(int32_t TemplateWorkTypeId, int32_t DatabaseWorkTypeId);
  TImportTemplatePreviewOverlay* PreviewOverlay() const { return overlay_; }
  TImportTemplateSettingsList* SettingsList(TNorvaneExportTemplateDialog_SettingType Kind) const;
  void ShowSettingsTab(TNorvaneExportTemplateDialog_SettingType Kind);

 private:
  void FillCategories();
  void SettingsImported(const QString& Question);
  void UpdateImportInfo();
  void RebuildMapping();
  void FillMappingList();
  QString Summary(const QString& Error) const;

  INorvaneDataStore& registry_;
  std::shared_ptr<INorvaneCategoryItem> targetCategory_;
  std::unique_ptr<TTemplateFileData> file_;
  TTemplateElementMapping mapping_;
  std::vector<std::shared_ptr<INorvaneWorkTypeItem>> usedWorkTypes_;
  QImage preview_;
  int32_t createdProjectId_ = 0;
  bool mayImport_ = false;
  bool closeAccepts_ = false;

  QLabel* fileName_ = nullptr;
  TTemplateMarkdownView* description_ = nullptr;
  TTemplateMarkdownView* information_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* projectName_ = nullptr;
  QTableWidget* mappingList_ = nullptr;
  QComboBox* category_ = nullptr;
  QLabel* previewLabel_ = nullptr;
  QLabel* selection_ = nullptr;
  QPushButton* import_ = nullptr;
  QWidget* wait_ = nullptr;
  TImportTemplatePreviewOverlay* overlay_ = nullptr;
  TImportTemplateSettingsList* settingsLists_[3] = {};
};

// Shows the file-open question, then the dialog on the tab of SettingType; answers the id of a
// project created from the dialog's project tab, 0 when none. The settings pages pass no category.
int32_t Quillon_ImportTemplate_ImportSettings(TNorvaneExportTemplateDialog_SettingType SettingType,
                                              INorvaneDataStore& DataRegistry,
                                              const std::shared_ptr<INorvaneCategoryItem>& TargetCategory);

// Shows the file-open question, then the dialog; answers the created project's id, 0 when none.
// Its signature is the create-project dialog's import callback.
int32_t Quillon_ImportTemplate_ImportProject(INorvaneDataStore& DataRegistry,
                                             const std::shared_ptr<INorvaneCategoryItem>& TargetCategory);

}  // namespace quillon
