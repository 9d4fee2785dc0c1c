/*
 * Computes, from elapsed time and host size, what the guide, dialog panel and highlight look like
 * at one moment. The Activate calls pick a phase, prepare its animation and restart the clocks.
 * Advance turns those clocks into progress values, lets OverlayFrame lay out the phase and then
 * GuideFrame choose the outline, both writing into the one reused frame_. A one-shot phase that
 * completes changes status_ inside its own frame routine, and morphs and departures start from the
 * panel and highlight remembered earlier.
 */
#include "demo/tour/TWuboOverlayMachine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QString>

#include "demo/tour/WuboOverlayGeometry.h"
#include "demo/tour/WuboShapePaths.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

using enum TWuboOverlayStatus;

// Hidden counts as rest too: no step is on screen, so the status can change without a leaving
// transition.
bool AtRest(TWuboOverlayStatus status) {
  return status == WUBO_HIDDEN || status == WUBO_IDLE || status == WUBO_WAVING;
}

std::optional<QPainterPath> PoseOutline(const TWuboTutorial& tutorial, const char* name) {
  const TWuboPose* pose = tutorial.GetPoseByName(name);
  if (!pose) return std::nullopt;
  return SvgPathToPainterPath(QString::fromStdString(pose->GetPathData()));
}

// The dimming's colour: black with a trace of blue.
constexpr double kBackdropAlpha = 0.75;

}  // namespace

TWuboOverlayMachine::TWuboOverlayMachine(const TWuboTutorial& Tutorial, TWuboOverlayStatus Initial)
    : tutorial_(Tutorial), animator_(Tutorial), status_(Initial) {
  frame_.Status = Initial;
}

bool TWuboOverlayMachine::IsOneShot(TWuboOverlayStatus Status) {
  return Status == WUBO_ACTIVATING || Status == WUBO_UPDATING || Status == WUBO_RETURNING || Status == WUBO_HIDING;
}

void TWuboOverlayMachine::RestartOverlay(double Duration) {
  overlayDuration_ = Duration;
  overlayClock_ = 0;
  lastOverlayT_ = 0;
}

// Advance divides by guideDuration_, so a length of zero or less becomes 1 second instead of
// giving NaN.
void TWuboOverlayMachine::RestartGuide(double Duration) {
  guideDuration_ = Duration > 0 ? Duration : 1;
  guideClock_ = 0;
}

void TWuboOverlayMachine::PlayStepAnimation() {
  int duration = 0;
  animator_.PrepareAnimation(step_ ? step_->Dialog.WuboIdle : std::string(), duration);
  RestartGuide(duration);
}

void TWuboOverlayMachine::Activate(const TWuboStep* Step) {
  overlayDuration_ = 1;
  step_ = Step;
  if (Step) {
    // A step arriving during activation cuts the growth short and is active at once, while one
    // arriving in the active phase morphs for 0.4 s. The duration is chosen before status_ is
    // overwritten because both choices depend on the old status.
    if (status_ == WUBO_ACTIVATING || status_ == WUBO_ACTIVE) {
      RestartOverlay(status_ == WUBO_ACTIVE ? 0.4 : 1);
      status_ = status_ == WUBO_ACTIVE ? WUBO_UPDATING : WUBO_ACTIVE;
      PlayStepAnimation();
    } else if (AtRest(status_)) {
      RestartOverlay(1);
      status_ = WUBO_ACTIVATING;
      animator_.PrepareTransition("Activate", std::nullopt);
      RestartGuide(1);
    } else {
      // Reached while updating, returning or hiding: the step stands at once, without a morph, and
      // the overlay clock runs on from where it was.
      status_ = WUBO_ACTIVE;
      PlayStepAnimation();
    }
  } else if (status_ == WUBO_IDLE || status_ == WUBO_WAVING || status_ == WUBO_RETURNING) {
    // A second request during a return ends it immediately, so the next frame shows the corner.
    status_ = WUBO_IDLE;
  } else if (status_ != WUBO_HIDDEN) {
    status_ = WUBO_RETURNING;
    animator_.PrepareTransition("Return", std::nullopt);
    RestartOverlay(1);
    RestartGuide(1);
  } else {
    // Hidden stays hidden: only the settings switch brings the guide back (as idle).
    status_ = WUBO_HIDDEN;
  }
  frame_.Status = status_;
  preparedHintId_ = -1;
}

