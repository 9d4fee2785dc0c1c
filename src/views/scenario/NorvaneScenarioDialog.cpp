/*
 * Checks whether a person may create a scenario and under which name, asks for the name and
 * description in a dialog, and stores the result as a new row. ShowNewScenarioDialog lets the
 * elements edit a draft item, then hands the draft's two texts to NorvaneScenario_Create, which
 * repeats the checks and makes the real row. The two check functions answer with the reason as
 * text, empty meaning yes, so the same wording serves the message box, the Error text and the
 * label under the name field. The name element judges against the scenario list taken when the
 * dialog was built, while the create reads the store's list afresh.
 */
#include "views/scenario/NorvaneScenarioDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

#include "core/accounts/NorvaneRights.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectImageElement.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

const QString kScenarioPicture = QStringLiteral(":/views/scenario/scenario_icon.svg");

const QString kNewExplanation = QStringLiteral(
    "Create a new scenario to prepare an alternative plan. Changes you make inside a scenario will not affect the plan and "
    "schedule visible to all users. You can later use the Use Scenario function to apply the changes made in the scenario "
    "to the main plan.");
const QString kCloneExplanation = QStringLiteral(
    "Create a new scenario with a copy of the changes made in the active scenario. Changes you make inside a scenario will "
    "not affect the plan and schedule visible to all users. You can later use the Use Scenario function to apply the changes "
    "made in the scenario to the main plan.");

}  // namespace

QString NorvaneScenario_CreateRefusal(const INorvanePersonsItem* User)
{
  // Must come first, as the lines below read the person's id and flags.
  if (User == nullptr) return QStringLiteral("Service user can not create new scenarios.");
  // A scenario is made in the maker's own name; the rights table gives that to administrators and
  // managers (as the server's guard of the scenarios does).
  const TRightsPerson who{User->GetPersonID(), User->GetAdmin(), User->GetManager()};
  TRightsRow row;
  row.PersonId = User->GetPersonID();
  if (!NorvaneMayWrite(who, TRightsTable::TempScenario, TColumnGroup::Row, TRightsOperation::Add, row))
    return QStringLiteral("You are not authorised to create new scenarios.");
  return {};
}

QString NorvaneScenario_NameProblem(const QString& Name, const std::vector<std::shared_ptr<INorvaneTempScenarioItem>>& Scenarios)
{
  // Trimming serves this test alone: three spaces are refused, but " Plan" is kept with its
  // leading space and differs from "Plan".
  if (Name.trimmed().isEmpty()) return QStringLiteral("Give the scenario a name.");
  // QString counts UTF-16 units: 200 pass and 201 are refused, and an emoji outside the basic
  // plane counts as two.
  if (Name.size() > kScenarioNameMaxLength)
    return QStringLiteral("The name is too long: a scenario name can have at most %1 characters.").arg(kScenarioNameMaxLength);
  // Compared in the UTF-8 form in which the items hold their names, so case matters: "Plan" and
  // "plan" can stand side by side.
  const std::string name = Name.toStdString();
  for (const auto& scenario : Scenarios)
    if (scenario != nullptr && !scenario->GetIsDeleted() && scenario->GetName() == name)
      return QStringLiteral("A scenario with this name already exists.");
  return {};
}

int32_t NorvaneScenario_Create(INorvaneModelStore& DR, const std::shared_ptr<INorvanePersonsItem>& User, const QString& Name,
                               const QString& Description, QString* Error)
{
  // Ends each failure path below alike: the reason goes out if the caller wants it, and 0 is the
  // id.
  const auto refuse = [Error](const QString& Reason) {
    if (Error != nullptr) *Error = Reason;
    return 0;
  };
  // A null User is refused here too, which is what makes reading User->GetPersonID() further down
  // possible.
  if (const QString refusal = NorvaneScenario_CreateRefusal(User.get()); !refusal.isEmpty()) return refuse(refusal);
  // Reading the list now notices a scenario of the same name that reached the store while the
  // dialog was open.
  if (const QString problem = NorvaneScenario_NameProblem(Name, DR.GetTempScenarioList()); !problem.isEmpty())
    return refuse(problem);
  std::shared_ptr<INorvaneTempScenarioItem> scenario;
  // Guards the making of the row alone; a std::exception becomes a refusal text instead of passing
  // through to the dialog's caller.
  try {
    scenario = DR.NewTempScenarioItem(User);
  } catch (const std::exception& e) {
    return refuse(QStringLiteral("The scenario could not be created: ") + QString::fromStdString(e.what()));
  }
  if (scenario == nullptr) return refuse(QStringLiteral("The scenario could not be created."));
  scenario->SetName(Name.toStdString());
  // The cut covers callers that do not come through the memo field. The name needs none, since a
  // name that is too long was refused above.
  scenario->SetDescription(Description.left(kScenarioDescriptionMaxLength).toStdString());
  scenario->SetCreatedBy(User->GetPersonID());
  // The save has to be answered before the id is handed out, so that a caller does not receive the
  // id of a scenario whose save failed.
  if (!DR.SaveToStorageBlocking()) {
    // The header row exists but lacks its name: take it away again rather than leave a nameless scenario.
    DR.DeleteTempScenarioItem(scenario);
    return refuse(QStringLiteral("The scenario could not be saved."));
  }
  return scenario->GetTempScenarioId();
}

