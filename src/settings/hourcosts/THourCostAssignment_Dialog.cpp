/*
 * Builds a list of persons for one hour cost and, on OK, writes that cost's id into the persons
 * who are ticked. Populate has to run before the dialog is shown: it keeps the store and the cost,
 * which bOKClick uses later, and makes one list item per person. The person id stored in the item
 * links the two methods, since the visible text sits in a widget laid over the item and is not
 * read back. MayChangeSettings is asked when the list is filled and again on OK.
 */
#include "settings/hourcosts/THourCostAssignment_Dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/NorvaneSystemConfig.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/data/SettingsRights.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

// Item data slot that holds the person id; bOKClick finds the person through it, so names need not
// be unique.
constexpr int kAssignPersonRole = Qt::UserRole;

// The cast to float affects the displayed text only; the stored amount is not touched.
QString AssignMoney(double Amount) { return QString::fromStdString(FormatCurrencyValue(true, float(Amount))); }

}  // namespace

THourCostAssignment_Dialog::THourCostAssignment_Dialog(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("THourCostAssignment_Dialog"));
  setWindowTitle(QStringLiteral("Assign People to Cost"));
  resize(500, 600);
  auto* layout = new QVBoxLayout(this);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("lTitle"));
  title_->setWordWrap(true);
  layout->addWidget(title_);
  auto* captions = new QHBoxLayout;
  auto caption = [this](const QString& Text, int Width) {
    auto* label = new QLabel(Text, this);
    if (Width > 0) label->setFixedWidth(Width);
    return label;
  };
  captions->addWidget(caption(QStringLiteral("Name"), 230));
  captions->addWidget(caption(QStringLiteral("Initials"), 70));
  captions->addWidget(caption(QStringLiteral("Current Hour Cost"), 0), 1);
  layout->addLayout(captions);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lbPeople"));
  // The items are added in the order Populate sorted them, and the list must not rearrange them.
  list_->setSortingEnabled(false);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  bOK = new QPushButton(QStringLiteral("OK"), this);
  bOK->setObjectName(QStringLiteral("bOK"));
  bOK->setDefault(true);
  buttons->addWidget(bCancel);
  buttons->addWidget(bOK);
  layout->addLayout(buttons);
  connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}

// Keeps a plain pointer to DR, so the store must outlive the use of the dialog. A null HourCost
// leaves the list empty, and OK then ends as a rejection.
void THourCostAssignment_Dialog::Populate(INorvaneDataStore& DR, std::shared_ptr<INorvaneHourCostItem> HourCost) {
  dr_ = &DR;
  hourCost_ = std::move(HourCost);
  list_->clear();
  if (!hourCost_) return;
  title_->setText(QStringLiteral("Assign people to hour cost") + QStringLiteral(" \"") +
                  QString::fromStdString(hourCost_->GetCostCategory()) + QStringLiteral("\" (") +
                  AssignMoney(hourCost_->GetHourCost()) + QStringLiteral(")"));
  const bool editable = MayChangeSettings();
  std::vector<std::pair<QString, std::shared_ptr<INorvanePersonsItem>>> rows;
  for (const auto& person : DR.GetPersonsList()) {
    if (!person || person->GetIsDeleted() || person->GetImaginary()) continue;
    // This text is both the sort key and what the row shows, for example "Berg ,Anna".
    rows.emplace_back(QString::fromStdString(person->GetLastName()) + QStringLiteral(" ,") +
                          QString::fromStdString(person->GetFirstName()),
                      person);
  }
  // Plain QString comparison, so upper-case letters come before lower-case ones: "Zorn" precedes
  // "adam". Persons with equal names keep the order of the store.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [text, person] : rows) {
    auto* item = new QListWidgetItem(list_);
    item->setData(kAssignPersonRole, person->GetPersonID());
    const bool has = person->GetHourCostId() == hourCost_->GetHourCostId();
    item->setCheckState(has ? Qt::Checked : Qt::Unchecked);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    // An item without ItemIsEnabled cannot be toggled. This fixes the tick of persons who already
    // have the cost, and locks every row when the viewer may not change settings.
    if (!has && editable) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    // The margin of 24 leaves the item's check box uncovered, and with the name width of 206 it
    // adds up to the 230 of the "Name" caption. Change these numbers together.
    line->setContentsMargins(24, 0, 4, 0);
    auto* name = new QLabel(text, row);
    name->setFixedWidth(206);
    auto* initials = new QLabel(QString::fromStdString(person->GetInitials()), row);
    initials->setFixedWidth(70);
    line->addWidget(name);
    line->addWidget(initials);
    // Shows the cost the person has now. Without an assigned cost, or when the lookup finds none,
    // the row ends after the initials.
    if (const auto cost = person->GetHourCostId() > 0 ? DR.GetHourCostItem(person->GetHourCostId()) : nullptr) {
      auto* designation = new QLabel(QString::fromStdString(cost->GetCostCategory()), row);
      designation->setFixedWidth(100);
      line->addWidget(designation);
      line->addWidget(new QLabel(AssignMoney(cost->GetHourCost()), row));
    }
    line->addStretch(1);
    // The row widget covers the list item and would take the mouse clicks; letting them through is
    // what makes the check box usable.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    list_->setItemWidget(item, row);
  }
}

void THourCostAssignment_Dialog::bOKClick() {
  if (dr_ == nullptr || !hourCost_ || !MayChangeSettings()) {
    reject();
    return;
  }
  bool changed = false;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    if (item->checkState() != Qt::Checked) continue;
    const auto person = dr_->GetPersonsItem(item->data(kAssignPersonRole).toInt());
    // Persons who already had the cost are ticked too. Skipping them keeps changed false, and so
    // avoids a save, when nobody new was ticked.
    if (person && person->GetHourCostId() != hourCost_->GetHourCostId()) {
      person->SetHourCostId(hourCost_->GetHourCostId());
      changed = true;
    }
  }
  // One save after the loop covers all the persons changed.
  if (changed && !dr_->SaveToStorageBlocking())
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The assignment could not be saved."), this);
  accept();
}

void THourCostAssignment_Dialog::bCancelClick() { reject(); }

}  // namespace quillon
