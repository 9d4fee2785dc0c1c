/*
 * Runs a floating tree picker with a search field and reports the chosen work type through a
 * callback. BuildTree must run first: it links each directory entry to its tree item, and the
 * search walks the entries and selects through those links. ShowDialog then resets the panel,
 * stores the callback, the sender and the original id, and starts the fade-in. Keys and focus
 * changes in the search field and the tree arrive through eventFilter, while buttons and
 * double-clicks come as signals. They all meet in OKClick, which reports, and CancelClick, which
 * starts the fade-out; the panel is hidden only when that ends.
 */
#include "dialogs/activity/TQuillonWorkTypeDialogFrame.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/activity/TQuillon_WorkTypeDialogFrame_Directory.h"

namespace quillon {

namespace {

constexpr int kFrameWidth = 176;
constexpr int kFrameHeight = 250;
constexpr int kButtonLayoutHeight = 26;
// Of these 27 pixels the two top margins take 4 and 1, which leaves 22 for the search field.
// ShowDialog uses the same 22 to lay the field over the opening control.
constexpr int kEditLayoutHeight = 27;
constexpr int kEditTopMargin = 4;
constexpr int kSearchTopMargin = 1;
// The search field's height: what is left of the edit layout under the two top margins.
constexpr int kSearchHeight = kEditLayoutHeight - kEditTopMargin - kSearchTopMargin;
constexpr int kFadeMs = 200;
constexpr QRgb kSearchBackground = 0xFFE9D8EEu;
// A hairline around the white panel, so it stands out from a white dialog under it.
constexpr QRgb kPanelOutline = 0xFFC8C8C8u;

// A filled rectangle with rounded corners (and an optional outline) that its children sit on.
class TRoundedRect final : public QWidget {
 public:
  TRoundedRect(QWidget* parent, QColor fill, qreal radius, QColor outline)
      : QWidget(parent), fill_(fill), outline_(outline), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An invalid colour, such as the QColor() given for the search background, means no outline.
    painter.setPen(outline_.isValid() ? QPen(outline_, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  QColor fill_;
  QColor outline_;
  qreal radius_;
};

QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Push buttons inside a QDialog are auto-default unless told otherwise, and would then compete
  // for the dialog's Enter key.
  button->setAutoDefault(false);
  button->setFixedHeight(22);
  button->setMaximumWidth(80);
  return button;
}

}  // namespace

TQuillonWorkTypeDialogFrame::TQuillonWorkTypeDialogFrame(QWidget* AOwner) : QWidget(AOwner) {
  setObjectName(QStringLiteral("WorkTypeDialogFrame"));
  setFixedSize(kFrameWidth, kFrameHeight);
  // An explicit hide keeps the panel from appearing together with its parent when the parent is
  // shown; only ShowDialog brings it up.
  hide();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  rBackGround = new TRoundedRect(this, Qt::white, 2, QColor::fromRgba(kPanelOutline));
  rBackGround->setObjectName(QStringLiteral("rBackGround"));
  auto* background = new QVBoxLayout(rBackGround);
  background->setContentsMargins(1, 1, 1, 0);
  background->setSpacing(0);
  tvWorkTypes = new QTreeWidget(rBackGround);
  tvWorkTypes->setObjectName(QStringLiteral("tvWorkTypes"));
  tvWorkTypes->setHeaderHidden(true);
  tvWorkTypes->setColumnCount(1);
  tvWorkTypes->setSelectionMode(QAbstractItemView::SingleSelection);
  tvWorkTypes->setFrameShape(QFrame::NoFrame);
  tvWorkTypes->setIndentation(14);
  tvWorkTypes->setUniformRowHeights(true);
  // A double-click chooses the item, so it must not open or close a branch as well.
  tvWorkTypes->setExpandsOnDoubleClick(false);
  tvWorkTypes->setAccessibleName(QStringLiteral("Work types"));
  background->addWidget(tvWorkTypes, 1);

  ButtonLayout = new QWidget(rBackGround);
  ButtonLayout->setObjectName(QStringLiteral("ButtonLayout"));
  ButtonLayout->setFixedHeight(kButtonLayoutHeight);
  auto* buttons = new QHBoxLayout(ButtonLayout);
  buttons->setContentsMargins(6, 2, 6, 2);
  buttons->setSpacing(4);
  Cancel = MakeButton(ButtonLayout, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
  OK = MakeButton(ButtonLayout, QStringLiteral("OK"), QStringLiteral("OK"));
  buttons->addWidget(Cancel);
  buttons->addStretch(1);
  buttons->addWidget(OK);
  background->addWidget(ButtonLayout);
  outer->addWidget(rBackGround, 1);

  // Added last and without stretch, so the search field stays at the foot of the panel, where
  // ShowDialog's placement expects it.
  EditLayout = new QWidget(this);
  EditLayout->setObjectName(QStringLiteral("EditLayout"));
  EditLayout->setFixedHeight(kEditLayoutHeight);
  auto* editLayout = new QVBoxLayout(EditLayout);
  editLayout->setContentsMargins(0, kEditTopMargin, 0, 0);
  rEditBG = new TRoundedRect(EditLayout, QColor::fromRgba(kSearchBackground), 0, QColor());
  rEditBG->setObjectName(QStringLiteral("rEditBG"));
  editLayout->addWidget(rEditBG);
  auto* searchLayout = new QVBoxLayout(rEditBG);
  searchLayout->setContentsMargins(0, kSearchTopMargin, 1, 0);
  eSearch = new QLineEdit(rEditBG);
  eSearch->setObjectName(QStringLiteral("eSearch"));
  eSearch->setPlaceholderText(QStringLiteral("Type to text search"));
  eSearch->setFixedHeight(kSearchHeight);
  eSearch->setClearButtonEnabled(false);
  searchLayout->addWidget(eSearch);
  outer->addWidget(EditLayout);

  setTabOrder(eSearch, tvWorkTypes);
  setTabOrder(tvWorkTypes, Cancel);
  setTabOrder(Cancel, OK);

  // The effect sits on the background panel alone. The search field is in a sibling widget, so it
  // does not fade and is fully visible from the start.
  opacity_ = new QGraphicsOpacityEffect(rBackGround);
  opacity_->setOpacity(1);
  rBackGround->setGraphicsEffect(opacity_);
  OpacityAnimation = new QPropertyAnimation(opacity_, "opacity", this);
  OpacityAnimation->setObjectName(QStringLiteral("OpacityAnimation"));
  OpacityAnimation->setDuration(kFadeMs);
  // The values describe the fade-in; the fade-out plays the same animation backwards.
  OpacityAnimation->setStartValue(0.0);
  OpacityAnimation->setEndValue(1.0);

  connect(OK, &QPushButton::clicked, this, &TQuillonWorkTypeDialogFrame::OKClick);
  connect(Cancel, &QPushButton::clicked, this, &TQuillonWorkTypeDialogFrame::CancelClick);
  connect(OpacityAnimation, &QPropertyAnimation::finished, this, &TQuillonWorkTypeDialogFrame::OnAnimationFinished);
  connect(eSearch, &QLineEdit::textChanged, this, &TQuillonWorkTypeDialogFrame::OnSearchTextChanged);
  connect(tvWorkTypes, &QTreeWidget::itemDoubleClicked, this, &TQuillonWorkTypeDialogFrame::OnDoubleClick);
  // Both widgets need the filter: it handles their Enter and Escape keys and notices when either
  // loses the focus.
  eSearch->installEventFilter(this);
  tvWorkTypes->installEventFilter(this);
}

TQuillonWorkTypeDialogFrame::~TQuillonWorkTypeDialogFrame() {
  // The directory may outlive the frame: it must not keep pointers into this tree.
  if (Directory != nullptr) {
    // Only entries with an item in this tree are reset. The directory must still be alive here,
    // because its entries are written to.
    for (auto& entry : Directory->Entries()) {
      if (items_.contains(entry.WorkTypeId)) entry.TreeViewItem = nullptr;
    }
  }
}

void TQuillonWorkTypeDialogFrame::BuildTree(TQuillon_WorkTypeDialogFrame_Directory& WorkTypeDirectory) {
  Directory = &WorkTypeDirectory;
  tvWorkTypes->setUpdatesEnabled(false);
  tvWorkTypes->clear();
  // Clearing the tree deletes its items, so the map has to be emptied with it or it would keep
  // dangling pointers.
  items_.clear();
  auto setUp = [this](QTreeWidgetItem* item, TQuillon_WorkTypeDialogFrame_StringRef& entry) {
    item->setText(0, entry.Name);
    item->setToolTip(0, entry.Description);
    // SelectedWorkTypeId reads the id back from this role.
    item->setData(0, Qt::UserRole, entry.WorkTypeId);
    entry.TreeViewItem = item;
    items_[entry.WorkTypeId] = item;
  };
  auto& entries = WorkTypeDirectory.Entries();
  for (auto& root : entries) {
    // Each root is followed by a scan for its sub-types, so both levels keep the directory's
    // order. Entries Build (id 2, parent 1), Design (id 1, parent 0) and Test (id 3, parent 0)
    // give Design with Build below it, then Test.
    if (root.ParentId != 0) continue;
    auto* rootItem = new QTreeWidgetItem(tvWorkTypes);
    setUp(rootItem, root);
    for (auto& sub : entries) {
      if (sub.ParentId == root.WorkTypeId) setUp(new QTreeWidgetItem(rootItem), sub);
    }
  }
  tvWorkTypes->setUpdatesEnabled(true);
}

void TQuillonWorkTypeDialogFrame::ShowDialog(QWidget* Sender, int32_t PreselectId,
                                             TQuillon_WorkTypeDialogFrame_Callback SetWorkIdCallback) {
  if (Sender != nullptr) {
    // Sender may be nested deep in the window, so its corner goes through global coordinates into
    // the parent's. For a corner at y 400 and a height of 250, the top becomes 400 - 250 + 22 =
    // 172, and the search field covers 400 to 422.
    QPoint at = Sender->mapToGlobal(QPoint(0, 0));
    if (QWidget* parent = parentWidget()) at = parent->mapFromGlobal(at);
    // The search field lies on the opening control; the tree extends above it.
    at.setY(at.y() - height() + kSearchHeight);
    // Keep the whole picker inside the window it floats over.
    if (QWidget* parent = parentWidget()) {
      // std::clamp needs an upper bound no smaller than the lower one, hence the inner max: a
      // parent 150 wide under a picker 176 wide gives the bounds 0 and 0. Near the top edge the
      // clamp wins over the alignment, so a computed y of -128 becomes 0.
      at.setX(std::clamp(at.x(), 0, std::max(0, parent->width() - width())));
      at.setY(std::clamp(at.y(), 0, std::max(0, parent->height() - height())));
    }
    move(at);
  }
  // The picker may be reopened while it is still fading out. Stopping that run and turning the
  // direction forward keeps its end from hiding the panel.
  OpacityAnimation->stop();
  opacity_->setOpacity(0);
  OpacityAnimation->setDirection(QAbstractAnimation::Forward);
  OpacityAnimation->start();

  tvWorkTypes->clearSelection();
  tvWorkTypes->setCurrentItem(nullptr);
  tvWorkTypes->collapseAll();
  {
    // Keeps the reset from reaching OnSearchTextChanged.
    const QSignalBlocker blocker(eSearch);
    eSearch->clear();
  }

  Callback = std::move(SetWorkIdCallback);
  // Held as a QPointer, so it turns null if the control is destroyed while the picker is open, and
  // OKClick then reports nothing.
  ActiveRow = Sender;
  OriginalId = PreselectId;
  show();
  raise();
  if (PreselectId > 0) SelectItem(ItemOf(PreselectId));
  // The focus is set after show(), since a hidden widget cannot receive keys.
  eSearch->setFocus(Qt::PopupFocusReason);
}

void TQuillonWorkTypeDialogFrame::MarkWorkType(int32_t WorkTypeId) {
  QTreeWidgetItem* item = WorkTypeId > 0 ? ItemOf(WorkTypeId) : nullptr;
  if (item == nullptr) return;
  SelectItem(item);
  // With its neighbours around it, so the user sees where in the tree it stands.
  tvWorkTypes->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void TQuillonWorkTypeDialogFrame::OKClick() {
  const int32_t selected = SelectedWorkTypeId();
  // OriginalId stays as it was at opening. Opened with 5, OK on 5 reports nothing, and OK on 8
  // reports 8 each time it is pressed. A selected id of 0 means that no item is selected.
  if (!Callback || ActiveRow.isNull() || selected == 0 || selected == OriginalId) return;
  Callback(ActiveRow.data(), selected);
}

void TQuillonWorkTypeDialogFrame::CancelClick() {
  if (!isVisible()) return;
  OpacityAnimation->stop();
  OpacityAnimation->setDirection(QAbstractAnimation::Backward);
  // From the opacity reached so far, back to 0.
  OpacityAnimation->setCurrentTime(static_cast<int>(opacity_->opacity() * kFadeMs));
  OpacityAnimation->start();
}

void TQuillonWorkTypeDialogFrame::OnAnimationFinished() {
  // The signal comes at the end of both fades, so the direction tells whether the panel should go.
  if (OpacityAnimation->direction() == QAbstractAnimation::Backward) hide();
}

void TQuillonWorkTypeDialogFrame::OnDoubleClick() {
  // The report comes first, and the picker closes even if OKClick had nothing to report.
  OKClick();
  CancelClick();
}

int32_t TQuillonWorkTypeDialogFrame::SelectedWorkTypeId() const {
  const QList<QTreeWidgetItem*> selected = tvWorkTypes->selectedItems();
  return selected.isEmpty() ? 0 : selected.front()->data(0, Qt::UserRole).toInt();
}

QTreeWidgetItem* TQuillonWorkTypeDialogFrame::ItemOf(int32_t WorkTypeId) const {
  const auto it = items_.find(WorkTypeId);
  return it == items_.end() ? nullptr : it->second;
}

void TQuillonWorkTypeDialogFrame::SelectItem(QTreeWidgetItem* Item) {
  if (Item == nullptr) return;
  tvWorkTypes->setCurrentItem(Item);
  Item->setSelected(true);
  // Scrolling to a sub-type also expands its root, which is needed because ShowDialog collapses
  // the tree.
  tvWorkTypes->scrollToItem(Item);
}

bool TQuillonWorkTypeDialogFrame::Matches(const QString& Name) const {
  // Only the entry's own name is searched, not its root's: "des" finds Design but not its sub-type
  // Build. An empty search matches every name, so Up and Down then step through all entries.
  return Name.toLower().contains(eSearch->text().toLower());
}

void TQuillonWorkTypeDialogFrame::OnSearchTextChanged(const QString& Text) {
  // An empty text would match the first entry and move the selection there; returning keeps the
  // selection. A text without a match leaves it alone too.
  if (Directory == nullptr || Text.isEmpty()) return;
  for (const auto& entry : Directory->Entries()) {
    if (Matches(entry.Name)) {
      SelectItem(ItemOf(entry.WorkTypeId));
      return;
    }
  }
}

// Steps through the directory's flat name order, not the order seen in the tree, so the selection
// can jump from one root's branch to another's.
void TQuillonWorkTypeDialogFrame::SearchStep(TSearchDirection Direction) {
  if (Directory == nullptr) return;
  const auto& entries = Directory->Entries();
  const int32_t selected = SelectedWorkTypeId();
  // Without a selection the walk starts before the first entry (Down) or after the last (Up).
  const auto from = selected == 0 ? (Direction == TSearchDirection::Forward ? entries.begin() : entries.end())
                                  : std::find_if(entries.begin(), entries.end(),
                                                 [selected](const auto& e) { return e.WorkTypeId == selected; });
  if (Direction == TSearchDirection::Forward) {
    // The selected entry is skipped, or a match on it would hold the walk in place. With ids 3, 8,
    // 5 in order and 8 selected, the walk starts at 5; with nothing selected it starts at 3. The
    // end check keeps std::next off the end iterator.
    auto it = from == entries.end() || selected == 0 ? from : std::next(from);
    for (; it != entries.end(); ++it) {
      if (Matches(it->Name)) {
        SelectItem(ItemOf(it->WorkTypeId));
        return;
      }
    }
  } else {
    // Stepping back before the test leaves out the starting position, be it the selected entry or
    // end(). From the first entry the loop does not run and the selection stays.
    for (auto it = from; it != entries.begin();) {
      --it;
      if (Matches(it->Name)) {
        SelectItem(ItemOf(it->WorkTypeId));
        return;
      }
    }
  }
}

void TQuillonWorkTypeDialogFrame::QueueFocusCheck() {
  // During FocusOut the next widget may not have the focus yet, so an immediate check would close
  // the picker on a move from the search field to the tree. With this as context object, the check
  // is dropped if the frame is destroyed first.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) return;
    if (!eSearch->hasFocus() && !tvWorkTypes->hasFocus()) CancelClick();
  });
}

bool TQuillonWorkTypeDialogFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == eSearch || Watched == tvWorkTypes) {
    if (Event->type() == QEvent::FocusOut) {
      QueueFocusCheck();
    } else if (Event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(Event);
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          OKClick();
          // Returning true swallows the key, so Enter does not go on to the dialog as well.
          return true;
        case Qt::Key_Escape:
          CancelClick();
          return true;
        case Qt::Key_Down:
          // In the tree, Up and Down are left to its own row navigation; only the search field
          // turns them into search steps.
          if (Watched != eSearch) break;
          SearchStep(TSearchDirection::Forward);
          return true;
        case Qt::Key_Up:
          if (Watched != eSearch) break;
          SearchStep(TSearchDirection::Backward);
          return true;
        default: break;
      }
    } else if (Event->type() == QEvent::ShortcutOverride) {
      // Enter and Escape belong to the picker while it has the focus, not to the dialog under it.
      auto* key = static_cast<QKeyEvent*>(Event);
      if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Qt sends this event ahead of the key press. Accepting it stops shortcut handling, and
        // the key then arrives as a normal KeyPress for the branch above.
        Event->accept();
        return true;
      }
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace quillon
