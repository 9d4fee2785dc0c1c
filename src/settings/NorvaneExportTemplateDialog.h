#pragma once

// The project template export: a dialog for the template's title and description, then the save
// question, then the file with the project's structure and a picture of the board. Reached from
// the clone dialog's "Export".
//
// Rights: exporting only reads the registry; everybody may. Saving: nothing is written when either
// question is cancelled; a file that cannot be written is reported through the message service
// and leaves no file under the chosen name. Threads: main thread; blocks while the file is written.

#include <memory>

#include "settings/NorvaneTemplateFiles.h"

class QWidget;

namespace quillon {

class INorvaneModelStore;
class INorvaneProjectsItem;

// The title the dialog proposes and the file name the save question proposes: the project's name.
// PrjControl: the view whose picture becomes the preview, or none. Nothing without a registry.
void NorvaneExportTemplateDialog_ExportProjectTemplate(INorvaneModelStore* DataRegistry,
                                                       const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                       QWidget* PrjControl, const TTemplateDatabaseIdentity& Identity);

}  // namespace quillon