void TWuboOverlayMachine::Activate(TWuboOverlayStatus Status) {
  switch (Status) {
    case WUBO_HIDDEN:
      // Asking again while the slide is running cuts it off.
      if (AtRest(status_) || status_ == WUBO_HIDING) {
        status_ = WUBO_HIDDEN;
      } else {
        RestartOverlay(1.5);
        animator_.PrepareTransition("Hide", std::nullopt);
        RestartGuide(1.5);
        status_ = WUBO_HIDING;
      }
      break;
    case WUBO_WAVING:
      if (AtRest(status_)) {
        status_ = WUBO_WAVING;
        int duration = 0;
        animator_.PrepareAnimation("Wave", duration);
        RestartGuide(duration);
      } else {
        // The wave is not remembered: a guide that has to leave a step first ends up idle.
        Activate(static_cast<const TWuboStep*>(nullptr));
      }
      break;
    default:
      // Unlike the step overload with nullptr, this brings a hidden guide back as idle.
      if (AtRest(status_)) status_ = WUBO_IDLE;
      else Activate(static_cast<const TWuboStep*>(nullptr));
      break;
  }
  frame_.Status = status_;
  preparedHintId_ = -1;
}

const TWuboOverlayFrame& TWuboOverlayMachine::Advance(double Seconds, QSizeF Host) {
  const double dt = std::max(Seconds, 0.0);
  // The clocks grow without wrapping and the remainder is taken below. An active loop at 2.25 s
  // gives 0.25, but an update at 0.45 s of 0.4 s gives 1, where the remainder would give 0.125 and
  // start the morph over.
  overlayClock_ += dt;
  guideClock_ += dt;
  // A one-shot phase whose time is up ends now, however far the clock jumped.
  const double p = IsOneShot(status_) && overlayClock_ >= overlayDuration_
                       ? 1.0
                       : std::fmod(overlayClock_, overlayDuration_) / overlayDuration_;
  // The layout goes first because it can end a phase, prepare another animation and restart
  // guideClock_. The guide's progress is computed afterwards, so it belongs to the new status.
  OverlayFrame(p, Host);
  GuideFrame(std::fmod(guideClock_, guideDuration_) / guideDuration_);
  return frame_;
}

// Gives the next morph a starting outline when no highlight is shown. For a panel at (300, 200)
// the circle path is built with 246 and 175.
void TWuboOverlayMachine::RememberRest(const QRectF& Panel) {
  lastDialog_ = Panel;
  lastHighlight_ = WuboCirclePath(QSizeF(), Panel.x() - 54, Panel.y() - 25, 0);
}

void TWuboOverlayMachine::OverlayFrame(double P, QSizeF Host) {
  double p = std::clamp(P, 0.0, 1.0);
  if (IsOneShot(status_)) {
    // RestartOverlay sets lastOverlayT_ back to 0. Without that, a new phase would begin below the
    // old progress and end on its first frame.
    if (p >= lastOverlayT_) lastOverlayT_ = p;
    else p = 1;
  }
  TWuboOverlayFrame& f = frame_;
  f.Status = status_;
  f.FullHost = !AtRest(status_);
  // Fields not cleared here keep the previous frame's values; the hiding slide depends on that for
  // GuideScale.
  f.Dim = 0;
  f.Backdrop = false;
  f.Highlight.reset();
  f.HighlightPulse = -1;
  f.ExitVisible = false;
  f.MenuVisible = false;
  f.Hint = false;

  switch (status_) {
    case WUBO_HIDDEN:
    case WUBO_IDLE:
    case WUBO_WAVING:
      // The 100-point box scaled by 0.42 is 42 wide, and with the offset of 8 it ends at the
      // corner's edge of 50.
      f.GuidePos = {8, 0};
      f.GuideScale = 0.42;
      f.PanelVisible = false;
      break;
    case WUBO_ACTIVATING: {
      const double e = WuboEase(TWuboEasing::WUBO_CINOUT, p);
      f.GuideColour = QColor(0xFF, 0xFF, 0xFF);
      f.Dim = kBackdropAlpha * p;
      // The small panel grows in where the dialog will stand, inside the host.
      const QRectF panel =
          step_ ? QRectF(WuboFitDialogRect(Host, WuboDialogRect(Host, *step_, false)).topLeft(), QSizeF(100, 50))
                : QRectF(0, 0, 100, 50);
      f.Panel = panel;
      f.PanelVisible = false;
      // With the panel at x = 308 the guide moves from 8 to 200, which is the panel's x minus 108,
      // as in the active phase.
      f.GuidePos = {(panel.x() - 116) * e + 8, (panel.y() - 50) * e + 8};
      f.GuideScale = 0.42 + 0.58 * e;
      if (p >= 1) {
        // The status must be active before the call: Activate then starts the 0.4 s update,
        // whereas from activating it would skip the panel's growth. Without a step the same call
        // starts a return. RememberRest makes the small panel the start of that growth.
        status_ = WUBO_ACTIVE;
        overlayDuration_ = 1;
        Activate(step_);
        RememberRest(panel);
        panelOpacity_ = 0;
      }
      break;
    }
    case WUBO_ACTIVE: ActiveFrame(p, Host); break;
    case WUBO_UPDATING: UpdatingFrame(p, Host); break;
    case WUBO_RETURNING:
    case WUBO_HIDING: LeavingFrame(p); break;
  }
  f.Status = status_;
  // Uses the status after the switch, so the exit button already appears on the frame that
  // completes an update.
  f.ExitVisible = status_ == WUBO_ACTIVE && step_ && step_->Has(TWuboElement::WUBO_DIALOG);
  f.MenuVisible = f.ExitVisible && step_->id > 0;
}

