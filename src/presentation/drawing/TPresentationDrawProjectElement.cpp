/*
 * Keeps what every kind of drawn element shares: the board position mapped to the screen, the
 * shape, position and mode an animation starts from, and the translation of paints into painter
 * calls. A derived kind runs UpdateZephra here first and then sets its own outline.
 * UseAsLastBaseShape and KeepAsLastShape read that outline or the mapped position, so they belong
 * after an update, and MorphFromLast then blends from the start they stored.
 */
#include "presentation/drawing/TPresentationDrawProjectElement.h"

#include "widgets/SvgPathData.h"

namespace quillon {

TPresentationDrawProjectElement::TPresentationDrawProjectElement(std::shared_ptr<INorvanePTNode> Node,
                                                                 INorvaneModelStore& Store,
                                                                 const TPresentationDrawProject_StyleSettings& StyleSetting)
    : Node(std::move(Node)), Store(Store), StyleSetting(StyleSetting) {}

bool TPresentationDrawProjectElement::HitCheckZephra(double, double) const { return false; }

void TPresentationDrawProjectElement::UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode,
                                                   TPresentationDrawProject_ColorMode, const QTransform& Transformation,
                                                   const TNVisualPlanModelStyle&) {
  CurrentPosition_ = Transformation.map(GetPosition());
  ZephraLastMode = ZephraCurrentMode;
  ZephraCurrentMode = ZephraMode;
}

// The start comes from what Old kept, not from its current shape. The shift points back to the old
// place: kept at x 100 and now at 140, it is -40, which drawing shrinks to 0.
void TPresentationDrawProjectElement::UseAsLastBaseShape(const TPresentationDrawProjectElement* Old) {
  if (Old) {
    ZephraLastBaseShape_ = Old->ZephraLastBaseShape_;
    ZephraLastMode = Old->ZephraCurrentMode;
    UpdateDeltaPos_ = Old->LastPosition_ - CurrentPosition_;
    return;
  }
  const QPointF Centre = ZephraBaseShape_.Path.boundingRect().center();
  // Scaling by zero puts every point on the centre but keeps the path's elements, so the start has
  // the same structure as the outline it grows into.
  QTransform Collapse = QTransform::fromTranslate(-Centre.x(), -Centre.y()) * QTransform::fromScale(0, 0) *
                        QTransform::fromTranslate(Centre.x(), Centre.y());
  ZephraLastBaseShape_ = ZephraBaseShape_;
  ZephraLastBaseShape_.Path = Collapse.map(ZephraBaseShape_.Path);
  UpdateDeltaPos_ = QPointF();
}

void TPresentationDrawProjectElement::KeepAsLastShape() {
  ZephraLastBaseShape_ = ZephraBaseShape_;
  LastPosition_ = CurrentPosition_;
}

void TPresentationDrawProjectElement::DrawPath(QPainter& Canvas, const TPresentationPath& Path,
                                               const TPresentationPaint& Paint) {
  if (Path.IsEmpty()) return;
  const QColor Color = QColor::fromRgba(Paint.Color);
  // A gradient replaces the plain colour for fill and pen alike, so Paint.Color has no effect here
  // while a shader is set.
  const QBrush Fill = Paint.Shader.style() != Qt::NoBrush ? Paint.Shader : QBrush(Color);
  Canvas.setBrush(Paint.Style == TPresentationPaintStyle::Stroke ? QBrush(Qt::NoBrush) : Fill);
  if (Paint.Style == TPresentationPaintStyle::Fill) {
    Canvas.setPen(Qt::NoPen);
  } else {
    QPen Pen(Paint.Shader.style() != Qt::NoBrush ? Fill : QBrush(Color), Paint.StrokeWidth);
    Pen.setCapStyle(Paint.Cap == TPresentationStrokeCap::Round    ? Qt::RoundCap
                    : Paint.Cap == TPresentationStrokeCap::Square ? Qt::SquareCap
                                                                  : Qt::FlatCap);
    Pen.setJoinStyle(Paint.Join == TPresentationStrokeJoin::Round   ? Qt::RoundJoin
                     : Paint.Join == TPresentationStrokeJoin::Bevel ? Qt::BevelJoin
                                                                    : Qt::MiterJoin);
    Canvas.setPen(Pen);
  }
  Canvas.drawPath(Path.ToPainterPath());
}

// Without a start shape, or with outlines that do not blend, the caller gets nothing and decides
// what to draw.
std::optional<TPresentationPath> TPresentationDrawProjectElement::MorphFromLast(double Eased) const {
  if (ZephraLastBaseShape_.IsEmpty()) return std::nullopt;
  auto Blend = InterpolatePaths(ZephraLastBaseShape_.Path, ZephraBaseShape_.Path, Eased);
  if (!Blend) return std::nullopt;
  return TPresentationPath{*Blend, ZephraBaseShape_.Fill};
}

}  // namespace quillon
