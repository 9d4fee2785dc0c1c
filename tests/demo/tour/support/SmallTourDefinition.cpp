/*
 * Builds the JSON text of a small animated guide tour from constant tables, so that tests have a
 * definition whose content they can predict. SmallTourDefinition walks the pose, transition,
 * animation and chapter tables in turn and adds a top-level array for each, plus one for the
 * instruction steps that the chapter rows bring along. The two public functions are tied together
 * by a pose's place in kPoseNames: PosePath draws the figure at ten times that place, and
 * SmallTourPoseFirstPoint works out the same number for comparison. The tables are constant, so
 * repeated calls give the same text.
 */
#include "SmallTourDefinition.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillon::test {
namespace {

using Json = nlohmann::ordered_json;

// The order matters: a pose's index decides where its figure lies, so i_eye at index 5 starts at x
// = 50. Inserting a name shifts the poses after it. Frames in kTransitions refer to poses by name,
// so a pose used there has to be listed here.
const std::vector<std::string> kPoseNames = {
    "i_bf1", "i_bf2", "i_bf3", "i_bf4", "i_bf5", "i_eye", "i_eye_cl", "i_eye_cr", "i_eye_e", "i_eye_exploded",
    "i_eye_F", "i_eye_hiding", "i_eye_hiding2", "i_eye_hiding3", "i_eye_jump", "i_eye_jumpF", "i_eye_move_L",
    "i_eye_move_r", "i_eye_nw", "i_eye_sad", "i_eye_se", "i_eye_semiclosed", "i_eye_semiclosed_se", "i_eye_stop_r",
    "i_eye_sw", "i_eye_wl", "i_eye_wr", "i_normal", "i_normal_high", "i_normal_juggle"};

// One key frame. Within a row of kTransitions the times start at 0, rise, and stay at or below 1.
struct Frame {
  const char* pose;
  double time;
  int easing;  // 0 linear, 1 sine, 2 cubic in, 3 cubic out
};

struct TransitionRow {
  const char* name;
  std::vector<Frame> frames;
};

// Two neighbouring frames with the same pose hold it: Activate keeps i_eye_move_r from 0.3 to 0.8.
// The last frame need not lie at 1; break ends at 0.75.
const std::vector<TransitionRow> kTransitions = {
    {"Activate", {{"i_eye", 0, 0}, {"i_eye_move_r", 0.3, 0}, {"i_eye_move_r", 0.8, 0}, {"i_eye", 1, 0}}},
    {"blink", {{"i_eye", 0, 0}, {"i_eye_semiclosed", 0.2, 0}, {"i_eye", 0.5, 0}, {"i_eye", 1, 0}}},
    {"break", {{"i_normal", 0, 0}, {"i_bf1", 0.1, 2}, {"i_bf2", 0.2, 0}, {"i_bf3", 0.3, 0}, {"i_bf4", 0.7, 0}, {"i_bf5", 0.75, 0}}},
    {"explode", {{"i_eye", 0, 0}, {"i_eye_exploded", 0.1, 1}, {"i_eye", 0.75, 1}}},
    {"go_r", {{"i_eye", 0, 0}, {"i_eye_move_r", 0.3, 1}, {"i_eye_move_r", 0.6, 0}, {"i_eye_e", 0.9, 2}}},
    {"Hide", {{"i_eye", 0, 0}, {"i_eye_se", 0.1, 0}, {"i_eye_se", 0.5, 0}, {"i_eye_hiding", 0.7, 0}, {"i_eye_hiding2", 0.85, 0}, {"i_eye_hiding3", 1, 0}}},
    {"i_bump", {{"i_normal", 0, 0}, {"i_normal_high", 0.5, 3}, {"i_normal", 1, 2}}},
    {"i_juggle", {{"i_normal", 0, 0}, {"i_normal_juggle", 0.5, 3}, {"i_normal", 1, 2}}},
    {"jump", {{"i_eye", 0, 0}, {"i_eye_jump", 0.45, 3}, {"i_eye", 0.9, 2}}},
    {"jump_bf", {{"i_eye", 0, 2}, {"i_eye_jumpF", 0.25, 3}, {"i_eye_F", 0.5, 2}, {"i_eye_jumpF", 0.75, 3}, {"i_eye", 1, 0}}},
    {"look", {{"i_eye", 0, 0}, {"i_eye_sw", 0.1, 0}, {"i_eye_sw", 0.5, 0}, {"i_eye_nw", 0.7, 0}, {"i_eye_sw", 0.8, 0}, {"i_eye", 1, 0}}},
    {"Return", {{"i_eye", 0, 0}, {"i_eye_move_L", 0.3, 0}, {"i_eye_move_L", 0.5, 0}, {"i_normal", 0.9, 0}, {"i_normal", 1, 0}}},
    {"shy", {{"i_eye", 0, 0}, {"i_eye_se", 0.4, 0}, {"i_eye_semiclosed_se", 0.6, 0}, {"i_eye_semiclosed", 0.65, 0}, {"i_eye", 0.9, 0}}},
    {"snake", {{"i_eye_cl", 0, 1}, {"i_eye_cr", 0.5, 1}, {"i_eye_cl", 1, 1}}},
    {"stop_r", {{"i_eye_e", 0, 0}, {"i_eye_stop_r", 0.5, 1}, {"i_eye", 1, 1}}},
    {"wakeup", {{"i_normal", 0, 0}, {"i_eye", 0.5, 0}, {"i_eye_semiclosed", 0.6, 0}, {"i_eye", 0.7, 0}}},
    {"wiggle", {{"i_eye_wr", 0, 1}, {"i_eye_wl", 0.5, 1}, {"i_eye_wr", 1, 1}}},
    {"wiggle_end", {{"i_eye_wr", 0, 1}, {"i_eye", 0.5, 1}, {"i_eye", 1, 0}}},
    {"wiggle_start", {{"i_eye", 0, 0}, {"i_eye", 0.5, 1}, {"i_eye_wr", 1, 1}}},
};

// Entries go out in this order, repeats included, without a lookup in kTransitions. The closing
// "8" and "11" match no row there.
const std::vector<std::pair<const char*, std::vector<const char*>>> kAnimations = {
    {"DialogDefault", {"blink", "", "", "", "shy", "blink", "", "", "", "look", "", "", "", "", "", "blink", "blink", "", "", ""}},
    {"Wave", {"i_bump", "i_bump", "i_bump", "i_juggle", "i_juggle", "i_juggle", "wakeup", "blink", "jump", "jump", "jump",
              "wiggle_start", "wiggle", "wiggle", "wiggle", "wiggle_end", "shy", "", "snake", "snake", "snake", "look",
              "explode", "blink", "8"}},
    {"Welcome", {"blink", "jump", "jump", "jump", "", "blink", "snake", "snake", "snake", "blink", "", "shy", "blink", "",
                 "", "blink", "", "", "blink", "", "look", "", "11"}},
};

// Bits 6 to 13 set (16384 - 64 = 16320), the same range that the Page() calls in the chapter table
// cover.
constexpr uint64_t kAnyMainPage = 16320;
// The 1 is widened before the shift, so events up to 63 are valid; Page(9) gives 512.
uint64_t Page(int event) { return uint64_t{1} << event; }

// required holds one chapter per line, each line starting with the chapter's id and ended by a
// newline; steps holds the ids of the instruction steps the chapter brings along.
struct ChapterRow {
  int id;
  const char* name;
  const char* title;
  uint64_t pages;
  int tab;
  int next;
  const char* required;
  bool autoStart;
  bool ifNext;
  std::vector<int> steps;
};

// The shipped chapter table with fewer steps per chapter.
std::vector<ChapterRow> Chapters() {
  // Step ids must stay unique across rows, because each mention of an id writes a step of its own.
  // Chapters 1 to 17 name the following id as next, 18 names 0, which is no chapter here, and 19
  // leads to 14.
  return {
      {1, "Welcome", "Welcome!", kAnyMainPage, 0, 2, "", true, false, {101}},
      {2, "Navigation", "Navigation", kAnyMainPage, 0, 3, "", false, false, {102, 104, 122}},
      {3, "Zephra 1", "Project Plans", Page(9), 0, 4, "2\n", false, true, {201, 202}},
      {4, "Main Interactions", "Main Interactions", Page(8) | Page(9) | Page(10) | Page(11), 0, 5, "2\n", false, false, {250, 252}},
      {5, "Zephra 2", "Project Creation", Page(9), 0, 6, "4\n", false, false, {258}},
      {6, "Zephra 3", "More on Project plans", Page(9), 0, 7, "5\n", false, false, {282}},
      {7, "Lumio 1", "Lumio timeline view", Page(10), 0, 8, "4 Main Interactions\n", false, true, {300}},
      {8, "Lumio2", "Timeline symbols", Page(10), 0, 9, "7\n", false, false, {320}},
      {9, "Priolist", "Milestone Priority List", Page(11), 0, 10, "4\n", false, true, {400, 402}},
      {10, "Priolist Availability", "The Availability Tab", Page(11), 27, 11, "", false, true, {410, 412}},
      {11, "Work Schedule", "Work Schedule", Page(8), 0, 12, "", false, true, {500}},
      {12, "Report Time", "Report Time", Page(7), 14, 13, "", false, true, {600}},
      {13, "Time Report Details", "Time Report Details", Page(7), 14, 14, "12 Report Time\n", false, false, {622}},
      {14, "Home", "Home", Page(6), 0, 15, "1\n2\n4\n", false, true, {700}},
      {15, "Reports", "Reports", Page(12), 41, 16, "", false, true, {800}},
      {16, "Follow Up", "Follow Up", Page(12), 42, 17, "", false, true, {820}},
      {17, "Explore", "Explore Data", Page(12), 45, 18, "", false, true, {850}},
      {18, "Settings", "Settings", Page(13), 0, 0, "", false, true, {900}},
      {19, "Update Activity Status", "Update Activity Status", Page(7), 15, 14, "", true, false, {650, 652}},
  };
}

// One simple figure: a closed outline, a lid curve and a closed pupil; pose i is moved by 10·i.
std::string PosePath(size_t index) {
  const double x = 10.0 * static_cast<double>(index);
  auto n = [](double v) { return std::to_string(v); };
  // The first M point must stay (x, 0), because SmallTourPoseFirstPoint promises exactly that. For
  // i_eye the outline runs from 50,0 to 60,0 to 60,40 and closes; the lid and pupil lie above it
  // at negative y.
  return "--i--\r\nM" + n(x) + ",0 L" + n(x + 10) + ",0 L" + n(x + 10) + ",40 Z\r\n//eye\r\nM" + n(x) + ",-10 C" +
         n(x + 2) + ",-12 " + n(x + 6) + ",-12 " + n(x + 8) + ",-10\r\n//pupill\r\nM" + n(x + 3) + ",-8 L" +
         n(x + 4) + ",-9 L" + n(x + 5) + ",-8 Z\r\n";
}

}  // namespace

