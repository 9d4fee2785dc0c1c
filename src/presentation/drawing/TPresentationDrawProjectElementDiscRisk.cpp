#include "presentation/drawing/TPresentationDrawProjectElementDiscRisk.h"

namespace quillon {

TDateTime TPresentationDrawProjectElementDiscRisk::GetNodeExpReadyDate() const { return Row->GetSimResolvedDate(); }

QString TPresentationDrawProjectElementDiscRisk::Name() const { return QString::fromStdString(Row->GetDiscRiskName()); }

TDateTime TPresentationDrawProjectElementDiscRisk::TimelineDate() const { return Row->GetSimResolvedDate(); }

TPresentationDrawProjectSymbolElement::TSymbol TPresentationDrawProjectElementDiscRisk::Symbol(
    const TNVisualPlanModelStyle& Style) const {
  TSymbol S;
  S.Width = Style.DiscRiskWidth;
  S.Height = Style.DiscRiskHeigth;
  S.UseStroke = Style.DiscRiskUseStroke;
  S.TextOffsetY = Style.DiscRiskTextOffsetY;
  S.Outline = Style.DiscRiskBorderShape;
  S.OutlineColor = Style.DiscRiskBorderColor;
  if (Row->GetRiskResolved()) {
    S.Color = Style.DiscRiskDoneColor;
    S.Shape = Style.DiscRiskDoneShape;
    S.Mark = Row->GetRiskResult() ? Style.DiscRiskFailShape1 : Style.DiscRiskOKShape1;
  } else {
    S.Color = Style.DiscRiskShapeColor;
    S.Shape = Style.DiscRiskShape;
  }
  return S;
}

}  // namespace quillon
