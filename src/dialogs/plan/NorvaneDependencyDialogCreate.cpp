// The create dialog of a new dependency.

#include <QLineEdit>
#include <QString>

#include <exception>
#include <optional>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "dialogs/plan/NorvaneDependencyDialogSupport.h"
#include "dialogs/plan/TNorvaneDependencyDialogCreateActDependencyElement.h"
#include "dialogs/plan/TNorvaneDependencyDialogElements.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneDependenciesData.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneProjectActions.h"
#include "widgets/MessageService.h"
#include "widgets/SaveFailureMessage.h"

namespace quillon {

namespace {

using B = TNorvaneObjectDialogStdButtons;
using TBuilder = TNorvaneDependencyDialogCreateActDependencyElement;
using TOption = TBuilder::TOption;

// The row of a plan-item node as one end of a new dependency; none for other kinds.
std::optional<TNorvaneDependencyElement> EndOf(const INorvanePTNode& Node) {
  // A row whose class does not match the node's kind fails the cast and breaks out of the switch,
  // so it ends as nullopt just like an unsupported kind or a missing row.
  const std::shared_ptr<INorvaneDataItem>& row = Node.GetNodeItem();
  switch (Node.GetNodeType()) {
    case NPTNODE_ACT:
      if (auto act = std::dynamic_pointer_cast<INorvaneActItem>(row)) return TNorvaneDependencyElement(act);
      break;
    case NPTNODE_MILESTONE:
      if (auto ms = std::dynamic_pointer_cast<INorvaneMilestonesItem>(row)) return TNorvaneDependencyElement(ms);
      break;
    case NPTNODE_EXTACT:
      if (auto ext = std::dynamic_pointer_cast<INorvaneExtActivityItem>(row)) return TNorvaneDependencyElement(ext);
      break;
    case NPTNODE_DISCRISK:
      if (auto risk = std::dynamic_pointer_cast<INorvaneDiscRiskItem>(row)) return TNorvaneDependencyElement(risk);
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The sentence of a dependency that is not between two activities.
QString KindSentence(const INorvanePTNode& Source, const QString& SName, const INorvanePTNode& Target,
                     const QString& TName, bool RiskFailed, bool RiskFailureHandled) {
  // The two halves are chosen independently. An external activity "Permit" as source and a
  // milestone "Go" as target give: External activity "Permit" must be done before "Go" is reached.
  // RiskFailed matters only when the source is a risk, and RiskFailureHandled only when the target
  // is one. A kind without a case leaves its half empty.
  QString sourcePart;
  switch (Source.GetNodeType()) {
    case NPTNODE_ACT: sourcePart = "Activity " + NorvaneDependencyDialog_Quoted(SName) + " must finnish"; break;
    case NPTNODE_MILESTONE: sourcePart = NorvaneDependencyDialog_Quoted(SName) + " must be reached"; break;
    case NPTNODE_EXTACT:
      sourcePart = "External activity " + NorvaneDependencyDialog_Quoted(SName) + " must be done";
      break;
    case NPTNODE_DISCRISK:
      sourcePart = "Risk " + NorvaneDependencyDialog_Quoted(SName) +
                   (RiskFailed ? " must have failed" : " must have been resolved");
      break;
    default: break;
  }
  QString targetPart;
  switch (Target.GetNodeType()) {
    case NPTNODE_ACT: targetPart = " before activity " + NorvaneDependencyDialog_Quoted(TName) + " can start."; break;
    case NPTNODE_MILESTONE: targetPart = " before " + NorvaneDependencyDialog_Quoted(TName) + " is reached."; break;
    case NPTNODE_EXTACT:
      targetPart = " before external activity " + NorvaneDependencyDialog_Quoted(TName) + " can start.";
      break;
    case NPTNODE_DISCRISK:
      targetPart = " before risk " + NorvaneDependencyDialog_Quoted(TName) +
                   (RiskFailureHandled ? " failure is handled." : " can be resolved.");
      break;
    default: break;
  }
  return sourcePart + targetPart;
}

// Option A's hour field and closing words, the blank line between the sentences and option B's
// radio button: the same in both builders.
void EndFirstSentence(TBuilder& Builder) {
  // The tag 0 marks option A's words and 1 option B's. The text given here is the field's starting
  // value, so an untouched option A reads as zero hours.
  Builder.AddHourField(QStringLiteral("0"), TOption::A);
  Builder.AddWord(QStringLiteral(" hours "), 0);
  Builder.AddWord(QStringLiteral("of work. "), 0);
  Builder.AddWordBreak();
  // The spacer carries its own tag instead of the 0 or 1 that ties a word to an option.
  Builder.AddWord(QStringLiteral(" "), TBuilder::kSpacerTag);
  Builder.AddWordBreak();
  Builder.AddRadioButton(TOption::B);
}

// Builds the choice for the target end, with the calls in reading order. For "Build" before
// "Paint" option A reads: The start of "Paint" depends on "Build" except for the first 0 hours of
// work. Option B reads: The finish of "Paint" depends on "Build" for the last 8 hours of work. The
// caller still has to add the returned element to the dialog.
TBuilder* MakeTargetBuilder(TNorvaneObjectDialog& Dialog, const QString& SName, const QString& TName) {
  auto* builder = new TBuilder(&Dialog, QStringLiteral("T"));
  builder->AddRadioButton(TOption::A);
  for (const QString& word :
       {QStringLiteral("The start of "), NorvaneDependencyDialog_Quoted(TName) + " ", QStringLiteral("depends on "),
        NorvaneDependencyDialog_Quoted(SName) + " ", QStringLiteral("except for "), QStringLiteral("the first ")}) {
    builder->AddWord(word, 0);
  }
  // This also places option B's radio button, so the words of the second sentence must come after
  // it.
  EndFirstSentence(*builder);
  for (const QString& word :
       {QStringLiteral("The finish of "), NorvaneDependencyDialog_Quoted(TName) + " ", QStringLiteral("depends on "),
        NorvaneDependencyDialog_Quoted(SName) + " ", QStringLiteral("for "), QStringLiteral("the last ")}) {
    builder->AddWord(word, 1);
  }
  builder->AddHourField(QStringLiteral("8"), TOption::B);
  builder->AddWord(QStringLiteral(" hours "), 1);
  builder->AddWord(QStringLiteral("of work. "), 1);
  return builder;
}

// Builds the choice for the source end in the same two-option form. Option A is about how much
// work may be left in the source, and option B about how much must have been done, for example: At
// least 8 hours of work must have been done in "Build". Here option A therefore means the finish
// of the activity and B its start, the reverse of the target builder.
TBuilder* MakeSourceBuilder(TNorvaneObjectDialog& Dialog, const QString& SName) {
  auto* builder = new TBuilder(&Dialog, QStringLiteral("S"));
  builder->AddRadioButton(TOption::A);
  for (const QString& word :
       {NorvaneDependencyDialog_Quoted(SName) + " ", QStringLiteral("needs to have "), QStringLiteral("finished "),
        QStringLiteral("exept for "), QStringLiteral("the "), QStringLiteral("last ")}) {
    builder->AddWord(word, 0);
  }
  EndFirstSentence(*builder);
  builder->AddWord(QStringLiteral("At least "), 1);
  // The field sits in the middle of option B's sentence, so its words are added in two parts
  // around it.
  builder->AddHourField(QStringLiteral("8"), TOption::B);
  for (const QString& word :
       {QStringLiteral(" hours of work "), QStringLiteral("must "), QStringLiteral("have "), QStringLiteral("been "),
        QStringLiteral("done "), QStringLiteral("in "), NorvaneDependencyDialog_Quoted(SName) + "."}) {
    builder->AddWord(word, 1);
  }
  return builder;
}

// The type and offset of one end as its builder's choice gives them; an offset only when its field
// reads as a number.
void ApplyBuilder(const TBuilder& Builder, TNorvaneDependencyType TypeA, TNorvaneDependencyType TypeB,
                  const std::function<void(TNorvaneDependencyType)>& SetType, const std::function<void(double)>& SetOffset) {
  // Type and offset come from the same option, so hours typed into the field of the option that
  // was not chosen are ignored. With option B and "8" in its field, SetType gets TypeB and
  // SetOffset gets 8. If the text cannot be read, SetOffset is not called and the item keeps the
  // offset it was created with.
  const TOption option = Builder.SelectedOption();
  SetType(option == TOption::A ? TypeA : TypeB);
  double hours = 0;
  if (Builder.ReadHours(option, hours)) SetOffset(hours);
}

}  // namespace

// Works in three stages: it checks the ends and the user's rights, lets the user choose the terms,
// then creates the item and brings flags, tree, time distribution and storage up to date. Nothing
// is created before the dialog is accepted, so each early return up to that point leaves the plan
// as it was. With Silent set the dialog is built but not shown, and its starting values are used.
void NorvaneDependencyDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                              const std::shared_ptr<INorvanePTNode>& TargetNode,
                                              const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                              const INorvanePersonsItem* User,
                                              const std::function<void(const std::shared_ptr<INorvanePTNode>&)>& OnNodeAdded,
                                              bool RiskFailed, bool RiskFailureHandled, bool Silent) {
  // The project is looked up from the source node alone, and its row is needed for the rights
  // check and the message.
  if (!SourceNode || !TargetNode || !ModelStore) return;
  const std::shared_ptr<INorvanePTNode> projectNode = NorvaneDependencyDialog_ProjectNodeOf(SourceNode);
  const INorvaneProjectsItem* project = NorvaneDependencyDialog_ProjectOf(projectNode.get());
  if (project == nullptr) return;
  if (User != nullptr && !NorvanePersonDialog_MayEditProject(*User, *project)) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  "You are not authorised to create new objects in " + QString::fromStdString(project->GetPrjName()));
    return;
  }
  // Both ends are resolved before any window is built, so a node that cannot carry a dependency
  // ends the call without a message.
  const std::optional<TNorvaneDependencyElement> sourceEnd = EndOf(*SourceNode);
  const std::optional<TNorvaneDependencyElement> targetEnd = EndOf(*TargetNode);
  if (!sourceEnd || !targetEnd) return;

