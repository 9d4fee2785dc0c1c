/*
 * Turns the categories, hour costs or work types of a template file into rows with check boxes and
 * writes the checked ones into the registry. One list handles one kind, fixed at construction.
 * Fill builds the rows, lets each look up its database counterpart, which decides its status, and
 * then sorts them; that order is also the order of the import. ExecuteImport walks the checked
 * rows, creates or updates registry items, evaluates the written rows again and saves once at the
 * end. Ticks reach ChangeHandler, which keeps sub work types and their roots consistent and
 * refreshes the count and the button.
 */
#include "settings/TImportTemplateSettingsList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/templates/TTemplateFileData.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/MessageService.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {

namespace {

constexpr int kRowHeight = 20;

// What a row shows for one import status. Checked is just the starting choice, while a false
// Enabled fixes the box, so an unchecked row of that status stays out of the import.
struct TStatusLook {
  const char* Caption;
  const char* CheckHint;
  void (*SetIcon)(TNorvanePathIcon*);
  bool Checked;
  bool Enabled;
};

// The status value is the array index, so the entries must stand in the order of the enum's
// values. New items start checked; updates start unchecked, so existing data is overwritten only
// after a tick.
const TStatusLook& LookOf(TImportTemplate_ItemImportStatus Status) {
  static const TStatusLook looks[] = {
      {"New item will be added", "Check to include in import", &SetAddIcon, true, true},
      {"Existing item with same name will be updated", "Check to update from template", &SetSwapIcon, false, true},
      {"Item already exists in the database", "The item already exists in the database", &SetEqualsIcon, false, false},
  };
  return looks[static_cast<int>(Status)];
}

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Names compare by their UTF-16 code units, upper case before lower case.
bool NameLess(const std::string& A, const std::string& B) { return Q(A) < Q(B); }

// The work-type order: each root followed by its sub work types, alphabetically at both levels.
bool WorkTypeRowLess(const TImportWorkTypeListItem& a, const TImportWorkTypeListItem& b) {
  const auto& A = *a.TemplateItem;
  const auto& B = *b.TemplateItem;
  const auto parentName = [](const TImportWorkTypeListItem& row) {
    return row.TemplateItemParent ? row.TemplateItemParent->GetWorkTypeName() : std::string();
  };
  // Only a positive parent id makes a sub work type here; 0 and negative ids count as roots.
  const bool aSub = A.GetParent() > 0;
  const bool bSub = B.GetParent() > 0;
  if (!aSub && !bSub) return NameLess(A.GetWorkTypeName(), B.GetWorkTypeName());
  if (aSub && bSub) {
    if (A.GetParent() == B.GetParent()) return NameLess(A.GetWorkTypeName(), B.GetWorkTypeName());
    // Subs of different roots compare by their roots' names, not their own: with roots Build and
    // Design, the sub Weld of Build comes before the sub Draft of Design.
    return NameLess(parentName(a), parentName(b));
  }
  if (aSub) {
    // The root is recognised by pointer, which works because Fill takes the parent from the same
    // items the rows are made of.
    if (a.TemplateItemParent == b.TemplateItem) return false;
    return NameLess(parentName(a), B.GetWorkTypeName());
  }
  // This case needs its own answer: comparing the root's name with itself gives false both ways,
  // and a sub that precedes its root in the file would then not move behind it.
  if (b.TemplateItemParent == a.TemplateItem) return true;
  return NameLess(A.GetWorkTypeName(), parentName(b));
}

// A service login passes without a user; otherwise there must be a current user who is an
// administrator.
bool MayImportSettings() {
  if (IsServiceLogin()) return true;
  const auto user = GetCurrentUser();
  return user && user->GetAdmin();
}

}  // namespace

// --- rows ---

TImportSettingsListItem::TImportSettingsListItem(QWidget* Parent) : QWidget(Parent) {
  setFixedHeight(kRowHeight);
  cbImport = new QCheckBox(this);
  cbImport->setObjectName(QStringLiteral("cbImport"));
  cbImport->setGeometry(6, 0, 40, kRowHeight);
  cbImport->setChecked(true);
  rIconBG = new QWidget(this);
  rIconBG->setObjectName(QStringLiteral("rIconBG"));
  rIconBG->setGeometry(46, 1, 16, 16);
  rIconBG->setAutoFillBackground(true);
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  QPalette palette = rIconBG->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(style.ColorQZK_BG));
  rIconBG->setPalette(palette);
  IconShape = new TNorvanePathIcon(rIconBG);
  IconShape->setObjectName(QStringLiteral("IconShape"));
  IconShape->setGeometry(0, 0, 16, 16);
  // Mouse events go through to rIconBG, which carries the status tool tip.
  IconShape->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetAddIcon(IconShape);
}

