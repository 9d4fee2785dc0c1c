#pragma once

// What the milestone, external activity and discrete risk elements share: a fixed-size symbol from
// the plan style's shapes at the board position with its name below it, hit within the symbol; on
// the timeline the symbol (shrunk) at the item's date in its row, or in the name column when that
// date lies far before the axis; the name in the name column. Each kind says which shape, colour,
// size and date. See TPresentationDrawProjectElement for ownership and threads.

#include <QLineF>

#include <utility>
#include <vector>

#include "presentation/drawing/PresentationLabelCache.h"
#include "presentation/drawing/TPresentationDrawProjectElement.h"

namespace quillon {

class TPresentationDrawProjectSymbolElement : public TPresentationDrawProjectElement {
 public:
  using TPresentationDrawProjectElement::TPresentationDrawProjectElement;

  bool HitCheckZephra(double X, double Y) const override;
  void UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode, TPresentationDrawProject_ColorMode ColorMode,
                    const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void UpdateLumio(TPresentationDrawProject_ColorMode ColorMode, const TPresentationDrawTimeline& Timeline,
                   const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress) const override;
  void AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const override;

  const TPresentationPath& LumioShape() const { return LumioShape_; }
  const std::optional<TPresentationPath>& TextLayer() const { return Text_; }
  QLineF Stem() const { return Stem_; }
  // Where the symbol sits in its timeline row (its date) or the name column.
  const QTransform& SymbolToCalenderMatrix() const { return SymbolToCalender_; }

 protected:
  struct TSymbol {
    // SVG path data in the unit box; a second part joined to it where the style splits a shape.
    std::string Shape;
    std::uint32_t Color = 0;
    bool UseStroke = false;
    // Board units.
    double Width = 50;
    double Height = 50;
    // Below the position, board units.
    double TextOffsetY = 0;
    // Drawn inside the symbol in the text colour; may be empty.
    std::string Mark;
    // An outline ring drawn over the symbol, filled in its own colour; may be empty.
    std::string Outline;
    std::uint32_t OutlineColor = 0;
    // The unit box is centred on the position already (no half-size shift before scaling).
    bool Centred = false;
    // Further layers over the outline, in drawing order: shape and fill colour.
    std::vector<std::pair<std::string, std::uint32_t>> Layers;
    // A text drawn over the layers (a risk's probability): text, style, layout width, and its centre
    // in board units from the position.
    QString Text;
    TPresentationTextStyle TextStyle;
    double TextWidth = 0;
    QPointF TextOffset;
    std::uint32_t TextColor = 0;
    // A stem hanging from the position's point 25 below, this long in board units (0: none).
    double StemLength = 0;
  };
  virtual TSymbol Symbol(const TNVisualPlanModelStyle& VisualStyle) const = 0;
  virtual QString Name() const = 0;
  // The date the symbol stands at on the timeline.
  virtual TDateTime TimelineDate() const = 0;
  // The row the highlight reads.
  virtual const INorvaneDataItem* Item() const = 0;
  // The kind's own timeline geometry (lines, box plots), after the row's origin is set; none by
  // default.
  virtual void UpdateLumioExtras(const TPresentationDrawTimeline&) {}
  // Drawn under the symbol in the timeline.
  virtual void DrawLumioExtras(QPainter&) const {}
  // The point of a date in the row: the middle of its day, at the row's line.
  QPointF RowPoint(TDateTime Date, TDateTime StartDate) const;
  // An anti-aliased stroke paint as QPen.
  static QPen Pen(std::uint32_t Color, double Width);

  QPointF DayZero_;
  double DayScale_ = 0;
  double LineHeight_ = 0;
  double TextScale_ = 1;

 private:
  TPresentationPaint Highlighted(const TPresentationPaint& Paint) const;

  QPainterPath UnitShape_;
  std::optional<TPresentationPath> Mark_;
  std::optional<TPresentationPath> Outline_;
  TPresentationPaint OutlinePaint_;
  std::vector<std::pair<TPresentationPath, TPresentationPaint>> Layers_;
  std::optional<TPresentationPath> Text_;
  TPresentationPaint TextLayerPaint_;
  QLineF Stem_;
  TPresentationPaint StemPaint_;
  TPresentationPaint BasePaint_;
  TPresentationPaint MarkPaint_;
  TPresentationPaint TextPaint_;
  TPresentationPath ZephraName_;
  TPresentationLabelCache ZephraLabel_;
  QPointF Centre_;
  double HitDiameter_ = 0;
  QTransform SymbolToCalender_;
  QTransform SymbolToColumn_;
  TPresentationPath LumioShape_;
  TPresentationPath LumioName_;
  TPresentationLabelCache LumioLabel_;
  TPresentationLabelRaster ZephraNameRaster_;
  TPresentationLabelRaster LumioNameRaster_;
  std::uint64_t ZephraNameKey_ = 0;
  std::uint64_t LumioNameKey_ = 0;
};

}  // namespace quillon
