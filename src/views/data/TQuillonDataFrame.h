#pragma once

// The data page, tab 6 of the main window ("Reports", Ctrl+7). Three sub-pages made on the first
// Init and switched by the tab strip: Project Reports (where the page opens), Follow Up and
// Explore. The top bar holds the title, the presentation button (Project Reports only, and only
// when the shell hands a way to open the presentation window), the Monte-Carlo progress, and the
// run-scheduler (Ctrl+S) and reload (Ctrl+R) buttons.
//
// Reads and writes through the registry only: a run stores its expected schedule as the scenario's
// planned work (replaced in one transaction) and saves the computed values at its end
// (TQuillonDataPageController); a reload refreshes the project tree and the system settings and
// raises the person-changed signal so the sub-pages rebuild their trees. A failed reload is not
// reported here: its completion steps run in any case.
//
// Threads: main thread only. The reload's completion arrives on a loading thread and is queued to
// the main thread with the page as context; scheduler progress arrives queued through the
// controller.
//
// Events: showing Explore reports the tour event of QVUIE_TabReportsExplore, showing Project
// Reports QVUIE_TabReportsPrjReports (demo edition, through TQuillonDataPageServices), the Follow
// Up tabs their own.

#include <array>

#include "widgets/TQuillonPageTypes.h"
#include "views/data/TQuillonDataPageServices.h"
#include "widgets/TQuillonPageFrame.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace quillon {

class TNorvanePathIcon;
class TQZK_ProgressIndicator;
class TQuillonDataExploreFrame;
class TQuillonDataFollowUpFrame;
class TQuillonDataPageController;
class TQuillonDataPrjReportsFrame;

enum class TDataFrameTabs : uint8_t {
  DataFrameTabs_Explore = 0,
  DataFrameTabs_FollowUp = 1,
  DataFrameTabs_PrjReports = 2,
};
using enum TDataFrameTabs;

class TQuillonDataFrame : public TQuillonPageFrame {
  Q_OBJECT

 public:
  explicit TQuillonDataFrame(QWidget* Parent = nullptr);
  ~TQuillonDataFrame() override;

  // Before the first Init.
  void SetServices(TQuillonDataPageServices Services);
  // Every selection of the tab.
  void Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree);
  void HandleShortCut(const QString& Text) override;
  bool KeyDownHandler(QKeyEvent* Event) override;
  QString GetTopic() const override;

  // The tab strip's click.
  void ShowTab(TDataFrameTabs Tab);
  TDataFrameTabs ActiveTab() const { return activeTab_; }
  void RecalcClick();
  void ReloadClick();
  bool IsReloading() const { return reloading_; }

  TQuillonDataExploreFrame* ExploreFrame() const { return exploreFrame_; }
  TQuillonDataFollowUpFrame* FollowUpFrame() const { return followUpFrame_; }
  TQuillonDataPrjReportsFrame* PrjReportsFrame() const { return prjReportsFrame_; }
  TQuillonDataPageController* Controller() const { return controller_; }
  QWidget* PresentationButton() const;

 private:
  void ShowActive();
  void ReloadDone();
  void SchedulerProgress(float Value);

  TQuillonDataPageServices services_;
  TPageScheduler* scheduler_ = nullptr;
  TPageModelStore dr_;
  TPageProjectTree apTree_;
  TDataFrameTabs activeTab_ = DataFrameTabs_PrjReports;
  bool reloading_ = false;
  TQuillonDataPageController* controller_ = nullptr;

  QLabel* title_ = nullptr;
  TNorvanePathIcon* presentationBtn_ = nullptr;
  TNorvanePathIcon* recalcBtn_ = nullptr;
  TNorvanePathIcon* reloadBtn_ = nullptr;
  QVariantAnimation* reloadRotation_ = nullptr;
  QWidget* progressLayout_ = nullptr;
  QGraphicsOpacityEffect* progressOpacity_ = nullptr;
  TQZK_ProgressIndicator* progress_ = nullptr;
  std::array<QPushButton*, 3> tabs_{};
  QStackedWidget* pages_ = nullptr;
  TQuillonDataPrjReportsFrame* prjReportsFrame_ = nullptr;
  TQuillonDataFollowUpFrame* followUpFrame_ = nullptr;
  TQuillonDataExploreFrame* exploreFrame_ = nullptr;
};

}  // namespace quillon
