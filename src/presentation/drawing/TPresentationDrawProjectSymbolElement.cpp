/*
 * Turns the symbol description that each kind returns from Symbol() into mapped paths and paints,
 * and paints them on the board, in the timeline row, in the name column and during the morph.
 * UpdateZephra() builds the board paths; UpdateLumio() takes those same paths back to board units
 * and places them in the row, so it must run after it. The kinds hook in through
 * UpdateLumioExtras(), DrawLumioExtras() and UpdateMorphEnds(). Drawing works from the stored
 * results, with highlight colours looked up at that moment.
 */
#include "presentation/drawing/TPresentationDrawProjectSymbolElement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "presentation/drawing/PresentationDrawRoutines.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "presentation/svg/NorvaneSkToSvgHelper.h"
#include "widgets/SvgPathData.h"
#include "widgets/logic/NorvaneColours.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {

// DrawElement() paints from Path, while Kind and Line keep the same geometry in a readable form,
// so both are set from the same points.
TPresentationRowFigure TPresentationRowFigure::MakeLine(const QPointF& From, const QPointF& To,
                                                        const TPresentationPaint& Paint, bool Highlight) {
  TPresentationRowFigure Figure;
  Figure.Kind = TKind::Line;
  Figure.Line = QLineF(From, To);
  Figure.Path = {QPainterPath(From), TPresentationFillType::Winding};
  Figure.Path.Path.lineTo(To);
  Figure.Paint = Paint;
  Figure.Highlight = Highlight;
  return Figure;
}

TPresentationRowFigure TPresentationRowFigure::MakeCircle(const QPointF& Centre, double Radius,
                                                          const TPresentationPaint& Paint, bool Highlight) {
  TPresentationRowFigure Figure;
  Figure.Kind = TKind::Circle;
  Figure.Centre = Centre;
  Figure.Radius = Radius;
  Figure.Path.Fill = TPresentationFillType::Winding;
  Figure.Path.Path.addEllipse(Centre, Radius, Radius);
  Figure.Paint = Paint;
  Figure.Highlight = Highlight;
  return Figure;
}

TPresentationRowFigure TPresentationRowFigure::MakePath(TPresentationPath Path, const TPresentationPaint& Paint,
                                                        bool Highlight) {
  TPresentationRowFigure Figure;
  Figure.Kind = TKind::Path;
  Figure.Path = std::move(Path);
  Figure.Paint = Paint;
  Figure.Highlight = Highlight;
  return Figure;
}

// The test uses mapped coordinates and a plain circle around the position, whatever the symbol's
// outline; an element with an empty shape can't be hit.
bool TPresentationDrawProjectSymbolElement::HitCheckZephra(double X, double Y) const {
  if (ZephraBaseShape_.IsEmpty()) return false;
  return std::hypot(X - Centre_.x(), Y - Centre_.y()) <= HitDiameter_ / 2;
}

