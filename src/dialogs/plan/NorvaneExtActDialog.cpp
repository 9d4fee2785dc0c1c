/*
 * Runs the modal dialogs that edit or create an external activity, and supplies the elements they
 * are built from. The elements share one item: Apply writes the input into it and Restore loads
 * the input from it. The edit dialog hands them the stored item itself, so applied changes land
 * there directly and are then saved. The create dialog hands them a dummy, and a real item is made
 * from its values after the dialog ends with Create. An element that changes the schedule marks a
 * possible recalculation, which the edit dialog signals before saving.
 */
#include "dialogs/plan/NorvaneExtActDialog.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>

#include <algorithm>

#include "core/DateTime.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogSubContainer.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using B = TNorvaneObjectDialogStdButtons;

// Day 0 of TDateTime.
const QDate kDayZero(1899, 12, 30);
// The two limits differ by 1 because the P70 time is kept at least one hour above the minimum: the
// largest minimum, 9998, still leaves room for 9999.
constexpr float kMaxP70Hours = 9999;
constexpr float kMaxMinHours = 9998;

// The pair converts by counting days from day 0, so 2 becomes 1 January 1900 and that date becomes
// 2 again. FromQDate yields whole days only, without a time of day. Qt's daysTo returns 0 for an
// invalid date, so that turns into day 0.
QDate ToQDate(TDateTime Value) { return kDayZero.addDays(DayNumber(Value)); }
TDateTime FromQDate(const QDate& Date) { return static_cast<TDateTime>(kDayZero.daysTo(Date)); }

}  // namespace

// --- Name, description, supervisor ---

TNorvaneExtActDialogNameElement::TNorvaneExtActDialogNameElement(
    QWidget* AOwner, const std::shared_ptr<INorvaneExtActivityItem>& ExtAct, bool ReadOnly, bool FocusAndSelectAll)
    : TNorvanePlanItemNameElement(
          AOwner, QStringLiteral("External Activity Name"), [ExtAct] { return ExtAct->GetExtActName(); },
          [ExtAct](const std::string& Value) { ExtAct->SetExtActName(Value); }, ReadOnly, FocusAndSelectAll) {}

TNorvaneExtActDialogDescriptionElement::TNorvaneExtActDialogDescriptionElement(
    QWidget* AOwner, const std::shared_ptr<INorvaneExtActivityItem>& ExtAct, bool ReadOnly)
    : TNorvanePlanItemDescriptionElement(
          AOwner, [ExtAct] { return ExtAct->GetDescription(); },
          [ExtAct](const std::string& Value) { ExtAct->SetDescription(Value); }, ReadOnly) {}

// Takes Manager where the name and description take ReadOnly: a supervisor without the edit right
// on the project can change the texts but cannot pass the activity on to somebody else.
TNorvaneExtActDialogDeveloperElement::TNorvaneExtActDialogDeveloperElement(
    QWidget* AOwner, const std::shared_ptr<INorvaneExtActivityItem>& ExtAct, const INorvaneModelStore& DataRegistry,
    bool Manager)
    : TNorvanePlanItemPersonElement(
          AOwner, QStringLiteral("Supervisor"), DataRegistry, [ExtAct] { return ExtAct->GetActManager(); },
          [ExtAct](int32_t Id) { ExtAct->SetActManager(Id); }, Manager) {}

// --- Group ---

TNorvaneExtActDialogGroupElement::TNorvaneExtActDialogGroupElement(QWidget* AOwner,
                                                                   std::shared_ptr<INorvaneExtActivityItem> ExtAct,
                                                                   const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                                                   bool Manager)
    : TNorvaneActGroupDialog_SelectGroupElement(AOwner, PrjNode, !Manager), extAct_(std::move(ExtAct)) {
  // The base receives the project node but not the item, so the current group has to be selected
  // here.
  SetSelectGroup(extAct_->GetParentId());
}

void TNorvaneExtActDialogGroupElement::Apply() { extAct_->SetParentId(GetSelectedGroup()); }

void TNorvaneExtActDialogGroupElement::Restore() { SetSelectGroup(extAct_->GetParentId()); }

// --- Completed ---

TNorvaneExtActDialogCompleteElement::TNorvaneExtActDialogCompleteElement(
    QWidget* AOwner, std::shared_ptr<INorvaneExtActivityItem> ExtAct, bool ReadOnly)
    : TNorvaneObjectDialogCheckBoxElement(AOwner), extAct_(std::move(ExtAct)) {
  TextLabel->setText(QStringLiteral("Status:"));
  CheckBox->setText(QStringLiteral("Completed"));
  // The enabled state also serves as the write permission that HandleCommand tests.
  CheckBox->setEnabled(!ReadOnly);
}

