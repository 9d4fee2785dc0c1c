/*
 * Shows the work types as a two-level tree with boxes to rename and describe the selected one, and
 * buttons to add, delete, export and import. Populate hands over the store and has to come first;
 * the handlers do nothing without it. The tree is built from directory_, while the boxes edit
 * activeWorkType_, the store item of the selected row. Edits are saved when a box is left or just
 * before the selection moves on, so activeWorkType_ must keep matching the text in the boxes.
 * Structural changes go through Refresh, which rebuilds the tree and selects a row again by its
 * id.
 */
#include "settings/worktypes/TQuillonWorkTypeSettingsFrame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>

#include "core/GlobalCallbacks.h"
#include "core/LogPrint.h"
#include "dialogs/activity/TQuillon_WorkTypeDialogFrame_Directory.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/data/SettingsRights.h"
#include "settings/page/SettingsTabParts.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

const char* const kWorkTypeRefreshName = "WorkTypeSettingsFrame.Refresh";
constexpr int kMaxDescription = 4000;
constexpr int kWorkTypeTagRole = Qt::UserRole;

// Without an item the tag is 0, which Refresh reads as "keep the current selection".
int32_t WorkTypeTagOf(const QTreeWidgetItem* Item) { return Item != nullptr ? Item->data(0, kWorkTypeTagRole).toInt() : 0; }

}  // namespace