void TPresentationDrawProjectSymbolElement::UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode,
                                                         TPresentationDrawProject_ColorMode ColorMode,
                                                         const QTransform& Transformation,
                                                         const TNVisualPlanModelStyle& VisualStyle) {
  TPresentationDrawProjectElement::UpdateZephra(ZephraMode, ColorMode, Transformation, VisualStyle);
  // Set before Symbol() is called, because ItemColour() reads it there; the other way round,
  // colours would lag one update behind.
  ColorMode_ = ColorMode;
  const TSymbol S = Symbol(VisualStyle);
  BaseColor_ = S.ItemColor.value_or(S.Color);
  const QPointF Position = GetPosition();
  // The style's shapes fill the unit box; a centred base shape is already around its origin.
  const QTransform Place = QTransform::fromTranslate(-0.5, -0.5) * QTransform::fromScale(S.Width, S.Height) *
                           QTransform::fromTranslate(Position.x(), Position.y());
  // Transforms apply from left to right. With a width of 40 at x 100, unit x 0 lands at 80 through
  // Place and at 100 for a centred shape. Layers, outline and mark go through Place even then.
  const QTransform PlaceBase = S.Centred ? QTransform::fromScale(S.Width, S.Height) *
                                               QTransform::fromTranslate(Position.x(), Position.y())
                                         : Place;
  UnitShape_ = PlaceBase.map(NorvaneZephraSymbolHelper_PathFromSvg(S.Shape));
  ZephraBaseShape_ = {Transformation.map(UnitShape_), TPresentationFillType::EvenOdd};
  BasePaint_ = TPresentationPaint{};
  BasePaint_.Color = S.Color;
  BasePaint_.Style = S.UseStroke ? TPresentationPaintStyle::StrokeAndFill : TPresentationPaintStyle::Fill;
  BasePaint_.StrokeWidth = static_cast<float>(MatrixScaleX(Transformation));
  TextPaint_ = TPresentationPaint{};
  TextPaint_.Color = StyleSetting.TextColor;
  MarkPaint_ = TextPaint_;
  if (S.MarkColor) MarkPaint_.Color = *S.MarkColor;
  HighlightColumnMarks_ = S.HighlightColumnMarks;
  // A filled layer of the unit box over the symbol, or none for an empty shape.
  auto PlaceLayer = [&](const std::string& Shape, std::uint32_t Color, std::optional<TPresentationPath>& Path,
                        TPresentationPaint& Paint) {
    // Cleared first so that a shape from the previous update vanishes when the symbol no longer
    // has one.
    Path.reset();
    if (Shape.empty()) return;
    Path = TPresentationPath{(Place * Transformation).map(NorvaneZephraSymbolHelper_PathFromSvg(Shape)),
                             TPresentationFillType::EvenOdd};
    Paint = TPresentationPaint{};
    Paint.Color = Color;
  };
  PlaceLayer(S.PrioPoint, S.PrioPointColor, PrioPoint_, PrioPointPaint_);
  PlaceLayer(S.Outline, S.OutlineColor, Outline_, OutlinePaint_);
  Layers_.clear();
  for (const auto& [Shape, Color] : S.Layers) {
    if (Shape.empty()) continue;
    TPresentationPaint Paint;
    Paint.Color = Color;
    Layers_.emplace_back(TPresentationPath{(Place * Transformation).map(NorvaneZephraSymbolHelper_PathFromSvg(Shape)),
                                           TPresentationFillType::EvenOdd},
                         Paint);
  }
  Text_.reset();
  if (!S.Text.isEmpty()) {
    Text_ = MakeTextPath(S.Text, S.TextStyle, Transformation, S.TextWidth, Position.x() + S.TextOffset.x(),
                         Position.y() + S.TextOffset.y());
    TextLayerPaint_ = TPresentationPaint{};
    TextLayerPaint_.Color = S.TextColor;
  }
  // The stem starts 25 units below the position: a length of 40 runs from 25 to 65. A null line
  // stands for no stem, which DrawElement() and AddSvg() test.
  Stem_ = S.StemLength > 0 ? QLineF(Transformation.map(Position + QPointF(0, 25)),
                                    Transformation.map(Position + QPointF(0, 25 + S.StemLength)))
                           : QLineF();
  StemPaint_ = TPresentationPaint{};
  StemPaint_.Color = S.OutlineColor;
  StemPaint_.Style = TPresentationPaintStyle::Stroke;
  StemPaint_.StrokeWidth = static_cast<float>(3 * MatrixScaleX(Transformation));
  Mark_.reset();
  if (!S.Mark.empty()) {
    Mark_ = TPresentationPath{(Place * Transformation).map(NorvaneZephraSymbolHelper_PathFromSvg(S.Mark)),
                              TPresentationFillType::EvenOdd};
  }
  TPresentationTextStyle Label;
  Label.Family = QString::fromStdString(VisualStyle.FontFamily);
  Label.PixelSize = VisualStyle.FontSize;
  Label.Weight = 500;
  Label.MaxLines = 3;
  ZephraName_ = ZephraLabel_.Centred(Name(), Label, VisualStyle.TextWidth, Transformation, Position.x(),
                                     Position.y() + S.TextOffsetY);
  ZephraNameKey_ = LabelShapeKey(ZephraLabel_.Generation(), Transformation);
  Centre_ = Transformation.map(Position);
  // The circle is 0.7 of the larger side across: 40 by 30 at scale 2 gives a diameter of 56, so
  // points up to 28 away hit.
  HitDiameter_ = S.HitSize.value_or(std::max(S.Width, S.Height)) * 0.7 * MatrixScaleX(Transformation);
}

