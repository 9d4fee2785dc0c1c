/*
 * Carries a modal edit dialog from showing to its result code. Showing starts a timer, the timer
 * loads the elements through UndoEdit, and OK, Create or a button element ends in
 * ApplyAndCloseWithCode, which verifies the column before ApplyAll writes it. Cancel, Escape,
 * Ctrl+Q and a row reload all meet in CloseAbort. The registered snapshots serve twice: ApplyAll
 * takes all of them afresh to undo a failed apply, while UndoEdit keeps those marked for Cancel in
 * cancelRestores_. Elements and snapshots belong in place before the dialog is shown, because the
 * timed load works on both lists.
 */
#include "dialogs/framework/TNorvaneObjectDialog.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/LogPrint.h"
#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/MessageService.h"
#include "widgets/ReadOnlyLook.h"

namespace quillon {

namespace {

constexpr int kButtonBarHeight = 40;
// Replaces the style's ButtonWidth for the buttons of AddStdButtons; a button taken directly from
// CreateStdButton keeps the style's width.
constexpr int kStdButtonWidth = 60;
constexpr int kLoadDelayMs = 20;

using B = TNorvaneObjectDialogStdButtons;

}  // namespace

TNorvaneObjectDialog::TNorvaneObjectDialog(QWidget* AOwner) : QDialog(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  setWindowFlag(Qt::Tool, true);
  setModal(true);
  resize(style.DialogWidth, style.DialogHeight);
  if (style.UseFill) {
    QPalette pal = palette();
    QColor fill = QColor::fromRgba(style.FillColor);
    // Without transparency only the colour part of FillColor counts: 0x80FFFFFF is drawn as opaque
    // white.
    if (!style.UseTransparency) fill.setAlpha(255);
    pal.setColor(QPalette::Window, fill);
    setPalette(pal);
    setAutoFillBackground(true);
  }

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(1);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Layout"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  column_ = new QWidget(scroll_);
  column_->setObjectName(QStringLiteral("Column"));
  column_->setAutoFillBackground(false);
  columnLayout_ = new QVBoxLayout(column_);
  columnLayout_->setContentsMargins(0, 0, 0, 0);
  columnLayout_->setSpacing(0);
  // This stretch stays the last item of the column and takes the spare height, so the elements
  // keep together at the top. RebuildColumnOrder relies on it being last.
  columnLayout_->addStretch(1);
  scroll_->setWidget(column_);
  scroll_->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll_, 1);

  bottomPanel_ = new QWidget(this);
  bottomPanel_->setObjectName(QStringLiteral("BottomPanel"));
  bottomPanel_->setFixedHeight(kButtonBarHeight);
  buttonLayout_ = new QHBoxLayout(bottomPanel_);
  buttonLayout_->setContentsMargins(0, 0, 0, 0);
  buttonLayout_->setSpacing(0);
  // The stretch divides the row: left-hand buttons are inserted before it, the others after it.
  // The index arithmetic in AddStdButtons counts it as one item.
  buttonLayout_->addStretch(1);
  outer->addWidget(bottomPanel_);

  // Single shot, so one showing leads to one timed load. UndoEdit also stops it when called
  // earlier.
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(kLoadDelayMs);
  connect(timer_, &QTimer::timeout, this, &TNorvaneObjectDialog::UndoEdit);

  auto makeAction = [this](const char* keys, auto handler) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    // A shortcut fires only for an action that belongs to a widget; with the window context it
    // then works whichever child has the focus.
    addAction(action);
    return action;
  };
  menuItemCtrlS_ = makeAction("Ctrl+S", [this] { OnSaveShortcut(); });
  menuItemCtrlQ_ = makeAction("Ctrl+Q", [this] { OnQuitShortcut(); });
  menuItemCtrlD_ = makeAction("Ctrl+D", [this] { IssueMemoCommands(); });
}

TNorvaneObjectDialog::~TNorvaneObjectDialog() = default;

// A negative OrderY means "no place chosen": the element gets the highest order in use plus one,
// so after orders 0 and 5 it gets 6, and in an empty column 0. The focus goes to the caption
// element added first, which need not be the topmost one.
void TNorvaneObjectDialog::AddElement(TNorvaneObjectDialogElement* Element) {
  if (Element == nullptr) return;
  if (Element->OrderY() < 0) {
    // Appended below everything placed so far.
    int maxY = -1;
    for (const auto& e : elements_) {
      if (auto* el = qobject_cast<TNorvaneObjectDialogElement*>(e.data())) maxY = std::max(maxY, el->OrderY());
    }
    // Listed before its order is set, because ElementMoved ignores an element that is not in the
    // list.
    elements_.push_back(Element);
    Element->SetOrderY(maxY + 1);
  } else {
    elements_.push_back(Element);
  }
  RebuildColumnOrder();
  if (!firstElement_ && qobject_cast<TNorvaneObjectDialogLabelElement*>(Element) != nullptr) firstElement_ = Element;
}

