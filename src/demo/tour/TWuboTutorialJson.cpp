// Writing the tour definition back as JSON (TWuboTutorial::GetDef) and the small queries that hand
// its contents out. The text is pure ASCII so that the definition can be stored and compared as
// plain bytes: characters above 127 become \u escapes (surrogate pairs beyond the first plane),
// the slash is escaped, and a single is written as the decimal of its double value (0.3 as
// 0.300000011920929), which reads back to the same single.

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "demo/tour/TWuboTutorial.h"

namespace quillon {
namespace {

using DefJson = nlohmann::ordered_json;

// The mask limits the output to four hex digits, so the six characters and the terminating zero
// fit the eight-byte buffer.
void AppendUnicodeEscape(std::string& out, unsigned unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04X", unit & 0xFFFFu);
  out += buffer;
}

// Decodes one UTF-8 sequence at text[i] and advances i; a malformed sequence gives U+FFFD and
// consumes one byte.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  // The cast is needed because a plain char may be signed, which would spoil the comparisons and
  // shifts on bytes from 0x80 up.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // The count of leading one bits gives the sequence length and the remaining bits start the
  // value. For C3 A9 the lead leaves 3, and the second byte makes it (3 << 6) | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The text ends inside the sequence. Only the lead is consumed, and the bytes after it are then
  // decoded on their own.
  if (i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    // Stepping over the lead alone keeps a valid character that follows: C3 followed by "A" gives
    // U+FFFD and then "A".
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  // Four bytes can encode values up to 0x1FFFFF, but a surrogate pair reaches only 0x10FFFF, so
  // anything larger is replaced.
  return value > 0x10FFFF ? 0xFFFD : value;
}

// Writes keys and values alike, quotes included. The loop has no step of its own: NextCodePoint
// moves i on by at least one byte each time, which guarantees that it ends.
void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    switch (c) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'/': out += "\\/"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      default:
        if (c < 32 || (c > 127 && c <= 0xFFFF)) {
          AppendUnicodeEscape(out, static_cast<unsigned>(c));
        } else if (c > 0xFFFF) {
          // Splits a character beyond the first plane into two units of ten bits each. U+1F600
          // leaves 0xF600, which gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
          const char32_t v = c - 0x10000;
          AppendUnicodeEscape(out, static_cast<unsigned>(0xD800 + (v >> 10)));
          AppendUnicodeEscape(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Writes the value recursively and without white space. The library's own dump would leave the
// slash unescaped and write floats in its shortest form, so using it would change the bytes of the
// definition.
void AppendValue(std::string& out, const DefJson& value) {
  switch (value.type()) {
    case DefJson::value_t::object: {
      out += '{';
      bool first = true;
      // The ordered JSON type hands members out in the order they were inserted, so the order in
      // the functions below is the order in the text.
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        AppendValue(out, member);
      }
      out += '}';
      return;
    }
    case DefJson::value_t::array: {
      out += '[';
      bool first = true;
      for (const DefJson& element : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, element);
      }
      out += ']';
      return;
    }
    case DefJson::value_t::string: AppendString(out, value.get_ref<const std::string&>()); return;
    case DefJson::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case DefJson::value_t::number_integer: out += std::to_string(value.get<int64_t>()); return;
    // Needed apart from the signed case so that a mask with its top bit set is written as a
    // positive number.
    case DefJson::value_t::number_unsigned: out += std::to_string(value.get<uint64_t>()); return;
    case DefJson::value_t::number_float: {
      const double number = value.get<double>();
      char buffer[32];
      // JSON has no form for infinity or NaN, so those become 0. Fifteen digits are more than the
      // nine a single needs to survive the trip, and the longest result, 22 characters, fits the
      // buffer. A whole value comes out without a decimal point, 3 as "3".
      std::snprintf(buffer, sizeof buffer, "%.15g", std::isfinite(number) ? number : 0.0);
      out += buffer;
      return;
    }
    default: out += "null"; return;
  }
}

// A single as the JSON number of its double value.
DefJson Single(float value) { return static_cast<double>(value); }

// The counterpart of LinesOf in the reader. Every line gets a break, the last one too, so an empty
// last line survives: "a" and "" become "a\r\n\r\n", which splits into the same two lines.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The keys must match those ReadStep looks up letter for letter, "witdth" included; a key spelled
// differently would read back as 0, false or empty text without a message.
DefJson StepJson(const TWuboStep& step) {
  DefJson dialog = {{"shown", step.Dialog.shown},        {"left", Single(step.Dialog.left)},
                 {"top", Single(step.Dialog.top)},     {"witdth", Single(step.Dialog.witdth)},
                 {"height", Single(step.Dialog.height)}, {"WuboIdle", step.Dialog.WuboIdle},
                 {"DialogText", step.DialogText}};
  const TWuboHighlightData& h = step.HighLight;
  DefJson highlight = {{"IsCircle", h.IsCircle},       {"CenterX", Single(h.CenterX)}, {"CenterY", Single(h.CenterY)},
                    {"Diameter", Single(h.Diameter)}, {"left", Single(h.left)},       {"top", Single(h.top)},
                    {"witdth", Single(h.witdth)},     {"height", Single(h.height)},   {"pulse", Single(h.pulse)}};
  DefJson hint = {{"HintText", step.Hint.HintText}, {"HintStyle", step.Hint.HintStyle},
               {"left", Single(step.Hint.left)},  {"top", Single(step.Hint.top)},
               {"witdth", Single(step.Hint.witdth)}, {"height", Single(step.Hint.height)}};
  return {{"id", step.id},
          {"note", step.note},
          {"MaxX", step.MaxX},
          {"MaxY", step.MaxY},
          {"VisualElements", static_cast<int>(step.VisualElements)},
          {"Dialog", std::move(dialog)},
          {"HighLight", std::move(highlight)},
          {"Hint", std::move(hint)}};
}

DefJson ChapterJson(const TWuboChapter& chapter) {
  const TWuboChapterTrigger& t = chapter.Trigger;
  DefJson json = {{"id", chapter.id},
               {"Name", chapter.Name},
               {"Title", chapter.Title},
               {"Description", chapter.Description},
               {"NextChapter", chapter.NextChapter},
               {"RequiredActivePageMask", t.RequiredActivePageMask},
               {"RequiredActiveTabMask", t.RequiredActiveTabMask},
               {"RequiredEventMask", t.RequiredEventMask},
               {"BlockingEventMask", t.BlockingEventMask}};
  // An empty list leaves the key out, which reads back as an empty list.
  if (!t.RequiredChapters.empty()) json["RequiredChapters"] = JoinLines(t.RequiredChapters);
  json["TriggerAutoStart"] = t.TriggerAutoStart;
  json["TriggerAutoStartIfNext"] = t.TriggerAutoStartIfNext;
  json["AutoStartDelay"] = Single(t.AutoStartDelay);
  // Starting from an explicit array makes a chapter without steps come out as [] and not as null.
  DefJson steps = DefJson::array();
  // Only the id is written, because the steps themselves stand in the top-level list; the
  // constructor looks them up there again.
  for (const TWuboStep* step : chapter.InstructionSteps) steps.push_back({{"id", step->id}});
  json["InstructionSteps"] = std::move(steps);
  return json;
}

}  // namespace

// Builds the document from what was kept in memory, so entries the reader skipped do not appear
// and clamped values come out clamped. The sorted lists are written in sorted order, which the
// stable sorts of the next reading leave as it is.
std::string TWuboTutorial::GetDef() const {
  DefJson doc;
  DefJson poses = DefJson::array();
  for (const TWuboPose& pose : poses_) poses.push_back({{"Name", pose.Name}, {"Path", pose.Path}});
  doc["Poses"] = std::move(poses);

  DefJson transitions = DefJson::array();
  for (const TWuboTransition& transition : transitions_) {
    DefJson frames = DefJson::array();
    for (const TWuboTransitionStep& frame : transition.Steps)
      frames.push_back({{"ToPose", frame.ToPose},
                        {"RelativeTime", Single(frame.RelativeTime)},
                        {"Easing", static_cast<int>(frame.Easing)}});
    transitions.push_back({{"Name", transition.Name}, {"Steps", std::move(frames)}});
  }
  doc["Transitions"] = std::move(transitions);

  // The colour goes out as a plain unsigned number: the default 0xFF000000 is written as
  // 4278190080.
  doc["PoseCommon"] = {{"Stroke", poseCommon_.Stroke},
                       {"Fill", poseCommon_.Fill},
                       {"StrokeWidth", Single(poseCommon_.StrokeWidth)},
                       {"Color", poseCommon_.Color}};

  DefJson animations = DefJson::array();
  for (const TWuboAnimation& animation : animations_) {
    DefJson entries = DefJson::array();
    for (const std::string& entry : animation.Transitions) entries.push_back({{"Transition", entry}});
    animations.push_back({{"Name", animation.Name}, {"Transitions", std::move(entries)}});
  }
  doc["Animations"] = std::move(animations);

  DefJson steps = DefJson::array();
  for (const auto& step : steps_) steps.push_back(StepJson(*step));
  doc["InstructionSteps"] = std::move(steps);

  DefJson chapters = DefJson::array();
  for (const auto& chapter : chapters_) chapters.push_back(ChapterJson(*chapter));
  doc["Chapters"] = std::move(chapters);

  std::string text;
  AppendValue(text, doc);
  return text;
}

// With the default settings this gives a solid black pen of width 3 with round ends and joins, and
// no brush.
TWuboPaint TWuboTutorial::GetSkPaint() const {
  TWuboPaint paint;
  // fromRgba keeps the alpha in the top byte; fromRgb would ignore it and give an opaque colour.
  const QColor color = QColor::fromRgba(poseCommon_.Color);
  if (poseCommon_.Stroke) {
    paint.Pen = QPen(color, poseCommon_.StrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  } else {
    // Has to be set explicitly, since a default-made QPen draws a solid line of width 1.
    paint.Pen = QPen(Qt::NoPen);
  }
  // Only the stroke-and-fill and the fill-only styles fill; stroke without fill leaves the inside.
  paint.Brush = poseCommon_.Fill || !poseCommon_.Stroke ? QBrush(color) : QBrush(Qt::NoBrush);
  return paint;
}

std::vector<std::string> TWuboTutorial::GetPoseNames() const {
  std::vector<std::string> names;
  AddPoseNames(names);
  return names;
}

// Appends without clearing, so names the caller already has in the list stay in front.
void TWuboTutorial::AddPoseNames(std::vector<std::string>& Names) const {
  for (const TWuboPose& pose : poses_) Names.push_back(pose.Name);
}

}  // namespace quillon
