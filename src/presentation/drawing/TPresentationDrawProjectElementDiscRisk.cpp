/*
 * Turns a discrete risk into a board symbol, timeline figures and the two ends of the morph
 * between them. The base class reads Symbol() while it updates the board; later
 * UpdateLumioExtras() places Start_, Done_ and ResolvedDay_, and UpdateMorphEnds() reads those
 * three, so that order must hold. The board symbol follows the actual result, while the row
 * figures and morph ends follow the simulated one. Dates are rounded to whole days from the
 * timeline start before they become pixels.
 */
#include "presentation/drawing/TPresentationDrawProjectElementDiscRisk.h"

#include <cmath>

#include "presentation/drawing/PresentationDrawRoutines.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// The check mark at the resolved date, about the origin in a unit box.
const QPainterPath& RiskCheckMarkShape() {
  static const QPainterPath Path = SvgPathToPainterPath(
      u"M-0.0772195160388947,0.303889572620392 L0.305272400379181,-0.22203654050827 "
      u"C0.305272400379181,-0.22203654050827 0.305272400379181,-0.317659318447113 0.209649085998535,-0.269847989082336 "
      u"L-0.0772195160388947,0.160455226898193 L-0.220654189586639,0.0170208215713501 "
      u"C-0.220654189586639,0.0170208215713501 -0.316277027130127,-0.054696261882782 -0.316277027130127,0.064832329750061 "
      u"L-0.0772195160388947,0.303889572620392");
  return Path;
}

}  // namespace

// A simulated resolved date of 0 or less counts as unset and comes back as -1, while
// TimelineDate() passes the raw value on and leaves that test to UpdateLumio().
TDateTime TPresentationDrawProjectElementDiscRisk::GetNodeExpReadyDate() const {
  return Row->GetSimResolvedDate() > 0 ? Row->GetSimResolvedDate() : -1;
}

QString TPresentationDrawProjectElementDiscRisk::Name() const { return QString::fromStdString(Row->GetDiscRiskName()); }

TDateTime TPresentationDrawProjectElementDiscRisk::TimelineDate() const { return Row->GetSimResolvedDate(); }

TPresentationDrawProjectSymbolElement::TSymbol TPresentationDrawProjectElementDiscRisk::Symbol(
    const TNVisualPlanModelStyle& Style) const {
  TSymbol S;
  S.Centred = true;
  S.Shape = "M0,-0.166659995913506 L0.5,0 L0,0.166659995913506 L-0.5,0 Z";
  S.Width = Style.DiscRiskWidth;
  S.Height = Style.DiscRiskHeigth;
  S.UseStroke = Style.DiscRiskUseStroke;
  S.TextOffsetY = Style.DiscRiskTextOffsetY;
  S.Color = ItemColour(Row->GetRiskManager(), Style.GreyColor, Style);
  // Kept apart from the fill because a resolved risk that did not occur clears the fill below; the
  // base class takes BaseColor_ from this one.
  S.ItemColor = S.Color;
  S.Outline = Style.DiscRiskBorderShape;
  if (Row->GetRiskResolved()) {
    const bool Occurred = Row->GetRiskResult();
    // A risk that did not occur shows only its outline and OK symbol.
    if (!Occurred) S.Color = 0;
    S.Outline = Style.DiscRiskDoneShape;
    S.OutlineColor = Occurred ? Style.DiscRiskFailColor1 : Style.DiscRiskOKColor1;
    if (Occurred) {
      S.Layers = {{Style.DiscRiskFailShape2, Style.DiscRiskFailColor2}, {Style.DiscRiskFailShape1, Style.DiscRiskFailColor1},
                  {Style.DiscRiskFailShape3, Style.DiscRiskFailColor3}};
    } else {
      S.Layers = {{Style.DiscRiskOKShape2, Style.DiscRiskOKColor2}, {Style.DiscRiskOKShape1, Style.DiscRiskOKColor1},
                  {Style.DiscRiskOKShape3, Style.DiscRiskOKColor3}};
    }
  } else {
    S.OutlineColor = Style.DiscRiskFailColor1;
    S.Layers = {{Style.DiscRiskNormalShape3, Style.DiscRiskOKColor1},
                {Style.DiscRiskNormalShape2, Style.DiscRiskNormalColor2},
                {Style.DiscRiskNormalShape1, Style.DiscRiskNormalColor1}};
    S.Text = QString::number(Row->GetRiskProbability(), 'f', 0) + QStringLiteral(" %");
    S.TextStyle.Family = QString::fromStdString(Style.DiscRiskFontFamily);
    S.TextStyle.PixelSize = Style.DiscRiskFontSize;
    S.TextStyle.Weight = 500;
    S.TextWidth = Style.DiscRiskTextWidth;
    S.TextOffset = QPointF(Style.DiscRiskTextPos.X, Style.DiscRiskTextPos.Y);
    S.TextColor = 0xFF000000;
  }
  S.StemLength = DiscRiskNode ? DiscRiskNode->GetStemLength() : 0;
  return S;
}

