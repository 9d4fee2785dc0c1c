#include "presentation/drawing/TPresentationDrawProjectElementExtAct.h"

#include "core/Clock.h"

namespace quillon {

TDateTime TPresentationDrawProjectElementExtAct::GetNodeExpReadyDate() const { return Row->GetDateDone_Exp(); }

QString TPresentationDrawProjectElementExtAct::Name() const { return QString::fromStdString(Row->GetExtActName()); }

TDateTime TPresentationDrawProjectElementExtAct::TimelineDate() const { return Row->GetDateDone_Exp(); }

TPresentationDrawProjectSymbolElement::TSymbol TPresentationDrawProjectElementExtAct::Symbol(
    const TNVisualPlanModelStyle& Style) const {
  TSymbol S;
  S.Width = Style.ExtActWidth * 0.66666666;
  S.Height = Style.ExtActHeigth * 0.66666666;
  S.UseStroke = Style.ExtActUseStroke;
  S.Color = StyleSetting.ActColor;
  const bool Started = Row->GetStartDate() > 0 && Row->GetStartDate() < Now();
  if (Row->GetReady()) {
    S.Color = Style.ExtActShapeDoneColor;
    S.Shape = Style.ExtActShapeDone;
    S.Mark = Style.ExtActShapeDone4;
  } else {
    S.Shape = Style.ExtActShape;
    S.Mark = Started ? Style.ExtActShapeStarted4 : Style.ExtActShape4;
  }
  return S;
}

}  // namespace quillon
