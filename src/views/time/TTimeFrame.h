#pragma once

// The time tab, page 1 of the main window (Ctrl+2; the named event "JumpToReportTime" selects it):
// two sub-pages chosen by two tabs, "Report Time" (TQuillonReportTimeFrame) and "Update Activity
// Status", with the reload and run-scheduler buttons and the Monte-Carlo progress in its top bar.
//
// The activity-status sub-page is made elsewhere and handed in through SetActivityStatusPage (a
// factory with its populate and update steps). Until it is, its tab shows a quiet heading and
// nothing else; a service login never reaches that tab.
//
// Reads and writes: through the report-time page (time entries), the reload (the registry's
// non-blocking load and the project tree) and a scheduler run (the planned work of the current
// scenario level, replaced in one job, and the calculated values at the end).
//
// Shortcuts: "Ctrl+R" reloads and "Ctrl+S" runs the scheduler, each only while its button is fully
// opaque; a second reload while one runs is ignored; Ctrl+S without a scheduler does nothing.
//
// Threads: main thread. The reload's completion and the scheduler's progress come as queued calls
// that carry this page as context (QPointer), so none reaches a closed page.

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

#include "widgets/TQuillonPageTypes.h"
#include "views/time/TTimeReportServices.h"
#include "widgets/TQuillonPageFrame.h"

class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

namespace quillon {

class TNorvanePathIcon;
class TQZK_ProgressIndicator;
class TQuillonReportTimeFrame;
class TTimeTab;

// The slot of the activity-status sub-page: Create makes the page (hidden) inside Parent; Populate
// hands it the model and the logged-in person; Update refreshes it when its tab is chosen.
struct TTimeStatusPageSlot {
  std::function<QWidget*(QWidget* Parent)> Create;
  std::function<void(QWidget* Page, TPageScheduler* Scheduler, const TPageModelStore& DR, const TPageProjectTree& Tree,
                     int32_t PersonId)>
      Populate;
  std::function<void(QWidget* Page)> Update;
};

class TTimeFrame : public TQuillonPageFrame {
  Q_OBJECT

 public:
  explicit TTimeFrame(QWidget* Parent = nullptr, TTimeReportServices Services = TimeReportDefaultServices());
  ~TTimeFrame() override;

  void Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree,
                const TPageConnectionPool& Pool);
  // Before Populate or at any time: the activity-status sub-page (replaces the empty one).
  void SetActivityStatusPage(TTimeStatusPageSlot Slot);
  // Before Populate: the description overlay a right click on a time entry, a tree row or the
  // information header opens (TTimeReportServices::ShowDescriptionOverlay; empty: nothing opens).
  void SetDescriptionOverlayHook(decltype(TTimeReportServices::ShowDescriptionOverlay) Hook);
  void Update();
  // Refreshes in the background when the page is shown again.
  void UpdateAsync();
  QString GetTopic() const override;
  void HandleShortCut(const QString& Text) override;

  int ActiveTab() const { return activeTab_; }
  void SetActiveTab(int Tab);
  // A click on tab Tag (0 report time, 1 activity status).
  void TabClick(int Tag);
  void ReloadClick();
  void RecalcClick();
  // The scheduler's progress (main thread): 0 the expected pass is done, fractions below 1 while
  // it runs, 999999 complete.
  void SchedulerProgress(float Value);

  // In the demo edition: the guided tour's step (14 report time, 15 activity status).
  std::function<void(int Event)> RegisterUIEvent;

  TQuillonReportTimeFrame* ReportTimeFrame() const { return reportTimeFrame_; }
  QWidget* ReportActStatusFrame() const { return reportActStatusFrame_; }
  TNorvanePathIcon* ReloadButton() const { return iReloadBtn_; }
  TNorvanePathIcon* RecalcButton() const { return iRecalcBtn_; }
  TQZK_ProgressIndicator* ProgressIndicator() const { return progress_; }
  bool Reloading() const { return reloading_; }
  int RunsStarted() const { return runsStarted_; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // Gives the heading the room the two tabs (whole), the progress and the two buttons leave it.
  void FitTitle();
  void ReloadDone();
  void EnsureStatusPage();
  void StorePlannedWork();

  TTimeReportServices services_;
  TPageScheduler* scheduler_ = nullptr;
  TPageModelStore dr_;
  TPageProjectTree apTree_;
  TPageConnectionPool pool_;
  int activeTab_ = 0;
  TTimeStatusPageSlot statusSlot_;
  bool statusPopulated_ = false;
  bool reloading_ = false;
  int runsStarted_ = 0;
  TNorvanePTNodeType reloadKind_ = NPTNODE_EMPTY;
  int32_t reloadId_ = 0;

  TTimeTab* rTabReportTime_ = nullptr;
  TTimeTab* rTabActivityReport_ = nullptr;
  QLabel* textTitle_ = nullptr;
  TNorvanePathIcon* iRecalcBtn_ = nullptr;
  TNorvanePathIcon* iReloadBtn_ = nullptr;
  QVariantAnimation* reloadRotateAnimation_ = nullptr;
  QWidget* progressLayout_ = nullptr;
  QGraphicsOpacityEffect* progressOpacity_ = nullptr;
  QVariantAnimation* progressHideAnimation_ = nullptr;
  TQZK_ProgressIndicator* progress_ = nullptr;
  QWidget* mainLayout_ = nullptr;
  TQuillonReportTimeFrame* reportTimeFrame_ = nullptr;
  QPointer<QWidget> reportActStatusFrame_;
};

}  // namespace quillon
