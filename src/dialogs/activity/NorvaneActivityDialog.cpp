/*
 * Runs the modal dialogs that edit, delete, create and copy an activity, and carries their outcome
 * into the registry. Both entry points first settle what the person may do, then fill the dialog
 * with the reporting or the planning elements and act on the code exec returns. Editing works on
 * the live item, so the old status and estimate are noted beforehand; creating works on the
 * registry's dummy item, which is copied to a real one after Create. Reports, statistics and the
 * time distribution are updated in memory first, and one blocking save follows.
 */
#include "dialogs/activity/NorvaneActivityDialog.h"

#include <QPlainTextEdit>
#include <exception>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneRights.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/activity/TNorvaneActivityDialogGroupElement.h"
#include "dialogs/activity/TNorvaneActivityDialogReportElements.h"
#include "dialogs/activity/TNorvaneActivityDialogStatusElements.h"
#include "dialogs/activity/TNorvaneActivityDialogTimeEstimateEditElement.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogButtonElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogSubContainer.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneSchedulerErrorReport.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "widgets/MessageService.h"
#include "widgets/SaveFailureMessage.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon {

namespace {

using B = TNorvaneObjectDialogStdButtons;

constexpr int kReportingContainerHeight = 280;
constexpr int kPlanningContainerHeight = 270;
constexpr int kWarningsMemoHeight = 80;

const QString kSaveFailedText = QStringLiteral(
    "The activity could not be saved. Your changes are kept and will be saved with the next save; check the "
    "connection to the database.");

bool ConnectedToPrioPoint(const INorvanePTActNode& ActNode) {
  std::shared_ptr<INorvanePTDependentNode> ignored;
  return ActNode.IsConnectedToPrioPoint(ignored);
}

// The remaining-time statistics of the activity's estimate (the median is not kept).
void WriteQuantiles(INorvaneActItem& Target, float Min, float P70) {
  // The call returns the value for TimeLeft_Exp and fills the five variables by reference, so it
  // has to run before the setters that store them. Both callers pass the estimate's P1 as Min and
  // its P2 as P70.
  float p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0;
  Target.SetTimeLeft_Exp(NorvaneHypoExpDist_Quantiles(Min, P70, p10, p25, p50, p75, p90));
  Target.SetTimeLeft_P10(p10);
  Target.SetTimeLeft_P25(p25);
  Target.SetTimeLeft_P75(p75);
  Target.SetTimeLeft_P90(p90);
}

// Saves the registry; a failure (false or thrown) is logged and shown, and false returned.
bool SaveAndReport(INorvaneDataStore& DataStore, QWidget* Parent) {
  // Starts false, so a thrown error ends in the same message as a save that returns false. It
  // leaves two log lines, the first with the exception's text.
  bool saved = false;
  try {
    saved = DataStore.SaveToStorageBlocking();
  } catch (const std::exception& error) {
    LogPrint(std::string("Activity dialog: saving failed: ") + error.what(), LogPrintLevel_Error);
  }
  if (!saved) {
    LogPrint("Activity dialog: the save failed", LogPrintLevel_Error);
    ShowSaveFailure(DataStore, QStringLiteral("this activity"), kSaveFailedText, Parent);
  }
  return saved;
}

void AddWarnings(TNorvaneObjectDialog& Dialog, const INorvanePTNode& Node, INorvaneModelStore& Store) {
  std::vector<std::string> lines;
  GetSchedulerErrorReport(&Node, lines, Store, true, nullptr);
  if (lines.empty()) return;
  auto* warnings = new TNorvaneObjectDialogWarningsElement(&Dialog, kWarningsMemoHeight);
  QStringList text;
  for (const auto& line : lines) text << QString::fromStdString(line);
  warnings->Memo->setPlainText(text.join(QLatin1Char('\n')));
  Dialog.AddElement(warnings);
}

// The group element knows the billing element and the name element only where billing is used.
void LinkBilling(TNorvaneActivityDialogGroupElement* Group, TNorvaneActivityDialogBillableElement* Billing,
                 TNorvaneActivityDialogNameElement* Name, const std::shared_ptr<INorvanePTProjectNode>& PrjNode) {
  // Set after construction because both sets of elements make the group element before the billing
  // element. The default is false when the project node or its item is null.
  Group->Billable = Billing;
  Group->NameElement = Name;
  Group->PrjDefaultBillable = PrjNode && PrjNode->GetProjectItem() && PrjNode->GetProjectItem()->GetBillable();
}

// Adds Element to the "Time and Status" box at its full width (the box lays children out at their
// preferred width otherwise, which wraps the status labels).
void AddToTimeAndStatus(TNorvaneObjectDialogSubContainer& Container, TNorvaneObjectDialogElement* Element) {
  Container.AddElement(Element);
  // QWIDGETSIZE_MAX is Qt's value for "no maximum". An element limited to 400 gets a minimum of
  // 400 too and is pinned to that width; an unlimited one gets 0, since copying its maximum would
  // demand an enormous width.
  Element->setMinimumWidth(Element->maximumWidth() < QWIDGETSIZE_MAX ? Element->maximumWidth() : 0);
}

}  // namespace

