/*
 * Draws the fan of day bars, finds the bar under the mouse and reports the picked date through a
 * callback. SetDay supplies the dates and should come before ShowDialog, which places the panel,
 * starts the unfolding and focuses a tiny line edit; the event filter on that edit turns its
 * closing keys and the loss of focus into Close. unfold_ scales the bars in both painting and hit
 * test, so the two agree during the animation. Close plays the animation backwards, and the panel
 * hides when it ends.
 */
#include "views/time/TQuillonChangeDayPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Cells.h"

namespace quillon {
namespace {
constexpr int kCircle = 24;
constexpr double kBarLength = 80;
constexpr double kBarHover = 90;
// The fan turns about (12, 118). A hovered bar ends 12 + 90 = 102 from there, within the 118
// available upwards and to the right; the rest leaves room for the overshoot of OutBack.
constexpr int kPanelSize = 130;
}  // namespace

TQuillonChangeDayPanel::TQuillonChangeDayPanel(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("ChangeDayPanel"));
  setFixedSize(kPanelSize, kPanelSize);
  setMouseTracking(true);
  dummyEdit_ = new QLineEdit(this);
  // Exists to hold the keyboard focus; it is tiny rather than hidden because a hidden widget
  // cannot have it.
  dummyEdit_->setGeometry(kCircle / 2, kPanelSize - 2, 2, 2);
  dummyEdit_->installEventFilter(this);
  unfoldAni_ = new QVariantAnimation(this);
  unfoldAni_->setDuration(300);
  unfoldAni_->setEasingCurve(QEasingCurve::OutBack);
  unfoldAni_->setStartValue(0.0);
  unfoldAni_->setEndValue(1.0);
  connect(unfoldAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& V) {
    unfold_ = V.toDouble();
    update();
  });
  connect(unfoldAni_, &QVariantAnimation::finished, this, [this] {
    // finished also comes at the end of unfolding, when the panel has to stay.
    if (unfoldAni_->direction() == QAbstractAnimation::Backward) hide();
  });
  hide();
}

void TQuillonChangeDayPanel::SetDay(TDateTime ActiveDate, TDateTime FirstDateOfWeek)
{
  // The time of day is dropped here and in dates_, so ChooseDay compares whole days.
  originalDate_ = DateOf(ActiveDate);
  for (int i = 0; i < 7; ++i) dates_[size_t(i)] = IncDay(DateOf(FirstDateOfWeek), i);
  update();
}

double TQuillonChangeDayPanel::DayRotation(int Index) const
{
  // The turn follows the weekday, not the index: Thursday gives 3 * 15 - 90 = -45, and in a week
  // starting on Sunday bar 0 lies at 0 degrees.
  return (IsoWeekday(dates_[size_t(Index)]) - 1) * 15.0 - 90.0;
}

uint32_t TQuillonChangeDayPanel::DayColor(int Index) const
{
  return TimeReportWeekdayColor(IsoWeekday(dates_[size_t(Index)]));
}

QPointF TQuillonChangeDayPanel::Centre() const { return {kCircle / 2.0, kPanelSize - kCircle / 2.0}; }

void TQuillonChangeDayPanel::ShowDialog(QWidget* Sender, TQuillonChangeDayPanelCallBack OnChangeDate)
{
  activeSender_ = Sender;
  onChangeDate_ = std::move(OnChangeDate);
  if (Sender && parentWidget()) {
    const QPoint at = parentWidget()->mapFromGlobal(Sender->mapToGlobal(QPoint(0, 0)));
    // Puts the circle on the sender's corner: for a sender at (200, 300) the panel moves to (200,
    // 194), and the circle begins 106 further down.
    move(at.x(), at.y() - height() + kCircle);
  }
  hover_ = -1;
  dummyEdit_->clear();
  show();
  raise();
  unfoldAni_->setDirection(QAbstractAnimation::Forward);
  unfoldAni_->start();
  dummyEdit_->setFocus(Qt::OtherFocusReason);
}