  TNorvaneObjectDialog dialog;
  dialog.CloseOnReload(*ModelStore);
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_CREATE});
  dialog.setWindowTitle(QStringLiteral("CREATE DEPENDENCY "));
  const QString SName = QString::fromStdString(GetNodeDisplayName(SourceNode.get()));
  const QString TName = QString::fromStdString(GetNodeDisplayName(TargetNode.get()));

  // This flag decides the layout now and which branch writes the types later. The two builder
  // pointers are set only when it is true, and the later branch that dereferences them tests the
  // same flag.
  const bool betweenActivities =
      SourceNode->GetNodeType() == NPTNODE_ACT && TargetNode->GetNodeType() == NPTNODE_ACT;
  TBuilder* targetBuilder = nullptr;
  TBuilder* sourceBuilder = nullptr;
  if (betweenActivities) {
    dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(
        &dialog,
        NorvaneDependencyDialog_Quoted(TName) + " depends on " + NorvaneDependencyDialog_Quoted(SName) + " as:"));
    auto* illustration = new TNorvaneDependencyDialog_IllustrationElement(&dialog, SName, TName);
    illustration->Restore();
    dialog.AddElement(illustration);
    targetBuilder = MakeTargetBuilder(dialog, SName, TName);
    dialog.AddElement(targetBuilder);
    sourceBuilder = MakeSourceBuilder(dialog, SName);
    dialog.AddElement(sourceBuilder);
    // The illustration gets both builders before the first ChangeHandler call, so a callback fired
    // for the target builder already finds the source builder set. The handler then runs once per
    // builder to bring the picture in line with the starting values.
    illustration->TargetBuilder = targetBuilder;
    illustration->SourceBuilder = sourceBuilder;
    for (TBuilder* builder : {targetBuilder, sourceBuilder}) {
      builder->OnChange = [illustration] { illustration->OnChangeCallback(); };
      builder->ChangeHandler();
    }
  } else {
    dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(
        &dialog, KindSentence(*SourceNode, SName, *TargetNode, TName, RiskFailed, RiskFailureHandled)));
  }

  // The question comes before the dialog, and also in silent mode. Answering no ends the call with
  // both activities unchanged; answering yes changes nothing yet either.
  if (!NorvaneDependencyDialog_CheckUnscheduledOngoingWork(SourceNode.get(), TargetNode.get(), ModelStore.get())) return;
  if (!Silent && dialog.exec() != NODResult::Create) return;

  std::shared_ptr<INorvaneDependenciesItem> item;
  // Creating the item can throw, for instance when the store refuses the pair. The reason goes to
  // the log and to the user, and the ongoing activities have not been touched at this point.
  try {
    item = ModelStore->NewDependenciesItem(*sourceEnd, *targetEnd);
  } catch (const std::exception& e) {
    LogPrint(std::string("Dependency dialog: the dependency could not be created: ") + e.what(), LogPrintLevel_Error);
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The dependency could not be created:\n%1").arg(QString::fromUtf8(e.what())));
    return;
  }
  if (!item) return;

  // Without builders the item keeps the types it was created with, except where one of the risk
  // flags asks for a different one. No offset is written in this branch.
  if (!betweenActivities) {
    if (RiskFailureHandled) item->SetTargetType(DEPENDENCY_RISKRESOLVED);
    if (RiskFailed) item->SetSourceType(DEPENDENCY_RISKFAILED);
  } else {
    // Option A of the target builder speaks of the start of the activity, so it maps to
    // DEPENDENCY_ACT_START and B to DEPENDENCY_ACT_COMPLETE.
    ApplyBuilder(
        *targetBuilder, DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE,
        [&](TNorvaneDependencyType t) { item->SetTargetType(t); }, [&](double h) { item->SetTargetOffset(h); });
    // The types are swapped compared with the target. Option A, finished except for the last
    // hours, is DEPENDENCY_ACT_COMPLETE with the work that may be left as offset; option B, at
    // least so many hours done, is DEPENDENCY_ACT_START with the work done as offset.
    ApplyBuilder(
        *sourceBuilder, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START,
        [&](TNorvaneDependencyType t) { item->SetSourceType(t); }, [&](double h) { item->SetSourceOffset(h); });
  }
  // The user agreed to schedule the ongoing ends before the dialog; they change only now that the
  // dependency exists.
  NorvaneDependencyDialog_ScheduleOngoingEnds(SourceNode.get(), TargetNode.get());

  // This only raises the global flag; the schedule itself is not recalculated here.
  if (NorvaneDependencyDialog_ChangeMayMoveSchedule(*ModelStore, item->GetPrjId(), TargetNode)) {
    SetGlobalState(NorvaneGlobalState_RECALC, true);
  }
  // The tree gains the dependency first, so the time distribution takes it into account.
  projectNode->UpdateFrom(*ModelStore, OnNodeAdded);
  NorvaneCalcTimeDist_CalcProject(projectNode, ModelStore);
  // On a failed save the new dependency stays in the store and in the tree, and the risk effects
  // below are not updated.
  if (!ModelStore->SaveToStorageBlocking()) {
    ShowSaveFailure(*ModelStore, QStringLiteral("this dependency"),
                    QStringLiteral("The dependency could not be saved. It stays here and is saved again with the next "
                                   "save."),
                    nullptr);
    return;
  }
  // A target that now waits for a risk's failure changes the project's activity risk effects.
  std::shared_ptr<INorvanePTDependentNode> failure;
  const auto* target = TargetNode->AsDependentNode();
  const auto prjNode = std::dynamic_pointer_cast<INorvanePTProjectNode>(projectNode);
  // The update of the risk effects takes the wider data store interface. A store that does not
  // implement it skips the step, as does a target that is no dependent node.
  auto* dataStore = dynamic_cast<INorvaneDataStore*>(ModelStore.get());
  if (target && prjNode && dataStore && target->IsDependentOfFailure(failure)) {
    NorvaneProjectActions_UpdateRiskEffects(*prjNode, *dataStore);
  }
}

}  // namespace quillon
