/*
 * Parses the tour's JSON text once, in the constructor, into lists of poses, transitions,
 * animations, steps and chapters; the lookups at the end then search those lists. The small
 * readers turn a missing or wrongly typed value into a default, and those for ints and singles
 * also report a number out of range. Everything reported collects in one error text while reading
 * goes on. Poses, transitions, animations and steps are sorted, chapters stay in file order. Steps
 * must be read and sorted before the chapters, because a chapter holds plain pointers to steps
 * that the tutorial owns.
 */
#include "demo/tour/TWuboTutorial.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <QPainterPath>
#include <QString>

#include <nlohmann/json.hpp>

#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

using Json = nlohmann::json;

// Folds plain ASCII only and ignores the locale, so the bytes of UTF-8 letters beyond ASCII pass
// through unchanged and the sort order is the same on every machine.
char FoldWuboLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A missing value or one of another kind reads as the default.
std::string TextOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes integers and fractions alike, so a single written without a decimal point, such as 3,
// still reads back.
double NumberOf(const Json& object, const char* key, double fallback = 0) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// A whole number that fits an int (a fraction is cut toward zero); one outside the int's range
// reads as 0 with a line in `errors`.
int IntOf(const Json& object, const char* key, std::string& errors) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0;
  constexpr int64_t lowest = std::numeric_limits<int>::min();
  constexpr int64_t highest = std::numeric_limits<int>::max();
  // The unsigned case must come first: the library also answers true to is_number_integer for
  // unsigned numbers, and a value above the int64 range would wrap in the signed branch.
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() <= static_cast<uint64_t>(highest)) return static_cast<int>(it->get<uint64_t>());
  } else if (it->is_number_integer()) {
    const int64_t value = it->get<int64_t>();
    if (value >= lowest && value <= highest) return static_cast<int>(value);
  } else {
    // Cut toward zero, so anything above lowest - 1 and below highest + 1 fits.
    const double value = it->get<double>();
    // Both bounds are exact in a double. 2147483647.9 is cut to 2147483647 and accepted, while
    // 2147483648.0 is refused; casting it would be undefined behaviour.
    if (value > static_cast<double>(lowest) - 1 && value < static_cast<double>(highest) + 1) return static_cast<int>(value);
  }
  errors += std::string("Value of ") + key + " out of range: " + it->dump() + "\n";
  return 0;
}

// A number that a single holds (finite, at most FLT_MAX in size, or as large as FLT_MAX written with
// the 15 digits of the written definition, which rounds it up); any other reads as 0 with a line in
// `errors`, so the written definition says what was read.
float SingleOf(const Json& object, const char* key, std::string& errors) {
  constexpr double largestWritten = 3.40282346638529e+38;
  constexpr double largest = std::numeric_limits<float>::max();
  const double value = NumberOf(object, key);
  if (std::isfinite(value) && std::abs(value) <= largestWritten) return static_cast<float>(std::clamp(value, -largest, largest));
  // The find cannot fail here: a missing or non-numeric value came back from NumberOf as 0, which
  // passes the test above.
  errors += std::string("Value of ") + key + " out of range: " + object.find(key)->dump() + "\n";
  return 0;
}

// Keeps all 64 bits. A negative number is taken as its bit pattern, so -1 sets every bit; a
// fraction or a number written as text gives 0 without a message.
uint64_t MaskOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return 0;
  return it->is_number_unsigned() ? it->get<uint64_t>() : static_cast<uint64_t>(it->get<int64_t>());
}

// Only a JSON true counts; the number 1 or the text "true" reads as false.
bool BoolOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Gives a reference, not a copy: either into the parsed document, valid only while that lives, or
// to a shared empty object, so callers can read on through a missing group and get defaults.
const Json& ObjectOf(const Json& object, const char* key) {
  static const Json empty = Json::object();
  const auto it = object.find(key);
  return it != object.end() && it->is_object() ? *it : empty;
}

