/*
 * Cells that keep a copy of what they show, paint it or pass it to a child widget, and hand user
 * input on as signals. A setter such as SetDate, SetNode or SetStatus takes the value, derives
 * text, colour, image and hint from it and updates the display. Clicks, keys and drops travel the
 * other way: the cell emits a signal and leaves the reported data alone, so whoever handles the
 * signal has to call the setter for the change to show. The time edit also changes its own width
 * and alignment as the focus comes and goes.
 */
#include "views/time/entries/TQuillon_ReportTimeEntries_Cells.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/DisplayDate.h"
#include "views/time/TimeReportDrag.h"

namespace quillon {

// Values outside 1 to 7 are clamped instead of reading past the table: 0 gives the first colour
// and 9 the seventh.
uint32_t TimeReportWeekdayColor(int IsoWeekday)
{
  static constexpr uint32_t kColors[7] = {0xFFB8D3B3, 0xFF8ABEC6, 0xFFFFFFFF, 0xFFF7CA88,
                                          0xFFFFFFA5, 0xFFCA93AD, 0xFFC33A5B};
  return kColors[std::clamp(IsoWeekday, 1, 7) - 1];
}

// --- Day date ---

TQuillon_ReportTimeEntries_DayDate::TQuillon_ReportTimeEntries_DayDate(QWidget* Parent) : QWidget(Parent)
{
  setFixedSize(24, 24);
  setCursor(Qt::PointingHandCursor);
}

// The name list is read Monday first, like the colours: weekday 3 takes index 2 in both. Only the
// colour lookup clamps, so the weekday has to be 1 to 7 for the name.
void TQuillon_ReportTimeEntries_DayDate::SetDate(TDateTime Date)
{
  const int weekday = IsoWeekday(Date);
  text_ = QString::fromStdString(GetFormatSettings()->shortDayNames[size_t(weekday - 1)]);
  fill_ = TimeReportWeekdayColor(weekday);
  setToolTip(DisplayDate(Date) + QStringLiteral(" Click to change day"));
  update();
}

void TQuillon_ReportTimeEntries_DayDate::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey), 1));
  p.setBrush(QColor::fromRgba(fill_));
  // The half-pixel inset keeps the one-pixel outline wholly inside the widget.
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  QFont f = font();
  f.setPointSizeF(9 * 0.75);
  p.setFont(f);
  // This literal is the seventh entry of kColors, the one fill that gets white text. Changing that
  // colour there means changing it here too.
  p.setPen(fill_ == 0xFFC33A5B ? Qt::white : Qt::black);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

void TQuillon_ReportTimeEntries_DayDate::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton) emit clicked();
}

// --- Activity ---

TQuillon_ReportTimeEntries_ActElement::TQuillon_ReportTimeEntries_ActElement(QWidget* Parent)
    : QFrame(Parent), actText_(QStringLiteral("Select an activity"))
{
  setObjectName(QStringLiteral("ActElement"));
  setAcceptDrops(true);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Drag activity from tree, or click to select activity."));
}

// Name and path are copied as text for painting, so a later rename of the node shows only after
// another SetNode.
void TQuillon_ReportTimeEntries_ActElement::SetNode(const std::shared_ptr<INorvanePTNode>& Node)
{
  actNode_ = Node;
  if (!Node) return;
  actText_ = QString::fromStdString(GetNodeDisplayName(Node.get()));
  pathText_ = QString::fromStdString(Node->GetNamePath(false));
  setToolTip(actText_ + QStringLiteral(" / ") + pathText_);
  update();
}

QString TQuillon_ReportTimeEntries_ActElement::ActText() const { return actText_; }
QString TQuillon_ReportTimeEntries_ActElement::PathText() const { return pathText_; }

