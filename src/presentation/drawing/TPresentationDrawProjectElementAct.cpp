/*
 * Draws an activity as a circle on the board and as a bar with a name column entry on the
 * timeline. UpdateZephra turns the row into screen shapes, paints and raster keys, and UpdateLumio
 * does the same for the timeline. UpdateLumio reuses the colour, paint and mode that UpdateZephra
 * left behind, so the board step has to run first. StatusMark serves both views. DrawElement and
 * AddSvg work from these stored results, except for the highlight, which is asked for at each
 * drawing so that it can change without an update.
 */
#include "presentation/drawing/TPresentationDrawProjectElementAct.h"

#include <cmath>
#include <map>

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
namespace {

// The arms end at the corners of the unit square, about 0.707 from the centre, so a cross scaled
// to the circle's diameter reaches beyond the circle. At diameter 40 that is 28.3 against a radius
// of 20.
constexpr char kCrossShape[] = "M-0.5,-0.5 L0.5,0.5 M-0.5,0.5 L0.5,-0.5";
// The corners lie 0.5 from the origin, so scaling by a circle's diameter puts them exactly on that
// circle.
constexpr char kTriangleShape[] = "M0,-0.5 L0.4330127,0.25 -0.4330127,0.25 Z";

// The unit symbols, parsed once (main thread only, as all drawing).
const QPainterPath& UnitShape(const char* Data) {
  // The key is the pointer, not the text, so callers must pass the constants above and not a
  // temporary buffer. References into a map stay valid when further shapes are added.
  static std::map<const char*, QPainterPath> Parsed;
  auto It = Parsed.find(Data);
  if (It == Parsed.end()) It = Parsed.emplace(Data, SvgPathToPainterPath(QString::fromLatin1(Data))).first;
  return It->second;
}

// The plan style's ongoing mark, parsed again only when the style's text changes.
const QPainterPath& OngoingShape(const std::string& Data) {
  // There is one slot for the last text seen. The returned reference changes with the next
  // different text, so a caller must map or copy the path at once, as StatusMark does.
  static std::string Text;
  static QPainterPath Path;
  if (Data != Text || Path.isEmpty()) {
    Text = Data;
    Path = SvgPathToPainterPath(QString::fromStdString(Data));
  }
  return Path;
}

// The colour of the node's activity group, or Fallback outside a group.
std::uint32_t GroupColour(const INorvanePTNode& Node, std::uint32_t Fallback) {
  // The fallback also covers a parent that is no group node by type and a group without a row.
  std::shared_ptr<INorvanePTNode> Parent;
  if (Node.GetParent(Parent) != NPTNODE_ACTGROUP || !Parent) return Fallback;
  const auto* Group = dynamic_cast<const INorvanePTActGroupNode*>(Parent.get());
  if (!Group || !Group->GetActGroupItem()) return Fallback;
  return static_cast<std::uint32_t>(Group->GetActGroupItem()->GetColour());
}

TPresentationPaint StrokePaint(std::uint32_t Color, float Width) {
  TPresentationPaint Paint;
  Paint.Color = Color;
  Paint.Style = TPresentationPaintStyle::Stroke;
  Paint.StrokeWidth = Width;
  Paint.Cap = TPresentationStrokeCap::Round;
  return Paint;
}

}  // namespace

// ActNode is copied into the base and not moved, because the row is read from it afterwards.
TPresentationDrawProjectElementAct::TPresentationDrawProjectElementAct(
    std::shared_ptr<INorvanePTActNode> ActNode, INorvaneModelStore& Store,
    const TPresentationDrawProject_StyleSettings& StyleSetting)
    : TPresentationDrawProjectElement(ActNode, Store, StyleSetting), ActItem(ActNode->GetActItem()) {}

TDateTime TPresentationDrawProjectElementAct::GetNodeExpReadyDate() const { return ActItem->GetDateDone_Exp(); }

QPointF TPresentationDrawProjectElementAct::GetPosition() const {
  return {static_cast<float>(ActItem->GetPositionX()), static_cast<float>(ActItem->GetPositionY())};
}

// Only the circle counts, not the name or the parts of a mark outside it. Before the first
// UpdateZephra the shape is empty and nothing is hit. The point is compared with the outline in
// screen coordinates, so the outline must match the current pan and zoom.
bool TPresentationDrawProjectElementAct::HitCheckZephra(double X, double Y) const {
  return !ZephraBaseShape_.IsEmpty() && ZephraBaseShape_.ToPainterPath().contains(QPointF(X, Y));
}

