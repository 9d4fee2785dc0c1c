/*
 * Shows a list of names that narrows as the user types and hands the chosen node to callbacks.
 * PlaceOver fixes size, position and opening direction; ShowDialog then borrows the name list,
 * fills the rows and puts the focus in the search field. Each row stores its index into the
 * borrowed list, so sorting and filtering keep the link to the node. One event filter on the
 * search field and the list turns keys into row moves, confirmation or closing, and notices when
 * the focus leaves.
 */
#include "views/time/TQuillonFindActivityDialogFrame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/time/entries/TTimeEntryGlyph.h"

namespace quillon {

TQuillonFindActivityDialogFrame::TQuillonFindActivityDialogFrame(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("FindActivityDialogFrame"));
  setFixedSize(kMinWidth, kMinHeight);
  setAutoFillBackground(true);
  setFrameShape(QFrame::StyledPanel);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(2, 2, 2, 0);
  box->setSpacing(2);
  lbActEntries_ = new QListWidget(this);
  lbActEntries_->setObjectName(QStringLiteral("lbActEntries"));
  box->addWidget(lbActEntries_, 1);
  auto* buttons = new QHBoxLayout;
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("Cancel"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OK"));
  cancel_->setFixedWidth(80);
  ok_->setFixedWidth(80);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  box->addLayout(buttons);
  auto* editRow = new QWidget(this);
  editRow_ = editRow;
  editRow->setObjectName(QStringLiteral("rEditBG"));
  editRow->setFixedHeight(27);
  editRow->setStyleSheet(QStringLiteral("#rEditBG { background: #E9D8EE; }"));
  auto* editBox = new QHBoxLayout(editRow);
  editBox->setContentsMargins(2, 2, 2, 2);
  eSearch_ = new QLineEdit(editRow);
  eSearch_->setObjectName(QStringLiteral("eSearch"));
  eSearch_->setPlaceholderText(QStringLiteral("Type to text search, click button to copy tree selection."));
  iNodeMemory_ = new TTimeEntryGlyph(6, editRow);
  iNodeMemory_->setObjectName(QStringLiteral("iNodeMemory"));
  editBox->addWidget(eSearch_, 1);
  editBox->addWidget(iNodeMemory_);
  box->addWidget(editRow);
  eSearch_->installEventFilter(this);
  lbActEntries_->installEventFilter(this);
  connect(eSearch_, &QLineEdit::textChanged, this, [this](const QString& Text) { FillList(Text); });
  connect(ok_, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(iNodeMemory_, &TTimeEntryGlyph::clicked, this, [this] { iNodeMemoryClick(); });
  // Row is -1 when no item is current, and item(-1) has no data to read. The focus test keeps row
  // changes made from the search field, or by refilling the list, from reaching selectNode_.
  connect(lbActEntries_, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (Row < 0 || !lbActEntries_->hasFocus() || !selectNode_ || actStrings_ == nullptr) return;
    const int index = lbActEntries_->item(Row)->data(Qt::UserRole).toInt();
    selectNode_((*actStrings_)[size_t(index)].Node);
  });
  connect(lbActEntries_, &QListWidget::itemDoubleClicked, this, [this] { OKClick(); });
  hide();
}

void TQuillonFindActivityDialogFrame::ShowDialog(QObject* Row, const TQuillon_ActStringList* ActStrings,
                                                 TSelectNodeCallback SelectNode, int32_t SelectAct)
{
  actStrings_ = ActStrings;
  preSelectActId_ = SelectAct;
  activeRow_ = Row;
  selectNode_ = std::move(SelectNode);
  // Without the blocker, clear() would emit textChanged and fill the list once more, ahead of the
  // FillList call below.
  const QSignalBlocker block(eSearch_);
  eSearch_->clear();
  iNodeMemory_->setVisible(NodeMemory != nullptr);
  if (NodeMemory && actStrings_) {
    // The tooltip doubles as storage for the remembered name: iNodeMemoryClick copies it into the
    // search field.
    for (const auto& ref : *actStrings_)
      if (ref.Node && ref.Node->IsSame(NodeMemory)) {
        iNodeMemory_->setToolTip(QString::fromStdString(ref.Name));
        break;
      }
  }
  FillList({});
  // Rows are sorted by name, so the wanted id is found through each row's stored index. A null
  // name list gives no rows and the loop body does not run.
  if (preSelectActId_ >= 1) {
    for (int i = 0; i < lbActEntries_->count(); ++i) {
      const int index = lbActEntries_->item(i)->data(Qt::UserRole).toInt();
      if ((*actStrings_)[size_t(index)].Node->GetNodeId() == preSelectActId_) {
        lbActEntries_->setCurrentRow(i);
        lbActEntries_->scrollToItem(lbActEntries_->item(i));
        break;
      }
    }
  } else {
    // With no current row, OKClick returns without choosing anything.
    lbActEntries_->setCurrentRow(-1);
  }
  show();
  // The picker is a child widget, not a window, so it has to be lifted above its siblings.
  raise();
  eSearch_->setFocus(Qt::OtherFocusReason);
}

void TQuillonFindActivityDialogFrame::PlaceOver(const QWidget& Cell, const TQuillon_ActStringList* ActStrings)
{
  QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  // Going through global coordinates works wherever Cell sits in the widget tree; it need not be a
  // child of owner.
  const QPoint at = owner->mapFromGlobal(Cell.mapToGlobal(QPoint(0, 0)));
  const QFontMetrics metrics(lbActEntries_->font());
  int names = 0;
  int count = 0;
  if (ActStrings != nullptr) {
    for (const auto& ref : *ActStrings) names = std::max(names, metrics.horizontalAdvance(QString::fromStdString(ref.Name)));
    count = int(ActStrings->size());
  }
  // Frame, layout margins, the list's frame and item padding, and room for its scroll bar.
  const int sideChrome = 2 * frameWidth() + 4 + 2 * lbActEntries_->frameWidth() + 12 +
                         lbActEntries_->verticalScrollBar()->sizeHint().width();
  // The parent's width caps the result, but not below kMinWidth. A need of 500 in a parent 400
  // wide gives 400; in one 300 wide it gives 320.
  const int width = std::min(std::max({kMinWidth, Cell.width(), names + sideChrome}), std::max(kMinWidth, owner->width()));
  // sizeHintForRow(0) is -1 while the list is empty, so the font height stands in.
  const int row = std::max(lbActEntries_->sizeHintForRow(0), metrics.height() + 2);
  // Everything but the list: frame, top margin, two gaps, the buttons and the search field.
  const int fixed = 2 * frameWidth() + 2 + 2 * layout()->spacing() + ok_->sizeHint().height() + SearchFieldHeight();
  // No names still reserve one row, and 30 names reserve 12; the rest is scrolled.
  const int wanted = std::max(kMinHeight, fixed + std::clamp(count, 1, kListRows) * row + 2 * lbActEntries_->frameWidth());
  // Both distances include the cell's own strip, because the search field covers it in either
  // direction. With a parent 400 high and the cell at 300, below is 100 and above is 327, so the
  // picker opens upward.
  const int below = owner->height() - at.y();
  const int above = at.y() + SearchFieldHeight();
  // Downward whenever the picker's least size fits below the cell; upward only where it does not
  // and there is more room above.
  downward_ = below >= kMinHeight || below >= above;
  const int height = std::max(kMinHeight, std::min(wanted, downward_ ? below : above));
  auto* box = static_cast<QVBoxLayout*>(layout());
  // removeWidget takes the row out of the layout but leaves it a child of the picker. count() is
  // read after that, so it is the index that appends the row at the bottom.
  box->removeWidget(editRow_);
  box->insertWidget(downward_ ? 0 : box->count(), editRow_);
  box->setContentsMargins(2, downward_ ? 0 : 2, 2, downward_ ? 2 : 0);
  setFixedSize(width, height);
  const int x = std::clamp(at.x(), 0, std::max(0, owner->width() - width));
  // Upward, the bottom edge meets the bottom of the search strip: a cell at 300 and a height of
  // 250 give y = 300 + 27 - 250 = 77.
  move(x, downward_ ? at.y() : std::max(0, at.y() + SearchFieldHeight() - height));
}

// Rebuilds all rows for the search text, with sorting and repainting held back until the rows are
// in. An empty text matches every name.
void TQuillonFindActivityDialogFrame::FillList(const QString& Search)
{
  lbActEntries_->setUpdatesEnabled(false);
  lbActEntries_->setSortingEnabled(false);
  lbActEntries_->clear();
  const QString needle = Search.toLower();
  if (actStrings_) {
    for (size_t i = 0; i < actStrings_->size(); ++i) {
      const QString name = QString::fromStdString((*actStrings_)[i].Name);
      if (!needle.isEmpty() && !name.toLower().contains(needle)) continue;
      auto* item = new QListWidgetItem(name, lbActEntries_);
      // The index into actStrings_ is kept because the row number changes with filtering and
      // sorting.
      item->setData(Qt::UserRole, int(i));
    }
  }
  lbActEntries_->setSortingEnabled(true);
  lbActEntries_->sortItems();
  // A typed search makes the first match current, so Enter takes it at once. For an empty search
  // the choice is left to ShowDialog.
  if (lbActEntries_->count() > 0 && !Search.isEmpty()) {
    lbActEntries_->setCurrentRow(0);
    lbActEntries_->scrollToItem(lbActEntries_->item(0));
  }
  lbActEntries_->setUpdatesEnabled(true);
}

void TQuillonFindActivityDialogFrame::OKClick()
{
  QListWidgetItem* item = lbActEntries_->currentItem();
  if (!ChangeNode || item == nullptr || !item->isSelected() || actStrings_ == nullptr) return;
  // Node and row are copied before hiding and the callback comes last, so ChangeNode may open the
  // picker again without altering what it was given.
  const auto node = (*actStrings_)[size_t(item->data(Qt::UserRole).toInt())].Node;
  QObject* row = activeRow_;
  hide();
  ChangeNode(node, row);
}

void TQuillonFindActivityDialogFrame::CancelClick() { hide(); }

void TQuillonFindActivityDialogFrame::iNodeMemoryClick()
{
  // setText emits textChanged, which filters the list down to the remembered name.
  eSearch_->setText(iNodeMemory_->toolTip());
  if (selectNode_ && NodeMemory) selectNode_(NodeMemory);
}

bool TQuillonFindActivityDialogFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  // The keys work while the focus stays in the search field. Returning true consumes them, so
  // Enter and Escape do not travel on to the parent widgets.
  if (Watched == eSearch_ && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    const int row = lbActEntries_->currentRow();
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        OKClick();
        return true;
      case Qt::Key_Escape:
        CancelClick();
        return true;
      case Qt::Key_Down:
        // With no current row, row is -1 and Down selects row 0. At either end the key is consumed
        // without a move.
        if (row + 1 < lbActEntries_->count()) lbActEntries_->setCurrentRow(row + 1);
        return true;
      case Qt::Key_Up:
        if (row >= 1) lbActEntries_->setCurrentRow(row - 1);
        return true;
      default:
        break;
    }
  }
  // The focus may just be moving between the field, the list and a button, so the check waits for
  // the next turn of the event loop, when the new holder is known.
  if ((Watched == eSearch_ || Watched == lbActEntries_) && Event->type() == QEvent::FocusOut && isVisible())
    QTimer::singleShot(0, this, [this] { CheckFocusLeft(); });
  return QFrame::eventFilter(Watched, Event);
}

void TQuillonFindActivityDialogFrame::CheckFocusLeft()
{
  if (!isVisible()) return;
  QWidget* focus = QApplication::focusWidget();
  // A click on OK or Cancel keeps the picker open long enough to be handled, as both are
  // descendants. When no widget has the focus, isAncestorOf(nullptr) is false and the picker
  // closes.
  if (focus != eSearch_ && focus != lbActEntries_ && !isAncestorOf(focus)) CancelClick();
}

}  // namespace quillon
