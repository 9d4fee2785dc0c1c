#pragma once

// A symbol's text (the name, a risk's probability): word-wrapped, centred in its rectangle, in the
// look's font and colour. The layout is kept (QStaticText) until the text or the look changes, and
// the drawn text as a raster (TNVisualRaster) once it has been painted twice the same, so a repaint
// only blends it. The font is antialiased in grey, never per colour channel: the raster is made on
// a transparent image, where the channels' coverage could not be blended, and the text must look
// the same from the raster as drawn directly. Takes no mouse input. Threads: main thread only.

#include <QFont>
#include <QGraphicsItem>
#include <QStaticText>

#include "views/board/symbols/NVisualSymbolLook.h"
#include "views/board/symbols/TNVisualRaster.h"

namespace quillon {

class TNVisualLabelItem final : public QGraphicsItem {
 public:
  explicit TNVisualLabelItem(QGraphicsItem* Parent);

  void SetLook(const TNVisualLabelLook& Look);
  const TNVisualLabelLook& Look() const { return look_; }

  QRectF boundingRect() const override;
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

 private:
  TNVisualLabelLook look_;
  QStaticText text_;
  QFont font_;
  QRectF rect_;
  TNVisualRaster raster_;
};

}  // namespace quillon