TQuillonWorkTypeSettingsFrame::TQuillonWorkTypeSettingsFrame(TSettingsPageServices Services, QWidget* Parent)
    : QWidget(Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonWorkTypeSettingsFrame"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(18);

  auto* left = new QVBoxLayout;
  // Has to run before the connects below, which use the two buttons.
  left->addLayout(MakeSettingsListHeaderRow(this, QStringLiteral("Defined work types"), rExportButton, rImportButton));

  auto* columns = new QHBoxLayout;
  auto* treeColumn = new QVBoxLayout;
  treeColumn->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Work type hierarchy")));
  tvWorkTypes = new QTreeWidget(this);
  tvWorkTypes->setObjectName(QStringLiteral("tvWorkTypes"));
  tvWorkTypes->setHeaderHidden(true);
  tvWorkTypes->setFixedWidth(250);
  // The tree's Delete key is handled in eventFilter.
  tvWorkTypes->installEventFilter(this);
  treeColumn->addWidget(tvWorkTypes, 1);
  columns->addLayout(treeColumn);

  auto* panelColumn = new QVBoxLayout;
  panelColumn->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Edit work type")));
  pEditPanel = new QWidget(this);
  pEditPanel->setObjectName(QStringLiteral("pEditPanel"));
  auto* panel = new QVBoxLayout(pEditPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(new QLabel(QStringLiteral("Name"), pEditPanel));
  eName = new QLineEdit(pEditPanel);
  eName->setObjectName(QStringLiteral("eName"));
  panel->addWidget(eName);
  panel->addWidget(new QLabel(QStringLiteral("Description"), pEditPanel));
  mDescription = new QPlainTextEdit(pEditPanel);
  mDescription->setObjectName(QStringLiteral("mDescription"));
  mDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mDescription->setMaximumHeight(140);
  // QPlainTextEdit has no editingFinished signal, so eventFilter watches for the loss of focus to
  // save the description.
  mDescription->installEventFilter(this);
  panel->addWidget(mDescription);
  bAddMain = new QPushButton(QStringLiteral("Add New Main Work Type"), pEditPanel);
  bAddMain->setObjectName(QStringLiteral("bAddMain"));
  bAddMain->setToolTip(QStringLiteral("Create new top level work type [CTRL + M]"));
  bAddDetail = new QPushButton(QStringLiteral("Add New Detailed Work Type"), pEditPanel);
  bAddDetail->setObjectName(QStringLiteral("bAddDetail"));
  bAddDetail->setToolTip(QStringLiteral("Create new sub level work type [CTRL + D]"));
  bDelete = new QPushButton(QStringLiteral("Delete Selected Work Type"), pEditPanel);
  bDelete->setObjectName(QStringLiteral("bDelete"));
  bDelete->setToolTip(QStringLiteral("Permanently delete selected work type replacing current uses"));
  for (QPushButton* b : {bAddMain, bAddDetail, bDelete}) panel->addWidget(b);
  panel->addStretch(1);
  panelColumn->addWidget(pEditPanel, 1);
  columns->addLayout(panelColumn, 1);
  left->addLayout(columns, 1);
  auto* leftBox = new QWidget(this);
  leftBox->setLayout(left);
  leftBox->setMaximumWidth(620);
  leftBox->setMinimumWidth(460);
  outer->addWidget(leftBox, 1);

  QScrollArea* info = MakeSettingsScrollColumn(this, "fvsInfoText", infoContent_);
  info->setMinimumWidth(240);
  info->setMaximumWidth(600);
  outer->addWidget(info, 1);
  outer->addStretch(0);

  connect(tvWorkTypes, &QTreeWidget::itemSelectionChanged, this, [this] { tvWorkTypesChange(); });
  connect(tvWorkTypes, &QTreeWidget::itemDoubleClicked, this, [this] { eName->setFocus(); });
  // editingFinished also comes when the box is left untouched; the modified flag keeps that from
  // causing a save.
  connect(eName, &QLineEdit::editingFinished, this, [this] {
    if (eName->isModified()) eNameChange();
  });
  // tvWorkTypesChange disables the box while it loads a text, so only changes made in the enabled
  // box count as edits.
  connect(mDescription, &QPlainTextEdit::textChanged, this, [this] {
    if (mDescription->isEnabled()) descriptionEdited_ = true;
  });
  connect(bAddMain, &QPushButton::clicked, this, [this] { bAddMainClick(); });
  connect(bAddDetail, &QPushButton::clicked, this, [this] { bAddDetailClick(); });
  connect(bDelete, &QPushButton::clicked, this, [this] { bDeleteClick(); });
  connect(rExportButton, &QToolButton::clicked, this, [this] { rExportButtonClick(); });
  connect(rImportButton, &QToolButton::clicked, this, [this] { rImportButtonClick(); });
}

TQuillonWorkTypeSettingsFrame::~TQuillonWorkTypeSettingsFrame() = default;

void TQuillonWorkTypeSettingsFrame::Populate(std::shared_ptr<INorvaneDataStore> DR,
                                             std::shared_ptr<TNorvaneProjectTree> APTree) {
  dr_ = std::move(DR);
  tree_ = std::move(APTree);
  // Dropped before the tree is rebuilt, so that tvWorkTypesChange below does not write leftover
  // box text to a type of the previous store.
  activeWorkType_.reset();
  if (!dr_) return;
  if (!directory_) directory_ = std::make_unique<TQuillon_WorkTypeDialogFrame_Directory>(*dr_);
  BuildTree();
  // BuildTree blocks the tree's signals, so the boxes are brought in line by hand. A fresh tree
  // has no selection: the boxes end up empty and, of the three buttons, only bAddMain is enabled.
  tvWorkTypesChange();
  const bool editable = MayChangeSettings();
  // A disabled panel keeps its children disabled whatever tvWorkTypesChange sets on them, so
  // selecting a row does not open the boxes to a viewer without the right.
  pEditPanel->setEnabled(editable);
  // Tried again on each Populate until it has succeeded once.
  if (!infoFilled_) infoFilled_ = RenderSettingsInfo(infoContent_, QStringLiteral("work_type_instructions_html"));
  rImportButton->setEnabled(editable);
  RegisterRefresh();
  isPopulated_ = true;
}

void TQuillonWorkTypeSettingsFrame::RegisterRefresh() {
  if (GlobalCallbackExists(kWorkTypeRefreshName)) return;
  // The callback is registered globally and can outlive this frame; the QPointer then turns it
  // into a no-op.
  QPointer<TQuillonWorkTypeSettingsFrame> self(this);
  RegisterGlobalCallback(kWorkTypeRefreshName, [self](int32_t Id) {
    if (self) self->Refresh(Id);
  });
}

// Fills the tree from directory_ in two passes: entries with parent 0 become top rows, and each
// collects the entries naming it as parent. With entries 3 (parent 0), 7 (parent 3) and 9 (parent
// 7), row 7 appears under 3 and 9 does not appear. The caller must set the selection and call
// tvWorkTypesChange afterwards, since clear() removes the old rows while signals are blocked.
void TQuillonWorkTypeSettingsFrame::BuildTree() {
  const QSignalBlocker block(tvWorkTypes);
  tvWorkTypes->setUpdatesEnabled(false);
  tvWorkTypes->clear();
  if (directory_) {
    for (const auto& main : directory_->Entries()) {
      if (main.ParentId != 0) continue;
      auto* top = new QTreeWidgetItem(tvWorkTypes, QStringList{main.Name});
      top->setToolTip(0, main.Description);
      top->setData(0, kWorkTypeTagRole, main.WorkTypeId);
      for (const auto& detail : directory_->Entries()) {
        if (detail.ParentId != main.WorkTypeId) continue;
        auto* child = new QTreeWidgetItem(top, QStringList{detail.Name});
        child->setToolTip(0, detail.Description);
        child->setData(0, kWorkTypeTagRole, detail.WorkTypeId);
      }
    }
  }
  tvWorkTypes->expandAll();
  tvWorkTypes->setUpdatesEnabled(true);
}

// Moves the boxes from one type to the next: commit, load, then set the buttons. It runs on the
// tree's selection signal and is called directly where that signal was blocked.
void TQuillonWorkTypeSettingsFrame::tvWorkTypesChange() {
  // A pending edit of the boxes belongs to the type shown so far: commit it first.
  if (activeWorkType_) {
    if (eName->isModified()) eNameChange();
    if (descriptionEdited_) mDescriptionChange();
  }
  // An edit that mDescriptionChange did not take, such as an emptied text, must not carry over to
  // the next type.
  descriptionEdited_ = false;
  QTreeWidgetItem* item = tvWorkTypes->currentItem();
  if (!tvWorkTypes->selectedItems().isEmpty() && item != nullptr && dr_) {
    activeWorkType_ = dr_->GetWorkTypeItem(WorkTypeTagOf(item));
    // Disabled while the texts are loaded, so that the textChanged handler does not take the new
    // description for an edit.
    eName->setEnabled(false);
    mDescription->setEnabled(false);
    eName->setText(activeWorkType_ ? QString::fromStdString(activeWorkType_->GetWorkTypeName()) : QString());
    mDescription->setPlainText(activeWorkType_ ? QString::fromStdString(activeWorkType_->GetDescription()) : QString());
    eName->setModified(false);
    eName->setEnabled(true);
    mDescription->setEnabled(true);
    bAddMain->setEnabled(true);
    bAddDetail->setEnabled(true);
    // A main type can be deleted only once it has no detail types left below it.
    bDelete->setEnabled(item->childCount() == 0);
  } else {
    activeWorkType_.reset();
    eName->setEnabled(false);
    mDescription->setEnabled(false);
    eName->clear();
    mDescription->clear();
    bAddMain->setEnabled(true);
    bAddDetail->setEnabled(false);
    bDelete->setEnabled(false);
  }
  descriptionEdited_ = false;
}

// Saves the name box to activeWorkType_ and renews the tree. An empty name is not stored; the type
// keeps its old one.
void TQuillonWorkTypeSettingsFrame::eNameChange() {
  // Cleared before anything else, because the message or the focus change below makes the box emit
  // editingFinished again, which would otherwise save a second time.
  eName->setModified(false);
  if (!dr_ || !activeWorkType_ || !eName->isEnabled() || tvWorkTypes->selectedItems().isEmpty()) return;
  if (!MayChangeSettings() || eName->text().isEmpty()) return;
  activeWorkType_->SetWorkTypeName(eName->text().toStdString());
  if (!dr_->SaveToStorageBlocking())
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The work type could not be saved."), this);
  UpdateTreeName();
  mDescription->setFocus();
}

void TQuillonWorkTypeSettingsFrame::mDescriptionChange() {
  // Cleared first, since a message box takes the focus and the resulting FocusOut would start
  // another save.
  descriptionEdited_ = false;
  if (!dr_ || !activeWorkType_ || !mDescription->isEnabled() || tvWorkTypes->selectedItems().isEmpty()) return;
  // Longer texts are cut for storage: of 4100 characters the first 4000 are kept, counted in
  // UTF-16 units.
  const QString text = mDescription->toPlainText().left(kMaxDescription);
  if (!MayChangeSettings() || text.isEmpty()) return;
  activeWorkType_->SetDescription(text.toStdString());
  if (!dr_->SaveToStorageBlocking())
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The work type could not be saved."), this);
  UpdateTreeName();
}

// Renews names and tooltips in place from the store instead of rebuilding, so the selection, and
// with it activeWorkType_, stays as it is. Rows whose type the store no longer returns keep their
// old text.
void TQuillonWorkTypeSettingsFrame::UpdateTreeName() {
  if (!dr_) return;
  tvWorkTypes->setUpdatesEnabled(false);
  std::function<void(QTreeWidgetItem*)> renew = [&](QTreeWidgetItem* item) {
    if (const auto type = dr_->GetWorkTypeItem(WorkTypeTagOf(item))) {
      item->setText(0, QString::fromStdString(type->GetWorkTypeName()));
      item->setToolTip(0, QString::fromStdString(type->GetDescription()));
    }
    for (int i = 0; i < item->childCount(); ++i) renew(item->child(i));
  };
  for (int i = 0; i < tvWorkTypes->topLevelItemCount(); ++i) renew(tvWorkTypes->topLevelItem(i));
  tvWorkTypes->setUpdatesEnabled(true);
}

// Shortcuts and the Delete key reach the click handlers without going through a button, so the
// button's state and the right are checked here again.
bool TQuillonWorkTypeSettingsFrame::Available(const QPushButton* Button) const {
  return Button->isEnabled() && pEditPanel->isEnabled() && MayChangeSettings();
}

// Creates a type under Parent, or a main type when Parent is null, then selects it with its
// placeholder name marked, ready to be typed over.
void TQuillonWorkTypeSettingsFrame::AddType(const std::shared_ptr<INorvaneWorkTypeItem>& Parent) {
  std::shared_ptr<INorvaneWorkTypeItem> created;
  try {
    created = dr_->NewWorkTypeItem("New Work Type", Parent);
  } catch (const std::exception& e) {
    LogPrint(std::string("New work type failed: ") + e.what(), LogPrintLevel_Error);
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The work type could not be created: %1").arg(QString::fromStdString(e.what())), this);
    return;
  }
  if (!created) return;
  Refresh(created->GetWorkTypeId());
  // Has to follow Refresh: committing a pending name there moves the focus to the description.
  QueueSettingsWork(this, [this] {
    eName->setFocus();
    eName->selectAll();
  });
}

void TQuillonWorkTypeSettingsFrame::bAddMainClick() {
  if (!dr_ || !Available(bAddMain)) return;
  AddType(nullptr);
}

void TQuillonWorkTypeSettingsFrame::bAddDetailClick() {
  if (!dr_ || !Available(bAddDetail) || tvWorkTypes->selectedItems().isEmpty()) return;
  const auto selected = dr_->GetWorkTypeItem(WorkTypeTagOf(tvWorkTypes->currentItem()));
  if (!selected) return;
  // The hierarchy keeps two levels: a detail type's sibling shares its parent.
  const auto parent = selected->GetParent() > 0 ? dr_->GetWorkTypeItem(selected->GetParent()) : selected;
  AddType(parent);
}

void TQuillonWorkTypeSettingsFrame::bDeleteClick() {
  if (!dr_ || !Available(bDelete) || tvWorkTypes->selectedItems().isEmpty()) return;
  const auto selected = dr_->GetWorkTypeItem(WorkTypeTagOf(tvWorkTypes->currentItem()));
  if (!selected) return;
  // The service does the deleting; this frame only hands over the type and the store.
  if (services_.DeleteWorkType) services_.DeleteWorkType(selected, dr_);
  // Also runs when nothing was deleted: the row is then found again by its id. If the type is
  // gone, no row matches and the boxes are emptied.
  Refresh(0);
}

// Rebuilds the tree from the store and selects WorkTypeId. With 0 it keeps the selected row; an id
// without a row leaves nothing selected.
void TQuillonWorkTypeSettingsFrame::Refresh(int32_t WorkTypeId) {
  if (!dr_) return;
  // Read before BuildTree, which destroys the row that holds the id.
  if (WorkTypeId == 0 && !tvWorkTypes->selectedItems().isEmpty()) WorkTypeId = WorkTypeTagOf(tvWorkTypes->currentItem());
  // The boxes' pending edits belong to the old selection.
  if (activeWorkType_) {
    if (eName->isModified()) eNameChange();
    if (descriptionEdited_) mDescriptionChange();
  }
  // Without this, tvWorkTypesChange at the end could write text still in the boxes to the old type
  // while another row is already selected.
  activeWorkType_.reset();
  directory_ = std::make_unique<TQuillon_WorkTypeDialogFrame_Directory>(*dr_);
  BuildTree();
  QTreeWidgetItem* found = nullptr;
  std::function<void(QTreeWidgetItem*)> search = [&](QTreeWidgetItem* item) {
    if (found == nullptr && WorkTypeTagOf(item) == WorkTypeId) found = item;
    for (int i = 0; i < item->childCount() && found == nullptr; ++i) search(item->child(i));
  };
  for (int i = 0; i < tvWorkTypes->topLevelItemCount() && found == nullptr; ++i) search(tvWorkTypes->topLevelItem(i));
  {
    // Clearing and setting the selection would each signal a change; blocked, they lead to the
    // single call of tvWorkTypesChange below, made once the selection is final.
    const QSignalBlocker block(tvWorkTypes);
    tvWorkTypes->clearSelection();
    if (found != nullptr) {
      tvWorkTypes->setCurrentItem(found);
      found->setSelected(true);
    }
  }
  tvWorkTypesChange();
}

void TQuillonWorkTypeSettingsFrame::HandleShortCut(const QString& Text) {
  if (Text == QLatin1String("Ctrl+D")) {
    bAddDetailClick();
  } else if (Text == QLatin1String("Ctrl+M")) {
    bAddMainClick();
  } else if (Text == QLatin1String("Ctrl+N")) {
    // Ctrl+N adds on the level of the selected type: a sibling for a detail type, otherwise a main
    // type.
    if (activeWorkType_ && activeWorkType_->GetParent() > 0)
      bAddDetailClick();
    else
      bAddMainClick();
  }
}

bool TQuillonWorkTypeSettingsFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == tvWorkTypes && Event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
    if (Available(bDelete)) bDeleteClick();
    // The key release is consumed even when deleting is not available.
    return true;
  }
  // The event is still passed on, so the editor handles its own loss of focus.
  if (Watched == mDescription && Event->type() == QEvent::FocusOut && descriptionEdited_) mDescriptionChange();
  return QWidget::eventFilter(Watched, Event);
}

void TQuillonWorkTypeSettingsFrame::rExportButtonClick() {
  if (dr_ && services_.ExportSettings)
    services_.ExportSettings(*dr_, TNorvaneExportTemplateDialog_Settings::Of(NETD_WorkTypes));
}

void TQuillonWorkTypeSettingsFrame::rImportButtonClick() {
  if (!dr_ || !MayChangeSettings() || !services_.ImportSettings) return;
  // Done before the import, so that code running during it can reach this tab by the callback's
  // name.
  RegisterRefresh();
  const int32_t created = services_.ImportSettings(*dr_, NETD_WorkTypes);
  // Only a positive result is passed on, and only if the jump callback is registered at that
  // moment.
  if (created > 0 && GlobalCallbackExists("JumpToZephraProject")) CallGlobalCallback("JumpToZephraProject", created);
}

}  // namespace quillon
