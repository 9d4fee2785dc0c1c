#pragma once

// The guided tour's memory and state machine. It remembers across runs whether the user wants the
// guide, which chapters were started, paused or completed and at which step, and which usage events
// ever happened (the state file "DemoTutorial.json", in the folder of the per-user settings file); it
// decides on each page or tab change whether a chapter starts by itself or the guide waves or rests,
// and carries out the user's answers in the guide's dialogs (next, later, hide, skip, jump).
//
// Lifecycle: usable once InitStateMachine has bound a tutorial and an overlay (neither owned; both
// outlive the record). Usage events before that only record the page, the sub-tab and the usage bit.
//
// The state file: one JSON object, UTF-8 with a byte-order mark, pure ASCII, keys "WuboVersion",
// "UserState", "MainState", "EventLogUsageMask", "ChapterStates" in that order. A file that cannot be
// read or is not a JSON object restarts the record from zero (and is replaced by the next write). A
// saved waving or active guide comes back resting. Writes go through one background writer
// (TWuboStateFileWriter): snapshots are taken on the main thread, the latest wins, and a failed write
// leaves the old file. With no file (the folder missing or not writable) nothing is written that run.
//
// Kept as the state files written so far rely on them: an event sets usage bit (event mod 32), so
// event 45 shares bit 13 with event 13; the completion can pass 100 when the file holds completed
// entries for chapters the definition no longer has.
//
// Threads: main thread only (the writer's own thread excepted).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/usage/TQuillonUIEvent.h"
#include "demo/tour/TWuboStateFileWriter.h"
#include "demo/tour/WuboDefinitionTypes.h"

namespace quillon {

class IWuboOverlay;
class TNorvaneLocalConfig;
class TWuboTutorial;

enum class TWubo_UserState : uint8_t { WUBO_US_UNKNOWN, WUBO_US_ACCEPTED, WUBO_US_LATER, WUBO_US_HIDE };

enum class TWubo_MainState : uint8_t {
  WUBO_MS_NEW,     // nothing decided yet
  WUBO_MS_HIDE,    // the user sent the guide away
  WUBO_MS_IDLE,    // the guide rests in its corner
  WUBO_MS_WAVING,  // the guide waves: a chapter is available
  WUBO_MS_ACTIVE,  // a step or the table of contents is shown
};

enum class TWubo_UserInteraction : uint8_t { WUBO_UI_NEXT, WUBO_UI_LATER, WUBO_UI_HIDE, WUBO_UI_SKIP, WUBO_UI_JUMP };

enum class TWubo_ChapterState : uint8_t { WUBO_CS_NONE, WUBO_CS_STARTED, WUBO_CS_PAUSED, WUBO_CS_COMPLETED };

enum class TWuboRequirements : uint8_t { Check, Skip };

struct TWuboChapterRecord {
  std::string ChapterName;
  TWubo_ChapterState ChapterState = TWubo_ChapterState::WUBO_CS_NONE;
  int ChapterBookMark = 0;  // index into the chapter's steps of the step to resume at
};

class TWuboStateRecord final {
 public:
  TWuboStateRecord() = default;
  // Waits for the pending background write.
  ~TWuboStateRecord() = default;

  TWuboStateRecord(const TWuboStateRecord&) = delete;
  TWuboStateRecord& operator=(const TWuboStateRecord&) = delete;

  // Binds the tutorial and the overlay. Writes the current record to FileName first when the file
  // does not exist (blocking), then reads it; on success remembers FileName, enters the home page and
  // hides the overlay when the user had sent the guide away.
  void InitStateMachine(const std::string& FileName, const TWuboTutorial* Tutorial, IWuboOverlay* Overlay);
  // Back to a fresh start (the user accepted the guide, nothing seen); a step shown goes and the guide
  // rests. Written in the background.
  void ResetStateHistory();

