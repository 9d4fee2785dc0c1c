/*
 * Keeps the tour's progress and turns usage events and dialog answers into calls on the overlay.
 * An event updates the usage mask and the active page or sub-tab; the availability checks compare
 * these with a chapter's trigger, and the first chapter that passes is shown or announced by
 * waving. MainState, activeChapter_ and activeStep_ carry the situation from one call to the next,
 * and MainState decides how an answer is understood. InitStateMachine has to come first, because
 * events are only recorded and answers ignored until a tutorial and an overlay are bound. Progress
 * is saved as a snapshot of the whole record, with chapters identified by name.
 */
#include "demo/tour/TWuboStateRecord.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "demo/tour/IWuboOverlay.h"
#include "demo/tour/TWuboTutorial.h"

namespace quillon {
namespace {

using enum TWubo_MainState;
using enum TWubo_ChapterState;
using enum TWubo_UserInteraction;

// ReadStateRecordFile erases exactly three bytes when it finds this mark, so the two must stay in
// step.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// A 32-bit one shifted by the event number modulo 32, widened: events 32 and above share their bit
// with event - 32, as the state files written so far have it.
uint64_t UsageBit(unsigned Event) { return static_cast<uint64_t>(uint32_t{1} << (Event % 32)); }

// The number of a page event is stored as activePage_ and tested against a chapter's page mask
// through UsageBit. Event 50 therefore answers to bit 18 of that mask (50 % 32), which none of the
// pages 6 to 13 uses.
bool IsPageEvent(unsigned e) { return (e >= 6 && e <= 13) || e == 50; }

// These numbers are stored in activeSubTab_ and compared whole, not as bits of a mask.
bool IsSubTabEvent(unsigned e) {
  switch (e) {
    case 14: case 15: case 25: case 26: case 27: case 41: case 42: case 43: case 44: case 45:
      return true;
    default:
      return false;
  }
}

// Signed, so that it compares correctly with bookmarks and with the -1 of StepIndexIn; for an
// empty chapter StepCount - 1 is -1 and not a huge number.
int StepCount(const TWuboChapter& chapter) { return static_cast<int>(chapter.InstructionSteps.size()); }

// Works character by character on the input, so the ampersand of an inserted entity is not escaped
// again: "a<b" becomes "a&lt;b". Bytes of multi-byte UTF-8 characters match no case and are copied
// as they are.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Checks the range before the cast, so a damaged file cannot produce a value outside the enum.
// This relies on enumerators that count up from 0 without gaps: with WUBO_CS_COMPLETED (3) as
// highest, a stored 7 gives the fallback.
template <typename Enum>
Enum EnumOf(const nlohmann::json& value, Enum highest, Enum fallback) {
  if (!value.is_number_integer()) return fallback;
  // An unsigned number of 2^63 or more turns negative here and so takes the fallback too.
  const int64_t n = value.get<int64_t>();
  return n >= 0 && n <= static_cast<int64_t>(highest) ? static_cast<Enum>(n) : fallback;
}

}  // namespace

// Only the folder of the settings file counts. A bare file name has an empty parent path and gives
// a path relative to the working directory.
std::string WuboStateFilePath(const TNorvaneLocalConfig& Settings) {
  return (std::filesystem::path(Settings.GetFileName()).parent_path() / "DemoTutorial.json").string();
}

// The pointers are bound before any early return, so the tour reacts to events even when no state
// file can be used. fileName_ is then not set here, and it is what the background writes depend
// on.
void TWuboStateRecord::InitStateMachine(const std::string& FileName, const TWuboTutorial* Tutorial,
                                        IWuboOverlay* Overlay) {
  tutorial_ = Tutorial;
  overlay_ = Overlay;
  std::error_code error;
  // Writing before reading also tests the location: if the file cannot be created, the read below
  // returns false and the name is not remembered.
  if (!FileName.empty() && !std::filesystem::exists(FileName, error)) WriteStateRecordFile(FileName);
  if (!ReadStateRecordFile(FileName)) return;
  fileName_ = FileName;
  // Until the first page event, chapters are tested against the home page. Sub-tab 0 matches no
  // trigger that asks for a tab, so those chapters wait for a sub-tab event.
  activePage_ = static_cast<uint8_t>(QVUIE_TabHome);
  activeSubTab_ = 0;
  // Reading never yields the waving or active state, so hidden is the only saved state that has to
  // be carried over to the overlay.
  if (MainState == WUBO_MS_HIDE && overlay_) overlay_->Activate(TWuboOverlayStatus::WUBO_HIDDEN);
}

// Emptying the usage mask means that chapters with required events wait for those events again.
// The active page and sub-tab stay, since they tell where the user is and not what was done.
void TWuboStateRecord::ResetStateHistory() {
  WuboVersion = 1;
  UserState = TWubo_UserState::WUBO_US_ACCEPTED;
  MainState = WUBO_MS_NEW;
  ChapterStates.clear();
  EventLogUsageMask = 0;
  BookmarkChapterId = 0;
  BookmarkStepIndex = 0;
  // A step shown belongs to the history just emptied: the guide rests, and the tour begins anew at
  // the next page change.
  if (overlay_ && activeStep_) overlay_->Activate(static_cast<const TWuboStep*>(nullptr));
  // Cleared only after the overlay call above, which depends on activeStep_. An activeChapter_
  // left behind would be resumed by the next "next" or "skip".
  activeChapter_ = nullptr;
  activeStep_ = nullptr;
  WriteInBackground();
}

// A false return leaves the record untouched. Otherwise the fields are first set to their defaults
// and then read one by one, so a missing or mistyped key costs only its own field.
bool TWuboStateRecord::ReadStateRecordFile(const std::string& FileName) {
  std::error_code error;
  if (FileName.empty() || !std::filesystem::is_regular_file(FileName, error)) return false;
  std::ifstream in(FileName, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.starts_with(kByteOrderMark)) text.erase(0, 3);
  // With exceptions turned off, a syntax error gives a discarded value, which is not an object and
  // so ends at the test below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);

  // A file we cannot make sense of restarts the tour's memory rather than stopping the tour.
  WuboVersion = 0;
  UserState = TWubo_UserState::WUBO_US_UNKNOWN;
  MainState = WUBO_MS_NEW;
  EventLogUsageMask = 0;
  ChapterStates.clear();
  // True although nothing was read: the file exists, so InitStateMachine may remember its name and
  // later writes can replace it.
  if (!doc.is_object()) return true;

  const auto version = doc.find("WuboVersion");
  WuboVersion = version != doc.end() && version->is_number_integer() ? version->get<int>() : 0;
  if (const auto it = doc.find("UserState"); it != doc.end())
    UserState = EnumOf(*it, TWubo_UserState::WUBO_US_HIDE, TWubo_UserState::WUBO_US_UNKNOWN);
  if (const auto it = doc.find("MainState"); it != doc.end()) {
    // A guide saved waving or active comes back resting.
    const bool above = it->is_number_integer() && it->get<int64_t>() > static_cast<int64_t>(WUBO_MS_IDLE);
    // A stored 4 becomes WUBO_MS_IDLE, while -1 or a text gives WUBO_MS_NEW.
    MainState = above ? WUBO_MS_IDLE : EnumOf(*it, WUBO_MS_IDLE, WUBO_MS_NEW);
  }
  // The parser types whole numbers from 0 up as unsigned, so this accepts the full 64 bits and
  // refuses negative numbers and fractions.
  if (const auto it = doc.find("EventLogUsageMask"); it != doc.end() && it->is_number_unsigned())
    EventLogUsageMask = it->get<uint64_t>();
  if (const auto it = doc.find("ChapterStates"); it != doc.end() && it->is_array()) {
    // An element that is not an object still adds an entry, with an empty name and no progress.
    // GetChapterStateIndex never returns such an entry, as it rejects empty names.
    for (const nlohmann::json& element : *it) {
      TWuboChapterRecord entry;
      if (element.is_object()) {
        if (const auto name = element.find("ChapterName"); name != element.end() && name->is_string())
          entry.ChapterName = name->get<std::string>();
        if (const auto state = element.find("ChapterState"); state != element.end())
          entry.ChapterState = EnumOf(*state, WUBO_CS_COMPLETED, WUBO_CS_NONE);
        // The chapter's step count is not known here. The bound only keeps the cast to int in
        // range; later code compares the bookmark with the actual steps.
        if (const auto mark = element.find("ChapterBookMark"); mark != element.end() && mark->is_number_integer())
          entry.ChapterBookMark = static_cast<int>(std::clamp<int64_t>(mark->get<int64_t>(), 0, 1 << 20));
      }
      ChapterStates.push_back(std::move(entry));
    }
  }
  return true;
}

// The ordered type keeps the keys in the order of insertion, which fixes their order in the file;
// the plain json type would sort them. Enums are stored as numbers, so renumbering an enumerator
// would change the meaning of files already saved.
nlohmann::ordered_json TWuboStateRecord::GetJSON() const {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  // A constant and not the member, so a record zeroed by an unreadable file is saved as version 1
  // again.
  doc["WuboVersion"] = 1;
  doc["UserState"] = static_cast<int>(UserState);
  doc["MainState"] = static_cast<int>(MainState);
  doc["EventLogUsageMask"] = EventLogUsageMask;
  nlohmann::ordered_json states = nlohmann::ordered_json::array();
  for (const TWuboChapterRecord& entry : ChapterStates) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["ChapterName"] = entry.ChapterName;
    item["ChapterState"] = static_cast<int>(entry.ChapterState);
    item["ChapterBookMark"] = entry.ChapterBookMark;
    states.push_back(std::move(item));
  }
  doc["ChapterStates"] = std::move(states);
  return doc;
}