void TWuboOverlayMachine::ActiveFrame(double P, QSizeF Host) {
  TWuboOverlayFrame& f = frame_;
  overlayDuration_ = 1;
  // The sine is 0 at both ends of the loop and 1 in the middle, so the highlight does not jump
  // when the loop wraps.
  const double pulse = std::sin(P * std::numbers::pi);
  f.GuideColour = QColor(0xFF, 0xFF, 0xFF);
  if (!step_) return;
  const QRectF panel = WuboFitDialogRect(Host, WuboDialogRect(Host, *step_, false));
  f.Panel = panel;
  f.Backdrop = true;
  f.Highlight = WuboHighlightOutline(Host, *step_, pulse);
  f.HighlightPulse = pulse;
  f.PanelVisible = step_->Has(TWuboElement::WUBO_DIALOG);
  // The flag stays set until TakeTextChanged collects it, so a change is not lost if several
  // frames pass in between.
  if (step_->DialogText != lastHtmlText_) {
    lastHtmlText_ = step_->DialogText;
    textChanged_ = true;
  }
  // The opacity snaps to 1 instead of fading. After a change of size it is 0, so the first frame
  // with P above 0 shows the panel in full.
  if (3 * P > panelOpacity_) panelOpacity_ = 1;
  f.PanelOpacity = panelOpacity_;
  if (step_->Has(TWuboElement::WUBO_DIALOG)) {
    f.GuidePos = {panel.x() - 108, panel.y() - 50};
    f.GuideScale = 1;
  }
  if (step_->Has(TWuboElement::WUBO_HINT)) {
    f.Hint = true;
    // Progress of 0.3, 0.9 and then 0.1 draws the arrow to 0.3, 0.9 and 1, and it stays at 1 until
    // the id differs or is cleared.
    if (preparedHintId_ != step_->id) {
      preparedHintId_ = step_->id;
      hintDrawIn_ = 0;
    }
    // The arrow draws itself in during the first loop and then stays whole.
    hintDrawIn_ = P >= hintDrawIn_ ? P : 1;
    f.HintDrawIn = hintDrawIn_;
  }
  // Stored on every active frame, so a later morph or departure starts from the panel's latest
  // place even if the host was resized.
  lastDialog_ = panel;
  if (f.Highlight) lastHighlight_ = f.Highlight;
  else RememberRest(panel);
}

void TWuboOverlayMachine::UpdatingFrame(double P, QSizeF Host) {
  TWuboOverlayFrame& f = frame_;
  overlayDuration_ = 0.4;
  const double e = WuboEase(TWuboEasing::WUBO_COUT, P);
  f.GuideColour = QColor(0xFF, 0xFF, 0xFF);
  if (!step_) return;
  const QRectF target = WuboFitDialogRect(Host, WuboDialogRect(Host, *step_, false));
  // lastDialog_ stays fixed during the morph, because moving it along would apply e to an already
  // shifted start. From x = 100 to 200, an e of 0.5 gives 150.
  const QRectF panel(lastDialog_.x() + (target.x() - lastDialog_.x()) * e,
                     lastDialog_.y() + (target.y() - lastDialog_.y()) * e,
                     lastDialog_.width() + (target.width() - lastDialog_.width()) * e,
                     lastDialog_.height() + (target.height() - lastDialog_.height()) * e);
  f.Panel = panel;
  f.Backdrop = true;
  if (const std::optional<QPainterPath> outline = WuboHighlightOutline(Host, *step_, 0)) {
    // Without a previous outline, or when the two cannot be blended, the new outline is shown at
    // once.
    std::optional<QPainterPath> blended =
        lastHighlight_ ? InterpolatePaths(*lastHighlight_, *outline, e) : std::nullopt;
    f.Highlight = blended ? blended : outline;
  }
  if (target.size() != lastDialog_.size()) {
    // A panel that changes size would show its text squeezed: it waits for the next active frame.
    f.PanelVisible = false;
    panelOpacity_ = 0;
  } else {
    f.PanelVisible = step_->Has(TWuboElement::WUBO_DIALOG);
    panelOpacity_ = P;
    if (step_->DialogText != lastHtmlText_) {
      lastHtmlText_ = step_->DialogText;
      textChanged_ = true;
    }
  }
  f.PanelOpacity = panelOpacity_;
  if (step_->Has(TWuboElement::WUBO_DIALOG)) {
    f.GuidePos = {panel.x() - 108, panel.y() - 50};
    f.GuideScale = 1;
  }
  if (P >= 1) {
    status_ = WUBO_ACTIVE;
    overlayDuration_ = 1;
    // Starts the active loop at its beginning; otherwise the pulse would come in at about 0.4.
    overlayClock_ = 0;
  }
}

