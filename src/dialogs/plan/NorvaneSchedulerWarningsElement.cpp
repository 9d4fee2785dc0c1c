/*
 * Adds the scheduler's warnings about one tree node to a dialog as a single text block with one
 * warning per line.
 */
#include "dialogs/plan/NorvaneSchedulerWarningsElement.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <string>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "model/tree/NorvaneSchedulerErrorReport.h"

namespace quillon {

void NorvaneObjectDialog_AddSchedulerWarnings(TNorvaneObjectDialog& Dialog, const INorvanePTNode& Node,
                                              INorvaneModelStore& ModelStore) {
  std::vector<std::string> warnings;
  GetSchedulerErrorReport(&Node, warnings, ModelStore, false, nullptr);
  // Leaves before the element is created, so a node without warnings adds no empty box to the
  // dialog.
  if (warnings.empty()) return;
  auto* element = new TNorvaneObjectDialogWarningsElement(&Dialog);
  element->setObjectName(QStringLiteral("Warnings"));
  QStringList lines;
  for (const auto& line : warnings) lines << QString::fromStdString(line);
  element->Memo->setPlainText(lines.join(QLatin1Char('\n')));
  Dialog.AddElement(element);
}

}  // namespace quillon
