// The edit dialog of an existing dependency.

#include "dialogs/plan/NorvaneDependencyDialog.h"

#include <QLineEdit>
#include <QString>

#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneDependencyDialogSupport.h"
#include "dialogs/plan/TNorvaneDependencyDialogElements.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "widgets/MessageService.h"
#include "widgets/SaveFailureMessage.h"

namespace quillon {

namespace {

using B = TNorvaneObjectDialogStdButtons;

const QString Q = QStringLiteral("\"");

// Decides which offset fields appear: an activity type at the target end allows the target field,
// one at the source end adds the source field.
bool IsActivityType(TNorvaneDependencyType Type) {
  return Type == DEPENDENCY_ACT_COMPLETE || Type == DEPENDENCY_ACT_START;
}

// A risk at the source end rules out the picture and both offsets. A source that is neither risk
// nor activity still gets the picture and the target offset, but no source field.
bool IsRiskType(TNorvaneDependencyType Type) {
  return Type == DEPENDENCY_RISK || Type == DEPENDENCY_RISKRESOLVED || Type == DEPENDENCY_RISKFAILED;
}

}  // namespace

// Edits the dependency's row directly while the dialog is open, so the picture and the sentence
// can follow the fields. The snapshot undoes those writes on Cancel or a failed apply; after OK
// the row already holds the new offsets, and the time distribution and the save follow.
void NorvaneDependencyDialog_ShowEditDialog(const std::shared_ptr<INorvanePTDependencyNode>& DependencyNode,
                                            const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                            const INorvanePersonsItem* User, bool AllowDelete) {
  if (!DependencyNode || !ModelStore) return;
  const std::shared_ptr<INorvaneDependenciesItem> item = DependencyNode->GetDependecyItem();
  if (!item) return;
  const std::shared_ptr<INorvanePTNode> projectNode = NorvaneDependencyDialog_ProjectNodeOf(DependencyNode);
  // May be null when no project is found; the rights check and the recomputation below allow for
  // that.
  const INorvaneProjectsItem* project = NorvaneDependencyDialog_ProjectOf(projectNode.get());

  bool mayEdit = true;
  if (User != nullptr) {
    // Administrator rights are tested first and need no project. For anyone else a missing project
    // means read-only, whereas a null user may edit.
    mayEdit = User->GetAdmin() || (project != nullptr && NorvanePersonDialog_MayEditProject(*User, *project));
  }
  const bool readOnly = !mayEdit;

  QString targetName;
  QString sourceName;
  NorvaneDependencyDialog_GetEndNames(*DependencyNode, targetName, sourceName);

  TNorvaneObjectDialog dialog;
  dialog.CloseOnReload(*ModelStore);
  if (readOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle("DEPENDENCY for " + targetName);
  } else {
    TNorvaneObjectDialogStdButtonsSet buttons{B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY,
                                              B::NODStdButton_RELOAD};
    if (AllowDelete) buttons.Include(B::NODStdButton_DELETE);
    dialog.AddStdButtons(buttons);
    dialog.setWindowTitle("EDIT DEPENDENCY for " + targetName);
  }
  // The fields write the row while the dialog is open: Cancel puts the opening offsets back.
  dialog.AddSnapshot(
      [item]() -> TNorvaneObjectDialog::TRestore {
        // The outer function reads the offsets when the snapshot is taken and returns the function
        // that puts them back.
        const double target = item->GetTargetOffset();
        const double source = item->GetSourceOffset();
        // Holds the row by shared pointer and the two numbers by value, so later edits can't alter
        // what is restored. Opened with target 8 and source 0, then changed to source 5, the row
        // goes back to 8 and 0.
        return [item, target, source] {
          if (item->GetTargetOffset() != target) item->SetTargetOffset(target);
          if (item->GetSourceOffset() != source) item->SetSourceOffset(source);
        };
      },
      TNorvaneSnapshotRestore::OnFailedApplyAndCancel);

  auto* description = new TNorvaneDependencyDialogDescriptionElement(&dialog, DependencyNode);
  dialog.AddElement(description);

  const TNorvaneDependencyType targetType = item->GetTargetType();
  const TNorvaneDependencyType sourceType = item->GetSourceType();
  // Other combinations show the description alone, without picture or offsets.
  if (IsActivityType(targetType) && !IsRiskType(sourceType)) {
    auto* illustration = new TNorvaneDependencyDialog_IllustrationElement(&dialog, sourceName, targetName);
    illustration->ShowImage(NorvaneDependencyDialog_PictureName(targetType, sourceType, item->GetTargetOffset(),
                                                                item->GetSourceOffset()));
    dialog.AddElement(illustration);
    dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(&dialog, QStringLiteral("ADVANCED DEPENDENCY OPTIONS")));
    dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(
        &dialog, targetType == DEPENDENCY_ACT_START
                     ? "The start of " + Q + targetName + Q + " is dependent of " + Q + sourceName + Q + ". " +
                           "Is there some work in the beginning that is not dependent?"
                     : "The completion of " + Q + targetName + Q + " is dependent of " + Q + sourceName + Q + ". " +
                           "Is it only some work towards the end that is dependent?"));
    auto* targetOffset = new TNorvaneDependencyDialogTargetOffsetElement(&dialog, DependencyNode);
    dialog.AddElement(targetOffset);
    // Stays null unless the source is an activity, so each later use tests it.
    TNorvaneDependencyDialogSourceOffsetElement* sourceOffset = nullptr;
    if (IsActivityType(sourceType)) {
      dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(
          &dialog, sourceType == DEPENDENCY_ACT_START
                       ? Q + targetName + Q + " is dependent on that a specified number of work hours of" + Q +
                             sourceName + " has been done" + Q + "."
                       : Q + targetName + Q + " is dependent of " + Q + sourceName + Q + " being completed. " +
                             "Does " + Q + sourceName + Q +
                             " need to be completley done, or are there some work towards the end that " + Q +
                             targetName + Q + " is not dependent of?"));
      sourceOffset = new TNorvaneDependencyDialogSourceOffsetElement(&dialog, DependencyNode);
      dialog.AddElement(sourceOffset);
    }
    // At most one offset is above 0: the one just entered wins; then the picture, the sentence and
    // the fields follow the row.
    auto onOffsetChange = [item, description, illustration, targetOffset, sourceOffset](bool TargetChanged) {
      // Zeroing comes first, so that everything refreshed below shows the final pair. With target
      // 8 stored and 5 entered as source, the second test sets the target to 0. Entering 0 clears
      // nothing at the other end.
      if (TargetChanged && item->GetTargetOffset() > 0 && item->GetSourceOffset() != 0) item->SetSourceOffset(0);
      if (!TargetChanged && item->GetSourceOffset() > 0 && item->GetTargetOffset() != 0) item->SetTargetOffset(0);
      illustration->ShowImage(NorvaneDependencyDialog_PictureName(item->GetTargetType(), item->GetSourceType(),
                                                                  item->GetTargetOffset(), item->GetSourceOffset()));
      // Reloads the sentence and both fields from the row, including the field whose offset was
      // just zeroed.
      description->Restore();
      targetOffset->Restore();
      if (sourceOffset != nullptr) sourceOffset->Restore();
    };
    // Both fields share one handler; its flag tells which end changed. The captured elements are
    // owned by the dialog, which outlives the calls made while it is open.
    targetOffset->OnChange = onOffsetChange;
    if (sourceOffset != nullptr) sourceOffset->OnChange = onOffsetChange;
    if (readOnly) {
      targetOffset->Edit->setEnabled(false);
      if (sourceOffset != nullptr) sourceOffset->Edit->setEnabled(false);
    }
  }

  const int result = dialog.exec();
  if (result == NODResult::Delete) {
    // Asked before the deletion, while the row and the target node still describe the dependency.
    if (NorvaneDependencyDialog_ChangeMayMoveSchedule(*ModelStore, item->GetPrjId(), DependencyNode->GetTarget())) {
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
    DependencyNode->Delete(*ModelStore);
  } else if (result == NODResult::Applied) {
    // Two conditions for the global recalculation: an element reported a relevant change, and that
    // change may move the schedule.
    if (dialog.MayRequireRecalc &&
        NorvaneDependencyDialog_ChangeMayMoveSchedule(*ModelStore, item->GetPrjId(), DependencyNode->GetTarget())) {
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
    // Runs on every OK with a project node, independent of the recalculation flag, and before the
    // save.
    if (projectNode) NorvaneCalcTimeDist_CalcProject(projectNode, ModelStore);
    if (!ModelStore->SaveToStorageBlocking()) {
      ShowSaveFailure(*ModelStore, QStringLiteral("this dependency"),
                      QStringLiteral("The dependency could not be saved. It stays changed here and is saved again "
                                     "with the next save."),
                      nullptr);
    }
  }
}

}  // namespace quillon
