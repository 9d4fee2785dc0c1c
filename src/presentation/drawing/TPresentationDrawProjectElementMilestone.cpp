/*
 * Chooses a milestone's shape, mark and colours from its flags and dates, and draws its date
 * spread in the timeline row. Symbol() compares the deadline with today and with the expected date
 * each time the board is updated, so the state is as fresh as the last update. UpdateLumioExtras()
 * turns seven dates into row points, and DrawLumioExtras() paints directly from them without
 * adding to the shared figure list. The morph is left to the base class.
 */
#include "presentation/drawing/TPresentationDrawProjectElementMilestone.h"

#include <algorithm>

#include "core/Clock.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

#include <QPainter>

namespace quillon {

// Runs in the constructor's initialiser list, so the answer is fixed for the life of the element.
// A failed call, a missing list, and entries that are null, lack an item or are deleted count as
// no dependency.
bool TPresentationDrawProjectElementMilestone::HasLiveSourceDependency(INorvanePTMilestoneNode& Node) {
  TNorvanePTDependencyList* Dependencies = nullptr;
  if (!Node.SourceDependencies(Dependencies) || !Dependencies) return false;
  return std::any_of(Dependencies->begin(), Dependencies->end(), [](const auto& Dependency) {
    return Dependency && Dependency->GetDependecyItem() && !Dependency->GetDependecyItem()->GetIsDeleted();
  });
}

TDateTime TPresentationDrawProjectElementMilestone::GetNodeExpReadyDate() const { return Row->GetDateDone_Exp(); }

QString TPresentationDrawProjectElementMilestone::Name() const { return QString::fromStdString(Row->GetMilestoneName()); }

TDateTime TPresentationDrawProjectElementMilestone::TimelineDate() const {
  return Row->GetStartpoint() || Row->GetDeadline() ? Row->GetDeadlineDate() : Row->GetDateDone_Exp();
}

TPresentationDrawProjectSymbolElement::TSymbol TPresentationDrawProjectElementMilestone::Symbol(
    const TNVisualPlanModelStyle& Style) const {
  TSymbol S;
  S.Width = StyleSetting.ActBaseDiameter;
  S.Height = StyleSetting.ActBaseDiameter;
  S.UseStroke = Style.MilestoneUseStroke;
  // Hit within a circle of the plan style's milestone height, whatever the symbol's outline.
  S.HitSize = Style.MilestoneHeigth;
  S.HighlightColumnMarks = true;
  // A start point ends here: it gets no state shape, mark or prio point, but keeps the size and
  // hit circle set above.
  if (Row->GetStartpoint()) {
    S.Color = Style.StartpointColor;
    S.Shape = Style.StartPoint;
    S.TextOffsetY = Style.StartPointTextOffsetY;
    return S;
  }
  const bool Deadline = Row->GetDeadline();
  const bool Reached = Row->GetMilestoneReached();
  // A deadline counts as missed from its own day on, whereas an expected date equal to the
  // deadline is not late.
  const bool Missed = Deadline && Row->GetDeadlineDate() <= Today();
  const bool Late = Deadline && Row->GetDateDone_Exp() > Row->GetDeadlineDate();
  S.Color = Deadline ? Style.DeadlineColor : Row->GetTollgate() ? Style.TollgateColor : Style.MilestoneShapeColor;
  // The first match wins: with a deadline on day 10, today day 12 and an expected day 15, both
  // Missed and Late hold and the missed shape is taken.
  if (Reached) {
    S.Shape = Style.MilestoneDoneShape;
  } else if (Missed) {
    // Joined into one path, the two parts are filled by the even-odd rule, so a part lying inside
    // the other cuts a hole.
    S.Shape = Style.MilestoneMissedDeadlineShape + " " + Style.MilestoneMissedDeadlineShape2;
  } else if (Late) {
    S.Shape = Style.MilestoneRiskShape + " " + Style.MilestoneRiskShape2;
  } else {
    S.Shape = Style.MilestoneShape;
  }
  // Tollgate marks come before the deadline ones, but a tollgate neither passed nor reached falls
  // through to them. A mark without a colour of its own is painted in the text colour.
  if (Row->GetTollgate() && Row->GetTollgatePassed()) {
    S.Mark = Style.MilestoneCheckShape2;
    // Passed but not reached yet: the check waits in the tollgate's colour.
    if (!Reached) S.MarkColor = Style.TollgateColor;
  } else if (Row->GetTollgate() && Reached) {
    S.Mark = Style.MilestoneCheckWaitingShape2;
    S.MarkColor = Style.TollgateColor;
  } else if (!Reached && Missed) {
    S.Mark = Style.MilestoneMissedDeadlineShape3;
  } else if (!Reached && Late) {
    S.Mark = Style.MilestoneRiskShape3;
  } else if (Reached) {
    S.Mark = Style.MilestoneDoneShape2;
  }
  if (Row->GetPriopoint()) {
    S.PrioPoint = Style.MilestonePrioPoint;
    S.PrioPointColor = Style.MilestonePrioPointColor;
  }
  // A milestone that a line leaves from, or a tollgate, has its name at the style's offset; others
  // sit it half as far again below the point lines start from.
  S.TextOffsetY = HasDependents || Row->GetTollgate() ? Style.MilestoneTextOffsetY : 1.5 * Style.MilestoneSourcePoint.Y;
  return S;
}

void TPresentationDrawProjectElementMilestone::UpdateLumioExtras(const TPresentationDrawTimeline& Timeline,
                                                                 const TNVisualPlanModelStyle&) {
  // The order must match the structured binding in DrawLumioExtras(), which names the points by
  // position.
  const TDateTime Dates[7] = {Row->GetDeadlineDate(), Row->GetDateDone_Exp(), Row->GetDateDone_P10(),
                              Row->GetDateDone_P25(), Row->GetDateDone_P50(), Row->GetDateDone_P75(),
                              Row->GetDateDone_P90()};
  for (std::size_t I = 0; I < Points_.size(); ++I) Points_[I] = RowPoint(Dates[I], Timeline.StartDate);
  HelpColor_ = (StyleSetting.TextColor & 0x00FFFFFFu) | 0x10000000u;
  LineColor_ = (StyleSetting.MilestoneColor & 0x00FFFFFFu) | 0x80000000u;
}

void TPresentationDrawProjectElementMilestone::DrawLumioExtras(QPainter& Canvas) const {
  const double Half = DayScale_ / 2;
  const double Q = 0.2 * LineHeight_;
  const auto& [Deadline, Expected, P10, P25, P50, P75, P90] = Points_;
  Canvas.save();
  if (Row->GetStartpoint()) {
    if (Deadline.x() > 0) {
      Canvas.setPen(Pen(HelpColor_, 2 * TextScale_));
      Canvas.drawLine(QPointF(DayZero_.x(), Deadline.y()), QPointF(Deadline.x() - Half, Deadline.y()));
    }
  } else if (Row->GetScheduled() && !Row->GetMilestoneReached()) {
    // The highlight changes just the pen; the box is filled with the plain half-transparent
    // colour.
    const QPen Line = Pen(ZephraSymbolHighlight().CheckForHighlight(Row.get(), LineColor_), 2 * TextScale_);
    Canvas.setPen(Line);
    Canvas.drawLine(Expected + QPointF(-Half, -Q), Expected + QPointF(Half, Q));
    Canvas.drawLine(Expected + QPointF(-Half, Q), Expected + QPointF(Half, -Q));
    Canvas.setBrush(QColor::fromRgba(LineColor_));
    // The box spans 25 to 75 %, the median line is a full row high, and the whiskers stop at the
    // box edges so that they don't show through its fill.
    Canvas.drawRect(QRectF(QPointF(P25.x(), P25.y() - Q), QPointF(P75.x(), P75.y() + Q)));
    Canvas.drawLine(QPointF(P50.x(), P50.y() - LineHeight_ / 2), QPointF(P50.x(), P50.y() + LineHeight_ / 2));
    Canvas.drawLine(P10, P25);
    Canvas.drawLine(P90, P75);
    Canvas.drawLine(P10 + QPointF(0, -Q), P10 + QPointF(0, Q));
    Canvas.drawLine(P90 + QPointF(0, -Q), P90 + QPointF(0, Q));
    Canvas.setPen(Pen(HelpColor_, 2 * TextScale_));
    Canvas.drawLine(QPointF(DayZero_.x(), P10.y()), P10);
  }
  Canvas.restore();
}

}  // namespace quillon
