/*
 * Shows the hour costs of a store as editable rows and writes edits back to it. Populate throws
 * away the rows and builds them again from the store, so the rows hold no state that must survive.
 * A row reports a committed edit or a click to the frame's handlers, which change the store and
 * then queue another Populate instead of calling it directly. activeElementId_ carries the edited
 * cost from RowChanged into that next Populate, which uses it to mark the old row, find the new
 * one, scroll to it and place the focus.
 */
#include "settings/hourcosts/TQuillonHourCostFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/GlobalCallbacks.h"
#include "core/LogPrint.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/data/SettingsRights.h"
#include "widgets/ReadOnlyLook.h"
#include "settings/hourcosts/HourCostRules.h"
#include "settings/page/SettingsTabParts.h"
#include "widgets/MessageService.h"
#include "widgets/symbols/TQuillon_MarkAndShowMove.h"

namespace quillon {

namespace {

// Name under which RegisterRefresh registers the refresh; code that raises the event must use the
// same string.
const char* const kHourCostRefreshName = "HourCostFrame.RefreshCallback";

}  // namespace

TQuillonHourCostFrame_Item::TQuillonHourCostFrame_Item(TQuillonHourCostFrame& Page,
                                                       std::shared_ptr<INorvaneHourCostItem> CostItem, bool Editable,
                                                       QWidget* Parent)
    : QWidget(Parent), page_(Page), costItem_(std::move(CostItem)) {
  // A null CostItem makes this the creation row; the same null test later tells RowChanged to
  // create a cost and keeps the delete and people handlers from acting.
  setObjectName(costItem_ ? QStringLiteral("HourCostRow") : QStringLiteral("HourCostCreateRow"));
  setFixedHeight(32);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(6);
  eCost = new QLineEdit(this);
  eCost->setObjectName(QStringLiteral("eCost"));
  eCost->setFixedWidth(70);
  eCost->setAlignment(Qt::AlignRight);
  eComment = new QLineEdit(this);
  eComment->setObjectName(QStringLiteral("eComment"));
  eComment->setFixedWidth(120);
  lAssignedTo = new QLabel(this);
  lAssignedTo->setObjectName(QStringLiteral("lAssignedTo"));
  iDelete = new QToolButton(this);
  iDelete->setObjectName(QStringLiteral("iDelete"));
  iDelete->setIcon(SettingsIcon(QStringLiteral(":/widgets/icons/Close.svg")));
  iDelete->setFixedSize(28, 28);
  iDelete->setAutoRaise(true);
  iDelete->setToolTip(QStringLiteral("Delete cost category"));
  iDelete->setAccessibleName(QStringLiteral("Delete cost category"));
  SymbolBG = new QToolButton(this);
  SymbolBG->setObjectName(QStringLiteral("SymbolBG"));
  SymbolBG->setFixedSize(28, 28);
  SymbolBG->setAutoRaise(true);
  layout->addWidget(eCost);
  layout->addWidget(eComment);
  layout->addWidget(lAssignedTo, 1);
  layout->addWidget(iDelete);
  layout->addWidget(SymbolBG);
  if (costItem_) {
    // Remembered exactly as shown, so that RowChanged can tell an untouched amount box from an
    // edited one by comparing texts.
    shownCostText_ = QString::fromStdString(FormatCurrencyValue(false, float(costItem_->GetHourCost())));
    eCost->setText(shownCostText_);
    eComment->setText(QString::fromStdString(costItem_->GetCostCategory()));
    // Setting the text leaves the cursor at its end; moving it back shows the beginning of a
    // designation too long for the box.
    eComment->setCursorPosition(0);
    SymbolBG->setIcon(SettingsIcon(QStringLiteral(":/widgets/icons/Person.svg")));
    SymbolBG->setToolTip(QStringLiteral("Assign people to this cost"));
    SymbolBG->setAccessibleName(QStringLiteral("Assign people to this cost"));
    SymbolBG->setEnabled(Editable);
    iDelete->setEnabled(Editable);
  } else {
    eCost->setPlaceholderText(QStringLiteral("Cost / h"));
    eComment->setPlaceholderText(QStringLiteral("Enter description"));
    iDelete->hide();
    // The plus is only a sign here: its click is not connected, and the new cost is created by
    // editing one of the two boxes.
    SymbolBG->setText(QStringLiteral("+"));
    SymbolBG->setToolTip(QStringLiteral("Edit to add new row"));
    SymbolBG->setAccessibleName(QStringLiteral("Edit to add new row"));
  }
  for (QLineEdit* edit : {eCost, eComment}) {
    edit->setReadOnly(!Editable);
    // editingFinished fires on Return and also when the focus leaves the box, even if nothing was
    // typed. The modified flag filters out the idle cases; setText clears it, so filling the row
    // does not count as an edit.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
      if (edit->isModified()) {
        // Cleared before the handler runs: a message box opened there takes the focus, which can
        // fire editingFinished again, and the same edit would otherwise be stored twice.
        edit->setModified(false);
        page_.RowChanged(*this);
      }
    });
  }
  connect(iDelete, &QToolButton::clicked, this, [this] { page_.DeleteClicked(*this); });
  if (costItem_) connect(SymbolBG, &QToolButton::clicked, this, [this] { page_.PeopleClicked(*this); });
  if (!Editable) {
    // A person without the right sees the costs as read-only boxes, and no delete button.
    ShowEditorsReadOnly(*this);
    iDelete->hide();
  }
}

