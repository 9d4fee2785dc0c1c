/*
 * Shows, edits and creates discrete risks through dialog elements that each tie one control to one
 * property of the risk: Restore loads the control from the item and Apply writes it back. The edit
 * dialog works on the risk itself, so it notes the old values first to tell afterwards whether a
 * report is due. The create dialog works on a dummy item and copies its values to a real one only
 * after Create. Both save before they store a report, and projects still in the idea status get no
 * reports.
 */
#include "dialogs/plan/NorvaneDiscRiskDialog.h"

#include <QComboBox>
#include <QSlider>

#include <cmath>

#include "core/Clock.h"
#include "core/ScenarioMode.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneCalcTimeDist.h"

namespace quillon {
namespace {

// The type numbers double as combo box indexes, so the types must run from 0 without gaps. A new
// type needs this count raised and a case in NorvaneDiscRiskDialog_RiskTypeText.
constexpr int kRiskTypeCount = 4;

using B = TNorvaneObjectDialogStdButtons;

QString Text(const std::string& Value) { return QString::fromStdString(Value); }

// The probability as the dialog stores it: a whole percent, halves to the even neighbour.
double WholePercent(double Value) { return std::nearbyint(Value); }

}  // namespace

// The switch has no default, and a value outside the four types falls through to the error text.
QString NorvaneDiscRiskDialog_RiskTypeText(TDiskRiskType Type) {
  switch (Type) {
    case DISKRISK_CLOSED:
      return QStringLiteral("On fail: Solve and continue");
    case DISKRISK_OPEN:
      return QStringLiteral("On fail: Branch");
    case DISKRISK_FAIL:
      return QStringLiteral("On fail: Abort project");
    case DISKRISK_RECURSIVE:
      return QStringLiteral("Recursive (solve and try again)");
  }
  return QStringLiteral("Internal Error");
}

// OK has the opposite sense of the item's risk result, which is true for a failed risk. Passing
// GetRiskResult() here directly would swap the two texts.
QString NorvaneDiscRiskDialog_RiskStatusText(bool Resolved, bool OK) {
  if (!Resolved) return QStringLiteral("Not Resolved");
  return OK ? QStringLiteral("Resolved OK") : QStringLiteral("Resolved FAILED");
}

// Gives 0 for not resolved, 1 for resolved OK and 2 for resolved with failure; Result is true for
// a failure. The result is ignored while the risk is unresolved. The same numbers index the status
// combo box and go into the risk report as its state, so they must not be reordered on one side
// alone.
int NorvaneDiscRiskDialog_RiskStatusIndex(bool Resolved, bool Result) {
  if (!Resolved) return 0;
  return Result ? 2 : 1;
}

// --- Name, description, risk manager ---

TNorvaneDiscRiskDialogNameElement::TNorvaneDiscRiskDialogNameElement(
    QWidget* AOwner, const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk, bool ReadOnly, bool FocusAndSelectAll)
    : TNorvanePlanItemNameElement(
          AOwner, QStringLiteral("Discrete Risk Name"), [DiskRisk] { return DiskRisk->GetDiscRiskName(); },
          [DiskRisk](const std::string& Value) { DiskRisk->SetDiscRiskName(Value); }, ReadOnly, FocusAndSelectAll) {}

// The callbacks hold their own shared pointer, so the item lives at least as long as the element
// that reads and writes it.
TNorvaneDiscRiskDialogDescriptionElement::TNorvaneDiscRiskDialogDescriptionElement(
    QWidget* AOwner, const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk, bool ReadOnly)
    : TNorvanePlanItemDescriptionElement(
          AOwner, [DiskRisk] { return DiskRisk->GetDescription(); },
          [DiskRisk](const std::string& Value) { DiskRisk->SetDescription(Value); }, ReadOnly) {}

// Takes Manager where the neighbouring elements take ReadOnly, so who may choose the risk manager
// is decided by project rights and not by the right to edit the risk.
TNorvaneDiscRiskDialogDeveloperElement::TNorvaneDiscRiskDialogDeveloperElement(
    QWidget* AOwner, const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk, const INorvaneModelStore& DataRegistry,
    bool Manager)
    : TNorvanePlanItemPersonElement(
          AOwner, QStringLiteral("Risk Manager"), DataRegistry, [DiskRisk] { return DiskRisk->GetRiskManager(); },
          [DiskRisk](int32_t Id) { DiskRisk->SetRiskManager(Id); }, Manager) {}

// --- Group ---

TNorvaneDiscRiskDialogGroupElement::TNorvaneDiscRiskDialogGroupElement(
    QWidget* AOwner, std::shared_ptr<INorvaneDiscRiskItem> DiskRisk, const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
    bool Manager)
    : TNorvaneActGroupDialog_SelectGroupElement(AOwner, PrjNode, !Manager), diskRisk_(std::move(DiskRisk)) {
  // Reads through the member, because the parameter has already been moved from. The base class
  // receives !Manager, so the group too depends on the project rights.
  SetSelectGroup(diskRisk_->GetParentId());
}

void TNorvaneDiscRiskDialogGroupElement::Apply() { diskRisk_->SetParentId(GetSelectedGroup()); }

void TNorvaneDiscRiskDialogGroupElement::Restore() { SetSelectGroup(diskRisk_->GetParentId()); }

// --- Type ---

TNorvaneDiscRiskDialogTypeElement::TNorvaneDiscRiskDialogTypeElement(QWidget* AOwner,
                                                                     std::shared_ptr<INorvaneDiscRiskItem> DiskRisk,
                                                                     bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), diskRisk_(std::move(DiskRisk)) {
  TextLabel->setText(QStringLiteral("Risk type"));
  // Every type is listed, so that a risk of any type passes OK with its type unchanged.
  for (int type = 0; type < kRiskTypeCount; ++type) {
    ComboBox->addItem(NorvaneDiscRiskDialog_RiskTypeText(static_cast<TDiskRiskType>(type)));
  }
  ComboBox->setEnabled(!ReadOnly);
  // The row is hidden from the user, but the element still carries the risk's type from Restore to
  // Apply.
  setVisible(false);
}

// Accepts even an empty selection, which is what Restore leaves for a type that is not listed.
bool TNorvaneDiscRiskDialogTypeElement::Verify(bool) { return true; }

void TNorvaneDiscRiskDialogTypeElement::Apply() {
  const int index = ComboBox->currentIndex();
  // Without a selection the item's type is left alone, so an unlisted type is not overwritten.
  if (index >= 0) diskRisk_->SetRiskType(static_cast<TDiskRiskType>(index));
}

void TNorvaneDiscRiskDialogTypeElement::Restore() {
  const int type = static_cast<int>(diskRisk_->GetRiskType());
  // A type beyond the list selects nothing instead of a wrong entry.
  ComboBox->setCurrentIndex(type < kRiskTypeCount ? type : -1);
}

// --- Probability ---

TNorvaneDiscRiskDialogProbabilityTrackBarElement::TNorvaneDiscRiskDialogProbabilityTrackBarElement(
    QWidget* AOwner, std::shared_ptr<INorvaneDiscRiskItem> DiskRisk, bool ReadOnly)
    : TNorvaneObjectDialogTrackBarElement(AOwner), diskRisk_(std::move(DiskRisk)) {
  LabelText = QStringLiteral("Risk Probability ");
  UnitString = QStringLiteral(" %");
  TrackBar->setRange(0, 100);
  TrackBar->setEnabled(!ReadOnly);
  // The label and unit texts are set before this call, which brings the shown text in line with
  // the slider before any Restore.
  OnChangeHandler();
}

void TNorvaneDiscRiskDialogProbabilityTrackBarElement::Apply() {
  const double value = WholePercent(TrackBar->value());
  // The comparison has to come before the setter, or it would never see a difference. A stored
  // 12.5 is shown as 12, since halves go to the even neighbour, and applying it counts as a change
  // even if the slider was not moved.
  if (value != diskRisk_->GetRiskProbability()) SetMayRequireRecalc();
  diskRisk_->SetRiskProbability(value);
}

void TNorvaneDiscRiskDialogProbabilityTrackBarElement::Restore() {
  TrackBar->setValue(static_cast<int>(WholePercent(diskRisk_->GetRiskProbability())));
  // Called explicitly because a QSlider emits no valueChanged signal when it is set to the value
  // it already has.
  OnChangeHandler();
}

// Accepts a whole percent from 0 to 100 as the argument: "40" moves the slider, while "101", "4.5"
// or an empty argument returns false and leaves it where it is.
bool TNorvaneDiscRiskDialogProbabilityTrackBarElement::HandleCommand(const QString& Command) {
  QString argument;
  if (!NorvanePlanItemDialog_CommandArgument(Command, u'R', argument)) return false;
  bool ok = false;
  const int value = argument.toInt(&ok);
  if (!ok || value < 0 || value > 100) return false;
  TrackBar->setValue(value);
  return true;
}

// --- Status ---

TNorvaneDiscRiskDialogStatusElement::TNorvaneDiscRiskDialogStatusElement(QWidget* AOwner,
                                                                         std::shared_ptr<INorvaneDiscRiskItem> DiskRisk,
                                                                         bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), diskRisk_(std::move(DiskRisk)) {
  TextLabel->setText(QStringLiteral("Status"));
  // The entries must be added in the order of NorvaneDiscRiskDialog_RiskStatusIndex: not resolved,
  // OK, failed. Apply and HandleCommand rely on the same positions.
  ComboBox->addItem(NorvaneDiscRiskDialog_RiskStatusText(false, false));
  ComboBox->addItem(NorvaneDiscRiskDialog_RiskStatusText(true, true));
  ComboBox->addItem(NorvaneDiscRiskDialog_RiskStatusText(true, false));
  ComboBox->setEnabled(!ReadOnly);
}

void TNorvaneDiscRiskDialogStatusElement::Apply() {
  const int index = ComboBox->currentIndex();
  if (index < 0) return;
  const bool resolved = index > 0;
  const bool failed = index == 2;
  // Compared before the setters run, because only a real change of the status should ask for a
  // recalculation.
  if (diskRisk_->GetRiskResolved() != resolved || diskRisk_->GetRiskResult() != failed) SetMayRequireRecalc();
  diskRisk_->SetRiskResolved(resolved);
  // For index 0 this writes false, so an unresolved risk does not keep an old failure.
  diskRisk_->SetRiskResult(failed);
}

void TNorvaneDiscRiskDialogStatusElement::Restore() {
  ComboBox->setCurrentIndex(NorvaneDiscRiskDialog_RiskStatusIndex(diskRisk_->GetRiskResolved(),
                                                                  diskRisk_->GetRiskResult()));
}

bool TNorvaneDiscRiskDialogStatusElement::HandleCommand(const QString& Command) {
  QString argument;
  // A disabled combo box refuses the command, so a read-only dialog cannot be changed this way.
  if (!ComboBox->isEnabled() || !NorvanePlanItemDialog_CommandArgument(Command, u'S', argument)) return false;
  int index = -1;
  // Only the first letter counts, in either case: "ok" selects index 1, "failed" 2 and "n" 0. An
  // empty argument also means not resolved, and any other text is refused.
  if (argument.startsWith(u'O', Qt::CaseInsensitive)) {
    index = 1;
  } else if (argument.startsWith(u'F', Qt::CaseInsensitive)) {
    index = 2;
  } else if (argument.isEmpty() || argument.startsWith(u'N', Qt::CaseInsensitive)) {
    index = 0;
  }
  if (index < 0) return false;
  ComboBox->setCurrentIndex(index);
  return true;
}

// --- Builder and dialogs ---

void NorvaneDiscRiskDialog_AddElements(TNorvaneObjectDialog& Dialog, const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                       const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk,
                                       const std::shared_ptr<INorvanePTProjectNode>& PrjNode, bool Manager,
                                       bool ReadOnly, bool FocusName) {
  int y = 1;
  // The lambda holds y by reference, so the counter runs on from call to call and the order of the
  // add calls is the order of the elements. Each element is created with the dialog as its owner.
  auto add = [&Dialog, &y](TNorvaneObjectDialogElement* Element) { Dialog.AddElement(Element->SetAndIncY(y)); };
  add(new TNorvaneDiscRiskDialogNameElement(&Dialog, DiskRisk, ReadOnly, FocusName));
  add(new TNorvaneDiscRiskDialogGroupElement(&Dialog, DiskRisk, PrjNode, Manager));
  add(new TNorvaneDiscRiskDialogDescriptionElement(&Dialog, DiskRisk, ReadOnly));
  add(new TNorvaneDiscRiskDialogDeveloperElement(&Dialog, DiskRisk, *ModelStore, Manager));
  add(new TNorvaneDiscRiskDialogTypeElement(&Dialog, DiskRisk, ReadOnly));
  add(new TNorvaneDiscRiskDialogProbabilityTrackBarElement(&Dialog, DiskRisk, ReadOnly));
  add(new TNorvaneDiscRiskDialogStatusElement(&Dialog, DiskRisk, ReadOnly));
}

// Reads the report entries for this risk, gathers the project's risk data, and stores an entry
// dated today with the current probability and status. It returns false if the store keeps no risk
// reports or the project node is missing. It takes the values from the item as they are at the
// time of the call, so the caller decides by its timing what is recorded.
bool NorvaneDiscRiskDialog_StoreRiskReport(INorvaneDataStore& ModelStore, const INorvaneDiscRiskItem& DiskRisk,
                                           const std::shared_ptr<INorvanePTProjectNode>& PrjNode, int32_t PersonId) {
  const auto reports = ModelStore.GetRiskReports();
  if (!reports || !PrjNode) return false;
  const auto entries = reports->GetNewEntryList();
  // The entries are loaded first because the call that stores the new values works on this list.
  reports->ReadEntryData(PrjNode->GetNodeId(), DiskRisk.GetDiscRiskId(), DiskRisk.GetScenarioId(), entries.get());
  const int32_t state = NorvaneDiscRiskDialog_RiskStatusIndex(DiskRisk.GetRiskResolved(), DiskRisk.GetRiskResult());
  TNorvaneRiskInfoDict riskInfo;
  CollectDiscRiskInfo(PrjNode.get(), riskInfo);
  TNorvaneActRiskDict tiedActs;
  CollectActsDependingOnRiskFailure(PrjNode.get(), tiedActs);
  return reports->UpsertActivityRisk(*entries, Today(), DiskRisk.GetDiscRiskId(), PersonId, DiskRisk.GetPrjId(), true,
                                     static_cast<float>(DiskRisk.GetRiskProbability()), state, &tiedActs, &riskInfo,
                                     std::string(), TScenarioMode::Instance().GetScenarioLevel());
}

// Opens the risk for reading or editing, depending on the user's rights, and then acts on how the
// dialog was closed. Any result other than Delete or Applied changes nothing here.
void NorvaneDiscRiskDialog_ShowEditDialog(const std::shared_ptr<INorvanePTDiscRiskNode>& DiscRiskNode,
                                          const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                          const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete) {
  if (!DiscRiskNode || !ModelStore) return;
  const std::shared_ptr<INorvaneDiscRiskItem> item = DiscRiskNode->GetDiscRiskItem();
  if (!item || item->GetIsDeleted()) return;
  // The elements write straight into the item, so the old values must be taken before the dialog
  // runs.
  const double probabilityBefore = item->GetRiskProbability();
  const bool resolvedBefore = item->GetRiskResolved();
  const bool resultBefore = item->GetRiskResult();

  const auto prjNode = NorvanePlanItemDialog_ProjectNodeOf(DiscRiskNode);
  // The project may be missing; in that case no reports are kept, and the rights are worked out
  // from a null project.
  const std::shared_ptr<INorvaneProjectsItem> project = prjNode ? prjNode->GetProjectItem() : nullptr;
  const TNorvanePlanItemRights rights = NorvanePlanItemDialog_Rights(User.get(), project.get(), item->GetRiskManager());

  TNorvaneObjectDialog dialog;
  dialog.CloseOnReload(*ModelStore);
  const QString name = Text(item->GetDiscRiskName());
  if (rights.ReadOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("DISCRETE RISK ") + name);
  } else {
    TNorvaneObjectDialogStdButtonsSet buttons{B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY,
                                              B::NODStdButton_RELOAD};
    // Deleting the item (and its dependencies, rows of the project's plan) is for those who edit the
    // project, not for its responsible person alone: the server refuses them.
    if (AllowDelete && rights.Manager) buttons.Include(B::NODStdButton_DELETE);
    dialog.AddStdButtons(buttons);
    dialog.setWindowTitle(QStringLiteral("EDIT DISCRETE RISK ") + name);
  }
  NorvaneDiscRiskDialog_AddElements(dialog, ModelStore, item, prjNode, rights.Manager, rights.ReadOnly, false);