void TPresentationDrawProjectElementDiscRisk::UpdateLumioExtras(const TPresentationDrawTimeline& Timeline,
                                                                const TNVisualPlanModelStyle& VisualStyle) {
  const double A = std::nearbyint(Row->GetSimResultDate() - Timeline.StartDate);
  ResolvedDay_ = std::nearbyint(Row->GetSimResolvedDate() - Timeline.StartDate);
  const double LineY = 0.40909 * LineHeight_ + DayZero_.y();
  // Half a day is added so that a point sits in the middle of its day: day 3 at 10 pixels a day
  // with the axis at x 200 gives 235.
  Start_ = QPointF((A + 0.5) * DayScale_ + DayZero_.x(), LineY);
  Done_ = QPointF((ResolvedDay_ + 0.5) * DayScale_ + DayZero_.x(), LineY);

  TPresentationPaint Help;
  Help.Style = TPresentationPaintStyle::Stroke;
  Help.StrokeWidth = static_cast<float>(2 * TextScale_);
  Help.Color = (StyleSetting.TextColor & 0x00FFFFFFu) | 0x10000000u;
  TPresentationPaint Line = Help;
  Line.Color = (VisualStyle.DeadlineColor & 0x00FFFFFFu) | 0x80000000u;
  TPresentationPaint OkLine = Help;
  OkLine.Color = VisualStyle.DiscRiskOKColor1;
  TPresentationPaint OkSymbol = OkLine;
  OkSymbol.Style = TPresentationPaintStyle::Fill;
  OkSymbol.StrokeWidth = 0;

  const double R = 0.35 * LineHeight_;
  using F = TPresentationRowFigure;
  if (Done_.x() > -1) {
    // Lines stop one radius short of the centre, so they meet the circle's edge and leave its
    // inside free for the mark.
    LumioFigures_.push_back(F::MakeLine(QPointF(DayZero_.x(), Done_.y()), Done_ - QPointF(R, 0), Help, false));
    LumioFigures_.push_back(F::MakeCircle(Done_, R, OkLine, true));
    // Scaling has to come before the move, or the position would be scaled too. The 0.7 lines
    // equal the circle's diameter, twice 0.35.
    const QTransform Place = QTransform::fromScale(0.7 * LineHeight_, 0.7 * LineHeight_) *
                             QTransform::fromTranslate(Done_.x(), Done_.y());
    LumioFigures_.push_back(F::MakePath({Place.map(RiskCheckMarkShape()), TPresentationFillType::Winding}, OkSymbol, true));
  }
  // With a true simulated result one stronger line runs up to the resolved date and the outcome
  // gets no circle; otherwise the outcome has its own circle and cross, joined to the resolved
  // one.
  if (Row->GetSimRiskResult()) {
    LumioFigures_.push_back(F::MakeLine(QPointF(DayZero_.x(), Done_.y()), Done_ - QPointF(R, 0), Line, true));
  } else if (Start_.x() > -1) {
    LumioFigures_.push_back(F::MakeLine(QPointF(DayZero_.x(), Start_.y()), Start_ - QPointF(R, 0), Help, false));
    LumioFigures_.push_back(F::MakeLine(Start_ + QPointF(R, 0), QPointF(Done_.x() - R, Start_.y()), Line, true));
    LumioFigures_.push_back(F::MakeCircle(Start_, R, Line, true));
    const double C = 0.175 * LineHeight_;
    QPainterPath Cross(Start_ + QPointF(-C, -C));
    Cross.lineTo(Start_ + QPointF(C, C));
    Cross.moveTo(Start_ + QPointF(-C, C));
    Cross.lineTo(Start_ + QPointF(C, -C));
    LumioFigures_.push_back(F::MakePath({Cross, TPresentationFillType::Winding}, Line, true));
  }
}

void TPresentationDrawProjectElementDiscRisk::UpdateMorphEnds(const QTransform& Transformation,
                                                              const TNVisualPlanModelStyle& VisualStyle) {
  const QPointF Position = GetPosition();
  const double Width = VisualStyle.DiscRiskWidth;
  const auto Diamond = MakeDiamondPath(Transformation, Position.x() - Width / 2,
                                       Position.y() + VisualStyle.DiscRiskTargetPoint.Y, Width, VisualStyle.BallHeigth, 5);
  // Without a diamond both ends are emptied, which clears CanMorph_, so MorphShape() yields
  // nothing rather than a blend left from an earlier update.
  if (!Diamond) {
    SetMorphEnds(TPresentationPath{}, TPresentationPath{});
    return;
  }
  // ResolvedDay_ was set by UpdateLumioExtras() in the same UpdateLumio() run. Day -11 goes to the
  // name column, day -10 still to a place on the axis.
  if (ResolvedDay_ < -10) {
    // Resolved long before the axis: into its symbol's place in the name column.
    SetMorphEnds(*Diamond, SymbolToColumnMatrix());
  } else if (Row->GetSimRiskResult()) {
    SetMorphEnds(*Diamond, MakeCirclePathAt(Done_.x(), Done_.y(), 0.7 * LineHeight_, 0.7853982));
  } else {
    // An outcome left of the drawing is cut at x 0: with Start_ at -40 and Done_ at 120 the bar is
    // 120 wide, not 160.
    const double Left = std::max(Start_.x(), 0.0);
    SetMorphEnds(*Diamond, MakeRoundRectPathAt(Left, Start_.y() - 0.045 * LineHeight_, Done_.x() - Left,
                                               0.09 * LineHeight_, 1));
  }
}

// The base class puts this over the board fill, so a risk that did not occur, whose board fill is
// 0, still has its group's colour in the name column, or grey without a group.
std::optional<std::uint32_t> TPresentationDrawProjectElementDiscRisk::ColumnSymbolColour(
    const TNVisualPlanModelStyle& VisualStyle) const {
  return ParentGroupColour(VisualStyle.GreyColor);
}

}  // namespace quillon