// The order of steps matters: the scale members come first because the kind's figures are computed
// from them, then the matrices, then the morph ends, whose overrides read both the kind's row
// points and the matrices.
void TPresentationDrawProjectSymbolElement::UpdateLumio(TPresentationDrawProject_ColorMode,
                                                        const TPresentationDrawTimeline& Timeline,
                                                        const QTransform& Transformation,
                                                        const TNVisualPlanModelStyle& VisualStyle) {
  const double H = Timeline.BaseLineHeight;
  const double S = Timeline.TextScale;
  const int N = LumioLineNumber;
  const QPointF Position = GetPosition();
  // The right edge of the name column, 2 scaled pixels below the row's top. With a column of 200,
  // no offset, line number 3, line height 22 and scale 1 this is (200, 112).
  DayZero_ = QPointF(Timeline.ColumnWidth + Timeline.Offset.x(), (N + 2) * H * S + Timeline.Offset.y() + 2 * S);
  DayScale_ = Timeline.PixelsPerDay();
  LineHeight_ = H * S;
  TextScale_ = S;
  // Kinds append to this list, so without clearing it figures would pile up with each update.
  LumioFigures_.clear();
  UpdateLumioExtras(Timeline, VisualStyle);
  const double RowCentre = (N + 2.5) * H * S + Timeline.Offset.y();
  // The board symbol brought back to board units around its own position, then shrunk: by the
  // kind's scale, and further where the symbol (with its outline and layers) would reach out of its
  // row or past the name's start.
  const double Shrink = std::min(ColumnScale() * S, RowFitScale(Transformation, H * S));
  const QTransform Unboard = QTransform::fromTranslate(-Position.x(), -Position.y()) * QTransform::fromScale(Shrink, Shrink);
  // The stored paths are in view coordinates, so the inverse takes them back to board units before
  // they are placed. The position lands half a line plus 6 from the left and in the middle of the
  // row, at y 121 for line number 3 and line height 22.
  SymbolToColumn_ = Transformation.inverted() * Unboard * QTransform::fromTranslate(H * 0.5 * S + 6, RowCentre);
  const double Day = std::nearbyint(TimelineDate() - Timeline.StartDate);
  // Dates more than 100 days before the axis, and unset ones, send the symbol to its place in the
  // name column; day -100 itself still gets a place on the axis.
  if (Day < -100 || TimelineDate() <= 0) {
    SymbolToCalender_ = SymbolToColumn_;
  } else {
    const double X = (Day + 0.5) * Timeline.PixelsPerDay() + Timeline.ColumnWidth + Timeline.Offset.x();
    SymbolToCalender_ = Transformation.inverted() * Unboard * QTransform::fromTranslate(X, RowCentre);
  }
  LumioShape_ = {SymbolToCalender_.map(ZephraBaseShape_.Path), TPresentationFillType::EvenOdd};
  LumioSymbolBasePaint_ = BasePaint_;
  // Replaces just the base fill in the name column; the symbol in the row is drawn with
  // BasePaint_.
  if (const auto Colour = ColumnSymbolColour(VisualStyle)) LumioSymbolBasePaint_.Color = *Colour;
  auto ToColumn = [&](const TPresentationPath& Path) {
    return TPresentationPath{SymbolToColumn_.map(Path.Path), Path.Fill};
  };
  ColumnLayers_.clear();
  // Listed from bottom to top in the board's order, without the stem.
  ColumnLayers_.push_back({ToColumn(ZephraBaseShape_), LumioSymbolBasePaint_, true});
  if (PrioPoint_) ColumnLayers_.push_back({ToColumn(*PrioPoint_), PrioPointPaint_, HighlightColumnMarks_});
  if (Outline_) ColumnLayers_.push_back({ToColumn(*Outline_), OutlinePaint_});
  for (const auto& [Layer, Paint] : Layers_) ColumnLayers_.push_back({ToColumn(Layer), Paint});
  if (Text_) ColumnLayers_.push_back({ToColumn(*Text_), TextLayerPaint_});
  if (Mark_) ColumnLayers_.push_back({ToColumn(*Mark_), MarkPaint_, HighlightColumnMarks_});
  UpdateMorphEnds(Transformation, VisualStyle);
  TPresentationTextStyle Label;
  Label.Family = QString::fromStdString(VisualStyle.FontFamily);
  Label.PixelSize = 14 * S;
  Label.Weight = 500;
  Label.Align = Qt::AlignLeft;
  const double Line = H * S;
  // The width is at least 1 even when the column is narrower than 2.4 lines. A column of 200 with
  // 22-pixel lines leaves 147.2 for the name, starting at x 32.4.
  LumioName_ = LumioLabel_.At(Name(), Label, std::max(1.0, Timeline.ColumnWidth - 2.4 * Line),
                              QPointF(1.2 * Line + 6, Line * (N + 2) + Timeline.Offset.y() + S));
  LumioNameKey_ = LabelShapeKey(LumioLabel_.Generation(), QTransform());
}

