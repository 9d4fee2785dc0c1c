/*
 * Builds the labels, painted symbols and scroll box that the home page's rows are made of. A
 * symbol turns its SVG text into a painter path when it is set and fits that path to the widget at
 * each paint; its press and release handlers pass clicks to callbacks or on to the base class. The
 * scroll box keeps a stretch as the last item of its layout, and adding, counting and clearing
 * rows rely on it being there. HomeIsPanelClick tells the box which releases count as clicks on
 * empty area.
 */
#include "views/home/HomeWidgets.h"

#include "widgets/TElidedLabel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include "widgets/SvgPathData.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {

QFont HomeFont(THomeTextStyle Style, bool Bold)
{
  QFont font;
  switch (Style) {
    case THomeTextStyle::Small10: font.setPointSizeF(8); break;
    case THomeTextStyle::Regular12: font.setPointSizeF(9.5); break;
    case THomeTextStyle::Title14: font.setPointSizeF(11); break;
    case THomeTextStyle::Large16: font.setPointSizeF(12.5); break;
    // Header is bold whatever the caller passes.
    case THomeTextStyle::Header: font.setPointSizeF(16); Bold = true; break;
  }
  font.setBold(Bold);
  return font;
}

QLabel* HomeLabel(QWidget* Parent, const QString& Text, THomeTextStyle Style, uint32_t Colour, Qt::Alignment Alignment)
{
  auto* label = new TElidedLabel(Parent);
  label->setText(Text);
  label->setFont(HomeFont(Style));
  label->setAlignment(Alignment);
  label->setWordWrap(false);
  // A long text ends in an ellipsis at the label's edge; it never widens its column over its
  // neighbours.
  label->setMinimumWidth(1);
  if (Colour != 0) SetLabelColour(label, Colour);
  return label;
}

void SetLabelColour(QLabel* Label, uint32_t Colour)
{
  QPalette palette = Label->palette();
  // A label draws its text in the WindowText role; the other roles of its palette stay as they
  // are.
  palette.setColor(QPalette::WindowText, QColor::fromRgba(Colour));
  Label->setPalette(palette);
}

THomePathSymbol::THomePathSymbol(QWidget* Parent) : QWidget(Parent) {}

void THomePathSymbol::SetPathData(const std::string& Data)
{
  path_ = SvgPathToPainterPath(QString::fromStdString(Data));
  update();
}

void THomePathSymbol::SetFill(uint32_t Colour)
{
  fill_ = Colour;
  update();
}

void THomePathSymbol::paintEvent(QPaintEvent*)
{
  if (path_.isEmpty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds = path_.boundingRect();
  // A path with no width or no height, such as a level line, would divide by zero below.
  if (bounds.width() <= 0 || bounds.height() <= 0) return;
  const QRectF target = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double scale = std::min(target.width() / bounds.width(), target.height() / bounds.height());
  // These act on the path in reverse order: its centre goes to the origin, it is scaled there,
  // then it moves to the middle of the target. A 10 by 20 path in a 22 by 22 widget has a 20 by 20
  // target and the scale min(2, 1) = 1.
  painter.translate(target.center());
  painter.scale(scale, scale);
  painter.translate(-bounds.center());
  painter.fillPath(path_, QColor::fromRgba(fill_));
}

void THomePathSymbol::mousePressEvent(QMouseEvent* Event)
{
  if (OnPress) {
    OnPress(Event->button(), HomeWindowPoint(this, Event->position()));
    Event->accept();
    return;
  }
  QWidget::mousePressEvent(Event);
}

void THomePathSymbol::mouseReleaseEvent(QMouseEvent* Event)
{
  // A press that is dragged off the symbol before the release is no click.
  if (OnClick && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
    Event->accept();
    // The handler may free this symbol with its row (a dialog's event loop runs a refresh): it
    // runs from a copy and nothing of the symbol is touched after it.
    const auto click = OnClick;
    click();
    return;
  }
  QWidget::mouseReleaseEvent(Event);
}

THomeScrollBox::THomeScrollBox(QWidget* Parent) : QScrollArea(Parent), content_(new QWidget), rows_(new QVBoxLayout)
{
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  rows_->addStretch(1);
  content_->setLayout(rows_);
  content_->setAutoFillBackground(false);
  setWidget(content_);
  viewport()->setAutoFillBackground(false);
  // Clicks land on the content widget, not on the scroll area itself, so a filter has to catch
  // them.
  content_->installEventFilter(this);
}

void THomeScrollBox::BeginUpdate()
{
  // Brackets may nest; only the outermost one switches painting off and on again.
  if (updateDepth_++ == 0) content_->setUpdatesEnabled(false);
}

void THomeScrollBox::EndUpdate()
{
  if (updateDepth_ > 0 && --updateDepth_ == 0) {
    content_->setUpdatesEnabled(true);
    content_->update();
  }
}

void THomeScrollBox::AddRow(QWidget* Row)
{
  Row->setParent(content_);
  // Goes in before the stretch: with two rows the count is 3 and the new row gets index 2.
  rows_->insertWidget(rows_->count() - 1, Row);
  // setParent hides a widget, so the row must be shown explicitly.
  Row->show();
}

void THomeScrollBox::ClearRows()
{
  // Stops when only the stretch is left.
  while (rows_->count() > 1) {
    QLayoutItem* item = rows_->takeAt(0);
    if (QWidget* widget = item->widget()) {
      widget->hide();
      // Deleted later because one of the row's own handlers may still be running; clearing the
      // parent takes it out of the content widget at once.
      widget->deleteLater();
      widget->setParent(nullptr);
    }
    delete item;
  }
}

int THomeScrollBox::RowCount() const { return rows_->count() - 1; }

QWidget* THomeScrollBox::Row(int Index) const
{
  if (Index < 0 || Index >= RowCount()) return nullptr;
  return rows_->itemAt(Index)->widget();
}

bool THomeScrollBox::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == content_ && Event->type() == QEvent::MouseButtonRelease && OnBackgroundClick &&
      HomeIsPanelClick(*content_, *static_cast<QMouseEvent*>(Event))) {
    // Taken here: passed on, the panel around the box would toggle once more and undo it.
    Event->accept();
    OnBackgroundClick();
    return true;
  }
  return QScrollArea::eventFilter(Watched, Event);
}

bool HomeIsPanelClick(const QWidget& Panel, const QMouseEvent& Event)
{
  if (Event.button() != Qt::LeftButton) return false;
  // Climbs from the innermost child under the point up to Panel, since a label inside a button
  // belongs to the button. Over bare panel childAt gives null, the loop is skipped and the click
  // counts.
  for (const QWidget* w = Panel.childAt(Event.position().toPoint()); w != nullptr && w != &Panel; w = w->parentWidget()) {
    if (qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
        qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(w) != nullptr || qobject_cast<const QTextEdit*>(w) != nullptr)
      return false;
    // cursor() also reports a cursor inherited from a parent, so only a widget that has set its
    // own is considered.
    if (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor) return false;
    if (qobject_cast<const TNorvanePathIcon*>(w) != nullptr) return false;
    if (const auto* symbol = dynamic_cast<const THomePathSymbol*>(w); symbol != nullptr && symbol->OnClick) return false;
  }
  return true;
}

QPointF HomeWindowPoint(const QWidget* Widget, QPointF Local)
{
  return QPointF(Widget->mapTo(Widget->window(), Local.toPoint()));
}

}  // namespace quillon