// Without AutoSize, Width is exact and longer text is cut off; with it, Width is the minimum. For
// a Width of 120, a text needing 90 gets 120 and one needing 300 gets 300.
QLabel* TImportSettingsListItem::AddLabel(const QString& Name, const QString& Text, int X, int Width, bool AutoSize) {
  auto* label = new QLabel(this);
  label->setObjectName(Name);
  // Names and descriptions come from a file: shown as they are, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(Text);
  label->setWordWrap(false);
  if (AutoSize) {
    label->move(X, 0);
    label->setMinimumWidth(Width);
    label->adjustSize();
    // adjustSize picks a height of its own, so the row height is put back here.
    label->resize(std::max(Width, label->width()), kRowHeight);
  } else {
    label->setGeometry(X, 0, Width, kRowHeight);
  }
  return label;
}

// Sets the box to the default of the status and so drops an earlier tick. With a handler attached
// this could fire it, which is why AddRow evaluates the status before attaching and ExecuteImport
// after detaching.
void TImportSettingsListItem::ShowStatus() {
  const TStatusLook& look = LookOf(ItemImportStatus);
  look.SetIcon(IconShape);
  rIconBG->setToolTip(QString::fromLatin1(look.Caption));
  cbImport->setToolTip(QString::fromLatin1(look.CheckHint));
  cbImport->setChecked(look.Checked);
  cbImport->setEnabled(look.Enabled);
}

void TImportSettingsListItem::SetChangeHandler(TImportTemplate_ChangeHandler Handler) {
  // Cutting the old connection first keeps a single one, however often a handler is set; two would
  // run the handler twice per toggle. An empty handler leaves the row detached.
  DetachChangeHandler();
  handler_ = std::move(Handler);
  if (!handler_) return;
  connect(cbImport, &QCheckBox::toggled, this, [this] {
    if (handler_) handler_(cbImport);
  });
  handlerConnected_ = true;
}

void TImportSettingsListItem::DetachChangeHandler() {
  // The null slot argument drops every connection from toggled to this row, the lambda included,
  // since it was connected with this row as its context. The stored handler_ itself is kept.
  disconnect(cbImport, &QCheckBox::toggled, this, nullptr);
  handlerConnected_ = false;
}

TImportCategoryListItem::TImportCategoryListItem(std::shared_ptr<INorvaneCategoryItem> Item, QWidget* Parent)
    : TImportSettingsListItem(Parent), TemplateItem(std::move(Item)) {
  lName = AddLabel(QStringLiteral("lName"), Q(TemplateItem->GetCategoryName()), 80, 180, false);
  lDesctription = AddLabel(QStringLiteral("lDesctription"), Q(TemplateItem->GetDescription()), 260, 120, true);
}

// The first category that is not deleted and has exactly the same name is the counterpart. None
// means new, a different description means update, an equal one means it exists. The sort order is
// not compared, so a category differing only there counts as existing.
void TImportCategoryListItem::UpdateEquivalentDBItem(const INorvaneModelStore& Registry) {
  // Reset first, so that a repeated evaluation does not hold on to an item that has since been
  // deleted or renamed.
  EquivalentDBItem.reset();
  for (const auto& row : Registry.GetCategoryList())
    if (row && !row->GetIsDeleted() && row->GetCategoryName() == TemplateItem->GetCategoryName()) {
      EquivalentDBItem = row;
      break;
    }
  ItemImportStatus = !EquivalentDBItem ? ITIIS_NEW
                     : EquivalentDBItem->GetDescription() != TemplateItem->GetDescription() ? ITIIS_UPDATE
                                                                                            : ITIIS_EXISTS;
  ShowStatus();
}