void TNorvaneExtActDialogCompleteElement::Apply() {
  const bool ready = CheckBox->isChecked();
  // The comparison has to come before SetReady; afterwards both values would be equal and a
  // changed status would never ask for a recalculation.
  if (ready != extAct_->GetReady()) SetMayRequireRecalc();
  extAct_->SetReady(ready);
}

void TNorvaneExtActDialogCompleteElement::Restore() { CheckBox->setChecked(extAct_->GetReady()); }

// An argument beginning with "c" in either case ticks the box; any other argument, an empty one
// included, clears it. With a disabled box or a command that is not for "S" it returns false and
// changes nothing.
bool TNorvaneExtActDialogCompleteElement::HandleCommand(const QString& Command) {
  QString argument;
  if (!CheckBox->isEnabled() || !NorvanePlanItemDialog_CommandArgument(Command, u'S', argument)) return false;
  CheckBox->setChecked(argument.startsWith(u'C', Qt::CaseInsensitive));
  return true;
}

// --- Expected ready date ---

TNorvaneExtActDialogReadyDateElement::TNorvaneExtActDialogReadyDateElement(
    QWidget* AOwner, std::shared_ptr<INorvaneExtActivityItem> ExtAct, bool ReadOnly)
    : TNorvaneObjectDialogDateDropDownElement(AOwner), extAct_(std::move(ExtAct)) {
  TextLabel->setText(QStringLiteral("Expected to be ready:"));
  DateEdit->setReadOnly(ReadOnly);
}

void TNorvaneExtActDialogReadyDateElement::Apply() {
  // An activity cannot be ready before it started, so an earlier date is raised to the start. With
  // a start of 45000.5, picking day 45000 stores 45000.5, while day 45003 is stored as it is.
  const TDateTime ready = std::max(FromQDate(DateEdit->date()), extAct_->GetStartDate());
  if (ready != extAct_->GetReadyDate()) SetMayRequireRecalc();
  extAct_->SetReadyDate(ready);
}

void TNorvaneExtActDialogReadyDateElement::Restore() { DateEdit->setDate(ToQDate(extAct_->GetReadyDate())); }

// --- Time estimate ---

TNorvaneExtActDialogTimeEstimateEditElement::TNorvaneExtActDialogTimeEstimateEditElement(
    QWidget* AOwner, std::shared_ptr<INorvaneExtActivityItem> ExtAct, std::shared_ptr<INorvanePTProjectNode> PrjNode,
    bool Manager)
    : TNorvaneActivityDialogTimeEstimateEditElement(AOwner, nullptr, std::move(PrjNode), Manager),
      extAct_(std::move(ExtAct)) {
  EnableDayWeekTranslation(true);
  // The base was given a null activity, so the estimates are loaded here from extAct_, which is
  // already set at this point. During construction the call reaches this class's Restore, not one
  // of a derived class.
  Restore();
}

// Brings both times into range before showing them: the minimum ends up between 0 and 9998, the
// P70 time between 1 and 9999.
void TNorvaneExtActDialogTimeEstimateEditElement::VerifyAndUpdateEstimate() {
  // Written so that a value that is not a number is clamped too.
  if (!(NewP70Time < kMaxP70Hours)) NewP70Time = kMaxP70Hours;
  if (!(NewMinTime < kMaxMinHours)) NewMinTime = kMaxMinHours;
  if (!(NewMinTime > 0)) NewMinTime = 0;
  // Must follow the clamping of the minimum, since it builds on the result. Minimum 20 with P70 5
  // gives 20 and 21; minimum 12000 with P70 3 gives 9998 and 9999.
  NewP70Time = std::max(NewP70Time, NewMinTime + 1);
  ShowEstimate();
}

void TNorvaneExtActDialogTimeEstimateEditElement::Apply() {
  // Has to run ahead of the setters, which take NewMinTime and NewP70Time as they stand at that
  // moment. P1 holds the minimum and P2 the P70 time.
  CommitTypedText();
  extAct_->SetTimeEst_P1(NewMinTime);
  extAct_->SetTimeEst_P2(NewP70Time);
}

void TNorvaneExtActDialogTimeEstimateEditElement::Restore() {
  NewMinTime = static_cast<float>(extAct_->GetTimeEst_P1());
  NewP70Time = static_cast<float>(extAct_->GetTimeEst_P2());
  // Stored values pass the same limits as typed ones, so an item with 0 and 0 is shown as 0 and 1.
  VerifyAndUpdateEstimate();
}