// Makes one pass over the list. Deleted types are skipped, and the first live one whose
// description starts with "*" ends the search. Without one, a top-level type replaces a candidate
// that has a parent, whatever their names: given "Analysis" under a parent and then "Testing" at
// top level, "Testing" is taken. The create dialog refuses to open on 0.
int32_t NorvaneActivityDialog_DefaultWorkTypeId(const INorvaneModelStore& Store) {
  std::shared_ptr<INorvaneWorkTypeItem> best;
  for (const auto& type : Store.GetWorkTypeList()) {
    if (type->GetIsDeleted()) continue;
    if (!best) best = type;
    if (type->GetDescription().starts_with('*')) {
      best = type;
      break;
    }
    if (best->GetParent() > 0 && type->GetParent() == 0) {
      best = type;
    } else if (best->GetWorkTypeName() > type->GetWorkTypeName()) {
      best = type;
    }
  }
  return best ? best->GetWorkTypeId() : 0;
}

// ReadOnly alone locks the status part, while the plan fields also need Manager. With both false,
// as for the activity's own developer, the plan fields are locked but status, estimate and "Update
// Status" stay usable.
void NorvaneActivityDialog_AddElementsForReporting(TNorvaneObjectDialog& Dialog,
                                                   const std::shared_ptr<INorvaneDataStore>& DataStore,
                                                   const std::shared_ptr<INorvanePTActNode>& ActNode,
                                                   const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                                   bool Manager, bool ReadOnly) {
  const std::shared_ptr<INorvaneActItem> act = ActNode->GetActItem();
  // Only who may edit the project changes the plan fields; the activity's own developer reports
  // its status and estimate ("Update Status"), which is all the server lets that login change.
  const bool planFieldsReadOnly = ReadOnly || !Manager;
  auto* name = new TNorvaneActivityDialogNameElement(&Dialog, act, planFieldsReadOnly, false);
  Dialog.AddElement(name);
  // Takes an "editable" flag, the reverse of what its neighbours take, hence the negation.
  auto* group = new TNorvaneActivityDialogGroupElement(&Dialog, act, PrjNode, !planFieldsReadOnly, DataStore);
  Dialog.AddElement(group);
  Dialog.AddElement(new TNorvaneActivityDialogDescriptionElement(&Dialog, act, planFieldsReadOnly));
  if (NorvanePlanItemDialog_UseBillable()) {
    auto* billing = new TNorvaneActivityDialogBillableElement(&Dialog, act, planFieldsReadOnly);
    Dialog.AddElement(billing);
    LinkBilling(group, billing, name, PrjNode);
  }
  // Manager stands in for !planFieldsReadOnly, which is the same unless Manager and ReadOnly are
  // both true. The edit dialog cannot pass that pair: its readOnly requires MayEdit to be false.
  Dialog.AddElement(new TNorvaneActivityDialogDeveloperElement(&Dialog, act, *DataStore, Manager));
  Dialog.AddElement(new TNorvaneActivityDialogWorkTypeTreeElement(&Dialog, act, DataStore, planFieldsReadOnly));

  auto* container = new TNorvaneObjectDialogSubContainer(&Dialog);
  container->setObjectName(QStringLiteral("TimeAndStatus"));
  container->LabelText->setText(QStringLiteral("Time and Status"));
  container->setMinimumHeight(kReportingContainerHeight);
  AddToTimeAndStatus(*container, new TNorvaneActivityDialogActStatusShowElement(&Dialog, ActNode, PrjNode, !ReadOnly));
  AddToTimeAndStatus(*container, new TNorvaneActivityDialogActTimeEstimateShowElement(&Dialog, ActNode, nullptr, !ReadOnly));
  if (!ReadOnly) {
    auto* update = new TNorvaneObjectDialogButtonElement(&Dialog, QStringLiteral("Update Status"),
                                                         kNorvaneActivityDialog_UpdateStatusResult);
    update->setObjectName(QStringLiteral("UpdateStatusElement"));
    AddToTimeAndStatus(*container, update);
  }
  AddToTimeAndStatus(*container, new TNorvaneActivityDialogActShowLastEstimateElement(&Dialog, ActNode, DataStore));
  Dialog.AddElement(container);
}