  // False when the file does not exist. A file that is not a JSON object gives the zeroed record.
  bool ReadStateRecordFile(const std::string& FileName);
  nlohmann::ordered_json GetJSON() const;
  // The file's bytes for the current record.
  std::string GetFileText() const;
  // Blocking; true unless the name is empty or the write failed.
  bool WriteStateRecordFile(const std::string& FileName);
  // Snapshot now, written on the writer's thread.
  void WriteStateRecordFileAsync(const std::string& FileName);
  // Blocks until the background writes handed over so far are done (for shutdown and tests).
  void FlushWrites();

  // Index of the entry named exactly Name; -1 when none (after appending one when Add is set, its
  // index). An empty name always gives -1.
  int GetChapterStateIndex(std::string_view Name, bool Add);
  // Whether Chapter (nullptr: false) may start now: page, sub-tab, event masks and, unless skipped,
  // the required chapters.
  bool CheckChapterAvailable(const TWuboChapter* Chapter, TWuboRequirements Requirements) const;
  // Every required chapter has been started at least once; an id naming no chapter is unmet.
  bool CheckChapterRequirements(const TWuboChapter& Chapter) const;
  // The first available, not completed chapter in list order with the step to start at.
  bool GetChapterToShow(const TWuboChapter*& Chapter, int& BookMark) const;

  // A page or tab change (or any usage event). Always true. A page change while a step is shown
  // pauses a chapter that does not run on the new page, or leads on into the chapter of that page.
  bool RegisterUIEvent(TQuillonUIEvent Event);
  // The user's answer in the guide; ChapterName is used only by WUBO_UI_JUMP. Next and skip from a
  // resting or waving guide resume or start the chapter due; a jump starts the named chapter
  // whatever the guide's state (the table of contents shows over a resting guide too).
  void RegisterInteraction(TWubo_UserInteraction Interaction, std::string_view ChapterName = {});

  // Completed entries × 100 / chapters, rounded up; 100 with no chapters. May pass 100 (see above).
  int CompletionPercentage() const;
  // The table-of-contents step, made on first use and resized and refilled on every call.
  const TWuboStep* CreateTOC();

  int WuboVersion = 1;
  TWubo_UserState UserState = TWubo_UserState::WUBO_US_UNKNOWN;
  TWubo_MainState MainState = TWubo_MainState::WUBO_MS_NEW;
  std::vector<TWuboChapterRecord> ChapterStates;
  uint64_t EventLogUsageMask = 0;
  int BookmarkChapterId = 0;
  int BookmarkStepIndex = 0;

  const std::string& FileName() const { return fileName_; }
  const TWuboChapter* ActiveChapter() const { return activeChapter_; }
  const TWuboStep* ActiveStep() const { return activeStep_; }
  uint8_t ActivePage() const { return activePage_; }
  uint8_t ActiveSubTab() const { return activeSubTab_; }

 private:
  // Makes Chapter active and shows its step BookMark (cut to its steps); the entry's index, -1 for a
  // chapter without a name (shown, but its progress is not kept).
  int ShowChapterStep(const TWuboChapter& Chapter, int BookMark);
  void ShowTableOfContents();
  // Pauses the active chapter at step K (completes it when K is past its last step).
  void PauseActiveChapter(int K);
  // A page event while a step or the table of contents is shown (see RegisterUIEvent).
  void FollowPageChange();
  void WriteInBackground();
  int StepIndexIn(const TWuboChapter& Chapter, const TWuboStep* Step) const;

  std::string fileName_;
  const TWuboTutorial* tutorial_ = nullptr;
  IWuboOverlay* overlay_ = nullptr;
  const TWuboChapter* activeChapter_ = nullptr;
  const TWuboStep* activeStep_ = nullptr;
  uint8_t activePage_ = 0;
  uint8_t activeSubTab_ = 0;
  std::unique_ptr<TWuboStep> tableOfContents_;
  // Last member: destroyed first, so its pending write finishes while the record is whole.
  TWuboStateFileWriter writer_;
};

// The state file's path: "DemoTutorial.json" beside the per-user settings file.
std::string WuboStateFilePath(const TNorvaneLocalConfig& Settings);

}  // namespace quillon
