#pragma once

// The status event list: the history of one activity, or of any part of the plan from a date on,
// as one row per piece of reported work, activity status update and discrete-risk status report,
// newest first, in five views (TQuillon_ReportActStatusListTypes), with multi-row selection and
// running sums. The activity-status page shows it for one activity (ShowListFor); the status and
// reports frame and the data page's follow-up show it for any project-tree node (ShowListForByAfter).
//
// What it reads: the reported-work store (committed entries only), the activity and risk report
// stores (main plan and the current scenario level) and, for names and people, the registry's rows.
// Reads are synchronous on the main thread; a failed read is logged and lists what it could read.
// Nothing is written.
//
// Views: "work and updates" shows every row; "work by date", "by person" and "by comment" show the
// work rows only; "updates only" the status updates and risk reports only. The same rule applies
// after a build and after a view change.
//
// Selection (mouse release on a row): left click selects the row alone; Ctrl+click adds it; Shift+
// click adds the rows from the anchor to it (without an anchor, as Ctrl); right click removes it;
// the middle button changes nothing. After each release the sums are recomputed and reported
// through OnSumsUpdate, then OnClickedSomewhere runs. Rows of lists built by ShowListForByAfter
// report the mouse entering and leaving them through OnMouseOver.
//
// Ownership: the population owns its rows and the list widget it puts into ListHost (the widget is
// a child of ListHost and is freed with it). Rows live from one show call to the next.
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

#include "core/DateTime.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventItem.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventListView.h"
#include "views/overlay/progress/TQuillon_ReportActStatusListTypes.h"

class QScrollArea;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class INorvanePTActNode;

// Sums of the list: all work rows (hours and count), the selected work rows, the other rows.
using TQuillon_ReportActStatusSumsCallback = std::function<void(float TotalSum, int32_t TotalCount,
                                                                float TotalSelected, int32_t CountSelected,
                                                                int32_t CountReports)>;
// The mouse entered (Entered true) or left a row; the id of the row's kind is set, the others are 0.
using TQuillon_ReportActStatusEventMouseOverCallback =
    std::function<void(TQuillon_ReportActStatusEventItem& Row, bool Entered, int32_t TimeReportId,
                       int32_t ActReportId, int32_t RiskReportId, TDateTime EventDate)>;

class TQuillon_ReportActStatusEventPopulation final {
 public:
  // ListHost: the scroll area that shows the rows (must not be null). DR: the data store. NPTreeRoot:
  // the project tree's root (may be null; the lists then find it through the shown node).
  TQuillon_ReportActStatusEventPopulation(QScrollArea* ListHost, std::shared_ptr<INorvaneDataStore> DR,
                                          std::shared_ptr<INorvanePTNode> NPTreeRoot);
  ~TQuillon_ReportActStatusEventPopulation();
  TQuillon_ReportActStatusEventPopulation(const TQuillon_ReportActStatusEventPopulation&) = delete;
  TQuillon_ReportActStatusEventPopulation& operator=(const TQuillon_ReportActStatusEventPopulation&) = delete;

  // The history of one activity: its work and status updates. Nothing happens for a null node.
  void ShowListFor(const std::shared_ptr<INorvanePTActNode>& Node);
  // The history of any node from After on (0: all): work of PersonId (0: everybody), status updates
  // and risk reports, filtered by the node's kind; PrjStateFilter chooses the projects of category
  // and root nodes. Scrolls back to the top. A null node clears the list.
  void ShowListForByAfter(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                          TQuillon_ProjectStateFilter PrjStateFilter, TDateTime After);
  // Re-sorts and re-filters the rows for the view; clears the selection. Nothing when unchanged.
  void ChangeListViewType(TQuillon_ReportActStatusListTypes Type);
  // Removes and frees every row and reports zero sums.
  void ClearView();
  // The selection rules above for a release of Button over Row (a row of this list).
  void RowReleased(TQuillon_ReportActStatusEventItem& Row, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
  // The keyboard's way: selects the row Step rows from the anchor (the first row without one) as a
  // left click with Modifiers would, and scrolls it into view.
  void KeyStep(int Step, Qt::KeyboardModifiers Modifiers);

  TQuillon_ReportActStatusListTypes ListType() const { return listType_; }
  // Every row in display order (shown or not).
  const std::vector<std::unique_ptr<TQuillon_ReportActStatusEventItem>>& EventPopulation() const { return rows_; }
  // The rows the current view shows, top to bottom.
  std::vector<TQuillon_ReportActStatusEventItem*> ShownRows() const;
  TQuillon_ReportActStatusEventListView* ListView() const { return view_.data(); }
  TQuillon_ReportActStatusEventItem* SelectedItem() const { return selectedItem_; }

  float TotalSum() const { return totalSum_; }
  int32_t TotalCount() const { return totalCount_; }
  float TotalSelected() const { return totalSelected_; }
  int32_t CountSelected() const { return countSelected_; }
  int32_t CountReports() const { return countReports_; }

  TQuillon_ReportActStatusSumsCallback OnSumsUpdate;
  std::function<void()> OnClickedSomewhere;
  TQuillon_ReportActStatusEventMouseOverCallback OnMouseOver;

  // Whether the view shows a row of that kind.
  static bool ViewShows(TQuillon_ReportActStatusListTypes Type, TQuillon_ReportActStatusEventKind Kind);
  // The views' orders: true when L comes before R.
  static bool ComesBefore(TQuillon_ReportActStatusListTypes Type, const TQuillon_ReportActStatusEventItem& L,
                          const TQuillon_ReportActStatusEventItem& R);

 private:
  void Finish();
  void SortBy(TQuillon_ReportActStatusListTypes Type);
  void ComputeWorkDone();
  void ShowRows();
  void Restyle();
  void UpdateSums();
  void RowHover(TQuillon_ReportActStatusEventItem& Row, bool Entered);
  void FillPerson(TQuillon_ReportActStatusEventItem& Row, int32_t PersonId) const;

  QPointer<QScrollArea> listHost_;
  QPointer<TQuillon_ReportActStatusEventListView> view_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<INorvanePTNode> npTreeRoot_;
  QPainterPath personShape_;
  QPainterPath riskShape_;
  std::vector<std::unique_ptr<TQuillon_ReportActStatusEventItem>> rows_;
  TQuillon_ReportActStatusEventItem* selectedItem_ = nullptr;
  TQuillon_ReportActStatusListTypes listType_ = RASLT_Mixed;
  float totalSum_ = 0;
  int32_t totalCount_ = 0;
  float totalSelected_ = 0;
  int32_t countSelected_ = 0;
  int32_t countReports_ = 0;
};

}  // namespace quillon