// --- Builder and dialogs ---

void NorvaneExtActDialog_AddElements(TNorvaneObjectDialog& Dialog, const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                     const std::shared_ptr<INorvaneExtActivityItem>& ExtAct,
                                     const std::shared_ptr<INorvanePTProjectNode>& PrjNode, bool Manager,
                                     bool ReadOnly, bool FocusName) {
  // Group and supervisor depend on Manager, the remaining elements on ReadOnly, which gives the
  // supervisor without project rights a partly editable dialog.
  Dialog.AddElement(new TNorvaneExtActDialogNameElement(&Dialog, ExtAct, ReadOnly, FocusName));
  Dialog.AddElement(new TNorvaneExtActDialogGroupElement(&Dialog, ExtAct, PrjNode, Manager));
  Dialog.AddElement(new TNorvaneExtActDialogDescriptionElement(&Dialog, ExtAct, ReadOnly));
  Dialog.AddElement(new TNorvaneExtActDialogDeveloperElement(&Dialog, ExtAct, *ModelStore, Manager));
  Dialog.AddElement(new TNorvaneExtActDialogCompleteElement(&Dialog, ExtAct, ReadOnly));
  // A running activity, started but not completed, is asked for its expected ready date; one that
  // has not started or is completed shows the estimate instead. The choice is made once while
  // building, so ticking Completed in the open dialog does not swap the elements.
  if (ExtAct->GetStartDate() != 0 && !ExtAct->GetReady()) {
    Dialog.AddElement(new TNorvaneExtActDialogReadyDateElement(&Dialog, ExtAct, ReadOnly));
    return;
  }
  auto* time = new TNorvaneObjectDialogSubContainer(&Dialog);
  time->LabelText->setText(QStringLiteral("Time"));
  // Passes !ReadOnly as the Manager argument, so the supervisor may change the estimate too.
  time->AddElement(new TNorvaneExtActDialogTimeEstimateEditElement(&Dialog, ExtAct, PrjNode, !ReadOnly));
  Dialog.AddElement(time);
}

// Does nothing for a null node or store, or for a deleted item. The item's supervisor goes into
// the rights check, because that person may edit without the right on the project.
void NorvaneExtActDialog_ShowEditDialog(const std::shared_ptr<INorvanePTExtActivityNode>& ExtActNode,
                                        const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                        const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete) {
  if (!ExtActNode || !ModelStore) return;
  const std::shared_ptr<INorvaneExtActivityItem> item = ExtActNode->GetExtActivityItem();
  if (!item || item->GetIsDeleted()) return;
  const auto prjNode = NorvanePlanItemDialog_ProjectNodeOf(ExtActNode);
  const std::shared_ptr<INorvaneProjectsItem> project = prjNode ? prjNode->GetProjectItem() : nullptr;
  const TNorvanePlanItemRights rights = NorvanePlanItemDialog_Rights(User.get(), project.get(), item->GetActManager());

  TNorvaneObjectDialog dialog;
  dialog.CloseOnReload(*ModelStore);
  const QString name = QString::fromStdString(item->GetExtActName());
  if (rights.ReadOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("EXTERNAL ACTIVITY ") + name);
  } else {
    TNorvaneObjectDialogStdButtonsSet buttons{B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY,
                                              B::NODStdButton_RELOAD};
    // Deleting the item (and its dependencies, rows of the project's plan) is for those who edit the
    // project, not for its responsible person alone: the server refuses them.
    if (AllowDelete && rights.Manager) buttons.Include(B::NODStdButton_DELETE);
    dialog.AddStdButtons(buttons);
    dialog.setWindowTitle(QStringLiteral("EDIT EXTERNAL ACTIVITY ") + name);
  }
  NorvaneExtActDialog_AddElements(dialog, ModelStore, item, prjNode, rights.Manager, rights.ReadOnly, false);

  const int result = dialog.exec();
  if (result == NODResult::Delete) {
    // Signalled before Delete, while the node and its item are still in place. A deletion signals
    // every time, whether or not an element marked a change.
    NorvanePlanItemDialog_SignalRecalc(*ModelStore, item->GetPrjId(), *ExtActNode);
    ExtActNode->Delete(*ModelStore);
  } else if (result == NODResult::Applied) {
    // Only a marked change signals, so editing just the description saves without a recalculation.
    // Any result other than Delete or Applied leaves the store alone.
    if (dialog.MayRequireRecalc) NorvanePlanItemDialog_SignalRecalc(*ModelStore, item->GetPrjId(), *ExtActNode);
    NorvanePlanItemDialog_Save(*ModelStore, &dialog);
  }
}

