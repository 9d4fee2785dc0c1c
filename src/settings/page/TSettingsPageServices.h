#pragma once

// What the settings page and its tabs need from outside the settings folder, handed in by the
// main window: the per-user settings, the database identity of template exports, the template
// dialogs, the object dialogs, the browser and the start of the demo program. Every hook has a
// working default (SettingsDefaultServices), so the page runs as the program runs; tests replace
// the hooks that would block in a modal dialog or leave the process.
//
// Slots filled by other parts of the program:
// - TourSettingsGroup: the demo edition's guided-tour settings group. When set, the page asks it
//   once, when it is made, for a widget and shows it among the About column's launcher links.
// - WebClientHost and WebClientKeyMaterial: the web client's address and the sealing keys of the
//   database identity. Both empty by default: then no web-client login link is offered.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QUrl>

#include "settings/NorvaneExportTemplateDialog.h"
#include "settings/NorvaneTemplateFiles.h"

class QWidget;

namespace quillon {

class INorvaneCategoryItem;
class INorvaneDataStore;
class INorvaneHourCostItem;
class INorvanePersonsItem;
class INorvaneWorkTypeItem;
class TNorvaneDataModule;
class TNorvaneLocalConfig;

// The database identity's key and the sealing keys of the web client's login link (Base64 of
// 32-byte crypto_box keys): the web client's public key and this database's key pair.
struct TSettingsWebClientKeys {
  QString DBKey;
  std::string ReceiverPublicKey;
  std::string SenderPublicKey;
  std::string SenderSecretKey;
  bool IsValid() const {
    return !DBKey.isEmpty() && !ReceiverPublicKey.empty() && !SenderPublicKey.empty() && !SenderSecretKey.empty();
  }
};

struct TSettingsPageServices {
  bool DemoEdition = false;
  // The per-user settings file (not owned); the user preferences are not stored without it.
  TNorvaneLocalConfig* LocalConfig = nullptr;
  // Where a settings template says it came from.
  std::function<TTemplateDatabaseIdentity()> DatabaseIdentity;

  // Template dialogs (defaults: NorvaneExportTemplateDialog_ExportSettingsTemplate and
  // Quillon_ImportTemplate_ImportSettings); the import answers the id of a created project or 0.
  std::function<void(INorvaneDataStore&, TNorvaneExportTemplateDialog_Settings)> ExportSettings;
  std::function<int32_t(INorvaneDataStore&, TNorvaneExportTemplateDialog_SettingType)> ImportSettings;

  // Object dialogs (defaults: the delete dialogs of the dialogs library).
  std::function<void(const std::shared_ptr<INorvaneCategoryItem>&, const std::shared_ptr<INorvaneDataStore>&)>
      DeleteCategory;
  std::function<void(const std::shared_ptr<INorvaneWorkTypeItem>&, const std::shared_ptr<INorvaneDataStore>&)>
      DeleteWorkType;
  std::function<void(const std::shared_ptr<INorvaneHourCostItem>&, INorvaneDataStore&)> DeleteHourCost;
  // Runs the people dialog of one hour cost modally; true when it closed with OK.
  std::function<bool(INorvaneDataStore&, const std::shared_ptr<INorvaneHourCostItem>&)> AssignHourCost;
  // The person dialogs (edit, create, change password) with the registry, the data module and the
  // logged-in person.
  std::function<void(const std::shared_ptr<INorvanePersonsItem>&, INorvaneDataStore&,
                     const std::shared_ptr<TNorvaneDataModule>&, const std::shared_ptr<INorvanePersonsItem>&)>
      EditPerson;
  std::function<void(INorvaneDataStore&, const std::shared_ptr<TNorvaneDataModule>&,
                     const std::shared_ptr<INorvanePersonsItem>&)>
      CreatePerson;
  std::function<void(const std::shared_ptr<INorvanePersonsItem>&, INorvaneDataStore&,
                     const std::shared_ptr<TNorvaneDataModule>&, const std::shared_ptr<INorvanePersonsItem>&)>
      ChangePassword;

  // Opens an address in the browser or the mail program (default: QDesktopServices).
  std::function<void(const QUrl&)> OpenUrl;
  // The maker's pages on a social network, a business network and a video platform, from the
  // web-service settings; the About column shows a logo only for an https address given here.
  QUrl SocialNetworkPage;
  QUrl BusinessNetworkPage;
  QUrl VideoPage;
  // Starts the demo program (default: the demo executable in the program's own folder, from an
  // argument list).
  std::function<void()> StartDemo;
  // The installed about page (default: "about/about.html" in the program's data folder); when the
  // file exists it replaces the About column.
  QString AboutPageFile;
  // The file name the user-data export writes to; empty when cancelled (default: a save dialog).
  std::function<QString(QWidget*)> ChooseExportFile;

  // The news agent's server address and database name for the system information; empty
  // functions leave those lines out.
  std::function<QString()> ServerAddress;
  std::function<QString()> DataBaseName;

  // Slot: the guided tour's settings group (demo edition); see above.
  std::function<QWidget*(QWidget* Parent)> TourSettingsGroup;
  // Slot: the web client (see above).
  QString WebClientHost;
  std::function<TSettingsWebClientKeys()> WebClientKeyMaterial;
};

// The hooks as the program runs them; DemoEdition, LocalConfig, DatabaseIdentity and the slots are
// left for the caller.
TSettingsPageServices SettingsDefaultServices();

// The product web site and the support address of the launcher and about links.
inline constexpr const char* kQuillonProductSite = "https://www.thequillon.example";
inline constexpr const char* kQuillonMakerSite = "https://www.norvania.example";
inline constexpr const char* kQuillonSupportMail = "support@thequillon.example";

// Whether a link of the about page may be opened: only "https:" and "mailto:" addresses.
bool SettingsLinkMayOpen(const QString& Link);

}  // namespace quillon
