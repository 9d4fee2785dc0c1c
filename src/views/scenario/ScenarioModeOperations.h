#pragma once

// The scenario page's operations on the registry, each checking the right to do it itself, so that
// no caller reaches a change of a scenario or of the main plan through a button that forgot the
// check. Changing a scenario (using it on the main plan, deleting it, undoing its changes, renaming
// it, cloning it) needs a person login with the administrator or manager flag, or the scenario's
// own creator; a service login may do none of it.
//
// Every operation answers an empty text when it was done and the reason when it was refused or
// failed; a failure leaves the registry and the database as they were (the registry's operations
// roll back their transactions). Main thread only; each blocks until the database answered.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

class INorvaneDataItem;
class INorvaneDataStore;
class INorvanePersonsItem;
class INorvaneTempScenarioItem;

// Why User may not change Scenario, or an empty text when they may. A null user is a service login.
QString ScenarioMode_ChangeRefusal(const INorvanePersonsItem* User, const INorvaneTempScenarioItem* Scenario);

// Writes the active scenario into the main plan. On success the scenario level is 0; on failure
// the level is still the scenario's and the main plan unchanged.
QString ScenarioMode_UseScenario(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User);
// Deletes the scenario's header row (the database deletes its copies with it). The level is not
// changed here.
QString ScenarioMode_DeleteScenario(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User,
                                    const std::shared_ptr<INorvaneTempScenarioItem>& Scenario);
// Undoes the active scenario's changes to these rows, one after the other; stops at the first
// failure (the changes undone before it stay undone).
QString ScenarioMode_UndoChanges(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User,
                                 const std::vector<std::shared_ptr<INorvaneDataItem>>& Elements);
// Gives the active scenario a new name and description and saves it. The name must be valid as for
// a new scenario (the scenario's own name does not count as taken). A refused save puts the old
// name and description back into the row.
QString ScenarioMode_Rename(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User,
                            const std::shared_ptr<INorvaneTempScenarioItem>& Scenario, const QString& Name, const QString& Description);
// Copies the changes of the scenario Source into the scenario Target (made by the user just now).
QString ScenarioMode_CloneChanges(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User, int32_t Source, int32_t Target);

}  // namespace quillon
