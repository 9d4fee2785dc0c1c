/*
 * Turns an activity's row, context, style and view settings into a complete description of its
 * drawing, keeping no state between calls. NVisualActColour runs first because the marks, symbol,
 * circle and pie all take their colours from it. The view's mode then splits the work: in normal
 * mode the symbol carries the look and the circle is sized to the ball, while in the other modes
 * the symbol's fill and outline are off and ActSizeModeLook sizes the circle from work hours.
 * Placement, connection points and label position follow, since they depend on the width and
 * height chosen in that split.
 */
#include "views/board/symbols/NVisualActAppearance.h"

#include "scheduling/NorvaneAnalysisColors.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

bool ActIsCompleted(TNorvaneActStatus status) {
  return status == ACTSTATUS_COMPLETED || status == ACTSTATUS_COMPLEBUTRISK;
}

// The time colour mode: the expected finish date, else the median one (dashed), on the ramp of years
// beyond one week from now; grey without a date or outside an active project.
TNVisualActColour ActTimeColour(const INorvaneActItem& row, const TNVisualSymbolContext& context,
                             const TNVisualPlanModelStyle& style, const TNVisualViewSettings& view) {
  const TDateTime expected = row.GetDateDone_Exp();
  const TDateTime median = row.GetDateDone_P50();
  const bool active = context.ProjectStatus == TNorvaneProjectStatus::PRJSTATUS_ACTIVE;
  // A date of zero or less counts as missing; one usable date is enough to go on.
  if ((expected <= 0 && median <= 0) || !active) return {style.GreyColor, TNVisualDash::Solid};
  const bool useExpected = expected > 0;
  const TDateTime finish = useExpected ? expected : median;
  // Dates count in days, so a finish 7 days from now gives 0 and one 372 days away gives (372 - 7)
  // / 365 = 1. Earlier finishes, overdue ones included, give negative values.
  const auto ramp = static_cast<float>((finish - view.Now - 7) / 365);
  return {ColorFromRampValue(ramp, 0.5F), useExpected ? TNVisualDash::Solid : TNVisualDash::Dashed};
}

uint32_t ActPersonColour(const TNVisualSymbolContext& context, const TNVisualPlanModelStyle& style,
                      const TNVisualViewSettings& view) {
  // A responsible person the registry does not know (or none) keeps the default colour.
  if (!context.Person) return style.DefaultColor;
  // Tested before the highlight, so an imaginary person stays grey even when chosen for
  // highlighting.
  if (context.Person->GetImaginary()) return style.GreyColor;
  const uint32_t colour = ColorFromIndex(context.Person->GetColor(), 0, 0.3, 0.5);
  return context.Person->GetPersonID() == view.PersonToHighLight ? NVisualOpaque(colour) : colour;
}

// Sets the colours but turns on neither fill nor stroke; the caller chooses which of them the mark
// uses.
TNVisualLayerLook ActMarkLayer(bool visible, TNVisualShapeKey shape, uint32_t colour) {
  TNVisualLayerLook layer;
  layer.Visible = visible;
  layer.Shape = shape;
  layer.Look.FillColour = colour;
  layer.Look.StrokeColour = colour;
  return layer;
}

