#pragma once

// The Project Reports sub-page of the data page. Left: the tree of categories and projects with a
// status filter and a search field, and "All Active Projects" above it. Middle: the report list
// (the reports of the chosen project, of a category's projects, or of every active project),
// grouped by project name or by report date. Right: the editing area, where today's report of the
// chosen project is created or edited, elements are added, its figures refreshed, and the report
// saved or deleted; the area can move into a window of its own and back.
//
// The report logic lives in the report subsystem: two report lists (one browsing, one editing a
// single report). This page decides what they show, creates reports, and saves and deletes through
// the registry.
//
// Rights: creating, refreshing, adding to, saving and deleting a report each check, when they run,
// that the current user may edit the project's reports (an administrator or the project's
// responsible person), whatever the buttons show. In scenario mode no report is created.
// Failures: a save the database refuses shows "The changes could not be saved."; Save and close
// then keeps the report open in the editing area so nothing typed is lost.
//
// Reloads (the reload rule, TNorvaneDataRegistry.h): the frame keeps its subscription to the
// registry's reload notice. On it the chosen project and the report being edited are looked up
// again by id (the editing area shows the new objects, so Update and Save reach the registry's
// rows); a report another workstation deleted closes with "The report you were editing no longer
// exists. It was deleted on another workstation.".
//
// Main thread only; owned by the data page host, which calls Populate each time the page shows.
// Deferred steps (Save and close, Delete) run on the next event-loop turn with this frame as their
// context, so none outlives it.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "model/registry/TNorvaneRowsReplacedNotice.h"
#include "widgets/TQuillonPageTypes.h"
#include "views/data/TQuillonDataPageServices.h"
#include "views/data/reports/PrjReportsEditButton.h"
#include "views/data/reports/PrjReportsEditWindow.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeView;

namespace quillon {

class INorvaneProjectsItem;
class INorvaneProjectReportItem;
class TQuillon_DataPrjReportsHeader;
class TQuillon_DataPrjReportsPopulation;
class TQuillon_IconToolBar;
class TQuillon_ProjectTreeViewCtrl;
class TQuillon_SearchTool;

// The four tools of the editing tool bar, in the order they are added.
enum class TPrjReportsEditTool : int { Update = 0, AddElement = 1, Delete = 2, SaveAndClose = 3 };

class TQuillonDataPrjReportsFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataPrjReportsFrame(QWidget* Parent = nullptr);
  ~TQuillonDataPrjReportsFrame() override;

