/*
 * Builds the whole look in one pass: size, colours and label get defaults first, then one of three
 * state branches overwrites parts of the symbol and picks the layers, and selection and edit mode
 * add glow and connection points last. The order matters, since the ready branch replaces the
 * fill, stroke and label colour set before it. Nothing is kept between calls; the caller hands the
 * previous label height back in.
 */
#include "views/board/symbols/NVisualExtActAppearance.h"

#include "scheduling/NorvaneAnalysisColors.h"

namespace quillon {
namespace {

// A style layer colour of exactly 1 stands for the label's font colour.
TNVisualLayerLook ExtActStateLayer(TNVisualShapeKey shape, uint32_t colour, const TNVisualPlanModelStyle& style) {
  TNVisualLayerLook layer;
  layer.Visible = true;
  layer.Shape = shape;
  layer.Look.Fill = TNVisualFill::Solid;
  layer.Look.FillColour = colour == 1 ? style.FontColor : colour;
  return layer;
}

}  // namespace

TNVisualExtActAppearance NVisualExtActAppearance(const INorvaneExtActivityItem& Row,
                                                 const TNVisualSymbolContext& Context,
                                                 const TNVisualPlanModelStyle& Style, const TNVisualViewSettings& View,
                                                 TNVisualSelection Selection, double LastLabelY) {
  TNVisualExtActAppearance a;
  // Only Hidden is set here; the other fields stay at their defaults, so test Hidden before using
  // them.
  if (Row.GetIsDeleted()) {
    a.Hidden = true;
    return a;
  }
  const double w = Style.ExtActWidth;
  const double h = Style.ExtActHeigth;
  a.Width = w;
  a.Height = h;
  a.ClickRect = {0.1666 * w, 0.1666 * h, 0.666 * w, 0.666 * h};

  // Criticality replaces the fill alone, so a waiting symbol keeps its group colour, or the
  // default, on the outline.
  const uint32_t base = Context.GroupColour.value_or(Style.DefaultColor);
  const uint32_t fill =
      View.ColorMode == NVPCMode_CRITICALITY ? NorvaneAnalysis_CriticalityColor(Context.Criticality) : base;
  a.Symbol.Stroke = Style.ExtActUseStroke;
  a.Symbol.Fill = TNVisualFill::Solid;
  a.Symbol.FillColour = fill;
  a.Symbol.StrokeColour = base;
  a.Symbol.StrokeWidth = 1;

  a.Label.Text = Row.GetExtActName();
  a.Label.FontSize = Style.FontSize;
  a.Label.FontFamily = Style.FontFamily;
  a.Label.FontStyles = Style.FontStyles;
  a.Label.Colour = Style.FontColor;
  // Centred on the symbol: a width of 60 with a text width of 100 gives x = -20, an overhang of 20
  // on both sides.
  a.Label.Rect = {(w - Style.TextWidth) / 2, LastLabelY, Style.TextWidth, Style.TextHeight};
  if (View.VisualMode == NVPMMode_NORMAL) a.Label.Rect.Y = (h - Style.TextHeight) / 2;
  a.Description = Row.GetDescription();

  const TDateTime start = Row.GetStartDate();
  // Ready is tested first, so a ready activity is not late however old its start. A start of 0
  // counts as no date, and a start equal to Now still waits.
  if (Row.GetReady()) {
    a.State = TNVisualExtActState::Ready;
    // With strokes on, the symbol becomes a hollow outline that carries the group or criticality
    // colour; with strokes off it is a solid shape in the done colour.
    a.Symbol.Fill = Style.ExtActUseStroke ? TNVisualFill::None : TNVisualFill::Solid;
    a.Symbol.FillColour = Style.ExtActShapeDoneColor;
    a.Symbol.StrokeColour = fill;
    a.Symbol.StrokeWidth = 3;
    a.Shape = TNVisualShapeKey::ExtActShapeDone;
    a.Layer2 = ExtActStateLayer(TNVisualShapeKey::ExtActShapeDone2, Style.ExtActShapeDoneColor2, Style);
    a.Layer3 = ExtActStateLayer(TNVisualShapeKey::ExtActShapeDone3, Style.ExtActShapeDoneColor3, Style);
    a.Layer4 = ExtActStateLayer(TNVisualShapeKey::ExtActShapeDone4, Style.ExtActShapeDoneColor4, Style);
    a.Label.Colour = Style.FontColorDone;
  } else if (start > 0 && View.Now > start) {
    a.State = TNVisualExtActState::Late;
    a.Symbol.StrokeColour = Style.LateColor;
    a.Symbol.StrokeWidth = 1;
    a.Shape = TNVisualShapeKey::ExtActShape;
    a.Layer2 = ExtActStateLayer(TNVisualShapeKey::ExtActShapeStarted2, Style.ExtActShapeStartedColor2, Style);
    a.Layer3 = ExtActStateLayer(TNVisualShapeKey::ExtActShapeStarted3, Style.ExtActShapeStartedColor3, Style);
    a.Layer4 = ExtActStateLayer(TNVisualShapeKey::ExtActShapeStarted4, Style.ExtActShapeStartedColor4, Style);
  } else {
    a.State = TNVisualExtActState::Waiting;
    a.Shape = TNVisualShapeKey::ExtActShape;
    a.Layer2 = ExtActStateLayer(TNVisualShapeKey::ExtActShape2, Style.ExtActShapeColor2, Style);
    a.Layer3 = ExtActStateLayer(TNVisualShapeKey::ExtActShape3, Style.ExtActShapeColor3, Style);
    a.Layer4 = ExtActStateLayer(TNVisualShapeKey::ExtActShape4, Style.ExtActShapeColor4, Style);
  }
  a.Placement = NVisualPlacement(Row.GetPositionX(), Row.GetPositionY(), w, h, View);

  // Selected wins when both flags are set, and it glows in any visual mode.
  if (Selection.Selected) {
    a.Glow = {Style.UseGlow, Style.GlowColor};
  } else if (Selection.CoSelected) {
    a.Glow = {View.VisualMode == NVPMMode_NORMAL && Style.UseGlow, Style.GlowColor};
  }
  if (View.EditMode && Selection.Selected) {
    // Style points are relative to the symbol's centre, and the result is the mark's top left
    // corner: size 10, width 60 and X 0 give 0 - 5 + 30 = 25, so the mark spans 25 to 35.
    const double half = Style.ConnectionPointSize / 2.0;
    a.TopPoint = {true, Style.ExtActTargetPoint.X - half + w / 2, Style.ExtActTargetPoint.Y - half + h / 2};
    a.BottomPoint = {true, Style.ExtActSourcePoint.X - half + w / 2, Style.ExtActSourcePoint.Y - half + h / 2};
  }
  return a;
}

}  // namespace quillon
