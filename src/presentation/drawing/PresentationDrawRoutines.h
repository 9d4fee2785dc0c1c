#pragma once

// Shared routines of the project drawing: the easing of every element animation, point arithmetic,
// the vector shapes (circle, rounded rectangle, diamond) built point by point through a matrix so
// that shapes of one kind share their structure and can be blended, and text laid out with
// QTextLayout and turned into a path. Stateless; each call returns a new value. Main thread for the
// text routines (they use fonts); any thread for the rest.

#include <QPointF>
#include <QString>
#include <QTransform>

#include <optional>

#include "presentation/drawing/PresentationDrawPath.h"

namespace quillon {

double EaseInOutCubic(double T);
QPointF LerpPoint(const QPointF& A, const QPointF& B, double T);

// A circle of diameter Size around (X, Y), turned by Angle radians, as four cubic quarter arcs (each
// followed by a line of length zero to its own end), mapped through Matrix.
TPresentationPath MakeCirclePath(const QTransform& Matrix, TPresentationFillType Fill, double X, double Y, double Size,
                                 double Angle);
TPresentationPath MakeCirclePathAt(double X, double Y, double Size, double Angle);
// The rectangle (X, Y, W, H) with corners of size R, each corner one cubic.
TPresentationPath MakeRoundRectPath(const QTransform& Matrix, TPresentationFillType Fill, double X, double Y, double W,
                                    double H, double R);
TPresentationPath MakeRoundRectPathAt(double X, double Y, double W, double H, double R);
// A rounded square standing on its corner, stretched to the box's aspect ratio and centred in it;
// nothing for an empty box.
std::optional<TPresentationPath> MakeDiamondPath(const QTransform& Matrix, double X, double Y, double W, double H,
                                                 double R);

struct TPresentationTextStyle {
  QString Family;
  double PixelSize = 12;
  // 400 regular, 500 medium.
  int Weight = 400;
  int MaxLines = 1;
  Qt::Alignment Align = Qt::AlignHCenter;
  // Ends a cut text with "..." when set.
  bool Ellipsis = true;
};

// The text laid out to Width in at most MaxLines lines, as glyph outlines; the layout's top left at
// (0, 0). Height receives the laid-out height.
QPainterPath LayoutTextPath(const QString& Text, const TPresentationTextStyle& Style, double Width, double* Height);
// One centred text: laid out to Width, moved to (X − Width / 2, Y − height / 2), then through Matrix.
TPresentationPath MakeTextPath(const QString& Text, const TPresentationTextStyle& Style, const QTransform& Matrix,
                               double Width, double X, double Y);

}  // namespace quillon