TImportHourCostListItem::TImportHourCostListItem(std::shared_ptr<INorvaneHourCostItem> Item, QWidget* Parent)
    : TImportSettingsListItem(Parent), TemplateItem(std::move(Item)) {
  lCost = AddLabel(QStringLiteral("lCost"),
                   Q(FormatCurrencyValue(false, static_cast<float>(TemplateItem->GetHourCost()))), 80, 100, false);
  lDesignation = AddLabel(QStringLiteral("lDesignation"), Q(TemplateItem->GetCostCategory()), 180, 120, true);
}

// The cost category is the key and the hour cost the compared value: a template entry Senior at 90
// against a stored Senior at 80 is an update, and without a stored Senior it is new. The
// comparison uses the items' own values, not the float made for the label.
void TImportHourCostListItem::UpdateEquivalentDBItem(const INorvaneModelStore& Registry) {
  EquivalentDBItem.reset();
  for (const auto& row : Registry.GetHourCostList())
    if (row && !row->GetIsDeleted() && row->GetCostCategory() == TemplateItem->GetCostCategory()) {
      EquivalentDBItem = row;
      break;
    }
  ItemImportStatus = !EquivalentDBItem ? ITIIS_NEW
                     : EquivalentDBItem->GetHourCost() != TemplateItem->GetHourCost() ? ITIIS_UPDATE
                                                                                      : ITIIS_EXISTS;
  ShowStatus();
}

TImportWorkTypeListItem::TImportWorkTypeListItem(std::shared_ptr<INorvaneWorkTypeItem> Item,
                                                 std::shared_ptr<INorvaneWorkTypeItem> Parent, QWidget* ParentWidget)
    : TImportSettingsListItem(ParentWidget), TemplateItem(std::move(Item)), TemplateItemParent(std::move(Parent)) {
  // Subs are indented by 20 and 20 narrower, so both kinds end where the description starts: 80 +
  // 200 and 100 + 180 are both 280.
  const bool sub = TemplateItem->GetParent() > 0;
  lName = AddLabel(QStringLiteral("lName"), Q(TemplateItem->GetWorkTypeName()), sub ? 100 : 80, sub ? 180 : 200, false);
  lDescription = AddLabel(QStringLiteral("lDescription"), Q(TemplateItem->GetDescription()), 280, 120, true);
}

// Answers the first item with the id, skipping null entries, or null when none has it. Fill passes
// the file's items, so the ids there are the template's own and say nothing about database ids.
std::shared_ptr<INorvaneWorkTypeItem> TImportWorkTypeListItem::FindID(
    int32_t Id, const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& Items) {
  for (const auto& item : Items)
    if (item && item->GetWorkTypeId() == Id) return item;
  return nullptr;
}

// The name alone does not identify a work type, because the same sub name can stand under several
// roots; the position in the tree is compared as well.
void TImportWorkTypeListItem::UpdateEquivalentDBItem(const INorvaneModelStore& Registry) {
  EquivalentDBItem.reset();
  for (const auto& row : Registry.GetWorkTypeList()) {
    if (!row || row->GetIsDeleted() || row->GetWorkTypeName() != TemplateItem->GetWorkTypeName()) continue;
    // The stored row's parent selects the rule: a negative one matches by name alone, 0 needs a
    // template root, and a positive one needs both parents to be found with equal names. A stored
    // Review under Design therefore does not match a template Review under Build, which is new
    // unless another row fits.
    bool matches = row->GetParent() < 0;
    if (row->GetParent() > 0) {
      const auto dbParent = Registry.GetWorkTypeItem(row->GetParent());
      matches = dbParent && TemplateItemParent && dbParent->GetWorkTypeName() == TemplateItemParent->GetWorkTypeName();
    } else if (row->GetParent() == 0) {
      matches = TemplateItem->GetParent() == 0;
    }
    if (matches) {
      EquivalentDBItem = row;
      break;
    }
  }
  ItemImportStatus = !EquivalentDBItem ? ITIIS_NEW
                     : EquivalentDBItem->GetDescription() != TemplateItem->GetDescription() ? ITIIS_UPDATE
                                                                                            : ITIIS_EXISTS;
  ShowStatus();
}

// --- the list ---

