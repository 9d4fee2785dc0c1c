// The guided tour's state record: the state file it creates, reads and replaces, the usage bits
// events set, which chapter starts by itself or makes the guide wave on a page or tab change, what
// the user's answers do to the chapters' entries, and the completion shown on the settings page.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "demo/tour/IWuboOverlay.h"
#include "demo/tour/TWuboStateRecord.h"
#include "demo/tour/TWuboTutorial.h"
#include "support/SmallTourDefinition.h"

namespace quillon::test {
namespace {

using enum TWubo_MainState;
using enum TWubo_ChapterState;
using enum TWubo_UserInteraction;

// Stands in for the guide overlay, which is drawn elsewhere: remembers what it was asked to show.
class RecordingOverlay final : public IWuboOverlay {
 public:
  // A null step is recorded as "rest", so tests can tell a guide put back to rest from one showing
  // a step: step 101 becomes "step 101".
  void Activate(const TWuboStep* Step) override { Calls.push_back(Step ? "step " + std::to_string(Step->id) : "rest"); }
  void Activate(TWuboOverlayStatus Status) override {
    // The status's numeric value is the index here, so the names must stay in the order of the
    // enum, and a new status needs its name at the same position.
    static const char* const names[] = {"hidden", "idle", "waving", "activating", "active", "updating", "returning", "hiding"};
    Calls.push_back(names[static_cast<int>(Status)]);
  }
  int HostWidth() const override { return 1600; }
  int HostHeight() const override { return 1000; }
  // Yields an empty string when nothing was recorded, so a failed expectation is reported instead
  // of back() being called on an empty vector.
  std::string Last() const { return Calls.empty() ? std::string() : Calls.back(); }

  std::vector<std::string> Calls;
};

// Reads in binary, so the byte order mark and line ends arrive as they are on disk. A file that
// cannot be opened gives an empty string, on which the callers' substr(3) throws.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test gets its own folder, tutorial, overlay and record. The record holds pointers to the
// tutorial and overlay once Init has run, and tests then drive it with events and interactions and
// look at the overlay's calls, the record's fields and the file.
class WuboStateRecordTest : public ::testing::Test {
 protected:
  WuboStateRecordTest() : tutorial(SmallTourDefinition()) {}

  std::string FilePath() const { return QDir(folder.path()).filePath("DemoTutorial.json").toStdString(); }

  // The stream is closed when the function returns, so the whole text is on disk before a record
  // is initialised from it. Text from an earlier call is replaced.
  void WriteFile(const std::string& text) {
    std::ofstream out(FilePath(), std::ios::binary);
    out << text;
  }

  void Init() { record.InitStateMachine(FilePath(), &tutorial, &overlay); }

  // Puts the entries in directly, without walking the chapters, so neither the overlay nor the
  // main state is touched.
  void SetCompleted(const std::vector<std::string>& names) {
    for (const std::string& name : names) record.ChapterStates.push_back({name, WUBO_CS_COMPLETED, 0});
  }

  // The pointer leads into the ChapterStates vector, so it holds only until entries are added or
  // removed. Null means the chapter has no entry.
  const TWuboChapterRecord* Entry(const std::string& name) {
    const int index = record.GetChapterStateIndex(name, false);
    return index < 0 ? nullptr : &record.ChapterStates[index];
  }

  // Shows the named chapter (through the table of contents or a resumed chapter) and walks it to its end.
  void FinishChapter(const std::string& name) {
    // A guide that is resting or waving is first brought to an active chapter, so that the jump
    // below is made from a running one. An active guide gets no extra NEXT, which would move its
    // chapter on.
    if (record.MainState != WUBO_MS_ACTIVE) record.RegisterInteraction(WUBO_UI_NEXT);
    record.RegisterInteraction(WUBO_UI_JUMP, name);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(record.ActiveChapter(), tutorial.GetChapterByName(name));
    // The count is taken before the loop because the last NEXT completes the chapter, after which
    // ActiveChapter() is null. With three steps, two NEXTs move on and the third completes.
    const size_t steps = record.ActiveChapter()->InstructionSteps.size();
    for (size_t i = 0; i < steps; ++i) record.RegisterInteraction(WUBO_UI_NEXT);
  }