// An element that is not in the column yet may change its order freely; AddElement sorts it in
// later.
void TNorvaneObjectDialog::ElementMoved(TNorvaneObjectDialogElement* Element) {
  const bool inColumn = std::any_of(elements_.begin(), elements_.end(),
                                    [Element](const QPointer<QWidget>& e) { return e.data() == Element; });
  if (inColumn) RebuildColumnOrder();
}

void TNorvaneObjectDialog::RebuildColumnOrder() {
  // The list holds guarded pointers, so an element destroyed elsewhere has become null here and is
  // dropped before sorting.
  std::erase_if(elements_, [](const QPointer<QWidget>& e) { return e.isNull(); });
  auto orderOf = [](const QPointer<QWidget>& e) {
    auto* el = qobject_cast<TNorvaneObjectDialogElement*>(e.data());
    return el ? el->OrderY() : 0;
  };
  // The sort is stable: elements of equal OrderY keep their previous order, so orders 2, 0, 2 give
  // the 0 first and then the two 2s as they were added.
  std::stable_sort(elements_.begin(), elements_.end(),
                   [&](const QPointer<QWidget>& a, const QPointer<QWidget>& b) { return orderOf(a) < orderOf(b); });
  // Taking a widget out of the layout does not delete it. All are removed first and then inserted
  // from index 0, which leaves the stretch behind them.
  for (const auto& e : elements_) columnLayout_->removeWidget(e.data());
  int index = 0;
  for (const auto& e : elements_) columnLayout_->insertWidget(index++, e.data(), 0, Qt::AlignTop | Qt::AlignLeft);
}

// Returns a copy, so an element that changes its OrderY during Restore, Verify or Apply re-sorts
// elements_ without disturbing the loop that called it.
std::vector<QWidget*> TNorvaneObjectDialog::ColumnWidgets() const {
  std::vector<QWidget*> result;
  for (const auto& e : elements_) {
    if (!e.isNull()) result.push_back(e.data());
  }
  return result;
}

QPushButton* TNorvaneObjectDialog::CreateStdButton() {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  auto* button = new QPushButton(bottomPanel_);
  // In a dialog a push button is auto-default unless told otherwise, and Return would then press
  // the focused button instead of OK or Create.
  button->setAutoDefault(false);
  button->setFixedWidth(style.ButtonWidth);
  button->setContentsMargins(0, 0, 0, 0);
  buttonLayout_->setContentsMargins(style.ButtonMarginLeft, style.ButtonMarginTop, style.ButtonMarginRight,
                                    style.ButtonMarginBottom);
  buttonLayout_->setSpacing(style.ButtonMarginLeft + style.ButtonMarginRight);
  return button;
}

void TNorvaneObjectDialog::AddButton(QPushButton* Button) {
  Button->setParent(bottomPanel_);
  buttonLayout_->insertWidget(leftButtonCount_++, Button);
}

