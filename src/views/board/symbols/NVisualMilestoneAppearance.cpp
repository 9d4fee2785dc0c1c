/*
 * Derives the look from the row's flags and dates, with start points handled apart from other
 * milestones. For the others, one chain of tests picks the outline and a second, with its own
 * precedence, picks the marks on top, so a new flag may need a place in both. Label position, glow
 * and opacity are adjusted afterwards because they override what the branches set.
 */
#include "views/board/symbols/NVisualMilestoneAppearance.h"

#include <cmath>

namespace quillon {

TNVisualMilestoneAppearance NVisualMilestoneAppearance(const INorvaneMilestonesItem& Row,
                                                       const TNVisualSymbolContext& Context,
                                                       const TNVisualPlanModelStyle& Style,
                                                       const TNVisualViewSettings& View, TNVisualSelection Selection) {
  TNVisualMilestoneAppearance a;
  if (Row.GetIsDeleted()) {
    a.Hidden = true;
    return a;
  }
  const double w = Style.MilestoneWidth;
  const double h = Style.MilestoneHeigth;
  a.Width = w;
  a.Height = h;
  // A Now of 45000.75 becomes 45000, so the comparisons below give the same result all day.
  const TDateTime today = std::floor(View.Now);

  a.Label.Text = Row.GetMilestoneName();
  a.Label.FontSize = Style.FontSize;
  a.Label.FontFamily = Style.FontFamily;
  a.Label.FontStyles = Style.FontStyles;
  a.Label.Colour = Style.FontColor;
  a.Description = Row.GetDescription();
  const double labelX = (w - Style.TextWidth) / 2;
  const double labelY = (h - Style.TextHeight) / 2;

  const bool startPoint = Row.GetStartpoint();
  if (startPoint) {
    a.ClickShape = TNVisualShapeKey::StartPointClickArea;
    a.ClickRect = {0.16666 * w, 0.2 * h, 0.666 * w, 0.666 * h};
    a.Shape = TNVisualShapeKey::StartPoint;
    a.Symbol.Fill = TNVisualFill::Solid;
    a.Symbol.FillColour = Style.StartpointColor;
    a.Symbol.Stroke = Style.MilestoneUseStroke;
    a.Symbol.StrokeColour = Style.StartpointColor;
    // A start point goes by its date alone; the reached flag is not consulted.
    a.Label.Colour = today >= Row.GetDeadlineDate() ? Style.FontColorDone : Style.FontColor;
    a.Label.Rect = {labelX, labelY + Style.StartPointTextOffsetY, Style.TextWidth, Style.TextHeight};
    // The priority-point layer is left as it was.
  } else {
    a.ClickShape = TNVisualShapeKey::MilestoneClickArea;
    a.ClickRect = {0.16666 * w, 0.16666 * h, 0.666 * w, 0.666 * h};
    const bool deadline = Row.GetDeadline();
    const bool tollgate = Row.GetTollgate();
    const bool passed = Row.GetTollgatePassed();
    const bool reached = Row.GetMilestoneReached();
    const TDateTime deadlineDate = Row.GetDeadlineDate();
    // Both flags ignore whether the milestone was reached, and both can be true at once. The
    // chains below therefore test reached themselves and put missed before at risk.
    const bool missed = deadline && today >= deadlineDate;
    const bool atRisk = deadline && Row.GetDateDone_Exp() > deadlineDate;
    // Deadline outranks tollgate: a tollgate that also has a deadline is drawn in the deadline
    // colour.
    const uint32_t fill = deadline ? Style.DeadlineColor : tollgate ? Style.TollgateColor : Style.MilestoneShapeColor;
    a.Symbol.Fill = TNVisualFill::Solid;
    a.Symbol.FillColour = fill;
    a.Symbol.Stroke = Style.MilestoneUseStroke;
    a.Symbol.StrokeColour = fill;
    a.Label.Rect = {labelX, labelY + Style.MilestoneTextOffsetY, Style.TextWidth, Style.TextHeight};

    if (reached) {
      a.Shape = TNVisualShapeKey::MilestoneDoneShape;
      a.Label.Colour = Style.FontColorDone;
    } else if (missed) {
      a.Shape = TNVisualShapeKey::MilestoneMissedDeadlineShape;
    } else if (atRisk) {
      a.Shape = TNVisualShapeKey::MilestoneRiskShape;
    } else {
      a.Shape = TNVisualShapeKey::MilestoneShape;
    }

    // Tollgate marks come before deadline marks. A passed tollgate whose deadline has gone by
    // unreached keeps the missed outline chosen above but gets the check here, in the deadline
    // colour.
    if (tollgate && passed) {
      a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::MilestoneCheckShape2, reached ? Style.FontColor : fill);
    } else if (tollgate && reached) {
      a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::MilestoneCheckWaitingShape2, Style.TollgateColor);
      // Takes back the done colour set above, because this tollgate is reached but not yet passed.
      a.Label.Colour = Style.FontColor;
    } else if (deadline && !reached && missed) {
      a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::MilestoneMissedDeadlineShape2, Style.MilestoneMissedDeadlineColor);
      a.Layer3 = NVisualFilledLayer(TNVisualShapeKey::MilestoneMissedDeadlineShape3, Style.FontColor);
    } else if (deadline && !reached && atRisk) {
      a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::MilestoneRiskShape2, Style.MilestoneMissedDeadlineColor);
      a.Layer3 = NVisualFilledLayer(TNVisualShapeKey::MilestoneRiskShape3, Style.FontColor);
    } else if (reached) {
      // Reached milestones arrive here even when their deadline date has gone by, since the
      // deadline branches exclude them.
      a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::MilestoneDoneShape2, Style.FontColor);
    }
    // Without a priority point this assigns an empty layer rather than leaving the optional unset,
    // so a star from an earlier look is cleared.
    a.Layer4 = Row.GetPriopoint() ? NVisualFilledLayer(TNVisualShapeKey::MilestonePrioPoint, Style.MilestonePrioPointColor)
                                  : TNVisualLayerLook{};
  }

  // A priority point that nothing follows carries its name above the symbol.
  if (Row.GetPriopoint() && !Context.HasLiveSourceDependencies) {
    a.Label.Rect.Y = -2.0 * Style.MilestoneTargetPoint.Y;
  }
  a.Placement = NVisualPlacement(Row.GetPositionX(), Row.GetPositionY(), w, h, View);

  if (Selection.Selected) {
    a.Glow = {Style.UseGlow, Style.GlowColor};
    // Runs after the fill and stroke are final. The overlay layers keep their own opacity, and a
    // co-selected symbol is not made opaque.
    a.Symbol.FillColour = NVisualOpaque(a.Symbol.FillColour);
    a.Symbol.StrokeColour = NVisualOpaque(a.Symbol.StrokeColour);
  } else if (Selection.CoSelected) {
    a.Glow = {View.VisualMode == NVPMMode_NORMAL && Style.UseGlow, Style.GlowColor};
  }
  if (View.EditMode && Selection.Selected) {
    const double half = Style.ConnectionPointSize / 2.0;
    // A start point offers no incoming end, so its top point stays invisible even in edit mode.
    a.TopPoint = {!startPoint, Style.MilestoneTargetPoint.X - half + w / 2, Style.MilestoneTargetPoint.Y - half + h / 2};
    a.BottomPoint = {true, Style.MilestoneSourcePoint.X - half + w / 2, Style.MilestoneSourcePoint.Y - half + h / 2};
  }
  return a;
}

}  // namespace quillon