std::string TWuboStateRecord::GetFileText() const {
  // The third argument escapes non-ASCII characters, which keeps the text after the mark pure
  // ASCII. The replace handler puts a substitute character for invalid UTF-8, for instance in a
  // chapter name, where the default handler would throw.
  return kByteOrderMark + GetJSON().dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

bool TWuboStateRecord::WriteStateRecordFile(const std::string& FileName) {
  if (FileName.empty()) return false;
  return writer_.WriteNow(FileName, GetFileText());
}

void TWuboStateRecord::WriteStateRecordFileAsync(const std::string& FileName) {
  // The text is built before Post is entered, so later changes to the record do not affect this
  // snapshot.
  if (!FileName.empty()) writer_.Post(FileName, GetFileText());
}

void TWuboStateRecord::FlushWrites() { writer_.Flush(); }

// Does nothing while fileName_ is empty, so callers need not ask whether there is a state file.
void TWuboStateRecord::WriteInBackground() { WriteStateRecordFileAsync(fileName_); }

// Returns an index and not a reference, because appending may move the entries in memory. When a
// file holds the same name twice, the first entry wins. Since the name is the key, renaming a
// chapter in the definition makes its progress start anew.
int TWuboStateRecord::GetChapterStateIndex(std::string_view Name, bool Add) {
  if (Name.empty()) return -1;
  for (size_t i = 0; i < ChapterStates.size(); ++i)
    if (ChapterStates[i].ChapterName == Name) return static_cast<int>(i);
  if (!Add) return -1;
  ChapterStates.push_back(TWuboChapterRecord{std::string(Name), WUBO_CS_NONE, 0});
  return static_cast<int>(ChapterStates.size()) - 1;
}

// A mask of 0 sets no condition. The page mask may name several pages: 0x300 admits pages 8 and 9,
// because page 8 gives bit 0x100 and page 9 gives bit 0x200.
bool TWuboStateRecord::CheckChapterAvailable(const TWuboChapter* Chapter, TWuboRequirements Requirements) const {
  if (!Chapter) return false;
  const TWuboChapterTrigger& trigger = Chapter->Trigger;
  if (trigger.RequiredActivePageMask != 0 && (trigger.RequiredActivePageMask & UsageBit(activePage_)) == 0) return false;
  // Compared as a whole number, so a trigger names exactly one sub-tab: 14 passes only while
  // activeSubTab_ is 14.
  if (trigger.RequiredActiveTabMask != 0 &&
      (static_cast<int8_t>(activeSubTab_) < 0 || trigger.RequiredActiveTabMask != activeSubTab_))
    return false;
  // All required bits have to be set, while a single blocking bit is enough to refuse. With 0b110
  // required and 0b010 logged, the result 0b010 differs from the mask and the chapter has to wait.
  if ((trigger.RequiredEventMask & EventLogUsageMask) != trigger.RequiredEventMask) return false;
  if ((trigger.BlockingEventMask & EventLogUsageMask) != 0) return false;
  // Skip leaves out only the required chapters; the page, sub-tab and event conditions above hold
  // in either case.
  return Requirements == TWuboRequirements::Skip || CheckChapterRequirements(*Chapter);
}

bool TWuboStateRecord::CheckChapterRequirements(const TWuboChapter& Chapter) const {
  for (const std::string& line : Chapter.Trigger.RequiredChapters) {
    // The id ends at the first blank, so "12 Basics" asks for chapter 12. A blank in first place
    // does not cut the line.
    const size_t blank = line.find(' ');
    const std::string head = (blank == std::string::npos || blank == 0) ? line : line.substr(0, blank);
    int id = 0;
    try {
      size_t used = 0;
      id = std::stoi(head, &used);
      // stoi stops at the first character that is no digit and still succeeds: "12a" gives 12 with
      // two of three characters used, and is therefore no requirement.
      if (used != head.size()) continue;
    } catch (const std::exception&) {
      continue;  // not a number: no requirement
    }
    // An id that names no chapter can never be met.
    const TWuboChapter* required = tutorial_ ? tutorial_->GetChapterById(id) : nullptr;
    if (!required) return false;
    const auto entry = std::find_if(ChapterStates.begin(), ChapterStates.end(),
                                    [&](const TWuboChapterRecord& r) { return r.ChapterName == required->Name; });
    // Having an entry is not enough, because GetChapterStateIndex can add one with WUBO_CS_NONE
    // before any progress is noted.
    if (entry == ChapterStates.end() || entry->ChapterState == WUBO_CS_NONE) return false;
  }
  return true;
}

// Both results are reset first, so after a false return the caller holds nullptr and 0, whatever
// it passed in. No entries are added here, which lets the method stay const.
bool TWuboStateRecord::GetChapterToShow(const TWuboChapter*& Chapter, int& BookMark) const {
  Chapter = nullptr;
  BookMark = 0;
  if (!tutorial_) return false;
  for (const auto& candidate : tutorial_->Chapters()) {
    // A chapter without steps cannot be shown and is passed over.
    if (candidate->InstructionSteps.empty() || !CheckChapterAvailable(candidate.get(), TWuboRequirements::Check))
      continue;
    const auto entry = std::find_if(ChapterStates.begin(), ChapterStates.end(),
                                    [&](const TWuboChapterRecord& r) { return r.ChapterName == candidate->Name; });
    if (entry != ChapterStates.end() && entry->ChapterState == WUBO_CS_COMPLETED) continue;
    Chapter = candidate.get();
    // Only a paused chapter resumes at its bookmark. One saved as started, for example when the
    // program ended in the middle of it, begins again at step 0.
    BookMark = entry != ChapterStates.end() && entry->ChapterState == WUBO_CS_PAUSED ? entry->ChapterBookMark : 0;
    return true;
  }
  return false;
}

// Compares addresses, not ids. A null step, the table of contents or another chapter's step gives
// -1, and callers that add 1 then arrive at step 0.
int TWuboStateRecord::StepIndexIn(const TWuboChapter& Chapter, const TWuboStep* Step) const {
  const auto& steps = Chapter.InstructionSteps;
  const auto found = std::find(steps.begin(), steps.end(), Step);
  return found == steps.end() ? -1 : static_cast<int>(found - steps.begin());
}

// Needs overlay_, which the callers have checked. The entry's state and bookmark are left to the
// caller, who gets the index for that purpose.
int TWuboStateRecord::ShowChapterStep(const TWuboChapter& Chapter, int BookMark) {
  activeChapter_ = &Chapter;
  const int index = GetChapterStateIndex(Chapter.Name, true);
  // With 5 steps a bookmark of 9 is cut to 4. The inner max keeps the upper bound at 0 for an
  // empty chapter, since std::clamp requires that the bounds are not reversed.
  const int b = std::clamp(BookMark, 0, std::max(StepCount(Chapter) - 1, 0));
  activeStep_ = Chapter.InstructionSteps.empty() ? nullptr : Chapter.InstructionSteps[b];
  overlay_->Activate(activeStep_);
  MainState = WUBO_MS_ACTIVE;
  return index;
}

void TWuboStateRecord::ShowTableOfContents() {
  overlay_->Activate(CreateTOC());
  // While the list counts as active, RegisterUIEvent starts no chapter over it and passes page
  // events to FollowPageChange.
  MainState = WUBO_MS_ACTIVE;
}

// K is the step to resume at. RegisterInteraction passes the one after the shown step,
// FollowPageChange the shown step itself. In a chapter of 4 steps, "later" on index 2 stores a
// pause at 3; on index 3, K is 4 and the chapter is completed.
void TWuboStateRecord::PauseActiveChapter(int K) {
  if (!activeChapter_) return;
  const int index = GetChapterStateIndex(activeChapter_->Name, true);
  if (index < 0) return;
  const bool wasLast = K >= StepCount(*activeChapter_);
  ChapterStates[index].ChapterState = wasLast ? WUBO_CS_COMPLETED : WUBO_CS_PAUSED;
  ChapterStates[index].ChapterBookMark = K;
}

// The order matters: page, sub-tab and usage bit are recorded first, so that the choice of a
// chapter sees them. FollowPageChange comes next, since it may put the guide to rest and so allow
// a decision within the same call.
bool TWuboStateRecord::RegisterUIEvent(TQuillonUIEvent Event) {
  const auto e = static_cast<unsigned>(Event);
  if (IsPageEvent(e)) activePage_ = static_cast<uint8_t>(e);
  if (IsSubTabEvent(e)) activeSubTab_ = static_cast<uint8_t>(e);
  const uint64_t before = EventLogUsageMask;
  EventLogUsageMask |= UsageBit(e);
  // A repeated event leaves the mask as it was and causes no write.
  if (EventLogUsageMask != before) WriteInBackground();
  if (!tutorial_ || !overlay_) return true;  // before InitStateMachine: only recorded
  if (IsPageEvent(e) && MainState == WUBO_MS_ACTIVE) FollowPageChange();

  const TWuboChapter* chapter = nullptr;
  int bookMark = 0;
  // Left out are the hidden guide, which stays away whatever becomes available, and the active
  // one, which is not interrupted.
  const bool mayDecide = MainState == WUBO_MS_NEW || MainState == WUBO_MS_IDLE || MainState == WUBO_MS_WAVING;
  if (mayDecide && GetChapterToShow(chapter, bookMark)) {
    // activeChapter_ stays set while the guide rests: it is the chapter just paused, or the
    // successor of the one just completed. TriggerAutoStartIfNext thus starts a chapter only when
    // the tour has led up to it.
    const bool isNext = activeChapter_ && activeChapter_->id == chapter->id;
    if (chapter->Trigger.TriggerAutoStart || (chapter->Trigger.TriggerAutoStartIfNext && isNext)) {
      const int index = ShowChapterStep(*chapter, bookMark);
      if (index >= 0) {
        ChapterStates[index].ChapterState = WUBO_CS_STARTED;
        // The index is taken from the step actually shown, after ShowChapterStep has cut the
        // bookmark to the chapter's range.
        ChapterStates[index].ChapterBookMark = StepIndexIn(*chapter, activeStep_);
      }
    } else if (MainState != WUBO_MS_WAVING) {
      // Reached only when the guide is not waving yet, so further events do not set off the wave
      // again.
      overlay_->Activate(TWuboOverlayStatus::WUBO_WAVING);
      MainState = WUBO_MS_WAVING;
    }
  } else if (MainState == WUBO_MS_WAVING) {
    // No chapter is available any more, for instance after a change to another page, so the guide
    // stops waving.
    overlay_->Activate(TWuboOverlayStatus::WUBO_IDLE);
    MainState = WUBO_MS_IDLE;
  }
  return true;
}

// MainState selects one of three parts: a hidden guide can only be brought back, a resting or
// waving one starts or resumes something, and an active one moves on, pauses or jumps. The first
// two return by themselves; only the active part reaches the write at the end.
void TWuboStateRecord::RegisterInteraction(TWubo_UserInteraction Interaction, std::string_view ChapterName) {
  if (!overlay_ || !tutorial_) return;

  if (MainState == WUBO_MS_HIDE) {
    if (Interaction != WUBO_UI_LATER) return;
    MainState = WUBO_MS_IDLE;
    overlay_->Activate(TWuboOverlayStatus::WUBO_IDLE);
    WriteInBackground();
    return;
  }

  if (MainState != WUBO_MS_ACTIVE) {
    switch (Interaction) {
      case WUBO_UI_HIDE:
        MainState = WUBO_MS_HIDE;
        overlay_->Activate(TWuboOverlayStatus::WUBO_HIDDEN);
        WriteInBackground();
        return;
      case WUBO_UI_LATER:
        MainState = WUBO_MS_IDLE;
        overlay_->Activate(TWuboOverlayStatus::WUBO_IDLE);
        WriteInBackground();
        return;
      case WUBO_UI_JUMP: {
        // A chapter picked in the table of contents that the help button showed over a resting or
        // waving guide starts itself, not the chapter the guide would resume; an unknown name
        // changes nothing, as while active.
        const TWuboChapter* target = tutorial_->GetChapterByName(ChapterName);
        if (!target || target->InstructionSteps.empty()) return;
        // A jump starts at the first step, even when the chapter was paused further on.
        ShowChapterStep(*target, 0);
        WriteInBackground();
        return;
      }
      default:
        break;  // next and skip resume
    }
    const TWuboChapter* chapter = nullptr;
    int bookMark = 0;
    // The chapter left last takes precedence over list order, provided it can run on this page.
    // Its required chapters are not asked again, since the user is already in it.
    if (activeChapter_ && CheckChapterAvailable(activeChapter_, TWuboRequirements::Skip)) {
      chapter = activeChapter_;
      const int index = GetChapterStateIndex(chapter->Name, true);
      bookMark = index >= 0 ? ChapterStates[index].ChapterBookMark : 0;
      // A bookmark at or past the end means that the chapter was finished, as when "later" was
      // chosen on its last step. GetChapterToShow then replaces both chapter and bookMark; if it
      // finds nothing, chapter is null and only the table of contents is left to show.
      if (bookMark >= StepCount(*chapter) && !GetChapterToShow(chapter, bookMark)) {
        ShowTableOfContents();
        return;
      }
      ShowChapterStep(*chapter, bookMark);
      WriteInBackground();
    } else if (GetChapterToShow(chapter, bookMark)) {
      const int index = ShowChapterStep(*chapter, bookMark);
      if (index >= 0) {
        ChapterStates[index].ChapterState = WUBO_CS_STARTED;
        ChapterStates[index].ChapterBookMark = StepIndexIn(*chapter, activeStep_);
      }
    } else {
      ShowTableOfContents();
    }
    return;
  }

  // Active: a chapter's step, or the table of contents when no chapter is active.
  const int k = activeChapter_ ? StepIndexIn(*activeChapter_, activeStep_) + 1 : 0;
  // Here k is the index of the step after the one shown. It is also 0 when the shown step does not
  // belong to activeChapter_.
  switch (Interaction) {
    // Leaves the shown step alone; from a resting guide the same answer resumes, as "next" does.
    case WUBO_UI_SKIP:
      break;
    case WUBO_UI_HIDE:
      PauseActiveChapter(k);
      MainState = WUBO_MS_HIDE;
      overlay_->Activate(TWuboOverlayStatus::WUBO_HIDDEN);
      break;
    case WUBO_UI_LATER:
      PauseActiveChapter(k);
      MainState = WUBO_MS_IDLE;
      overlay_->Activate(static_cast<const TWuboStep*>(nullptr));
      break;
    case WUBO_UI_NEXT:
      // No active chapter means that the table of contents was shown, and "next" simply closes it.
      if (!activeChapter_) {
        MainState = WUBO_MS_IDLE;
        overlay_->Activate(static_cast<const TWuboStep*>(nullptr));
      } else if (k < StepCount(*activeChapter_)) {
        // In a chapter of 3 steps, k is 1 and then 2 on the way through; with k at 3 the branch
        // below completes the chapter.
        activeStep_ = activeChapter_->InstructionSteps[k];
        overlay_->Activate(activeStep_);
        if (const int index = GetChapterStateIndex(activeChapter_->Name, true); index >= 0)
          ChapterStates[index] = {activeChapter_->Name, WUBO_CS_STARTED, k};
      } else {
        // Has to come before activeChapter_ moves on, since the entry is found by the name of the
        // finished chapter.
        if (const int index = GetChapterStateIndex(activeChapter_->Name, true); index >= 0)
          ChapterStates[index] = {activeChapter_->Name, WUBO_CS_COMPLETED, 0};
        // The next chapter stays active even when it cannot start here: it starts by itself once the
        // user reaches its page or tab.
        activeChapter_ = activeChapter_->NextChapter != 0 ? tutorial_->GetChapterById(activeChapter_->NextChapter) : nullptr;
        if (activeChapter_ && !activeChapter_->InstructionSteps.empty() &&
            CheckChapterAvailable(activeChapter_, TWuboRequirements::Skip)) {
          activeStep_ = activeChapter_->InstructionSteps.front();
          overlay_->Activate(activeStep_);
        } else {
          overlay_->Activate(static_cast<const TWuboStep*>(nullptr));
          MainState = WUBO_MS_IDLE;
        }
      }
      break;
    case WUBO_UI_JUMP: {
      // An unknown chapter changes nothing: the shown step stays and nothing is paused or written.
      const TWuboChapter* target = tutorial_->GetChapterByName(ChapterName);
      if (!target || target->InstructionSteps.empty()) return;
      // Has to run before activeChapter_ changes, because k belongs to the chapter being left.
      PauseActiveChapter(k);
      activeChapter_ = target;
      activeStep_ = target->InstructionSteps.front();
      overlay_->Activate(activeStep_);
      break;
    }
  }
  WriteInBackground();
}

// Adding chapters - 1 before dividing rounds up, so a single completed chapter never shows as 0: 1
// of 3 gives 102 / 3 = 34, 2 of 3 gives 202 / 3 = 67, and none gives 0.
int TWuboStateRecord::CompletionPercentage() const {
  const int chapters = tutorial_ ? static_cast<int>(tutorial_->Chapters().size()) : 0;
  if (chapters == 0) return 100;
  const auto completed = std::count_if(ChapterStates.begin(), ChapterStates.end(),
                                       [](const TWuboChapterRecord& r) { return r.ChapterState == WUBO_CS_COMPLETED; });
  return static_cast<int>((completed * 100 + chapters - 1) / chapters);
}

// The record owns the step and returns the same address on each call, so a new call changes the
// text and size behind a pointer handed out earlier.
const TWuboStep* TWuboStateRecord::CreateTOC() {
  if (!tableOfContents_) {
    tableOfContents_ = std::make_unique<TWuboStep>();
    tableOfContents_->id = 0;
    tableOfContents_->VisualElements = static_cast<uint8_t>(TWuboElement::WUBO_DIALOG);
    tableOfContents_->Dialog.shown = true;
    tableOfContents_->Dialog.left = -1;
    tableOfContents_->Dialog.top = -1;
    tableOfContents_->Dialog.WuboIdle = "Welcome";
  }
  TWuboStep& toc = *tableOfContents_;
  std::string list;
  if (tutorial_) {
    for (const auto& chapter : tutorial_->Chapters()) {
      // Required chapters are not checked, so the user may jump ahead. Completed chapters are
      // listed as well, unlike in GetChapterToShow.
      if (!CheckChapterAvailable(chapter.get(), TWuboRequirements::Skip)) continue;
      std::string colour;
      const auto entry = std::find_if(ChapterStates.begin(), ChapterStates.end(),
                                      [&](const TWuboChapterRecord& r) { return r.ChapterName == chapter->Name; });
      // Completed chapters get one colour, started or paused ones another, and untouched ones
      // none. The strings begin with a semicolon because they continue the style attribute after
      // "underline".
      if (entry != ChapterStates.end() && entry->ChapterState == WUBO_CS_COMPLETED)
        colour = " ;color:#FF004000";
      else if (entry != ChapterStates.end() && entry->ChapterState != WUBO_CS_NONE)
        colour = " ;color:#FF400000";
      // The click command carries the id, which WuboJumpTarget reads back from the text after
      // "jump ".
      list += "<h3 OnClick=\"jump " + std::to_string(chapter->id) + "\" style=\"text-decoration:underline" + colour +
              "\">" + EscapeHtml(chapter->Title) + "</h3>";
      // A chapter without a description gets no empty paragraph, which would leave a gap under its title.
      if (!chapter->Description.empty()) list += "<p>" + EscapeHtml(chapter->Description) + "</p>";
    }
  }
  if (list.empty()) list = "<p>No tutorials available for this tab.</p>";
  toc.DialogText = "<h1>Table of Contents</h1><p>These tutorials are available for this tab:</p><br>" + list +
                   "<br><h3 OnClick=\"quit\" style=\"color:#FF000040; text-align: right; "
                   "text-decoration:underline\">No more tutorials please!</h3>";
  if (overlay_) {
    // Leaves 200 of the window's width free and stops at 500: a host 600 wide gives 400, one 1000
    // wide gives 500. The width is settled first because the height of the text depends on it.
    const int width = std::min(overlay_->HostWidth() - 200, 500);
    int height = std::min(overlay_->HostHeight() - 160, 600);
    // A long list (the planning board offers six chapters) grows the dialog to show it whole, as far
    // as the window leaves room above it for the guide: a table of contents should not scroll.
    const int needed = overlay_->DialogHeight(toc.DialogText, width);
    // In a host 900 high the dialog starts at 600. Text that needs 650 raises it to 658; text that
    // needs 900 stops at 800, the host's height less 100.
    if (needed > height) height = std::max(height, std::min(needed + 8, overlay_->HostHeight() - 100));
    toc.Dialog.witdth = static_cast<float>(width);
    toc.Dialog.height = static_cast<float>(height);
  }
  return &toc;
}

// A page change while the guide shows a step: the shown step's highlight and words belong to the page
// left. The table of contents is filled anew for the new page. A chapter's last step points at the
// page of the chapter after it: going there (by key, say) leads into that chapter as "continue"
// does. A chapter that runs on the new page too goes on; any other is paused at the step shown, to
// be resumed there, and the guide rests, so the new page decides as from rest what comes next.
void TWuboStateRecord::FollowPageChange() {
  // -1 stands for the table of contents, or for a step that is not one of the active chapter's.
  const int shown = activeChapter_ ? StepIndexIn(*activeChapter_, activeStep_) : -1;
  if (shown < 0) {
    overlay_->Activate(CreateTOC());
    return;
  }
  const TWuboChapter* next =
      activeChapter_->NextChapter != 0 ? tutorial_->GetChapterById(activeChapter_->NextChapter) : nullptr;
  if (shown == StepCount(*activeChapter_) - 1 && next && !next->InstructionSteps.empty() &&
      CheckChapterAvailable(next, TWuboRequirements::Skip)) {
    // The state is still active and the last step is shown, so this runs the completing branch of
    // "next". That branch makes the same availability check for the next chapter, shows its first
    // step and does the write.
    RegisterInteraction(WUBO_UI_NEXT);
    return;
  }
  if (CheckChapterAvailable(activeChapter_, TWuboRequirements::Skip)) return;
  PauseActiveChapter(shown);
  // RegisterUIEvent goes on after this call and reads MainState again, so a chapter of the new
  // page can start or wave for the same event.
  MainState = WUBO_MS_IDLE;
  overlay_->Activate(static_cast<const TWuboStep*>(nullptr));
  WriteInBackground();
}

}  // namespace quillon