const Json& ArrayOf(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

// Splits at CR LF, a lone CR or a lone LF. Empty lines in between are kept, but a final break adds
// no extra line: "a\r\n\r\nb" gives "a", "" and "b", and "a\r\n" gives just "a".
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // Swallows the LF of a CR LF pair, which would otherwise count as a second, empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TWuboStep ReadStep(const Json& object, std::string& errors) {
  TWuboStep step;
  step.id = IntOf(object, "id", errors);
  step.note = TextOf(object, "note");
  // Keeps the lowest three bits, so the result always fits the byte: 9 becomes 1.
  step.VisualElements = static_cast<uint8_t>(IntOf(object, "VisualElements", errors) & 7);
  step.MaxX = IntOf(object, "MaxX", errors);
  step.MaxY = IntOf(object, "MaxY", errors);
  const auto single = [&errors](const Json& o, const char* key) { return SingleOf(o, key, errors); };
  const Json& dialog = ObjectOf(object, "Dialog");
  step.Dialog.shown = BoolOf(dialog, "shown");
  step.Dialog.left = single(dialog, "left");
  step.Dialog.top = single(dialog, "top");
  step.Dialog.witdth = single(dialog, "witdth");
  step.Dialog.height = single(dialog, "height");
  step.Dialog.WuboIdle = TextOf(dialog, "WuboIdle");
  // The text is stored inside the "Dialog" object of the JSON but kept on the step itself;
  // StepJson puts it back in the same place.
  step.DialogText = TextOf(dialog, "DialogText");
  const Json& highlight = ObjectOf(object, "HighLight");
  step.HighLight.IsCircle = BoolOf(highlight, "IsCircle");
  step.HighLight.CenterX = single(highlight, "CenterX");
  step.HighLight.CenterY = single(highlight, "CenterY");
  step.HighLight.Diameter = single(highlight, "Diameter");
  step.HighLight.left = single(highlight, "left");
  step.HighLight.top = single(highlight, "top");
  step.HighLight.witdth = single(highlight, "witdth");
  step.HighLight.height = single(highlight, "height");
  step.HighLight.pulse = single(highlight, "pulse");
  const Json& hint = ObjectOf(object, "Hint");
  step.Hint.HintText = TextOf(hint, "HintText");
  step.Hint.HintStyle = TextOf(hint, "HintStyle");
  step.Hint.left = single(hint, "left");
  step.Hint.top = single(hint, "top");
  step.Hint.witdth = single(hint, "witdth");
  step.Hint.height = single(hint, "height");
  return step;
}

}  // namespace

