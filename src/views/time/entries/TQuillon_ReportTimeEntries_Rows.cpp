/*
 * Builds the two kinds of time row, one for a single entry and one for an activity across seven
 * days, from the cells and glyphs placed left to right in a box layout. The options passed to the
 * constructor decide which symbols exist and which react to the mouse. Both rows size their left
 * part from a header position, so that the columns after it line up from row to row. Entry data
 * reaches the day row through UpdateInfo, while the week row's commit state, favourite state and
 * comment symbols are set through separate calls. Marking changes what paintEvent draws behind the
 * cells, and a left click is emitted with the row itself as argument.
 */
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "core/config/TQuillon_StyleConfig.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/time/entries/TimeReportWeek.h"

namespace quillon {
namespace {

constexpr uint32_t kRowFill = 0xFFF5F6F8;
constexpr uint32_t kMarkedFill = 0xFFE9D8EE;
constexpr int kMaxLeftWidth = 532;

// Read from the style configuration at each call, so a changed colour shows at the next paint.
QColor PinkColor() { return QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink); }

}  // namespace

// --- Day-list row ---

TQuillon_ReportTimeEntries_ListElement::TQuillon_ReportTimeEntries_ListElement(
    QWidget* Parent, std::shared_ptr<INorvaneTimeReportEntry> Entry, std::shared_ptr<INorvanePTNode> Node,
    const TOptions& Options)
    : QFrame(Parent), TimeReportEntry(std::move(Entry)), ActNode(std::move(Node))
{
  setObjectName(QStringLiteral("ListElement"));
  setFixedHeight(24);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);

  LeftLayout = new QWidget(this);
  auto* left = new QHBoxLayout(LeftLayout);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  DayDateSymbol = new TQuillon_ReportTimeEntries_DayDate(LeftLayout);
  ActElement = new TQuillon_ReportTimeEntries_ActElement(LeftLayout);
  ActElement->Clickable = Options.Developer;
  left->addWidget(DayDateSymbol);
  left->addSpacing(4);
  left->addWidget(ActElement, 1);
  box->addWidget(LeftLayout);
  // Needs LeftLayout, whose width it fixes, so it cannot move further up.
  SetWeekHeaderPosition(Options.WeekHeaderPosition);
  if (ActNode) ActElement->SetNode(ActNode);

  // Other days get no timer symbol: a timing on an entry that is not today's would be ended by its
  // first tick.
  if (Options.Today) {
    TimerSymbol = new TTimeEntryGlyph(7, this);
    TimerSymbol->setObjectName(QStringLiteral("TimerSymbol"));
    TimerSymbol->SetHitTest(Options.Developer);
    box->addSpacing(4);
    box->addWidget(TimerSymbol);
  }
  // The edit grows from 40 to 80 while focused. The comment edit, the stretching item of this
  // layout, gives up the room, so the cells to its right stay in place.
  TimeEdit = new TQuillon_ReportTimeEntries_TimeEdit(40, 80, this);
  TimeEdit->SetReadOnly(!Options.Developer);
  box->addSpacing(4);
  box->addWidget(TimeEdit);
  if (Options.UseBillable) {
    BillableSymbol = new TTimeEntryGlyph(9, this);
    BillableSymbol->setObjectName(QStringLiteral("BillableSymbol"));
    BillableSymbol->setToolTip(QStringLiteral("Toggle billable flag."));
    box->addSpacing(4);
    box->addWidget(BillableSymbol);
  }
  CommentEdit = new TNorvaneEdit(this);
  CommentEdit->setObjectName(QStringLiteral("CommentEdit"));
  CommentEdit->SetTextPrompt(QStringLiteral("Write a comment on what work you have done."));
  box->addSpacing(4);
  box->addWidget(CommentEdit, 1);
  WorkTypeSelector = new TQuillon_ReportTimeEntries_WorkType(this);
  WorkTypeSelector->setFixedWidth(100);
  box->addSpacing(4);
  box->addWidget(WorkTypeSelector);
  CopyButton = new TTimeEntryGlyph(5, this);
  CopyButton->setObjectName(QStringLiteral("CopyButton"));
  CopyButton->setToolTip(QStringLiteral("Make a copy of this entry for selected date"));
  DeleteButton = new TTimeEntryGlyph(1, this);
  DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
  DeleteButton->setToolTip(QStringLiteral("Delete entry"));
  ComittedSymbol = new TQuillon_ReportTimeEntries_Comitted(this);
  ComittedSymbol->SetHitTest(Options.Developer);
  // The casts give the list one element type; a braced list of different pointer types would not
  // compile.
  for (QWidget* w : {static_cast<QWidget*>(CopyButton), static_cast<QWidget*>(DeleteButton)}) {
    box->addSpacing(4);
    box->addWidget(w);
  }
  box->addSpacing(4);
  box->addWidget(ComittedSymbol);
  box->addSpacing(8);
  for (QWidget* w : {static_cast<QWidget*>(ActElement), static_cast<QWidget*>(TimeEdit),
                     static_cast<QWidget*>(CommentEdit), static_cast<QWidget*>(WorkTypeSelector)})
    w->setFixedHeight(22);
  // Comes last because it writes to cells created above. A row without an entry keeps the cells'
  // initial texts.
  UpdateInfo(TimeReportEntry);
}

