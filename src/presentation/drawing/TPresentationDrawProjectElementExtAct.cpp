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
    S.Outline = Style.ExtActShapeDone3;
    S.Mark = Style.ExtActShapeDone4;
  } else {
    S.Shape = Style.ExtActShape;
    S.Outline = Started ? Style.ExtActShapeStarted3 : Style.ExtActShape3;
    S.Mark = Started ? Style.ExtActShapeStarted4 : Style.ExtActShape4;
  }
  // The ring in the symbol's colour at a quarter of its alpha; a late start in its own colour.
  S.OutlineColor = (S.Color & 0x00FFFFFFu) | 0x40000000u;
  if (Started && !Row->GetReady() && Row->GetDateDone_Exp() < Now()) S.OutlineColor = Style.ExtActShapeStartedColor3;
  return S;
}

}  // namespace quillon