// Hours become area, so the diameter grows with their square root, and ReferenceHours gives
// exactly BaseDiameter. With a base of 40 and a reference of 100 hours, K is 4: 25 hours give 20,
// 100 give 40 and 400 give 80. The result is in board units, and zoom is applied later by the
// matrix. The tiny lower limit keeps the division finite for a zero reference.
double TPresentationDrawProjectElementAct::Diameter(TPresentationDrawProject_ZephraMode Mode, TNorvaneActStatus Status,
                                                    double WorkDone, double TimeLeft, double TimeLeftP90,
                                                    double BaseDiameter, double ReferenceHours) {
  const double K = BaseDiameter / std::sqrt(std::max(ReferenceHours, 1e-9));
  const bool Open = Status == ACTSTATUS_NORMAL || Status == ACTSTATUS_ONGOING;
  // Negative hours count as zero, as the root would otherwise be NaN and spread into every shape.
  auto Root = [](double Hours) { return std::sqrt(std::max(0.0, Hours)); };
  switch (Mode) {
    case TPresentationDrawProject_ZephraMode::pdpNORMAL:
      return BaseDiameter;
    case TPresentationDrawProject_ZephraMode::pdpSIZE:
      return (Open || Status == ACTSTATUS_COMPLEBUTRISK) ? K * Root(TimeLeft + WorkDone) : K * Root(WorkDone);
    case TPresentationDrawProject_ZephraMode::pdpUNCERTAINTY:
      // The factor 1.14 is the inverse of the gradient stop 0.877193 in UpdateZephra. The circle
      // is drawn larger so that this stop falls on the size belonging to WorkDone + TimeLeftP90,
      // and the rim beyond it fades out. Change the two numbers together.
      return Status == ACTSTATUS_COMPLETED ? K * Root(WorkDone) : 1.14 * K * Root(WorkDone + TimeLeftP90);
    case TPresentationDrawProject_ZephraMode::pdpWORKLEFT:
      return K * Root(TimeLeft);
    case TPresentationDrawProject_ZephraMode::pdpPIE:
      return Open ? K * Root(TimeLeft + WorkDone) : K * Root(WorkDone);
  }
  return BaseDiameter;
}

double TPresentationDrawProjectElementAct::PieSweep(double WorkDone, double TimeLeft) {
  const double Total = TimeLeft + WorkDone;
  // Nothing done and nothing left: no wedge rather than 0 / 0.
  if (Total <= 0) return 0;
  // The wedge shows the share still left, not the share done: 30 hours left and 90 done give 90
  // degrees.
  return 360 * TimeLeft / Total;
}

// Size is measured in the units that Place maps from. The board passes a diameter in board units
// and a Place that includes the zoom, while the timeline passes pixels and a plain translation.
// StrokeWidth is already in pixels in both cases.
std::optional<TPresentationDrawProjectElementAct::TStatusMark> TPresentationDrawProjectElementAct::StatusMark(
    TPresentationDrawProject_ZephraMode ZephraMode, double Size, std::uint32_t Colour, const QTransform& Place,
    float StrokeWidth, const TNVisualPlanModelStyle& VisualStyle) const {
  const auto Status = ActItem->GetStatus();
  TStatusMark Mark;
  // A normal activity that is connected to be scheduled falls through to the last branch and gets
  // no mark.
  if (Status == ACTSTATUS_NORMAL && !ActItem->GetIsConnectedToBeScheduled()) {
    Mark.Kind = TStatusMark::TKind::Cross;
    Mark.Shape = {(QTransform::fromScale(Size, Size) * Place).map(UnitShape(kCrossShape)), TPresentationFillType::EvenOdd};
    Mark.Paint = StrokePaint(Colour, StrokeWidth);
  } else if (Status == ACTSTATUS_ONGOING) {
    Mark.Kind = TStatusMark::TKind::Ongoing;
    // Qt applies the leftmost transform first: the shape's point (0.5, 0.5) moves to the origin,
    // then the shape is scaled, then placed. Another order would scale the offset as well and push
    // the mark off centre.
    Mark.Shape = {(QTransform::fromTranslate(-0.5, -0.5) * QTransform::fromScale(0.7 * Size, 0.7 * Size) * Place)
                      .map(OngoingShape(VisualStyle.OngoingShape)),
                  TPresentationFillType::EvenOdd};
    Mark.Paint = StrokePaint(Colour, StrokeWidth);
  } else if (Status == ACTSTATUS_COMPLEBUTRISK) {
    Mark.Kind = TStatusMark::TKind::Triangle;
    const bool Uncertain = ZephraMode == TPresentationDrawProject_ZephraMode::pdpUNCERTAINTY;
    const double Side = Uncertain ? 0.63 * Size : Size;
    Mark.Shape = {(QTransform::fromScale(Side, Side) * Place).map(UnitShape(kTriangleShape)),
                  TPresentationFillType::EvenOdd};
    // Keeps the colour and sets the alpha to 0x50, about 31 percent: 0xFF336699 becomes
    // 0x50336699.
    Mark.Paint.Color = (Colour & 0x00FFFFFFu) | 0x50000000u;
    if (Uncertain) {
      // The copy brings the stroke width of the board's outline, so UpdateZephra must have
      // finished its base paint before it asks for the mark. The gradient is dropped because a
      // shader would win over the white.
      Mark.Paint = ZephraBasePaint_;
      Mark.Paint.Shader = QBrush();
      Mark.Paint.Color = 0x80FFFFFF;
      Mark.Paint.Style = TPresentationPaintStyle::Stroke;
    }
  } else {
    return std::nullopt;
  }
  return Mark;
}

