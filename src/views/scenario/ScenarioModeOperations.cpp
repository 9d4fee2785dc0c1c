/*
 * Runs a user's actions on a temporary scenario: applying it to the main plan, deleting it,
 * undoing single changes, renaming it and copying changes between two scenarios. Each action
 * returns an empty string on success and otherwise a message for the user. They check state first,
 * then rights, and only then touch the store, so a refusal leaves the data as it was. Applying and
 * undoing work on the active scenario found through GetScenarioLevel, while the others are told
 * which scenario to use. Rename judges its save by a returned bool; the other actions turn the
 * store's exceptions into messages.
 */
#include "views/scenario/ScenarioModeOperations.h"

#include <exception>

#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneRights.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/NorvaneScenarioDialog.h"

namespace quillon {

namespace {

QString Failure(const QString& What, const std::exception& Error)
{
  return What + QStringLiteral(": ") + QString::fromStdString(Error.what());
}

}  // namespace

// A null Scenario is accepted: the creator then counts as person 0, and the rights table decides
// on the user's own id and roles. A null User is refused before it is read.
QString ScenarioMode_ChangeRefusal(const INorvanePersonsItem* User, const INorvaneTempScenarioItem* Scenario)
{
  if (User == nullptr) return QStringLiteral("Service user can not change scenarios.");
  // As the rights table has it (and the server's guard of the scenarios): administrators, managers
  // and the scenario's creator.
  const TRightsPerson who{User->GetPersonID(), User->GetAdmin(), User->GetManager()};
  TRightsRow row;
  row.PersonId = Scenario != nullptr ? Scenario->GetCreatedBy() : 0;
  if (NorvaneMayWrite(who, TRightsTable::TempScenario, TColumnGroup::Row, TRightsOperation::Change, row)) return {};
  return QStringLiteral("You are not authorised to change this scenario.");
}

QString ScenarioMode_UseScenario(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User)
{
  if (!IsScenarioMode()) return QStringLiteral("No scenario is active.");
  const auto scenario = DR.GetTempScenarioItem(GetScenarioLevel());
  // The scenario looked up may be null here; the rights check copes with that.
  if (const QString refusal = ScenarioMode_ChangeRefusal(User.get(), scenario.get()); !refusal.isEmpty()) return refusal;
  try {
    // There are two ways to fail: false gives the fixed message, an exception gives one that
    // carries the exception's own text.
    if (!DR.ApplyActiveScenarioToMainPlan())
      return QStringLiteral("The scenario could not be applied to the main plan. The main plan is unchanged and the scenario is still active.");
  } catch (const std::exception& e) {
    return Failure(QStringLiteral("The scenario could not be applied to the main plan"), e);
  }
  return {};
}

QString ScenarioMode_DeleteScenario(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User,
                                    const std::shared_ptr<INorvaneTempScenarioItem>& Scenario)
{
  if (Scenario == nullptr) return QStringLiteral("The scenario no longer exists.");
  if (const QString refusal = ScenarioMode_ChangeRefusal(User.get(), Scenario.get()); !refusal.isEmpty()) return refusal;
  try {
    DR.DeleteTempScenarioItem(Scenario);
  } catch (const std::exception& e) {
    return Failure(QStringLiteral("The scenario could not be deleted"), e);
  }
  return {};
}

QString ScenarioMode_UndoChanges(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User,
                                 const std::vector<std::shared_ptr<INorvaneDataItem>>& Elements)
{
  if (!IsScenarioMode()) return QStringLiteral("No scenario is active.");
  const auto scenario = DR.GetTempScenarioItem(GetScenarioLevel());
  if (const QString refusal = ScenarioMode_ChangeRefusal(User.get(), scenario.get()); !refusal.isEmpty()) return refusal;
  for (const auto& element : Elements) {
    auto cascaded = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(element);
    // Elements that are not cascaded items, null ones included, are skipped without a message, so
    // an empty result does not prove that every element was undone.
    if (cascaded == nullptr) continue;
    try {
      DR.RemoveScenarioShadow(cascaded);
    } catch (const std::exception& e) {
      // The first exception ends the loop: elements before this one have already been passed to
      // the store, later ones are not tried.
      return Failure(QStringLiteral("The change could not be undone"), e);
    }
  }
  return {};
}

QString ScenarioMode_Rename(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User,
                            const std::shared_ptr<INorvaneTempScenarioItem>& Scenario, const QString& Name, const QString& Description)
{
  if (Scenario == nullptr) return QStringLiteral("The scenario no longer exists.");
  if (const QString refusal = ScenarioMode_ChangeRefusal(User.get(), Scenario.get()); !refusal.isEmpty()) return refusal;
  const std::string oldName = Scenario->GetName();
  const std::string oldDescription = Scenario->GetDescription();
  // An unchanged name is not checked again, so a description can be edited even if the name would
  // no longer pass.
  if (Name.toStdString() != oldName) {
    std::vector<std::shared_ptr<INorvaneTempScenarioItem>> others;
    // The scenario itself is left out by pointer, so its old name is not held against the new one.
    for (const auto& scenario : DR.GetTempScenarioList())
      if (scenario != Scenario) others.push_back(scenario);
    // Returns before any setter has run, so a bad name also leaves the description untouched.
    if (const QString problem = NorvaneScenario_NameProblem(Name, others); !problem.isEmpty()) return problem;
    Scenario->SetName(Name.toStdString());
  }
  // Cut while still a QString, so the limit counts UTF-16 units, not UTF-8 bytes, and no
  // multi-byte sequence is split by the conversion.
  const std::string description = Description.left(kScenarioDescriptionMaxLength).toStdString();
  if (description != oldDescription) Scenario->SetDescription(description);
  // With nothing changed, the blocking save is skipped.
  if (Scenario->GetName() == oldName && Scenario->GetDescription() == oldDescription) return {};
  if (!DR.SaveToStorageBlocking()) {
    // The row goes back to what is stored, so the page shows it and a later save writes nothing new.
    Scenario->SetName(oldName);
    Scenario->SetDescription(oldDescription);
    return QStringLiteral("The scenario's name and description could not be saved.");
  }
  return {};
}

QString ScenarioMode_CloneChanges(INorvaneDataStore& DR, const std::shared_ptr<INorvanePersonsItem>& User, int32_t Source, int32_t Target)
{
  const auto source = DR.GetTempScenarioItem(Source);
  if (source == nullptr || DR.GetTempScenarioItem(Target) == nullptr) return QStringLiteral("The scenario no longer exists.");
  // Tests the right to create scenarios, which looks at the user alone; who created Source or
  // Target plays no part.
  if (const QString refusal = NorvaneScenario_CreateRefusal(User.get()); !refusal.isEmpty()) return refusal;
  try {
    DR.CloneScenario(Source, Target);
  } catch (const std::exception& e) {
    return Failure(QStringLiteral("The changes could not be copied into the new scenario"), e);
  }
  return {};
}

}  // namespace quillon
