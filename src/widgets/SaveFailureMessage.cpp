/*
 * Chooses the text and the kind of message after a failed save by one test: a non-empty refusal
 * from the store means the change was refused. The store reports on its last save, so call these
 * before another save is tried.
 */
#include "widgets/SaveFailureMessage.h"

#include "model/registry/INorvaneModelStore.h"
#include "widgets/MessageService.h"

namespace quillon {

QString SaveFailureText(const INorvaneModelStore& Store, const QString& What, const QString& OtherFailureText) {
  const std::string refusal = Store.LastSaveRefusal();
  if (refusal.empty()) return OtherFailureText;
  // Both values go into one arg() call, so a "%2" inside What stays as typed; chained calls would
  // replace it.
  return QStringLiteral("You are not allowed to change %1. Your change has been taken back.\n\n%2")
      .arg(What, QString::fromStdString(refusal));
}

void ShowSaveFailure(const INorvaneModelStore& Store, const QString& What, const QString& OtherFailureText,
                     QWidget* Parent) {
  const bool refused = !Store.LastSaveRefusal().empty();
  ShowOkMessage(refused ? TQuillonMessageKind::Warning : TQuillonMessageKind::Error,
                SaveFailureText(Store, What, OtherFailureText), Parent);
}

}  // namespace quillon
