#pragma once

// The status and reports frame: for one node of the project tree, a summary of its state and
// estimate at the top (title, path, status, description, the time left with an information plot,
// the Update button) and below it the node's history in the status event list
// (TQuillon_ReportActStatusEventPopulation) with its view picker and sums.
//
// Who uses it: the data page's follow-up calls Populate once and then a show method whenever the
// user selects a node (ShowRoot for all projects); the progress card of the description overlay
// calls Populate, ShowListOnly and then ShowAct, ShowGroup or ShowProject.
//
// What it reads: the node's rows and the registry's reports and work (through the event list and
// the reported-work store's sums), synchronously on the main thread. It writes nothing itself: the
// edit button opens the node's edit dialog and the Update button the status-update form, which save
// their own changes. Rights: the edit icon is at full opacity only for those who may edit the node
// (a service login, an administrator, the project's manager, or the item's responsible person);
// for the others it stays at 0.3 and a click does nothing. Update is enabled for whoever the rights
// table lets report on the activity (its developer, an administrator or a service login, whoever
// may edit its project). The jump button fires the named
// application events "JumpToZephraProject" … "JumpToZephraDiscRisk" with the node's id.
//
// A null node leaves the frame as it was. Threads: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "core/DateTime.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventPopulation.h"
#include "widgets/timeline/TimeLineSymbol.h"

class QButtonGroup;
class QBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace quillon {

class INorvaneActItem;
class INorvaneDataStore;
class INorvanePTNode;
class INorvanePTActNode;
class QuillonReportTimeInfoPlotWidget;

class TQuillonDataStatusAndReportsSubFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataStatusAndReportsSubFrame(QWidget* parent = nullptr);
  ~TQuillonDataStatusAndReportsSubFrame() override;

  // Once, before any show call. ParentObject: the widget the event list's dialogs belong to (may be
  // null). APTree: the project tree's root (may be null). PersonId: the person the host shows.
  void Populate(QWidget* ParentObject, std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> APTree,
                int32_t PersonId);

  // Show one node: its summary and its history, of PersonId's work (0: everybody) after After (0:
  // all). Nothing for a null node.
  void ShowAct(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime After);
  void ShowGroup(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime After);
  void ShowProject(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime After);
  void ShowDiscRisk(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime After);
  void ShowExtAct(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime After);
  void ShowMilestone(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime After);
  // The updates of a category's (or all) projects whose state is in EventFilter.
  void ShowCategory(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                    TQuillon_ProjectStateFilter EventFilter, TDateTime After);
  // ShowRoot with a null Node shows the tree given to Populate.
  void ShowRoot(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TQuillon_ProjectStateFilter EventFilter,
                TDateTime After);
  // Hides the summary, leaving the list.
  void ShowListOnly();

  const std::shared_ptr<INorvanePTNode>& ShownNode() const { return shownNode_; }
  // Stores the node and sets the edit icon's opacity and hint by the user's rights.
  void SetShownNode(const std::shared_ptr<INorvanePTNode>& Node);
  // Whether the current user may edit the node (the edit icon's full opacity).
  bool MayEdit() const { return mayEdit_; }

  TQuillon_ReportActStatusEventPopulation* EventPopulation() const { return eventPopulation_.get(); }
  // Handed to the event list: the mouse entering and leaving its rows (lists of ShowListForByAfter).
  TQuillon_ReportActStatusEventMouseOverCallback MouseOverCallback;

  // The handlers of the frame's controls, callable as a click would.
  void iSelectListViewClick();
  // Tag: the radio button's tag 0 to 4.
  void rbSelectListView0Click(int Tag);
  void iEditActivityClick();
  void iJumpToZephraClick();
  void bUpdateClick();

  // fmt: one decimal strictly between 0 and 1, none otherwise.
  static QString FormatHours(double Value);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Where the summary ends (what of it shows), top to bottom.
  enum class TTopEnd : uint8_t { Description, TimeLeftHeader, Plot, Legend, UpdateButton };

  void Build();
  // Whether the session may report status on the activity (the rights table, as the server holds
  // it); the Update button is enabled for exactly that.
  bool MayReportOn(const INorvaneActItem& Act) const;
  bool BeginShow(const std::shared_ptr<INorvanePTNode>& Node);
  void SetTitle(const std::string& Title, const std::string& Path, const std::string& Description);
  void SetTopEnd(TTopEnd End);
  void SetStatusHeaderForItems();
  void SetStatusHeaderForOverview();
  void FinishShow(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime After,
                  const QString& BaseTitle, TQuillon_ProjectStateFilter Filter);
  void FillDistributionPlot(float LeftExp, float P10, float P25, float P50, float P75, float P90, float WorkDone,
                            bool Completed, TDateTime After);
  // The hours plot's scale: 2 pixels an hour, less when the plot would not fit.
  void FitInfoPlot();
  // Puts the counts beside the sum, or under it when the frame is too narrow for both whole, and
  // wraps the list's title where it does not fit on one line.
  void FitBottomRow();
  void OnSums(float TotalSum, int32_t TotalCount, float TotalSelected, int32_t CountSelected, int32_t CountReports);

  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<INorvanePTNode> apTree_;
  int32_t personId_ = 0;
  std::unique_ptr<TQuillon_ReportActStatusEventPopulation> eventPopulation_;
  std::shared_ptr<INorvanePTNode> shownNode_;
  std::shared_ptr<INorvanePTActNode> selectedActNode_;
  TimeLineSymbol deadlineSymbol_;
  bool mayEdit_ = false;

  // The controls, named as their object names.
  QBoxLayout* bottomBox_ = nullptr;
  QWidget* rRightTopBG_ = nullptr;
  QLabel* lActInfoTitle_ = nullptr;
  QToolButton* iJumpToZephra_ = nullptr;
  QToolButton* iEditActivity_ = nullptr;
  QLabel* lActInfoPath_ = nullptr;
  QLabel* lStatusHeader_ = nullptr;
  QLabel* lActivityStatusValue_ = nullptr;
  QWidget* DescriptionLayout_ = nullptr;
  QLabel* lActInfoDescription_ = nullptr;
  QLabel* lTimeLeftHeader_ = nullptr;
  QWidget* EstimateLayout_ = nullptr;
  QLabel* lMinVal_ = nullptr;
  QLabel* lP70Val_ = nullptr;
  QuillonReportTimeInfoPlotWidget* rActInfoPlot_ = nullptr;
  QWidget* PlotLegendLayout_ = nullptr;
  QLabel* lPostReportText_ = nullptr;
  QLabel* lExpectedLeftText_ = nullptr;
  QWidget* InfoBottomLayout_ = nullptr;
  QPushButton* bUpdate_ = nullptr;
  QWidget* rHideInfo_ = nullptr;
  QLabel* lListTitle_ = nullptr;
  QLabel* lViewType_ = nullptr;
  QToolButton* iSelectListView_ = nullptr;
  QWidget* pSelectListView_ = nullptr;
  QButtonGroup* listViewButtons_ = nullptr;
  QScrollArea* ListScrollBox_ = nullptr;
  QLabel* lButtomSumValue_ = nullptr;
  QLabel* lBottomSumExtraValue_ = nullptr;
  QLabel* lBottomEntryCount_ = nullptr;
  QLabel* lBottomReportCountVal_ = nullptr;
};

}  // namespace quillon
