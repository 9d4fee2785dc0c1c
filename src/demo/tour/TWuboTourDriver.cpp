/*
 * Connects the tour's record, tutorial and overlay with the Qt program around them. Init loads the
 * definition and binds the three together; the overlay, settings group and menus need it to have
 * succeeded. After that, usage events enter through the hook and dialog commands through
 * WuboCommand, both end in the record, and NoticeChapter then reports a change of the shown
 * chapter. The record holds plain pointers to the overlay and tutorial, which is why the entry
 * points test OverlayGone before they use it.
 */
#include "demo/tour/TWuboTourDriver.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "core/LogPrint.h"
#include "demo/tour/TWuboOverlay.h"
#include "demo/tour/TWuboSettingsGroup.h"
#include "demo/tour/WuboDefinitionSource.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "widgets/OpenUrlUtil.h"

namespace quillon {
namespace {

using enum TWubo_UserInteraction;
using enum TWubo_MainState;

// The highest usage-event number; anything above is no event of the pages.
constexpr int kHighestUIEvent = 255;

}  // namespace

// The file is looked for beside the executable, not in the working directory. The application
// object has to exist by then, since Qt derives the folder from it.
std::string WuboDeveloperDefinitionPath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wubo.json")).toStdString();
}

// Accepts only a complete number after the five characters of "jump ": "jump 12" gives 12, while
// "jump", "jump 12x", a second blank or a number too large for int give nothing. The first five
// characters are not examined here; WuboCommand has already matched "jump".
std::optional<int> WuboJumpTarget(const std::string& Command) {
  if (Command.size() <= 5) return std::nullopt;
  const char* first = Command.data() + 5;
  const char* last = Command.data() + Command.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

TWuboTourDriver::TWuboTourDriver(QObject* Parent)
    : QObject(Parent), OpenUrl([](const QUrl& Url) { OpenUrlUtil_OpenUrl(Url); }) {}

TWuboTourDriver::~TWuboTourDriver() = default;

// The hook may outlive the driver: the QPointer turns null when the driver is destroyed, and the
// call then does nothing. The range is checked before the cast because callers hand over a plain
// int.
std::function<void(int)> TWuboTourDriver::UIEventHook() {
  return [self = QPointer<TWuboTourDriver>(this)](int Code) {
    if (!self || self->withoutDefinition_ || self->OverlayGone() || Code < 0 || Code > kHighestUIEvent) return;
    self->record_.RegisterUIEvent(static_cast<TQuillonUIEvent>(Code));
    self->NoticeChapter();
  };
}

TWuboOverlay* TWuboTourDriver::Overlay() const { return overlay_; }

TWuboSettingsGroup* TWuboTourDriver::SettingsGroup() const { return group_; }

// The order is fixed by who uses what: the overlay's setup needs the tutorial, and
// InitStateMachine needs both, since it may hide the overlay at once.
bool TWuboTourDriver::Init(QWidget* Host, std::function<void()> AfterCommand, TNorvaniaGetNewsAgent* NewsAgent,
                           const std::string& StateFile, TWuboDefinitionSource Source) {
  afterCommand_ = std::move(AfterCommand);
  newsAgent_ = NewsAgent;
  std::string text;
  if (Source == TWuboDefinitionSource::DeveloperFile) {
    const std::optional<std::string> file = WuboDefinitionFromFile(WuboDeveloperDefinitionPath());
    if (!file) {
      LogPrint("Tour: no definition in " + WuboDeveloperDefinitionPath(), LogPrintLevel_Error);
      // Silences the hook from here on, so the events of a run without a definition are not
      // recorded either.
      withoutDefinition_ = true;
      return false;
    }
    text = *file;
  } else {
    text = WuboEmbeddedDefinition();
  }
  tutorial_ = std::make_unique<TWuboTutorial>(text);
  // Errors in the definition are logged but do not stop the tour, which goes on with whatever the
  // tutorial holds.
  if (!tutorial_->ErrorMsg().empty()) LogPrint("Tour definition: " + tutorial_->ErrorMsg(), LogPrintLevel_Error);
  // A repeated Init keeps the existing overlay and only sets it up again.
  if (!overlay_) overlay_ = new TWuboOverlay(Host);
  overlay_->Setup(Host, tutorial_.get(), TWuboOverlayStatus::WUBO_IDLE,
                  [self = QPointer<TWuboTourDriver>(this)](const std::string& Command) {
                    if (self) self->WuboCommand(Command);
                  });
  // A fresh installation may not have the per-user settings folder yet: made private to the user.
  if (!StateFile.empty()) {
    // Has to happen before InitStateMachine, which writes a missing file at once and does not
    // remember the name if that fails. Permissions are changed only for a folder created here; an
    // existing one keeps its own.
    const std::filesystem::path folder = std::filesystem::path(StateFile).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::exists(folder, error) && std::filesystem::create_directories(folder, error))
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  }
  record_.InitStateMachine(StateFile, tutorial_.get(), overlay_);
  NoticeChapter();
  return true;
}

// Distinguishes an overlay that has been destroyed from one not made yet: before Init there is no
// tutorial either, and the answer is false.
bool TWuboTourDriver::OverlayGone() const { return tutorial_ && !overlay_; }