void TPresentationDrawProjectElementAct::UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode,
                                                      TPresentationDrawProject_ColorMode ColorMode,
                                                      const QTransform& Transformation,
                                                      const TNVisualPlanModelStyle& VisualStyle) {
  // This comes first because it sets CurrentPosition_, the centre of the gradient below, and moves
  // the previous mode into ZephraLastMode. A second update in the same mode makes both modes
  // equal, and DrawElement then no longer sees a mode change.
  TPresentationDrawProjectElement::UpdateZephra(ZephraMode, ColorMode, Transformation, VisualStyle);
  const auto Status = ActItem->GetStatus();
  std::uint32_t C = 0;
  if (ColorMode == TPresentationDrawProject_ColorMode::pdpColorUSER) {
    const auto Person = Store.GetPersonsItem(ActItem->GetDeveloperId());
    // A missing or imaginary person gives grey. UpdateLumio takes the bar's colour from the value
    // stored here.
    C = Person && !Person->GetImaginary() ? ColorFromIndex(Person->GetColor(), 0, 0.3, 0.5) : VisualStyle.GreyColor;
  } else {
    C = GroupColour(*Node, StyleSetting.ActColor);
  }
  BaseColor = C;
  const double Scale = MatrixScaleX(Transformation);
  // The old paint is saved before it is overwritten, because leaving the uncertainty mode fades
  // out the old gradient. On the first update there is none, and DrawElement then does without
  // that fade.
  if (HasBasePaint_) ZephraLastBasePaint_ = ZephraBasePaint_;
  HasBasePaint_ = true;
  ZephraBasePaint_ = TPresentationPaint{};
  ZephraBasePaint_.Color = C;
  ZephraBasePaint_.Style = (Status == ACTSTATUS_NORMAL || Status == ACTSTATUS_ONGOING) ? TPresentationPaintStyle::Fill
                                                                                        : TPresentationPaintStyle::Stroke;
  ZephraBasePaint_.StrokeWidth = static_cast<float>(3 * Scale);
  ZephraSymbolShape_.reset();
  PieSweepAngle_ = 0;
  // Copied before the gradient and the pie mode change the base paint, so the wedge keeps the
  // plain colour and is filled while the circle is an outline.
  ZephraPiePaint_ = ZephraBasePaint_;
  ZephraPiePaint_.Style = TPresentationPaintStyle::StrokeAndFill;

  const double WorkDone = ActItem->GetWorkDone();
  const double TimeLeft = ActItem->GetTimeLeft_Exp();
  const double P90 = ActItem->GetTimeLeft_P90();
  const double D = Diameter(ZephraMode, Status, WorkDone, TimeLeft, P90, StyleSetting.ActBaseDiameter,
                            StyleSetting.ActivityReferenceSize);
  const bool Open = Status == ACTSTATUS_NORMAL || Status == ACTSTATUS_ONGOING;
  if (ZephraMode == TPresentationDrawProject_ZephraMode::pdpUNCERTAINTY && Status != ACTSTATUS_COMPLETED &&
      (Open || Status == ACTSTATUS_COMPLEBUTRISK)) {
    constexpr double Outer = 0.8771930;
    // Inner is the radius belonging to the work done plus the P1 estimate, as a fraction of the
    // enlarged circle. With 10 hours done, P1 of 6 and P90 of 90, it is 0.877 * 4 / 10, about
    // 0.35. Solid colour reaches that far and then fades towards Outer. With no hours at all, 0.5
    // avoids a division by zero.
    const double Inner = WorkDone + P90 > 0 ? Outer * std::sqrt(std::max(0.0, WorkDone + ActItem->GetTimeEst_P1())) /
                                                  std::sqrt(WorkDone + P90)
                                            : 0.5;
    // The small lower limit keeps the radius positive when the diameter is 0.
    QRadialGradient Gradient(CurrentPosition_, std::max(1e-6, D / 2 * Scale));
    QColor Solid = QColor::fromRgba(C);
    Solid.setAlpha(255);
    QColor Faint = Solid;
    Faint.setAlpha(0x19);
    QColor Clear = Solid;
    Clear.setAlpha(0);
    Gradient.setColorAt(0, Solid);
    // The clamp keeps this stop from passing Outer when the P1 value exceeds P90.
    Gradient.setColorAt(std::clamp(Inner, 0.0, Outer), Solid);
    Gradient.setColorAt(Outer, Faint);
    Gradient.setColorAt(1, Clear);
    ZephraBasePaint_.Style = TPresentationPaintStyle::StrokeAndFill;
    ZephraBasePaint_.Shader = QBrush(Gradient);
    // With a shader set, DrawPath ignores this colour, but its full alpha still enters the opacity
    // calculation when DrawElement fades between modes.
    ZephraBasePaint_.Color = 0xFFFFFFFF;
  }
  if (ZephraMode == TPresentationDrawProject_ZephraMode::pdpPIE) {
    // An activity that is not open keeps the angle 0 set above, and DrawWedge and AddSvg then
    // leave the wedge out.
    if (Open) PieSweepAngle_ = PieSweep(WorkDone, TimeLeft);
    ZephraBasePaint_.Style = TPresentationPaintStyle::Stroke;
  }
  const QPointF Position = GetPosition();
  ZephraBaseShape_ = MakeCirclePath(Transformation, TPresentationFillType::EvenOdd, Position.x(), Position.y(), D, 0);
  // The wedge is cut from the ellipse in this rectangle, so its arc follows the circle's edge.
  ZephraPieRect_ = ZephraBaseShape_.Path.boundingRect();

  TPresentationTextStyle Label;
  Label.Family = QString::fromStdString(VisualStyle.FontFamily);
  Label.PixelSize = VisualStyle.FontSize;
  Label.Weight = 500;
  Label.MaxLines = 3;
  ZephraName_ = ZephraLabel_.Centred(QString::fromStdString(ActItem->GetActName()), Label, VisualStyle.TextWidth,
                                     Transformation, Position.x(), Position.y());
  // Taken after the layout call, so that the key carries the generation of the label just placed.
  ZephraNameKey_ = LabelShapeKey(ZephraLabel_.Generation(), Transformation);
  ZephraTextPaint_ = TPresentationPaint{};
  ZephraTextPaint_.Color = StyleSetting.TextColor;

  // Place moves the mark to the activity in board units and then applies pan and zoom, so D needs
  // no scaling here, whereas the stroke width does.
  if (auto Mark = StatusMark(ZephraMode, D, C, QTransform::fromTranslate(Position.x(), Position.y()) * Transformation,
                             static_cast<float>(3 * Scale), VisualStyle)) {
    ZephraSymbolShape_ = std::move(Mark->Shape);
    ZephraSymbolPaint_ = Mark->Paint;
  }
  // Everything the body's pixels depend on except its place.
  const QRectF Shape = ZephraBaseShape_.Path.boundingRect();
  // Half of a stroke lies outside its path. The full width plus two pixels leaves room for that
  // half and for the smoothed edge.
  const double Margin = ZephraBasePaint_.StrokeWidth + 2;
  BodyBounds_ = Shape.adjusted(-Margin, -Margin, Margin, Margin);
  // A cross reaches beyond the circle and would be cut off by the circle's bounds alone.
  if (ZephraSymbolShape_) BodyBounds_ |= ZephraSymbolShape_->Path.boundingRect().adjusted(-Margin, -Margin, Margin, Margin);
  std::uint64_t Key = 0;
  for (const double Value : {Shape.width(), Shape.height(), BodyBounds_.width(), BodyBounds_.height(),
                             Shape.left() - BodyBounds_.left(), Shape.top() - BodyBounds_.top(),
                             static_cast<double>(ZephraBasePaint_.Color), static_cast<double>(ZephraBasePaint_.Style),
                             static_cast<double>(ZephraBasePaint_.StrokeWidth), PieSweepAngle_,
                             static_cast<double>(Status), static_cast<double>(ZephraMode),
                             ZephraSymbolShape_ ? 1.0 : 0.0, static_cast<double>(ZephraSymbolPaint_.Color)}) {
    // To 1/64 pixel, the raster engine's precision: the same shape reached through another pan
    // differs in its last bits and must keep its raster.
    Key = MixKey(Key, std::round(Value * 64));
  }
  BodyKey_ = Key;
}