// DR is read without a null check, so the caller has to test it first. The order values from top
// to bottom are 0 explanation, 1 picture, 2 name, 3 description, independent of the order of the
// AddElement calls.
void AddScenarioDialogElements(TNorvaneObjectDialog& Dialog, const std::shared_ptr<INorvaneModelStore>& DR,
                               const std::shared_ptr<INorvaneTempScenarioItem>& Scenario, bool NameEditable,
                               bool DescriptionReadOnly, const QString& Explanation)
{
  // The name is added first so that it is the element the dialog focuses (with its text selected)
  // when it shows; the places keep the explanation and the picture above it.
  auto* name = new TNorvaneScenarioDialogNameElement(&Dialog, Scenario, !NameEditable, DR->GetTempScenarioList(), true);
  name->SetOrderY(2);
  Dialog.AddElement(name);
  auto* explanation = new TNorvaneObjectDialogInfoTextElement(&Dialog, Explanation);
  explanation->SetOrderY(0);
  Dialog.AddElement(explanation);
  auto* picture = new TNorvaneObjectImageElement(&Dialog, kScenarioPicture);
  picture->setContentsMargins(0, 20, 0, 20);
  picture->SetOrderY(1);
  Dialog.AddElement(picture);
  auto* description = new TNorvaneScenarioDialogDescriptionElement(&Dialog, Scenario, DescriptionReadOnly);
  description->SetOrderY(3);
  Dialog.AddElement(description);
}

int32_t ShowNewScenarioDialog(const std::shared_ptr<INorvaneModelStore>& DR, const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                              TScenarioCloneMode Mode, QWidget* Parent)
{
  // Without a store the answer is 0 and no message is shown, unlike the refusal below.
  if (DR == nullptr) return 0;
  if (const QString refusal = NorvaneScenario_CreateRefusal(CurrentUser.get()); !refusal.isEmpty()) {
    ShowOkMessage(TQuillonMessageKind::Error, refusal, Parent);
    return 0;
  }
  // Holds the input while the dialog is open. It is not the row that gets saved: its texts are
  // copied out after Create, so cancelling leaves no new row to remove.
  const auto draft = DR->GetDummyScenarioItem();
  draft->SetCreatedBy(CurrentUser->GetPersonID());

  // The mode chooses the title and the explanation and nothing else; no changes of the active
  // scenario are copied in this function.
  const bool clone = Mode == TScenarioCloneMode::CloneScenario;
  TNorvaneObjectDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("NorvaneScenarioDialog"));
  dialog.AddStdButtons({TNorvaneObjectDialogStdButtons::NODStdButton_ABORT, TNorvaneObjectDialogStdButtons::NODStdButton_VERIFY,
                        TNorvaneObjectDialogStdButtons::NODStdButton_CREATE});
  dialog.setWindowTitle(clone ? QStringLiteral("CLONE SCENARIO ") : QStringLiteral("CREATE NEW SCENARIO "));
  AddScenarioDialogElements(dialog, DR, draft, true, false, clone ? kCloneExplanation : kNewExplanation);
  // The draft is read after this point, so the elements' Apply must have run by the time exec
  // answers Create.
  if (dialog.exec() != NODResult::Create) return 0;

  QString error;
  const int32_t id = NorvaneScenario_Create(*DR, CurrentUser, QString::fromStdString(draft->GetName()),
                                            QString::fromStdString(draft->GetDescription()), &error);
  // The create fills error on each path where it refuses, so the box has a reason to show.
  if (id == 0) ShowOkMessage(TQuillonMessageKind::Error, error, Parent);
  return id;
}