// The circle, pie and label of the size modes (everything but the normal mode).
void ActSizeModeLook(TNVisualActAppearance& a, const INorvaneActItem& row, const TNVisualPlanModelStyle& style,
                  const TNVisualViewSettings& view) {
  const TNorvaneActStatus status = row.GetStatus();
  const bool completed = ActIsCompleted(status);
  const double done = row.GetWorkDone();
  // Not const because the pie mode sets it to 0 for completed activities.
  double left = row.GetTimeLeft_Exp();
  const double ballHeight = style.BallHeigth;
  const int32_t reference = view.ActivityReferenceSize;
  TNVisualCircleLook& circle = a.Circle;
  circle.Visible = true;
  circle.GradientRatio = 1;
  a.Label.Colour = completed ? style.FontColorDone : style.FontColor;
  // A finished activity is drawn as a ring everywhere.
  if (completed) {
    circle.Kind = TCircleFillKind::None;
    circle.Stroke = true;
    circle.StrokeWidth = 3;
  }
  switch (view.VisualMode) {
    case NVPMMode_NORMAL:
      break;
    case NVPMMode_SIZE: {
      if (!completed) circle.Kind = TCircleFillKind::Solid;
      const bool open = status == ACTSTATUS_NORMAL || status == ACTSTATUS_ONGOING;
      // An open activity is sized by its whole expected work, a finished one by the work done: 6
      // hours done and 10 left count as 16 while open and as 6 afterwards.
      circle.Diameter = NVisualDiameterForHours(open ? done + left : done, ballHeight, reference);
      break;
    }
    case NVPMMode_UNCERTAINTY: {
      if (completed) {
        circle.Diameter = NVisualDiameterForHours(done, ballHeight, reference);
        break;
      }
      circle.Kind = TCircleFillKind::Gradient;
      // The circle stands for the pessimistic total. With 4 hours done, a P1 estimate of 2 and a
      // P90 of 8, it is sized for 12 hours and the ratio is (4 + 2) / 12 = 0.5.
      const double hours = done + row.GetTimeLeft_P90();
      // A new activity without work and without a scheduler result has no hours: no circle and a
      // plain ratio instead of 0 / 0.
      circle.GradientRatio = hours > 0 ? (done + row.GetTimeEst_P1()) / hours : 1;
      // Reads a.Colour, so the caller has to fill that in before calling this function.
      circle.GradientColour1 = a.Colour;
      circle.GradientColour = a.Colour & 0x10FFFFFFU;
      circle.Diameter = NVisualDiameterForHours(hours, ballHeight, reference);
      break;
    }
    case NVPMMode_WORKLEFT:
      if (completed) {
        // No work is left to show, so the ring shrinks to a dot instead of going through the hours
        // formula.
        circle.Diameter = 1;
        break;
      }
      circle.Diameter = NVisualDiameterForHours(left, ballHeight, reference);
      if (status == ACTSTATUS_NORMAL) {
        circle.Kind = TCircleFillKind::Solid;
      } else {
        circle.Kind = TCircleFillKind::None;
        circle.Stroke = true;
      }
      break;
    case NVPMMode_PIE: {
      // With nothing left, the circle below is sized by the work done alone.
      if (completed) left = 0;
      if (!completed) {
        circle.Kind = done < 0.1 ? TCircleFillKind::Solid : TCircleFillKind::None;
        circle.Stroke = true;
        circle.StrokeWidth = 3;
      }
      circle.Diameter = NVisualDiameterForHours(left + done, ballHeight, reference);
      TNVisualPieLook& pie = a.Pie;
      double halfAngle = 20;
      // The total must exceed one hour for the wedge to show, which also keeps the division on the
      // next line away from zero. A hidden wedge keeps the half angle of 20.
      pie.Visible = !(done < 0.1 || left + done <= 1 || status == ACTSTATUS_COMPLETED);
      // With 6 hours left and 2 done the half angle is 180 * 6 / 8 = 135, so the wedge runs from
      // -45 to 225 degrees: 270 degrees, the three quarters still to do.
      if (pie.Visible) halfAngle = 180 * left / (left + done);
      pie.StartAngle = 90 - halfAngle;
      pie.EndAngle = 90 + halfAngle;
      pie.StrokeColour = NVisualOpaque(a.Colour);
      pie.StrokeWidth = 3;
      pie.FillColour = a.Colour;
      pie.Fill = status == ACTSTATUS_NORMAL ? TNVisualFill::Solid : TNVisualFill::None;
      break;
    }
  }
}

}  // namespace

TNVisualActColour NVisualActColour(const INorvaneActItem& Row, const TNVisualSymbolContext& Context,
                                   const TNVisualPlanModelStyle& Style, const TNVisualViewSettings& View) {
  switch (View.ColorMode) {
    case NVPCMode_NORMAL: return {Context.GroupColour.value_or(Style.DefaultColor), TNVisualDash::Solid};
    case NVPCMode_USER: return {ActPersonColour(Context, Style, View), TNVisualDash::Solid};
    case NVPCMode_TIME: return ActTimeColour(Row, Context, Style, View);
    case NVPCMode_CRITICALITY: return {NorvaneAnalysis_CriticalityColor(Context.Criticality), TNVisualDash::Solid};
    case NVPCMode_BOTTLENECK: return {NorvaneAnalysis_BottleneckColor(Context.Bottleneck), TNVisualDash::Solid};
  }
  // Reached when ColorMode holds a value that none of the cases names.
  return {Style.DefaultColor, TNVisualDash::Solid};
}

