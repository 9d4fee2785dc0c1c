/*
 * Blends named poses into outlines. GetAnimationPathAtTime finds the entry under the clock,
 * prepares that entry's transition when its name differs from the current one, and passes the
 * position within the slot to GetPathForTime, which interpolates between two key frames. Both ways
 * in share transition_, so playing an animation replaces a transition prepared directly. The pose
 * pointers and their parsed paths change together and serve as the cache.
 */
#include "demo/tour/TWuboAnimator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <QString>

#include "demo/tour/WuboShapePaths.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

QPainterPath PosePath(const TWuboPose& pose) {
  return SvgPathToPainterPath(QString::fromStdString(pose.GetPathData()));
}

// An entry that is a whole number written as text, or nullopt.
std::optional<int> LoopBackOf(std::string_view entry) {
  int k = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), k);
  // The number must fill the entry: "3" gives 3, while "3a" stops early and stays a transition
  // name.
  if (entry.empty() || error != std::errc() || end != entry.data() + entry.size()) return std::nullopt;
  return k;
}

}  // namespace

TWuboAnimator::TWuboAnimator(const TWuboTutorial& Tutorial) : tutorial_(Tutorial) {}

bool TWuboAnimator::PrepareTransition(std::string_view Name, std::optional<QPainterPath> ExternalStartPath) {
  transition_ = tutorial_.GetTransitionByName(Name);
  externalStartPath_ = std::move(ExternalStartPath);
  return transition_ && externalStartPath_;
}

std::optional<QPainterPath> TWuboAnimator::GetPathForTime(double T) {
  if (!transition_) return std::nullopt;
  const auto& frames = transition_->Steps;
  const auto to = std::find_if(frames.begin(), frames.end(), [T](const TWuboTransitionStep& s) { return s.RelativeTime >= T; });
  // T on or before the first key frame has no frame to blend from, and T past the last has none to
  // blend to.
  if (to == frames.end() || to == frames.begin()) return externalStartPath_;
  const auto from = std::prev(to);

  const TWuboPose* next = nextPose_ && nextPose_->Name == to->ToPose ? nextPose_ : tutorial_.GetPoseByName(to->ToPose);
  const TWuboPose* prev = prevPose_ && prevPose_->Name == from->ToPose ? prevPose_ : tutorial_.GetPoseByName(from->ToPose);
  // A pose the definition lacks: keep the last outline rather than blend with nothing.
  if (!next || !prev) return startPath_;
  if (next != nextPose_ || prev != prevPose_) {
    nextPose_ = next;
    prevPose_ = prev;
    startPath_ = PosePath(*prev);
    endPath_ = PosePath(*next);
  }

  const double span = static_cast<double>(to->RelativeTime) - from->RelativeTime;
  // Key frames at 0.2 and 0.6 with T at 0.3 give f = 0.1 / 0.4 = 0.25, which the target frame's
  // easing then bends.
  const double f = std::clamp(span > 0 ? (T - from->RelativeTime) / span : 1.0, 0.0, 1.0);
  const double w = WuboEase(to->Easing, f);
  std::optional<QPainterPath> blended = InterpolatePaths(*startPath_, *endPath_, w);
  return blended ? blended : startPath_;
}

bool TWuboAnimator::PrepareAnimation(std::string_view Name, int& Duration) {
  animation_ = tutorial_.GetAnimationByName(Name);
  Duration = animation_ ? static_cast<int>(animation_->Transitions.size()) : 0;
  timeOffset_ = 0;
  return animation_ != nullptr;
}

double TWuboAnimator::OffsettedTime(double X) const {
  const double sum = X + timeOffset_;
  return sum - std::floor(sum);
}

TWuboAnimator::TAnimationFrame TWuboAnimator::GetAnimationPathAtTime(double X) {
  TAnimationFrame frame;
  frame.Clock = X;
  frame.Path = PathAtTime(X, 1, frame);
  return frame;
}

std::optional<QPainterPath> TWuboAnimator::PathAtTime(double X, int LoopBacksLeft, TAnimationFrame& Frame) {
  if (!animation_ || animation_->Transitions.empty()) return std::nullopt;
  const int n = static_cast<int>(animation_->Transitions.size());
  const double b = OffsettedTime(X);
  // Rounding can bring b * n up to n itself, so the index is held to the last entry.
  const int i = std::min(static_cast<int>(std::floor(b * n)), n - 1);
  const std::string& entry = animation_->Transitions[i];

  if (const std::optional<int> k = LoopBackOf(entry); k && *k >= 0 && *k < n) {
    // A loop-back onto another loop-back would never end: nothing is drawn for it.
    if (LoopBacksLeft == 0) return std::nullopt;
    // Chosen so that clock 0 lands in slot k at the same fraction. With n = 4, i = 3, k = 1 and b
    // = 0.75 the offset becomes 0.25, the start of slot 1. b already holds the old offset, so this
    // replaces it rather than adding to it.
    timeOffset_ = static_cast<double>(*k - i) / n + b;
    Frame.Clock = 0;
    Frame.Jumped = true;
    return PathAtTime(0, LoopBacksLeft - 1, Frame);
  }
  if (entry.empty()) return transition_ ? GetPathForTime(1) : std::nullopt;  // a pause holds the last pose
  if (!transition_ || transition_->Name != entry) PrepareTransition(entry, std::nullopt);
  return GetPathForTime(b * n - i);
}

}  // namespace quillon