  const int result = dialog.exec();
  const int32_t personId = User ? User->GetPersonID() : 0;
  const bool reportsKept = project && project->GetPrjStatus() != PRJSTATUS_IDEA;
  if (result == NODResult::Delete) {
    // The recalculation is signalled while the node still exists, because the call looks at the
    // node that Delete is about to remove.
    NorvanePlanItemDialog_SignalRecalc(*ModelStore, item->GetPrjId(), *DiscRiskNode);
    // The last report holds the risk's values at the time it went.
    if (reportsKept) NorvaneDiscRiskDialog_StoreRiskReport(*ModelStore, *item, prjNode, personId);
    DiscRiskNode->Delete(*ModelStore);
  } else if (result == NODResult::Applied) {
    // The probability and status elements ask for a recalculation when their value changes, so an
    // edit of the name alone does not need one.
    if (dialog.MayRequireRecalc) NorvanePlanItemDialog_SignalRecalc(*ModelStore, item->GetPrjId(), *DiscRiskNode);
    if (prjNode) NorvaneCalcTimeDist_CalcProject(prjNode, ModelStore);
    const bool saved = NorvanePlanItemDialog_Save(*ModelStore, &dialog);
    // Apply clears the result of an unresolved risk, so the old result counts only if the risk was
    // resolved. If the item held unresolved with result true, saving it unchanged turns the result
    // to false, which is compared with false && true and is no change.
    const bool changed = item->GetRiskProbability() != probabilityBefore || item->GetRiskResolved() != resolvedBefore ||
                         item->GetRiskResult() != (resolvedBefore && resultBefore);
    // A report is stored only for values that reached the storage and differ from those before the
    // dialog.
    if (saved && reportsKept && changed) NorvaneDiscRiskDialog_StoreRiskReport(*ModelStore, *item, prjNode, personId);
  }
}

