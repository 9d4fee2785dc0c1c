#pragma once

// Turns a moment of the guide's transitions and animations into the guide's outline. Within a
// transition it finds the key frames around the moment, eases the fraction between them and blends
// the two poses point by point; within an animation it maps the clock onto the animation's entries
// (one slot each), playing pauses and following loop-backs. Time is an argument: the overlay's clock
// drives it and tests step it, nothing here waits or starts a timer.
//
// A pose's path is parsed only when the pair of poses changes. Returned paths are copies. No path
// (std::nullopt) means nothing to draw; the overlay then draws its fallback pose.
//
// Threads: main thread (the overlay's paint); one animator per overlay. The tutorial is not owned
// and must outlive the animator.

#include <optional>
#include <string_view>

#include <QPainterPath>

#include "demo/tour/TWuboTutorial.h"

namespace quillon {

class TWuboAnimator final {
 public:
  explicit TWuboAnimator(const TWuboTutorial& Tutorial);

  // Selects the transition of exactly that name (none when unknown) and the path returned where no
  // pair of key frames applies. True when both are set.
  bool PrepareTransition(std::string_view Name, std::optional<QPainterPath> ExternalStartPath);
  // The outline at T (0..1) of the prepared transition; nullopt when none is prepared.
  std::optional<QPainterPath> GetPathForTime(double T);

  // Selects the animation of exactly that name; Duration is its number of entries (seconds, one
  // entry per second), 0 when unknown. Restarts the clock offset.
  bool PrepareAnimation(std::string_view Name, int& Duration);

  struct TAnimationFrame {
    std::optional<QPainterPath> Path;
    // A loop-back was followed: the caller restarts its clock from Clock (0).
    bool Jumped = false;
    double Clock = 0;
  };
  // The outline at clock value X (0..1 over the whole animation); nullopt path when no animation is
  // prepared, it has no entries, or the entry names no transition.
  TAnimationFrame GetAnimationPathAtTime(double X);

  // The fractional part of X plus the loop-back offset.
  double OffsettedTime(double X) const;

 private:
  std::optional<QPainterPath> PathAtTime(double X, int LoopBacksLeft, TAnimationFrame& Frame);

  const TWuboTutorial& tutorial_;
  const TWuboAnimation* animation_ = nullptr;
  const TWuboTransition* transition_ = nullptr;
  const TWuboPose* nextPose_ = nullptr;
  const TWuboPose* prevPose_ = nullptr;
  std::optional<QPainterPath> externalStartPath_;
  std::optional<QPainterPath> startPath_;
  std::optional<QPainterPath> endPath_;
  double timeOffset_ = 0;
};

}  // namespace quillon