TImportTemplateSettingsList::TImportTemplateSettingsList(TNorvaneExportTemplateDialog_SettingType Kind,
                                                         INorvaneDataStore& Registry, QWidget* Parent)
    : QWidget(Parent), kind_(Kind), registry_(Registry) {
  auto* root = new QVBoxLayout(this);
  auto* header = new QWidget(this);
  header->setFixedHeight(kRowHeight);
  struct THeader {
    const char* Text;
    int Width;
  };
  // The widths must agree with the fixed label positions in the row constructors: for categories
  // 40 + 40 + 180 puts the Description heading at 260, where the rows place that label.
  std::vector<THeader> headers;
  switch (kind_) {
    case NETD_Categories: headers = {{"Import", 40}, {"Status", 40}, {"Name", 180}, {"Description", 120}}; break;
    case NETD_HourCosts: headers = {{"Import", 40}, {"Status", 40}, {"Cost", 100}, {"Designation", 120}}; break;
    case NETD_WorkTypes: headers = {{"Import", 40}, {"Status", 40}, {"Name", 200}, {"Description", 120}}; break;
  }
  int x = 0;
  for (const auto& h : headers) {
    auto* label = new QLabel(QString::fromLatin1(h.Text), header);
    label->setGeometry(x, 0, h.Width, kRowHeight);
    x += h.Width;
  }
  root->addWidget(header);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  body_ = new QWidget(scroll);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(2);
  // The stretch stays the last layout item and takes the spare height, so a few rows stand
  // together at the top instead of spreading out.
  bodyLayout_->addStretch(1);
  scroll->setWidget(body_);
  root->addWidget(scroll, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("lSelection"));
  bottom->addWidget(info_);
  import_ = new QPushButton(this);
  import_->setObjectName(QStringLiteral("bImport"));
  import_->setToolTip(QStringLiteral("Execute import without closing dialog"));
  import_->setMinimumWidth(160);
  // An auto-default button in a dialog can be pressed by the Enter key, which would start an
  // import unasked.
  import_->setAutoDefault(false);
  bottom->addWidget(import_);
  root->addLayout(bottom);
  mayImport_ = MayImportSettings();
  connect(import_, &QPushButton::clicked, this, [this] {
    QString error;
    bool imported = false;
    // A refusal comes back as false with a message, a failing row as an exception. Exceptions must
    // not travel through Qt's event loop, so the standard ones become the message here, and both
    // ways end in the same message box.
    try {
      imported = ExecuteImport(error);
    } catch (const std::exception& e) {
      error = QString::fromStdString(e.what());
    }
    if (imported) {
      if (OnImported) OnImported();
    } else if (!error.isEmpty()) {
      ShowOkMessage(TQuillonMessageKind::Error, error, this);
    }
  });
  UpdateSelectionInfo();
}

// This steers the button and the first test in ExecuteImport, which also asks MayImportSettings
// itself; passing true does not give the right to someone who lacks it.
void TImportTemplateSettingsList::SetMayImport(bool May) {
  mayImport_ = May;
  UpdateSelectionInfo();
}

void TImportTemplateSettingsList::Clear() {
  // Deleting a child widget also takes it out of its parent and layout, so only the plain pointers
  // in rows_ are left to drop.
  for (auto* row : rows_) delete row;
  rows_.clear();
}

void TImportTemplateSettingsList::AddRow(TImportSettingsListItem* Row) {
  // The status (and so the check box) is decided before the handler is attached: filling fires nothing.
  Row->UpdateEquivalentDBItem(registry_);
  Row->SetChangeHandler(Handler());
  rows_.push_back(Row);
}

// The function holds a plain pointer to this list and must not outlive it. The rows that store it
// are children of body_, which belongs to the list.
TImportTemplate_ChangeHandler TImportTemplateSettingsList::Handler() {
  return [this](QCheckBox* box) { ChangeHandler(box); };
}