TQuillonHourCostFrame::TQuillonHourCostFrame(TSettingsPageServices Services, QWidget* Parent)
    : QWidget(Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonHourCostFrame"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(18);
  auto* left = new QVBoxLayout;
  // Sets both button pointers, which the connect calls at the end of this constructor need.
  left->addLayout(MakeSettingsListHeaderRow(this, QStringLiteral("Defined hour costs"), rExportButton, rImportButton));
  auto* titles = new QHBoxLayout;
  titles->setContentsMargins(8, 0, 0, 0);
  lCostTitle = MakeSettingsColumnTitle(this, QStringLiteral("Cost"), 76);
  lCostTitle->setObjectName(QStringLiteral("lCostTitle"));
  titles->addWidget(lCostTitle);
  titles->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Designation"), 126));
  titles->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Assigned to")), 1);
  left->addLayout(titles);
  listArea_ = MakeSettingsScrollColumn(this, "ListScrollBox", listContent_);
  // Relies on MakeSettingsScrollColumn giving the content widget a QVBoxLayout; the cast does not
  // check it.
  listLayout_ = static_cast<QVBoxLayout*>(listContent_->layout());
  listArea_->setMinimumWidth(380);
  listArea_->setMaximumWidth(600);
  left->addWidget(listArea_, 1);
  auto* leftBox = new QWidget(this);
  left->setContentsMargins(0, 0, 0, 0);
  // From here leftBox owns the layout and becomes the parent of the widgets in it, although they
  // were created with the frame as parent.
  leftBox->setLayout(left);
  leftBox->setMaximumWidth(620);
  outer->addWidget(leftBox, 1);
  QScrollArea* info = MakeSettingsScrollColumn(this, "fvsInfoText", infoContent_);
  info->setMinimumWidth(240);
  info->setMaximumWidth(600);
  outer->addWidget(info, 1);
  outer->addStretch(0);
  connect(rExportButton, &QToolButton::clicked, this, [this] { rExportButtonClick(); });
  connect(rImportButton, &QToolButton::clicked, this, [this] { rImportButtonClick(); });
}