  QTemporaryDir folder;
  TWuboTutorial tutorial;
  RecordingOverlay overlay;
  // Declared last and therefore destroyed first, while the folder, tutorial and overlay it works
  // with still exist.
  TWuboStateRecord record;
};

TEST_F(WuboStateRecordTest, TheTestDefinitionReadsCleanly) {
  EXPECT_EQ(tutorial.ErrorMsg(), "");
  // The completion test relies on this count: it completes 19 chapters by index and its
  // percentages are shares of 19.
  EXPECT_EQ(tutorial.Chapters().size(), 19u);
  EXPECT_EQ(tutorial.PosePointCount(), 12);
}

TEST_F(WuboStateRecordTest, AFreshInstallWritesTheZeroedRecordAndWelcomesOnTheFirstHomeEvent) {
  Init();
  EXPECT_EQ(record.FileName(), FilePath());
  // Read without FlushWrites, so the first file must already be there when InitStateMachine
  // returns, unlike later changes, which are written in the background.
  const std::string text = ReadAll(FilePath());
  ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
  // The three bytes of the byte order mark are cut off before parsing. The ordered type keeps the
  // keys as they stand in the file, whereas plain json would sort them and hide a changed order.
  const auto doc = nlohmann::ordered_json::parse(text.substr(3));
  std::vector<std::string> keys;
  for (const auto& item : doc.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"WuboVersion", "UserState", "MainState", "EventLogUsageMask", "ChapterStates"}));
  EXPECT_EQ(doc["WuboVersion"], 1);
  EXPECT_EQ(doc["UserState"], 0);
  EXPECT_EQ(doc["MainState"], 0);
  EXPECT_EQ(doc["EventLogUsageMask"], 0);
  EXPECT_EQ(doc["ChapterStates"], nlohmann::ordered_json::array());
  // Initialising a fresh record shows nothing by itself; the welcome waits for the first page
  // event.
  EXPECT_TRUE(overlay.Calls.empty());

  record.RegisterUIEvent(QVUIE_TabHome);
  EXPECT_EQ(overlay.Last(), "step 101");
  EXPECT_EQ(record.MainState, WUBO_MS_ACTIVE);
  ASSERT_NE(record.ActiveChapter(), nullptr);
  EXPECT_EQ(record.ActiveChapter()->Name, "Welcome");
  ASSERT_NE(Entry("Welcome"), nullptr);
  EXPECT_EQ(Entry("Welcome")->ChapterState, WUBO_CS_STARTED);

  // The new usage bit reaches the file in the background; the latest snapshot is what stays.
  record.RegisterUIEvent(QVUIE_TabTime);
  // Waits for the background write, without which the read below could still find the older file.
  record.FlushWrites();
  const auto saved = nlohmann::json::parse(ReadAll(FilePath()).substr(3));
  // Home sets bit 6 and time bit 7, so the saved mask is 64 + 128 = 192.
  EXPECT_EQ(saved["EventLogUsageMask"], (1u << 6) | (1u << 7));
  // Replacing the file must leave no temporary file beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"DemoTutorial.json"});
}

TEST(WuboStateFilePath, LiesBesideTheUserSettingsFile) {
  EXPECT_EQ(WuboStateFilePath(TNorvaneLocalConfig("/home/demo")), "/home/demo/TheQuillon/DemoTutorial.json");
}

// The bit is the event's number modulo 32, so numbers 32 apart share one: 13 and 45 would both set
// bit 13. The mask therefore cannot tell such events apart, and its upper 32 bits stay clear.
TEST_F(WuboStateRecordTest, EventsSetTheirBitModulo32) {
  struct Case {
    const char* name;
    TQuillonUIEvent event;
    uint64_t mask;
  };
  const Case cases[] = {
      {"home", QVUIE_TabHome, uint64_t{1} << 6},
      {"settings", QVUIE_TabSettings, uint64_t{1} << 13},
      {"explore shares the settings' bit", QVUIE_TabReportsExplore, uint64_t{1} << 13},
      {"scenario", QVUIE_TabScenario, uint64_t{1} << 18},
      {"live view, the last event", QVUIE_LiveView, uint64_t{1} << 25},
  };
  for (const Case& c : cases) {
    // Bits add up over a record's life, so each case needs a new one to see its own bit alone.
    TWuboStateRecord fresh;
    fresh.RegisterUIEvent(c.event);
    EXPECT_EQ(fresh.EventLogUsageMask, c.mask) << c.name;
  }
}