// The bold name takes the width it needs and the path gets the rest, shortened with an ellipsis.
// In a cell 300 wide with a name 100 wide, the path starts at 4 + 100 + 6 = 110 and has 186 left.
void TQuillon_ReportTimeEntries_ActElement::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  QRect text = rect().adjusted(4, 0, -4, 0);
  // The name is not shortened, so the clip is what cuts a long one at the cell's inner edge.
  p.setClipRect(text);
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(palette().color(QPalette::WindowText));
  const int nameWidth = QFontMetrics(bold).horizontalAdvance(actText_);
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, actText_);
  if (pathText_.isEmpty()) return;
  p.setFont(font());
  text.setLeft(text.left() + nameWidth + 6);
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
             QFontMetrics(font()).elidedText(pathText_, Qt::ElideRight, text.width()));
}

void TQuillon_ReportTimeEntries_ActElement::mouseReleaseEvent(QMouseEvent* Event)
{
  // Qt sends the release to the widget that was pressed even when the pointer has left it; this
  // test lets the user cancel by dragging away.
  if (!rect().contains(Event->position().toPoint())) return;
  // The right button needs a node but ignores Clickable, so the signal also comes from a cell that
  // cannot be changed.
  if (Event->button() == Qt::RightButton && actNode_)
    emit rightClicked(Event->globalPosition().toPoint());
  else if (Event->button() == Qt::LeftButton && Clickable)
    emit clicked();
}

namespace {
std::shared_ptr<INorvanePTNode> DraggedActivity(const QMimeData* Mime)
{
  return TimeReportDraggedActivity(Mime);
}
}  // namespace

// Qt delivers a drop only after an accepted enter, so the Clickable test here also covers
// dropEvent. The copy action tells the drag source that its node is not being moved away.
void TQuillon_ReportTimeEntries_ActElement::dragEnterEvent(QDragEnterEvent* Event)
{
  if (Clickable && DraggedActivity(Event->mimeData())) {
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
  }
}

// The node is read from the mime data again because nothing is kept from the enter event. The cell
// goes on showing its old activity until SetNode is called.
void TQuillon_ReportTimeEntries_ActElement::dropEvent(QDropEvent* Event)
{
  if (auto node = DraggedActivity(Event->mimeData())) {
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    emit activityDropped(node);
  }
}

// --- Time edit ---

TQuillon_ReportTimeEntries_TimeEdit::TQuillon_ReportTimeEntries_TimeEdit(int Normal, int Selected, QWidget* Parent)
    : TNorvaneEdit(Parent), NormalWidth(Normal), SelecteWidth(Selected)
{
  setObjectName(QStringLiteral("TimeEdit"));
  setFixedWidth(NormalWidth);
  SetAlignment(Qt::AlignRight);
  // The width follows the focus: the day row's edit, built with 40 and 80, doubles, while the week
  // cell's, built with 40 and 40, only changes its alignment.
  connect(this, &TNorvaneEditR::Entered, this, [this] {
    SetAlignment(Qt::AlignLeft);
    setFixedWidth(SelecteWidth);
  });
  connect(this, &TNorvaneEditR::Exited, this, [this] {
    SetAlignment(Qt::AlignRight);
    setFixedWidth(NormalWidth);
    // Leaving the edit uses the same signal as Escape, with Restore false, so a receiver must test
    // the flag before it puts the old value back.
    emit OnEscape(this, false);
  });
  // Escape, Ctrl+Z and the arrows are marked as handled here; Return is announced but leaves
  // Handled as it came.
  connect(this, &TNorvaneEditR::KeyPressed, this, [this](TNorvaneEditR*, QKeyEvent* Event, bool& Handled) {
    const bool undo = Event->key() == Qt::Key_Z && (Event->modifiers() & Qt::ControlModifier);
    if (Event->key() == Qt::Key_Escape || undo) {
      emit OnEscape(this, true);
      Handled = true;
    } else if (Event->key() == Qt::Key_Down || Event->key() == Qt::Key_Up) {
      emit OnArrrowStep(Event->key() == Qt::Key_Down, true, this);
      Handled = true;
    } else if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
      emit OnReturn(this);
    }
  });
}

// --- Work type ---

