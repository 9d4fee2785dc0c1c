#pragma once

// The presentation window's project page: one project in the frame's right column, drawn by
// TPresentationDrawProject as its plan or its timeline, with the morph between the two, five node
// size modes and two colouring modes of the plan, and a legend of the people or activity groups of
// the drawn elements. Moving around (fit, wheel zoom, drag and key pans, hover highlight, right-click
// card) follows PresentationProjectNavigation.h.
//
// Data: the drawing reads the controller's registry when the page shows or updates a project; the
// page keeps no rows of its own. The animation carries the page as its context and goes with it.
// Owned by the controller through the frame's right column. Main thread only.

#include <QPointF>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/drawing/PresentationDrawProjectTypes.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/IPresentationPage.h"
#include "presentation/pages/project/TPresentationToolIndicator.h"

class QVariantAnimation;

namespace quillon {

class TNorvanePresentationStyledSvgIcon;
class TPresentationDrawProject;
class TPresentationViewProjectLegendPopulation;

class TPresentationModeShowProject final : public TNorvanePresentationStyledFrameRectangle, public IPresentationPage {
  Q_OBJECT

 public:
  // Seconds of a re-layout of the plan and of a morph between plan and timeline.
  static constexpr int kRelayoutMs = 400;
  static constexpr int kMorphMs = 1000;

  TPresentationModeShowProject(IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);
  ~TPresentationModeShowProject() override;

  // Shows the project of the node in the view (plan or timeline) fitted to the page; other node
  // kinds clear the page.
  void ShowProject(const std::shared_ptr<INorvanePTNode>& ProjectNode,
                   TPresentationDrawProject_Mode ViewMode = TPresentationDrawProject_Mode::pdpZephra);
  // Rebuilds the shown project from the current data; the elements glide to their new places.
  void UpdateProject(const std::shared_ptr<INorvanePTNode>& ProjectNode);
  void ZoomToShowAll();
  std::shared_ptr<INorvanePTNode> GetShownProjectNode() const { return projectNode_; }
  bool IsProjectAnimationRunning() const;
  // Home fit, 4/5/z views, e/q size modes, c colouring, +/- zoom, arrows or w/a/s/d pans.
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) override;
  void SetTextScale(float Scale) override;
  // Also takes the drawing's text and dependency colours from the page's entry ("FontColor",
  // "DependencyColor" or else "BorderColor", "DependencyResolvedColor" or else "BorderColor1").
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  const TPresentationDrawProject_StyleSettings& DrawStyle() const { return styleSettings_; }

  // Switches to the plan (pdpZephra) or the timeline (pdpLumio), morphing from the other.
  void SwitchView(TPresentationDrawProject_Mode Target);
  // Takes that size mode of the plan (a re-layout when it changed).
  void SetSizeMode(TPresentationDrawProject_ZephraMode Mode);
  void SetColorMode(TPresentationDrawProject_ColorMode Mode);
  // Ends a running animation at once, as its last frame would.
  void FinishAnimation();
  // Opens the legend strip under the drawing (the cards of the colouring's kind), or closes it.
  void ToggleLegend();
  bool IsLegendOpen() const;
  // Also shows or hides the page's tools, which live outside it.
  void setVisible(bool Visible) override;

