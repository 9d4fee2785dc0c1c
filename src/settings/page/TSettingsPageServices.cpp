/*
 * Builds the set of hooks that lead from the settings page to the real dialogs, the browser, the
 * file chooser and the demo program, and decides which link addresses may be opened. The hooks
 * capture nothing; what they work on arrives as arguments, so the returned struct can be copied or
 * kept without tying it to a store or a window. Function fields that are not assigned here stay
 * empty and have to be tested before a call.
 */
#include "settings/page/TSettingsPageServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>

#include "core/LogPrint.h"
#include "dialogs/activity/NorvaneWorkTypeDialog.h"
#include "dialogs/people/NorvaneUserDialogs.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/TImportTemplateDialog.h"
#include "settings/hourcosts/THourCostAssignment_Dialog.h"
#include "widgets/OpenUrlUtil.h"
#include "widgets/QuillonFilePlaces.h"

namespace quillon {

bool SettingsLinkMayOpen(const QString& Link) {
  return Link.startsWith(QLatin1String("https:")) || Link.startsWith(QLatin1String("mailto:"));
}

TSettingsPageServices SettingsDefaultServices() {
  TSettingsPageServices s;
  // Passes a default identity and does not read DatabaseIdentity; a caller that fills that field
  // has to replace this hook too if the export is to use it.
  s.ExportSettings = [](INorvaneDataStore& Store, TNorvaneExportTemplateDialog_Settings Settings) {
    NorvaneExportTemplateDialog_ExportSettingsTemplate(&Store, Settings, TTemplateDatabaseIdentity{});
  };
  s.ImportSettings = [](INorvaneDataStore& Store, TNorvaneExportTemplateDialog_SettingType Kind) {
    return Quillon_ImportTemplate_ImportSettings(Kind, Store, nullptr);
  };
  s.DeleteCategory = [](const std::shared_ptr<INorvaneCategoryItem>& Category,
                        const std::shared_ptr<INorvaneDataStore>& Store) {
    NorvaneProjectDialog_ShowDeleteCategoryDialog(Category, Store);
  };
  // The dialog takes a reference, so Store must not be null here.
  s.DeleteWorkType = [](const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                        const std::shared_ptr<INorvaneDataStore>& Store) {
    NorvaneWorkTypeDialog_ShowDeleteDialog(WorkType, *Store);
  };
  s.DeleteHourCost = [](const std::shared_ptr<INorvaneHourCostItem>& HourCost, INorvaneDataStore& Store) {
    NorvanePersonDialog_ShowDeleteHourCostDialog(HourCost, Store);
  };
  s.AssignHourCost = [](INorvaneDataStore& Store, const std::shared_ptr<INorvaneHourCostItem>& HourCost) {
    // The dialog lives on the stack and is filled before exec(), which blocks until it closes;
    // closing it in any way other than accepting answers false.
    THourCostAssignment_Dialog dialog;
    dialog.Populate(Store, HourCost);
    return dialog.exec() == QDialog::Accepted;
  };
  s.EditPerson = [](const std::shared_ptr<INorvanePersonsItem>& Person, INorvaneDataStore& Store,
                    const std::shared_ptr<TNorvaneDataModule>& ADM, const std::shared_ptr<INorvanePersonsItem>& User) {
    NorvanePersonDialog_ShowEditDialog(Person, Store, ADM, User);
  };
  s.CreatePerson = [](INorvaneDataStore& Store, const std::shared_ptr<TNorvaneDataModule>& ADM,
                      const std::shared_ptr<INorvanePersonsItem>& User) {
    NorvanePersonDialog_ShowCreateDialog(Store, ADM, User);
  };
  s.ChangePassword = [](const std::shared_ptr<INorvanePersonsItem>& Person, INorvaneDataStore& Store,
                        const std::shared_ptr<TNorvaneDataModule>& ADM,
                        const std::shared_ptr<INorvanePersonsItem>& User) {
    NorvanePersonDialog_ShowChangePasswordDialog(Person, Store, ADM, User);
  };
  s.OpenUrl = [](const QUrl& Url) { QDesktopServices::openUrl(Url); };
  s.StartDemo = [] {
    // The demo program lies beside this one; it starts from its path with no arguments and no shell.
    const QString program = QuillonDemoProgram();
    LogPrint("OpenUrlUtil_Execute open \"" + program.toStdString() + "\"", LogPrintLevel_Event);
    const QFileInfo file(program);
    // isFile() is needed as well because a folder can also count as executable. When the check
    // fails nothing starts, although the line above has already been logged.
    if (file.isFile() && file.isExecutable()) OpenUrlUtil_StartProgram(program, {});
  };
  s.ChooseExportFile = [](QWidget* Parent) {
    return QFileDialog::getSaveFileName(Parent, QString(), QuillonDocumentsFolder());
  };
  s.AboutPageFile = QuillonDataFolder() + QStringLiteral("/about/about.html");
  return s;
}

}  // namespace quillon
