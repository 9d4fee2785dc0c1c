#pragma once

// The guide overlay's status machine and frame routine, apart from any widget: what the overlay
// shows at a moment, given the step, the host's size and the time since the last frame. The overlay
// widget (TWuboOverlay.h) advances it from its clock and draws the frame; tests advance it by hand,
// so nothing here reads a clock or starts a timer.
//
// Statuses and their timings: at rest (idle or waving) the guide sits in a 50 by 50 corner; a step
// shown from rest plays 1 s of growing and dimming (activating), then 0.4 s of the panel growing
// from 100 by 50 to the step's size (updating), then stays (active, a 1 s loop that pulses the
// highlight); another step while one is shown plays only the 0.4 s morph; back to rest plays 1 s
// (returning); hiding from a shown step plays a 1.5 s slide to the lower left, from rest it is
// immediate. A one-shot phase ends on the frame at which its clock reaches its duration.
//
// The guide's own clock runs apart from the overlay's: one second per entry of the animation it
// plays (the step's idle animation, "Wave" while waving), or the length of the transition it plays
// ("Activate", "Return", "Hide"). Loop-backs in an animation restart that clock.
//
// Threads: main thread (the overlay's). The tutorial is not owned and outlives the machine; the
// shown step belongs to the tutorial or to the state record and outlives its showing.

#include <optional>

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include "demo/tour/IWuboOverlay.h"
#include "demo/tour/TWuboAnimator.h"
#include "demo/tour/TWuboTutorial.h"

namespace quillon {

// What one frame shows. Positions in points of the host.
struct TWuboOverlayFrame {
  TWuboOverlayStatus Status = TWuboOverlayStatus::WUBO_IDLE;
  // Covers the whole host; otherwise the 50 by 50 corner at the host's top left.
  bool FullHost = false;
  // The plain dimming of the whole host while growing in or going away (alpha 0..0.75).
  double Dim = 0;
  // A step is shown: the backdrop with holes for the bubble and the highlight, the bubble, the hint.
  bool Backdrop = false;
  // The guide: its outline in its 100 by 100 box, placed at GuidePos and scaled by GuideScale.
  std::optional<QPainterPath> Guide;
  QColor GuideColour;
  QPointF GuidePos{8, 0};
  double GuideScale = 0.42;
  // The dialog panel.
  QRectF Panel;
  bool PanelVisible = false;
  double PanelOpacity = 0;
  // The highlight outline (shown steps with a highlight) and, while the step stands, its pulse
  // factor (0..1; -1 while morphing, when the outline is a blend).
  std::optional<QPainterPath> Highlight;
  double HighlightPulse = -1;
  bool ExitVisible = false;
  bool MenuVisible = false;
  // The hint is drawn (active only), its arrow drawn in up to HintDrawIn (0..1).
  bool Hint = false;
  double HintDrawIn = 0;
};

class TWuboOverlayMachine final {
 public:
  static constexpr double kCornerSize = 50;
  static constexpr QRgb kIdleColour = 0xFF767063;
  static constexpr QRgb kWavingColour = 0xFF48443C;

  TWuboOverlayMachine(const TWuboTutorial& Tutorial, TWuboOverlayStatus Initial);

  // Shows the step, switches to it, or with nullptr returns the guide to rest.
  void Activate(const TWuboStep* Step);
  // Hidden, idle or waving.
  void Activate(TWuboOverlayStatus Status);

  // Moves both clocks on by Seconds (at least 0) and computes the frame for a host of that size.
  const TWuboOverlayFrame& Advance(double Seconds, QSizeF Host);

  // The overlay's frame routine at progress P (0..1) of its current phase; a P lower than the
  // phase's last counts as its end (the loop wrapped). Exposed for tests that step by progress.
  void OverlayFrame(double P, QSizeF Host);
  // The guide's outline at progress P (0..1) of its own clock.
  void GuideFrame(double P);

  TWuboOverlayStatus Status() const { return status_; }
  const TWuboStep* ActiveStep() const { return step_; }
  const TWuboOverlayFrame& Frame() const { return frame_; }
  // Seconds of one overlay loop or one-shot phase (1, 0.4 or 1.5), and of one guide loop.
  double OverlayDuration() const { return overlayDuration_; }
  double GuideDuration() const { return guideDuration_; }
  // The panel's text must be rendered again (the step's text differs from the last rendered one).
  bool TakeTextChanged();
  // The hint arrow belongs to another step than the one it was built for.
  int PreparedHintId() const { return preparedHintId_; }
  // Drops the cached hint arrow: the next hint frame builds and draws it in anew.
  void ClearCashe() { preparedHintId_ = -1; }

 private:
  void RestartOverlay(double Duration);
  void RestartGuide(double Duration);
  void PlayStepAnimation();
  void ActiveFrame(double P, QSizeF Host);
  void UpdatingFrame(double P, QSizeF Host);
  void LeavingFrame(double P);
  void RememberRest(const QRectF& Panel);
  static bool IsOneShot(TWuboOverlayStatus Status);

  const TWuboTutorial& tutorial_;
  TWuboAnimator animator_;
  TWuboOverlayStatus status_;
  const TWuboStep* step_ = nullptr;
  TWuboOverlayFrame frame_;

  double overlayDuration_ = 1;
  double overlayClock_ = 0;
  double lastOverlayT_ = 0;
  double guideDuration_ = 1;
  double guideClock_ = 0;

  QRectF lastDialog_;
  std::optional<QPainterPath> lastHighlight_;
  double panelOpacity_ = 0;
  std::string lastHtmlText_;
  bool textChanged_ = false;
  int preparedHintId_ = -1;
  double hintDrawIn_ = 0;
};

}  // namespace quillon