// Works on the bare item instead of a tree node, so it serves an existing activity as well as the
// create dialog's dummy item, which has no node.
void NorvaneActivityDialog_AddElementsForPlanning(TNorvaneObjectDialog& Dialog,
                                                  const std::shared_ptr<INorvaneDataStore>& DataStore,
                                                  const std::shared_ptr<INorvaneActItem>& Act,
                                                  const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                                  bool Manager, bool ReadOnly) {
  auto* name = new TNorvaneActivityDialogNameElement(&Dialog, Act, ReadOnly, true);
  Dialog.AddElement(name);
  auto* group = new TNorvaneActivityDialogGroupElement(&Dialog, Act, PrjNode, !ReadOnly, DataStore);
  Dialog.AddElement(group);
  Dialog.AddElement(new TNorvaneActivityDialogDescriptionElement(&Dialog, Act, ReadOnly));
  Dialog.AddElement(new TNorvaneActivityDialogDeveloperElement(&Dialog, Act, *DataStore, Manager));
  Dialog.AddElement(new TNorvaneActivityDialogWorkTypeTreeElement(&Dialog, Act, DataStore, ReadOnly));
  if (NorvanePlanItemDialog_UseBillable()) {
    auto* billing = new TNorvaneActivityDialogBillableElement(&Dialog, Act, ReadOnly);
    Dialog.AddElement(billing);
    LinkBilling(group, billing, name, PrjNode);
  }

  auto* container = new TNorvaneObjectDialogSubContainer(&Dialog);
  container->setObjectName(QStringLiteral("TimeAndStatus"));
  container->LabelText->setText(QStringLiteral("Time and Status"));
  container->setMinimumHeight(kPlanningContainerHeight);
  // Status and estimate are both made before they are linked, because each callback below captures
  // a raw pointer to the other element. Neither may be deleted while the other can still call it.
  auto* status = new TNorvaneActivityDialogActStatusSelectElement(&Dialog, Act, nullptr, !ReadOnly);
  auto* estimate = new TNorvaneActivityDialogTimeEstimateEditElement(&Dialog, Act, PrjNode, !ReadOnly);
  // The estimate follows the chosen status at once, though the row takes it only on OK.
  estimate->StatusSource = [status] { return status->ActiveStatus; };
  status->OnChange = [estimate] { estimate->VerifyAndUpdateEstimate(); };
  status->setEnabled(!ReadOnly);
  AddToTimeAndStatus(*container, status);
  AddToTimeAndStatus(*container, estimate);
  Dialog.AddElement(container);
}