void TPresentationDrawProjectElementAct::UpdateLumio(TPresentationDrawProject_ColorMode ColorMode,
                                                     const TPresentationDrawTimeline& Timeline,
                                                     const QTransform&, const TNVisualPlanModelStyle& VisualStyle) {
  // The planned days are fetched again only when the timeline's version has passed the one used
  // last. New future work that does not raise FutureVersion would leave the old days in the bar.
  if (FutureVersion_ < Timeline.FutureVersion) {
    ScheduledDays_ = Timeline.BuildSheduledDaysArray(ActItem->GetPrjId(), ActItem->GetActId());
    FutureVersion_ = Timeline.FutureVersion;
  }
  const double H = Timeline.BaseLineHeight;
  const double S = Timeline.TextScale;
  const int N = LumioLineNumber;
  const double PerDay = Timeline.PixelsPerDay();
  // Two row heights stay free above row 0. With a row height of 22, scale 1 and no scroll, row 0
  // has its origin at 46 and row 1 at 68. All day positions are counted from this point.
  DayZero_ = QPointF(Timeline.ColumnWidth + Timeline.Offset.x(), (N + 2) * H * S + Timeline.Offset.y() + 2 * S);
  DayScale_ = PerDay;
  LineHeight_ = H * S;
  // The horizontal scroll offset is left out, so the name column stays in place while the days
  // move sideways. The vertical one is included, so names and bars scroll together.
  const QPointF ColumnCentre(S * H * 0.5 + 6, (N + 2.5) * H * S + Timeline.Offset.y());
  if (ScheduledDays_.empty()) {
    // Without planned days the bar is replaced by the circle of the name column, which also gives
    // the change between the views a shape to blend with.
    LumioBaseShape_ = MakeCirclePathAt(ColumnCentre.x(), ColumnCentre.y(), S * H * 0.9, 0);
  } else {
    // First and last are taken as the earliest and latest day, so the list must be in ascending
    // order. The last day counts in full: days 3 to 5 at 10 pixels a day start at 30 and are 30
    // wide.
    const int First = ScheduledDays_.front();
    const int Last = ScheduledDays_.back();
    LumioBaseShape_ = MakeRoundRectPathAt(DayZero_.x() + PerDay * First, DayZero_.y(), PerDay * (Last - First + 1),
                                          S * (H - 4), PerDay * 0.3);
  }
  LumioWhiskersPoints_.clear();
  for (const TDateTime Date : {ActItem->GetDateDone_P10(), ActItem->GetDateDone_P25(), ActItem->GetDateDone_P50(),
                               ActItem->GetDateDone_P75(), ActItem->GetDateDone_P90()}) {
    LumioWhiskersPoints_.push_back(static_cast<int>(std::nearbyint(Date - Timeline.StartDate)));
  }
  // The last point doubles as a validity flag: DrawElement draws the box plot only when it is not
  // negative. A P90 date before the timeline's start therefore suppresses the plot as well.
  if (!(ActItem->GetScheduled() && ActItem->GetStatisticsValid())) LumioWhiskersPoints_.back() = -1;
  LumioBasePaint_ = StrokePaint(BaseColor, static_cast<float>(2 * S));
  LumioBasePaint_.Cap = TPresentationStrokeCap::Butt;
  LumioDayPaint_ = LumioBasePaint_;
  LumioDayPaint_.Style = TPresentationPaintStyle::Fill;
  LumioDayPaint_.StrokeWidth = 0;
  LumioBaseSymbol_ = MakeCirclePathAt(ColumnCentre.x(), ColumnCentre.y(), S * H * 0.9, 0);
  // Takes over whether the board's circle is filled or outlined, without its gradient. The colour
  // is the group's even when the bar is coloured by person.
  LumioBaseSymbolPaint_ = ZephraBasePaint_;
  LumioBaseSymbolPaint_.Shader = QBrush();
  LumioBaseSymbolPaint_.StrokeWidth = static_cast<float>(1.5 * S);
  LumioBaseSymbolPaint_.Color = GroupColour(*Node, StyleSetting.ActColor);
  // The status mark of the board, on the column's circle in the group's colour.
  LumioSymbolShape_.reset();
  if (auto Mark = StatusMark(ZephraCurrentMode, 0.9 * H * S, LumioBaseSymbolPaint_.Color,
                             QTransform::fromTranslate(ColumnCentre.x(), ColumnCentre.y()),
                             static_cast<float>(2 * S), VisualStyle)) {
    LumioSymbolShape_ = std::move(Mark->Shape);
    LumioSymbolPaint_ = Mark->Paint;
    LumioSymbolPaint_.StrokeWidth = static_cast<float>(Mark->Kind == TStatusMark::TKind::Ongoing ? 1.5 * S : 2 * S);
  }
  LumioHelplinePaint_ = StrokePaint((StyleSetting.TextColor & 0x00FFFFFFu) | 0x10000000u, static_cast<float>(2 * S));
  PersonSymbolShape_.reset();
  PersonText_.reset();
  if (ColorMode == TPresentationDrawProject_ColorMode::pdpColorUSER) {
    const auto Person = Store.GetPersonsItem(ActItem->GetDeveloperId());
    if (const auto Symbol = NorvaneZephraSymbolHelper_PersonPath(Person.get())) {
      const QTransform Place = QTransform::fromScale(H * S, H * S) *
                               QTransform::fromTranslate(Timeline.ColumnWidth - 0.6 * H * S, ColumnCentre.y());
      PersonSymbolShape_ = TPresentationPath{Place.map(*Symbol), TPresentationFillType::EvenOdd};
      PersonSymbolPaint_ = TPresentationPaint{};
      PersonSymbolPaint_.Color = Person->GetImaginary() ? VisualStyle.GreyColor
                                                        : NorvaneZephraSymbolHelper_PersonColour(*Person);
      if (!Person->GetImaginary() && !Person->GetVacant()) {
        TPresentationTextStyle Small;
        Small.Family = QString::fromStdString(VisualStyle.FontFamily);
        Small.PixelSize = 8 * S;
        Small.Ellipsis = false;
        // The person takes a strip 1.2 line heights wide at the column's right edge. The text
        // starts at its left side, and the symbol above is centred in it at 0.6.
        PersonText_ = PersonLabel_.At(QString::fromStdString(Person->GetInitials()), Small, 1.2 * LineHeight_,
                                      QPointF(Timeline.ColumnWidth - 1.2 * LineHeight_,
                                              LineHeight_ * (N + 2) + Timeline.Offset.y() + 10 * S));
      }
    }
  }
  TPresentationTextStyle Label;
  Label.Family = QString::fromStdString(VisualStyle.FontFamily);
  Label.PixelSize = 14 * S;
  Label.Weight = 500;
  Label.Align = Qt::AlignLeft;
  // The name gets the column less 1.2 line heights on each side, for the status circle and the
  // person: a column of 300 with rows of 22 leaves 247.2. The lower limit keeps the width positive
  // in a very narrow column.
  LumioName_ = LumioLabel_.At(QString::fromStdString(ActItem->GetActName()), Label,
                              std::max(1.0, Timeline.ColumnWidth - 2.4 * LineHeight_),
                              QPointF(1.2 * LineHeight_ + 6, LineHeight_ * (N + 2) + Timeline.Offset.y() + S));
  // The name is placed directly in screen coordinates, so an identity matrix is enough and no
  // scroll offset enters the key.
  LumioNameKey_ = LabelShapeKey(LumioLabel_.Generation(), QTransform());
}

