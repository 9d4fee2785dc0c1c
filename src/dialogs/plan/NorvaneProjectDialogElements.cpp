/*
 * Builds the input widgets for the fields of one project row and moves values between row and
 * widgets. The constructors fill the lists and apply the read-only state, but mostly leave the
 * current value to Restore, so Restore has to run before Apply or the initial widget contents are
 * written to the row. The visibility and status lists identify an entry by its position, while the
 * category and person lists carry ids. The deputy list also recomputes its stars and caption after
 * each tick, from the rows and the persons kept in parallel.
 */
#include "dialogs/plan/NorvaneProjectDialogElements.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {
namespace {

constexpr int kCategoryPicture = 1;
// The status pictures follow one another from here: status 0 uses picture 2, status 6 uses picture
// 8.
constexpr int kFirstStatusPicture = 2;
// This and the visibility count have to match their enumerations, because the loops below cast 0
// to count - 1 to enumeration values. A value beyond the count gets no entry in the list.
constexpr int kStatusCount = 7;
constexpr int kVisibilityCount = 4;
constexpr int kProjectDescriptionMaxLength = 4000;
// The three markers are stored in the same list as the person ids of the deputies, so they have to
// stay distinct from real ids.
constexpr int32_t kAllProjectManagers = -1;
constexpr int32_t kAllProjectDevelopers = -2;
constexpr int32_t kAllProjectRegularDevelopers = -3;
const QString kDeputyCaption = QStringLiteral("Deputy Project Managers");
const QString kDeputyStar = QStringLiteral("\u2B50");

QIcon TreePicture(int index) { return TNorvaneIconStore::Instance().Icon(QStringLiteral("TreeViewIcons"), index); }

QString PersonName(const INorvanePersonsItem& person) {
  return QString::fromStdString(person.GetFirstName()) + QLatin1Char(' ') + QString::fromStdString(person.GetLastName());
}

QString CountedDeputyCaption(qsizetype count) { return kDeputyCaption + QStringLiteral(" (%1)").arg(count); }

}  // namespace

// --- Name ---

TNorvaneProjectDialogNameElement::TNorvaneProjectDialogNameElement(QWidget* AOwner, TNorvaneProjectRow Prj,
                                                                   bool ReadOnly, bool FocusAndSelect)
    : TNorvaneObjectDialogStringEditElement(AOwner), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectName"));
  TextLabel->setText(QStringLiteral("Project Name"));
  QFont font = Edit->font();
  font.setBold(true);
  Edit->setFont(font);
  Edit->setEnabled(!ReadOnly);
  FocusAndSelectAll = FocusAndSelect;
}

// The text goes into the row as typed, neither trimmed nor checked here.
void TNorvaneProjectDialogNameElement::Apply() { Prj->SetPrjName(Edit->text().toStdString()); }

void TNorvaneProjectDialogNameElement::Restore() {
  Edit->setText(QString::fromStdString(Prj->GetPrjName()));
  // A long name shows from its start.
  Edit->setCursorPosition(0);
}

// --- Description ---

TNorvaneProjectDialogDescriptionElement::TNorvaneProjectDialogDescriptionElement(QWidget* AOwner,
                                                                                 TNorvaneProjectRow Prj,
                                                                                 bool ReadOnly)
    : TNorvaneObjectDialogMDMemoElement(AOwner, 180), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectDescription"));
  TextLabel->setText(QStringLiteral("Project Description"));
  Memo->setReadOnly(ReadOnly);
  NorvanePlanItemDialog_LimitLength(*Memo, kProjectDescriptionMaxLength);
  ShowMarkdownFirst(ReadOnly);
}

void TNorvaneProjectDialogDescriptionElement::Apply() { Prj->SetDescription(Memo->toPlainText().toStdString()); }

void TNorvaneProjectDialogDescriptionElement::Restore() {
  Memo->setPlainText(QString::fromStdString(Prj->GetDescription()));
  // The base class step comes last so that it finds the row's text already in the memo.
  TNorvaneObjectDialogMDMemoElement::Restore();
}

