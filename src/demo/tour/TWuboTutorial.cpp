#include "demo/tour/TWuboTutorial.h"

#include <algorithm>
#include <cctype>

#include <QPainterPath>
#include <QString>

#include <nlohmann/json.hpp>

#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

using Json = nlohmann::json;

char FoldWuboLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A missing value or one of another kind reads as the default.
std::string TextOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double NumberOf(const Json& object, const char* key, double fallback = 0) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

int IntOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0;
  if (it->is_number_float()) return static_cast<int>(it->get<double>());
  return static_cast<int>(it->get<int64_t>());
}

uint64_t MaskOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return 0;
  return it->is_number_unsigned() ? it->get<uint64_t>() : static_cast<uint64_t>(it->get<int64_t>());
}

bool BoolOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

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

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TWuboStep ReadStep(const Json& object) {
  TWuboStep step;
  step.id = IntOf(object, "id");
  step.note = TextOf(object, "note");
  step.VisualElements = static_cast<uint8_t>(IntOf(object, "VisualElements") & 7);
  step.MaxX = IntOf(object, "MaxX");
  step.MaxY = IntOf(object, "MaxY");
  const auto single = [](const Json& o, const char* key) { return static_cast<float>(NumberOf(o, key)); };
  const Json& dialog = ObjectOf(object, "Dialog");
  step.Dialog.shown = BoolOf(dialog, "shown");
  step.Dialog.left = single(dialog, "left");
  step.Dialog.top = single(dialog, "top");
  step.Dialog.witdth = single(dialog, "witdth");
  step.Dialog.height = single(dialog, "height");
  step.Dialog.WuboIdle = TextOf(dialog, "WuboIdle");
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

std::string TWuboPose::GetPathData() const {
  std::string data;
  for (const std::string& line : LinesOf(Path)) {
    if (line.starts_with("//") || line.starts_with("--")) continue;
    data += ' ';
    data += line;
  }
  return data;
}

int TWuboTutorial::CountPosePoints(const TWuboPose& Pose) {
  const TSvgPathParseResult parsed = ParseSvgPathData(QString::fromStdString(Pose.GetPathData()));
  if (!parsed.Ok()) return 0;
  return parsed.Path.elementCount();
}

TWuboTutorial::TWuboTutorial(std::string_view DefinitionText) {
  const Json doc = Json::parse(DefinitionText, nullptr, false);
  if (!doc.is_object()) {
    errorMsg_ = "The tour definition is not a JSON object\n";
    return;
  }

  for (const Json& element : ArrayOf(doc, "Poses")) {
    const auto name = element.is_object() ? element.find("Name") : element.end();
    const auto path = element.is_object() ? element.find("Path") : element.end();
    if (!element.is_object() || name == element.end() || path == element.end() || !name->is_string() ||
        !path->is_string()) {
      errorMsg_ += "Failed to read pose\n";
      continue;
    }
    poses_.push_back(TWuboPose{name->get<std::string>(), path->get<std::string>()});
    const int count = CountPosePoints(poses_.back());
    if (count == 0) {
      errorMsg_ += "Pose " + poses_.back().Name + ": parse failed!\n";
    } else if (posePointCount_ == 0) {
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
      if (!frame.is_object() || !frame.contains("ToPose")) continue;
      TWuboTransitionStep step;
      step.ToPose = TextOf(frame, "ToPose");
      step.RelativeTime = static_cast<float>(std::clamp(NumberOf(frame, "RelativeTime", 1.0), 0.0, 1.0));
      step.Easing = static_cast<TWuboEasing>(std::clamp(IntOf(frame, "Easing"), 0, 4));
      transition.Steps.push_back(std::move(step));
    }
    transitions_.push_back(std::move(transition));
  }
  const auto byName = [](const auto& a, const auto& b) { return CompareWuboNames(a.Name, b.Name) < 0; };
  std::stable_sort(poses_.begin(), poses_.end(), byName);
  std::stable_sort(transitions_.begin(), transitions_.end(), byName);

  for (const Json& element : ArrayOf(doc, "Animations")) {
    if (!element.is_object()) continue;
    TWuboAnimation animation{TextOf(element, "Name"), {}};
    for (const Json& entry : ArrayOf(element, "Transitions"))
      animation.Transitions.push_back(entry.is_object() ? TextOf(entry, "Transition") : std::string());
    animations_.push_back(std::move(animation));
  }
  std::stable_sort(animations_.begin(), animations_.end(), byName);

  for (const Json& element : ArrayOf(doc, "InstructionSteps")) {
    if (element.is_object()) steps_.push_back(std::make_unique<TWuboStep>(ReadStep(element)));
  }
  std::stable_sort(steps_.begin(), steps_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });

  for (const Json& element : ArrayOf(doc, "Chapters")) {
    if (!element.is_object()) continue;
    auto chapter = std::make_unique<TWuboChapter>();
    chapter->id = IntOf(element, "id");
    chapter->Name = TextOf(element, "Name");
    chapter->Title = TextOf(element, "Title");
    chapter->Description = TextOf(element, "Description");
    chapter->NextChapter = IntOf(element, "NextChapter");
    TWuboChapterTrigger& trigger = chapter->Trigger;
    trigger.RequiredActivePageMask = MaskOf(element, "RequiredActivePageMask");
    trigger.RequiredActiveTabMask = MaskOf(element, "RequiredActiveTabMask");
    trigger.RequiredEventMask = MaskOf(element, "RequiredEventMask");
    trigger.BlockingEventMask = MaskOf(element, "BlockingEventMask");
    trigger.RequiredChapters = LinesOf(TextOf(element, "RequiredChapters"));
    trigger.TriggerAutoStart = BoolOf(element, "TriggerAutoStart");
    trigger.TriggerAutoStartIfNext = BoolOf(element, "TriggerAutoStartIfNext");
    trigger.AutoStartDelay = static_cast<float>(NumberOf(element, "AutoStartDelay"));
    for (const Json& reference : ArrayOf(element, "InstructionSteps")) {
      const int id = reference.is_object() ? IntOf(reference, "id") : 0;
      if (id < 1) continue;
      const auto found = std::find_if(steps_.begin(), steps_.end(), [id](const auto& s) { return s->id == id; });
      if (found != steps_.end()) chapter->InstructionSteps.push_back(found->get());
    }
    std::stable_sort(chapter->InstructionSteps.begin(), chapter->InstructionSteps.end(),
                     [](const TWuboStep* a, const TWuboStep* b) { return a->id < b->id; });
    chapters_.push_back(std::move(chapter));
  }
}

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

const TWuboChapter* TWuboTutorial::GetChapterById(int Id) const {
  for (const auto& chapter : chapters_)
    if (chapter->id == Id) return chapter.get();
  return nullptr;
}

const TWuboChapter* TWuboTutorial::GetChapterByName(std::string_view Name) const {
  for (const auto& chapter : chapters_)
    if (CompareWuboNames(chapter->Name, Name) == 0) return chapter.get();
  return nullptr;
}

}  // namespace quillon