// "who" describes the login and "row" its relation to this activity; the rights table is asked
// with both. A developer without project rights has MayEditProject false and Responsible true.
TNorvaneActivityRights NorvaneActivityDialog_RightsOf(const INorvanePersonsItem* Person,
                                                      const INorvaneProjectsItem* Project, const INorvaneActItem& Act) {
  if (Person == nullptr) return {true, true};
  const TRightsPerson who{Person->GetPersonID(), Person->GetAdmin(), Person->GetManager()};
  TRightsRow row;
  row.MayEditProject = Project != nullptr && NorvanePersonDialog_MayEditProject(*Person, *Project);
  row.Responsible = Person->GetPersonID() == Act.GetDeveloperId();
  row.PersonId = Person->GetPersonID();  // the status report is in the person's own name
  TNorvaneActivityRights rights;
  rights.MayEdit = NorvaneMayWrite(who, TRightsTable::Activities, TColumnGroup::Row, TRightsOperation::Change, row);
  // Reporting writes in two places, the activity's status and estimate and a new report row, so it
  // needs both rights.
  rights.MayReport =
      NorvaneMayWrite(who, TRightsTable::Activities, TColumnGroup::Report, TRightsOperation::Change, row) &&
      NorvaneMayWrite(who, TRightsTable::ActReport, TColumnGroup::Row, TRightsOperation::Add, row);
  return rights;
}

