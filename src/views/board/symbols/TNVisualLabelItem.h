#pragma once

// A symbol's text (the name, a risk's probability): word-wrapped, centred in its rectangle, in the
// look's font and colour. The layout is kept (QStaticText) until the text or the look changes, so a
// repaint only draws. Takes no mouse input. Threads: main thread only.

#include <QFont>
#include <QGraphicsItem>
#include <QStaticText>

#include "views/board/symbols/NVisualSymbolLook.h"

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
};

}  // namespace quillon
