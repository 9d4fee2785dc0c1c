/*
 * Runs the modal dialog that deletes a work type and moves its uses to a replacement. A read-only
 * memo explains the consequences and a tree element holds the replacement. The dialog is run again
 * until it ends without Delete or with a valid choice. After that the store replaces and deletes
 * in one call, and the registry is read again from storage.
 */
#include "dialogs/activity/NorvaneWorkTypeDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include <exception>

#include "core/LogPrint.h"
#include "dialogs/activity/TNorvaneWorkTypeDialogWorkTypeTreeElement.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

constexpr int kMemoElementHeight = 250;
constexpr int kMemoHeight = 220;

}  // namespace

void NorvaneWorkTypeDialog_ShowDeleteDialog(const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                                            INorvaneDataStore& ModelStore) {
  if (!WorkType) return;
  const QString name = QString::fromStdString(WorkType->GetWorkTypeName());

  TNorvaneObjectDialog dialog(QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("DeleteWorkTypeDialog"));
  dialog.CloseOnReload(ModelStore);
  dialog.AddStdButtons({TNorvaneObjectDialogStdButtons::NODStdButton_ABORT,
                        TNorvaneObjectDialogStdButtons::NODStdButton_DELETE});
  dialog.setWindowTitle(QStringLiteral("DELETE WORK TYPE ") + name);

  auto* memo = new TNorvaneObjectDialogMemoElement(&dialog, kMemoHeight);
  memo->setObjectName(QStringLiteral("DeleteInfo"));
  memo->setFixedHeight(kMemoElementHeight);
  memo->TextLabel->setText(QStringLiteral("Delete work type \"") + name + QLatin1Char('"'));
  memo->Memo->setReadOnly(true);
  memo->Memo->setPlainText(QStringLiteral(
      "When deleting a work type all work reports assigned to this work type must be given a replacement work "
      "type.\n\nSelect a work type to replace with when deleting.\n\nThis operation can not be undone."));
  dialog.AddElement(memo);

  // A sub-type proposes its parent: with parent 3 and id 12 the choice starts at 3. A top-level
  // type starts at its own id, which ForbiddenID below rules out, so the user has to pick another
  // one.
  const int32_t initialChoice = WorkType->GetParent() > 0 ? WorkType->GetParent() : WorkType->GetWorkTypeId();
  auto* choice = new TNorvaneWorkTypeDialogWorkTypeTreeElement(&dialog, ModelStore, initialChoice, false);
  choice->TextLabel->setText(QStringLiteral("Move reports to"));
  choice->ForbiddenID = WorkType->GetWorkTypeId();
  dialog.AddElement(choice);

  int result = dialog.exec();
  // Each button press ends exec, so after an invalid choice the same dialog is run again with its
  // elements and the marked error still in place.
  while (result == NODResult::Delete && !choice->IsValidChoice()) {
    choice->IndicateError(true);
    result = dialog.exec();
  }
  if (result != NODResult::Delete) return;

  try {
    // The element belongs to the dialog, which lives until this function returns, so its selection
    // can still be read after exec.
    ModelStore.ReplaceAndDeleteWorkType(WorkType, choice->SelectedWorkTypeId);
  } catch (const std::exception& e) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The work type \"%1\" could not be deleted; nothing was changed.\n%2")
                      .arg(name, QString::fromUtf8(e.what())),
                  QApplication::activeWindow());
    return;
  }
  // The deletion has already been carried out here, so a failed reload is logged and not reported
  // to the user as a failed deletion.
  if (!ModelStore.UpdateFromStorage(true)) {
    LogPrint("Work type deleted, but the registry could not be read again", LogPrintLevel_Error);
  }
}

}  // namespace quillon