// Rebuilds the whole list from DR and keeps DR for the handlers. The parameter is a copy, so
// passing dr_ itself, as the refresh does, is fine. A null DR leaves an empty list. The order
// matters: the marker has to take the old row's place before the old rows are hidden.
void TQuillonHourCostFrame::Populate(std::shared_ptr<INorvaneDataStore> DR) {
  if (rowMarker_ == nullptr) rowMarker_ = new TQuillon_MarkAndShowMove(listContent_);
  // The marker starts where the edited row was and moves to where it is sorted now.
  if (activeElementId_ > 0)
    for (auto* row : rows_)
      if (row->CostItem() && row->CostItem()->GetHourCostId() == activeElementId_) rowMarker_->Mark(row);
  // Hidden at once but destroyed only when control is back in the event loop, because a handler of
  // one of these rows may still be on the call stack.
  for (auto* row : rows_) {
    row->hide();
    row->deleteLater();
  }
  rows_.clear();
  dr_ = std::move(DR);
  if (!dr_) return;
  const bool editable = MayChangeSettings();
  // Fetched once, then searched again for each cost to collect the initials of its persons.
  const auto persons = dr_->GetPersonsList();
  for (const auto& cost : dr_->GetHourCostList()) {
    if (!cost || cost->GetIsDeleted()) continue;
    auto* row = new TQuillonHourCostFrame_Item(*this, cost, editable, listContent_);
    std::vector<QString> initials;
    for (const auto& person : persons)
      if (person && !person->GetIsDeleted() && person->GetHourCostId() == cost->GetHourCostId())
        initials.push_back(QString::fromStdString(person->GetInitials()));
    const QString assigned = JoinAssignedInitials(std::move(initials));
    row->AssignedTo()->setText(assigned);
    // The same text as a tooltip, as a long list of initials can be wider than the column.
    row->AssignedTo()->setToolTip(assigned);
    rows_.push_back(row);
  }
  // The last hour cost cannot be deleted.
  if (rows_.size() == 1) {
    // Tested before the creation row is appended, so the size counts stored costs only.
    // DeleteClicked checks the button's enabled state again.
    rows_.front()->DeleteButton()->setEnabled(false);
    rows_.front()->DeleteButton()->setProperty("dimmed", true);
  }
  // Has to run while rows_ holds stored costs only: the comparison dereferences CostItem, which is
  // null on the creation row. Appending that row afterwards also keeps it last.
  std::stable_sort(rows_.begin(), rows_.end(), [](const auto* a, const auto* b) {
    return HourCostRowLess(a->CostItem()->GetHourCost(), a->CostItem()->GetCostCategory(), b->CostItem()->GetHourCost(),
                           b->CostItem()->GetCostCategory());
  });
  if (editable) rows_.push_back(new TQuillonHourCostFrame_Item(*this, nullptr, true, listContent_));
  // Painting is held back until all the rows are in the layout.
  listContent_->setUpdatesEnabled(false);
  for (auto* row : rows_) listLayout_->addWidget(row);
  listContent_->setUpdatesEnabled(true);

  if (activeElementId_ > 0) {
    for (auto* row : rows_) {
      if (!row->CostItem() || row->CostItem()->GetHourCostId() != activeElementId_) continue;
      // The queued work may run after yet another Populate has deleted this row; the QPointer is
      // null then and the work does nothing.
      QPointer<TQuillonHourCostFrame_Item> target(row);
      // Queued because the layout has not placed the new rows yet, so scrolling now would use
      // wrong positions.
      QueueSettingsWork(this, [this, target] {
        if (!target) return;
        listArea_->ensureWidgetVisible(target);
        // The new rows were created after the marker and therefore lie above it until it is
        // raised.
        rowMarker_->raise();
        rowMarker_->MoveToAndDissipate(target);
      });
      // Continues where a value is still missing. Typing 85 into the creation row stores 85 with
      // an empty designation, so the focus goes to the designation; typing only a designation
      // stores 0, so it goes to the amount. With both filled in, the focus is not set.
      if (row->CostItem()->GetHourCost() == 0)
        row->CostEdit()->setFocus();
      else if (row->CostItem()->GetCostCategory().empty())
        row->CommentEdit()->setFocus();
      break;
    }
  }
  // Read on every Populate, so a changed currency appears with the next rebuild.
  lCostTitle->setText(QStringLiteral("Cost [") + QString::fromStdString(SystemConfigValue(NSCV_Currency).Value) +
                      QStringLiteral("]"));
  // Filled once; as long as rendering returns false, each Populate tries again.
  if (!infoFilled_) infoFilled_ = RenderSettingsInfo(infoContent_, QStringLiteral("hour_cost_instructions_html"));
  rImportButton->setEnabled(editable);
  RegisterRefresh();
}

void TQuillonHourCostFrame::RefreshCallback(int32_t) { Populate(dr_); }

void TQuillonHourCostFrame::RegisterRefresh() {
  if (GlobalCallbackExists(kHourCostRefreshName)) return;
  // The callback can outlive the frame; with the QPointer, an event that comes after the frame is
  // gone does nothing.
  QPointer<TQuillonHourCostFrame> self(this);
  RegisterGlobalCallback(kHourCostRefreshName, [self](int32_t Argument) {
    if (self) self->RefreshCallback(Argument);
  });
}