// The buttons are handled in a fixed order, whatever order the caller named them in. Create comes
// after OK on purpose: when both are chosen, Create takes over the default button and Ctrl+S.
void TNorvaneObjectDialog::AddStdButtons(TNorvaneObjectDialogStdButtonsSet ButtonSelection) {
  enum class Side { Left, Right, Rightmost };
  auto add = [this](B which, const char* text, Side side) {
    QPushButton* button = CreateStdButton();
    button->setFixedWidth(kStdButtonWidth);
    button->setText(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("%1Button").arg(QString::fromLatin1(text)));
    switch (side) {
      case Side::Left: buttonLayout_->insertWidget(leftButtonCount_++, button); break;
      // The 1 skips the stretch. With Cancel, OK, Export and Import, Cancel is at 0, the stretch
      // at 1 and OK at 2; Export then goes in at 1 + 1 + 0 = 2 and Import at 1 + 1 + 1 = 3, which
      // moves OK to the far right.
      case Side::Right: buttonLayout_->insertWidget(leftButtonCount_ + 1 + rightButtonCount_++, button); break;
      case Side::Rightmost: buttonLayout_->addWidget(button); break;
    }
    stdButtons_.emplace_back(which, button);
    return button;
  };

  if (ButtonSelection.Has(B::NODStdButton_ABORT)) {
    QPushButton* b = add(B::NODStdButton_ABORT, "Cancel", Side::Left);
    connect(b, &QPushButton::clicked, this, &TNorvaneObjectDialog::CloseAbort);
    quitAction_ = [this] { CloseAbort(); };
  }
  if (ButtonSelection.Has(B::NODStdButton_SAVE)) {
    QPushButton* b = add(B::NODStdButton_SAVE, "OK", Side::Rightmost);
    b->setDefault(true);
    connect(b, &QPushButton::clicked, this, [this] { ApplyAndClose(); });
    saveAction_ = [this] { ApplyAndClose(); };
  }
  if (ButtonSelection.Has(B::NODStdButton_EXPORT)) {
    QPushButton* b = add(B::NODStdButton_EXPORT, "Export", Side::Right);
    // Export and Import close at once with their code; nothing is verified or applied.
    connect(b, &QPushButton::clicked, this, [this] { done(NODResult::Export); });
  }
  if (ButtonSelection.Has(B::NODStdButton_IMPORT)) {
    QPushButton* b = add(B::NODStdButton_IMPORT, "Import", Side::Right);
    connect(b, &QPushButton::clicked, this, [this] { done(NODResult::Import); });
  }
  if (ButtonSelection.Has(B::NODStdButton_CREATE)) {
    QPushButton* b = add(B::NODStdButton_CREATE, "Create", Side::Rightmost);
    if (QPushButton* ok = StdButton(B::NODStdButton_SAVE)) ok->setDefault(false);
    b->setDefault(true);
    connect(b, &QPushButton::clicked, this, [this] { CreateAndClose(); });
    saveAction_ = [this] { CreateAndClose(); };
  }
  if (ButtonSelection.Has(B::NODStdButton_DELETE)) {
    QPushButton* b = add(B::NODStdButton_DELETE, "Delete", Side::Left);
    connect(b, &QPushButton::clicked, this, &TNorvaneObjectDialog::CloseDelete);
  }
}

QPushButton* TNorvaneObjectDialog::StdButton(TNorvaneObjectDialogStdButtons Button) const {
  for (const auto& [which, button] : stdButtons_) {
    if (which == Button) return button;
  }
  return nullptr;
}

void TNorvaneObjectDialog::AddSnapshot(TTakeSnapshot Take, TNorvaneSnapshotRestore When) {
  snapshots_.push_back({std::move(Take), When});
}

