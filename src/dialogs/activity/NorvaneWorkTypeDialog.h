#pragma once

// Deleting a work type from the work-type settings page. The dialog asks for a replacement
// ("Move reports to", preset to the type's root, or to the type itself for a root), and on Delete
// and a confirmed "Permanently delete?" moves every reported-work entry, planned-work entry and
// activity of the type onto the replacement and deletes the type, all in one transaction, then
// reloads the registry so every page sees the moved references and the missing type.
//
// The type itself and its own sub-types are no valid replacement: Delete then marks the choice
// and the dialog stays open until another type is chosen. A database failure rolls everything
// back, is reported in a message and changes nothing; Cancel changes nothing. A reload that
// replaces the registry's rows while the dialog is open closes it without deleting, and says so.
//
// Threads: main thread; the statements and the reload block it.

#include <memory>

namespace quillon {

class INorvaneDataStore;
class INorvaneWorkTypeItem;

// Modal. Nothing happens without a work type.
void NorvaneWorkTypeDialog_ShowDeleteDialog(const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                                            INorvaneDataStore& ModelStore);

}  // namespace quillon
