#pragma once

// The drawing of one project in the presentation window, in two views: the board (every activity,
// milestone, external activity and discrete risk at its board position, joined by dependency lines,
// panned and zoomed) and the timeline (one row per element in order of expected ready date, on a
// date axis with the working calendar, planned days and a name column). It animates between the two
// views and from an old to a rebuilt element list, answers hit tests and writes SVG.
//
// Data: the elements are built from the project's tree node and the model store when the drawing is
// made and on RecreateElements; Update re-reads the rows' values into the elements; DrawProject and
// MakeSVG read nothing but the elements. A rebuild makes the new lists and the filtered future work
// in temporaries and swaps them in only when all of it succeeded, so a failed read leaves the
// drawing as it was. The planned future work comes from FutureSource (the window's cached main-plan
// work), read on every build.
//
// Owned by the project page, which sets the pan, zoom and drag fields while the user drags and calls
// DrawProject from its paint event. The project node, store and style settings outlive the drawing;
// the drawing keeps the node and the rows only until the next rebuild (the page rebuilds on every
// reload). Main thread only.

#include <QPen>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "presentation/drawing/PresentationDependencyLayer.h"
#include "presentation/drawing/TPresentationDrawProjectElement.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"

namespace quillon {

class TPresentationDrawProject final {
 public:
  using FutureSource = std::function<TNorvaneTimeDataReferenceArray()>;

  // Builds the element lists and the timeline rows (no update, no zoom: the page calls
  // ZoomToShowAll(true) next). Pan and zoom start from the project row's stored board view.
  TPresentationDrawProject(std::shared_ptr<INorvanePTProjectNode> Node, INorvaneModelStore& Store,
                           TPresentationDrawProject_StyleSettings& StyleSettings, QSizeF HostSize,
                           const TNVisualPlanModelStyle& VisualStyleSettings, FutureSource Future, TDateTime Today);

  // Recomputes every element from the current pan, zoom and modes; Lazy: only the current view's.
  void Update(bool Lazy);
  // Rebuilds both lists from the tree; a rebuilt element of an old element's node animates from it
  // and takes over its laid-out labels and rasters, so only what the reload changed is laid out and
  // rasterised again. Old and new elements are matched by node kind and id in one pass.
  void RecreateElements();
  // Fits the board (and, unless LumioAutoscaleDone, the timeline) to the host; then Update(false)
  // with DoUpdate.
  void ZoomToShowAll(bool DoUpdate);
  // Commits the drag delta of the current view, within the timeline's scroll limits.
  void ApplyPanDelta();
  // Starts an animated change of board mode.
  void SetZephraViewMode(TPresentationDrawProject_ZephraMode Mode);
  // One drawing pass. LinePaint draws the name column's edges in the timeline.
  void DrawProject(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress, const QSizeF& Size,
                   const std::optional<QPen>& LinePaint = std::nullopt);
  // Appends the picture as SVG lines, header and closing tag included.
  void MakeSVG(TPresentationDrawProject_Mode Mode, QStringList& SvgText, const QSizeF& Size) const;
  // The node under the host point in the current view; null when none or in a transition.
  std::shared_ptr<INorvanePTNode> GetZephraNodeAt(double X, double Y) const;
  float GetLumoLineHeight() const { return DrawTimeline->LineHeight(); }
  float LumioScale() const { return DrawTimeline->PixelsPerDay(); }
  void SetLumioScale(float Value) { DrawTimeline->SetPixelsPerDay(Value); }
  void SetHostSize(QSizeF Size) { HostSize = Size; }
  // The board matrix of the current pan and zoom (board point (0, 0) at the host's centre).
  QTransform ZephraMatrix() const;

  const TPresentationDrawProjectElements& Elements() const { return Elements_; }
  const TPresentationDrawProjectElements& DependencyElements() const { return DependencyElements_; }
  TPresentationDrawTimeline& Timeline() const { return *DrawTimeline; }
  TDateTime MaxReadyDate() const { return MaxReadyDate_; }
  const TPresentationDependencyLayer& DependencyLayer() const { return DependencyLayer_; }

  // Page fields.
  float ZephraPanX = 0;
  float ZephraPanY = 0;
  float ZephraZoom = 1;
  QPointF ZephraDelta;
  QPointF LumioPan;
  QPointF LumioDelta;
  bool LumioAutoscaleDone = false;
  TPresentationDrawProject_Mode ViewMode = TPresentationDrawProject_Mode::pdpZephra;
  TPresentationDrawProject_ZephraMode ZephraMode = TPresentationDrawProject_ZephraMode::pdpNORMAL;
  TPresentationDrawProject_ColorMode ColorMode = TPresentationDrawProject_ColorMode::pdpColorNORMAL;

 private:
  struct TLists {
    TPresentationDrawProjectElements Elements;
    TPresentationDrawProjectElements Dependencies;
  };
  TLists BuildElementLists() const;
  // Orders the elements for the timeline and numbers their rows; the future work goes to Timeline.
  void PrepareTimeline(TLists& Lists, TNorvaneTimeDataReferenceArray Future);
  TNorvaneTimeDataReferenceArray ReadProjectFuture() const;

  std::shared_ptr<INorvanePTProjectNode> PrjNode;
  INorvaneModelStore& Store;
  TPresentationDrawProject_StyleSettings& StyleSettings;
  TNVisualPlanModelStyle VisualStyleSettings;
  FutureSource Future;
  std::unique_ptr<TPresentationDrawTimeline> DrawTimeline;
  QSizeF HostSize;
  TPresentationDrawProjectElements Elements_;
  TPresentationDrawProjectElements DependencyElements_;
  TDateTime MaxReadyDate_ = 0;
  TPresentationDependencyLayer DependencyLayer_;
};

}  // namespace quillon
