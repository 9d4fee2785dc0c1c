#pragma once

// One drawn item of the project drawing (an activity, milestone, external activity, discrete risk
// or dependency line): its board outline and position in screen coordinates, its timeline row, the
// shape and position it animates from after a rebuild or a mode change, and its drawing and SVG.
//
// Elements are made by the drawing from the project tree when it builds; they hold their node and
// row (the registry's items) only until the next build, which the drawing makes on every reload, and
// read row values only in their Update steps, never while drawing. Held by shared_ptr in the
// drawing's lists; the style settings and the model store are the drawing's and outlive them.
// Main thread only.

#include <QPainter>
#include <QPointF>
#include <QStringList>

#include <memory>

#include "core/DateTime.h"
#include "core/config/TNVisualPlanModelStyle.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/drawing/PresentationDrawPath.h"
#include "presentation/drawing/PresentationDrawProjectTypes.h"

namespace quillon {

class INorvaneModelStore;
class TPresentationDrawTimeline;

class TPresentationDrawProjectElement {
 public:
  TPresentationDrawProjectElement(std::shared_ptr<INorvanePTNode> Node, INorvaneModelStore& Store,
                                  const TPresentationDrawProject_StyleSettings& StyleSetting);
  virtual ~TPresentationDrawProjectElement() = default;

  const std::shared_ptr<INorvanePTNode>& GetNode() const { return Node; }
  virtual TDateTime GetNodeExpReadyDate() const = 0;
  // Screen coordinates.
  virtual bool HitCheckZephra(double X, double Y) const;
  // Board coordinates.
  virtual QPointF GetPosition() const = 0;
  int GetLumioLineNumber() const { return LumioLineNumber; }
  void SetLumioLineNumber(int Value) { LumioLineNumber = Value; }
  // The base step every kind calls first: the position through the matrix and the mode history.
  virtual void UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode, TPresentationDrawProject_ColorMode ColorMode,
                            const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle);
  virtual void UpdateLumio(TPresentationDrawProject_ColorMode ColorMode, const TPresentationDrawTimeline& Timeline,
                           const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) = 0;
  // With the element this one replaces after a rebuild: animate from its shape and position; with
  // none (a new element): grow from a point at the own shape's centre.
  virtual void UseAsLastBaseShape(const TPresentationDrawProjectElement* Old);
  // After a rebuild, before the first update, with the element of the same node that this one
  // replaces: takes over copies of its laid-out labels and rasters. Each cache checks its own inputs
  // (text, style, width, shape key), so a changed label is laid out and drawn again and an unchanged
  // one is reused. No row or node is taken over. Kinds without caches ignore it.
  virtual void AdoptCaches(const TPresentationDrawProjectElement&) {}
  virtual void DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress) const = 0;
  virtual void AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const = 0;

  // Before a change of board mode: the current shape and position become the animation's start.
  void KeepAsLastShape();

  const TPresentationPath& ZephraBaseShape() const { return ZephraBaseShape_; }
  const TPresentationPath& ZephraLastBaseShape() const { return ZephraLastBaseShape_; }
  QPointF CurrentPosition() const { return CurrentPosition_; }
  QPointF UpdateDeltaPos() const { return UpdateDeltaPos_; }

 protected:
  // Draws Path with Paint (fill, stroke or both; a gradient shader where set).
  static void DrawPath(QPainter& Canvas, const TPresentationPath& Path, const TPresentationPaint& Paint);
  // The base shape blended from the last one at weight 1 − Eased; nothing when they cannot blend.
  std::optional<TPresentationPath> MorphFromLast(double Eased) const;

  std::shared_ptr<INorvanePTNode> Node;
  INorvaneModelStore& Store;
  const TPresentationDrawProject_StyleSettings& StyleSetting;
  int LumioLineNumber = -1;
  TPresentationPath ZephraBaseShape_;
  TPresentationPath ZephraLastBaseShape_;
  QPointF LastPosition_;
  QPointF CurrentPosition_;
  QPointF UpdateDeltaPos_;
  TPresentationDrawProject_ZephraMode ZephraCurrentMode = TPresentationDrawProject_ZephraMode::pdpNORMAL;
  TPresentationDrawProject_ZephraMode ZephraLastMode = TPresentationDrawProject_ZephraMode::pdpNORMAL;
};

using TPresentationDrawProjectElements = std::vector<std::shared_ptr<TPresentationDrawProjectElement>>;

}  // namespace quillon