// --- Category ---

TNorvaneProjectDialogCategoryElement::TNorvaneProjectDialogCategoryElement(QWidget* AOwner, TNorvaneProjectRow Prj,
                                                                           const INorvaneModelStore& DR,
                                                                           bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectCategory"));
  TextLabel->setText(QStringLiteral("Category"));
  std::vector<std::shared_ptr<INorvaneCategoryItem>> categories;
  for (const auto& category : DR.GetCategoryList()) {
    if (category && !category->GetIsDeleted()) categories.push_back(category);
  }
  // Categories with the same sort order keep their registry order, since the sort is stable.
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto& a, const auto& b) { return a->GetSortOrder() < b->GetSortOrder(); });
  const QIcon picture = TreePicture(kCategoryPicture);
  for (const auto& category : categories) {
    ComboBox->addItem(picture, QString::fromStdString(category->GetCategoryName()),
                      category->GetCategoryId());
  }
  ComboBox->setIconSize(QSize(16, 16));
  // IndexOfCatId answers 0 even when it finds nothing, so an empty list needs its own case: -1, no
  // selection.
  ComboBox->setCurrentIndex(ComboBox->count() > 0 ? IndexOfCatId() : -1);
  ComboBox->setEnabled(!ReadOnly);
}

// The lookup goes by id, not position. With entries for the ids 5, 8 and 3, a row in category 8
// gives 1, and a row in category 9 falls back to 0, the entry for id 5.
int TNorvaneProjectDialogCategoryElement::IndexOfCatId() const {
  if (!Prj) return 0;
  const int index = ComboBox->findData(Prj->GetCategory());
  return index < 0 ? 0 : index;
}

int32_t TNorvaneProjectDialogCategoryElement::SelectedCategoryId() const {
  return ComboBox->currentIndex() < 0 ? 0 : ComboBox->currentData().toInt();
}

// Later entries move up by one, which is harmless because IndexOfCatId searches again on each
// call. When the last entry goes, the combo box has no selection and SelectedCategoryId answers 0.
void TNorvaneProjectDialogCategoryElement::RemoveCategory(int32_t CategoryId) {
  const int index = ComboBox->findData(CategoryId);
  if (index >= 0) ComboBox->removeItem(index);
}

// Without a selection the row keeps its category, so the 0 from SelectedCategoryId never reaches
// it.
void TNorvaneProjectDialogCategoryElement::Apply() {
  if (Prj && ComboBox->currentIndex() >= 0) Prj->SetCategory(SelectedCategoryId());
}

void TNorvaneProjectDialogCategoryElement::Restore() {
  ComboBox->setCurrentIndex(ComboBox->count() > 0 ? IndexOfCatId() : -1);
}

// --- Visibility ---

TNorvaneProjectDialogVisibilityElement::TNorvaneProjectDialogVisibilityElement(QWidget* AOwner,
                                                                               TNorvaneProjectRow Prj,
                                                                               bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectVisibility"));
  TextLabel->setText(QStringLiteral("Project Visibility [visible to]"));
  // Entries are added in enumeration order without data, so the index is the stored value: entry 2
  // stands for visibility 2. Sorting or filtering this list would make Apply and Restore use the
  // wrong level.
  for (int i = 0; i < kVisibilityCount; ++i) {
    ComboBox->addItem(NorvaneProjectDialog_ProjectVisibilityText(static_cast<TNorvaneProjectVisibility>(i)));
  }
  ComboBox->setEnabled(!ReadOnly);
}

void TNorvaneProjectDialogVisibilityElement::Apply() {
  // An index of -1 must not be cast to a visibility; the row then keeps its level.
  if (ComboBox->currentIndex() >= 0) Prj->SetVisibility(static_cast<TNorvaneProjectVisibility>(ComboBox->currentIndex()));
}