TEST_F(WuboStateRecordTest, EventsBeforeTheTourIsBoundAreOnlyRecorded) {
  record.RegisterUIEvent(QVUIE_TabPrio);
  record.RegisterUIEvent(QVUIE_TabPrioAvailability);
  // The sub tab's event leaves the page of the event before it in place; the two are kept
  // separately.
  EXPECT_EQ(record.ActivePage(), 11);
  EXPECT_EQ(record.ActiveSubTab(), 27);
  EXPECT_EQ(record.EventLogUsageMask, (uint64_t{1} << 11) | (uint64_t{1} << 27));
  EXPECT_EQ(record.MainState, WUBO_MS_NEW);
  EXPECT_EQ(record.ActiveChapter(), nullptr);
  // With no tutorial bound there is nothing to move on, so the answer is ignored and the state
  // stays new.
  record.RegisterInteraction(WUBO_UI_NEXT);
  EXPECT_EQ(record.MainState, WUBO_MS_NEW);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath())));
}

// Being available and starting by itself are separate matters. Both chapters are available in all
// three cases, even one already running or completed; only the chapter finished just before
// decides whether 9 starts, 10 starts or the guide merely waves.
TEST_F(WuboStateRecordTest, TheAvailabilityTabOffersChapter9Or10) {
  struct Case {
    const char* name;
    std::vector<std::string> completed;
    const char* finishedBefore;  // the chapter walked to its end on the home page first, or ""
    bool nineAvailable;
    bool tenAvailable;
    std::string overlay;  // after the availability tab's event
  };
  const Case cases[] = {
      {"after chapter 8, chapter 4 done: 9 starts", {"Welcome", "Navigation", "Main Interactions"}, "Lumio2", true, true, "step 400"},
      {"chapter 4 done, 9 not next: the guide waves", {"Welcome", "Navigation", "Main Interactions", "Home"}, "", true, true, "waving"},
      {"after chapter 9: 10 starts", {"Welcome", "Navigation", "Main Interactions"}, "Priolist", true, true, "step 410"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWuboStateRecord fresh;
    RecordingOverlay shown;
    // An empty path keeps the record in memory only, so the cases share no file.
    fresh.InitStateMachine("", &tutorial, &shown);
    for (const std::string& name : c.completed) fresh.ChapterStates.push_back({name, WUBO_CS_COMPLETED, 0});
    fresh.MainState = WUBO_MS_IDLE;
    // Tests the first character, so "" skips the walk.
    if (*c.finishedBefore) {
      fresh.RegisterUIEvent(QVUIE_TabHome);
      // The home event may already have started a chapter; NEXT is sent only if it has not, as it
      // would otherwise move that chapter on.
      if (fresh.MainState != WUBO_MS_ACTIVE) fresh.RegisterInteraction(WUBO_UI_NEXT);
      fresh.RegisterInteraction(WUBO_UI_JUMP, c.finishedBefore);
      const size_t steps = fresh.ActiveChapter()->InstructionSteps.size();
      for (size_t i = 0; i < steps; ++i) fresh.RegisterInteraction(WUBO_UI_NEXT);
      ASSERT_EQ(fresh.MainState, WUBO_MS_IDLE);
    }
    // The page's event comes before its sub tab's, as the availability tab lies on that page.
    fresh.RegisterUIEvent(QVUIE_TabPrio);
    fresh.RegisterUIEvent(QVUIE_TabPrioAvailability);
    EXPECT_EQ(fresh.CheckChapterAvailable(tutorial.GetChapterById(9), TWuboRequirements::Check), c.nineAvailable);
    EXPECT_EQ(fresh.CheckChapterAvailable(tutorial.GetChapterById(10), TWuboRequirements::Check), c.tenAvailable);
    EXPECT_EQ(shown.Last(), c.overlay);
  }
}

// Only the number at the start of a line counts: "4 Main Interactions" asks for chapter 4, while
// "Main Interactions" has no number and asks for nothing. An id without a chapter, such as 77, can
// never be met.
TEST_F(WuboStateRecordTest, RequiredChaptersCountOnceStarted) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    TWubo_ChapterState stateOfChapter4;
    bool met;
  };
  const Case cases[] = {
      {"started", {"4"}, WUBO_CS_STARTED, true},
      {"paused, with a name after the id", {"4 Main Interactions"}, WUBO_CS_PAUSED, true},
      {"completed", {"4"}, WUBO_CS_COMPLETED, true},
      {"never started", {"4"}, WUBO_CS_NONE, false},
      {"a line that is no number is ignored", {"Main Interactions"}, WUBO_CS_NONE, true},
      {"an id that names no chapter is unmet", {"77"}, WUBO_CS_COMPLETED, false},
      {"every line must hold", {"4", "9"}, WUBO_CS_STARTED, false},
  };
  record.InitStateMachine("", &tutorial, &overlay);
  for (const Case& c : cases) {
    // Chapter 4 is the only one with an entry, so the line "9" in the last case fails for want of
    // one, even though "4" holds.
    record.ChapterStates = {{"Main Interactions", c.stateOfChapter4, 0}};
    TWuboChapter chapter;
    chapter.Trigger.RequiredChapters = c.lines;
    EXPECT_EQ(record.CheckChapterRequirements(chapter), c.met) << c.name;
  }
}

