#include "presentation/drawing/TPresentationDrawProjectElementMilestone.h"

#include "core/Clock.h"

namespace quillon {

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
  if (Row->GetStartpoint()) {
    S.Color = Style.StartpointColor;
    S.Shape = Style.StartPoint;
    S.TextOffsetY = Style.StartPointTextOffsetY;
    return S;
  }
  const bool Deadline = Row->GetDeadline();
  const bool Reached = Row->GetMilestoneReached();
  const bool Missed = Deadline && Row->GetDeadlineDate() <= Today();
  const bool Late = Deadline && Row->GetDateDone_Exp() > Row->GetDeadlineDate();
  S.Color = Deadline ? Style.DeadlineColor : Row->GetTollgate() ? Style.TollgateColor : Style.MilestoneShapeColor;
  if (Reached) {
    S.Shape = Style.MilestoneDoneShape;
  } else if (Missed) {
    S.Shape = Style.MilestoneMissedDeadlineShape + " " + Style.MilestoneMissedDeadlineShape2;
  } else if (Late) {
    S.Shape = Style.MilestoneRiskShape + " " + Style.MilestoneRiskShape2;
  } else {
    S.Shape = Style.MilestoneShape;
  }
  if (Row->GetTollgate() && Row->GetTollgatePassed()) {
    S.Mark = Style.MilestoneCheckShape2;
  } else if (Row->GetTollgate() && Reached) {
    S.Mark = Style.MilestoneCheckWaitingShape2;
  } else if (!Reached && Missed) {
    S.Mark = Style.MilestoneMissedDeadlineShape3;
  } else if (!Reached && Late) {
    S.Mark = Style.MilestoneRiskShape3;
  } else if (Reached) {
    S.Mark = Style.MilestoneDoneShape2;
  }
  S.TextOffsetY = Style.MilestoneTextOffsetY;
  return S;
}

}  // namespace quillon