void TWuboOverlayMachine::LeavingFrame(double P) {
  TWuboOverlayFrame& f = frame_;
  // Taken before status_ changes, since the end of the phase below still needs to know which way
  // the guide left.
  const bool hiding = status_ == WUBO_HIDING;
  // Colour, dimming and panel are gone by half time. At P = 0.25, u is 0.5, the dimming 0.375 and
  // the panel's opacity 0.5.
  const double u = std::min(2 * P, 1.0);
  // The hiding slide arrives after two thirds of its 1.5 s, that is after 1 s.
  const double e = WuboEase(TWuboEasing::WUBO_CINOUT, hiding ? std::min(1.5 * P, 1.0) : P);
  f.GuideColour = QColor(static_cast<int>((1 - u) * 118), static_cast<int>((1 - u) * 112),
                         static_cast<int>((1 - u) * 99));
  f.Dim = kBackdropAlpha * (1 - u);
  f.Panel = lastDialog_;
  f.PanelOpacity = std::max(1 - 2 * P, 0.0);
  f.PanelVisible = f.PanelOpacity > 0;
  if (hiding) {
    // Both paths start at the active place, 108 left of and 50 above the panel's corner. This one
    // ends at (-12, 478), the return at (8, 0).
    f.GuidePos = {(lastDialog_.x() - 96) * (1 - e) - 12, (lastDialog_.y() - 528) * (1 - e) + 478};
  } else {
    f.GuidePos = {(lastDialog_.x() - 116) * (1 - e) + 8, (lastDialog_.y() - 50) * (1 - e)};
    f.GuideScale = 0.42 + 0.58 * (1 - e);
  }
  if (P >= 1) {
    panelOpacity_ = 0;
    f.PanelVisible = false;
    overlayDuration_ = 1;
    if (hiding) {
      status_ = WUBO_HIDDEN;
    } else {
      status_ = WUBO_IDLE;
      // Already idle, so this starts no new transition; it clears step_ and the prepared hint.
      Activate(static_cast<const TWuboStep*>(nullptr));
    }
    // FullHost was set from the status before the switch, so the finishing frame has to correct
    // it.
    f.FullHost = false;
    f.Dim = 0;
    f.GuidePos = {8, 0};
    f.GuideScale = 0.42;
  }
}

void TWuboOverlayMachine::GuideFrame(double P) {
  TWuboOverlayFrame& f = frame_;
  const auto animationAt = [&](double p) {
    TWuboAnimator::TAnimationFrame a = animator_.GetAnimationPathAtTime(p);
    // A loop-back restarts the guide's clock where the animator says.
    if (a.Jumped) guideClock_ = a.Clock * guideDuration_;
    return a.Path;
  };
  switch (status_) {
    case WUBO_HIDDEN: f.Guide.reset(); return;
    case WUBO_IDLE:
      f.Guide = PoseOutline(tutorial_, "i_normal");
      f.GuideColour = QColor::fromRgba(kIdleColour);
      return;
    case WUBO_WAVING:
      f.Guide = animationAt(P);
      f.GuideColour = QColor::fromRgba(kWavingColour);
      return;
    case WUBO_ACTIVATING:
    case WUBO_RETURNING:
    case WUBO_HIDING:
      // Transitions are read without loop-back handling, so they leave guideClock_ alone.
      f.Guide = animator_.GetPathForTime(P);
      if (!f.Guide) f.Guide = PoseOutline(tutorial_, "i_eye");
      return;
    case WUBO_ACTIVE:
    case WUBO_UPDATING:
      f.Guide = animationAt(P);
      if (!f.Guide) f.Guide = PoseOutline(tutorial_, "i_eye");
      return;
  }
}

bool TWuboOverlayMachine::TakeTextChanged() {
  const bool changed = textChanged_;
  textChanged_ = false;
  return changed;
}

}  // namespace quillon
