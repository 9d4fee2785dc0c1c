/*
 * Shows the categories as rows and carries each edit, deletion and drag back into the registry. A
 * row holds no rules for storing: its signals and drop events call the page, which checks the
 * rights again, changes the category items, saves and, where the list changes shape, queues a new
 * Populate. Populate throws the rows away and builds new ones, so row pointers are good only until
 * the next one. rows_, the layout and the stored orders are meant to agree after it, and
 * ReorderRows relies on that.
 */
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "settings/categories/CategoryOrder.h"
#include "settings/data/SettingsRights.h"
#include "settings/page/SettingsTabParts.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

constexpr int kCategoryRowHeight = 32;
constexpr int kCategoryListWidth = 600;
// The process-wide name under which the page's refresh is registered; callers must use exactly
// this text.
const QString kRefreshName = QStringLiteral("CategoriesSettingsFrame.RefreshCallback");

QString FromStd(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

// --- Row ---

TQuillonCategoriesSettingsFrame_Item::TQuillonCategoriesSettingsFrame_Item(
    TQuillonCategoriesSettingsFrame& Page, std::shared_ptr<INorvaneCategoryItem> CategoryItem, bool Editable,
    QWidget* Parent)
    : QWidget(Parent), page_(Page), categoryItem_(std::move(CategoryItem)), editable_(Editable) {
  setObjectName(categoryItem_ ? QStringLiteral("CategoryRow") : QStringLiteral("CategoryCreateRow"));
  setFixedHeight(kCategoryRowHeight);
  // HasReorderHandler reads categoryItem_ and editable_, both set in the initializer list, and
  // neither changes later, so a row's part in dragging is fixed for its lifetime.
  setAcceptDrops(HasReorderHandler());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 4, 1);
  layout->setSpacing(6);
  lPrioText = new QLabel(this);
  lPrioText->setObjectName(QStringLiteral("lPrioText"));
  lPrioText->setFixedSize(30, 30);
  lPrioText->setAlignment(Qt::AlignCenter);
  // Lets a press on the number fall through to the row, whose mousePressEvent compares the
  // position with this label's geometry. Without it the label would be the widget under the mouse.
  lPrioText->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (HasReorderHandler()) lPrioText->setToolTip(QStringLiteral("Drag to change the order"));
  eName = new QLineEdit(this);
  eName->setObjectName(QStringLiteral("eName"));
  eName->setFixedWidth(120);
  eComment = new QLineEdit(this);
  eComment->setObjectName(QStringLiteral("eComment"));
  iDelete = new QToolButton(this);
  iDelete->setObjectName(QStringLiteral("iDelete"));
  iDelete->setIcon(SettingsIcon(QStringLiteral(":/widgets/icons/Close.svg")));
  iDelete->setFixedSize(28, 28);
  iDelete->setAutoRaise(true);
  iDelete->setToolTip(QStringLiteral("Delete category"));
  iDelete->setAccessibleName(QStringLiteral("Delete category"));
  layout->addWidget(lPrioText);
  layout->addWidget(eName);
  layout->addWidget(eComment, 1);
  layout->addWidget(iDelete);
  for (QLineEdit* edit : {eName, eComment}) {
    edit->setReadOnly(!editable_);
    edit->setEnabled(editable_);
  }
  // Read-only viewers have no delete buttons; the creation row's is invisible and does nothing.
  iDelete->setVisible(editable_ && categoryItem_ != nullptr);
  // editingFinished comes on Return and again when the box loses the focus. The modified flag is
  // set by typing and cleared once the page has handled the text, so passing through a box or
  // leaving it after Return stores nothing.
  connect(eName, &QLineEdit::editingFinished, this, [this] {
    if (eName->isModified()) page_.NameChanged(*this);
  });
  connect(eComment, &QLineEdit::editingFinished, this, [this] {
    if (eComment->isModified()) page_.CommentChanged(*this);
  });
  connect(iDelete, &QToolButton::clicked, this, [this] { page_.DeleteClicked(*this); });
  // Needs all the child widgets above. Populate calls Fill once more after it has settled the
  // order numbers.
  Fill();
}

// The creation row answers 0, below the 1-based number of a category.
int32_t TQuillonCategoriesSettingsFrame_Item::SortOrder() const {
  return categoryItem_ ? categoryItem_->GetSortOrder() : 0;
}