void TNorvaneProjectDialogVisibilityElement::Restore() {
  // A stored value outside the list leaves the combo box without a selection, and Apply then does
  // not touch the row.
  ComboBox->setCurrentIndex(static_cast<int>(Prj->GetVisibility()));
}

// --- Billable ---

TNorvaneProjectDialogBillableElement::TNorvaneProjectDialogBillableElement(QWidget* AOwner, TNorvaneProjectRow Prj,
                                                                           bool ReadOnly)
    : TNorvaneObjectDialogCheckBoxElement(AOwner), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectBillable"));
  TextLabel->setText(QStringLiteral("Billable"));
  CheckBox->setEnabled(!ReadOnly);
}

// Also writes when the box is disabled, which then hands back the value Restore put there.
void TNorvaneProjectDialogBillableElement::Apply() { Prj->SetBillable(CheckBox->isChecked()); }

void TNorvaneProjectDialogBillableElement::Restore() { CheckBox->setChecked(Prj->GetBillable()); }

// --- Status ---

TNorvaneProjectDialogStatusElement::TNorvaneProjectDialogStatusElement(QWidget* AOwner, TNorvaneProjectRow Prj,
                                                                       bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectStatus"));
  TextLabel->setText(QStringLiteral("Project Status"));
  // As with the visibility, the position is the enumeration value, and the picture is derived from
  // the same index. Status 3 is entry 3 with picture 5.
  for (int i = 0; i < kStatusCount; ++i) {
    ComboBox->addItem(TreePicture(kFirstStatusPicture + i),
                      NorvaneProjectDialog_ProjectStatusText(static_cast<TNorvaneProjectStatus>(i)));
  }
  ComboBox->setIconSize(QSize(16, 16));
  ComboBox->setEnabled(!ReadOnly);
}

void TNorvaneProjectDialogStatusElement::Apply() {
  if (ComboBox->currentIndex() < 0) return;
  const auto status = static_cast<TNorvaneProjectStatus>(ComboBox->currentIndex());
  // The comparison has to come before the setter, because afterwards the two values would be equal
  // and a change would go unnoticed. Applying an unchanged status does not set the mark.
  if (status != Prj->GetPrjStatus()) SetMayRequireRecalc();
  Prj->SetPrjStatus(status);
}

void TNorvaneProjectDialogStatusElement::Restore() {
  ComboBox->setCurrentIndex(static_cast<int>(Prj->GetPrjStatus()));
}

// --- Manager ---

TNorvaneProjectDialogDeveloperElement::TNorvaneProjectDialogDeveloperElement(QWidget* AOwner,
                                                                             TNorvaneProjectRow Prj,
                                                                             const INorvaneModelStore& DR,
                                                                             bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectManager"));
  TextLabel->setText(QStringLiteral("Project Manager"));
  NorvanePersonDialog_FillComboBox(*ComboBox, DR,
                                   TNorvanePersonDialog_PersonTagSet{TNorvanePersonDialog_PersonTag::NPDPT_Manager},
                                   TNorvanePersonDialog_PersonTagSet{}, true, true);
  ComboBox->setEnabled(!ReadOnly);
}

void TNorvaneProjectDialogDeveloperElement::Apply() {
  const int32_t personId = NorvanePersonDialog_GetSelectedPersonId(*ComboBox);
  // Person ids start at 1 here; anything lower counts as no selection.
  if (personId >= 1) Prj->SetAdministrator(personId);
}

void TNorvaneProjectDialogDeveloperElement::Restore() {
  NorvanePersonDialog_SelectPerson(*ComboBox, Prj->GetAdministrator());
}

// --- Deputy managers ---

