// The tour definition: how the reader takes odd and broken values, how names are found, that the
// written definition reads back equal, and that the definition shipped in the program holds the
// tour as designed (its counts, chapters, telling steps and the commands of its dialogs).

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo/tour/TWuboTutorial.h"
#include "demo/tour/WuboDefinitionSource.h"

namespace quillon::test {
namespace {

using DefinitionJson = nlohmann::json;

// A zigzag of one move and `lines` lines: lines + 1 points.
std::string PosePath(int lines) {
  std::string path = "--zigzag--\r\nM0,0\r\n";
  for (int i = 0; i < lines; ++i) path += "L" + std::to_string(10 + i) + "," + std::to_string(i % 2) + "\r\n";
  return path;
}

DefinitionJson Definition(DefinitionJson poses, DefinitionJson transitions, DefinitionJson steps, DefinitionJson chapters) {
  return {{"Poses", std::move(poses)},       {"Transitions", std::move(transitions)}, {"Animations", DefinitionJson::array()},
          {"InstructionSteps", std::move(steps)}, {"Chapters", std::move(chapters)}};
}

// --- Key frames: missing, out-of-range and odd values are taken, never rejected ----------------------

struct FrameCase {
  const char* name;
  DefinitionJson frame;
  float time;
  TWuboEasing easing;
};

class WuboKeyFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WuboKeyFrameTest, ReadsTheFrameClamped) {
  const FrameCase& c = GetParam();
  DefinitionJson frame = c.frame;
  frame["ToPose"] = "i_eye";
  const TWuboTutorial tutorial(
      Definition(DefinitionJson::array(), DefinitionJson::array({{{"Name", "t"}, {"Steps", DefinitionJson::array({frame})}}}), DefinitionJson::array(),
                 DefinitionJson::array())
          .dump());
  ASSERT_EQ(tutorial.Transitions().size(), 1u);
  ASSERT_EQ(tutorial.Transitions()[0].Steps.size(), 1u);
  EXPECT_FLOAT_EQ(tutorial.Transitions()[0].Steps[0].RelativeTime, c.time);
  EXPECT_EQ(tutorial.Transitions()[0].Steps[0].Easing, c.easing);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WuboKeyFrameTest,
    ::testing::Values(FrameCase{"NoTimeSitsAtTheEnd", DefinitionJson::object(), 1.0f, TWuboEasing::WUBO_LINEAR},
                      FrameCase{"TimeAboveOneIsOne", {{"RelativeTime", 1.7}}, 1.0f, TWuboEasing::WUBO_LINEAR},
                      FrameCase{"NegativeTimeIsZero", {{"RelativeTime", -0.2}}, 0.0f, TWuboEasing::WUBO_LINEAR},
                      FrameCase{"EasingNineIsCubicInOut", {{"Easing", 9}}, 1.0f, TWuboEasing::WUBO_CINOUT},
                      FrameCase{"EasingMinusOneIsLinear", {{"Easing", -1}}, 1.0f, TWuboEasing::WUBO_LINEAR},
                      FrameCase{"SineKept", {{"RelativeTime", 0.25}, {"Easing", 1}}, 0.25f, TWuboEasing::WUBO_SIN}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The step's element set takes bits 0 to 2 only --------------------------------------------------

struct ElementsCase {
  const char* name;
  int value;
  bool dialog, highlight, hint;
};

class WuboElementsTest : public ::testing::TestWithParam<ElementsCase> {};

TEST_P(WuboElementsTest, TakesTheLowThreeBits) {
  const ElementsCase& c = GetParam();
  const TWuboTutorial tutorial(
      Definition(DefinitionJson::array(), DefinitionJson::array(), DefinitionJson::array({{{"id", 5}, {"VisualElements", c.value}}}), DefinitionJson::array())
          .dump());
  ASSERT_EQ(tutorial.InstructionSteps().size(), 1u);
  const TWuboStep& step = *tutorial.InstructionSteps()[0];
  EXPECT_EQ(step.Has(TWuboElement::WUBO_DIALOG), c.dialog);
  EXPECT_EQ(step.Has(TWuboElement::WUBO_HIGHLIGHT), c.highlight);
  EXPECT_EQ(step.Has(TWuboElement::WUBO_HINT), c.hint);
}

INSTANTIATE_TEST_SUITE_P(Elements, WuboElementsTest,
                         ::testing::Values(ElementsCase{"FifteenIsAllThree", 15, true, true, true},
                                           ElementsCase{"EightIsNone", 8, false, false, false},
                                           ElementsCase{"FiveIsDialogAndHint", 5, true, false, true},
                                           ElementsCase{"MissingIsNone", 0, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Problems go to ErrorMsg and reading goes on ------------------------------------------------------

TEST(WuboTutorialReadingTest, KeepsPosesWithTheWrongPointCountAndSaysSo) {
  const TWuboTutorial tutorial(Definition(DefinitionJson::array({{{"Name", "A"}, {"Path", PosePath(31)}},
                                                      {{"Name", "B"}, {"Path", PosePath(30)}}}),
                                          DefinitionJson::array(), DefinitionJson::array(), DefinitionJson::array())
                                   .dump());
  ASSERT_EQ(tutorial.Poses().size(), 2u);
  EXPECT_EQ(TWuboTutorial::CountPosePoints(tutorial.Poses()[0]), 32);
  EXPECT_EQ(tutorial.PosePointCount(), 32);
  EXPECT_EQ(tutorial.ErrorMsg(), "Pose B point count mismatch: Cnt = 31\n");
}

TEST(WuboTutorialReadingTest, NamesEachBrokenPieceAndReadsTheRest) {
  const TWuboTutorial tutorial(
      Definition(DefinitionJson::array({{{"Name", "no path"}}, {{"Name", "bad"}, {"Path", "Q"}}, {{"Name", "ok"}, {"Path", "M0,0 L1,1"}}}),
                 DefinitionJson::array({{{"Steps", DefinitionJson::array()}},
                              {{"Name", "t"}, {"Steps", DefinitionJson::array({{{"RelativeTime", 0.5}}, {{"ToPose", "ok"}}})}}}),
                 DefinitionJson::array(), DefinitionJson::array())
          .dump());
  EXPECT_EQ(tutorial.ErrorMsg(), "Failed to read pose\nPose bad: parse failed!\nFailed to read Transition\n");
  ASSERT_EQ(tutorial.Poses().size(), 2u);  // the one that does not parse stays
  ASSERT_EQ(tutorial.Transitions().size(), 1u);
  // A key frame without a pose is dropped silently.
  ASSERT_EQ(tutorial.Transitions()[0].Steps.size(), 1u);
  EXPECT_EQ(tutorial.Transitions()[0].Steps[0].ToPose, "ok");
}

TEST(WuboTutorialReadingTest, TextThatIsNoObjectGivesAnEmptyTutorialWithAMessage) {
  const TWuboTutorial tutorial("[1, 2");
  EXPECT_FALSE(tutorial.ErrorMsg().empty());
  EXPECT_TRUE(tutorial.Poses().empty());
  EXPECT_TRUE(tutorial.Chapters().empty());
}

TEST(WuboTutorialReadingTest, ChapterWithoutTabKeepsItsPageAndDropsUnknownSteps) {
  const TWuboTutorial tutorial(
      Definition(DefinitionJson::array(), DefinitionJson::array(), DefinitionJson::array({{{"id", 7}}, {{"id", 3}}}),
                 DefinitionJson::array({{{"id", 1},
                               {"Name", "Welcome"},
                               {"RequiredActivePageMask", 512},
                               {"RequiredChapters", "4 Main Interactions\r\n2\r\n"},
                               {"InstructionSteps", DefinitionJson::array({{{"id", 7}}, {{"id", 0}}, {{"id", 99}}, {{"id", 3}}})}}}))
          .dump());
  ASSERT_EQ(tutorial.Chapters().size(), 1u);
  const TWuboChapter& chapter = *tutorial.Chapters()[0];
  EXPECT_EQ(chapter.Trigger.RequiredActivePageMask, 512u);
  EXPECT_EQ(chapter.Trigger.RequiredActiveTabMask, 0u);
  EXPECT_EQ(chapter.Trigger.RequiredChapters, (std::vector<std::string>{"4 Main Interactions", "2"}));
  ASSERT_EQ(chapter.InstructionSteps.size(), 2u);
  EXPECT_EQ(chapter.InstructionSteps[0]->id, 3);
  EXPECT_EQ(chapter.InstructionSteps[1]->id, 7);
}

TEST(WuboTutorialReadingTest, FindsChaptersWithLettersFoldedAndPosesExactly) {
  const TWuboTutorial tutorial(Definition(DefinitionJson::array({{{"Name", "i_eye"}, {"Path", "M0,0 L1,1"}}}), DefinitionJson::array(),
                                          DefinitionJson::array(), DefinitionJson::array({{{"id", 1}, {"Name", "Welcome"}}}))
                                   .dump());
  EXPECT_NE(tutorial.GetChapterByName("welcome"), nullptr);
  EXPECT_EQ(tutorial.GetChapterById(1), tutorial.GetChapterByName("WELCOME"));
  EXPECT_EQ(tutorial.GetChapterById(2), nullptr);
  EXPECT_NE(tutorial.GetPoseByName("i_eye"), nullptr);
  EXPECT_EQ(tutorial.GetPoseByName("I_EYE"), nullptr);
}

TEST(WuboTutorialReadingTest, OnlyLinesStartingWithTheMarksAreComments) {
  const TWuboPose pose{"p", "--i--\r\nM0,0\n  //not a comment\r//eye\r\n\r\nL1,1"};
  EXPECT_EQ(pose.GetPathData(), " M0,0   //not a comment  L1,1");
}

TEST(WuboTutorialReadingTest, SortsPosesByNameWithTheLettersFolded) {
  const TWuboTutorial tutorial(Definition(DefinitionJson::array({{{"Name", "b"}, {"Path", "M0,0 L1,1"}},
                                                      {{"Name", "A_x"}, {"Path", "M0,0 L1,1"}},
                                                      {{"Name", "a"}, {"Path", "M0,0 L1,1"}}}),
                                          DefinitionJson::array(), DefinitionJson::array(), DefinitionJson::array())
                                   .dump());
  EXPECT_EQ(tutorial.GetPoseNames(), (std::vector<std::string>{"a", "A_x", "b"}));
}

// --- Writing ---------------------------------------------------------------------------------------

void ExpectEqualTutorials(const TWuboTutorial& a, const TWuboTutorial& b) {
  EXPECT_EQ(a.Poses(), b.Poses());
  EXPECT_EQ(a.Transitions(), b.Transitions());
  EXPECT_EQ(a.Animations(), b.Animations());
  ASSERT_EQ(a.InstructionSteps().size(), b.InstructionSteps().size());
  for (size_t i = 0; i < a.InstructionSteps().size(); ++i)
    EXPECT_EQ(*a.InstructionSteps()[i], *b.InstructionSteps()[i]) << "step " << a.InstructionSteps()[i]->id;
  ASSERT_EQ(a.Chapters().size(), b.Chapters().size());
  for (size_t i = 0; i < a.Chapters().size(); ++i) {
    const TWuboChapter& x = *a.Chapters()[i];
    const TWuboChapter& y = *b.Chapters()[i];
    EXPECT_EQ(x.id, y.id);
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.Title, y.Title);
    EXPECT_EQ(x.Description, y.Description);
    EXPECT_EQ(x.NextChapter, y.NextChapter);
    EXPECT_EQ(x.Trigger, y.Trigger);
    std::vector<int> xs, ys;
    for (const TWuboStep* s : x.InstructionSteps) xs.push_back(s->id);
    for (const TWuboStep* s : y.InstructionSteps) ys.push_back(s->id);
    EXPECT_EQ(xs, ys) << "chapter " << x.id;
  }
}

// --- Numbers a step's int or single cannot hold read as 0 and say so --------------------------------

struct StepNumberCase {
  const char* name;
  const char* step;  // the step's JSON text, as a file may hold it
  int id;
  float left;
  const char* message;  // what the reader says; "" for nothing
};

class WuboStepNumberTest : public ::testing::TestWithParam<StepNumberCase> {};

TEST_P(WuboStepNumberTest, ReadsWhatFitsAndWritesBackWhatItRead) {
  const StepNumberCase& c = GetParam();
  const std::string text = std::string(R"({"InstructionSteps": [)") + c.step + "]}";
  const TWuboTutorial tutorial(text);
  EXPECT_EQ(tutorial.ErrorMsg(), c.message);
  ASSERT_EQ(tutorial.InstructionSteps().size(), 1u);
  const TWuboStep& step = *tutorial.InstructionSteps()[0];
  EXPECT_EQ(step.id, c.id);
  EXPECT_EQ(step.Dialog.left, c.left);
  // The written definition holds what was read: it reads back silently to the same step.
  const TWuboTutorial again(tutorial.GetDef());
  EXPECT_EQ(again.ErrorMsg(), "");
  ExpectEqualTutorials(tutorial, again);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, WuboStepNumberTest,
    ::testing::Values(
        StepNumberCase{"IdAtTheIntsTop", R"({"id": 2147483647})", 2147483647, 0, ""},
        StepNumberCase{"IdAtTheIntsFoot", R"({"id": -2147483648})", -2147483647 - 1, 0, ""},
        StepNumberCase{"FractionIsCutTowardZero", R"({"id": 2147483647.9})", 2147483647, 0, ""},
        StepNumberCase{"IdOneAboveTheInt", R"({"id": 2147483648})", 0, 0, "Value of id out of range: 2147483648\n"},
        StepNumberCase{"IdThatWouldWrapToOne", R"({"id": 4294967297})", 0, 0, "Value of id out of range: 4294967297\n"},
        StepNumberCase{"IdBelowTheInt", R"({"id": -2147483649})", 0, 0, "Value of id out of range: -2147483649\n"},
        StepNumberCase{"IdWrittenWithAnExponent", R"({"id": 1e10})", 0, 0, "Value of id out of range: 10000000000.0\n"},
        StepNumberCase{"SizeOutOfRange", R"({"id": 3, "MaxX": -1e300})", 3, 0, "Value of MaxX out of range: -1e+300\n"},
        StepNumberCase{"SingleAtItsTop", R"({"id": 3, "Dialog": {"left": 3.4028234663852886e38}})", 3,
                       3.4028234663852886e38f, ""},
        StepNumberCase{"SingleAtItsTopAsWritten", R"({"id": 3, "Dialog": {"left": -3.40282346638529e38}})", 3,
                       -3.4028234663852886e38f, ""},
        StepNumberCase{"SingleOverflow", R"({"id": 3, "Dialog": {"left": 1e39}})", 3, 0,
                       "Value of left out of range: 1e+39\n"},
        StepNumberCase{"SingleTooSmallIsZero", R"({"id": 3, "Dialog": {"left": 1e-50}})", 3, 0, ""},
        StepNumberCase{"WrongKindIsZeroSilently", R"({"id": "7", "Dialog": {"left": true}})", 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WuboTutorialReadingTest, SkipsAChapterWithoutANameAndReadsChapterNumbersThatFit) {
  const TWuboTutorial tutorial(R"({"InstructionSteps": [{"id": 1}],
      "Chapters": [{"id": 1, "InstructionSteps": [{"id": 1}]},
                   {"id": 2, "Name": "", "InstructionSteps": [{"id": 1}]},
                   {"id": 3, "Name": "Later", "NextChapter": 4294967297, "AutoStartDelay": -1e39,
                    "InstructionSteps": [{"id": 4294967297}, {"id": 1}]}]})");
  EXPECT_EQ(tutorial.ErrorMsg(),
            "Chapter without a name skipped\nChapter without a name skipped\n"
            "Value of NextChapter out of range: 4294967297\nValue of AutoStartDelay out of range: -1e+39\n"
            "Value of id out of range: 4294967297\n");
  ASSERT_EQ(tutorial.Chapters().size(), 1u);
  const TWuboChapter& chapter = *tutorial.Chapters()[0];
  EXPECT_EQ(chapter.id, 3);
  EXPECT_EQ(chapter.NextChapter, 0);
  EXPECT_EQ(chapter.Trigger.AutoStartDelay, 0.0f);
  ASSERT_EQ(chapter.InstructionSteps.size(), 1u);  // the reference that wrapped to step 1 is dropped
  EXPECT_EQ(chapter.InstructionSteps[0]->id, 1);
}

TEST(WuboTutorialWritingTest, WritesPureAsciiThatReadsBackEqual) {
  const DefinitionJson step = {{"id", 4},
                     {"note", "Grüße / \"quoted\"\ttab 🙂"},
                     {"MaxX", 1300},
                     {"VisualElements", 7},
                     {"Dialog", {{"shown", true}, {"left", -1}, {"top", 0.3}, {"witdth", 400}, {"WuboIdle", "Wave"},
                                 {"DialogText", "<h1>Hi</h1>\r\n<p>x</p>"}}},
                     {"HighLight", {{"IsCircle", true}, {"CenterX", 520}, {"Diameter", -4}, {"pulse", 5}}},
                     {"Hint", {{"HintText", "Click"}, {"HintStyle", "WhiteBoardArrowR"}, {"witdth", -90}}}};
  const TWuboTutorial tutorial(
      Definition(DefinitionJson::array({{{"Name", "i_eye"}, {"Path", "--i--\r\nM0,0\r\nL1,1\r\n"}}}),
                 DefinitionJson::array({{{"Name", "blink"}, {"Steps", DefinitionJson::array({{{"ToPose", "i_eye"}, {"RelativeTime", 0.3}, {"Easing", 3}}})}}}),
                 DefinitionJson::array({step}),
                 DefinitionJson::array({{{"id", 2}, {"Name", "N"}, {"RequiredActivePageMask", 16320u}, {"RequiredChapters", "1 x\r\n"},
                               {"TriggerAutoStartIfNext", true}, {"AutoStartDelay", 1}, {"InstructionSteps", DefinitionJson::array({{{"id", 4}}})}}}))
          .dump());
  ASSERT_TRUE(tutorial.ErrorMsg().empty()) << tutorial.ErrorMsg();
  const std::string def = tutorial.GetDef();
  for (const char c : def) ASSERT_TRUE(static_cast<unsigned char>(c) < 128) << def;
  EXPECT_NE(def.find("0.300000011920929"), std::string::npos);
  EXPECT_NE(def.find("Gr\\u00FC\\u00DFe \\/"), std::string::npos);
  EXPECT_NE(def.find("\\uD83D\\uDE42"), std::string::npos);
  EXPECT_NE(def.find("\\u0009"), std::string::npos);
  // The key order of the layout.
  EXPECT_LT(def.find("\"Transitions\""), def.find("\"PoseCommon\""));
  EXPECT_LT(def.find("\"PoseCommon\""), def.find("\"Animations\""));
  EXPECT_LT(def.find("\"MaxY\""), def.find("\"VisualElements\""));

  const TWuboTutorial again(def);
  EXPECT_TRUE(again.ErrorMsg().empty()) << again.ErrorMsg();
  ExpectEqualTutorials(tutorial, again);
  EXPECT_EQ(again.GetDef(), def);
}

// --- The shipped definition -----------------------------------------------------------------------

class ShippedWuboDefinitionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tutorial_ = new TWuboTutorial(WuboEmbeddedDefinition()); }
  static void TearDownTestSuite() {
    delete tutorial_;
    tutorial_ = nullptr;
  }
  const TWuboTutorial& Tutorial() const { return *tutorial_; }
  const TWuboStep& Step(int id) const {
    for (const auto& step : Tutorial().InstructionSteps())
      if (step->id == id) return *step;
    ADD_FAILURE() << "no step " << id;
    static const TWuboStep none;
    return none;
  }

  static TWuboTutorial* tutorial_;
};

TWuboTutorial* ShippedWuboDefinitionTest::tutorial_ = nullptr;

TEST_F(ShippedWuboDefinitionTest, ReadsWithoutMessagesAndEveryPoseHas32Points) {
  EXPECT_EQ(Tutorial().ErrorMsg(), "");
  EXPECT_EQ(Tutorial().Poses().size(), 30u);
  EXPECT_EQ(Tutorial().PosePointCount(), 32);
  for (const TWuboPose& pose : Tutorial().Poses()) EXPECT_EQ(TWuboTutorial::CountPosePoints(pose), 32) << pose.Name;
  EXPECT_EQ(Tutorial().Transitions().size(), 19u);
  EXPECT_EQ(Tutorial().Animations().size(), 3u);
  EXPECT_EQ(Tutorial().InstructionSteps().size(), 134u);
  EXPECT_EQ(Tutorial().Chapters().size(), 19u);
  // Every key frame names a pose of the definition.
  for (const TWuboTransition& transition : Tutorial().Transitions())
    for (const TWuboTransitionStep& frame : transition.Steps)
      EXPECT_NE(Tutorial().GetPoseByName(frame.ToPose), nullptr) << transition.Name;
  const TWuboPaint paint = Tutorial().GetSkPaint();
  EXPECT_EQ(paint.Pen.widthF(), 3);
  EXPECT_EQ(paint.Pen.color().rgba(), 0xFF000000u);
  EXPECT_EQ(paint.Brush.style(), Qt::NoBrush);
}

TEST_F(ShippedWuboDefinitionTest, AnimationsAreAsDesigned) {
  const TWuboAnimation* wave = Tutorial().GetAnimationByName("Wave");
  const TWuboAnimation* welcome = Tutorial().GetAnimationByName("Welcome");
  const TWuboAnimation* dialog = Tutorial().GetAnimationByName("DialogDefault");
  ASSERT_TRUE(wave && welcome && dialog);
  EXPECT_EQ(wave->Transitions.size(), 25u);
  EXPECT_EQ(wave->Transitions.back(), "8");
  EXPECT_EQ(welcome->Transitions.size(), 23u);
  EXPECT_EQ(welcome->Transitions.back(), "11");
  EXPECT_EQ(dialog->Transitions.size(), 20u);
}

struct ShippedChapterRow {
  int id;
  const char* name;
  const char* title;
  uint64_t pages;
  uint64_t tab;
  int next;
  std::vector<std::string> required;
  bool autoStart, ifNext;
  std::vector<int> steps;
};

std::vector<int> ShippedEvens(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; id += 2) ids.push_back(id);
  return ids;
}

constexpr uint64_t kAnyShippedPage = 16320;
constexpr uint64_t PageBit(int e) { return uint64_t{1} << e; }

TEST_F(ShippedWuboDefinitionTest, ChaptersAreAsDesigned) {
  const std::vector<ShippedChapterRow> rows = {
      {1, "Welcome", "Welcome!", kAnyShippedPage, 0, 2, {}, true, false, {101}},
      {2, "Navigation", "Navigation", kAnyShippedPage, 0, 3, {}, false, false, ShippedEvens(102, 122)},
      {3, "Zephra 1", "Project Plans", PageBit(9), 0, 4, {"2"}, false, true, {201, 202, 210, 212, 214, 216, 218, 220}},
      {4, "Main Interactions", "Main Interactions", PageBit(8) | PageBit(9) | PageBit(10) | PageBit(11), 0, 5, {"2"}, false, false,
       {250, 252, 254, 256}},
      {5, "Zephra 2", "Project Creation", PageBit(9), 0, 6, {"4"}, false, false,
       {258, 262, 264, 266, 268, 270, 272, 274, 276, 280}},
      {6, "Zephra 3", "More on Project plans", PageBit(9), 0, 7, {"5"}, false, false, ShippedEvens(282, 296)},
      {7, "Lumio 1", "Lumio timeline view", PageBit(10), 0, 8, {"4 Main Interactions"}, false, true, ShippedEvens(300, 310)},
      {8, "Lumio2", "Timeline symbols", PageBit(10), 0, 9, {"7"}, false, false, ShippedEvens(320, 334)},
      {9, "Priolist", "Milestone Priority List", PageBit(11), 0, 10, {"4"}, false, true, {400, 402, 404, 406}},
      {10, "Priolist Availability", "The Availability Tab", PageBit(11), 27, 11, {}, false, true, {410, 412}},
      {11, "Work Schedule", "Work Schedule", PageBit(8), 0, 12, {}, false, true, ShippedEvens(500, 512)},
      {12, "Report Time", "Report Time", PageBit(7), 14, 13, {}, false, true, ShippedEvens(600, 620)},
      {13, "Time Report Details", "Time Report Details", PageBit(7), 14, 14, {"12 Report Time"}, false, false,
       {622, 624, 625, 626, 628, 630, 634, 635, 636, 638}},
      {14, "Home", "Home", PageBit(6), 0, 15, {"1", "2", "4"}, false, true,
       {700, 702, 704, 706, 708, 710, 712, 716, 718, 720}},
      {15, "Reports", "Reports", PageBit(12), 41, 16, {}, false, true, {800, 802, 804, 806, 808, 810, 811, 812}},
      {16, "Follow Up", "Follow Up", PageBit(12), 42, 17, {}, false, true, ShippedEvens(820, 836)},
      {17, "Explore", "Explore Data", PageBit(12), 45, 18, {}, false, true, ShippedEvens(850, 866)},
      {18, "Settings", "Settings", PageBit(13), 0, 0, {}, false, true, {900}},
      {19, "Update Activity Status", "Update Activity Status", PageBit(7), 15, 14, {}, true, false, ShippedEvens(650, 660)},
  };
  ASSERT_EQ(Tutorial().Chapters().size(), rows.size());
  std::set<int> stepsInChapters;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShippedChapterRow& row = rows[i];
    const TWuboChapter& chapter = *Tutorial().Chapters()[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(chapter.id, row.id);
    EXPECT_EQ(chapter.Name, row.name);
    EXPECT_EQ(chapter.Title, row.title);
    EXPECT_EQ(chapter.Trigger.RequiredActivePageMask, row.pages);
    EXPECT_EQ(chapter.Trigger.RequiredActiveTabMask, row.tab);
    EXPECT_EQ(chapter.Trigger.RequiredEventMask, 0u);
    EXPECT_EQ(chapter.Trigger.BlockingEventMask, 0u);
    EXPECT_EQ(chapter.NextChapter, row.next);
    EXPECT_EQ(chapter.Trigger.RequiredChapters, row.required);
    EXPECT_EQ(chapter.Trigger.TriggerAutoStart, row.autoStart);
    EXPECT_EQ(chapter.Trigger.TriggerAutoStartIfNext, row.ifNext);
    EXPECT_EQ(chapter.Description.empty(), row.id == 1);
    std::vector<int> ids;
    for (const TWuboStep* step : chapter.InstructionSteps) ids.push_back(step->id);
    EXPECT_EQ(ids, row.steps);
    stepsInChapters.insert(ids.begin(), ids.end());
  }
  EXPECT_EQ(Tutorial().GetChapterById(2)->Description, "Navigating the main application pages.");
  EXPECT_EQ(Tutorial().GetChapterById(9)->Description, "How to prioritize your projects.");
  EXPECT_EQ(Tutorial().GetChapterById(17)->Description, "Tools to let you deep dive into The Quillon data.");
  EXPECT_EQ(stepsInChapters.size(), 133u);
  EXPECT_EQ(stepsInChapters.count(260), 0u);
}

TEST_F(ShippedWuboDefinitionTest, StepsAreCountedByKindAsDesigned) {
  std::map<int, int> kinds;
  std::map<std::string, int> styles;
  std::map<int, int> maxX;
  int welcomeIdle = 0;
  for (const auto& step : Tutorial().InstructionSteps()) {
    ++kinds[step->VisualElements];
    if (!step->Hint.HintStyle.empty()) ++styles[step->Hint.HintStyle];
    if (step->Has(TWuboElement::WUBO_HINT)) {
      EXPECT_TRUE(step->Hint.HintStyle == "WhiteBoardArrowR" || step->Hint.HintStyle == "WhiteBoardArrowL") << step->id;
    }
    ++maxX[step->MaxX];
    EXPECT_EQ(step->MaxY, 0);
    const bool timePage = (step->id >= 600 && step->id <= 638) || step->id == 720;
    const bool dataPage = step->id >= 800 && step->id <= 836 && step->id != 811;
    EXPECT_EQ(step->MaxX, timePage ? 1560 : dataPage ? 1300 : 0) << step->id;
    EXPECT_GE(step->Dialog.witdth, 280) << step->id;
    EXPECT_LE(step->Dialog.witdth, 800) << step->id;
    EXPECT_GE(step->Dialog.height, 150) << step->id;
    EXPECT_LE(step->Dialog.height, 550) << step->id;
    EXPECT_TRUE(step->Dialog.shown);
    if (step->Dialog.WuboIdle == "Welcome") {
      ++welcomeIdle;
    } else {
      EXPECT_EQ(step->Dialog.WuboIdle, "DialogDefault") << step->id;
    }
  }
  EXPECT_EQ(kinds, (std::map<int, int>{{1, 29}, {3, 48}, {5, 3}, {7, 54}}));
  EXPECT_EQ(styles, (std::map<std::string, int>{{"WhiteBoardArrowL", 27}, {"WhiteBoardArrowR", 34}}));
  EXPECT_EQ(maxX, (std::map<int, int>{{0, 134 - 22 - 16}, {1300, 16}, {1560, 22}}));
  EXPECT_EQ(welcomeIdle, 1);
  EXPECT_EQ(Step(101).Dialog.WuboIdle, "Welcome");
}

TEST_F(ShippedWuboDefinitionTest, TellingStepsAreAsDesigned) {
  const TWuboStep& welcome = Step(101);
  EXPECT_EQ(welcome.VisualElements, 1);
  EXPECT_EQ(welcome.Dialog.left, -1);
  EXPECT_EQ(welcome.Dialog.top, -1);
  EXPECT_EQ(welcome.Dialog.witdth, 400);
  EXPECT_EQ(welcome.Dialog.height, 250);

  for (const int id : {122, 296, 334, 512, 638, 720}) {
    SCOPED_TRACE(id);
    const TWuboStep& next = Step(id);
    EXPECT_EQ(next.VisualElements, 7);
    EXPECT_TRUE(next.HighLight.IsCircle);
    EXPECT_EQ(next.HighLight.Diameter, 48);
    EXPECT_EQ(next.HighLight.pulse, 5);
    EXPECT_EQ(next.Hint.HintStyle, "WhiteBoardArrowR");
  }
  const TWuboStep& board = Step(202);
  EXPECT_TRUE(board.HighLight.IsCircle);
  EXPECT_EQ(board.HighLight.Diameter, -4);
  EXPECT_EQ(board.HighLight.CenterX, 520);
  EXPECT_EQ(board.HighLight.CenterY, 50);
  const TWuboStep& help = Step(120);
  EXPECT_TRUE(help.HighLight.IsCircle);
  EXPECT_EQ(help.HighLight.Diameter, 30);
  EXPECT_EQ(help.HighLight.pulse, 18);
}

// The demo has no help site of its own: a web address on a button would lead nowhere, so every
// button sends one of the tour's commands.
TEST_F(ShippedWuboDefinitionTest, EveryButtonSendsAKnownCommand) {
  const std::regex onClick(R"re(OnClick="([^"]*)")re");
  std::map<std::string, int> commands;
  for (const auto& step : Tutorial().InstructionSteps()) {
    SCOPED_TRACE(step->id);
    EXPECT_NE(step->DialogText.find("<h1>"), std::string::npos);
    int buttons = 0;
    for (auto it = std::sregex_iterator(step->DialogText.begin(), step->DialogText.end(), onClick);
         it != std::sregex_iterator(); ++it) {
      const std::string command = (*it)[1];
      ++buttons;
      EXPECT_TRUE(command == "next" || command == "exit" || command == "suspend" || command == "quit") << command;
      ++commands[command];
    }
    EXPECT_GT(buttons, 0);
  }
  EXPECT_EQ(commands["suspend"], 11);
  EXPECT_EQ(commands["quit"], 11);
}

TEST_F(ShippedWuboDefinitionTest, WrittenDefinitionReadsBackEqual) {
  const TWuboTutorial again(Tutorial().GetDef());
  EXPECT_EQ(again.ErrorMsg(), "");
  ExpectEqualTutorials(Tutorial(), again);
}

}  // namespace
}  // namespace quillon::test
