#pragma once

// The settings page, tab 7 of the main window (Ctrl+8): the side tabs About, Users, Categories,
// Work Types, Hour Costs, System Settings and Manage Data, a header with the active tab's caption
// and the page tools (print, copy image, run scheduler - always disabled here - and reload). The
// About column carries the launcher links (demo program, manual, videos, support mail) unless an
// installed about page replaces it.
//
// Reads and writes: each tab is refilled from the registry whenever it becomes active; the tabs
// write through the registry (see each tab). The reload reads everything again without blocking
// and refills the page; its result is not inspected (on a failed load the tabs show what the
// registry holds). In scenario mode the five data tabs are disabled.
//
// Rights: one rights function (settings/data/SettingsRights.h) asked by every tab and again by
// every operation.
//
// Reached by: the main window (SetNewsAgent and Populate once, Refresh on every later selection,
// HandleShortCut "Ctrl+R" / "Ctrl+S" / "Ctrl+D" / "Ctrl+M" / "Ctrl+N"); the manage-data tab runs
// the reload after an operation. The page never includes the shell: the news agent is read through
// two functions, and what the main window supplies comes in TSettingsPageServices.
//
// Threads: main thread; the reload's completion is queued to the main thread with the page as its
// guard. A reload runs at most once at a time; the page body is disabled meanwhile.

#include <QPointer>

#include <array>
#include <memory>

#include "settings/page/TSettingsPageServices.h"
#include "widgets/TQuillonPageFrame.h"

class QLabel;
class QTabWidget;
class QToolButton;
class QVariantAnimation;

namespace quillon {

class INorvaneDataStore;
class TNorvaneDataModule;
class TNorvaneProjectTree;
class TQuillonCategoriesSettingsFrame;
class TQuillonHourCostFrame;
class TQuillonSettingsAboutFrame;
class TQuillonSettingsManageDataFrame;
class TQuillonSystemSettingsFrame;
class TQuillonUserSettingsFrame;
class TQuillonWorkTypeSettingsFrame;

class TQuillonSettingsFrame final : public TQuillonPageFrame {
  Q_OBJECT

 public:
  // The side tabs in order.
  enum class TTab : uint8_t { About, Users, Categories, WorkTypes, HourCosts, SystemSettings, ManageData };
  static constexpr int kTabCount = 7;

  explicit TQuillonSettingsFrame(QWidget* Parent = nullptr, TSettingsPageServices Services = SettingsDefaultServices());
  ~TQuillonSettingsFrame() override;

  // The news agent's server address and database name for the About tab. Any agent type with the
  // public fields ServerAdress and DataBaseName; the agent is not owned and may go first.
  template <class TAgent>
  void SetNewsAgent(TAgent* Agent) {
    QPointer<TAgent> agent(Agent);
    newsAgent_ = Agent;
    if (Agent == nullptr) {
      SetNewsSource({}, {});
      return;
    }
    SetNewsSource([agent] { return agent ? agent->ServerAdress : QString(); },
                  [agent] { return agent ? agent->DataBaseName : QString(); });
  }
  template <class TAgent>
  void SetNewsAgent(const QPointer<TAgent>& Agent) {
    SetNewsAgent(Agent.data());
  }
  void SetNewsSource(std::function<QString()> ServerAddress, std::function<QString()> DataBaseName);
  // The agent handed over last; null once it is gone.
  QObject* NewsAgent() const { return newsAgent_; }

  void Populate(std::shared_ptr<TNorvaneDataModule> DataModule, std::shared_ptr<INorvaneDataStore> DR,
                std::shared_ptr<TNorvaneProjectTree> APTree);
  void Refresh();
  void HandleShortCut(const QString& Text) override;

  void MainTabControlChange();
  void iReloadBtnClick();
  void iCopyImgBtnClick();
  void iPrintBtnClick();
  void lDemoLinkClick();
  // A clicked link of an installed about page: "https:" and "mailto:" open, "demo" starts the demo.
  void AboutLinkClick(const QString& Link);

  bool IsReloading() const { return reloading_; }
  TTab ActiveTab() const;
  void SelectTab(TTab Tab);
  QTabWidget* MainTabControl() const { return mainTabControl_; }
  // The picture of the tabs with the active page, as copied and printed.
  QImage PagePicture() const;

  TQuillonSettingsAboutFrame* AboutPage() const { return about_; }
  TQuillonUserSettingsFrame* UsersPage() const { return users_; }
  TQuillonCategoriesSettingsFrame* CategoriesPage() const { return categories_; }
  TQuillonWorkTypeSettingsFrame* WorkTypesPage() const { return workTypes_; }
  TQuillonHourCostFrame* HourCostPage() const { return hourCosts_; }
  TQuillonSystemSettingsFrame* SystemSettingsPage() const { return system_; }
  TQuillonSettingsManageDataFrame* ManageDataPage() const { return manageData_; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The side tabs in a font small enough (down to kLeastSideTabPoints) for all their captions to
  // show whole down the page's height, the font of the page where there is room.
  void FitSideTabs();
  static constexpr double kLeastSideTabPoints = 6.5;
  void ReloadDone();
  void BuildLaunchers();
  void BuildInstalledAboutPage();
  void RegisterSettingsInfoStyle();

  TSettingsPageServices services_;
  std::shared_ptr<TNorvaneDataModule> adm_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  QPointer<QObject> newsAgent_;
  bool reloading_ = false;
  QLabel* textHeader_ = nullptr;
  QTabWidget* mainTabControl_ = nullptr;
  QToolButton* iPrintBtn = nullptr;
  QToolButton* iCopyImgBtn = nullptr;
  QToolButton* iRecalcBtn = nullptr;
  QToolButton* iReloadBtn = nullptr;
  QVariantAnimation* reloadRotation_ = nullptr;
  QWidget* conditionalLayout_ = nullptr;
  QLabel* lDummy = nullptr;
  QLabel* lSupport = nullptr;
  QWidget* demoLink_ = nullptr;
  TQuillonSettingsAboutFrame* about_ = nullptr;
  TQuillonUserSettingsFrame* users_ = nullptr;
  TQuillonCategoriesSettingsFrame* categories_ = nullptr;
  TQuillonWorkTypeSettingsFrame* workTypes_ = nullptr;
  TQuillonHourCostFrame* hourCosts_ = nullptr;
  TQuillonSystemSettingsFrame* system_ = nullptr;
  TQuillonSettingsManageDataFrame* manageData_ = nullptr;
};

}  // namespace quillon