QPointF SmallTourPoseFirstPoint(const std::string& PoseName) {
  // A name that is not in the list raises no error: the search stops at the end and yields (300,
  // 0), one place past the last of the 30 poses.
  const auto found = std::find(kPoseNames.begin(), kPoseNames.end(), PoseName);
  return QPointF(10.0 * static_cast<double>(std::distance(kPoseNames.begin(), found)), 0);
}

std::string SmallTourDefinition() {
  // ordered_json keeps the keys in the order they are added, so the text follows the assignments
  // below instead of being sorted by name.
  Json doc = Json::object();
  // An explicit array is written as [] even when nothing is added; a default Json would be null.
  Json poses = Json::array();
  for (size_t i = 0; i < kPoseNames.size(); ++i) poses.push_back({{"Name", kPoseNames[i]}, {"Path", PosePath(i)}});
  doc["Poses"] = poses;
  Json transitions = Json::array();
  for (const TransitionRow& row : kTransitions) {
    Json steps = Json::array();
    for (const Frame& f : row.frames) steps.push_back({{"ToPose", f.pose}, {"RelativeTime", f.time}, {"Easing", f.easing}});
    transitions.push_back({{"Name", row.name}, {"Steps", steps}});
  }
  doc["Transitions"] = transitions;
  Json animations = Json::array();
  for (const auto& [name, entries] : kAnimations) {
    Json list = Json::array();
    for (const char* entry : entries) list.push_back({{"Transition", entry}});
    animations.push_back({{"Name", name}, {"Transitions", list}});
  }
  doc["Animations"] = animations;
  // One flat list of steps for the whole tour, filled while the chapters are built; a chapter
  // itself carries only the ids.
  Json steps = Json::array();
  Json chapters = Json::array();
  for (const ChapterRow& row : Chapters()) {
    Json references = Json::array();
    for (const int id : row.steps) {
      // The note joins chapter name and step id, for example "Zephra 1 201", which tells apart
      // steps that otherwise share the same dialog settings.
      steps.push_back({{"id", id}, {"note", std::string(row.name) + " " + std::to_string(id)}, {"VisualElements", 1},
                       {"Dialog", {{"shown", true}, {"witdth", 400}, {"height", 250}, {"WuboIdle", "DialogDefault"},
                                   {"DialogText", "<h1>" + std::string(row.title) + "</h1>"}}}});
      references.push_back({{"id", id}});
    }
    Json chapter = {{"id", row.id}, {"Name", row.name}, {"Title", row.title},
                    {"Description", row.id == 1 ? std::string() : std::string("About ") + row.title + "."}, {"NextChapter", row.next},
                    {"RequiredActivePageMask", row.pages}, {"RequiredActiveTabMask", row.tab},
                    {"RequiredEventMask", 0}, {"BlockingEventMask", 0}};
    // The key is left out entirely for a chapter without prerequisites, so a reader meets both
    // forms.
    if (*row.required) chapter["RequiredChapters"] = row.required;
    chapter["TriggerAutoStart"] = row.autoStart;
    chapter["TriggerAutoStartIfNext"] = row.ifNext;
    // The delay follows ifNext alone; chapters 1 and 19, which have only autoStart set, get 0.
    chapter["AutoStartDelay"] = row.ifNext ? 1 : 0;
    chapter["InstructionSteps"] = references;
    chapters.push_back(chapter);
  }
  doc["InstructionSteps"] = steps;
  doc["Chapters"] = chapters;
  return doc.dump();
}

}  // namespace quillon::test