// Gives the largest scale at which the drawn symbol, measured from its position, stays in its row
// and clear of the name; UpdateLumio() takes it as an upper limit on the kind's own scale.
double TPresentationDrawProjectSymbolElement::RowFitScale(const QTransform& Transformation, double Line) const {
  QRectF Drawn = ZephraBaseShape_.Path.boundingRect();
  if (Outline_) Drawn |= Outline_->Path.boundingRect();
  for (const auto& [Layer, Paint] : Layers_) Drawn |= Layer.Path.boundingRect();
  if (Text_) Drawn |= Text_->Path.boundingRect();
  if (Mark_) Drawn |= Mark_->Path.boundingRect();
  if (PrioPoint_) Drawn |= PrioPoint_->Path.boundingRect();
  // With nothing drawn there is no limit, so the minimum in UpdateLumio() falls to the kind's
  // scale.
  if (Drawn.isEmpty()) return std::numeric_limits<double>::max();
  // In board units, about the symbol's position.
  const QRectF Board = Transformation.inverted().mapRect(Drawn);
  const QPointF Position = GetPosition();
  // The farther side counts because the symbol is scaled about its position, which need not be its
  // middle. The 1e-6 avoids a division by zero.
  const double Up = std::max({Position.y() - Board.top(), Board.bottom() - Position.y(), 1e-6});
  const double Side = std::max({Position.x() - Board.left(), Board.right() - Position.x(), 1e-6});
  // The row's half height less some air (1.5 pixels of a 22-pixel row, for anti-aliasing and a
  // stroke); sideways the symbol's centre sits 0.5 lines + 6 from the column's edge and 0.7 lines
  // before the name.
  const double Air = Line / 15;
  // For a 22-pixel line and a symbol reaching 20 units up and 40 sideways, this compares 9.53 / 20
  // = 0.48 with 13.93 / 40 = 0.35 and returns 0.35.
  return std::min((Line / 2 - Air) / Up, (0.7 * Line - Air) / Side);
}

void TPresentationDrawProjectSymbolElement::UpdateMorphEnds(const QTransform&, const TNVisualPlanModelStyle&) {
  SetMorphEnds(ZephraBaseShape_, SymbolToCalender_);
}

// Makes both ends from one shape and its matrix. For an empty board shape the old paths stay in
// place, but CanMorph_ turns false and MorphShape() doesn't use them.
void TPresentationDrawProjectSymbolElement::SetMorphEnds(const TPresentationPath& Board, const QTransform& Matrix) {
  const Qt::FillRule Rule = Board.IsEvenOdd() ? Qt::OddEvenFill : Qt::WindingFill;
  CanMorph_ = !Board.IsEmpty() && NorvaneZephraSymbolHelper_MakeInterpolatablePathPair(
                                      Board.Path, Matrix, ZephraTransferBaseShape_.Path, LumioBaseShape_.Path, Rule);
  ZephraTransferBaseShape_.Fill = Board.Fill;
  LumioBaseShape_.Fill = Board.Fill;
}

void TPresentationDrawProjectSymbolElement::SetMorphEnds(TPresentationPath Board, TPresentationPath Lumio) {
  ZephraTransferBaseShape_ = std::move(Board);
  LumioBaseShape_ = std::move(Lumio);
  CanMorph_ = !ZephraTransferBaseShape_.IsEmpty() &&
              ArePathsInterpolatable(LumioBaseShape_.Path, ZephraTransferBaseShape_.Path);
}