void TImportTemplateSettingsList::Fill(const TTemplateFileData& File) {
  Clear();
  // Tells a file without this section from one whose section is empty: the first shows the "No ...
  // in template" text, the second a count of 0. The button is disabled in both cases.
  hasSection_ = false;
  switch (kind_) {
    case NETD_Categories:
      if (File.Categories) {
        hasSection_ = true;
        for (const auto& item : File.Categories->CategoryItems) AddRow(new TImportCategoryListItem(item, body_));
      }
      break;
    case NETD_HourCosts:
      if (File.HourCosts) {
        hasSection_ = true;
        for (const auto& item : File.HourCosts->HourCostItems) AddRow(new TImportHourCostListItem(item, body_));
      }
      break;
    case NETD_WorkTypes:
      if (File.WorkTypes) {
        hasSection_ = true;
        const auto& items = File.WorkTypes->WorkTypeItems;
        for (const auto& item : items) {
          // Searching the whole section lets a sub stand before its root in the file. The result
          // is null for a root and for an id the section does not contain.
          const auto parent = item->GetParent() > 0 ? TImportWorkTypeListItem::FindID(item->GetParent(), items) : nullptr;
          AddRow(new TImportWorkTypeListItem(item, parent, body_));
        }
      }
      break;
  }
  // Sorting must come before the widgets enter the layout, which follows rows_. ExecuteImport uses
  // the same order and needs a new root ahead of its subs.
  Sort();
  // The position count() - 1 is that of the closing stretch, so each row lands just above it: the
  // first goes to 0, the second to 1.
  for (auto* row : rows_) bodyLayout_->insertWidget(bodyLayout_->count() - 1, row);
  UpdateSelectionInfo();
}

void TImportTemplateSettingsList::Sort() {
  switch (kind_) {
    case NETD_Categories:
      // The stable sort keeps the file's order among categories with equal sort orders.
      std::stable_sort(rows_.begin(), rows_.end(), [](auto* a, auto* b) {
        return static_cast<TImportCategoryListItem*>(a)->TemplateItem->GetSortOrder() <
               static_cast<TImportCategoryListItem*>(b)->TemplateItem->GetSortOrder();
      });
      break;
    case NETD_HourCosts:
      std::stable_sort(rows_.begin(), rows_.end(), [](auto* a, auto* b) {
        return static_cast<TImportHourCostListItem*>(a)->TemplateItem->GetHourCost() <
               static_cast<TImportHourCostListItem*>(b)->TemplateItem->GetHourCost();
      });
      break;
    case NETD_WorkTypes:
      // The order is not a strict weak one across different parents, so a plain insertion sort keeps
      // each row's place deterministic.
      for (size_t i = 1; i < rows_.size(); ++i)
        for (size_t j = i; j > 0 && WorkTypeRowLess(*static_cast<TImportWorkTypeListItem*>(rows_[j]),
                                                    *static_cast<TImportWorkTypeListItem*>(rows_[j - 1]));
             --j)
          std::swap(rows_[j], rows_[j - 1]);
      break;
  }
}

int32_t TImportTemplateSettingsList::CheckedCount() const {
  return static_cast<int32_t>(std::count_if(rows_.begin(), rows_.end(), [](auto* row) { return row->cbImport->isChecked(); }));
}

// A new sub can only be created under a root that is stored or created with it, so ticks are
// passed between the two. setChecked enters this method again for the other row, but emits nothing
// when the box already has that state, so the nesting ends.
void TImportTemplateSettingsList::ChangeHandler(QCheckBox* Box) {
  if (kind_ == NETD_WorkTypes) {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [Box](auto* row) { return row->cbImport == Box; });
    if (found != rows_.end()) {
      const auto* row = static_cast<TImportWorkTypeListItem*>(*found);
      const int32_t parent = row->TemplateItem->GetParent();
      const int32_t id = row->TemplateItem->GetWorkTypeId();
      if (parent > 0 && Box->isChecked()) {
        // Only a new parent is ticked along. One with a database row can take the sub as it is,
        // and ticking an update would overwrite its description without being asked.
        for (auto* other : rows_)
          if (static_cast<TImportWorkTypeListItem*>(other)->TemplateItem->GetWorkTypeId() == parent &&
              other->ItemImportStatus == ITIIS_NEW)
            other->cbImport->setChecked(true);
      } else if (parent == 0 && !Box->isChecked() && row->ItemImportStatus == ITIIS_NEW) {
        // Without their new root these subs would have no parent to be created under. A root that
        // is already stored leaves its subs as they are.
        for (auto* other : rows_)
          if (static_cast<TImportWorkTypeListItem*>(other)->TemplateItem->GetParent() == id)
            other->cbImport->setChecked(false);
      }
    }
  }
  UpdateSelectionInfo();
}

