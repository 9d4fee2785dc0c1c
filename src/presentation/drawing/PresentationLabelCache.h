#pragma once

// The laid-out glyph outlines of one label, kept while the text and font stay the same so that a
// drag or zoom only maps the cached outline through the new matrix. One per element and label.
// Main thread only.

#include <QPainterPath>
#include <QString>

#include "presentation/drawing/PresentationDrawRoutines.h"

namespace quillon {

class TPresentationLabelCache final {
 public:
  // The label laid out to Width, at (X − Width / 2, Y − height / 2), then through Matrix.
  TPresentationPath Centred(const QString& Text, const TPresentationTextStyle& Style, double Width,
                            const QTransform& Matrix, double X, double Y);
  // The label laid out to Width with its top left at TopLeft.
  TPresentationPath At(const QString& Text, const TPresentationTextStyle& Style, double Width, const QPointF& TopLeft);

 private:
  const QPainterPath& Laid(const QString& Text, const TPresentationTextStyle& Style, double Width);

  QString Text_;
  QString Family_;
  double PixelSize_ = -1;
  int Weight_ = 0;
  int MaxLines_ = 0;
  int Align_ = 0;
  bool Ellipsis_ = false;
  double Width_ = -1;
  QPainterPath Path_;
  double Height_ = 0;
};

}  // namespace quillon