// The row handlers run inside a signal of the very row that Populate removes. Queuing lets the
// handler return first and keeps its Row reference usable to the end.
void TQuillonHourCostFrame::QueuePopulate() {
  QueueSettingsWork(this, [this] { Populate(dr_); });
}

void TQuillonHourCostFrame::RowChanged(TQuillonHourCostFrame_Item& Row) {
  if (!dr_) return;
  if (!MayChangeSettings()) {
    // The rebuild replaces the typed text with the stored values.
    QueuePopulate();
    return;
  }
  // An amount box left as shown keeps the stored amount: the shown text may be rounded to the
  // currency decimals, and a change of the designation must not round the amount.
  const bool amountAsShown = Row.CostItem() && Row.CostEdit()->text() == Row.ShownCostText();
  // Say 12.346 is stored and shown as 12.35: if only the designation is edited, the texts are
  // equal and 12.346 is written back. Typing 12.4 makes them differ, and the box is parsed. The
  // creation row has no stored amount, so its box is always parsed.
  const double amount = amountAsShown ? Row.CostItem()->GetHourCost() : ParseHourCostAmount(Row.CostEdit()->text());
  const QString designation = Row.CommentEdit()->text();
  // Emptying both boxes of an existing row does not delete the cost; the rebuild brings its stored
  // values back.
  if (amount <= 0 && designation.isEmpty()) {
    QueuePopulate();
    return;
  }
  std::shared_ptr<INorvaneHourCostItem> cost = Row.CostItem();
  if (!cost) {
    // Creating the item can throw. The failure is logged and shown, and the rebuild gives a blank
    // creation row again.
    try {
      cost = dr_->NewHourCostItem();
    } catch (const std::exception& e) {
      LogPrint(std::string("New hour cost failed: ") + e.what(), LogPrintLevel_Error);
      ShowOkMessage(TQuillonMessageKind::Error,
                    QStringLiteral("The hour cost could not be created: %1").arg(QString::fromStdString(e.what())),
                    this);
      QueuePopulate();
      return;
    }
  }
  if (!cost) return;
  cost->SetHourCost(amount);
  cost->SetCostCategory(designation.toStdString());
  // Set for new and existing costs alike, so the next Populate can follow the row to its sorted
  // place.
  activeElementId_ = cost->GetHourCostId();
  if (!dr_->SaveToStorageBlocking())
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The hour cost could not be saved."), this);
  QueuePopulate();
}

void TQuillonHourCostFrame::DeleteClicked(TQuillonHourCostFrame_Item& Row) {
  if (!dr_ || !Row.CostItem() || !MayChangeSettings() || !Row.DeleteButton()->isEnabled()) return;
  // The services are optional callbacks; an unset one is skipped and the list is just rebuilt.
  if (services_.DeleteHourCost) services_.DeleteHourCost(Row.CostItem(), *dr_);
  // The row is not to be looked for, marked or focused in the next rebuild.
  activeElementId_ = 0;
  QueuePopulate();
}

void TQuillonHourCostFrame::PeopleClicked(TQuillonHourCostFrame_Item& Row) {
  if (!dr_ || !Row.CostItem() || !MayChangeSettings()) return;
  if (services_.AssignHourCost) services_.AssignHourCost(*dr_, Row.CostItem());
  // The initials in the rows come from the persons, so an assignment shows only after a rebuild.
  QueuePopulate();
}

void TQuillonHourCostFrame::rExportButtonClick() {
  if (dr_ && services_.ExportSettings)
    services_.ExportSettings(*dr_, TNorvaneExportTemplateDialog_Settings::Of(NETD_HourCosts));
}

void TQuillonHourCostFrame::rImportButtonClick() {
  if (!dr_ || !MayChangeSettings() || !services_.ImportSettings) return;
  // Makes sure the refresh event is registered before the import starts.
  RegisterRefresh();
  const int32_t created = services_.ImportSettings(*dr_, NETD_HourCosts);
  // A positive result is handed on as the event's argument, but only if something is registered
  // under that name.
  if (created > 0 && GlobalCallbackExists("JumpToZephraProject")) CallGlobalCallback("JumpToZephraProject", created);
}

}  // namespace quillon