// The result tells which button closed the dialog, not whether the work succeeded: a failed
// deletion or save is shown to the person and the same code is returned. Codes other than Delete,
// Applied and "Update Status" return right after exec, with nothing queued or saved here.
int NorvaneActivityDialog_ShowEditDialog(const std::shared_ptr<INorvanePTActNode>& ActNode,
                                         const std::shared_ptr<INorvaneDataStore>& DataStore,
                                         const std::shared_ptr<INorvanePersonsItem>& CurrentUser, bool AllowDelete,
                                         QWidget* Parent) {
  if (!ActNode || !DataStore) return 0;
  const std::shared_ptr<INorvaneActItem> act = ActNode->GetActItem();
  if (!act || act->GetIsDeleted()) return 0;

  const std::shared_ptr<INorvanePTProjectNode> prjNode = NorvanePlanItemDialog_ProjectNodeOf(ActNode);
  const std::shared_ptr<INorvaneProjectsItem> project = prjNode ? prjNode->GetProjectItem() : nullptr;
  // What the rights table lets this person change of the activity: the whole row (mayEdit), or
  // only its status and estimate as its developer reports them.
  const TNorvaneActivityRights rights = NorvaneActivityDialog_RightsOf(CurrentUser.get(), project.get(), *act);
  const bool mayEdit = rights.MayEdit;
  const bool readOnly = !rights.MayEdit && !rights.MayReport;

  // Noted before the dialog opens because its elements write into this same item. Both sides of
  // the later comparison are cast to float, so a value held with more digits does not count as
  // changed through rounding alone.
  const TNorvaneActStatus oldStatus = act->GetStatus();
  const float oldP1 = static_cast<float>(act->GetTimeEst_P1());
  const float oldP2 = static_cast<float>(act->GetTimeEst_P2());

  TNorvaneObjectDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("ActivityDialog"));
  dialog.CloseOnReload(*DataStore);
  const QString name = QString::fromStdString(act->GetActName());
  if (readOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("ACTIVITY ") + name);
  } else {
    TNorvaneObjectDialogStdButtonsSet buttons{B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY,
                                              B::NODStdButton_RELOAD};
    if (AllowDelete) buttons.Include(B::NODStdButton_DELETE);
    dialog.AddStdButtons(buttons);
    dialog.setWindowTitle(QStringLiteral("EDIT ACTIVITY ") + name);
  }
  // The activity's own developer without project rights reports status and estimate through the
  // report form, in the idea stage too: choosing them directly would change the estimate's type and
  // third value as well, which that login may not.
  if ((project && project->GetPrjStatus() != PRJSTATUS_IDEA) || readOnly || !mayEdit) {
    NorvaneActivityDialog_AddElementsForReporting(dialog, DataStore, ActNode, prjNode, mayEdit, readOnly);
  } else {
    // Reached only with mayEdit true and readOnly false, when the project is in the idea stage or
    // there is no project item.
    NorvaneActivityDialog_AddElementsForPlanning(dialog, DataStore, act, prjNode, mayEdit, readOnly);
  }
  AddWarnings(dialog, *ActNode, *DataStore);
  // Sets a message of its own for Delete, so that the person sees the reported hours before
  // confirming.
  if (act->GetWorkDone() > 0) {
    dialog.DeleteWarningMessage =
        QStringLiteral("Warning! Activity has ") +
        QString::fromStdString(FormatFloat(act->GetWorkDone(), 1, DigitGrouping::None, *GetFormatSettings())) +
        QStringLiteral(" h of reported time. Permanently delete?");
  }

  const int result = dialog.exec();
  if (result == NODResult::Delete) {
    // The project's state and the node's connection are read while the node is still in place, so
    // this question has to be settled before Delete.
    const auto activityProject = DataStore->GetProjectsItem(act->GetPrjId());
    if (NorvanePlanItemDialog_IsActiveOrOngoing(activityProject) && ConnectedToPrioPoint(*ActNode)) {
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
    try {
      ActNode->Delete(*DataStore);
    } catch (const std::exception& error) {
      LogPrint(std::string("Activity dialog: deleting failed: ") + error.what(), LogPrintLevel_Error);
      ShowOkMessage(TQuillonMessageKind::Error,
                    QStringLiteral("The activity could not be deleted:\n%1").arg(QString::fromUtf8(error.what())),
                    Parent);
    }
    return result;
  }
  if (result != NODResult::Applied && result != kNorvaneActivityDialog_UpdateStatusResult) return result;

  // If P1 goes from 8 to 12, a report with 12 is queued and WriteQuantiles gets 12 as Min. "Update
  // Status" pressed with nothing changed skips this block but still saves and opens the form.
  if (static_cast<float>(act->GetTimeEst_P1()) != oldP1 || static_cast<float>(act->GetTimeEst_P2()) != oldP2 ||
      act->GetStatus() != oldStatus) {
    const TDateTime today = Today();
    // The first person is the one who reports, the second the activity's developer. For a service
    // login CurrentUser is null and the developer stands in as reporter.
    DataStore->AddActReportToBeStored(today, act->GetActId(), CurrentUser ? CurrentUser->GetPersonID() : act->GetDeveloperId(),
                                      act->GetDeveloperId(), act->GetPrjId(), static_cast<int32_t>(act->GetStatus()),
                                      static_cast<int32_t>(act->GetTimeEst_Type()),
                                      static_cast<float>(act->GetTimeEst_P1()), static_cast<float>(act->GetTimeEst_P2()),
                                      static_cast<float>(act->GetTimeEst_P3()), act->GetActReportCommentForChange());
    // PostReportWork and the report date change together with the queued report, as they do for a
    // new activity. All of this comes ahead of the save, so that one save covers the report, the
    // item and the recomputed values.
    act->SetPostReportWork(0);
    act->SetReportDate(today);
    WriteQuantiles(*act, static_cast<float>(act->GetTimeEst_P1()), static_cast<float>(act->GetTimeEst_P2()));
    if (prjNode) NorvaneCalcTimeDist_CalcProject(prjNode, DataStore);
  }
  if (!SaveAndReport(*DataStore, Parent)) return result;
  // The signal needs all three: the dialog flagged a possible effect, the project is active or
  // ongoing, and the activity is connected to a prio point. It waits for the save so that a
  // recalculation is not asked for on unsaved rows.
  if (dialog.MayRequireRecalc && NorvanePlanItemDialog_IsActiveOrOngoing(DataStore->GetProjectsItem(act->GetPrjId())) &&
      ConnectedToPrioPoint(*ActNode)) {
    SetGlobalState(NorvaneGlobalState_RECALC, true);
  }
  if (result == kNorvaneActivityDialog_UpdateStatusResult) ShowActivityReportForm(Parent, ActNode, DataStore);
  return result;
}