void TPresentationDrawProjectElementAct::AdoptCaches(const TPresentationDrawProjectElement& Old) {
  const auto* Before = dynamic_cast<const TPresentationDrawProjectElementAct*>(&Old);
  if (!Before) return;
  // Each label travels with its raster: a raster's key names its own label cache's generation.
  ZephraLabel_ = Before->ZephraLabel_;
  ZephraNameRaster_ = Before->ZephraNameRaster_;
  LumioLabel_ = Before->LumioLabel_;
  LumioNameRaster_ = Before->LumioNameRaster_;
  PersonLabel_ = Before->PersonLabel_;
  // BodyKey_ is not taken over. This element's own UpdateZephra computes it, and DrawBody then
  // offers the copied raster the new key.
  BodyRaster_ = Before->BodyRaster_;
}

TPresentationPaint TPresentationDrawProjectElementAct::Highlighted(const TPresentationPaint& Paint) const {
  TPresentationPaint Result = Paint;
  Result.Color = ZephraSymbolHighlight().CheckForHighlight(ActItem.get(), Paint.Color);
  return Result;
}

// The wedge is centred on straight down and opens equally to both sides: a sweep of 90 runs
// clockwise from 45 to 135 degrees.
void TPresentationDrawProjectElementAct::DrawWedge(QPainter& Canvas, const QPointF& Shift) const {
  if (PieSweepAngle_ <= 0) return;
  const QRectF Rect = ZephraPieRect_.translated(Shift);
  QPainterPath Wedge;
  Wedge.moveTo(Rect.center());
  // Qt's angles run counter-clockwise from three o'clock; the wedge starts at 90 − angle / 2
  // clockwise (screen y downwards).
  Wedge.arcTo(Rect, -(90 - PieSweepAngle_ / 2), -PieSweepAngle_);
  Wedge.closeSubpath();
  DrawPath(Canvas, {Wedge, TPresentationFillType::Winding}, ZephraPiePaint_);
}