  TPresentationDrawProject* Drawing() const { return drawing_.get(); }
  TPresentationDrawProject_Mode ProjectDrawMode() const { return mode_; }
  TPresentationViewProjectLegendPopulation* LegendPopulation() const { return legend_; }
  QWidget* PaintBox() const { return paintBox_; }
  // The tools: five size modes and two colourings (tags "ZephraModeNormal" … "ZephraColorDeveloper"
  // as object names), the legend toggle, and the plan and timeline buttons.
  static constexpr int kDisplayModeIcons = 7;
  TNorvanePresentationStyledSvgIcon* DisplayModeIcon(int Index) const { return displayModeIcons_[Index]; }
  TNorvanePresentationStyledSvgIcon* LegendIcon() const { return legendIcon_; }
  TNorvanePresentationStyledSvgIcon* PlanIcon() const { return viewIcons_[0]; }
  TNorvanePresentationStyledSvgIcon* TimelineIcon() const { return viewIcons_[1]; }
  // The plan and timeline buttons' band: kTopToolsWidth × kTopToolsHeight in the window's top strip,
  // at the page's left end, right above the page.
  static constexpr int kTopToolsWidth = 84;
  static constexpr int kTopToolsHeight = 32;
  QWidget* TopTools() const { return topTools_; }
  QWidget* LegendStrip() const { return legendStrip_; }
  // The markers behind the selected size mode and colouring (sliding up and down in 0.3 s) and
  // the tab behind the selected view button (sliding sideways in 1 s).
  static constexpr int kIndicatorMs = 300;
  static constexpr int kTopIndicatorMs = 1000;
  TPresentationToolIndicator* ModeIconIndicator() const { return modeIndicator_; }
  TPresentationToolIndicator* ColorIconIndicator() const { return colorIndicator_; }
  TPresentationToolIndicator* TopIconIndicator() const { return topIndicator_; }
  // Opens and closes the legend strip (0.3 s); its end value is the height the strip heads for.
  static constexpr int kLegendMs = 300;
  QVariantAnimation* LegendHeightAni() const { return legendHeightAni_; }

  // Runs at the end of every animation of the page; stays set.
  std::function<void()> OnAnimationEndCallback;
  bool ZoomAllOnUpdate = false;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  class PaintBoxWidget;
  void Paint(QPainter& Painter);
  void Fit();
  void StartAnimation(TPresentationDrawProject_Mode Mode, int DurationMs);
  void AnimationEnded();
  void UpdateLegend();
  void Wheel(int Delta);
  void CommitPan();
  void BuildTools();
  // Marks the icons of the current view, size mode and colouring; size modes take clicks only in
  // the plan.
  void MarkTools();
  // How much the size-mode tools are there: 1 in the plan, 0 in the timeline, following the
  // morph's progress between them.
  double ToolFade() const;
  void ApplyToolFade();
  void FillLegendStrip();
  int LegendKind() const;
  // Sizes the legend's cards for the page's width again; an open strip (or one opening) takes
  // their new height.
  void RefitLegend();
  void AnimateLegendTo(double Height);
  // Where each marker belongs now: the size mode's icon, the colouring's icon, the view's button.
  int ModeIndicatorSpot() const;
  int ColorIndicatorSpot() const;
  int TopIndicatorSpot(bool Plan) const;
  // Puts the markers in their places at once (after a new project, a fit or a new layout of the
  // tools); a marker that is sliding is left alone unless Force.
  void PlaceIndicators(bool Force);
  void ColourIndicators();
  // Puts the plan and timeline buttons' band over the page's left end.
  void PlaceTopTools();

  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  std::shared_ptr<INorvanePTNode> projectNode_;
  TPresentationDrawProject_StyleSettings styleSettings_;
  std::unique_ptr<TPresentationDrawProject> drawing_;
  TPresentationDrawProject_Mode mode_ = TPresentationDrawProject_Mode::pdpZephra;
  QWidget* paintBox_ = nullptr;
  QVariantAnimation* animation_ = nullptr;
  TPresentationViewProjectLegendPopulation* legend_ = nullptr;
  QPointF panStart_;
  QPointF mousePos_;
  bool panning_ = false;
  QWidget* rightTools_ = nullptr;
  QWidget* topTools_ = nullptr;
  QWidget* legendStrip_ = nullptr;
  std::array<TNorvanePresentationStyledSvgIcon*, kDisplayModeIcons> displayModeIcons_{};
  std::array<TNorvanePresentationStyledSvgIcon*, 2> viewIcons_{};
  TNorvanePresentationStyledSvgIcon* legendIcon_ = nullptr;
  TPresentationToolIndicator* modeIndicator_ = nullptr;
  TPresentationToolIndicator* colorIndicator_ = nullptr;
  TPresentationToolIndicator* topIndicator_ = nullptr;
  QVariantAnimation* legendHeightAni_ = nullptr;
  // The style's border colours (the line over an open legend) and the markers' colours.
  QColor borderA_;
  QColor borderB_;
  QColor indicatorStroke_ = QColor::fromRgba(0xFF808080);
  QColor topIndicatorStroke_ = QColor::fromRgba(0xFF808080);
  QColor indicatorFill_ = Qt::transparent;
  double topIndicatorThickness_ = 3;
};

}  // namespace quillon