TNorvaneProjectDialogDeputyManagerElement::TNorvaneProjectDialogDeputyManagerElement(QWidget* AOwner,
                                                                                     TNorvaneProjectRow Prj,
                                                                                     const INorvaneModelStore& DR,
                                                                                     bool ReadOnly)
    : TNorvaneObjectDialogListElement(AOwner), Prj(std::move(Prj)) {
  setObjectName(QStringLiteral("ProjectDeputies"));
  // The member has to be named through this: the constructor parameter of the same name hides it
  // and was already moved from, so it is null here.
  const size_t stored = this->Prj->GetDeputyAdministrators().size();
  // A first caption that counts stored ids, markers included. Once OnChangeHandler runs, it shows
  // the number of starred persons instead: a single stored -1 gives (1) here and (4) later if four
  // listed persons are managers.
  TextLabel->setText(stored == 0 ? kDeputyCaption : CountedDeputyCaption(static_cast<qsizetype>(stored)));
  // The markers have to fill rows 0 to 2 in this order before the persons are added, because
  // OnChangeHandler reads them by row number and expects person i in row i + 3.
  AddCheckItem(QStringLiteral("All Managers"));
  ListBox->item(0)->setData(Qt::UserRole, kAllProjectManagers);
  AddCheckItem(QStringLiteral("All Developers"));
  ListBox->item(1)->setData(Qt::UserRole, kAllProjectDevelopers);
  AddCheckItem(QStringLiteral("All Regular Developers"));
  ListBox->item(2)->setData(Qt::UserRole, kAllProjectRegularDevelopers);
  AddPersonsToList(DR);
  for (int i = 0; i < ListBox->count(); ++i) {
    QListWidgetItem* item = ListBox->item(i);
    // Disables the entries one by one and leaves the list widget itself enabled, so a long list
    // can still be scrolled.
    if (ReadOnly) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
  }
  // Connected only once the list is filled. Setting an entry's data also emits itemChanged, and
  // the handler reads rows 0 to 2, which would not all exist during the filling.
  connect(ListBox, &QListWidget::itemChanged, this, [this] { OnChangeHandler(); });

  ClickToSelectRect = new QPushButton(QStringLiteral("None (click to add)"), this);
  ClickToSelectRect->setObjectName(QStringLiteral("ClickToSelectRect"));
  ClickToSelectRect->setToolTip(QStringLiteral("Deputy managers are allowed to edit the project."));
  ClickToSelectRect->setFixedSize(NorvaneObjectDialogStyle().DialogEditWidth, 22);
  ClickToSelectRect->setCursor(Qt::PointingHandCursor);
  // An outlined box rather than a raised button: it stands for the empty list.
  ClickToSelectRect->setStyleSheet(QStringLiteral(
      "#ClickToSelectRect { text-align: left; padding-left: 5px; border: 1px solid #A4A5A5; border-radius: 3px; "
      "background: transparent; }"));
  // Placed directly before the frame in the row, so the button appears where the frame would be.
  // Only one of the two is visible at a time.
  Row()->insertWidget(Row()->indexOf(ErrorFrame), ClickToSelectRect, 0, Qt::AlignTop);
  connect(ClickToSelectRect, &QPushButton::clicked, this, [this] { ShowList(); });
  const bool empty = stored == 0;
  ErrorFrame->setVisible(!empty);
  ClickToSelectRect->setVisible(empty);
  TextLabel->setBuddy(empty ? static_cast<QWidget*>(ClickToSelectRect) : ListBox);
}

