/*
 * Draws one stored image above its parent widget: ShowPicture resets the zoom and covers the
 * parent, and the wheel only changes the scale that the next paint reads.
 */
#include "settings/TImportTemplatePreviewOverlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace quillon {

TImportTemplatePreviewOverlay::TImportTemplatePreviewOverlay(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("PreviewOverlay"));
  hide();
}

void TImportTemplatePreviewOverlay::ShowPicture(const QImage& Picture) {
  picture_ = Picture;
  scale_ = 1.0;
  if (parentWidget()) setGeometry(parentWidget()->rect());
  show();
  raise();
  update();
}

void TImportTemplatePreviewOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(0xC0FFFFFFu));
  if (picture_.isNull()) return;
  // Dividing by the device pixel ratio gives logical units: a picture 800 pixels wide at ratio 2
  // and scale 1.1 is drawn 440 wide.
  const QSizeF size = QSizeF(picture_.size()) / picture_.devicePixelRatio() * scale_;
  const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, picture_);
}

void TImportTemplatePreviewOverlay::mouseReleaseEvent(QMouseEvent* Event) {
  // Accepting keeps the click from passing on to the parent underneath.
  Event->accept();
  hide();
}

void TImportTemplatePreviewOverlay::wheelEvent(QWheelEvent* Event) {
  scale_ *= Event->angleDelta().y() > 0 ? 1.1 : 1.0 / 1.1;
  scale_ = std::clamp(scale_, MinScale, MaxScale);
  Event->accept();
  update();
}

}  // namespace quillon
