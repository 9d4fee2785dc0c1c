/*
 * Turns the activity groups of a project tree into a drop-down list and translates between its
 * rows and group ids. NorvaneActGroupDialog_GroupEntries flattens the tree once; the constructor
 * keeps that list and copies it to the combo box with the group id as each row's data. Selecting
 * and reading go by that id and not by row position, while HandleCommand goes by the typed text.
 */
#include "dialogs/plan/TNorvaneActGroupDialog_SelectGroupElement.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "dialogs/framework/TNorvaneObjectDialogComboBox.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

namespace {

// Put in front once per entry: nested groups extend their parent's text, which already carries it.
const QString kEntryIndent = QStringLiteral("     ");
constexpr int kSwatchSize = 16;

void AddGroupEntries(const TNorvanePTNodeList& Nodes, const QString& Path,
                     std::vector<TNorvaneActGroupDialog_GroupComboBoxItem>& Entries) {
  for (const auto& node : Nodes) {
    // Skipping a node skips its children too, so a group below another kind of node is not listed.
    if (!node || node->GetNodeType() != NPTNODE_ACTGROUP) continue;
    const auto& group = static_cast<const INorvanePTActGroupNode&>(*node).GetActGroupItem();
    if (!group || group->GetIsDeleted()) continue;
    const QString name = Path + QString::fromStdString(group->GetGrpName());
    Entries.push_back({name, group->GetActGrpId(), group->GetColour()});
    if (const TNorvanePTNodeList* children = node->Children(); children != nullptr && !children->empty()) {
      // The separator goes into the path handed down: B below A becomes "     A / B", while A's
      // own entry stays without a slash.
      AddGroupEntries(*children, name + QStringLiteral(" / "), Entries);
    }
  }
}

QIcon GroupSwatchIcon(int64_t Colour) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  pixmap.fill(Qt::transparent);
  // With colour 0 the pixmap stays transparent but keeps its size, so texts with and without a
  // swatch line up.
  if (Colour != 0) {
    QPainter painter(&pixmap);
    // Opaque, as the person symbols are: a faint group colour must still be told apart in a list.
    painter.fillRect(pixmap.rect(), QColor::fromRgba(ColorFromIndex(Colour, 0, 0.3, 0.5) | 0xFF000000u));
  }
  return QIcon(pixmap);
}

}  // namespace

std::vector<TNorvaneActGroupDialog_GroupComboBoxItem> NorvaneActGroupDialog_GroupEntries(
    const std::shared_ptr<INorvanePTNode>& ProjectNode) {
  std::vector<TNorvaneActGroupDialog_GroupComboBoxItem> entries;
  entries.push_back({kEntryIndent + QStringLiteral("(no group)"), 0, 0});
  if (ProjectNode) {
    if (const TNorvanePTNodeList* children = ProjectNode->Children(); children != nullptr) {
      AddGroupEntries(*children, kEntryIndent, entries);
    }
  }
  return entries;
}

TNorvaneActGroupDialog_SelectGroupElement::TNorvaneActGroupDialog_SelectGroupElement(
    QWidget* AOwner, const std::shared_ptr<INorvanePTNode>& ProjectNode, bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), entries_(NorvaneActGroupDialog_GroupEntries(ProjectNode)) {
  setObjectName(QStringLiteral("SelectGroupElement"));
  TextLabel->setText(QStringLiteral("Activity Group"));
  ComboBox->setIconSize(QSize(kSwatchSize, kSwatchSize));
  // A nested group's path is told by its last part: a long one loses characters in its middle.
  ComboBox->SetElideMode(Qt::ElideMiddle);
  {
    // Filling the list and clearing the selection must not look like a user's choice to whoever
    // listens to the combo box.
    const QSignalBlocker blocker(ComboBox);
    for (const auto& entry : entries_) ComboBox->addItem(GroupSwatchIcon(entry.Colour), entry.Text, entry.GroupId);
    // Adding the first entry selected it; the row decides what is selected.
    ComboBox->setCurrentIndex(-1);
  }
  ComboBox->setEnabled(!ReadOnly);
}

void TNorvaneActGroupDialog_SelectGroupElement::SetSelectGroup(int32_t GroupId) {
  const int index = ComboBox->findData(GroupId);
  // findData answers -1 for an unlisted id; passing that on would clear the selection.
  if (index >= 0) ComboBox->setCurrentIndex(index);
}

int32_t TNorvaneActGroupDialog_SelectGroupElement::GetSelectedGroup() const {
  const int index = ComboBox->currentIndex();
  if (index < 0) return 0;
  return ComboBox->itemData(index).toInt();
}

bool TNorvaneActGroupDialog_SelectGroupElement::HandleCommand(const QString& Command) {
  // The empty check has to precede front(), which needs at least one character.
  if (!ComboBox->isEnabled() || Command.isEmpty()) return false;
  if (Command.front().toUpper() != QLatin1Char('G')) return false;
  // "g  Dev " is searched as "Dev".
  return SelectStartsWidth(Command.mid(1).trimmed());
}

}  // namespace quillon
