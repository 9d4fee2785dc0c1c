/*
 * Shows and hides one label per window, which serves as the hint bubble. No pointer to the label
 * is stored: both hooks find it again by its object name, and Show creates it when the search
 * finds nothing.
 */
#include "views/data/DataTimelineHintBubble.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace quillon {

namespace {

constexpr const char* kBubbleName = "TimelineHintBubble";

QLabel* MakeBubble(QWidget* Parent)
{
  auto* bubble = new QLabel(Parent);
  bubble->setObjectName(QString::fromLatin1(kBubbleName));
  // Without this the bubble would take the mouse events meant for the widget beneath it.
  bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
  bubble->setFrameShape(QFrame::Box);
  bubble->setAutoFillBackground(true);
  bubble->setTextFormat(Qt::PlainText);
  QPalette palette = bubble->palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xF0));
  palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
  bubble->setPalette(palette);
  bubble->hide();
  return bubble;
}

}  // namespace

QWidget* DataTimelineHintBubble(QWidget* Host)
{
  return Host != nullptr ? Host->window()->findChild<QLabel*>(QString::fromLatin1(kBubbleName)) : nullptr;
}

TDataTimelineHintHooks DataTimelineHintBubbleHooks(QWidget* Host)
{
  QPointer<QWidget> host(Host);
  TDataTimelineHintHooks hooks;
  hooks.Show = [host](QPoint GlobalPosition, const QString& Text, bool Locked) {
    if (!host) return;
    QWidget* window = host->window();
    auto* bubble = static_cast<QLabel*>(DataTimelineHintBubble(host));
    if (bubble == nullptr) bubble = MakeBubble(window);
    bubble->setText(Text);
    bubble->setProperty("Locked", Locked);
    bubble->setMargin(Locked ? 10 : 5);
    QFont font = bubble->font();
    // The size is taken from the window's font, not the bubble's own, so repeated locked hints do
    // not grow by 1.1 each time.
    font.setPointSizeF(window->font().pointSizeF() * (Locked ? 1.1 : 1.0));
    bubble->setFont(font);
    // The size must be settled before the position, since the clamping below uses the bubble's
    // width and height.
    bubble->adjustSize();
    // Beside the pointer, inside the window.
    QPoint at = window->mapFromGlobal(GlobalPosition) + QPoint(14, 14);
    // The inner max keeps the upper bound at 0 when the bubble is wider than the window;
    // std::clamp requires a bound no lower than 0 here.
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - bubble->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, window->height() - bubble->height())));
    bubble->move(at);
    bubble->show();
    bubble->raise();
  };
  hooks.Hide = [host] {
    // A destroyed host reads as null, for which the lookup returns null and nothing happens.
    if (QWidget* bubble = DataTimelineHintBubble(host)) bubble->hide();
  };
  return hooks;
}

}  // namespace quillon