// Gives nothing when the ends don't match or the blend fails, and DrawElement() then draws no
// shape for that frame.
std::optional<TPresentationPath> TPresentationDrawProjectSymbolElement::MorphShape(double BoardWeight) const {
  if (!CanMorph_) return std::nullopt;
  auto Blend = InterpolatePaths(LumioBaseShape_.Path, ZephraTransferBaseShape_.Path, BoardWeight);
  if (!Blend) return std::nullopt;
  return TPresentationPath{*Blend, TPresentationFillType::EvenOdd};
}

// The fallback stands in at each step that can fail: a parent that is no activity group, a null
// parent, or a group without an item.
std::uint32_t TPresentationDrawProjectSymbolElement::ParentGroupColour(std::uint32_t Fallback) const {
  std::shared_ptr<INorvanePTNode> Parent;
  if (Node->GetParent(Parent) != NPTNODE_ACTGROUP || !Parent) return Fallback;
  const auto* Group = dynamic_cast<const INorvanePTActGroupNode*>(Parent.get());
  if (!Group || !Group->GetActGroupItem()) return Fallback;
  return static_cast<std::uint32_t>(Group->GetActGroupItem()->GetColour());
}

// In user mode a missing or imaginary person gives the plan style's grey, not GroupFallback, which
// serves the group colouring.
std::uint32_t TPresentationDrawProjectSymbolElement::ItemColour(std::int32_t PersonId, std::uint32_t GroupFallback,
                                                                const TNVisualPlanModelStyle& VisualStyle) const {
  if (ColorMode_ == TPresentationDrawProject_ColorMode::pdpColorUSER) {
    const auto Person = Store.GetPersonsItem(PersonId);
    return Person && !Person->GetImaginary() ? ColorFromIndex(Person->GetColor(), 0, 0.3, 0.5) : VisualStyle.GreyColor;
  }
  return ParentGroupColour(GroupFallback);
}

// Rounds to a whole day, then takes its middle: 4.2 days after the start at 10 pixels a day from x
// 200 gives 245. It relies on the scale members that UpdateLumio() sets before it calls the kind.
QPointF TPresentationDrawProjectSymbolElement::RowPoint(TDateTime Date, TDateTime StartDate) const {
  const double Day = std::nearbyint(Date - StartDate);
  return {(Day + 0.5) * DayScale_ + DayZero_.x(), 0.40909 * LineHeight_ + DayZero_.y()};
}

QPen TPresentationDrawProjectSymbolElement::Pen(std::uint32_t Color, double Width) {
  // fromRgba() keeps the alpha, which the QColor constructor taking a QRgb would drop, and the
  // faint guide lines depend on it.
  QPen Result(QColor::fromRgba(Color), Width);
  Result.setCapStyle(Qt::RoundCap);
  return Result;
}

TPresentationPaint TPresentationDrawProjectSymbolElement::Highlighted(const TPresentationPaint& Paint) const {
  TPresentationPaint Result = Paint;
  Result.Color = ZephraSymbolHighlight().CheckForHighlight(Item(), Paint.Color);
  return Result;
}

// Lets an element go on with the names already rendered for an old one; an old element that is no
// symbol element leaves the caches as they are.
void TPresentationDrawProjectSymbolElement::AdoptCaches(const TPresentationDrawProjectElement& Old) {
  const auto* Before = dynamic_cast<const TPresentationDrawProjectSymbolElement*>(&Old);
  if (!Before) return;
  // Each label travels with its raster: a raster's key names its own label cache's generation.
  ZephraLabel_ = Before->ZephraLabel_;
  ZephraNameRaster_ = Before->ZephraNameRaster_;
  LumioLabel_ = Before->LumioLabel_;
  LumioNameRaster_ = Before->LumioNameRaster_;
}

