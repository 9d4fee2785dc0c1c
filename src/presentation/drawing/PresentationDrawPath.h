#pragma once

// The path and paint of the project drawing: one path type (move, line and cubic elements with
// points, from the shared SVG path parser and blended by its interpolation) with the fill type the
// drawing and its SVG output need, and a plain paint record. Values; any thread.

#include <QBrush>
#include <QPainterPath>

#include <cstdint>

namespace quillon {

// In the order the drawing's SVG output knows them.
enum class TPresentationFillType : std::uint8_t { Winding, EvenOdd, InverseWinding, InverseEvenOdd };

struct TPresentationPath {
  QPainterPath Path;
  TPresentationFillType Fill = TPresentationFillType::EvenOdd;

  bool IsEmpty() const { return Path.elementCount() == 0; }
  bool IsEvenOdd() const {
    return Fill == TPresentationFillType::EvenOdd || Fill == TPresentationFillType::InverseEvenOdd;
  }
  // The QPainterPath with the matching fill rule, ready to draw.
  QPainterPath ToPainterPath() const {
    QPainterPath Result = Path;
    Result.setFillRule(IsEvenOdd() ? Qt::OddEvenFill : Qt::WindingFill);
    return Result;
  }
};

enum class TPresentationPaintStyle : std::uint8_t { Fill, Stroke, StrokeAndFill };
enum class TPresentationStrokeCap : std::uint8_t { Butt, Round, Square };
enum class TPresentationStrokeJoin : std::uint8_t { Miter, Round, Bevel };

struct TPresentationPaint {
  // ARGB.
  std::uint32_t Color = 0xFF000000;
  TPresentationPaintStyle Style = TPresentationPaintStyle::Fill;
  float StrokeWidth = 0;
  TPresentationStrokeCap Cap = TPresentationStrokeCap::Butt;
  TPresentationStrokeJoin Join = TPresentationStrokeJoin::Miter;
  // A gradient replacing the colour where set (the uncertainty circles); the SVG writes it as a gradient element.
  QBrush Shader;

  bool operator==(const TPresentationPaint& Other) const = default;
};

}  // namespace quillon