// Fills a dummy item with defaults or with the values of CopyFrom, lets the user edit it, and
// builds the real risk from it. Cancelling therefore leaves no new risk in the store.
void NorvaneDiscRiskDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                            const std::shared_ptr<INorvanePTNode>& ParentNode,
                                            const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                            const std::shared_ptr<INorvanePersonsItem>& User,
                                            const TNorvaneDialogNodeAdded& OnNodeAdded,
                                            const std::shared_ptr<INorvaneDiscRiskItem>& CopyFrom, float PosX,
                                            float PosY) {
  if (!PrjNode || !ModelStore) return;
  const std::shared_ptr<INorvaneProjectsItem> project = PrjNode->GetProjectItem();
  if (!project || !NorvanePlanItemDialog_MayCreateIn(User.get(), *project, nullptr)) return;

  const auto dummy = ModelStore->GetDummyDiskRiskItem();
  // Set before the group lookup below, which uses the dummy's project id.
  dummy->SetPrjId(PrjNode->GetNodeId());
  dummy->SetRiskManager(User ? User->GetPersonID() : project->GetAdministrator());

  const auto group = NorvanePlanItemDialog_GroupOf(ParentNode, dummy->GetPrjId());
  if (group) dummy->SetParentId(group->GetActGrpId());

  if (CopyFrom) {
    const bool sameProject = CopyFrom->GetPrjId() == dummy->GetPrjId();
    // The prefix keeps the copy apart from its source within one project: "Flood" becomes "COPY_OF
    // Flood". In another project the name is taken over as it is.
    dummy->SetDiscRiskName(sameProject ? "COPY_OF " + CopyFrom->GetDiscRiskName() : CopyFrom->GetDiscRiskName());
    dummy->SetRiskManager(CopyFrom->GetRiskManager());
    dummy->SetDescription(CopyFrom->GetDescription());
    dummy->SetRiskProbability(CopyFrom->GetRiskProbability());
    dummy->SetRiskType(CopyFrom->GetRiskType());
    // A copy starts unresolved, so the status box shows index 0 whatever result is copied on the
    // next line.
    dummy->SetRiskResolved(false);
    dummy->SetRiskResult(CopyFrom->GetRiskResult());
  }

  TNorvaneObjectDialog dialog;
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_VERIFY, B::NODStdButton_CREATE});
  dialog.setWindowTitle(QStringLiteral("CREATE DISCRETE RISK "));
  // The right to create was checked above, so the elements are opened with full rights and the
  // focus on the name.
  NorvaneDiscRiskDialog_AddElements(dialog, ModelStore, dummy, PrjNode, true, false, true);
  if (dialog.exec() != NODResult::Create) return;

  const auto created = ModelStore->NewDiscRiskItem(project, ModelStore->GetPersonsItem(dummy->GetRiskManager()),
                                                   dummy->GetDiscRiskName(), group);
  if (!created) return;
  // NewDiscRiskItem receives only project, risk manager, name and group; the other edited values
  // have to be carried over one by one. A property added to the dialog needs a line here too.
  created->SetDescription(dummy->GetDescription());
  created->SetRiskProbability(dummy->GetRiskProbability());
  created->SetRiskType(dummy->GetRiskType());
  created->SetRiskResolved(dummy->GetRiskResolved());
  created->SetRiskResult(dummy->GetRiskResult());
  created->SetPositionX(PosX);
  created->SetPositionY(PosY);
  // The user may have picked another group in the dialog than the one passed at creation, so the
  // dummy's choice is written last.
  created->SetParentId(dummy->GetParentId());
  const bool saved = NorvanePlanItemDialog_Save(*ModelStore, &dialog);
  // Runs even after a failed save, because the risk exists in the store and should appear in the
  // tree.
  PrjNode->UpdateFrom(*ModelStore, OnNodeAdded);
  // The report needs a saved risk and a project past the idea status.
  if (saved && project->GetPrjStatus() != PRJSTATUS_IDEA) {
    NorvaneDiscRiskDialog_StoreRiskReport(*ModelStore, *created, PrjNode, User ? User->GetPersonID() : 0);
  }
}

}  // namespace quillon