void TQuillonChangeDayPanel::Close()
{
  if (!isVisible()) return;
  // A second Close, such as the one from the focus loss after a pick, must not restart the folding
  // at full length.
  if (unfoldAni_->state() == QAbstractAnimation::Running && unfoldAni_->direction() == QAbstractAnimation::Backward)
    return;
  unfoldAni_->stop();
  unfoldAni_->setDirection(QAbstractAnimation::Backward);
  unfoldAni_->setCurrentTime(unfoldAni_->duration());
  unfoldAni_->start();
}

void TQuillonChangeDayPanel::ChooseDay(int Index)
{
  if (Index < 0 || Index > 6) return;
  const TDateTime chosen = dates_[size_t(Index)];
  if (chosen != originalDate_) {
    originalDate_ = chosen;
    if (onChangeDate_) {
      // The caller may rebuild the rows (and the sender with them): it is called last.
      auto callback = onChangeDate_;
      // Copied as well, since the callback may call ShowDialog again, which replaces both members
      // while it is still running.
      QObject* sender = activeSender_;
      Close();
      callback(sender, chosen);
      return;
    }
  }
  Close();
}

int TQuillonChangeDayPanel::BarAt(QPointF Point) const
{
  const QPointF c = Centre();
  for (int i = 0; i < 7; ++i) {
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(DayRotation(i));
    // Turns the point back into the bar's own axes, x along it and y across. For Monday's bar (12,
    // 56) becomes (62, 0), which lies within 12 to 92 when fully unfolded.
    const QPointF local = t.inverted().map(Point);
    // The hovered bar is tested at its longer length, so x = 97 stays on it but would miss a bar
    // at rest; this keeps the tip from flickering.
    const double length = (i == hover_ ? kBarHover : kBarLength) * unfold_;
    if (local.x() >= kCircle / 2.0 && local.x() <= kCircle / 2.0 + length && std::abs(local.y()) <= 10) return i;
  }
  return -1;
}

void TQuillonChangeDayPanel::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = Centre();
  const QColor grey = QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey);
  const auto& names = GetFormatSettings()->shortDayNames;
  QFont f = font();
  f.setPointSizeF(8);
  p.setFont(f);
  for (int i = 0; i < 7; ++i) {
    p.save();
    p.translate(c);
    p.rotate(DayRotation(i));
    const double length = (i == hover_ ? kBarHover : kBarLength) * unfold_;
    const QRectF bar(kCircle / 2.0, -10, length, 20);
    p.setPen(QPen(grey, 1));
    p.setBrush(QColor::fromRgba(DayColor(i)));
    p.drawRect(bar);
    p.setPen(Qt::black);
    p.drawText(bar.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(names[size_t(IsoWeekday(dates_[size_t(i)]) - 1)]));
    p.restore();
  }
  const int shown = hover_ >= 0 ? hover_ : -1;
  // Hovering changes only the circle's colour; its text stays the weekday of originalDate_.
  const uint32_t fill = shown >= 0 ? DayColor(shown) : TimeReportWeekdayColor(IsoWeekday(originalDate_));
  p.setPen(QPen(grey, 1));
  p.setBrush(QColor::fromRgba(fill));
  const QRectF circle(c.x() - kCircle / 2.0, c.y() - kCircle / 2.0, kCircle, kCircle);
  p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(Qt::black);
  p.drawText(circle, Qt::AlignCenter,
             QString::fromStdString(names[size_t(IsoWeekday(originalDate_) - 1)]));
}

void TQuillonChangeDayPanel::mouseMoveEvent(QMouseEvent* Event)
{
  const int bar = BarAt(Event->position());
  // Repaints only when the mouse reaches another bar or leaves the bars.
  if (bar != hover_) {
    hover_ = bar;
    update();
  }
}

void TQuillonChangeDayPanel::leaveEvent(QEvent*)
{
  hover_ = -1;
  update();
}

void TQuillonChangeDayPanel::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton) return;
  const int bar = BarAt(Event->position());
  // A release off the bars, the circle included, closes without a report.
  if (bar >= 0)
    ChooseDay(bar);
  else
    Close();
}

bool TQuillonChangeDayPanel::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == dummyEdit_) {
    if (Event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        Close();
        // The key is consumed here, so Escape or Enter does not also act on a surrounding window.
        return true;
      }
    } else if (Event->type() == QEvent::FocusOut) {
      // The event still goes on to the line edit, which needs it to end its own focus state.
      Close();
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace quillon
