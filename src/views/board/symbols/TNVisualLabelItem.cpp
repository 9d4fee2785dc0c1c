#include "views/board/symbols/TNVisualLabelItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace quillon {

TNVisualLabelItem::TNVisualLabelItem(QGraphicsItem* Parent) : QGraphicsItem(Parent) {
  setAcceptedMouseButtons(Qt::NoButton);
}

void TNVisualLabelItem::SetLook(const TNVisualLabelLook& Look) {
  if (Look == look_) return;
  prepareGeometryChange();
  look_ = Look;
  rect_ = QRectF(Look.Rect.X, Look.Rect.Y, Look.Rect.Width, Look.Rect.Height);
  if (!Look.FontFamily.empty()) font_.setFamily(QString::fromStdString(Look.FontFamily));
  font_.setPointSizeF(Look.FontSize > 0 ? Look.FontSize : 10);
  font_.setBold(Look.FontStyles.Contains(TFontStyle::Bold));
  font_.setItalic(Look.FontStyles.Contains(TFontStyle::Italic));
  font_.setUnderline(Look.FontStyles.Contains(TFontStyle::Underline));
  font_.setStrikeOut(Look.FontStyles.Contains(TFontStyle::StrikeOut));
  // Text sizes are board units: the font must not follow the screen's DPI.
  font_.setPixelSize(std::max(1, static_cast<int>(std::lround(Look.FontSize > 0 ? Look.FontSize * 1.333 : 13))));
  font_.setStyleStrategy(QFont::NoSubpixelAntialias);
  text_ = QStaticText(QString::fromStdString(Look.Text));
  text_.setTextFormat(Qt::PlainText);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WordWrap);
  text_.setTextOption(option);
  text_.setTextWidth(rect_.width() > 0 ? rect_.width() : -1);
  text_.setPerformanceHint(QStaticText::AggressiveCaching);
  // The layout is made when the text is first painted: at the fit zoom of a large project most
  // names are too small to be painted at all.
  setVisible(Look.Visible && !Look.Text.empty());
  raster_.Invalidate();
  update();
}

QRectF TNVisualLabelItem::boundingRect() const {
  // Without laying the text out: room for a few more lines above and below the box, and for a long
  // word on either side.
  const double extra = font_.pixelSize() * 3.0;
  const double pushedDown = look_.TopLimit ? std::max(0.0, *look_.TopLimit - rect_.top()) : 0.0;
  return rect_.adjusted(-extra, -extra, extra, extra + pushedDown);
}

void TNVisualLabelItem::paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) {
  // A text below 6 screen pixels cannot be read: it is left out, which also spares the layout work
  // of hundreds of labels at the fit zoom of a large project.
  if (Option->levelOfDetailFromTransform(Painter->worldTransform()) * font_.pixelSize() < 6) return;
  const QSizeF size = text_.size();
  double top = rect_.center().y() - size.height() / 2;
  if (look_.TopLimit) top = std::max(top, *look_.TopLimit);
  const QPointF at(rect_.left(), top);
  // The text's box: its lines centred on the rectangle (a word longer than the rectangle is wide
  // reaches out on both sides), with room for the halo and for glyphs reaching out of their line.
  const double width = std::max(rect_.width(), size.width());
  const double margin = font_.pixelSize() * 0.5 + 2;
  const QRectF ink(rect_.center().x() - width / 2, top, width, size.height());
  raster_.Paint(*Painter, Widget, ink.united(QRectF(at, size)).adjusted(-margin, -margin, margin, margin), [&](QPainter& Drawn) {
    Drawn.setFont(font_);
    if (look_.Halo != 0) {
      Drawn.setPen(QColor::fromRgba(look_.Halo));
      for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        Drawn.drawStaticText(at + offset, text_);
    }
    Drawn.setPen(QColor::fromRgba(look_.Colour));
    Drawn.drawStaticText(at, text_);
  });
}

}  // namespace quillon
