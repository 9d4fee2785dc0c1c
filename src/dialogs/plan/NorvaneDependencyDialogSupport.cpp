/*
 * Helps the dependency dialogs find the project of a node, decide whether a change calls for
 * rescheduling, and turn typed hours into a number. The lookups answer null or false for missing
 * nodes and rows, so callers can chain them and test the last result.
 */
#include "dialogs/plan/NorvaneDependencyDialogSupport.h"

#include <QLocale>
#include <QString>

#include <cmath>

#include "core/FormatSettings.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

std::shared_ptr<INorvanePTNode> NorvaneDependencyDialog_ProjectNodeOf(const std::shared_ptr<INorvanePTNode>& Node) {
  // The walk starts at Node itself, so a project node returns itself. It relies on the kinds
  // inside a project being numbered above NPTNODE_PROJECT.
  std::shared_ptr<INorvanePTNode> current = Node;
  while (current && current->GetNodeType() > NPTNODE_PROJECT) current = current->Parent();
  return current && current->GetNodeType() == NPTNODE_PROJECT ? current : nullptr;
}

const INorvaneProjectsItem* NorvaneDependencyDialog_ProjectOf(const INorvanePTNode* ProjectNode) {
  if (ProjectNode == nullptr || ProjectNode->GetNodeType() != NPTNODE_PROJECT) return nullptr;
  return dynamic_cast<const INorvaneProjectsItem*>(ProjectNode->GetNodeItem().get());
}

bool NorvaneDependencyDialog_ChangeMayMoveSchedule(const INorvaneModelStore& ModelStore, int32_t PrjId,
                                                   const std::shared_ptr<INorvanePTNode>& Target) {
  const auto project = ModelStore.GetProjectsItem(PrjId);
  if (!project) return false;
  const TNorvaneProjectStatus status = project->GetPrjStatus();
  if (status != PRJSTATUS_ACTIVE && status != PRJSTATUS_ONGOING) return false;
  const INorvanePTDependentNode* target = Target ? Target->AsDependentNode() : nullptr;
  std::shared_ptr<INorvanePTDependentNode> prioPoint;
  return target != nullptr && target->IsConnectedToPrioPoint(prioPoint);
}

bool NorvaneDependencyDialog_ReadHours(const QString& Text, double& Hours) {
  const auto settings = GetFormatSettings();
  QString text = Text.trimmed();
  // Grouping goes first: with "." for thousands and "," for decimals, "1.234,5" becomes "1234,5"
  // and then "1234.5". If both separators were equal, removing one would also drop the decimal
  // mark.
  if (!settings->thousandSeparator.empty() && settings->thousandSeparator != settings->decimalSeparator) {
    text.remove(QString::fromStdString(settings->thousandSeparator));
  }
  if (settings->decimalSeparator != ".") {
    // A point still present here is not the user's decimal mark, so "1.5" is refused instead of
    // being read as one and a half.
    if (text.contains(QLatin1Char('.'))) return false;
    text.replace(QString::fromStdString(settings->decimalSeparator), QStringLiteral("."));
  }
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return false;
  // Hours is written only on success; on failure the caller's value stays.
  Hours = value;
  return true;
}

QString NorvaneDependencyDialog_Quoted(const QString& Name) {
  return QStringLiteral("\"") + Name + QStringLiteral("\"");
}

}  // namespace quillon
