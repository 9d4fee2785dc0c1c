#pragma once

// Who may change a project's plan items, and the person drop-downs the edit dialogs share.
//
// MayEditProject: administrators always; the project's manager; a person listed among the
// deputies by id who is a manager or developer; and the group markers -1 (all managers),
// -2 (all developers), -3 (all regular developers). A login without a person (a service login) is
// decided by the callers, which allow it without asking.
//
// The drop-downs list registry persons that are not deleted and pass a role filter, "First Last",
// sorted by last and then first name in the user's locale; each entry carries its person row, so
// the selection reads back as a person id. No entry is selected by a fill.
//
// Threads: main thread only; rows are read without locks like every dialog does.

#include <cstdint>
#include <memory>

#include "dialogs/framework/TNorvaneEnumSet.h"

class QComboBox;
class QString;

namespace quillon {

class INorvanePersonsItem;
class INorvaneProjectsItem;
class INorvaneModelStore;

enum class TNorvanePersonDialog_PersonTag : uint8_t {
  NPDPT_Admin,
  NPDPT_Manager,
  NPDPT_Developer,
  NPDPT_Regular,
  NPDPT_Team,
  NPDPT_Imaginary,
  NPDPT_ReadOnly,  // none of administrator, manager, developer
};

// A set of tags; bit n is tag n.
using TNorvanePersonDialog_PersonTagSet = TNorvaneEnumSet<TNorvanePersonDialog_PersonTag>;

// The tags derived from the person's role flags.
TNorvanePersonDialog_PersonTagSet NorvanePersonDialog_PersonTags(const INorvanePersonsItem& Person);

bool NorvanePersonDialog_MayEditProject(const INorvanePersonsItem& Person, const INorvaneProjectsItem& Project);
// Deputy rights on the project: listed (by id or marker) with a matching role, neither the
// project's manager nor imaginary. Administrator rights alone do not make a deputy.
bool NorvanePersonDialog_IsDeputyManager(const INorvanePersonsItem& Person, const INorvaneProjectsItem& Project);

// Appends the persons that have every role whose flag is set.
void NorvanePersonDialog_FillComboBox(QComboBox& ComboBox, const INorvaneModelStore& ModelStore,
                                      bool DevelopersOnly, bool RegularsOnly, bool ManagersOnly, bool Bold,
                                      bool WithIcons);
// Appends the persons that have every tag of Required and no tag of Excluded. With icons each entry
// shows the person's colour before five blanks and the name.
void NorvanePersonDialog_FillComboBox(QComboBox& ComboBox, const INorvaneModelStore& ModelStore,
                                      TNorvanePersonDialog_PersonTagSet Required,
                                      TNorvanePersonDialog_PersonTagSet Excluded, bool Bold, bool WithIcons);

// The person row of entry Index, or null for an entry that holds no person.
std::shared_ptr<INorvanePersonsItem> NorvanePersonDialog_PersonAt(const QComboBox& ComboBox, int Index);
// The selected entry's person id; -1 when nothing is selected.
int32_t NorvanePersonDialog_GetSelectedPersonId(const QComboBox& ComboBox);
// Selects the entry of that person; the selection stays when no entry has it.
void NorvanePersonDialog_SelectPerson(QComboBox& ComboBox, int32_t PersonId);
// Selects the first entry whose person's initials equal Initials exactly (case-sensitive).
bool NorvanePersonDialog_SelectPersonByInitials(QComboBox& ComboBox, const QString& Initials);

}  // namespace quillon