// Needs info_ and import_, so the constructor calls it last; it also gives the button its caption.
void TImportTemplateSettingsList::UpdateSelectionInfo() {
  const int32_t count = CheckedCount();
  switch (kind_) {
    case NETD_Categories:
      import_->setText(QStringLiteral("Import Categories"));
      info_->setText(hasSection_ ? QString::number(count) + QStringLiteral(" Categories selected")
                                 : QStringLiteral("No categories in template"));
      break;
    case NETD_WorkTypes:
      import_->setText(QStringLiteral("Import Work Types"));
      info_->setText(hasSection_ ? QString::number(count) + QStringLiteral(" Work types selected")
                                 : QStringLiteral("No work types in template"));
      break;
    case NETD_HourCosts:
      import_->setText(QStringLiteral("Import Hour Costs"));
      info_->setText(hasSection_ ? QString::number(count) + QStringLiteral(" Hour costs selected")
                                 : QStringLiteral("No hour costs in template"));
      break;
  }
  import_->setEnabled(mayImport_ && hasSection_ && count >= 1);
}

// Tests the parent lookup before the first row is written, so a missing parent stops the import
// with nothing created. Take a new root 5 followed by a new checked sub 8 with parent 5: if 5 is
// checked, it enters available and 8 passes; if 5 is unchecked, 8 ends in the template error.
bool TImportTemplateSettingsList::CheckWorkTypeParents(QString& Error) const {
  // Which template ids will have a database row by the time their sub work types are created:
  // rows that have one, and checked new rows earlier in the list.
  std::vector<int32_t> available;
  for (auto* r : rows_) {
    const auto* row = static_cast<const TImportWorkTypeListItem*>(r);
    const bool checked = row->cbImport->isChecked();
    if (checked && row->ItemImportStatus == ITIIS_NEW && row->TemplateItemParent) {
      const int32_t parent = row->TemplateItem->GetParent();
      // The last row with the parent's id decides, as the import itself looks it up.
      const TImportWorkTypeListItem* parentRow = nullptr;
      for (auto* p : rows_)
        if (static_cast<const TImportWorkTypeListItem*>(p)->TemplateItem->GetWorkTypeId() == parent)
          parentRow = static_cast<const TImportWorkTypeListItem*>(p);
      // For a new parent a tick is not enough: it must also stand earlier in the list, because its
      // database item does not exist before its own turn.
      const bool hasParent = parentRow && (parentRow->EquivalentDBItem ||
                                           std::find(available.begin(), available.end(), parent) != available.end());
      if (!hasParent) {
        Error = QStringLiteral("Template error");
        return false;
      }
    }
    // Added after the row's own test, so a new entry that names itself as its parent is refused.
    if (row->EquivalentDBItem || (checked && row->ItemImportStatus == ITIIS_NEW))
      available.push_back(row->TemplateItem->GetWorkTypeId());
  }
  return true;
}