void TWuboTourDriver::NoticeChapter() {
  // A chapter counts as shown while one of its steps is: the record keeps the next chapter active
  // after the last one ends, also where it cannot start yet.
  const TWuboChapter* chapter = record_.ActiveChapter();
  const TWuboStep* step = record_.ActiveStep();
  if (record_.MainState != TWubo_MainState::WUBO_MS_ACTIVE || !chapter || !step ||
      std::find(chapter->InstructionSteps.begin(), chapter->InstructionSteps.end(), step) ==
          chapter->InstructionSteps.end())
    chapter = nullptr;
  // Only changes are reported. Null is remembered as well, so a chapter that goes and later comes
  // back is reported again.
  if (chapter == shownChapter_) return;
  // Remembered first: what the callback does may bring more events here.
  shownChapter_ = chapter;
  if (chapter && OnChapterShown) OnChapterShown(*chapter);
}

// "jump", "menu" and web addresses are matched by their beginning, the other commands as whole
// words. An unknown command changes nothing in the record, yet the callback and the metrics call
// at the end still run.
void TWuboTourDriver::WuboCommand(const std::string& Command) {
  if (OverlayGone()) return;
  if (Command == "next" || Command == "click") {
    record_.RegisterInteraction(WUBO_UI_NEXT);
  } else if (Command == "exit" || Command == "suspend") {
    record_.RegisterInteraction(WUBO_UI_LATER);
  } else if (Command == "quit") {
    record_.RegisterInteraction(WUBO_UI_HIDE);
  } else if (Command.starts_with("jump")) {
    const std::optional<int> id = WuboJumpTarget(Command);
    const TWuboChapter* chapter = id && tutorial_ ? tutorial_->GetChapterById(*id) : nullptr;
    // The command carries an id, while the record looks chapters up by name. An id without a
    // chapter is dropped here.
    if (chapter) record_.RegisterInteraction(WUBO_UI_JUMP, chapter->Name);
  } else if (Command.starts_with("menu")) {
    // Shows the list without touching MainState, so a resting guide still counts as resting; that
    // is why RegisterInteraction also accepts a jump outside the active state.
    if (overlay_ && tutorial_) overlay_->Activate(record_.CreateTOC());
  } else if (Command.starts_with("https:")) {
    // Only secure web addresses leave the program, and only as a whole valid address.
    const QUrl url(QString::fromStdString(Command), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() && OpenUrl) OpenUrl(url);
  }
  NoticeChapter();
  if (afterCommand_) afterCommand_();
  if (newsAgent_) {
    // Read after the command has taken effect: "next" on the first step logs the id of the second.
    // Without a step, 0 is logged.
    const TWuboStep* step = record_.ActiveStep();
    newsAgent_->WuboMetricsLog(QString::fromStdString(Command), step ? step->id : 0);
  }
}

void TWuboTourDriver::ShowToursOfPage() {
  if (OverlayGone() || !tutorial_) return;
  // A hidden guide has to be brought back first, because the record ignores a jump from the list
  // while it is hidden.
  if (record_.MainState == WUBO_MS_HIDE) WuboEnabledClick();
  WuboCommand("menu");
}

void TWuboTourDriver::WuboEnabledClick() {
  if (OverlayGone()) return;
  // Works as a switch between hidden and resting. The state is also set directly because
  // RegisterInteraction returns without any change while no tutorial or overlay is bound.
  if (record_.MainState == WUBO_MS_HIDE) {
    record_.RegisterInteraction(WUBO_UI_LATER);
    record_.MainState = WUBO_MS_IDLE;
  } else {
    record_.RegisterInteraction(WUBO_UI_HIDE);
    record_.MainState = WUBO_MS_HIDE;
  }
  // After the click handler has returned.
  QTimer::singleShot(0, this, [this] { RefreshSettingsGroup(); });
}

// The group is refreshed at once, as the completion falls back to 0, or stays at 100 for a
// definition without chapters.
void TWuboTourDriver::ResetHistory() {
  if (OverlayGone()) return;
  record_.ResetStateHistory();
  RefreshSettingsGroup();
}

// Gives nullptr until Init has loaded a definition. If the pose is missing, the group gets an
// empty path.
QWidget* TWuboTourDriver::MakeSettingsGroup(QWidget* Parent) {
  if (!tutorial_) return nullptr;
  const TWuboPose* pose = tutorial_->GetPoseByName("i_eye");
  auto* group = new TWuboSettingsGroup(Parent, pose ? QString::fromStdString(pose->GetPathData()) : QString());
  // Both callbacks hold a QPointer because the group belongs to Parent and may live longer than
  // the driver.
  group->OnEnabledClick = [self = QPointer<TWuboTourDriver>(this)] {
    if (self) self->WuboEnabledClick();
  };
  group->OnReset = [self = QPointer<TWuboTourDriver>(this)] {
    if (self) self->ResetHistory();
  };
  // Only the group made last is refreshed from here on.
  group_ = group;
  RefreshSettingsGroup();
  return group;
}

void TWuboTourDriver::RefreshSettingsGroup() {
  // Every state except hidden counts as enabled, including a guide that merely rests.
  if (group_) group_->Show(record_.MainState != WUBO_MS_HIDE, record_.CompletionPercentage());
}

}  // namespace quillon
