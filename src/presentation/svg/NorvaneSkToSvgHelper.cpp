#include "presentation/svg/NorvaneSkToSvgHelper.h"

#include <QGradient>
#include <QHash>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>
#include <numbers>

namespace quillon {
namespace {

// QString::number is locale-independent: always a point.
QString Fixed(double Value, int Decimals) { return QString::number(Value, 'f', Decimals); }
QString F2(double Value) { return Fixed(Value, 2); }

QString Hex(std::uint32_t Color) {
  return QStringLiteral("#%1%2%3")
      .arg((Color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((Color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg(Color & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

// A gradient element for the paint's shader (a linear or radial gradient in the drawing's own
// coordinates, as the drawing paints it), and the style that fills and strokes with it in place of
// the colour. The id is made from the element's text, so equal gradients share it harmlessly. No
// shader, or one of another kind: no element and the colour's style.
struct TSvgPaint {
  QString Gradient;
  QString Style;
};

TSvgPaint SvgPaint(const TPresentationPaint& Paint) {
  const QGradient* Shade = Paint.Shader.gradient();
  if (Shade == nullptr || Paint.Shader.style() == Qt::NoBrush || Shade->stops().isEmpty()) {
    return {QString(), SvgPaintStyle(Paint)};
  }
  QString Stops;
  for (const QGradientStop& Stop : Shade->stops()) {
    Stops += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\" stop-opacity=\"%3\" />")
                 .arg(Fixed(Stop.first, 4), Hex(Stop.second.rgba()), Fixed(Stop.second.alphaF(), 3));
  }
  QString Element;
  if (Shade->type() == QGradient::LinearGradient) {
    const auto* Linear = static_cast<const QLinearGradient*>(Shade);
    Element = QStringLiteral("<linearGradient id=\"%7\" gradientUnits=\"userSpaceOnUse\" x1=\"%1\" y1=\"%2\" x2=\"%3\" "
                             "y2=\"%4\">%5</linearGradient>")
                  .arg(F2(Linear->start().x()), F2(Linear->start().y()), F2(Linear->finalStop().x()),
                       F2(Linear->finalStop().y()), Stops);
  } else if (Shade->type() == QGradient::RadialGradient) {
    const auto* Radial = static_cast<const QRadialGradient*>(Shade);
    Element = QStringLiteral("<radialGradient id=\"%7\" gradientUnits=\"userSpaceOnUse\" cx=\"%1\" cy=\"%2\" r=\"%3\" "
                             "fx=\"%4\" fy=\"%5\">%6</radialGradient>")
                  .arg(F2(Radial->center().x()), F2(Radial->center().y()), Fixed(Radial->radius(), 4),
                       F2(Radial->focalPoint().x()), F2(Radial->focalPoint().y()), Stops);
  } else {
    return {QString(), SvgPaintStyle(Paint)};
  }
  const QString Id = QStringLiteral("g%1").arg(qHash(Element), 0, 16);
  Element.replace(QLatin1String("%7"), Id);
  // The stops carry the alpha, as when painting: the paint's own colour and alpha are not used.
  TPresentationPaint Opaque = Paint;
  Opaque.Color = 0xFF000000u;
  QString Style = SvgPaintStyle(Opaque);
  Style.replace(Hex(Opaque.Color), QStringLiteral("url(#%1)").arg(Id));
  return {Element, Style};
}

}  // namespace

QString SvgHeader(const QSizeF& Size) {
  return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">")
      .arg(Fixed(Size.width(), 0), Fixed(Size.height(), 0));
}

QString SvgPaintStyle(const TPresentationPaint& Paint) {
  const QString Color = Hex(Paint.Color);
  QStringList Parts;
  if (Paint.Style == TPresentationPaintStyle::Stroke) {
    Parts << QStringLiteral("fill:none");
  } else {
    Parts << QStringLiteral("fill:") + Color;
  }
  if (Paint.Style != TPresentationPaintStyle::Fill) {
    Parts << QStringLiteral("stroke:") + Color << QStringLiteral("stroke-width:") + F2(Paint.StrokeWidth);
  }
  const std::uint32_t Alpha = Paint.Color >> 24;
  if (Alpha < 255) Parts << QStringLiteral("opacity:") + F2(Alpha / 255.0);
  switch (Paint.Cap) {
    case TPresentationStrokeCap::Butt: Parts << QStringLiteral("stroke-linecap:butt"); break;
    case TPresentationStrokeCap::Round: Parts << QStringLiteral("stroke-linecap:round"); break;
    case TPresentationStrokeCap::Square: Parts << QStringLiteral("stroke-linecap:square"); break;
  }
  switch (Paint.Join) {
    case TPresentationStrokeJoin::Miter: Parts << QStringLiteral("stroke-linejoin:miter"); break;
    case TPresentationStrokeJoin::Round: Parts << QStringLiteral("stroke-linejoin:round"); break;
    case TPresentationStrokeJoin::Bevel: Parts << QStringLiteral("stroke-linejoin:bevel"); break;
  }
  return Parts.join(QStringLiteral("; "));
}

QString SvgFillRule(const TPresentationPath& Path) {
  return Path.IsEvenOdd() ? QStringLiteral(" fill-rule=\"evenodd\"") : QString();
}

QString SvgPathData(const QPainterPath& Path) {
  // Written into one byte buffer with std::to_chars (locale-independent, shortest form): a label
  // path holds thousands of numbers.
  std::string Data;
  Data.reserve(static_cast<std::size_t>(Path.elementCount()) * 24);
  char Number[32];
  auto Put = [&](double Value) {
    if (Value == 0) Value = 0;  // no "-0"
    const float Rounded = static_cast<float>(Value);
    const auto End = std::to_chars(Number, Number + sizeof Number, Rounded).ptr;
    Data.append(Number, End);
  };
  auto Point = [&](const QPainterPath::Element& P) {
    Put(P.x);
    Data += ' ';
    Put(P.y);
  };
  const int Count = Path.elementCount();
  QPointF SubpathStart;
  for (int I = 0; I < Count; ++I) {
    const QPainterPath::Element E = Path.elementAt(I);
    switch (E.type) {
      case QPainterPath::MoveToElement:
        Data += 'M';
        Point(E);
        SubpathStart = QPointF(E.x, E.y);
        break;
      case QPainterPath::LineToElement: {
        // QPainterPath closes a figure by a line back to its start; written as Z.
        const bool Closing = QPointF(E.x, E.y) == SubpathStart &&
                             (I + 1 == Count || Path.elementAt(I + 1).type == QPainterPath::MoveToElement);
        if (Closing) {
          Data += 'Z';
        } else {
          Data += 'L';
          Point(E);
        }
        break;
      }
      case QPainterPath::CurveToElement:
        if (I + 2 < Count) {
          Data += 'C';
          Point(E);
          Data += ' ';
          Point(Path.elementAt(I + 1));
          Data += ' ';
          Point(Path.elementAt(I + 2));
          I += 2;
        }
        break;
      case QPainterPath::CurveToDataElement:
        break;
    }
  }
  return QString::fromLatin1(Data);
}

QString SvgPathElement(const TPresentationPath& Path, const TPresentationPaint& Paint) {
  const TSvgPaint Written = SvgPaint(Paint);
  return Written.Gradient + QStringLiteral("<path d=\"%1\" style=\"%2\" %3 />")
                                .arg(SvgPathData(Path.Path), Written.Style, SvgFillRule(Path));
}

QString SvgArcElement(const QRectF& Oval, bool UseCenter, const TPresentationPaint& Paint, double StartAngle,
                      double SweepAngle) {
  const double Cx = Oval.center().x();
  const double Cy = Oval.center().y();
  const double Rx = Oval.width() / 2;
  const double Ry = Oval.height() / 2;
  auto At = [&](double Degrees) {
    const double A = Degrees * std::numbers::pi / 180;
    return QPointF(Cx + Rx * std::cos(A), Cy + Ry * std::sin(A));
  };
  const QPointF P1 = At(StartAngle);
  const QPointF P2 = At(StartAngle + SweepAngle);
  const int Sweep = SweepAngle >= 0 ? 1 : 0;
  // An arc whose written end equals its written start draws nothing: a turn short of full by less
  // than the two decimals show is written as the full turn it looks like. (A sweep near zero keeps
  // the single arc: it is meant to draw almost nothing.)
  const bool WrittenClosed = F2(P1.x()) == F2(P2.x()) && F2(P1.y()) == F2(P2.y());
  QString Data;
  if (std::abs(SweepAngle) >= 360 || (std::abs(SweepAngle) > 180 && WrittenClosed)) {
    const QPointF Half = At(StartAngle + (SweepAngle >= 0 ? 180 : -180));
    const QString Radii = F2(Rx) + QLatin1Char(' ') + F2(Ry);
    const QString Arcs = QStringLiteral("A %1 0 0 %2 %3 %4 A %1 0 0 %2 %5 %6")
                             .arg(Radii)
                             .arg(Sweep)
                             .arg(F2(Half.x()), F2(Half.y()), F2(P1.x()), F2(P1.y()));
    Data = UseCenter ? QStringLiteral("M %1 %2 L %3 %4 %5 Z").arg(F2(Cx), F2(Cy), F2(P1.x()), F2(P1.y()), Arcs)
                     : QStringLiteral("M %1 %2 %3").arg(F2(P1.x()), F2(P1.y()), Arcs);
  } else {
    const int Large = std::abs(SweepAngle) > 180 ? 1 : 0;
    const QString Arc = QStringLiteral("A %1 %2 0 %3 %4 %5 %6")
                            .arg(F2(Rx), F2(Ry))
                            .arg(Large)
                            .arg(Sweep)
                            .arg(F2(P2.x()), F2(P2.y()));
    Data = UseCenter ? QStringLiteral("M %1 %2 L %3 %4 %5 Z").arg(F2(Cx), F2(Cy), F2(P1.x()), F2(P1.y()), Arc)
                     : QStringLiteral("M %1 %2 %3").arg(F2(P1.x()), F2(P1.y()), Arc);
  }
  const TSvgPaint Written = SvgPaint(Paint);
  return Written.Gradient + QStringLiteral("<path d=\"%1\" style=\"%2\" />").arg(Data, Written.Style);
}

QString SvgLineElement(const QPointF& P1, const QPointF& P2, const TPresentationPaint& Paint) {
  const TSvgPaint Written = SvgPaint(Paint);
  return Written.Gradient + QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" style=\"%5\" />")
                                .arg(F2(P1.x()), F2(P1.y()), F2(P2.x()), F2(P2.y()), Written.Style);
}

}  // namespace quillon