// Also used to undo an edit: it overwrites what was typed and clears both modified flags, so the
// signals that follow do not take the restored text for a new edit.
void TQuillonCategoriesSettingsFrame_Item::Fill() {
  if (categoryItem_) {
    eName->setText(FromStd(categoryItem_->GetCategoryName()));
    eComment->setText(FromStd(categoryItem_->GetDescription()));
    lPrioText->setText(QString::number(categoryItem_->GetSortOrder()));
  } else {
    eName->clear();
    eComment->clear();
    eName->setPlaceholderText(QStringLiteral("New Category"));
    eComment->setPlaceholderText(QStringLiteral("Description"));
    lPrioText->setText(QStringLiteral("+"));
  }
  eName->setModified(false);
  eComment->setModified(false);
  // Shows the beginning of a text longer than its box; setText leaves the cursor at the end.
  eName->setCursorPosition(0);
  eComment->setCursorPosition(0);
}

// Paints only the background. The child widgets are drawn over it afterwards, so the number label
// appears on top of the circle painted at its geometry. The corner radius is half of the row
// height, 32 / 2 = 16, which makes the ends round.
void TQuillonCategoriesSettingsFrame_Item::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette pal = palette();
  p.setPen(Qt::NoPen);
  p.setBrush(pal.color(QPalette::AlternateBase));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCategoryRowHeight / 2.0, kCategoryRowHeight / 2.0);
  // The order circle: a category's in the highlight colour, the creation row's neutral.
  p.setBrush(categoryItem_ ? QColor(0xFFB3CDAC) : QColor(0xFFD8D8DC));
  p.drawEllipse(QRectF(lPrioText->geometry()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Remembers whether this press may become a drag. pressAt_ is in row coordinates, as
// mouseMoveEvent and the drag picture's hot spot need it.
void TQuillonCategoriesSettingsFrame_Item::mousePressEvent(QMouseEvent* Event) {
  pressedOnCircle_ = HasReorderHandler() && lPrioText->geometry().contains(Event->position().toPoint());
  pressAt_ = Event->position().toPoint();
  QWidget::mousePressEvent(Event);
}

// Starts the drag only after a press on the circle, with the left button still down and the mouse
// moved by the system's drag distance, so a slightly shaky click moves nothing.
void TQuillonCategoriesSettingsFrame_Item::mouseMoveEvent(QMouseEvent* Event) {
  if (!pressedOnCircle_ || !(Event->buttons() & Qt::LeftButton) ||
      (Event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
    return;
  // Cleared before exec, which runs its own event loop, so that one press starts one drag.
  pressedOnCircle_ = false;
  auto* data = new QMimeData;
  // categoryItem_ is not null here, because pressedOnCircle_ is set only on a row with a reorder
  // handler. The drag carries the id and not a pointer, so a row rebuilt in the meantime is still
  // found.
  data->setData(QString::fromLatin1(kCategoryRowMimeType), QByteArray::number(categoryItem_->GetCategoryId()));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(grab());
  // The picture is the whole row, held at the point where it was pressed.
  drag->setHotSpot(pressAt_);
  // Returns only when the drag is over. The drop, and with it ReorderRows, runs while this row's
  // handler is still active, one reason why the rebuild is queued and not done on the spot.
  drag->exec(Qt::MoveAction);
}

bool TQuillonCategoriesSettingsFrame_Item::AcceptsDrop(const QMimeData* Data) const {
  return Data != nullptr && Data->hasFormat(QString::fromLatin1(kCategoryRowMimeType)) && HasReorderHandler() &&
         MayChangeSettings();
}

// Qt sends the move and drop events only to a widget that accepted the enter event, so the same
// test stands in all three handlers.
void TQuillonCategoriesSettingsFrame_Item::dragEnterEvent(QDragEnterEvent* Event) {
  if (AcceptsDrop(Event->mimeData())) Event->acceptProposedAction();
}

void TQuillonCategoriesSettingsFrame_Item::dragMoveEvent(QDragMoveEvent* Event) {
  if (AcceptsDrop(Event->mimeData())) Event->acceptProposedAction();
}

// Reads the id back from its decimal text, "12" for category 12. Text that is no number, an id
// without a row on this page and a row dropped on itself all leave the event unaccepted and the
// order unchanged.
void TQuillonCategoriesSettingsFrame_Item::dropEvent(QDropEvent* Event) {
  if (!AcceptsDrop(Event->mimeData())) return;
  bool ok = false;
  const int32_t id = Event->mimeData()->data(QString::fromLatin1(kCategoryRowMimeType)).toInt(&ok);
  TQuillonCategoriesSettingsFrame_Item* dragged = ok ? page_.RowOfCategory(id) : nullptr;
  if (dragged == nullptr || dragged == this) return;
  Event->acceptProposedAction();
  page_.ReorderRows(*dragged, *this);
}

// --- Page ---

TQuillonCategoriesSettingsFrame::TQuillonCategoriesSettingsFrame(TSettingsPageServices Services, QWidget* Parent)
    : QWidget(Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonCategoriesSettingsFrame"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(18);

  auto* left = new QVBoxLayout;
  left->addLayout(MakeSettingsListHeaderRow(this, QStringLiteral("List of Categories"), rExportButton, rImportButton));
  auto* titles = new QHBoxLayout;
  titles->setContentsMargins(44, 0, 0, 0);
  titles->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Name"), 126));
  titles->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Description")), 1);
  left->addLayout(titles);
  QScrollArea* list = MakeSettingsScrollColumn(this, "ListScrollBox", listContent_);
  // The cast is unchecked: the layout of listContent_ must be a QVBoxLayout.
  listLayout_ = static_cast<QVBoxLayout*>(listContent_->layout());
  list->setMinimumWidth(340);
  list->setMaximumWidth(kCategoryListWidth);
  left->addWidget(list, 1);
  auto* leftBox = new QWidget(this);
  left->setContentsMargins(0, 0, 0, 0);
  // Until here the layout has no parent; setLayout gives it to leftBox, which also becomes the
  // parent of the widgets in it.
  leftBox->setLayout(left);
  leftBox->setMaximumWidth(620);
  outer->addWidget(leftBox, 1);

  QScrollArea* info = MakeSettingsScrollColumn(this, "fvsInfoText", infoContent_);
  info->setMinimumWidth(240);
  info->setMaximumWidth(kCategoryListWidth);
  outer->addWidget(info, 1);
  outer->addStretch(0);

  connect(rExportButton, &QToolButton::clicked, this, [this] { rExportButtonClick(); });
  connect(rImportButton, &QToolButton::clicked, this, [this] { rImportButtonClick(); });
}

// Skips the creation row, so id 0 does not find it by accident; nullptr when no shown category has
// the id.
TQuillonCategoriesSettingsFrame_Item* TQuillonCategoriesSettingsFrame::RowOfCategory(int32_t CategoryId) const {
  for (auto* row : rows_)
    if (row->CategoryItem() && row->CategoryItem()->GetCategoryId() == CategoryId) return row;
  return nullptr;
}

// Runs in a fixed order: note the focused field, retire the old rows, take over the registry,
// build and number the new rows, then give the focus back. The parameters are copies, so callers
// may pass dr_ and tree_ themselves.
void TQuillonCategoriesSettingsFrame::Populate(std::shared_ptr<INorvaneDataStore> DR,
                                               std::shared_ptr<TNorvaneProjectTree> APTree, bool RebuildTree) {
  // The field that has the keys keeps them across the rebuild: the same field of the same
  // category's row (of the category just created, when the keys were in the creation row), so that
  // the next keys typed do not reach the main window.
  int32_t focusCategory = -1;
  bool focusName = false;
  if (QWidget* focused = QApplication::focusWidget())
    for (auto* row : rows_)
      if (focused == row->NameEdit() || focused == row->CommentEdit()) {
        // When nothing was created this is 0 for the creation row, the same value the search at
        // the end uses for it, so the focus returns to the creation row. The initial -1 means that
        // no field had the focus.
        focusCategory = row->CategoryItem() ? row->CategoryItem()->GetCategoryId() : createdCategoryId_;
        focusName = focused == row->NameEdit();
      }
  // Used up: a later rebuild must not move the focus to this category again.
  createdCategoryId_ = 0;
  // deleteLater keeps a row alive while one of its own handlers may still be running. Hiding it at
  // once keeps it from showing beside the new rows until then.
  for (auto* row : rows_) {
    row->hide();
    row->deleteLater();
  }
  rows_.clear();
  dr_ = std::move(DR);
  tree_ = std::move(APTree);
  // Without a registry the tab stays empty, and the steps below, the registration of the refresh
  // among them, are left out.
  if (!dr_) return;
  if (RebuildTree && tree_) tree_->BuildFullTree();
  const bool editable = MayChangeSettings();

  std::vector<std::shared_ptr<INorvaneCategoryItem>> categories;
  for (const auto& category : dr_->GetCategoryList())
    if (category && !category->GetIsDeleted()) categories.push_back(category);
  // Stable, so categories with the same stored order keep the registry's sequence and the
  // numbering below separates them: orders 2, 5, 5 become 1, 2, 3.
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto& a, const auto& b) { return a->GetSortOrder() < b->GetSortOrder(); });

  // Holds back painting until the list is complete; it must be switched on again below.
  listContent_->setUpdatesEnabled(false);
  std::vector<bool> hasCategory;
  for (const auto& category : categories) {
    rows_.push_back(new TQuillonCategoriesSettingsFrame_Item(*this, category, editable, listContent_));
    hasCategory.push_back(true);
  }
  // The last category cannot be deleted.
  if (rows_.size() == 1) rows_.front()->DeleteButton()->hide();
  // Added after the check for a single category, which counts the rows and would otherwise include
  // this one. Its false entry keeps hasCategory in step with rows_.
  if (editable) {
    rows_.push_back(new TQuillonCategoriesSettingsFrame_Item(*this, nullptr, true, listContent_));
    hasCategory.push_back(false);
  }
  // One number per row at the same index; the creation row's 0 is never stored.
  const std::vector<int32_t> numbers = RenumberedSortOrders(hasCategory);
  for (size_t i = 0; i < rows_.size(); ++i) {
    TQuillonCategoriesSettingsFrame_Item* row = rows_[i];
    // Gaps close on screen for everybody; the stored number changes only by someone who may.
    if (row->CategoryItem() && editable && row->CategoryItem()->GetSortOrder() != numbers[i])
      row->CategoryItem()->SetSortOrder(numbers[i]);
    // Comes after the number was stored, so that the circle shows the new one. For a read-only
    // viewer Fill shows the stored number, which the next line replaces on screen only.
    row->Fill();
    if (row->CategoryItem() && !editable) row->findChild<QLabel*>(QStringLiteral("lPrioText"))->setText(QString::number(numbers[i]));
    listLayout_->addWidget(row);
  }
  listContent_->setUpdatesEnabled(true);
  // If the category's row is gone, no row matches and the focus is not set.
  if (focusCategory >= 0)
    for (auto* row : rows_)
      if ((row->CategoryItem() ? row->CategoryItem()->GetCategoryId() : 0) == focusCategory) {
        (focusName ? row->NameEdit() : row->CommentEdit())->setFocus(Qt::OtherFocusReason);
        break;
      }

  // The instructions are filled in once; as long as the call returns false, each later Populate
  // tries again.
  if (!infoFilled_) {
    infoFilled_ = RenderSettingsInfo(infoContent_, QStringLiteral("Categories_instructions_html"));
  }
  rImportButton->setEnabled(editable);
  RegisterRefresh();
}

void TQuillonCategoriesSettingsFrame::RefreshCallback(int32_t Argument) { Populate(dr_, tree_, Argument > 0); }

// An existing registration is left as it is. The callback holds a QPointer, which turns null when
// the page is destroyed, so a call after that does nothing.
void TQuillonCategoriesSettingsFrame::RegisterRefresh() {
  if (GlobalCallbackExists(kRefreshName.toStdString())) return;
  QPointer<TQuillonCategoriesSettingsFrame> self(this);
  RegisterGlobalCallback(kRefreshName.toStdString(), [self](int32_t Argument) {
    if (self) self->RefreshCallback(Argument);
  });
}

// For use inside row handlers, since Populate retires the very row whose signal is being handled.
// dr_ and tree_ are read when the work runs, not when it is queued.
void TQuillonCategoriesSettingsFrame::QueuePopulate() {
  QueueSettingsWork(this, [this] { Populate(dr_, tree_, true); });
}

void TQuillonCategoriesSettingsFrame::NameChanged(TQuillonCategoriesSettingsFrame_Item& Row) { TextChanged(Row, true); }

void TQuillonCategoriesSettingsFrame::CommentChanged(TQuillonCategoriesSettingsFrame_Item& Row) {
  TextChanged(Row, false);
}

// Takes one of three ways: empty text restores the row, text in a category's row changes that item
// in place, and text in the creation row makes a new category. Only the last changes the list and
// needs a rebuild.
void TQuillonCategoriesSettingsFrame::TextChanged(TQuillonCategoriesSettingsFrame_Item& Row, bool Name) {
  if (!dr_) return;
  // The rights may have changed since the row was built; the typed text is then replaced by the
  // stored one.
  if (!MayChangeSettings()) {
    Row.Fill();
    return;
  }
  const QString text = (Name ? Row.NameEdit() : Row.CommentEdit())->text();
  if (text.isEmpty()) {
    // Nothing is stored: the row shows its values again.
    Row.Fill();
    dr_->SaveToStorage();
  } else if (Row.CategoryItem()) {
    if (Name)
      Row.CategoryItem()->SetCategoryName(text.toStdString());
    else
      Row.CategoryItem()->SetDescription(text.toStdString());
    Row.NameEdit()->setModified(false);
    Row.CommentEdit()->setModified(false);
    dr_->SaveToStorage();
  } else {
    try {
      // Either box can create the category. Text typed as a description needs a name beside it, so
      // the item starts as "Category Name".
      const auto category = dr_->NewCategoryItem(Name ? text.toStdString() : std::string("Category Name"));
      if (!Name) category->SetDescription(text.toStdString());
      // rows_ still includes the creation row, so its size is the next free number: three
      // categories and the creation row give 4.
      category->SetSortOrder(static_cast<int32_t>(rows_.size()));
      // Blocking, so that the outcome is known before the id is read. A failure is reported, and
      // the rebuild below still follows.
      if (!dr_->SaveToStorageBlocking())
        ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The new category could not be saved."), this);
      // Its stored id, which the row made for it next carries.
      createdCategoryId_ = category->GetCategoryId();
    } catch (const std::exception& e) {
      // Caught here because this runs inside a Qt signal handler, which exceptions must not leave.
      LogPrint(std::string("New category failed: ") + e.what(), LogPrintLevel_Error);
      ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The category could not be created: %1")
                                                    .arg(QString::fromStdString(e.what())), this);
    }
    // Cleared before the rebuild runs, or leaving the box in the meantime would create the
    // category a second time.
    Row.NameEdit()->setModified(false);
    Row.CommentEdit()->setModified(false);
    QueuePopulate();
  }
  SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
}

// The result of the delete service is not looked at: the rebuild is queued in every case and shows
// whatever the registry then holds.
void TQuillonCategoriesSettingsFrame::DeleteClicked(TQuillonCategoriesSettingsFrame_Item& Row) {
  if (!dr_ || !Row.CategoryItem() || !MayChangeSettings()) return;
  if (services_.DeleteCategory) services_.DeleteCategory(Row.CategoryItem(), dr_);
  QueuePopulate();
}

// Dragging C onto A in A, B, C gives position 0, so the list becomes C, A, B with the numbers 1,
// 2, 3. A failed save shows a message, but the result is still true, since the items already carry
// the new order.
bool TQuillonCategoriesSettingsFrame::ReorderRows(TQuillonCategoriesSettingsFrame_Item& Dragged,
                                                  TQuillonCategoriesSettingsFrame_Item& Target) {
  if (!dr_ || !MayChangeSettings() || !Dragged.CategoryItem() || !Target.HasReorderHandler()) return false;
  const auto from = std::find(rows_.begin(), rows_.end(), &Dragged);
  if (from == rows_.end()) return false;
  // The row to take out is found by its index, the place to put it is worked out from the stored
  // orders. The two fit together because Populate numbered the rows 1, 2, 3; read both orders
  // before any is rewritten.
  MoveListElement(rows_, size_t(from - rows_.begin()), CategoryDropPosition(Dragged.SortOrder(), Target.SortOrder()));
  std::vector<bool> hasCategory;
  for (auto* row : rows_) hasCategory.push_back(row->CategoryItem() != nullptr);
  const std::vector<int32_t> numbers = RenumberedSortOrders(hasCategory);
  // Writes only numbers that differ: moving the fourth of four categories onto the third changes
  // two items and leaves the first two alone.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i]->CategoryItem() && rows_[i]->CategoryItem()->GetSortOrder() != numbers[i])
      rows_[i]->CategoryItem()->SetSortOrder(numbers[i]);
  if (!dr_->SaveToStorageBlocking())
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The new order could not be saved."), this);
  SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
  // rows_ is already in the new order, but the layout is not; the rebuild brings it onto the
  // screen.
  QueuePopulate();
  return true;
}

// Asks for no right to change settings, because read-only viewers may export too.
void TQuillonCategoriesSettingsFrame::rExportButtonClick() {
  if (dr_ && services_.ExportSettings)
    services_.ExportSettings(*dr_, TNorvaneExportTemplateDialog_Settings::Of(NETD_Categories));
}

void TQuillonCategoriesSettingsFrame::rImportButtonClick() {
  if (!dr_ || !MayChangeSettings() || !services_.ImportSettings) return;
  // Done before the import, so that the refresh name exists if it is called while the import runs.
  RegisterRefresh();
  const int32_t created = services_.ImportSettings(*dr_, NETD_Categories);
  // Only a result above 0 is passed on, and only if somebody has registered the jump.
  if (created > 0 && GlobalCallbackExists("JumpToZephraProject")) CallGlobalCallback("JumpToZephraProject", created);
}

}  // namespace quillon
