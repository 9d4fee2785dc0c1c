#pragma once

// The pieces of the guided tour's definition: the guide character's poses, the transitions between
// poses and the animations built from transitions, and the tour's instruction steps and chapters.
// Plain records; TWuboTutorial (TWuboTutorial.h) reads them from the definition's JSON and owns them.
// Text is UTF-8. Sizes and positions are in points of the main window's overlay layer; a negative
// position or size is measured from the right or bottom edge (see WuboShapePaths.h).

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// How a transition moves towards one of its key frames (formulas in WuboEase, WuboShapePaths.h).
enum class TWuboEasing : uint8_t { WUBO_LINEAR, WUBO_SIN, WUBO_CIN, WUBO_COUT, WUBO_CINOUT };

// One drawing of the guide: SVG path data on lines, lines beginning with "//" or "--" are comments.
struct TWuboPose {
  std::string Name;
  std::string Path;

  // The path text without its comment lines: every other line preceded by one blank, in order.
  std::string GetPathData() const;

  bool operator==(const TWuboPose&) const = default;
};

// One key frame of a transition: the pose reached at RelativeTime (0..1) within the transition.
struct TWuboTransitionStep {
  std::string ToPose;
  float RelativeTime = 1.0f;
  TWuboEasing Easing = TWuboEasing::WUBO_LINEAR;

  bool operator==(const TWuboTransitionStep&) const = default;
};

// Key frames in file order (never sorted).
struct TWuboTransition {
  std::string Name;
  std::vector<TWuboTransitionStep> Steps;

  bool operator==(const TWuboTransition&) const = default;
};

// Entries played one per time slot: a transition name, "" (a pause), or a whole number k as text
// (continue with entry k).
struct TWuboAnimation {
  std::string Name;
  std::vector<std::string> Transitions;

  bool operator==(const TWuboAnimation&) const = default;
};

// The parts of a step that are shown, as bits: dialog 1, highlight 2, hint 4.
enum class TWuboElement : uint8_t { WUBO_DIALOG = 1, WUBO_HIGHLIGHT = 2, WUBO_HINT = 4 };

struct TWuboDialogData {
  bool shown = false;
  float left = 0, top = 0, witdth = 0, height = 0;
  // The animation the guide plays while the step is shown.
  std::string WuboIdle;

  bool operator==(const TWuboDialogData&) const = default;
};

struct TWuboHighlightData {
  bool IsCircle = false;
  float CenterX = 0, CenterY = 0, Diameter = 0;
  float left = 0, top = 0, witdth = 0, height = 0;
  float pulse = 0;

  bool operator==(const TWuboHighlightData&) const = default;
};

struct TWuboHintData {
  std::string HintText, HintStyle;
  float left = 0, top = 0, witdth = 0, height = 0;

  bool operator==(const TWuboHintData&) const = default;
};

// One instruction step of the tour.
struct TWuboStep {
  int id = 0;
  std::string note;  // the author's label, never shown
  uint8_t VisualElements = 0;  // TWuboElement bits
  TWuboDialogData Dialog;
  std::string DialogText;  // HTML
  TWuboHighlightData HighLight;
  TWuboHintData Hint;
  // Above 0: the width (height) of the area that negative positions are measured against.
  int MaxX = 0, MaxY = 0;

  bool Has(TWuboElement Element) const { return (VisualElements & static_cast<uint8_t>(Element)) != 0; }

  bool operator==(const TWuboStep&) const = default;
};

// When a chapter may start (applied by TWuboStateRecord).
struct TWuboChapterTrigger {
  // Bits over the usage-event numbers of the main pages; 0 means any page.
  uint64_t RequiredActivePageMask = 0;
  // Despite its name one usage-event number: the sub-tab that must be active; 0 means any.
  uint64_t RequiredActiveTabMask = 0;
  uint64_t RequiredEventMask = 0;
  uint64_t BlockingEventMask = 0;
  // Each line names a chapter by id, optionally followed by a blank and any text ("4 Main Interactions").
  std::vector<std::string> RequiredChapters;
  bool TriggerAutoStart = false;
  bool TriggerAutoStartIfNext = false;
  float AutoStartDelay = 0;  // kept and written back, not used

  bool operator==(const TWuboChapterTrigger&) const = default;
};

struct TWuboChapter {
  int id = 0;
  std::string Name;  // the chapter's key in the tour state file
  std::string Title, Description;
  TWuboChapterTrigger Trigger;
  // Steps of the owning tutorial (not owned), ascending by id.
  std::vector<const TWuboStep*> InstructionSteps;
  int NextChapter = 0;  // 0: none
};

}  // namespace quillon