// Compares byte by byte as unsigned values, so bytes above 127 sort after ASCII whatever the
// signedness of char. When one name is the start of the other, the shorter comes first. Folding
// goes to upper case, which places "_" (95) after the letters: "ab" sorts before "a_". Changing
// the direction of the fold would change the order of the lists.
int CompareWuboNames(std::string_view A, std::string_view B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(FoldWuboLetter(A[i]));
    const auto b = static_cast<unsigned char>(FoldWuboLetter(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

// Drops comment lines and joins the rest with a space before each, so that a number ending one
// line does not run into the next. The markers count only at the very start of a line; an indented
// one stays in the data.
std::string TWuboPose::GetPathData() const {
  std::string data;
  for (const std::string& line : LinesOf(Path)) {
    if (line.starts_with("//") || line.starts_with("--")) continue;
    data += ' ';
    data += line;
  }
  return data;
}

// Returns 0 both for data that does not parse and for a path without elements; the constructor
// reports either as a failed parse.
int TWuboTutorial::CountPosePoints(const TWuboPose& Pose) {
  const TSvgPathParseResult parsed = ParseSvgPathData(QString::fromStdString(Pose.GetPathData()));
  if (!parsed.Ok()) return 0;
  return parsed.Path.elementCount();
}

TWuboTutorial::TWuboTutorial(std::string_view DefinitionText) {
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // either, so the one test below covers both cases.
  const Json doc = Json::parse(DefinitionText, nullptr, false);
  if (!doc.is_object()) {
    errorMsg_ = "The tour definition is not a JSON object\n";
    return;
  }

  for (const Json& element : ArrayOf(doc, "Poses")) {
    const auto name = element.is_object() ? element.find("Name") : element.end();
    const auto path = element.is_object() ? element.find("Path") : element.end();
    // The tests run left to right: the iterators may be dereferenced only once the element is
    // known to be an object and both keys were found.
    if (!element.is_object() || name == element.end() || path == element.end() || !name->is_string() ||
        !path->is_string()) {
      errorMsg_ += "Failed to read pose\n";
      continue;
    }
    // The pose is stored before its path is checked, so one with a bad path stays in the list and
    // can still be found by name.
    poses_.push_back(TWuboPose{name->get<std::string>(), path->get<std::string>()});
    const int count = CountPosePoints(poses_.back());
    if (count == 0) {
      errorMsg_ += "Pose " + poses_.back().Name + ": parse failed!\n";
    } else if (posePointCount_ == 0) {
      // The first pose that parses, in file order, sets the count the later ones are measured
      // against. Counts of 0, 13, 13 and 10 give a parse message for the first, 13 as the
      // reference and a mismatch message for the last. This has to happen before the sort below,
      // which would change which pose comes first.
      posePointCount_ = count;
    } else if (count != posePointCount_) {
      errorMsg_ += "Pose " + poses_.back().Name + " point count mismatch: Cnt = " + std::to_string(count) + "\n";
    }
  }

  for (const Json& element : ArrayOf(doc, "Transitions")) {
    const auto name = element.is_object() ? element.find("Name") : element.end();
    if (!element.is_object() || name == element.end() || !name->is_string()) {
      errorMsg_ += "Failed to read Transition\n";
      continue;
    }
    TWuboTransition transition{name->get<std::string>(), {}};
    for (const Json& frame : ArrayOf(element, "Steps")) {
      // A frame without "ToPose" is dropped silently; one whose "ToPose" is not text is kept with
      // an empty name.
      if (!frame.is_object() || !frame.contains("ToPose")) continue;
      TWuboTransitionStep step;
      step.ToPose = TextOf(frame, "ToPose");
      // A missing time means 1, the end of the range, not 0; 1.5 is clamped to 1.
      step.RelativeTime = static_cast<float>(std::clamp(NumberOf(frame, "RelativeTime", 1.0), 0.0, 1.0));
      step.Easing = static_cast<TWuboEasing>(std::clamp(IntOf(frame, "Easing", errorMsg_), 0, 4));
      transition.Steps.push_back(std::move(step));
    }
    transitions_.push_back(std::move(transition));
  }
  // The sorts are stable, so names that differ only in case keep their file order. Sorting moves
  // the elements, hence it must be over before any pointer into these lists is handed out.
  const auto byName = [](const auto& a, const auto& b) { return CompareWuboNames(a.Name, b.Name) < 0; };
  std::stable_sort(poses_.begin(), poses_.end(), byName);
  std::stable_sort(transitions_.begin(), transitions_.end(), byName);

  for (const Json& element : ArrayOf(doc, "Animations")) {
    if (!element.is_object()) continue;
    TWuboAnimation animation{TextOf(element, "Name"), {}};
    // An entry that is not an object becomes an empty name instead of being dropped, so the
    // entries after it keep their positions.
    for (const Json& entry : ArrayOf(element, "Transitions"))
      animation.Transitions.push_back(entry.is_object() ? TextOf(entry, "Transition") : std::string());
    animations_.push_back(std::move(animation));
  }
  std::stable_sort(animations_.begin(), animations_.end(), byName);

  for (const Json& element : ArrayOf(doc, "InstructionSteps")) {
    // Each step gets its own heap allocation, so the sort below moves only the owning pointers and
    // a step's address stays fixed for the chapters that point to it.
    if (element.is_object()) steps_.push_back(std::make_unique<TWuboStep>(ReadStep(element, errorMsg_)));
  }
  std::stable_sort(steps_.begin(), steps_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });

  for (const Json& element : ArrayOf(doc, "Chapters")) {
    if (!element.is_object()) continue;
    // The state file keeps a chapter's progress under its name: a chapter without one could never
    // be resumed or completed.
    if (TextOf(element, "Name").empty()) {
      errorMsg_ += "Chapter without a name skipped\n";
      continue;
    }
    auto chapter = std::make_unique<TWuboChapter>();
    chapter->id = IntOf(element, "id", errorMsg_);
    chapter->Name = TextOf(element, "Name");
    chapter->Title = TextOf(element, "Title");
    chapter->Description = TextOf(element, "Description");
    chapter->NextChapter = IntOf(element, "NextChapter", errorMsg_);
    TWuboChapterTrigger& trigger = chapter->Trigger;
    trigger.RequiredActivePageMask = MaskOf(element, "RequiredActivePageMask");
    trigger.RequiredActiveTabMask = MaskOf(element, "RequiredActiveTabMask");
    trigger.RequiredEventMask = MaskOf(element, "RequiredEventMask");
    trigger.BlockingEventMask = MaskOf(element, "BlockingEventMask");
    // The required chapters come as one text with a name on each line, not as a JSON array.
    trigger.RequiredChapters = LinesOf(TextOf(element, "RequiredChapters"));
    trigger.TriggerAutoStart = BoolOf(element, "TriggerAutoStart");
    trigger.TriggerAutoStartIfNext = BoolOf(element, "TriggerAutoStartIfNext");
    trigger.AutoStartDelay = SingleOf(element, "AutoStartDelay", errorMsg_);
    for (const Json& reference : ArrayOf(element, "InstructionSteps")) {
      const int id = reference.is_object() ? IntOf(reference, "id", errorMsg_) : 0;
      // A missing or unreadable id reads as 0, so a step with an id below 1 can never be
      // referenced by a chapter.
      if (id < 1) continue;
      const auto found = std::find_if(steps_.begin(), steps_.end(), [id](const auto& s) { return s->id == id; });
      // An id that no step has is left out without a message. Where several steps share an id, the
      // first in file order is taken.
      if (found != steps_.end()) chapter->InstructionSteps.push_back(found->get());
    }
    // A chapter's steps run by id, not in the order listed: references to 12, 3 and 7 are stored
    // as 3, 7, 12.
    std::stable_sort(chapter->InstructionSteps.begin(), chapter->InstructionSteps.end(),
                     [](const TWuboStep* a, const TWuboStep* b) { return a->id < b->id; });
    chapters_.push_back(std::move(chapter));
  }
}

// Unlike the sort order, the match is exact: "wave" and "Wave" are two different poses here. The
// search is linear and does not depend on the sorting.
const TWuboPose* TWuboTutorial::GetPoseByName(std::string_view Name) const {
  for (const TWuboPose& pose : poses_)
    if (pose.Name == Name) return &pose;
  return nullptr;
}

const TWuboTransition* TWuboTutorial::GetTransitionByName(std::string_view Name) const {
  for (const TWuboTransition& transition : transitions_)
    if (transition.Name == Name) return &transition;
  return nullptr;
}

const TWuboAnimation* TWuboTutorial::GetAnimationByName(std::string_view Name) const {
  for (const TWuboAnimation& animation : animations_)
    if (animation.Name == Name) return &animation;
  return nullptr;
}

// Ids are not checked for duplicates while reading; the earliest chapter in the file wins.
const TWuboChapter* TWuboTutorial::GetChapterById(int Id) const {
  for (const auto& chapter : chapters_)
    if (chapter->id == Id) return chapter.get();
  return nullptr;
}

// Case is folded here, so "intro" finds "Intro". An empty name finds nothing, since chapters
// without a name were never stored.
const TWuboChapter* TWuboTutorial::GetChapterByName(std::string_view Name) const {
  for (const auto& chapter : chapters_)
    if (CompareWuboNames(chapter->Name, Name) == 0) return chapter.get();
  return nullptr;
}

}  // namespace quillon
