#pragma once

// The guided tour's definition, read once from its JSON text: the guide character's poses,
// transitions and animations, and the tour's instruction steps and chapters (WuboDefinitionTypes.h).
// After construction it never changes; the animator, the overlay and the state record consult it
// read-only and may keep pointers into it for the tutorial's lifetime.
//
// Reading never throws for bad content: every problem is appended to ErrorMsg (one line each) and
// the reader goes on; a text that is not a JSON object gives an empty tutorial with a message.
// Values missing or of the wrong kind read as 0, false or "" unless a default is named; key-frame
// times are clamped to 0..1 and easings to 0..4, never rejected. A whole number outside the int's
// range (ids, sizes, easings), or a single beyond FLT_MAX or not finite, reads as 0 with a message,
// so the written definition says what was read. A chapter without a name is skipped with a message:
// its progress could not be remembered.
//
// Threads: any one thread at a time; the parsed tutorial may be shared read-only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QBrush>
#include <QPen>

#include "demo/tour/WuboDefinitionTypes.h"

namespace quillon {

// How poses are painted.
struct TWuboPoseCommon {
  bool Stroke = true;
  float StrokeWidth = 3;
  uint32_t Color = 0xFF000000;  // ARGB
  bool Fill = false;
};

// How the guide's outline is painted: no pen when the poses are not stroked, no brush when they are
// not filled.
struct TWuboPaint {
  QPen Pen;
  QBrush Brush;
};

class TWuboTutorial final {
 public:
  explicit TWuboTutorial(std::string_view DefinitionText);

  TWuboTutorial(const TWuboTutorial&) = delete;
  TWuboTutorial& operator=(const TWuboTutorial&) = delete;

  // Exact (case-sensitive) name; nullptr when none.
  const TWuboPose* GetPoseByName(std::string_view Name) const;
  const TWuboTransition* GetTransitionByName(std::string_view Name) const;
  const TWuboAnimation* GetAnimationByName(std::string_view Name) const;
  // The first chapter with the id; nullptr when none.
  const TWuboChapter* GetChapterById(int Id) const;
  // The first chapter whose name equals Name with the letters a to z folded; nullptr when none.
  const TWuboChapter* GetChapterByName(std::string_view Name) const;

  // The number of points the pose's path data parses into (a move, line or close one each, a cubic
  // three); 0 when it does not parse.
  static int CountPosePoints(const TWuboPose& Pose);

  const TWuboPoseCommon& PoseCommon() const { return poseCommon_; }
  // Sorted by name (letters a to z folded).
  const std::vector<TWuboPose>& Poses() const { return poses_; }
  // The point count of the first pose read; 0 before.
  int PosePointCount() const { return posePointCount_; }
  // Sorted by name (letters a to z folded).
  const std::vector<TWuboTransition>& Transitions() const { return transitions_; }
  const std::vector<TWuboAnimation>& Animations() const { return animations_; }
  // Sorted by id.
  const std::vector<std::unique_ptr<TWuboStep>>& InstructionSteps() const { return steps_; }
  // In file order: the order the chapters are offered in.
  const std::vector<std::unique_ptr<TWuboChapter>>& Chapters() const { return chapters_; }
  const std::string& ErrorMsg() const { return errorMsg_; }

  // The whole definition as JSON in the layout it is read from: pure ASCII (characters above 127 as
  // \u escapes, the slash escaped), singles written as the decimal of their double value. Reading
  // the text again gives an equal tutorial.
  std::string GetDef() const;
  // Anti-aliased by the painter; the pen is StrokeWidth wide in Color.
  TWuboPaint GetSkPaint() const;
  // The pose names in list order.
  std::vector<std::string> GetPoseNames() const;
  void AddPoseNames(std::vector<std::string>& Names) const;

 private:
  TWuboPoseCommon poseCommon_;
  std::vector<TWuboPose> poses_;
  int posePointCount_ = 0;
  std::vector<TWuboTransition> transitions_;
  std::vector<TWuboAnimation> animations_;
  std::vector<std::unique_ptr<TWuboStep>> steps_;
  std::vector<std::unique_ptr<TWuboChapter>> chapters_;
  std::string errorMsg_;
};

// The ASCII comparison with the letters a to z folded to upper case that orders and finds names.
int CompareWuboNames(std::string_view A, std::string_view B);

}  // namespace quillon