TEST_F(WuboStateRecordTest, NextOnTheLastChapterCompletesItAndRests) {
  Init();
  SetCompleted({"Welcome"});
  record.RegisterUIEvent(QVUIE_TabSettings);
  FinishChapter("Settings");
  ASSERT_NE(Entry("Settings"), nullptr);
  EXPECT_EQ(Entry("Settings")->ChapterState, WUBO_CS_COMPLETED);
  // Completing with NEXT leaves the bookmark at 0, whereas LATER on the last step completes the
  // chapter but keeps that step's number.
  EXPECT_EQ(Entry("Settings")->ChapterBookMark, 0);
  EXPECT_EQ(overlay.Last(), "rest");
  EXPECT_EQ(record.ActiveChapter(), nullptr);
  EXPECT_EQ(record.MainState, WUBO_MS_IDLE);
}

// The bookmark is the current step counted from 1: after one NEXT the second step is showing, so
// LATER stores 2. On the third and last step nothing is left to resume, so the chapter counts as
// completed.
TEST_F(WuboStateRecordTest, LaterPausesAChapterOrCompletesItOnItsLastStep) {
  struct Case {
    const char* name;
    int nexts;  // steps moved on before LATER; the chapter has three
    TWubo_ChapterState state;
    int bookMark;
  };
  const Case cases[] = {
      {"first step", 0, WUBO_CS_PAUSED, 1},
      {"middle step", 1, WUBO_CS_PAUSED, 2},
      {"last step", 2, WUBO_CS_COMPLETED, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWuboStateRecord fresh;
    RecordingOverlay shown;
    fresh.InitStateMachine("", &tutorial, &shown);
    fresh.ChapterStates = {{"Welcome", WUBO_CS_COMPLETED, 0}};
    fresh.RegisterUIEvent(QVUIE_TabHome);  // the navigation chapter is offered: the guide waves
    // This NEXT only accepts the waving guide's offer and shows the first step; the ones counted
    // in the case come after it.
    fresh.RegisterInteraction(WUBO_UI_NEXT);
    ASSERT_EQ(shown.Last(), "step 102");
    for (int i = 0; i < c.nexts; ++i) fresh.RegisterInteraction(WUBO_UI_NEXT);
    fresh.RegisterInteraction(WUBO_UI_LATER);
    const TWuboChapterRecord& entry = fresh.ChapterStates[fresh.GetChapterStateIndex("Navigation", false)];
    EXPECT_EQ(entry.ChapterState, c.state);
    EXPECT_EQ(entry.ChapterBookMark, c.bookMark);
    EXPECT_EQ(fresh.MainState, WUBO_MS_IDLE);
    EXPECT_EQ(shown.Last(), "rest");
  }
}

TEST_F(WuboStateRecordTest, JumpingPausesTheRunningChapterAndAnUnknownNameChangesNothing) {
  Init();
  record.RegisterUIEvent(QVUIE_TabHome);
  ASSERT_EQ(overlay.Last(), "step 101");
  record.RegisterInteraction(WUBO_UI_JUMP, "navigation");  // names compare with letters folded
  EXPECT_EQ(overlay.Last(), "step 102");
  EXPECT_EQ(record.ChapterStates[0].ChapterName, "Welcome");
  EXPECT_EQ(record.ChapterStates[0].ChapterState, WUBO_CS_COMPLETED);  // it was on its only step

  record.RegisterInteraction(WUBO_UI_NEXT);
  // Any write still under way must land before the file is read, or it could change the text
  // between the two reads and look like an effect of the unknown name.
  record.FlushWrites();
  const std::string before = ReadAll(FilePath());
  const auto states = record.ChapterStates;
  record.RegisterInteraction(WUBO_UI_JUMP, "No such chapter");
  // Flushed again so that a write wrongly caused by the unknown name would be on disk for the
  // comparison below.
  record.FlushWrites();
  EXPECT_EQ(overlay.Last(), "step 104");
  EXPECT_EQ(record.ActiveChapter()->Name, "Navigation");
  EXPECT_EQ(record.ChapterStates.size(), states.size());
  EXPECT_EQ(record.ChapterStates[1].ChapterState, states[1].ChapterState);
  EXPECT_EQ(ReadAll(FilePath()), before);
}

// The table of contents also shows over a resting or waving guide (the help button, the menu
// command): a chapter picked there starts, not the one the guide would have resumed.
TEST_F(WuboStateRecordTest, AChapterPickedWhileTheGuideRestsOrWavesStarts) {
  struct Case {
    const char* name;
    TWubo_MainState state;
    const char* chapter;
    std::string shown;
  };
  const Case cases[] = {
      {"resting", WUBO_MS_IDLE, "Zephra 1", "step 201"},
      {"waving", WUBO_MS_WAVING, "Home", "step 700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWuboStateRecord fresh;
    RecordingOverlay shown;
    fresh.InitStateMachine("", &tutorial, &shown);
    fresh.ChapterStates.push_back({"Welcome", WUBO_CS_COMPLETED, 0});
    // The state is set by hand and no page event is sent, so the jump alone must bring up the
    // chapter.
    fresh.MainState = c.state;
    fresh.RegisterInteraction(WUBO_UI_JUMP, c.chapter);
    EXPECT_EQ(shown.Last(), c.shown);
    EXPECT_EQ(fresh.MainState, WUBO_MS_ACTIVE);
    ASSERT_NE(fresh.ActiveChapter(), nullptr);
    EXPECT_EQ(fresh.ActiveChapter()->Name, c.chapter);
    // An unknown name changes nothing here either.
    fresh.MainState = c.state;
    fresh.RegisterInteraction(WUBO_UI_JUMP, "No such chapter");
    EXPECT_EQ(fresh.MainState, c.state);
    EXPECT_EQ(fresh.ActiveChapter()->Name, c.chapter);
  }
}

// One of 19 is 5.26 percent and shows as 6. Entries are counted without looking up their names,
// and the result is not capped: 20 completed entries against 19 chapters give 105.26, shown as
// 106.
TEST_F(WuboStateRecordTest, CompletionCountsCompletedEntriesRoundedUp) {
  struct Case {
    const char* name;
    int completed;
    bool extraUnknown;
    int percent;
  };
  const Case cases[] = {
      {"none", 0, false, 0}, {"one of 19", 1, false, 6}, {"all", 19, false, 100}, {"all and one unknown", 19, true, 106},
  };
  record.InitStateMachine("", &tutorial, &overlay);
  for (const Case& c : cases) {
    record.ChapterStates.clear();
    for (int i = 0; i < c.completed; ++i) record.ChapterStates.push_back({tutorial.Chapters()[i]->Name, WUBO_CS_COMPLETED, 0});
    if (c.extraUnknown) record.ChapterStates.push_back({"Retired chapter", WUBO_CS_COMPLETED, 0});
    EXPECT_EQ(record.CompletionPercentage(), c.percent) << c.name;
  }
}

// The byte order mark is optional on reading and missing keys count as zero or empty. Only a
// hidden guide makes the overlay act during initialisation; an active one comes back resting and
// silent.
TEST_F(WuboStateRecordTest, TheSavedFileIsReadBack) {
  struct Case {
    const char* name;
    std::string text;
    TWubo_MainState mainState;
    uint64_t mask;
    size_t entries;
    std::vector<std::string> overlay;
  };
  const Case cases[] = {
      {"an active guide comes back resting", "\xEF\xBB\xBF{\"WuboVersion\":1,\"MainState\":4,\"EventLogUsageMask\":64}", WUBO_MS_IDLE, 64, 0, {}},
      {"a hidden guide stays hidden", "{\"MainState\":1,\"ChapterStates\":[{\"ChapterName\":\"Welcome\",\"ChapterState\":3}]}", WUBO_MS_HIDE, 0, 1, {"hidden"}},
      {"text that is not JSON restarts from zero", "\xEF\xBB\xBF{not json", WUBO_MS_NEW, 0, 0, {}},
      {"a JSON array restarts from zero", "[1,2]", WUBO_MS_NEW, 0, 0, {}},
      {"an unknown state reads as new", "{\"MainState\":-3,\"ChapterStates\":[{\"ChapterState\":9}]}", WUBO_MS_NEW, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the file that the previous case's reset left behind.
    WriteFile(c.text);
    TWuboStateRecord fresh;
    RecordingOverlay shown;
    fresh.InitStateMachine(FilePath(), &tutorial, &shown);
    // Unreadable text does not cost the record its file: the path is kept and the file is written
    // again later.
    EXPECT_EQ(fresh.FileName(), FilePath());
    EXPECT_EQ(fresh.MainState, c.mainState);
    EXPECT_EQ(fresh.EventLogUsageMask, c.mask);
    ASSERT_EQ(fresh.ChapterStates.size(), c.entries);
    // An entry with an unknown state such as 9 is kept, but its state must be brought back into
    // the known range.
    for (const auto& entry : fresh.ChapterStates) EXPECT_LE(entry.ChapterState, WUBO_CS_COMPLETED);
    EXPECT_EQ(shown.Calls, c.overlay);
    // The next write replaces whatever was there with a sound file.
    fresh.ResetStateHistory();
    fresh.FlushWrites();
    // The mark is written even where the text read had none; otherwise cutting three bytes would
    // spoil the JSON.
    const auto doc = nlohmann::json::parse(ReadAll(FilePath()).substr(3));
    // A reset record carries user state 1, which sets it apart from a fresh install's 0.
    EXPECT_EQ(doc["UserState"], 1);
  }
}

TEST_F(WuboStateRecordTest, AFolderThatCannotBeWrittenLeavesTheTourWithoutAFile) {
  const std::string missing = QDir(folder.path()).filePath("gone/DemoTutorial.json").toStdString();
  record.InitStateMachine(missing, &tutorial, &overlay);
  // The empty name shows that the record has given up on the file, yet the tour below still starts
  // with its welcome.
  EXPECT_EQ(record.FileName(), "");
  record.RegisterUIEvent(QVUIE_TabHome);
  record.FlushWrites();
  EXPECT_EQ(overlay.Last(), "step 101");
  // The missing folder must not be created on the way.
  EXPECT_FALSE(QDir(folder.path()).exists("gone"));
}

TEST_F(WuboStateRecordTest, TheTableOfContentsListsTheChaptersOfThisPage) {
  Init();
  SetCompleted({"Welcome"});
  record.ChapterStates.push_back({"Navigation", WUBO_CS_PAUSED, 1});
  // The list depends on the active page, so the event has to come before CreateTOC.
  record.RegisterUIEvent(QVUIE_TabSettings);
  const TWuboStep* toc = record.CreateTOC();
  EXPECT_EQ(toc->Dialog.witdth, 500);
  EXPECT_EQ(toc->Dialog.height, 600);
  EXPECT_EQ(toc->Dialog.WuboIdle, "Welcome");
  const std::string& text = toc->DialogText;
  EXPECT_TRUE(text.starts_with("<h1>Table of Contents</h1><p>These tutorials are available for this tab:</p><br>"));
  // The welcome chapter has no description: its title is followed at once by the next chapter's.
  EXPECT_NE(text.find("<h3 OnClick=\"jump 1\" style=\"text-decoration:underline ;color:#FF004000\">Welcome!</h3><h3 "), std::string::npos);
  EXPECT_EQ(text.find("<p></p>"), std::string::npos);
  EXPECT_NE(text.find("<h3 OnClick=\"jump 2\" style=\"text-decoration:underline ;color:#FF400000\">Navigation</h3>"), std::string::npos);
  EXPECT_NE(text.find("<h3 OnClick=\"jump 18\" style=\"text-decoration:underline\">Settings</h3><p>About Settings.</p>"), std::string::npos);
  // Chapter 9 belongs to another page. The closing quote in the search limits it to exactly that
  // id.
  EXPECT_EQ(text.find("jump 9\""), std::string::npos);
  EXPECT_TRUE(text.ends_with("<br><h3 OnClick=\"quit\" style=\"color:#FF000040; text-align: right; "
                             "text-decoration:underline\">No more tutorials please!</h3>"));
}

}  // namespace
}  // namespace quillon::test
