#pragma once

// What the milestone, external activity and discrete risk elements share: a fixed-size symbol from
// the plan style's shapes at the board position with its name below it, hit within the symbol; on
// the timeline the symbol (shrunk) at the item's date in its row, or in the name column when that
// date lies far before the axis; the name in the name column. Each kind says which shape, colour,
// size and date. See TPresentationDrawProjectElement for ownership and threads.
//
// The morph between the views blends two ends of one verb structure: the board end and the
// timeline end. By default (a milestone) they are the board symbol and its copy at its date in the
// row, made by the symbol helpers' interpolatable pair; the external activity and the risk give
// their own ends (a bar or a mark in the row).

#include <QLineF>

#include <utility>
#include <vector>

#include "presentation/drawing/PresentationLabelCache.h"
#include "presentation/drawing/TPresentationDrawProjectElement.h"

namespace quillon {

// One figure of a timeline row, in screen coordinates, with the paint it is drawn with; Highlight
// says whether the paint is first adjusted by the symbol highlight.
struct TPresentationRowFigure {
  enum class TKind : std::uint8_t { Line, Circle, Path };
  TKind Kind = TKind::Line;
  // Line: its two ends; Circle: Centre and Radius; Path: Path. Path holds the drawn outline in all
  // three.
  QLineF Line;
  QPointF Centre;
  double Radius = 0;
  TPresentationPath Path;
  TPresentationPaint Paint;
  bool Highlight = false;

  static TPresentationRowFigure MakeLine(const QPointF& From, const QPointF& To, const TPresentationPaint& Paint,
                                         bool Highlight);
  static TPresentationRowFigure MakeCircle(const QPointF& Centre, double Radius, const TPresentationPaint& Paint,
                                           bool Highlight);
  static TPresentationRowFigure MakePath(TPresentationPath Path, const TPresentationPaint& Paint, bool Highlight);
};

class TPresentationDrawProjectSymbolElement : public TPresentationDrawProjectElement {
 public:
  using TPresentationDrawProjectElement::TPresentationDrawProjectElement;

  bool HitCheckZephra(double X, double Y) const override;
  void UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode, TPresentationDrawProject_ColorMode ColorMode,
                    const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void UpdateLumio(TPresentationDrawProject_ColorMode ColorMode, const TPresentationDrawTimeline& Timeline,
                   const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void AdoptCaches(const TPresentationDrawProjectElement& Old) override;
  void DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress) const override;
  void AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const override;

  const TPresentationPath& LumioShape() const { return LumioShape_; }
  const std::optional<TPresentationPath>& TextLayer() const { return Text_; }
  QLineF Stem() const { return Stem_; }
  // Where the symbol sits in its timeline row (its date) or the name column.
  const QTransform& SymbolToCalenderMatrix() const { return SymbolToCalender_; }
  const QTransform& SymbolToColumnMatrix() const { return SymbolToColumn_; }
  // The colour the last board update chose (before a state's own colour replaces it).
  std::uint32_t BaseColor() const { return BaseColor_; }
  const TPresentationPaint& ZephraBasePaint() const { return BasePaint_; }
  const std::optional<TPresentationPath>& ZephraOutlineShape() const { return Outline_; }
  // The paint of the symbol in the name column.
  const TPresentationPaint& LumioSymbolBasePaint() const { return LumioSymbolBasePaint_; }
  // The status mark and the priority-point mark on the board, and their paints.
  const std::optional<TPresentationPath>& ZephraSymbolShape() const { return Mark_; }
  const TPresentationPaint& ZephraSymbolPaint() const { return MarkPaint_; }
  const std::optional<TPresentationPath>& ZephraPrioPointShape() const { return PrioPoint_; }
  const TPresentationPaint& ZephraPrioPointPaint() const { return PrioPointPaint_; }
  // The board name and the hit circle's diameter, in screen pixels.
  const TPresentationPath& ZephraName() const { return ZephraName_; }
  double HitDiameter() const { return HitDiameter_; }
  // The figures of the timeline row besides the symbol (lines, circles, marks), in drawing order.
  const std::vector<TPresentationRowFigure>& LumioFigures() const { return LumioFigures_; }
  // The two ends of the morph between the views, and whether they blend.
  const TPresentationPath& ZephraTransferBaseShape() const { return ZephraTransferBaseShape_; }
  const TPresentationPath& LumioBaseShape() const { return LumioBaseShape_; }
  bool CanMorph() const { return CanMorph_; }
  // The morph's outline at BoardWeight (0: the timeline end, 1: the board end); none when the
  // ends do not blend.
  std::optional<TPresentationPath> MorphShape(double BoardWeight) const;

