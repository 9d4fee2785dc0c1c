#include "views/board/symbols/NVisualDiscRiskAppearance.h"

#include <cmath>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {

bool NVisualUpdateDiscRiskStem(INorvanePTDiscRiskNode& Node, const TNVisualPlanModelStyle& Style) {
  const float before = Node.GetStemLength();
  if (Style.DiscRiskUseStem) {
    NorvaneZephraSymbolHelper_CalcDiscRiskStemLength(Node, Style);
  } else {
    Node.SetStemLength(0);
  }
  return Node.GetStemLength() != before;
}

namespace {

constexpr uint32_t kNVisualDarkHalo = 0xC0000000;
constexpr uint32_t kNVisualLightHalo = 0xC0FFFFFF;

// Perceived brightness of an ARGB colour above the middle.
bool NVisualIsLight(uint32_t Colour) {
  const uint32_t r = (Colour >> 16) & 0xFF;
  const uint32_t g = (Colour >> 8) & 0xFF;
  const uint32_t b = Colour & 0xFF;
  return r * 299 + g * 587 + b * 114 > 128 * 1000;
}

}  // namespace

std::string NVisualDiscRiskProbabilityText(double RiskProbability) {
  const double rounded = std::isfinite(RiskProbability) ? std::round(RiskProbability) : 0.0;
  // -0 shows as 0.
  return std::to_string(static_cast<long long>(rounded == 0 ? 0.0 : rounded)) + " %";
}

