#pragma once

// An activity in the project drawing: on the board a circle whose size and filling follow the board
// mode (normal, size, uncertainty, work left, pie), with its status mark and name; on the timeline a
// bar over the days its remaining work is planned on, and its circle and name in the name column.
// See TPresentationDrawProjectElement for ownership and threads.

#include <vector>

#include "model/plan/INorvaneActItem.h"
#include "presentation/drawing/PresentationLabelCache.h"
#include "presentation/drawing/TPresentationDrawProjectElement.h"

namespace quillon {

class INorvanePersonsItem;

class TPresentationDrawProjectElementAct final : public TPresentationDrawProjectElement {
 public:
  TPresentationDrawProjectElementAct(std::shared_ptr<INorvanePTActNode> Node, INorvaneModelStore& Store,
                                     const TPresentationDrawProject_StyleSettings& StyleSetting);

  TDateTime GetNodeExpReadyDate() const override;
  QPointF GetPosition() const override;
  bool HitCheckZephra(double X, double Y) const override;
  void UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode, TPresentationDrawProject_ColorMode ColorMode,
                    const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void UpdateLumio(TPresentationDrawProject_ColorMode ColorMode, const TPresentationDrawTimeline& Timeline,
                   const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void AdoptCaches(const TPresentationDrawProjectElement& Old) override;
  void DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress) const override;
  void AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const override;

  // The circle's diameter in board units for a mode, from the row's hours (ReferenceHours: the
  // hours drawn at BaseDiameter).
  static double Diameter(TPresentationDrawProject_ZephraMode Mode, TNorvaneActStatus Status, double WorkDone,
                         double TimeLeft, double TimeLeftP90, double BaseDiameter, double ReferenceHours);
  // Degrees of the remaining-work wedge in the pie mode; 0 (no wedge) when there is nothing at all.
  static double PieSweep(double WorkDone, double TimeLeft);

  const std::vector<int>& ScheduledDays() const { return ScheduledDays_; }
  const TPresentationPath& LumioBaseShape() const { return LumioBaseShape_; }
  const TPresentationPaint& ZephraBasePaint() const { return ZephraBasePaint_; }
  double PieSweepAngle() const { return PieSweepAngle_; }
  // Day indices of the 10, 25, 50, 75 and 90 % finish dates; the last is −1 without statistics.
  const std::vector<int>& LumioWhiskersPoints() const { return LumioWhiskersPoints_; }
  // The status mark on the name column's circle; none where the board shows none.
  const std::optional<TPresentationPath>& LumioSymbolShape() const { return LumioSymbolShape_; }
  const TPresentationPaint& LumioSymbolPaint() const { return LumioSymbolPaint_; }
  const std::optional<TPresentationPath>& ZephraSymbolShape() const { return ZephraSymbolShape_; }
  const std::optional<TPresentationPath>& PersonSymbolShape() const { return PersonSymbolShape_; }
  const std::optional<TPresentationPath>& PersonText() const { return PersonText_; }

 private:
  struct TStatusMark {
    enum class TKind : std::uint8_t { Cross, Ongoing, Triangle };
    TKind Kind = TKind::Cross;
    TPresentationPath Shape;
    TPresentationPaint Paint;
  };
  // The mark of the row's status (a cross for an unscheduled activity, the ongoing mark, a triangle
  // for completed-but-risk; none otherwise) of Size in Colour, around the origin mapped by Place.
  // The uncertainty mode's triangle copies the board paint, so the board is updated first.
  std::optional<TStatusMark> StatusMark(TPresentationDrawProject_ZephraMode ZephraMode, double Size,
                                        std::uint32_t Colour, const QTransform& Place, float StrokeWidth,
                                        const TNVisualPlanModelStyle& VisualStyle) const;
  TPresentationPaint Highlighted(const TPresentationPaint& Paint) const;
  void DrawWedge(QPainter& Canvas, const QPointF& Shift) const;
  void DrawBody(QPainter& Canvas) const;

  std::shared_ptr<INorvaneActItem> ActItem;
  std::uint32_t BaseColor = 0;
  TPresentationPaint ZephraBasePaint_;
  // The board paint of the update before, for the morph out of and into the uncertainty mode.
  std::optional<TPresentationPaint> ZephraLastBasePaint_;
  bool HasBasePaint_ = false;
  TPresentationPaint ZephraTextPaint_;
  std::optional<TPresentationPath> ZephraSymbolShape_;
  TPresentationPaint ZephraSymbolPaint_;
  QRectF ZephraPieRect_;
  double PieSweepAngle_ = 0;
  TPresentationPaint ZephraPiePaint_;
  TPresentationPath ZephraName_;
  TPresentationLabelCache ZephraLabel_;
  int FutureVersion_ = 0;
  std::vector<int> ScheduledDays_;
  QPointF DayZero_;
  double DayScale_ = 0;
  double LineHeight_ = 0;
  TPresentationPath LumioBaseShape_;
  TPresentationPaint LumioBasePaint_;
  TPresentationPaint LumioDayPaint_;
  TPresentationPath LumioName_;
  TPresentationLabelCache LumioLabel_;
  TPresentationLabelRaster ZephraNameRaster_;
  // The circle, mark and wedge as one raster while only their place changes.
  TPresentationShapeRaster BodyRaster_;
  std::uint64_t BodyKey_ = 0;
  QRectF BodyBounds_;
  TPresentationLabelRaster LumioNameRaster_;
  std::uint64_t ZephraNameKey_ = 0;
  std::uint64_t LumioNameKey_ = 0;
  TPresentationPath LumioBaseSymbol_;
  TPresentationPaint LumioBaseSymbolPaint_;
  std::optional<TPresentationPath> LumioSymbolShape_;
  TPresentationPaint LumioSymbolPaint_;
  TPresentationPaint LumioHelplinePaint_;
  std::vector<int> LumioWhiskersPoints_;
  // The responsible person in the name column (colouring by person only).
  std::optional<TPresentationPath> PersonSymbolShape_;
  TPresentationPaint PersonSymbolPaint_;
  std::optional<TPresentationPath> PersonText_;
  TPresentationLabelCache PersonLabel_;
};

}  // namespace quillon