 protected:
  struct TSymbol {
    // SVG path data in the unit box; a second part joined to it where the style splits a shape.
    std::string Shape;
    std::uint32_t Color = 0;
    // The item's colour before its state's own colour replaced Color (BaseColor); Color when unset.
    std::optional<std::uint32_t> ItemColor;
    bool UseStroke = false;
    // Board units.
    double Width = 50;
    double Height = 50;
    // Below the position, board units.
    double TextOffsetY = 0;
    // Drawn inside the symbol, in MarkColor where set, else in the text colour; may be empty.
    std::string Mark;
    std::optional<std::uint32_t> MarkColor;
    // A further mark over the symbol, under Mark (a milestone's priority point); may be empty.
    std::string PrioPoint;
    std::uint32_t PrioPointColor = 0;
    // The hit circle's diameter is 0.7 of this in board units; where unset, of the larger of Width
    // and Height.
    std::optional<double> HitSize;
    // The marks in the name column follow the symbol highlight as the body does.
    bool HighlightColumnMarks = false;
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
  virtual void UpdateLumioExtras(const TPresentationDrawTimeline&, const TNVisualPlanModelStyle&) {}
  // Drawn under the symbol in the timeline.
  virtual void DrawLumioExtras(QPainter&) const {}
  // The two ends of the morph, after the row's matrices are set; by default the board symbol and
  // its copy at its date.
  virtual void UpdateMorphEnds(const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle);
  // Whether the timeline row shows the symbol at its date (a milestone) or only the kind's figures.
  virtual bool ShowsSymbolInRow() const { return true; }
  // The symbol's scale in the name column, per unit of text scale.
  virtual double ColumnScale() const { return 0.4; }
  // The colour of the symbol in the name column; by default the board paint's.
  virtual std::optional<std::uint32_t> ColumnSymbolColour(const TNVisualPlanModelStyle&) const { return std::nullopt; }
  // The largest scale from board units at which the whole symbol (outline, layers, text) stays in a
  // timeline row Line pixels high and clear of the name beside it.
  double RowFitScale(const QTransform& Transformation, double Line) const;
  // The morph's ends: Board and its copy through Matrix as the symbol helpers pair them.
  void SetMorphEnds(const TPresentationPath& Board, const QTransform& Matrix);
  // The morph's ends as given; they blend when their verbs match.
  void SetMorphEnds(TPresentationPath Board, TPresentationPath Lumio);
  // The colour of an item for the colour mode of the last board update: by person, the person's
  // index colour (the plan style's grey for a missing or imaginary person); otherwise the parent
  // group's colour, else GroupFallback.
  std::uint32_t ItemColour(std::int32_t PersonId, std::uint32_t GroupFallback, const TNVisualPlanModelStyle& VisualStyle) const;
  // The colour of the node's activity group, or Fallback outside a group.
  std::uint32_t ParentGroupColour(std::uint32_t Fallback) const;
  // Paint with its colour through the symbol highlight for the kind's row.
  TPresentationPaint Highlighted(const TPresentationPaint& Paint) const;
  // The point of a date in the row: the middle of its day, at the row's line.
  QPointF RowPoint(TDateTime Date, TDateTime StartDate) const;
  // An anti-aliased stroke paint as QPen.
  static QPen Pen(std::uint32_t Color, double Width);

  QPointF DayZero_;
  double DayScale_ = 0;
  double LineHeight_ = 0;
  double TextScale_ = 1;
  TPresentationDrawProject_ColorMode ColorMode_ = TPresentationDrawProject_ColorMode::pdpColorNORMAL;
  std::uint32_t BaseColor_ = 0;
  std::vector<TPresentationRowFigure> LumioFigures_;

 private:

  QPainterPath UnitShape_;
  std::optional<TPresentationPath> Mark_;
  std::optional<TPresentationPath> PrioPoint_;
  TPresentationPaint PrioPointPaint_;
  bool HighlightColumnMarks_ = false;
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
  TPresentationPaint LumioSymbolBasePaint_;
  // The symbol's layers in the name column, in drawing order; Highlight: the paint follows the
  // symbol highlight (the body and the priority-point and status marks).
  struct TColumnLayer {
    TPresentationPath Path;
    TPresentationPaint Paint;
    bool Highlight = false;
  };
  std::vector<TColumnLayer> ColumnLayers_;
  TPresentationPath ZephraTransferBaseShape_;
  TPresentationPath LumioBaseShape_;
  bool CanMorph_ = false;
  TPresentationPath LumioName_;
  TPresentationLabelCache LumioLabel_;
  TPresentationLabelRaster ZephraNameRaster_;
  TPresentationLabelRaster LumioNameRaster_;
  std::uint64_t ZephraNameKey_ = 0;
  std::uint64_t LumioNameKey_ = 0;
};

}  // namespace quillon