// Takes every registered snapshot, whatever its restore rule, before the first element writes.
// Returns true when all elements applied; otherwise the rows are put back and the dialog stays
// open.
bool TNorvaneObjectDialog::ApplyAll() {
  std::vector<TRestore> restores;
  restores.reserve(snapshots_.size());
  for (const auto& source : snapshots_) restores.push_back(source.Take());
  QString failure;
  try {
    for (QWidget* w : ColumnWidgets()) {
      if (auto* element = dynamic_cast<INorvaneObjectDialogElement*>(w)) element->Apply();
    }
    return true;
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // Undone in the reverse of the order taken. A snapshot source may return an empty function,
  // which is skipped. The rows are back before the message shows, since a modal message runs its
  // own event loop.
  for (auto it = restores.rbegin(); it != restores.rend(); ++it) {
    if (*it) (*it)();
  }
  LogPrint("Object dialog: applying the values failed, the object was restored: " + failure.toStdString(),
           LogPrintLevel_Error);
  ShowOkMessage(TQuillonMessageKind::Error,
                QStringLiteral("The changes could not be applied and were undone:\n%1").arg(failure), this);
  return false;
}

void TNorvaneObjectDialog::CloseOnReload(INorvaneModelStore& Store) {
  reloadSubscription_ = Store.SubscribeRowsReplaced([this] {
    reloadSubscription_.Reset();
    // Set before closing, so that an apply requested afterwards is refused by
    // ApplyAndCloseWithCode.
    closedByReload_ = true;
    LogPrint("Object dialog: the rows were reloaded while it was open; closed without saving", LogPrintLevel_Event);
    CloseAbort();
    TellClosedByReload();
  });
}

void TNorvaneObjectDialog::TellClosedByReload() {
  // Told once the dialog's own event loop has ended; the message needs nothing of the dialog.
  QTimer::singleShot(0, qApp, [] {
    ShowOkMessage(TQuillonMessageKind::Information,
                  QStringLiteral("The data was updated from the server while the dialog was open. Nothing was saved: "
                                 "open the dialog again to edit the updated data."));
  });
}

bool TNorvaneObjectDialog::ApplyAndCloseWithCode(int ResultCode) {
  // Its rows were replaced: nothing may be applied to them.
  if (closedByReload_) return false;
  // All checks run before any write, so a failed check leaves the rows as they were. Column
  // widgets without the element interface are passed over.
  bool ok = true;
  for (QWidget* w : ColumnWidgets()) {
    auto* element = dynamic_cast<INorvaneObjectDialogElement*>(w);
    if (element != nullptr && ok) ok = element->Verify(true);
    if (!ok) break;
  }
  if (!ok) return false;
  if (!ApplyAll()) return false;
  // The values are now accepted, so the state kept for Cancel is dropped before the dialog closes.
  cancelRestores_.clear();
  done(ResultCode);
  return true;
}

// Puts the snapshots from the last load back, newest first. Before the first load the list is
// empty and the dialog just closes.
void TNorvaneObjectDialog::CloseAbort() {
  for (auto it = cancelRestores_.rbegin(); it != cancelRestores_.rend(); ++it) {
    if (*it) (*it)();
  }
  cancelRestores_.clear();
  done(NODResult::Cancelled);
}

// QDialog calls this for Escape and for the window's close button, so both restore the snapshots
// as the Cancel button does.
void TNorvaneObjectDialog::reject() { CloseAbort(); }

void TNorvaneObjectDialog::CloseDelete() {
  const QString question =
      DeleteWarningMessage.isEmpty() ? QStringLiteral("Permanently delete?") : DeleteWarningMessage;
  if (ShowMessage(TQuillonMessageKind::Confirmation, question,
                  {TQuillonMessageButton::Yes, TQuillonMessageButton::No}, TQuillonMessageButton::Yes,
                  this) == TQuillonMessageButton::Yes) {
    done(NODResult::Delete);
  }
}

void TNorvaneObjectDialog::UndoEdit() {
  // When called before the timer fires, this prevents a second load that would overwrite what the
  // user has typed since.
  timer_->stop();
  for (QWidget* w : ColumnWidgets()) {
    if (auto* element = dynamic_cast<INorvaneObjectDialogElement*>(w)) element->Restore();
  }
  // A restored element may have enabled its controls again.
  if (readOnly_) ShowEditorsReadOnly(*column_);
  // Restoring a text drops the selection that focusing made when the dialog showed, so the first
  // element focuses again once its value is there, unless the user has moved on meanwhile.
  if (focusAfterLoad_) {
    focusAfterLoad_ = false;
    QWidget* focused = focusWidget();
    if (firstElement_ && (focused == nullptr || firstElement_->isAncestorOf(focused))) firstElement_->DoFocus();
  }
  // The values the user starts from: what Cancel goes back to.
  cancelRestores_.clear();
  for (const auto& source : snapshots_) {
    if (source.When == TNorvaneSnapshotRestore::OnFailedApplyAndCancel) cancelRestores_.push_back(source.Take());
  }
}

void TNorvaneObjectDialog::SetReadOnly(bool ReadOnly) {
  readOnly_ = ReadOnly;
  if (readOnly_) ShowEditorsReadOnly(*column_);
}

void TNorvaneObjectDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (readOnly_) ShowEditorsReadOnly(*column_);
  // A spontaneous show comes from the window system, for example after minimising. Loading again
  // then would discard the user's edits.
  if (!Event->spontaneous()) {
    timer_->start();
    focusAfterLoad_ = true;
    if (firstElement_) firstElement_->DoFocus();
  }
}

// Stops at the first element that consumes the command. CommandParent leads here too, so an
// element that passes a command up is offered it again and must not pass it up a second time, or
// the calls would never end.
bool TNorvaneObjectDialog::HandleCommand(const QString& Command) {
  for (QWidget* w : ColumnWidgets()) {
    auto* handler = dynamic_cast<INorvaneObjectDialogCommandHandler*>(w);
    if (handler != nullptr && handler->HandleCommand(Command)) return true;
  }
  return false;
}

void TNorvaneObjectDialog::IssueMemoCommands() {
  for (QWidget* w : ColumnWidgets()) {
    auto* memoElement = qobject_cast<TNorvaneObjectDialogMemoElement*>(w);
    if (memoElement == nullptr || !memoElement->AcceptsCommands()) continue;
    memoElement->Memo->setFocus(Qt::ShortcutFocusReason);
    memoElement->IssueCommands();
    return;
  }
}

void TNorvaneObjectDialog::OnSaveShortcut() {
  if (saveAction_) {
    saveAction_();
  } else {
    QApplication::beep();
  }
}

void TNorvaneObjectDialog::OnQuitShortcut() {
  if (quitAction_) {
    quitAction_();
  } else {
    QApplication::beep();
  }
}

}  // namespace quillon