// Until Create is pressed only the dummy item is changed, so any other way out leaves no new
// activity behind. The guards come first because the item cannot be filled without a work type and
// somebody to develop it.
int NorvaneActivityDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                           const std::shared_ptr<INorvanePTNode>& ParentNode,
                                           const std::shared_ptr<INorvaneDataStore>& DataStore,
                                           const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                                           const TNorvanePTOnAddNewCallback& OnNodeAdded,
                                           const std::shared_ptr<INorvaneActItem>& WorkTypeFrom, float PositionX,
                                           float PositionY, const std::shared_ptr<INorvaneActItem>& CopyFrom,
                                           QWidget* Parent) {
  if (!PrjNode || !DataStore) return 0;
  const std::shared_ptr<INorvaneProjectsItem> project = PrjNode->GetProjectItem();
  if (!project) return 0;
  if (CurrentUser && !NorvanePersonDialog_MayEditProject(*CurrentUser, *project)) {
    ShowOkMessage(TQuillonMessageKind::Warning,
                  QStringLiteral("You are not authorised to create new objects in ") +
                      QString::fromStdString(project->GetPrjName()),
                  Parent);
    return 0;
  }
  const int32_t defaultWorkType = NorvaneActivityDialog_DefaultWorkTypeId(*DataStore);
  if (defaultWorkType == 0) {
    ShowOkMessage(TQuillonMessageKind::Warning,
                  QStringLiteral("There are no work types yet. Create a work type before creating activities."),
                  Parent);
    return 0;
  }
  bool anyDeveloper = false;
  for (const auto& person : DataStore->GetPersonsList()) {
    anyDeveloper = anyDeveloper || (!person->GetIsDeleted() && person->GetDeveloper());
  }
  if (!anyDeveloper) {
    ShowOkMessage(TQuillonMessageKind::Warning,
                  QStringLiteral("There are no developers yet. Give a person the developer role before creating "
                                 "activities."),
                  Parent);
    return 0;
  }

  // The order matters: the project id is set before the group test below compares against it, and
  // developer and work type are defaults that a copy overwrites later. Without a current user the
  // project's administrator becomes the developer.
  const std::shared_ptr<INorvaneActItem> d = DataStore->GetDummyActItem();
  d->SetPrjId(PrjNode->GetNodeId());
  d->SetDeveloperId(CurrentUser ? CurrentUser->GetPersonID() : project->GetAdministrator());
  d->SetPrefixNo(0);
  d->SetWorkTypeId(defaultWorkType);
  // Emptied because the copied name is appended to this one; the dummy's default name would
  // otherwise stand in front of it.
  if (CopyFrom) d->SetActName("");

  std::shared_ptr<INorvaneActGroupsItem> parentGroup;
  std::string name = d->GetActName();
  if (ParentNode && ParentNode->GetNodeType() == NPTNODE_ACTGROUP) {
    auto groupNode = std::dynamic_pointer_cast<INorvanePTActGroupNode>(ParentNode);
    const auto& group = groupNode ? groupNode->GetActGroupItem() : nullptr;
    if (group && group->GetPrjId() == d->GetPrjId()) {
      parentGroup = group;
      d->SetParentId(group->GetActGrpId());
      d->SetBillable(group->GetBillable());
      d->SetPrefixNo(groupNode->FindNewUniquePrefixNo(0, 0));
      if (!group->GetPrefix().empty()) {
        // With prefix "A" and number 3 a new activity is called "A3_Activity". A copy of "Design"
        // becomes "A3_COPY_OF Design" within the same project and "A3_Design" when it comes from
        // another one, because "COPY_OF " is added below only if the project ids match.
        name = group->GetPrefix() + std::to_string(d->GetPrefixNo()) + "_";
        if (!CopyFrom) name += "Activity";
      }
    }
  } else {
    d->SetBillable(project->GetBillable());
  }
  // Overrides the default work type and is itself overridden by CopyFrom, whose block runs last.
  if (WorkTypeFrom) d->SetWorkTypeId(WorkTypeFrom->GetWorkTypeId());
  if (CopyFrom) {
    if (CopyFrom->GetPrjId() == d->GetPrjId()) name += "COPY_OF ";
    name += CopyFrom->GetActName();
    d->SetDescription(CopyFrom->GetDescription());
    d->SetTimeEst_Type(CopyFrom->GetTimeEst_Type());
    d->SetTimeEst_P1(CopyFrom->GetTimeEst_P1());
    d->SetTimeEst_P2(CopyFrom->GetTimeEst_P2());
    d->SetStatus(CopyFrom->GetStatus());
    d->SetDeveloperId(CopyFrom->GetDeveloperId());
    d->SetWorkTypeId(CopyFrom->GetWorkTypeId());
  }
  d->SetActName(name);

  TNorvaneObjectDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("ActivityCreateDialog"));
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_VERIFY, B::NODStdButton_CREATE});
  dialog.setWindowTitle(QStringLiteral("CREATE ACTIVITY "));
  NorvaneActivityDialog_AddElementsForPlanning(dialog, DataStore, d, PrjNode, true, false);
  const int result = dialog.exec();
  if (result != NODResult::Create) return result;

  std::shared_ptr<INorvaneActItem> e;
  try {
    // Name, developer and work type are read after the dialog, so the person's choices count.
    // parentGroup was found before it opened; SetParentId below puts in the parent the item holds
    // now. An exception and a null result end in the same message.
    e = DataStore->NewActItem(project, d->GetActName(), DataStore->GetPersonsItem(d->GetDeveloperId()),
                              DataStore->GetWorkTypeItem(d->GetWorkTypeId()), parentGroup);
  } catch (const std::exception& error) {
    LogPrint(std::string("Activity dialog: creating the activity failed: ") + error.what(), LogPrintLevel_Error);
  }
  if (!e) {
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The activity could not be created."), Parent);
    return result;
  }
  const TDateTime today = Today();
  // Values are carried over one by one, so a field added to the planning elements must be added
  // here too or it is lost. Name, developer and work type already went in through NewActItem; the
  // position comes from the caller.
  e->SetAutoAssign(d->GetAutoAssign());
  e->SetDescription(d->GetDescription());
  e->SetPrefixNo(d->GetPrefixNo());
  e->SetBillable(d->GetBillable());
  e->SetStatus(d->GetStatus());
  e->SetTimeEst_Type(d->GetTimeEst_Type());
  e->SetTimeEst_P1(d->GetTimeEst_P1());
  e->SetTimeEst_P2(d->GetTimeEst_P2());
  e->SetTimeEst_P3(d->GetTimeEst_P3());
  e->SetParentId(d->GetParentId());
  e->SetPositionX(PositionX);
  e->SetPositionY(PositionY);
  e->SetPostReportWork(0);
  e->SetReportDate(today);
  WriteQuantiles(*e, static_cast<float>(d->GetTimeEst_P1()), static_cast<float>(d->GetTimeEst_P2()));
  NorvaneCalcTimeDist_CalcProject(PrjNode, DataStore);
  // In the idea stage a new activity gets no first report. Later it starts with one, which says
  // "Activity Created" when the person gave no comment.
  if (project->GetPrjStatus() != PRJSTATUS_IDEA) {
    std::string comment = d->GetActReportCommentForChange();
    if (comment.empty()) comment = "Activity Created";
    DataStore->AddActReportToBeStored(today, e->GetActId(), CurrentUser ? CurrentUser->GetPersonID() : e->GetDeveloperId(),
                                      e->GetDeveloperId(), e->GetPrjId(), static_cast<int32_t>(d->GetStatus()),
                                      static_cast<int32_t>(d->GetTimeEst_Type()), static_cast<float>(d->GetTimeEst_P1()),
                                      static_cast<float>(d->GetTimeEst_P2()), static_cast<float>(d->GetTimeEst_P3()),
                                      comment);
  }
  // The new row exists in memory either way: the tree shows it, and a failed save is retried later.
  SaveAndReport(*DataStore, Parent);
  // Comes after all values are set, so the project's node and OnNodeAdded meet a complete row.
  PrjNode->UpdateFrom(*DataStore, OnNodeAdded);
  return result;
}

}  // namespace quillon
