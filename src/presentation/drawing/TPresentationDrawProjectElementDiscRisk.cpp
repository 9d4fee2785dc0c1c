#include "presentation/drawing/TPresentationDrawProjectElementDiscRisk.h"

namespace quillon {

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
  S.Color = Style.GreyColor;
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

}  // namespace quillon