TQuillon_ReportTimeEntries_WorkType::TQuillon_ReportTimeEntries_WorkType(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("WorkTypeSelector"));
  setProperty("quillonTimeCell", true);
  setCursor(Qt::PointingHandCursor);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(4, 0, 2, 0);
  typeLabel_ = new QLabel(QStringLiteral("(none)"), this);
  // Plain text shows a name containing something like <b> literally instead of formatting it.
  typeLabel_->setTextFormat(Qt::PlainText);
  // An ignored width hint keeps a long name from widening the cell; the row sets the width, and
  // WholeTextWidth tells how much the text would need.
  typeLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  box->addWidget(typeLabel_);
}

void TQuillon_ReportTimeEntries_WorkType::SetText(const QString& Text) { typeLabel_->setText(Text); }

// Built from the label's current text, so call it after SetText. With the label "Travel", the text
// "By car" gives "Travel: By car", and an empty one gives just "Travel".
void TQuillon_ReportTimeEntries_WorkType::SetHintText(const QString& Text)
{
  setToolTip(Text.isEmpty() ? typeLabel_->text() : typeLabel_->text() + QStringLiteral(": ") + Text);
}

QString TQuillon_ReportTimeEntries_WorkType::Text() const { return typeLabel_->text(); }

int TQuillon_ReportTimeEntries_WorkType::WholeTextWidth() const
{
  // A style sheet's font is applied when the label is polished; measuring before that would use
  // the wrong font.
  typeLabel_->ensurePolished();
  // A text 60 wide with no label margin and no frame gives 60 + 4 + 2 + 2 = 68.
  const QMargins margins = layout()->contentsMargins();
  return typeLabel_->fontMetrics().horizontalAdvance(typeLabel_->text()) + 2 * typeLabel_->margin() + margins.left() +
         margins.right() + 2 * frameWidth() + 2;
}

void TQuillon_ReportTimeEntries_WorkType::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton) emit clicked();
}

// --- Commit symbol ---

TQuillon_ReportTimeEntries_Comitted::TQuillon_ReportTimeEntries_Comitted(QWidget* Parent) : TTimeEntryGlyph(2, Parent)
{
  setObjectName(QStringLiteral("ComittedSymbol"));
  SetStatus(0);
}

// Statuses other than 0 and 1 share image 4, and the hint tells them apart: -2 speaks of missing
// time, while the rest, such as the -1 of a day row, speak of a missing activity.
void TQuillon_ReportTimeEntries_Comitted::SetStatus(int32_t Status)
{
  status_ = Status;
  SetImageIndex(Status == 0 ? 2 : Status == 1 ? 3 : 4);
  setToolTip(Status == 0    ? QStringLiteral("Commit entry")
             : Status == 1  ? QStringLiteral("Entry has been commited")
             : Status == -2 ? QStringLiteral("No time reported")
                            : QStringLiteral("No activity selected!"));
}

// --- Week day cell ---

TQuillon_ReportTimeEntries_WeekTimeEdit::TQuillon_ReportTimeEntries_WeekTimeEdit(int I, QWidget* Parent)
    : QFrame(Parent), Index(I)
{
  // Placed by hand: a week list holds hundreds of these cells.
  setFixedSize(60, 26);
  // The same width for both states keeps the focused edit at 4 to 44, clear of the comment symbol
  // that starts at 45.
  TimeEdit = new TQuillon_ReportTimeEntries_TimeEdit(40, 40, this);
  TimeEdit->setGeometry(4, 4, 40, 20);
  OpenDialogIcon = new TTimeEntryGlyph(0, this, TTimeGlyphRole::Comment, 12);
  OpenDialogIcon->setObjectName(QStringLiteral("OpenDialogIcon"));
  OpenDialogIcon->move(45, 2);
}

// Only the left edge gets a line, so neighbouring cells are divided by a single one.
void TQuillon_ReportTimeEntries_WeekTimeEdit::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setPen(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey));
  p.drawLine(0, 2, 0, height() - 2);
}

}  // namespace quillon