// Fills a dummy with defaults, lets the user edit it, then transfers it to a new item. Leaving the
// dialog by anything but Create adds no item.
void NorvaneExtActDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                          const std::shared_ptr<INorvanePTNode>& ParentNode,
                                          const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                          const std::shared_ptr<INorvanePersonsItem>& User,
                                          const TNorvaneDialogNodeAdded& OnNodeAdded,
                                          const std::shared_ptr<INorvaneExtActivityItem>& CopyFrom, float PosX,
                                          float PosY) {
  if (!PrjNode || !ModelStore) return;
  const std::shared_ptr<INorvaneProjectsItem> project = PrjNode->GetProjectItem();
  if (!project || !NorvanePlanItemDialog_MayCreateIn(User.get(), *project, nullptr)) return;

  const auto dummy = ModelStore->GetDummyExtActivityItem();
  // Set first, because the group lookup and the comparison with the copied activity's project
  // below both read it back from the dummy.
  dummy->SetPrjId(PrjNode->GetNodeId());
  if (User) {
    dummy->SetActManager(User->GetPersonID());
  } else {
    const auto persons = ModelStore->GetPersonsList();
    // Without a user, the first person not marked as deleted becomes the supervisor. If there is
    // none, the dialog is not opened, even when a copy would bring its own supervisor.
    const auto first = std::find_if(persons.begin(), persons.end(), [](const auto& p) { return !p->GetIsDeleted(); });
    if (first == persons.end()) {
      ShowOkMessage(TQuillonMessageKind::Error,
                    QStringLiteral("There is no person who could supervise a new external activity."));
      return;
    }
    dummy->SetActManager((*first)->GetPersonID());
  }
  const auto group = NorvanePlanItemDialog_GroupOf(ParentNode, dummy->GetPrjId());
  if (group) dummy->SetParentId(group->GetActGrpId());

  if (CopyFrom) {
    // Copying comes after the defaults, so the source's supervisor replaces the one chosen above.
    // The group still comes from ParentNode, and the completed status is not taken over.
    dummy->SetActManager(CopyFrom->GetActManager());
    const bool sameProject = CopyFrom->GetPrjId() == dummy->GetPrjId();
    // Copying "Paint" within its project suggests "COPY_OF Paint"; in another project the name
    // stays "Paint".
    dummy->SetExtActName(sameProject ? "COPY_OF " + CopyFrom->GetExtActName() : CopyFrom->GetExtActName());
    dummy->SetDescription(CopyFrom->GetDescription());
    dummy->SetTimeEst_Type(CopyFrom->GetTimeEst_Type());
    dummy->SetTimeEst_P1(CopyFrom->GetTimeEst_P1());
    dummy->SetTimeEst_P2(CopyFrom->GetTimeEst_P2());
    dummy->SetTimeEst_P3(CopyFrom->GetTimeEst_P3());
  }

  TNorvaneObjectDialog dialog;
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_VERIFY, B::NODStdButton_CREATE});
  dialog.setWindowTitle(QStringLiteral("CREATE EXTERNAL ACTIVITY "));
  // The creation right was checked above, so all elements are editable, group and supervisor
  // included.
  NorvaneExtActDialog_AddElements(dialog, ModelStore, dummy, PrjNode, true, false, true);
  if (dialog.exec() != NODResult::Create) return;

  const auto created = ModelStore->NewExtActivityItem(project, ModelStore->GetPersonsItem(dummy->GetActManager()),
                                                      dummy->GetExtActName(), group);
  if (!created) return;
  // The item was created with the group found before the dialog opened; this applies the group the
  // user finally selected.
  created->SetParentId(dummy->GetParentId());
  created->SetDescription(dummy->GetDescription());
  created->SetReady(dummy->GetReady());
  // The estimate element writes only P1 and P2, so the type and P3 are carried across here to keep
  // the values of a copied activity.
  created->SetTimeEst_Type(dummy->GetTimeEst_Type());
  created->SetTimeEst_P1(dummy->GetTimeEst_P1());
  created->SetTimeEst_P2(dummy->GetTimeEst_P2());
  created->SetTimeEst_P3(dummy->GetTimeEst_P3());
  // The position comes from the caller and never passes through the dummy.
  created->SetPositionX(PosX);
  created->SetPositionY(PosY);
  NorvanePlanItemDialog_Save(*ModelStore, &dialog);
  // Runs last, when the new item already has its group, estimates and position.
  PrjNode->UpdateFrom(*ModelStore, OnNodeAdded);
}

}  // namespace quillon