// Rereads the entry into the comment, time, commit, billable and date cells; the activity and work
// type are not touched. The pointer is taken by value, so passing the row's own TimeReportEntry,
// as the constructor does, works.
void TQuillon_ReportTimeEntries_ListElement::UpdateInfo(std::shared_ptr<INorvaneTimeReportEntry> Entry)
{
  TimeReportEntry = std::move(Entry);
  if (!TimeReportEntry) return;
  const QString comment = QString::fromStdString(TimeReportEntry->GetComment());
  CommentEdit->SetText(comment);
  CommentEdit->setToolTip(comment);
  TimeEdit->SetText(QString::fromStdString(FormatHours2(TimeReportEntry->GetTime())));
  ComittedSymbol->SetStatus(GetCommitStatus());
  // The symbol exists only when the row was built with UseBillable.
  if (BillableSymbol) BillableSymbol->SetImageIndex(TimeReportEntry->GetBillable() ? 10 : 9);
  DayDateSymbol->SetDate(TimeReportEntry->GetDate());
}

// Needs an entry; UpdateInfo returns before this call when there is none. Committed wins over a
// missing activity, so a committed entry with activity id 0 still gives 1; an open one gives 0
// with an activity and -1 without.
int32_t TQuillon_ReportTimeEntries_ListElement::GetCommitStatus() const
{
  if (TimeReportEntry->GetComitted()) return 1;
  return TimeReportEntry->GetActId() > 0 ? 0 : -1;
}

// The focus moves only when a row is being marked and the caller asks for it, so unmarking never
// pulls the focus into this row.
void TQuillon_ReportTimeEntries_ListElement::MarkRow(bool Mark, bool ForceFocus)
{
  IsMarked = Mark;
  update();
  if (Mark && ForceFocus) TimeEdit->SetFocus();
}

// Follows the header up to a limit: 400 gives 400, while 700 gives 532 and leaves the rest to the
// comment edit.
void TQuillon_ReportTimeEntries_ListElement::SetWeekHeaderPosition(int XPos)
{
  LeftLayout->setFixedWidth(std::min(XPos, kMaxLeftWidth));
}

// Recorded as a dynamic property only; the row's own layout and painting do not read it.
void TQuillon_ReportTimeEntries_ListElement::SetTopMargin(int Margin) { setProperty("topMargin", Margin); }

void TQuillon_ReportTimeEntries_ListElement::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  const double radius = 12;
  path.moveTo(r.left() + radius, r.top());
  path.lineTo(r.right(), r.top());
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left() + radius, r.bottom());
  // Qt counts angles anticlockwise from three o'clock, so this runs from the bottom at 270 degrees
  // back over the left side to the top. It gives the row a round left end around the day circle,
  // while the right end stays square.
  path.arcTo(QRectF(r.left(), r.top(), 2 * radius, r.height()), 270, -180);
  path.closeSubpath();
  p.setBrush(QColor::fromRgba(IsMarked ? kMarkedFill : kRowFill));
  p.setPen(IsMarked ? QPen(PinkColor(), 1) : Qt::NoPen);
  p.drawPath(path);
}

