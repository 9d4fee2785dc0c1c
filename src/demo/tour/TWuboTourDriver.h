#pragma once

// Puts the guided tour into the running demo: reads the tour definition, lays the guide overlay over
// the main window's overlay layer, binds the tour state record to its file ("DemoTutorial.json"
// beside the per-user settings file), and turns every command from the guide into an action on the
// record:
//
//   "next", "click"       next step                 "exit", "suspend"   later (pause)
//   "quit"                hide the guide            "jump <id>"         to that chapter (the number
//   "menu..."             table of contents                             is read from the sixth
//   "https:..."           opened in the browser                         character: "jump12" is 2)
//
// anything else does nothing (comparisons are case-sensitive: "Next" is unknown). After every command,
// known or not, the after-command callback runs and the command is reported to the maker's web
// service with the id of the step now shown (only where the web-service settings name a host and a
// token; nothing is built in).
//
// The pages' usage events reach the record through UIEventHook, which the main window gets before
// its pages exist; events before Init are only recorded. The settings page's tour group (made by
// MakeSettingsGroup) switches the guide off and on and resets the history.
//
// Definition: the one embedded in the program. Only the tour's author starts with the developer
// source, which reads "wubo.json" beside the executable; the shipped start-up never does. With that
// source and no file the tour has no definition and the events do nothing.
//
// Threads: main thread only. The driver is a child of the main window; the overlay is a child of the
// host; the hook and the group's buttons do nothing once the driver is gone.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "demo/tour/TWuboStateRecord.h"
#include "demo/tour/TWuboTutorial.h"

class QWidget;

namespace quillon {

class TNorvaniaGetNewsAgent;
class TWuboOverlay;
class TWuboSettingsGroup;

enum class TWuboDefinitionSource : uint8_t { Embedded, DeveloperFile };

class TWuboTourDriver final : public QObject {
  Q_OBJECT

 public:
  explicit TWuboTourDriver(QObject* Parent = nullptr);
  ~TWuboTourDriver() override;

  // For the main window's SetDemoEdition: each usage event to the state record.
  std::function<void(int Code)> UIEventHook();

  // Reads the definition, makes the overlay on Host (once) and binds the record to StateFile.
  // False when the developer source was asked for and "wubo.json" is missing or unreadable.
  bool Init(QWidget* Host, std::function<void()> AfterCommand, TNorvaniaGetNewsAgent* NewsAgent,
            const std::string& StateFile, TWuboDefinitionSource Source = TWuboDefinitionSource::Embedded);

  // The tour's command handler (see above).
  void WuboCommand(const std::string& Command);

  // The window's help where no help site is set up: the table of contents of the page shown (the
  // chapters it offers), the guide first brought back when it had been sent away.
  void ShowToursOfPage();

  // The settings group's check box: switches the guide off (hidden, a shown chapter paused) or back
  // on (resting); the group refreshes after the click has been handled.
  void WuboEnabledClick();
  // The settings group's reset button: the history emptied, the group refreshed at once.
  void ResetHistory();
  // The settings page's tour group, made once for the settings page (Parent owns it).
  QWidget* MakeSettingsGroup(QWidget* Parent);
  // Shows the record's state in the group, when it exists.
  void RefreshSettingsGroup();
  TWuboSettingsGroup* SettingsGroup() const;

  TWuboStateRecord& StateRecord() { return record_; }
  const TWuboTutorial* Tutorial() const { return tutorial_.get(); }
  TWuboOverlay* Overlay() const;
  bool HasDefinition() const { return tutorial_ != nullptr; }

  // Opens a secure web address from a dialog (default: the desktop's browser).
  std::function<void(const QUrl&)> OpenUrl;
  // A chapter came up: started, resumed or jumped to; called once when it comes up, not for each of
  // its steps, after the record has shown its step. The demo opens there what the chapter's words
  // talk about. Main thread; the chapter belongs to the tutorial.
  std::function<void(const TWuboChapter&)> OnChapterShown;
  // The chapter one of whose steps is shown, or nullptr: what OnChapterShown was last told of.
  const TWuboChapter* ShownChapter() const { return shownChapter_; }

 private:
  // The overlay went with its host (the window is closing): the record must not reach it any more.
  bool OverlayGone() const;
  // Tells OnChapterShown when the record's active chapter is another one than last time.
  void NoticeChapter();

  std::unique_ptr<TWuboTutorial> tutorial_;
  TWuboStateRecord record_;
  QPointer<TWuboOverlay> overlay_;
  std::function<void()> afterCommand_;
  QPointer<TNorvaniaGetNewsAgent> newsAgent_;
  QPointer<TWuboSettingsGroup> group_;
  // Set when the developer source found no definition: events then do nothing.
  bool withoutDefinition_ = false;
  // The chapter NoticeChapter saw last (the tutorial's; nullptr when none was active).
  const TWuboChapter* shownChapter_ = nullptr;
};

// "wubo.json" in the folder of the running executable.
std::string WuboDeveloperDefinitionPath();

// The number a "jump" command names: the text from its sixth character on, as a whole number;
// nullopt when that is not one.
std::optional<int> WuboJumpTarget(const std::string& Command);

}  // namespace quillon
