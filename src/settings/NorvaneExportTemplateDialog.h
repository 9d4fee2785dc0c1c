#pragma once

// The project template export: a dialog for the template's title and description, then the save
// question, then the file with the project's structure and a picture of the board. Reached from
// the clone dialog's "Export".
//
// Rights: exporting only reads the registry; everybody may. Saving: nothing is written when either
// question is cancelled; a file that cannot be written is reported through the message service
// and leaves no file under the chosen name. Threads: main thread; blocks while the file is written.

#include <cstdint>
#include <memory>

#include "settings/NorvaneTemplateFiles.h"

class QUrl;
class QWidget;

namespace quillon {

class INorvaneModelStore;
class INorvaneProjectsItem;

// The help pages' address ("https://host/help/"), a setting of the installation; empty (the
// default): the information texts name the "Help Chapter" without linking it. The shell sets it at
// start-up, under the same rule as the help button. Main thread.
void NorvaneExportTemplateDialog_SetHelpAddress(const QUrl& HelpPages);
// The help chapter's address ("export_templates", "settings_templates"); empty without an address.
QUrl NorvaneExportTemplateDialog_HelpUrl(const QString& Fragment);

// The title the dialog proposes and the file name the save question proposes: the project's name.
// PrjControl: the view whose picture becomes the preview, or none. Nothing without a registry.
void NorvaneExportTemplateDialog_ExportProjectTemplate(INorvaneModelStore* DataRegistry,
                                                       const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                       QWidget* PrjControl, const TTemplateDatabaseIdentity& Identity);

// The parts of a settings template; the import dialog uses the same kinds for its tabs.
enum class TNorvaneExportTemplateDialog_SettingType : uint8_t { NETD_Categories = 0, NETD_WorkTypes = 1, NETD_HourCosts = 2 };
using enum TNorvaneExportTemplateDialog_SettingType;
// A set of kinds: bit 0 categories, bit 1 work types, bit 2 hour costs.
struct TNorvaneExportTemplateDialog_Settings {
  uint8_t Bits = 0;
  static TNorvaneExportTemplateDialog_Settings Of(TNorvaneExportTemplateDialog_SettingType Kind) {
    return {static_cast<uint8_t>(1u << static_cast<unsigned>(Kind))};
  }
  bool Contains(TNorvaneExportTemplateDialog_SettingType Kind) const {
    return (Bits >> static_cast<unsigned>(Kind)) & 1u;
  }
};

// The settings export: the kinds in Settings are always included (checked and greyed), the others
// may be ticked. The proposed title is "Settings from " and the database's name, or empty when the
// identity names no database. Nothing without a registry. Sections are written categories, work types, hour costs; a settings file has no preview.
void NorvaneExportTemplateDialog_ExportSettingsTemplate(INorvaneModelStore* DataRegistry,
                                                        TNorvaneExportTemplateDialog_Settings Settings,
                                                        const TTemplateDatabaseIdentity& Identity);

}  // namespace quillon
