#pragma once

// The new-scenario dialog: asks for the name and description of a new scenario and stores its
// header row when the user presses Create. The scenario page (new and clone), its open frame and the
// planning board's scenario button show it; callers use only the returned id (0: nothing made).
//
// Rights: a service login and persons without the administrator or manager flag are refused with
// an error message before any dialog shows. NorvaneScenario_Create checks the same rights and the
// name again, so a caller that reaches it without the dialog cannot create what the dialog refuses.
// Names: not empty, at most kScenarioNameMaxLength characters, unique (exactly) among the scenarios
// that are not deleted; the name element says which rule failed under the field. Descriptions are
// cut to 3000 characters while typed.
//
// Threads: main thread only; the create writes to the database and waits for it.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

class QLabel;
class QWidget;

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
class INorvaneTempScenarioItem;
class TNorvaneObjectDialog;

// The longest scenario name accepted (it must fit the scenario grids and the window caption).
inline constexpr int kScenarioNameMaxLength = 200;
// The longest description kept; typing beyond it cuts the text back and beeps.
inline constexpr int kScenarioDescriptionMaxLength = 3000;

enum class TScenarioCloneMode : uint8_t { NewScenario, CloneScenario };

// Why User may not create scenarios, or an empty text when they may. A null user is a service login.
QString NorvaneScenario_CreateRefusal(const INorvanePersonsItem* User);
// Why Name cannot name a new scenario beside Scenarios, or an empty text when it can.
QString NorvaneScenario_NameProblem(const QString& Name, const std::vector<std::shared_ptr<INorvaneTempScenarioItem>>& Scenarios);

// Stores a new scenario header row made by User with the name and description given and answers
// its id. Refuses (answers 0 and sets Error when given) without the right or with a bad name; a
// database refusal also answers 0 with the reason, and nothing is kept.
int32_t NorvaneScenario_Create(INorvaneModelStore& DR, const std::shared_ptr<INorvanePersonsItem>& User, const QString& Name,
                               const QString& Description, QString* Error = nullptr);

// Shows the dialog modally; answers the new scenario's id, or 0 when nothing was created (refused,
// cancelled, failed). Refusals and a failed save are told through the message service.
int32_t ShowNewScenarioDialog(const std::shared_ptr<INorvaneModelStore>& DR, const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                              TScenarioCloneMode Mode, QWidget* Parent = nullptr);

// Adds the explanation, the scenario picture, the name and the description elements.
void AddScenarioDialogElements(TNorvaneObjectDialog& Dialog, const std::shared_ptr<INorvaneModelStore>& DR,
                               const std::shared_ptr<INorvaneTempScenarioItem>& Scenario, bool NameEditable,
                               bool DescriptionReadOnly, const QString& Explanation);

class TNorvaneScenarioDialogNameElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT

 public:
  TNorvaneScenarioDialogNameElement(QWidget* AOwner, std::shared_ptr<INorvaneTempScenarioItem> Scenario, bool ReadOnly,
                                    std::vector<std::shared_ptr<INorvaneTempScenarioItem>> ScenarioCollection, bool FocusAndSelect);

  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;

  // The reason a check failed, shown under the field; hidden while the name is valid.
  QLabel* ProblemLabel = nullptr;

 private:
  std::shared_ptr<INorvaneTempScenarioItem> scenario_;
  std::vector<std::shared_ptr<INorvaneTempScenarioItem>> scenarioCollection_;
};

class TNorvaneScenarioDialogDescriptionElement final : public TNorvaneObjectDialogMemoElement {
  Q_OBJECT

 public:
  TNorvaneScenarioDialogDescriptionElement(QWidget* AOwner, std::shared_ptr<INorvaneTempScenarioItem> Scenario, bool ReadOnly);

  void Apply() override;
  void Restore() override;

 private:
  void mDescriptionChangeTracking();

  std::shared_ptr<INorvaneTempScenarioItem> scenario_;
};

}  // namespace quillon