void TNorvaneProjectDialogDeputyManagerElement::AddPersonsToList(const INorvaneModelStore& DataRegistry) {
  std::vector<std::shared_ptr<INorvanePersonsItem>> persons;
  for (const auto& person : DataRegistry.GetPersonsList()) {
    if (!person || person->GetIsDeleted() || person->GetImaginary()) continue;
    // One of the three roles is enough; persons with none of them are not offered.
    if (!person->GetDeveloper() && !person->GetManager() && !person->GetAdmin()) continue;
    persons.push_back(person);
  }
  // Ordered by last name, then first name, by the rules of the user's locale, although the entries
  // show the first name first. Persons with equal names keep their registry order.
  std::stable_sort(persons.begin(), persons.end(), [](const auto& a, const auto& b) {
    const int byLast = QString::localeAwareCompare(QString::fromStdString(a->GetLastName()),
                                                   QString::fromStdString(b->GetLastName()));
    if (byLast != 0) return byLast < 0;
    return QString::localeAwareCompare(QString::fromStdString(a->GetFirstName()),
                                       QString::fromStdString(b->GetFirstName())) < 0;
  });
  for (const auto& person : persons) {
    AddCheckItem(PersonName(*person));
    ListBox->item(ListBox->count() - 1)->setData(Qt::UserRole, person->GetPersonID());
  }
  // Kept in exactly the order of the rows just added, since OnChangeHandler pairs the two by
  // index. Adding, removing or sorting rows later would need the same change here.
  persons_ = std::move(persons);
}

void TNorvaneProjectDialogDeputyManagerElement::ShowList() {
  ClickToSelectRect->hide();
  ErrorFrame->show();
  TextLabel->setBuddy(ListBox);
  ListBox->setFocus(Qt::MouseFocusReason);
  // Has to follow the showing of the frame: the handler leaves the count out of the caption while
  // the frame is hidden.
  OnChangeHandler();
}

void TNorvaneProjectDialogDeputyManagerElement::Restore() {
  const std::vector<int32_t> deputies = Prj->GetDeputyAdministrators();
  for (int i = 0; i < ListBox->count(); ++i) {
    QListWidgetItem* item = ListBox->item(i);
    const bool ticked = std::find(deputies.begin(), deputies.end(), item->data(Qt::UserRole).toInt()) != deputies.end();
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
  // Each changed tick already runs the handler through itemChanged. This call covers the case
  // where no tick changed, so that stars and caption are still set.
  OnChangeHandler();
}

// Builds the list anew from the ticked rows, markers first and then persons in list order. An id
// that has no row is not carried over, and persons starred only through a group are not written.
void TNorvaneProjectDialogDeputyManagerElement::Apply() {
  std::vector<int32_t> deputies;
  for (int i = 0; i < ListBox->count(); ++i) {
    if (ListBox->item(i)->checkState() == Qt::Checked) deputies.push_back(ListBox->item(i)->data(Qt::UserRole).toInt());
  }
  Prj->SetDeputyAdministrators(deputies);
}

void TNorvaneProjectDialogDeputyManagerElement::OnChangeHandler() {
  auto ticked = [this](int row) { return ListBox->item(row)->checkState() == Qt::Checked; };
  const bool managers = ticked(0);
  const bool developers = ticked(1);
  const bool regularDevelopers = ticked(2);
  qsizetype marked = 0;
  // Changing an entry's text emits itemChanged too, which would call this handler again without
  // end. Only the list widget's own signals are blocked; its model still tells the view to
  // repaint.
  const QSignalBlocker blocker(ListBox);
  for (size_t i = 0; i < persons_.size(); ++i) {
    const int row = static_cast<int>(i) + 3;
    const INorvanePersonsItem& person = *persons_[i];
    // The conditions are joined, so a person covered by several ticks counts once. With "All
    // Managers" ticked, two managers listed and one developer ticked individually, the count is 3;
    // ticking one of those managers as well leaves it at 3.
    const bool star = ticked(row) || (managers && person.GetManager()) || (developers && person.GetDeveloper()) ||
                      (regularDevelopers && person.GetDeveloper() && person.GetRegular());
    if (star) ++marked;
    // The text is rebuilt from the name each time, so stars neither pile up nor stay behind after
    // a tick is removed.
    ListBox->item(row)->setText((star ? kDeputyStar : QString()) + PersonName(person));
  }
  // Asks isHidden, not isVisible: before the dialog is on screen isVisible is false even for a
  // frame that will be shown, and the count would be missing.
  TextLabel->setText(ErrorFrame->isHidden() ? kDeputyCaption : CountedDeputyCaption(marked));
}

}  // namespace quillon