  void SetServices(const TQuillonDataPageServices* Services) { services_ = Services; }
  void Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR, const TPageProjectTree& APTree);
  bool KeyDown(QKeyEvent* Event);
  // The page's body (the three columns).
  QWidget* Content() const { return content_; }

  // --- What the user does (public for the keys the host passes and for tests) ---
  void iFindClick();
  void iFilterClick();
  void bFilterApplyClick();
  void rSelectAllActiveClick();
  void tvProjectsClick();
  void tvProjectsDblClick();
  void gFilterLayoutClick();
  void gSortProjectLayoutClick();
  void gSortDateLayoutClick();
  void rCopyReportOverviewClick();
  void bCreateNewReportClick();
  void bRedockEditWindowClick();
  void EditOpenInWindow();
  // The editing tools. Each answers false when it was refused (no report edited, or the user may
  // not edit the project's reports) or, for Update, when the save failed. SaveAndClose and Delete
  // finish on the next event-loop turn.
  bool UpdateReport();
  bool AddReportElement();
  bool DeleteReport();
  bool SaveAndCloseReport();

  // --- For the host and tests ---
  TQuillon_ProjectTreeViewCtrl* TreeCtrl() const { return treeCtrl_.get(); }
  QTreeView* ProjectsTree() const { return tvProjects_; }
  TQuillon_DataPrjReportsPopulation* ReportsPopulation() const { return reportsPopulation_; }
  TQuillon_DataPrjReportsPopulation* EditReportPopulation() const { return editReportPopulation_; }
  QPushButton* CreateNewReportButton() const { return bCreateNewReport_; }
  int32_t CreateNewReportTag() const { return createTag_; }
  TQuillon_IconToolBar* EditReportToolBar() const { return editReportToolBar_; }
  QPushButton* RedockButton() const { return bRedockEditWindow_; }
  QWidget* EditArea() const { return rEditReport_; }
  TPrjReportsEditWindow* EditHostForm() const { return editHostForm_; }
  QListWidget* FilterSelection() const { return lbFilterSelection_; }
  TQuillon_SearchTool* SearchTool() const { return searchTool_; }
  const std::shared_ptr<INorvaneProjectsItem>& SelectedProject() const { return selectedProject_; }
  // The report being edited, or null.
  std::shared_ptr<INorvaneProjectReportItem> EditedReport() const;
  bool SortByProjectEnabled() const;

 protected:
  // Right-button releases on the tree open the node's description card.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildLeft(QWidget* Left);
  QWidget* BuildReportsColumn(QWidget* Parent);
  QWidget* BuildEditColumn(QWidget* Parent);
  void FirstPopulate();
  void RebuildTree();
  void StartEdit(const std::shared_ptr<INorvaneProjectReportItem>& Report, std::shared_ptr<INorvaneProjectsItem> Project);
  void FinishSaveAndClose();
  void FinishDelete(bool Confirmed);
  // False (and a message) when the current user may not edit the edited report's project.
  bool MayEditEditedReport();
  bool SaveShowingFailure();
  void RefreshList();
  void UpdateEditHeader();
  void SetSortMarker(bool ByName);
  void CloseEditWindow();
  void SetCopyButtonState(bool Enabled);
  void EditHostFormClose();
  void OnPersonChanged(bool Value);
  // The reload notice: the rows held are looked up again.
  void RowsReplaced();

  const TQuillonDataPageServices* services_ = nullptr;
  TPageScheduler* schedulerInstance_ = nullptr;
  TPageModelStore dr_;
  TPageProjectTree apTree_;
  std::unique_ptr<TQuillon_ProjectTreeViewCtrl> treeCtrl_;
  std::shared_ptr<INorvaneProjectsItem> selectedProject_;
  // The project of the report being edited.
  std::shared_ptr<INorvaneProjectsItem> editProject_;
  int32_t createTag_ = 0;
  bool deferredStepPending_ = false;

  QWidget* content_ = nullptr;
  QWidget* leftLayout_ = nullptr;
  QWidget* treeHeaderLayout_ = nullptr;
  QToolButton* iFind_ = nullptr;
  QToolButton* iFilter_ = nullptr;
  TQuillon_SearchTool* searchTool_ = nullptr;
  QPushButton* rSelectAllActive_ = nullptr;
  QTreeView* tvProjects_ = nullptr;
  QListWidget* lbFilterSelection_ = nullptr;
  QPushButton* bFilterApply_ = nullptr;
  QWidget* rightColumnLayout_ = nullptr;
  QScrollArea* reportsScrollBox_ = nullptr;
  QWidget* reportsButtonsLayout_ = nullptr;
  QToolButton* gFilter_ = nullptr;
  QToolButton* gSortProject_ = nullptr;
  QToolButton* gSortDate_ = nullptr;
  QToolButton* rCopyReportOverview_ = nullptr;
  QFrame* rEditReport_ = nullptr;
  QWidget* editButtonsLayout_ = nullptr;
  QScrollArea* editScrollBox_ = nullptr;
  QPushButton* bCreateNewReport_ = nullptr;
  QPushButton* bRedockEditWindow_ = nullptr;
  TQuillon_DataPrjReportsPopulation* reportsPopulation_ = nullptr;
  TQuillon_DataPrjReportsPopulation* editReportPopulation_ = nullptr;
  TQuillon_IconToolBar* editReportToolBar_ = nullptr;
  QPointer<TPrjReportsEditWindow> editHostForm_;
  TNorvaneRowsReplacedSubscription rowsReplaced_;
};

}  // namespace quillon