void TPresentationDrawProjectElementAct::DrawBody(QPainter& Canvas) const {
  const TPresentationPaint Paint = Highlighted(ZephraBasePaint_);
  // The highlight is not part of BodyKey_, so the colour actually used is mixed in here. Without
  // it, a highlighted activity could be shown from its ordinary raster.
  BodyRaster_.Draw(Canvas, BodyBounds_, MixKey(BodyKey_, Paint.Color), [&](QPainter& Raster) {
    DrawPath(Raster, ZephraBaseShape_, Paint);
    if (ZephraSymbolShape_) DrawPath(Raster, *ZephraSymbolShape_, ZephraSymbolPaint_);
    DrawWedge(Raster, {});
  });
}

void TPresentationDrawProjectElementAct::DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas,
                                                     double Progress) const {
  const double Eased = EaseInOutCubic(Progress);
  switch (Mode) {
    case TPresentationDrawProject_Mode::pdpZephra:
      DrawBody(Canvas);
      ZephraNameRaster_.Draw(Canvas, ZephraName_.Path, QColor::fromRgba(ZephraTextPaint_.Color), ZephraNameKey_);
      break;
    case TPresentationDrawProject_Mode::pdpZephraAnimate: {
      // Runs from the full distance to zero: a delta of -40 at an eased value of 0.25 still shifts
      // by -30.
      const QPointF Shift = UpdateDeltaPos_ * (1 - Eased);
      if (ZephraLastMode == ZephraCurrentMode && UpdateDeltaPos_.isNull() &&
          ZephraLastBaseShape_.Path == ZephraBaseShape_.Path) {
        // Unchanged by the rebuild: drawn as a still frame draws it.
        DrawBody(Canvas);
        ZephraNameRaster_.Draw(Canvas, ZephraName_.Path, QColor::fromRgba(ZephraTextPaint_.Color), ZephraNameKey_);
        break;
      }
      using enum TPresentationDrawProject_ZephraMode;
      const bool FromUncertainty = ZephraLastMode == pdpUNCERTAINTY && ZephraCurrentMode != pdpUNCERTAINTY;
      const bool ToUncertainty = ZephraLastMode != pdpUNCERTAINTY && ZephraCurrentMode == pdpUNCERTAINTY;
      auto Alpha = [](const TPresentationPaint& Paint) { return (Paint.Color >> 24) / 255.0; };
      if ((FromUncertainty || ToUncertainty) && ZephraLastBasePaint_ && !ZephraLastBaseShape_.IsEmpty()) {
        // The fading gradient: out of the uncertainty mode the old paint fades to the new one's
        // opacity, into it the new paint rises from the old one's.
        const TPresentationPaint& Paint = FromUncertainty ? *ZephraLastBasePaint_ : ZephraBasePaint_;
        const double A = FromUncertainty ? Alpha(ZephraBasePaint_) : Alpha(*ZephraLastBasePaint_);
        // Opacity follows the plain progress while the shape follows the eased one. With A at 0.4,
        // leaving the uncertainty mode goes from 1 to 0.4 and entering it goes from 0.4 to 1, and
        // both pass 0.7 halfway.
        const double Opacity = FromUncertainty ? A + (1 - Progress) * (1 - A) : A + Progress * (1 - A);
        if (const auto Morph = MorphFromLast(Eased)) {
          Canvas.save();
          Canvas.setOpacity(Canvas.opacity() * Opacity);
          DrawPath(Canvas, *Morph, Paint);
          Canvas.restore();
        }
      } else if (ZephraLastBaseShape_.IsEmpty()) {
        DrawPath(Canvas, ZephraBaseShape_, ZephraBasePaint_);
      } else if (const auto Morph = MorphFromLast(Eased)) {
        DrawPath(Canvas, *Morph, ZephraBasePaint_);
      }
      // The mark and wedge are already sized for the new mode and would not fit a circle still
      // changing its diameter, so they wait for the still frame. The name is drawn at its final
      // place.
      if (ZephraLastMode != ZephraCurrentMode) {
        ZephraNameRaster_.Draw(Canvas, ZephraName_.Path, QColor::fromRgba(ZephraTextPaint_.Color), ZephraNameKey_);
        break;
      }
      Canvas.save();
      // The blended circle already moves, because both its outlines are in screen coordinates.
      // Mark, wedge and name exist only at their final place and need the shift.
      Canvas.translate(Shift);
      if (ZephraSymbolShape_) DrawPath(Canvas, *ZephraSymbolShape_, ZephraSymbolPaint_);
      DrawWedge(Canvas, {});
      ZephraNameRaster_.Draw(Canvas, ZephraName_.Path, QColor::fromRgba(ZephraTextPaint_.Color), ZephraNameKey_);
      Canvas.restore();
      break;
    }
    case TPresentationDrawProject_Mode::pdpLumio: {
      DrawPath(Canvas, LumioBaseShape_, Highlighted(LumioBasePaint_));
      Canvas.setPen(Qt::NoPen);
      Canvas.setBrush(QColor::fromRgba(LumioDayPaint_.Color));
      for (const int Day : ScheduledDays_) {
        const double X = DayZero_.x() + Day * DayScale_;
        // In a row 22 high the box runs from 2 to 16 below the row's origin, and the help line
        // below sits at 9, halfway down the box.
        Canvas.drawRect(QRectF(QPointF(X, DayZero_.y() + 0.09090909 * LineHeight_),
                               QPointF(X + DayScale_, DayZero_.y() + 0.72727272 * LineHeight_)));
      }
      if (!ScheduledDays_.empty()) {
        const double Y = DayZero_.y() + 0.40909 * LineHeight_;
        Canvas.setPen(QPen(QColor::fromRgba(LumioHelplinePaint_.Color), LumioHelplinePaint_.StrokeWidth));
        // Leads the eye from the start of the axis to the first planned day.
        Canvas.drawLine(QPointF(DayZero_.x(), Y), QPointF(DayZero_.x() + ScheduledDays_.front() * DayScale_, Y));
      }
      // The spread of finish dates of the highlighted activity.
      if (LumioWhiskersPoints_.size() == 5 && LumioWhiskersPoints_.back() >= 0 &&
          ZephraSymbolHighlight().IsHighlighted(ActItem.get())) {
        DrawBoxPlot(Canvas, DayZero_, LumioWhiskersPoints_,
                    QPen(QColor::fromRgba(LumioBasePaint_.Color), LumioBasePaint_.StrokeWidth), DayScale_, LineHeight_);
      }
      break;
    }
    case TPresentationDrawProject_Mode::pdpToZephra:
    case TPresentationDrawProject_Mode::pdpToLumio: {
      // Weight 1 means the board shape in both directions, since the timeline shape is always
      // passed first. The way to the timeline just runs the weight backwards.
      const double Weight = Mode == TPresentationDrawProject_Mode::pdpToZephra ? Eased : 1 - Eased;
      if (const auto Blend = InterpolatePaths(LumioBaseShape_.Path, ZephraBaseShape_.Path, Weight)) {
        DrawPath(Canvas, {*Blend, TPresentationFillType::EvenOdd}, ZephraBasePaint_);
      }
      break;
    }
    case TPresentationDrawProject_Mode::pdpLumioColumn:
      DrawPath(Canvas, LumioBaseSymbol_, Highlighted(LumioBaseSymbolPaint_));
      if (LumioSymbolShape_) DrawPath(Canvas, *LumioSymbolShape_, LumioSymbolPaint_);
      if (PersonSymbolShape_) DrawPath(Canvas, *PersonSymbolShape_, PersonSymbolPaint_);
      // The text paint is shared with the board and is set in UpdateZephra.
      if (PersonText_) DrawPath(Canvas, *PersonText_, ZephraTextPaint_);
      LumioNameRaster_.Draw(Canvas, LumioName_.Path, QColor::fromRgba(ZephraTextPaint_.Color), LumioNameKey_);
      break;
  }
}

// Modes other than the board add nothing. The order matches DrawBody, with the name last, so
// overlapping parts cover each other as on screen.
void TPresentationDrawProjectElementAct::AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const {
  if (Mode != TPresentationDrawProject_Mode::pdpZephra) return;
  SvgText << SvgPathElement(ZephraBaseShape_, Highlighted(ZephraBasePaint_));
  if (ZephraSymbolShape_) SvgText << SvgPathElement(*ZephraSymbolShape_, ZephraSymbolPaint_);
  if (PieSweepAngle_ > 0) {
    // The start angle has the opposite sign to the one in DrawWedge, as this call takes clockwise
    // angles: a sweep of 90 starts at 45.
    SvgText << SvgArcElement(ZephraPieRect_, true, ZephraPiePaint_, 90 - PieSweepAngle_ / 2, PieSweepAngle_);
  }
  // The name is written as outlines, so the picture does not depend on the viewer's fonts.
  SvgText << SvgPathElement(ZephraName_, ZephraTextPaint_);
}

}  // namespace quillon