// --- Name element ---

TNorvaneScenarioDialogNameElement::TNorvaneScenarioDialogNameElement(
    QWidget* AOwner, std::shared_ptr<INorvaneTempScenarioItem> Scenario, bool ReadOnly,
    std::vector<std::shared_ptr<INorvaneTempScenarioItem>> ScenarioCollection, bool FocusAndSelect)
    : TNorvaneObjectDialogStringEditElement(AOwner), scenario_(std::move(Scenario)), scenarioCollection_(std::move(ScenarioCollection))
{
  setObjectName(QStringLiteral("ScenarioName"));
  TextLabel->setText(QStringLiteral("Scenario Name"));
  Edit->setEnabled(!ReadOnly);
  Edit->setAccessibleName(QStringLiteral("Scenario Name"));
  FocusAndSelectAll = FocusAndSelect;
  // A child of this element, so Qt deletes it along with the element. It stays hidden until Verify
  // is asked to indicate an error.
  ProblemLabel = new QLabel(this);
  ProblemLabel->setObjectName(QStringLiteral("ScenarioNameProblem"));
  ProblemLabel->setProperty("error", true);
  ProblemLabel->setWordWrap(true);
  ProblemLabel->hide();
  ElementLayout()->addWidget(ProblemLabel);
  if (scenario_ != nullptr) Edit->setText(QString::fromStdString(scenario_->GetName()));
}

// Tests the text in the field, not the item's name, so it can run before Apply. A quiet call
// (IndicateError false) also takes away an earlier message: an empty name checked with true shows
// frame and label, and checked again with false hides both while the answer is still false.
bool TNorvaneScenarioDialogNameElement::Verify(bool IndicateError)
{
  const QString problem = NorvaneScenario_NameProblem(Edit->text(), scenarioCollection_);
  const bool valid = problem.isEmpty();
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  ProblemLabel->setText(problem);
  ProblemLabel->setVisible(IndicateError && !valid);
  return valid;
}

// Writes the text without checking it; the rules hold only if Verify answered true beforehand.
void TNorvaneScenarioDialogNameElement::Apply()
{
  if (scenario_ != nullptr) scenario_->SetName(Edit->text().toStdString());
}

void TNorvaneScenarioDialogNameElement::Restore()
{
  if (scenario_ != nullptr) Edit->setText(QString::fromStdString(scenario_->GetName()));
}

// --- Description element ---

TNorvaneScenarioDialogDescriptionElement::TNorvaneScenarioDialogDescriptionElement(
    QWidget* AOwner, std::shared_ptr<INorvaneTempScenarioItem> Scenario, bool ReadOnly)
    : TNorvaneObjectDialogMemoElement(AOwner), scenario_(std::move(Scenario))
{
  setObjectName(QStringLiteral("ScenarioDescription"));
  TextLabel->setText(QStringLiteral("Scenario Description"));
  Memo->setEnabled(!ReadOnly);
  Memo->setAccessibleName(QStringLiteral("Scenario Description"));
  if (scenario_ != nullptr) Memo->setPlainText(QString::fromStdString(scenario_->GetDescription()));
  // Connected after the first fill, so a stored description beyond the limit is shown whole until
  // the text changes.
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { mDescriptionChangeTracking(); });
}

void TNorvaneScenarioDialogDescriptionElement::mDescriptionChangeTracking()
{
  const QString text = Memo->toPlainText();
  // Also ends the nested call: setPlainText below emits textChanged again. With 3001 characters
  // the text is cut to 3000, the inner call returns here, and the outer one goes on to beep once.
  if (text.size() <= kScenarioDescriptionMaxLength) return;
  // The cut falls at the end of the text wherever the typing happened, so inserting in the middle
  // of a full text drops its last characters.
  Memo->setPlainText(text.left(kScenarioDescriptionMaxLength));
  // Replacing the whole text puts the cursor at the start; without this the next key would type
  // there.
  Memo->moveCursor(QTextCursor::End);
  QApplication::beep();
}

void TNorvaneScenarioDialogDescriptionElement::Apply()
{
  if (scenario_ != nullptr) scenario_->SetDescription(Memo->toPlainText().toStdString());
}

// Unlike the constructor's fill, this one runs through the change tracking, so a longer stored
// text is cut in the field.
void TNorvaneScenarioDialogDescriptionElement::Restore()
{
  if (scenario_ != nullptr) Memo->setPlainText(QString::fromStdString(scenario_->GetDescription()));
}

}  // namespace quillon