void TQuillon_ReportTimeEntries_ListElement::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton) emit clicked(this);
}

// --- Week row ---

TQuillon_ReportTimeEntries_WeekElement::TQuillon_ReportTimeEntries_WeekElement(QWidget* Parent,
                                                                               std::shared_ptr<INorvanePTNode> Node,
                                                                               int32_t Ref, const TOptions& Options)
    : QWidget(Parent), ActNode(std::move(Node)), GuiRef(Ref), IsFavourite(Options.IsFavourite)
{
  setObjectName(QStringLiteral("WeekElement"));
  setFixedHeight(26);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(1, 0, 0, 0);
  box->setSpacing(0);
  FavoriteSymbol = new TTimeEntryGlyph(11, this);
  FavoriteSymbol->setObjectName(QStringLiteral("FavoriteSymbol"));
  FavoriteSymbol->SetHitTest(Options.Developer);
  // A row with an activity shows its favourite state, even if it also has a reference number.
  // Without an activity, a positive reference is shown as a number, and any other value makes this
  // the row for adding a new line.
  if (ActNode) {
    SetFavouriteStatus(IsFavourite);
    FavoriteSymbol->setToolTip(QStringLiteral("Click to toggle favourite status."));
  } else if (GuiRef > 0) {
    FavoriteSymbol->SetImageIndex(13);
    FavoriteSymbol->SetNumber(GuiRef);
  } else {
    FavoriteSymbol->SetImageIndex(6);
    FavoriteSymbol->setToolTip(QStringLiteral("Click to add new empty line"));
  }
  box->addWidget(FavoriteSymbol, 0, Qt::AlignVCenter);
  ActElement = new TQuillon_ReportTimeEntries_ActElement(this);
  ActElement->Clickable = Options.Developer;
  ActElement->setFixedHeight(21);
  if (ActNode) ActElement->SetNode(ActNode);
  box->addSpacing(4);
  box->addWidget(ActElement, 0, Qt::AlignVCenter);
  TimerSymbol = new TTimeEntryGlyph(7, this);
  TimerSymbol->setObjectName(QStringLiteral("TimerSymbol"));
  // Unlike in the day row, the symbol is always created and only dimmed when it cannot be used.
  // Its width is part of the sum in SetWeekHeaderPosition, so the day columns stay aligned in
  // every week.
  const bool timerLive = Options.TodayInWeek && Options.Developer;
  TimerSymbol->SetOpacity(timerLive ? 1.0 : 0.3);
  TimerSymbol->SetHitTest(timerLive);
  box->addSpacing(4);
  box->addWidget(TimerSymbol, 0, Qt::AlignVCenter);
  box->addSpacing(4);
  for (int i = 0; i < 7; ++i) {
    TimeEdits[size_t(i)] = new TQuillon_ReportTimeEntries_WeekTimeEdit(i, this);
    TimeEdits[size_t(i)]->TimeEdit->SetReadOnly(!Options.Developer);
    TimeEdits[size_t(i)]->OpenDialogIcon->SetHitTest(Options.Developer);
    box->addWidget(TimeEdits[size_t(i)]);
  }
  // Empty rows have no total, delete or commit symbol, so code that reaches for these has to test
  // them first, as SetCommitStatus does.
  if (!IsEmptyRow()) {
    Total = new QLabel(this);
    Total->setObjectName(QStringLiteral("Total"));
    Total->setFixedWidth(56);
    Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(Total);
    box->addSpacing(12);
    DeleteButton = new TTimeEntryGlyph(1, this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    ComittedSymbol = new TQuillon_ReportTimeEntries_Comitted(this);
    ComittedSymbol->SetHitTest(Options.Developer);
    box->addWidget(DeleteButton, 0, Qt::AlignVCenter);
    box->addSpacing(4);
    box->addWidget(ComittedSymbol, 0, Qt::AlignVCenter);
  }
  // Takes up the spare width at the right end, so the fixed cells stay together on the left.
  box->addStretch(1);
  // Must follow the creation of the favourite and timer symbols and the activity cell, since it
  // reads the widths of the first two and sets that of the third.
  SetWeekHeaderPosition(Options.WeekHeaderPosition);
}

int32_t TQuillon_ReportTimeEntries_WeekElement::ActId() const { return ActNode ? ActNode->GetNodeId() : 0; }

// Gathers the statuses of several entries into the lowest one. Start with Force to drop the old
// value: a forced 1, then 0, then 1 ends at 0, so one open entry keeps the whole row open, and a
// -1 would pull it lower still.
void TQuillon_ReportTimeEntries_WeekElement::SetCommitStatus(int32_t Status, bool Force)
{
  CommitStatus = Force ? Status : std::min(Status, CommitStatus);
  if (ComittedSymbol) ComittedSymbol->SetStatus(CommitStatus);
}

void TQuillon_ReportTimeEntries_WeekElement::SetFavouriteStatus(bool Favourite)
{
  IsFavourite = Favourite;
  FavoriteSymbol->SetImageIndex(Favourite ? 12 : 11);
}

// With an XPos of 400 and both symbols 20 wide, 56 is used and the activity cell gets 344, so the
// first day cell starts at 397. The background gets 373 from x 24 and ends there too.
void TQuillon_ReportTimeEntries_WeekElement::SetWeekHeaderPosition(int XPos)
{
  // The activity cell ends where the day columns begin.
  const int used = 1 + FavoriteSymbol->width() + 4 + 4 + TimerSymbol->width() + 4 + 3;
  // The minimum of 40 keeps the activity visible when the header position is very small; the day
  // columns then start further right than XPos.
  ActElement->setFixedWidth(std::max(40, XPos - used));
  backgroundWidth_ = std::max(0, XPos - 24 - 3);
  update();
}

// XPos matters only when the mark is removed, where the activity cell and the background get their
// normal widths back. While marked, paintEvent ignores backgroundWidth_.
void TQuillon_ReportTimeEntries_WeekElement::MarkRow(bool Mark, int XPos)
{
  IsMarked = Mark;
  if (!Mark) SetWeekHeaderPosition(XPos);
  update();
}

// Call it again after a comment or a primary entry changes, since the symbols do not follow by
// themselves.
void TQuillon_ReportTimeEntries_WeekElement::UpdateCommentSymbols()
{
  for (size_t i = 0; i < 7; ++i) {
    TTimeEntryGlyph* symbol = TimeEdits[i]->OpenDialogIcon;
    const auto* primary = PrimaryAssociatedEntry[i];
    // A day without a primary entry counts as having an empty comment. One that is set must hold a
    // TimeReportEntry, because it is read directly.
    const std::string comment = primary ? primary->TimeReportEntry->GetComment() : std::string();
    if (!comment.empty()) {
      symbol->SetImageIndex(1);
      symbol->setToolTip(QStringLiteral("Comment: ") + QString::fromStdString(comment));
    } else {
      symbol->SetImageIndex(0);
      symbol->setToolTip(QStringLiteral("Click to add comment."));
    }
  }
}

void TQuillon_ReportTimeEntries_WeekElement::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Marked, the background spans the whole row; otherwise it ends where the day columns begin.
  const int background = IsMarked ? width() - 24 : backgroundWidth_;
  // The fill starts after the first 24 units, so the favourite symbol stands to the left of it. In
  // a marked row 900 wide it runs from 24.5 to 899.5, which leaves room for the outline.
  const QRectF r(24.5, 2.5, std::max(0, background) - 1.0, height() - 3.0);
  p.setBrush(QColor::fromRgba(IsMarked ? kMarkedFill : kRowFill));
  p.setPen(IsMarked ? QPen(PinkColor(), 1) : Qt::NoPen);
  p.drawRoundedRect(r, 11, 11);
}

void TQuillon_ReportTimeEntries_WeekElement::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton) emit clicked(this);
}

// --- Week comment editor ---

TWeekCommentEdit::TWeekCommentEdit(QWidget* Parent) : TNorvaneEdit(Parent)
{
  setObjectName(QStringLiteral("WeekCommentEdit"));
  SetKillFocusByReturn(true);
  hide();
}

}  // namespace quillon
