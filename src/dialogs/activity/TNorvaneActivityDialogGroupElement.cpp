/*
 * Keeps the name and the billing box in step with the group chosen for an activity. The combo
 * box's signal leads to GroupChangeHandler, which changes the linked widgets and prefixNo_ but not
 * the row; Apply writes the group and number later. Either link may stay null, and its part is
 * then skipped.
 */
#include "dialogs/activity/TNorvaneActivityDialogGroupElement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

TNorvaneActivityDialogGroupElement::TNorvaneActivityDialogGroupElement(QWidget* AOwner,
                                                                       std::shared_ptr<INorvaneActItem> AAct,
                                                                       std::shared_ptr<INorvanePTProjectNode> PrjNode,
                                                                       bool Manager,
                                                                       std::shared_ptr<INorvaneDataStore> ADR)
    : TNorvaneActGroupDialog_SelectGroupElement(AOwner, PrjNode, !Manager), DR(std::move(ADR)),
      Act(std::move(AAct)), prjNode_(std::move(PrjNode)) {
  setObjectName(QStringLiteral("ActivityGroupElement"));
  // The first selection is made before the signal is connected; later calls of Restore depend on
  // restoring_ to keep the handler quiet.
  Restore();
  connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!restoring_) GroupChangeHandler();
  });
}

void TNorvaneActivityDialogGroupElement::Restore() {
  if (!Act) return;
  restoring_ = true;
  // Changing the index emits the signal during this call, so without the flag a restore would
  // overwrite the name and the billing box.
  SetSelectGroup(Act->GetParentId());
  restoring_ = false;
  prefixNo_ = Act->GetPrefixNo();
}

void TNorvaneActivityDialogGroupElement::Apply() {
  if (!Act || !ComboBox->isEnabled()) return;
  Act->SetParentId(GetSelectedGroup());
  Act->SetPrefixNo(prefixNo_);
}

QString TNorvaneActivityDialogGroupElement::StripNamePrefix(const QString& Name) {
  const qsizetype underscore = Name.indexOf(QLatin1Char('_'));
  // This also catches -1, the result for a name without an underscore. In "AB_x" the loop finds no
  // digit after the first character, so the name stays whole.
  if (underscore < 2) return Name;
  for (qsizetype i = 1; i < underscore; ++i) {
    if (Name.at(i).isDigit()) return Name.mid(underscore + 1);
  }
  return Name;
}

void TNorvaneActivityDialogGroupElement::GroupChangeHandler() {
  const int32_t group = GetSelectedGroup();
  if (Billable != nullptr) {
    // The project's default applies unless a group is chosen and its row is found.
    bool billable = PrjDefaultBillable;
    if (group > 0 && DR) {
      if (const auto row = DR->GetActGroupsItem(group)) billable = row->GetBillable();
    }
    Billable->CheckBox->setChecked(billable);
  }
  if (NameElement == nullptr || !Act) return;
  // The old prefix has to go first: moving "D12_Design" to a group with prefix "T" and number 4
  // gives "T4_Design", not "T4_D12_Design".
  QString name = StripNamePrefix(NameElement->Edit->text());
  std::shared_ptr<INorvanePTNode> found;
  if (group > 0 && prjNode_ && prjNode_->FindChild(group, NPTNODE_ACTGROUP, found)) {
    auto groupNode = std::dynamic_pointer_cast<INorvanePTActGroupNode>(found);
    const auto& row = groupNode ? groupNode->GetActGroupItem() : nullptr;
    if (row && !row->GetPrefix().empty()) {
      prefixNo_ = groupNode->FindNewUniquePrefixNo(Act->GetPrefixNo(), Act->GetActId());
      name = QString::fromStdString(row->GetPrefix()) + QString::number(prefixNo_) + QLatin1Char('_') + name;
    }
  }
  NameElement->Edit->setText(name);
}

}  // namespace quillon