TNVisualActAppearance NVisualActAppearance(const INorvaneActItem& Row, const TNVisualSymbolContext& Context,
                                           const TNVisualPlanModelStyle& Style, const TNVisualViewSettings& View,
                                           TNVisualSelection Selection, double LastWidth, double LastHeight) {
  TNVisualActAppearance a;
  // A deleted row returns at once, with every field except Hidden at its default.
  if (Row.GetIsDeleted()) {
    a.Hidden = true;
    return a;
  }
  const TNVisualActColour colour = NVisualActColour(Row, Context, Style, View);
  const uint32_t c = colour.Colour;
  const bool dashed = colour.Dash == TNVisualDash::Dashed;
  a.Colour = c;
  a.Dash = colour.Dash;
  const bool normalMode = View.VisualMode == NVPMMode_NORMAL;

  // Status marks.
  const TNorvaneActStatus status = Row.GetStatus();
  a.MarkHost = normalMode ? TNVisualMarkHost::Symbol : TNVisualMarkHost::Circle;
  // The cross marks an activity in normal status that is not connected for scheduling.
  a.Cross = ActMarkLayer(status == ACTSTATUS_NORMAL && !Row.GetIsConnectedToBeScheduled(), TNVisualShapeKey::XShape, c);
  a.Cross.Look.Stroke = true;
  a.Cross.Look.StrokeWidth = 3;
  a.Ongoing = ActMarkLayer(status == ACTSTATUS_ONGOING, TNVisualShapeKey::OngoingShape, c);
  a.Ongoing.Look.Stroke = true;
  a.Ongoing.Look.StrokeWidth = 3;
  // Limited to normal mode, so the size modes show no triangle. The fill gets its own alpha of
  // 0x50, while the outline further down takes the unchanged colour.
  a.Triangle = ActMarkLayer(status == ACTSTATUS_COMPLEBUTRISK && normalMode, TNVisualShapeKey::TriangleShape,
                         NVisualWithAlpha(c, 0x50));
  a.Triangle.Look.Fill = TNVisualFill::Solid;
  a.Triangle.Look.StrokeColour = c;

  // The symbol's own look and the circle's colours.
  a.Symbol.FillColour = c;
  // With a dashed outline the fill shows the ramp colour and the outline is grey, which keeps the
  // dashes apart from the body.
  a.Symbol.StrokeColour = dashed ? Style.GreyColor : c;
  a.Symbol.Dash = colour.Dash;
  a.Symbol.StrokeWidth = 5;
  a.Circle.FillColour = c;
  a.Circle.StrokeColour = c;

  a.Label.Text = Row.GetActName();
  a.Label.Rect = {0, 0, Style.TextWidth, Style.TextHeight};
  a.Label.FontSize = Style.FontSize;
  a.Label.FontFamily = Style.FontFamily;
  a.Label.FontStyles = Style.FontStyles;
  // A starting value: both branches below replace it with the done colour for completed
  // activities.
  a.Label.Colour = Style.FontColor;
  a.Description = Row.GetDescription();

  if (normalMode) {
    a.Width = Style.BallWidth;
    a.Height = Style.BallHeigth;
    a.SymbolLookWhenCircleDone = true;
    if (ActIsCompleted(status)) {
      a.Symbol.StrokeWidth = 3;
      a.Label.Colour = Style.FontColorDone;
      a.Symbol.Fill = TNVisualFill::None;
      a.Symbol.Stroke = true;
      a.Circle.Kind = TCircleFillKind::None;
    } else {
      a.Symbol.Fill = TNVisualFill::Solid;
      // An unfinished ball normally has no outline; one appears when the colour rests on the
      // median date and is therefore dashed.
      a.Symbol.Stroke = dashed;
      a.Circle.Kind = TCircleFillKind::Solid;
    }
    // The circle shrinks (or grows) to the ball and hides; then the symbol takes its look.
    a.Circle.Visible = false;
    a.Circle.Diameter = a.Height;
    a.Circle.GradientRatio = 1;
  } else {
    // The circle's diameter changes with the hours, but the symbol's box does not, so the centre
    // and the connection points stay put when the mode changes.
    a.Width = LastWidth > 0 ? LastWidth : Style.BallWidth;
    a.Height = LastHeight > 0 ? LastHeight : Style.BallHeigth;
    a.Symbol.Fill = TNVisualFill::None;
    a.Symbol.Stroke = false;
    // Called after a.Colour and the label are set, since it reads the first and overwrites the
    // second's colour.
    ActSizeModeLook(a, Row, Style, View);
  }
  a.Circle.CenterX = a.Width / 2;
  a.Circle.CenterY = a.Height / 2;
  a.Placement = NVisualPlacement(Row.GetPositionX(), Row.GetPositionY(), a.Width, a.Height, View);

  // Selection.
  if (Selection.Selected || Selection.CoSelected) {
    a.Glow.Colour = Style.GlowColor;
    // The glow colour is set in any mode, but the glow itself is on in normal mode only, and then
    // only if the style asks for it.
    a.Glow.Enabled = normalMode && Style.UseGlow;
  }
  if (Selection.Selected) {
    // A co-selected activity can glow but keeps its translucency; only the selected one turns
    // opaque. The circle and marks keep their colours.
    a.Symbol.FillColour = NVisualOpaque(a.Symbol.FillColour);
    a.Symbol.StrokeColour = NVisualOpaque(a.Symbol.StrokeColour);
  }
  if (View.EditMode && Selection.Selected) {
    // The style gives the points relative to the symbol's centre, while the result is the top-left
    // corner of the handle. With size 10, width 40 and an X of 0, the corner is at 0 - 5 + 20 =
    // 15.
    const double half = Style.ConnectionPointSize / 2.0;
    a.TopPoint = {true, Style.ActTargetPoint.X - half + a.Width / 2, Style.ActTargetPoint.Y - half + a.Height / 2};
    a.BottomPoint = {true, Style.ActSourcePoint.X - half + a.Width / 2, Style.ActSourcePoint.Y - half + a.Height / 2};
  }
  // Centres the label on the symbol now that the width is known. The offset may be negative: a
  // symbol 40 wide with text 100 wide gives -30.
  a.Label.Rect.X = (a.Width - Style.TextWidth) / 2;
  return a;
}

}  // namespace quillon