void TPresentationDrawProjectSymbolElement::DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas,
                                                        double Progress) const {
  const double Eased = EaseInOutCubic(Progress);
  switch (Mode) {
    case TPresentationDrawProject_Mode::pdpZephra:
    case TPresentationDrawProject_Mode::pdpZephraAnimate: {
      Canvas.save();
      // A change within the same mode slides the symbol in from its old place: with an offset of
      // 40 and Eased at 0.25 it is drawn 30 away, and at 1 it has arrived.
      if (Mode == TPresentationDrawProject_Mode::pdpZephraAnimate && ZephraLastMode == ZephraCurrentMode) {
        Canvas.translate(UpdateDeltaPos_ * (1 - Eased));
      }
      DrawPath(Canvas, ZephraBaseShape_, Highlighted(BasePaint_));
      if (PrioPoint_) DrawPath(Canvas, *PrioPoint_, PrioPointPaint_);
      if (!Stem_.isNull()) {
        QPainterPath Stem;
        Stem.moveTo(Stem_.p1());
        Stem.lineTo(Stem_.p2());
        DrawPath(Canvas, {Stem, TPresentationFillType::Winding}, StemPaint_);
      }
      if (Outline_) DrawPath(Canvas, *Outline_, OutlinePaint_);
      for (const auto& [Layer, Paint] : Layers_) DrawPath(Canvas, Layer, Paint);
      if (Text_) DrawPath(Canvas, *Text_, TextLayerPaint_);
      if (Mark_) DrawPath(Canvas, *Mark_, MarkPaint_);
      ZephraNameRaster_.Draw(Canvas, ZephraName_.Path, QColor::fromRgba(TextPaint_.Color), ZephraNameKey_);
      Canvas.restore();
      break;
    }
    case TPresentationDrawProject_Mode::pdpLumio:
      // The kind's figures go underneath, its extras over them, and the symbol on top where the
      // kind shows one.
      for (const TPresentationRowFigure& Figure : LumioFigures_) {
        DrawPath(Canvas, Figure.Path, Figure.Highlight ? Highlighted(Figure.Paint) : Figure.Paint);
      }
      DrawLumioExtras(Canvas);
      if (!ShowsSymbolInRow()) break;
      DrawPath(Canvas, LumioShape_, BasePaint_);
      if (PrioPoint_) {
        DrawPath(Canvas, {SymbolToCalender_.map(PrioPoint_->Path), TPresentationFillType::EvenOdd}, PrioPointPaint_);
      }
      if (Outline_) {
        DrawPath(Canvas, {SymbolToCalender_.map(Outline_->Path), TPresentationFillType::EvenOdd}, OutlinePaint_);
      }
      if (Mark_) DrawPath(Canvas, {SymbolToCalender_.map(Mark_->Path), TPresentationFillType::EvenOdd}, MarkPaint_);
      break;
    case TPresentationDrawProject_Mode::pdpToZephra:
    case TPresentationDrawProject_Mode::pdpToLumio: {
      // Both directions run through the same shapes: the board end's weight rises to 1 on the way
      // to the board and falls to 0 on the way to the timeline.
      const double Weight = Mode == TPresentationDrawProject_Mode::pdpToZephra ? Eased : 1 - Eased;
      if (const auto Blend = MorphShape(Weight)) DrawPath(Canvas, *Blend, BasePaint_);
      break;
    }
    case TPresentationDrawProject_Mode::pdpLumioColumn:
      for (const TColumnLayer& Layer : ColumnLayers_) {
        DrawPath(Canvas, Layer.Path, Layer.Highlight ? Highlighted(Layer.Paint) : Layer.Paint);
      }
      LumioNameRaster_.Draw(Canvas, LumioName_.Path, QColor::fromRgba(TextPaint_.Color), LumioNameKey_);
      break;
  }
}

// Must keep the painting order of DrawElement()'s board mode, since later SVG elements cover
// earlier ones. The name is written as a path, not from its raster, and other modes add nothing.
void TPresentationDrawProjectSymbolElement::AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const {
  if (Mode != TPresentationDrawProject_Mode::pdpZephra) return;
  SvgText << SvgPathElement(ZephraBaseShape_, Highlighted(BasePaint_));
  if (PrioPoint_) SvgText << SvgPathElement(*PrioPoint_, PrioPointPaint_);
  if (!Stem_.isNull()) SvgText << SvgLineElement(Stem_.p1(), Stem_.p2(), StemPaint_);
  if (Outline_) SvgText << SvgPathElement(*Outline_, OutlinePaint_);
  for (const auto& [Layer, Paint] : Layers_) SvgText << SvgPathElement(Layer, Paint);
  if (Text_) SvgText << SvgPathElement(*Text_, TextLayerPaint_);
  if (Mark_) SvgText << SvgPathElement(*Mark_, MarkPaint_);
  SvgText << SvgPathElement(ZephraName_, TextPaint_);
}

}  // namespace quillon
