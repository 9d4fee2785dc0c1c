/*
 * Fits an SVG into a widget through a QSvgRenderer child: PictureRect computes the target
 * rectangle from the view box, the widget size and the alignment, and paintEvent renders into it.
 */
#include "widgets/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quillon {

TSvgPicture::TSvgPicture(const QString& File, QWidget* Parent)
    : QWidget(Parent), renderer_(new QSvgRenderer(File, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TSvgPicture::SetAlignment(Qt::Alignment Alignment)
{
    alignment_ = Alignment;
    update();
}

bool TSvgPicture::IsValid() const
{
    return renderer_->isValid();
}

QRectF TSvgPicture::PictureRect() const
{
    const QSizeF picture = renderer_->viewBoxF().size();
    // An empty view box has no proportions to scale by, so it gives an empty rectangle and
    // paintEvent draws nothing.
    if (!renderer_->isValid() || picture.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    // KeepAspectRatio takes the smaller of the two scales: a 100x50 view box in a 300x300 widget
    // gives 300x150, so x is 0 and a centred y is (300 - 150) / 2 = 75.
    const QSizeF drawn = picture.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    qreal x = (width() - drawn.width()) / 2;
    if (alignment_ & Qt::AlignLeft)
        x = 0;
    else if (alignment_ & Qt::AlignRight)
        x = width() - drawn.width();
    qreal y = (height() - drawn.height()) / 2;
    if (alignment_ & Qt::AlignTop)
        y = 0;
    else if (alignment_ & Qt::AlignBottom)
        y = height() - drawn.height();
    return {QPointF(x, y), drawn};
}

QSize TSvgPicture::sizeHint() const
{
    return renderer_->isValid() ? renderer_->defaultSize() : QSize();
}

void TSvgPicture::paintEvent(QPaintEvent*)
{
    const QRectF target = PictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, target);
}

}  // namespace quillon
