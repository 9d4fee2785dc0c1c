// The SVG lines of the presented project: header, style attribute, fill rule, path data, arcs with
// their flags (a full turn as two half arcs) and lines, with points as decimal separators in any
// locale; a gradient paint as a gradient element that the element's style refers to.

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

#include <clocale>

#include "presentation/svg/NorvaneSkToSvgHelper.h"

namespace quillon {
namespace {

// Color is read as alpha, red, green, blue from the highest byte down. The shader is left at its
// default, so the colour counts until a test sets one.
TPresentationPaint Paint(std::uint32_t Color, TPresentationPaintStyle Style, float Width, TPresentationStrokeCap Cap) {
  TPresentationPaint Result;
  Result.Color = Color;
  Result.Style = Style;
  Result.StrokeWidth = Width;
  Result.Cap = Cap;
  return Result;
}

TEST(SkToSvgHelper, StyleStrings) {
  struct Case {
    const char* Name;
    TPresentationPaint Paint;
    const char* Expected;
  };
  // The opacity is the alpha byte over 255 with two decimals: 0x80 is 128 / 255, written 0.50, and
  // 0x00 gives 0.00. A full alpha of 0xFF writes no opacity. A plain fill leaves out stroke and
  // width but keeps cap and join.
  const Case Rows[] = {
      {"opaque red fill", Paint(0xFFFF0000, TPresentationPaintStyle::Fill, 0, TPresentationStrokeCap::Butt),
       "fill:#FF0000; stroke-linecap:butt; stroke-linejoin:miter"},
      {"half grey stroke", Paint(0x80808080, TPresentationPaintStyle::Stroke, 2, TPresentationStrokeCap::Round),
       "fill:none; stroke:#808080; stroke-width:2.00; opacity:0.50; stroke-linecap:round; stroke-linejoin:miter"},
      {"transparent stroke and fill", Paint(0x00ABCDEF, TPresentationPaintStyle::StrokeAndFill, 1.5f,
                                            TPresentationStrokeCap::Square),
       "fill:#ABCDEF; stroke:#ABCDEF; stroke-width:1.50; opacity:0.00; stroke-linecap:square; stroke-linejoin:miter"},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    EXPECT_EQ(SvgPaintStyle(Row.Paint), QLatin1String(Row.Expected));
  }
}

TEST(SkToSvgHelper, HeaderLineAndFillRules) {
  // Width and height become whole numbers, 600.4 to 600, and the viewBox repeats them.
  EXPECT_EQ(SvgHeader(QSizeF(800, 600.4)),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" viewBox=\"0 0 800 600\">");
  const TPresentationPaint Red = Paint(0xFFFF0000, TPresentationPaintStyle::Fill, 0, TPresentationStrokeCap::Butt);
  EXPECT_EQ(SvgLineElement(QPointF(1, 2.345), QPointF(3, 4), Red),
            "<line x1=\"1.00\" y1=\"2.35\" x2=\"3.00\" y2=\"4.00\" style=\"fill:#FF0000; stroke-linecap:butt; "
            "stroke-linejoin:miter\" />");
  // Qt closes the subpath with a line element back to 0,0. The path data expected below has Z in
  // its place and no L0 0.
  TPresentationPath Path;
  Path.Path.moveTo(0, 0);
  Path.Path.lineTo(10, 0);
  Path.Path.lineTo(10, 10);
  Path.Path.closeSubpath();
  // Winding is SVG's default rule and needs no attribute. SVG has no inverse rules, so the inverse
  // types give the same text as their plain ones.
  for (auto [Fill, Rule] : {std::pair{TPresentationFillType::Winding, ""},
                            std::pair{TPresentationFillType::EvenOdd, " fill-rule=\"evenodd\""},
                            std::pair{TPresentationFillType::InverseWinding, ""},
                            std::pair{TPresentationFillType::InverseEvenOdd, " fill-rule=\"evenodd\""}}) {
    Path.Fill = Fill;
    EXPECT_EQ(SvgFillRule(Path), QLatin1String(Rule));
  }
  Path.Fill = TPresentationFillType::Winding;
  EXPECT_EQ(SvgPathElement(Path, Red),
            "<path d=\"M0 0L10 0L10 10Z\" style=\"fill:#FF0000; stroke-linecap:butt; stroke-linejoin:miter\"  />");
}

TEST(SkToSvgHelper, GradientPaintsWriteTheirGradient) {
  // No focal point is given, so Qt uses the centre, which comes back as fx and fy. The middle stop
  // tests the rounding: offset 0.877193 is written 0.8772, and alpha 0x19 is 25 / 255, written
  // 0.098.
  QRadialGradient Radial(QPointF(50, 60), 20);
  Radial.setColorAt(0, QColor(0x10, 0x20, 0x30));
  Radial.setColorAt(0.877193, QColor(0x10, 0x20, 0x30, 0x19));
  Radial.setColorAt(1, QColor(0x10, 0x20, 0x30, 0));
  TPresentationPaint Disc = Paint(0xFFFFFFFF, TPresentationPaintStyle::StrokeAndFill, 1, TPresentationStrokeCap::Butt);
  Disc.Shader = QBrush(Radial);
  TPresentationPath Path;
  Path.Path.addEllipse(QPointF(50, 60), 20, 20);
  Path.Fill = TPresentationFillType::Winding;
  const QString Written = SvgPathElement(Path, Disc);
  // The id is captured, not spelled out, so the test rests only on its form, a g and hex digits.
  // The anchor at the start makes the gradient come before the path that refers to it.
  const QRegularExpressionMatch Id = QRegularExpression(QStringLiteral("^<radialGradient id=\"(g[0-9a-f]+)\"")).match(Written);
  ASSERT_TRUE(Id.hasMatch()) << Written.toStdString();
  const QString Url = QStringLiteral("url(#%1)").arg(Id.captured(1));
  EXPECT_TRUE(Written.contains(QStringLiteral("gradientUnits=\"userSpaceOnUse\" cx=\"50.00\" cy=\"60.00\" r=\"20.0000\" "
                                              "fx=\"50.00\" fy=\"60.00\">")))
      << Written.toStdString();
  EXPECT_TRUE(Written.contains(QStringLiteral("<stop offset=\"0.0000\" stop-color=\"#102030\" stop-opacity=\"1.000\" />"
                                              "<stop offset=\"0.8772\" stop-color=\"#102030\" stop-opacity=\"0.098\" />"
                                              "<stop offset=\"1.0000\" stop-color=\"#102030\" stop-opacity=\"0.000\" />"
                                              "</radialGradient><path ")))
      << Written.toStdString();
  // Fill and stroke take the gradient; the white colour of the paint is not written.
  EXPECT_TRUE(Written.contains(QStringLiteral("style=\"fill:%1; stroke:%1; stroke-width:1.00; stroke-linecap:butt; "
                                              "stroke-linejoin:miter\"  />").arg(Url)))
      << Written.right(160).toStdString();
  EXPECT_FALSE(Written.contains(QStringLiteral("#FFFFFF")));

  QLinearGradient Linear(QPointF(0, 0), QPointF(100, 0));
  Linear.setColorAt(0, Qt::red);
  Linear.setColorAt(1, Qt::blue);
  // The half alpha is there on purpose: without a shader this colour would write opacity:0.50, as
  // in StyleStrings.
  TPresentationPaint Line = Paint(0x80808080, TPresentationPaintStyle::Stroke, 3, TPresentationStrokeCap::Round);
  Line.Shader = QBrush(Linear);
  const QString Dependency = SvgLineElement(QPointF(0, 0), QPointF(100, 0), Line);
  EXPECT_TRUE(Dependency.startsWith(QStringLiteral("<linearGradient id=\"g"))) << Dependency.toStdString();
  EXPECT_TRUE(Dependency.contains(QStringLiteral("x1=\"0.00\" y1=\"0.00\" x2=\"100.00\" y2=\"0.00\">")));
  EXPECT_TRUE(Dependency.contains(QStringLiteral("fill:none; stroke:url(#g")));
  // The stops carry the alpha: no opacity from the paint's colour.
  EXPECT_FALSE(Dependency.contains(QStringLiteral("opacity:")));
  // The same gradient twice gives the same id.
  EXPECT_EQ(SvgLineElement(QPointF(0, 0), QPointF(100, 0), Line), Dependency);
}

// The box 0,0 to 20,20 has its centre at 10,10 and a radius of 10, so an angle a lies at 10 + 10
// cos a, 10 + 10 sin a. As y points down, positive sweeps run clockwise.
TEST(SkToSvgHelper, ArcFlags) {
  struct Case {
    const char* Name;
    double Start;
    double Sweep;
    bool UseCenter;
    const char* Data;
  };
  // The two flags before the end point are large arc, 1 for more than 180 degrees, and sweep, 1
  // for a positive angle. For -200 they are 1 and 0, and the end is 10 - 9.40 = 0.60 and 10 + 3.42
  // = 13.42. At 359.9 the end still differs from the start, 9.98 against 10.00, so one arc is
  // enough.
  const Case Rows[] = {
      {"quarter", 0, 90, false, "M 20.00 10.00 A 10.00 10.00 0 0 1 10.00 20.00"},
      {"negative sweep", 0, -90, false, "M 20.00 10.00 A 10.00 10.00 0 0 0 10.00 0.00"},
      {"large negative", 0, -200, false, "M 20.00 10.00 A 10.00 10.00 0 1 0 0.60 13.42"},
      {"pie", 90, 180, true, "M 10.00 10.00 L 10.00 20.00 A 10.00 10.00 0 0 1 10.00 0.00 Z"},
      {"full turn as two halves", 90, 360, true,
       "M 10.00 10.00 L 10.00 20.00 A 10.00 10.00 0 0 1 10.00 0.00 A 10.00 10.00 0 0 1 10.00 20.00 Z"},
      // Short of a full turn by less than the written decimals show: one arc would end where it
      // starts and be left out.
      {"pie just short of a full turn", 90, 359.995, true,
       "M 10.00 10.00 L 10.00 20.00 A 10.00 10.00 0 0 1 10.00 0.00 A 10.00 10.00 0 0 1 10.00 20.00 Z"},
      {"negative arc just short of a full turn", 0, -359.999, false,
       "M 20.00 10.00 A 10.00 10.00 0 0 0 0.00 10.00 A 10.00 10.00 0 0 0 20.00 10.00"},
      {"short of a full turn by what shows", 0, 359.9, false, "M 20.00 10.00 A 10.00 10.00 0 1 1 20.00 9.98"},
      {"a hair of an arc stays one arc", 0, 0.001, false, "M 20.00 10.00 A 10.00 10.00 0 0 1 20.00 10.00"},
  };
  const TPresentationPaint Green = Paint(0xFF00FF00, TPresentationPaintStyle::Fill, 0, TPresentationStrokeCap::Butt);
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // The style comes from the helper itself, so a failure here points to the path data or the
    // element around it.
    EXPECT_EQ(SvgArcElement(QRectF(0, 0, 20, 20), Row.UseCenter, Green, Row.Start, Row.Sweep),
              QStringLiteral("<path d=\"%1\" style=\"%2\" />").arg(QLatin1String(Row.Data), SvgPaintStyle(Green)));
  }
}

// In path data a comma separates numbers, so 1,25 would be read as 1 and 25. Both Qt's default
// locale and the C library's are switched, as number formatting may follow either.
TEST(SkToSvgHelper, CommaLocaleStillWritesPoints) {
  const QLocale Saved;
  // Copied into a string because the next setlocale call may overwrite the text that the returned
  // pointer refers to.
  const std::string SavedC = std::setlocale(LC_ALL, nullptr);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const TPresentationPaint Grey = Paint(0x80808080, TPresentationPaintStyle::Stroke, 2.5f, TPresentationStrokeCap::Round);
  EXPECT_TRUE(SvgLineElement(QPointF(0.5, 1.25), QPointF(2, 3), Grey)
                  .startsWith("<line x1=\"0.50\" y1=\"1.25\" x2=\"2.00\" y2=\"3.00\""));
  EXPECT_TRUE(SvgPaintStyle(Grey).contains("stroke-width:2.50; opacity:0.50"));
  // Qt stores the cubic as three elements; they are written as one C with its six numbers. Path
  // data keeps the short form, 0.5 and not 0.50.
  QPainterPath Curve;
  Curve.moveTo(0.5, 0.25);
  Curve.cubicTo(1.5, 2.5, 3.5, 4.5, 5.5, 6.5);
  EXPECT_EQ(SvgPathData(Curve), "M0.5 0.25C1.5 2.5 3.5 4.5 5.5 6.5");
  // Both locales belong to the whole process and would carry over into later tests. The checks
  // above are EXPECTs, so a failed one still gets here.
  std::setlocale(LC_ALL, SavedC.c_str());
  QLocale::setDefault(Saved);
}

}  // namespace
}  // namespace quillon