TNVisualDiscRiskAppearance NVisualDiscRiskAppearance(const INorvaneDiscRiskItem& Row,
                                                     const TNVisualSymbolContext& Context,
                                                     const TNVisualPlanModelStyle& Style,
                                                     const TNVisualViewSettings& View, TNVisualSelection Selection) {
  TNVisualDiscRiskAppearance a;
  if (Row.GetIsDeleted()) {
    a.Hidden = true;
    return a;
  }
  const double w = Style.DiscRiskWidth;
  const double h = Style.DiscRiskHeigth;
  a.Width = w;
  a.Height = h;

  const uint32_t base = Context.GroupColour.value_or(Style.GreyColor);
  a.Symbol.FillColour = Style.DiscRiskShapeColor != 0 ? Style.DiscRiskShapeColor : base;
  a.Symbol.StrokeColour = base;
  a.Symbol.StrokeWidth = 3;

  const bool outlines = Style.DiscRiskUseStroke;
  a.Border.Visible = !outlines;
  a.Border.Shape = TNVisualShapeKey::DiscRiskDoneShape;
  a.Border.Look.Fill = TNVisualFill::Solid;
  a.Border.Look.FillColour = Style.DiscRiskBorderColor;

  a.Label.Text = Row.GetDiscRiskName();
  a.Label.FontSize = Style.FontSize;
  a.Label.FontFamily = Style.FontFamily;
  a.Label.FontStyles = Style.FontStyles;
  a.Label.Colour = Style.FontColor;
  a.Label.Rect = {0, (h - Style.TextHeight) / 2 + Style.DiscRiskSourcePoint.Y, w, Style.TextHeight};
  a.Label.Rect.X = (w - a.Label.Rect.Width) / 2;
  a.Description = Row.GetDescription();

  const bool resolved = Row.GetRiskResolved();
  const bool failed = Row.GetRiskResult();
  if (resolved) {
    if (failed) {
      a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskFailShape1, Style.DiscRiskFailColor1);
      a.Layer3 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskFailShape2, Style.DiscRiskFailColor2);
      a.Layer4 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskFailShape3, Style.DiscRiskFailColor3);
    } else {
      a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskOKShape1, Style.DiscRiskOKColor1);
      a.Layer3 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskOKShape2, Style.DiscRiskOKColor2);
      a.Layer4 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskOKShape3, Style.DiscRiskOKColor3);
      a.Border.Look.FillColour = Style.FontColorDone;
      a.Label.Colour = Style.FontColorDone;
    }
    if (outlines) {
      a.Symbol.Fill = TNVisualFill::None;
      a.Symbol.Stroke = true;
    } else {
      a.Symbol.Fill = TNVisualFill::Solid;
      a.Symbol.Stroke = false;
      // Resolved OK without outlines: a see-through diamond inside its border.
      if (!failed) a.Symbol.FillColour = 0x00000000;
    }
    a.RiskText.Visible = false;
  } else {
    a.Layer2 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskNormalShape1, Style.DiscRiskNormalColor1);
    a.Layer3 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskNormalShape2, Style.DiscRiskNormalColor2);
    a.Layer4 = NVisualFilledLayer(TNVisualShapeKey::DiscRiskNormalShape3, Style.DiscRiskNormalColor3);
    a.Symbol.Fill = TNVisualFill::Solid;
    a.Symbol.Stroke = false;
    a.Border.Shape = TNVisualShapeKey::DiscRiskBorderShape;
    a.RiskText.Visible = true;
  }
  const double textW = Style.DiscRiskTextWidth;
  const double textH = Style.DiscRiskTextHeight;
  a.RiskText.Text = NVisualDiscRiskProbabilityText(Row.GetRiskProbability());
  a.RiskText.Colour = 0xFF000000;
  a.RiskText.FontSize = Style.DiscRiskFontSize;
  a.RiskText.FontFamily = Style.DiscRiskFontFamily;
  a.RiskText.FontStyles = Style.DiscRiskFontStyles;
  a.RiskText.Rect = {(w - textW) / 2 + Style.DiscRiskTextPos.X, (h - textH) / 2 + Style.DiscRiskTextPos.Y, textW, textH};
  // A name of several lines, centred on the diamond, would run into the probability above it: while
  // the probability shows, the name starts no higher than its line's lower edge (half a line, with
  // room for the glyphs' overhang: the probability's font size, below its line's middle). A short
  // name keeps its centred place.
  if (a.RiskText.Visible && a.RiskText.Rect.Y < a.Label.Rect.Y + a.Label.Rect.Height / 2)
    a.Label.TopLimit = a.RiskText.Rect.Y + textH / 2 + Style.DiscRiskFontSize;

  a.Placement = NVisualPlacement(Row.GetPositionX(), Row.GetPositionY(), w, h, View);

  const TPointF source = Style.DiscRiskSourcePoint;
  const TPointF target = Style.DiscRiskTargetPoint;
  a.StemVisible = Style.DiscRiskUseStem;
  a.StemLength = Style.DiscRiskUseStem ? Context.StemLength : 0;
  // The stem takes the border's colour, also while the border itself is not drawn.
  a.StemColour = a.Border.Look.FillColour;
  a.StemX = target.X - 3.0 / 2 + w / 2;
  a.StemY = 2.0 * source.Y - target.Y + h / 2;

  if (Selection.Selected) {
    a.Glow = {Style.UseGlow, Style.GlowColor};
    // A see-through body stays see-through.
    if (a.Symbol.FillColour != 0) a.Symbol.FillColour = NVisualOpaque(a.Symbol.FillColour);
    a.Symbol.StrokeColour = NVisualOpaque(a.Symbol.StrokeColour);
  } else if (Selection.CoSelected) {
    a.Glow = {View.VisualMode == NVPMMode_NORMAL && Style.UseGlow, Style.GlowColor};
  }
  // The name lies over the diamond's light middle: a light name (on the dark board) gets a dark
  // outline, a dark one a light outline, so it reads over the diamond and over the paper alike.
  a.Label.Halo = NVisualIsLight(a.Label.Colour) ? kNVisualDarkHalo : kNVisualLightHalo;
  if (View.EditMode && Selection.Selected) {
    const double half = Style.ConnectionPointSize / 2.0;
    const double stem = a.StemLength;
    a.TopPoint = {true, target.X - half + w / 2, target.Y - half + h / 2 + source.Y};
    a.BottomPoint = {true, source.X - half + w / 2, source.Y - half + h / 2};
    a.ResolvePoint = {true, target.X - half + w / 2, a.BottomPoint.Y - target.Y + stem - half};
    a.RiskPoint = {true, -source.X - half + w / 2, a.BottomPoint.Y};
  }
  return a;
}

}  // namespace quillon
