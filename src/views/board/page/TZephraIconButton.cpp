#include "views/board/page/TZephraIconButton.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace quillon {

QString ZephraBoardIconPath(const QString& IconName)
{
  return QStringLiteral(":/views/board/icons/") + IconName + QStringLiteral(".svg");
}

TZephraIconButton::TZephraIconButton(const QString& IconName, QSize Size, const QString& Hint, int Tag, QWidget* Parent)
    : QAbstractButton(Parent), size_(Size), hint_(Hint)
{
  setObjectName(IconName);
  setFixedSize(Size);
  setProperty("tag", Tag);
  setAccessibleName(Hint);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  // Only a picture that exists is handed to the renderer, which would warn about a missing one.
  const QString path = ZephraBoardIconPath(IconName);
  if (QFile::exists(path)) {
    auto renderer = std::make_unique<QSvgRenderer>(path);
    if (renderer->isValid()) renderer_ = std::move(renderer);
  }
}

TZephraIconButton::~TZephraIconButton() = default;

int TZephraIconButton::Tag() const { return property("tag").toInt(); }

void TZephraIconButton::paintEvent(QPaintEvent*)
{
  if (!renderer_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.3);
  renderer_->render(&painter, QRectF(rect()));
}

void TZephraIconButton::mouseDoubleClickEvent(QMouseEvent* Event)
{
  // The second press of a double click is not a second click: a toggle toggles once. Buttons that
  // want the double click (the zoom icons) listen to doubleClicked.
  if (Event->button() == Qt::LeftButton) emit doubleClicked();
  Event->accept();
}

}  // namespace quillon