// Answers true once the checked rows are written and saved, and false with Error set when the
// import is refused or the save fails. An exception from a row is passed on to the caller, but
// only after the save.
bool TImportTemplateSettingsList::ExecuteImport(QString& Error) {
  Error.clear();
  // The right is asked again here, since the login may have changed after the constructor stored
  // mayImport_.
  if (!mayImport_ || !MayImportSettings()) {
    Error = QStringLiteral("Only an administrator may import settings.");
    return false;
  }
  if (kind_ == NETD_WorkTypes && !CheckWorkTypeParents(Error)) return false;

  int32_t nextSortOrder = 0;
  if (kind_ == NETD_Categories) {
    // Finds the category after which new ones are numbered; one that is not deleted beats a
    // deleted one whatever their orders. With live orders 3 and 7 and a deleted 12, numbering
    // starts at 8; with only the deleted 12 it starts at 13, and with no categories at 0.
    std::shared_ptr<INorvaneCategoryItem> greatest;
    for (const auto& c : registry_.GetCategoryList()) {
      if (!c) continue;
      if (!greatest || (greatest->GetIsDeleted() && !c->GetIsDeleted()) ||
          (greatest->GetIsDeleted() == c->GetIsDeleted() && c->GetSortOrder() > greatest->GetSortOrder()))
        greatest = c;
    }
    if (greatest) nextSortOrder = greatest->GetSortOrder() + 1;
  }

  // Whatever happens to a later row, what was created and changed is saved; every row gets its
  // handler back.
  std::exception_ptr failure;
  for (auto* row : rows_) {
    if (!row->cbImport->isChecked()) continue;
    // The evaluation after the write changes the check box, which would otherwise run
    // ChangeHandler in the middle of this loop.
    row->DetachChangeHandler();
    try {
      switch (kind_) {
        case NETD_Categories: {
          auto* r = static_cast<TImportCategoryListItem*>(row);
          if (r->ItemImportStatus == ITIIS_NEW) {
            r->EquivalentDBItem = registry_.NewCategoryItem(r->TemplateItem->GetCategoryName());
            // Rows run in the template's sort order, so new categories keep that order among
            // themselves: the first gets 8, the next 9.
            r->EquivalentDBItem->SetSortOrder(nextSortOrder++);
          }
          // Serves new and updated rows alike; an updated category keeps its own sort order.
          if (r->EquivalentDBItem) r->EquivalentDBItem->SetDescription(r->TemplateItem->GetDescription());
          break;
        }
        case NETD_HourCosts: {
          auto* r = static_cast<TImportHourCostListItem*>(row);
          if (r->ItemImportStatus == ITIIS_NEW) {
            r->EquivalentDBItem = registry_.NewHourCostItem();
            // Must be set before the row is evaluated again, because that lookup finds the item by
            // its cost category.
            r->EquivalentDBItem->SetCostCategory(r->TemplateItem->GetCostCategory());
          }
          if (r->EquivalentDBItem) r->EquivalentDBItem->SetHourCost(r->TemplateItem->GetHourCost());
          break;
        }
        case NETD_WorkTypes: {
          auto* r = static_cast<TImportWorkTypeListItem*>(row);
          if (r->ItemImportStatus == ITIIS_NEW) {
            r->EquivalentDBItemParent.reset();
            if (r->TemplateItemParent) {
              // There is no break, so the last row with the id decides, by the same rule as in
              // CheckWorkTypeParents. A parent created earlier in this loop already holds its
              // database item.
              for (auto* p : rows_) {
                auto* candidate = static_cast<TImportWorkTypeListItem*>(p);
                if (candidate->TemplateItem->GetWorkTypeId() == r->TemplateItem->GetParent())
                  r->EquivalentDBItemParent = candidate->EquivalentDBItem;
              }
              // Catches a parent that passed the check beforehand but has no database item now, so
              // the sub is not created as a root.
              if (!r->EquivalentDBItemParent) throw std::runtime_error("Template error");
            }
            r->EquivalentDBItem = registry_.NewWorkTypeItem(r->TemplateItem->GetWorkTypeName(), r->EquivalentDBItemParent);
          }
          if (r->EquivalentDBItem) r->EquivalentDBItem->SetDescription(r->TemplateItem->GetDescription());
          break;
        }
      }
      // Finds the written item in the registry, which normally turns the row into an existing one,
      // unchecked and disabled, so another click does not create it twice.
      row->UpdateEquivalentDBItem(registry_);
    } catch (...) {
      failure = std::current_exception();
    }
    row->SetChangeHandler(Handler());
    // The first failure ends the loop; later rows keep their ticks and can be imported by another
    // click.
    if (failure) break;
  }
  const bool saved = registry_.SaveToStorageBlocking();
  UpdateSelectionInfo();
  // A row's exception goes before a failed save, so its message is the one reported, and the event
  // log and refresh calls below are skipped.
  if (failure) std::rethrow_exception(failure);
  if (!saved) {
    Error = QStringLiteral("The imported settings could not be saved.");
    return false;
  }

  // Reached only after a successful save, so the callbacks below run when the new data is already
  // stored. For categories the global state is set first, so it is in place when the callback
  // runs.
  UIEventLog().LogUIEvent(QVUIE_SettingsTemplateImport);
  switch (kind_) {
    case NETD_Categories:
      SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
      CallGlobalCallback("CategoriesSettingsFrame.RefreshCallback", 1);
      break;
    case NETD_HourCosts: CallGlobalCallback("HourCostFrame.RefreshCallback", 1); break;
    case NETD_WorkTypes: CallGlobalCallback("WorkTypeSettingsFrame.Refresh", 0); break;
  }
  return true;
}

}  // namespace quillon
