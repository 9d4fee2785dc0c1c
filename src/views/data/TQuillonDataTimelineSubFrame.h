#pragma once

// The follow-up page's Timeline tab: for every row the follow-up tree shows, the committed reported
// work of each day from the from date to today as day bars, aligned row by row with the tree (the
// rows scroll with it). Horizontally the timeline pans (drag) and zooms (wheel, 1 to 20 pixels a
// day). The chosen person's share is drawn over the total in the highlight colour; today's column
// is marked; an external activity shows its span from start to ready date as a line.
//
// The hint follows the pointer: the date, the row's name with its hours of that day and the general
// work schedule's day. A right click locks it at the day and enlarges it with up to five of the
// day's time reports behind the row (the chosen person's first, then the longest); Left and Right
// then move the locked day. A left click, a wheel turn or a navigation key hides and unlocks it.
// The hint is the shared date bubble (TWorkScheduleHintBubble) over the window; a host that hands
// its own hooks (TDataTimelineHintHooks) shows the hint's text instead.
//
// Keys (KeyDownHandler, forwarded by the page): Home or h to the first day; + and - zoom by one
// pixel a day; Up or w, Down or s scroll the tree by 34 pixels; Left or a, Right or d pan by 20
// pixels. A left-button drag pans and scrolls the tree; the wheel zooms keeping the left date.
// The pan always stays between 0 and the width of all days.
//
// The rows follow the tree's vertical position as the page hands it over (SetPanY, after the tree
// painted or scrolled); while the page's splitter animation runs, pointer moves are ignored.
//
// Reads the committed reported work from the store once per from date; entries of projects the
// user may not see are left out. The per-day sums of group, category and risk rows are cached by
// the row's id until the from date or the data changes. Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "widgets/TQuillonPageTypes.h"
#include "views/data/DataTimelinePreparedData.h"
#include "views/data/TQuillonDataPageServices.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

class QAbstractAnimation;
class QKeyEvent;
class QTreeView;

namespace quillon {

class ITimeLineCanvas;
class TWorkScheduleHintBubble;

// One of the day's time reports in the enlarged hint: hours ("2.5 h"), the person's initials and
// full name, and the text (project, activity and comment as the row needs them) with its comment.
struct TDataTimelineDayReport {
  QString Hours;
  QString Initials;
  QString FullName;
  QString Text;
  QString Comment;
};

class TQuillon_ProjectTreeViewCtrl;

// Who ends the hover: the pointer leaving the timeline, or the page (the pointer entered the tree,
// or the tree scrolled).
enum class TTimelineLeaveSource : uint8_t { Pointer, Page };

class TQuillonDataTimelineSubFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataTimelineSubFrame(QWidget* Parent = nullptr);
  // Takes its bubble along: the bubble lives on the window and calls back into this frame.
  ~TQuillonDataTimelineSubFrame() override;

  void Populate(const TPageModelStore& DR, const TPageProjectTree& APTree, QTreeView* MainTreeView,
                TQuillon_ProjectTreeViewCtrl* TreeCtrl, TDateTime FromDate, int32_t SelectedPerson);
  // A new from date or person; Force reads the data again even for the same date.
  void SetFromBy(TDateTime FromDate, int32_t SelectedPerson, bool Force);
  void SetHintHooks(TDataTimelineHintHooks Hooks) { hintHooks_ = std::move(Hooks); }
  // The entries as given (committed reported work from the from date on, sorted by date), for a
  // page that read them elsewhere; the caches are cleared.
  void SetEntries(std::vector<TNorvaneExtendedTimeEntryReference> Entries);

  // Hours per day of a node from the from date (index 0) to today; Person 0: everyone. Group,
  // category and risk rows come from their caches, activities and projects from the entries.
  std::vector<float> DayHours(const std::shared_ptr<INorvanePTNode>& Node, int32_t Person);
  // The tree's vertical position in pixels, which the rows are drawn against; scrolls the rows.
  void SetPanY(float Y);
  float PanY() const { return panY_; }
  // The page's splitter animation (not owned; may be null): while it runs, pointer moves do nothing.
  void SetSplitterAnimationReference(QAbstractAnimation* Animation);
  // A pointer leave keeps a locked hint and ends a drag; the page's call hides and unlocks the hint
  // and lets a drag go on.
  void TimelineScrollBoxMouseLeave(TTimelineLeaveSource Source);
  // The cached rows, for a look from outside (the page's tests).
  const TQuillonDataTimelinePreparedList& PreparedGroupData() const { return preparedGroupData_; }
  const TQuillonDataTimelinePreparedList& PreparedCategoryData() const { return preparedCategoryData_; }
  const TQuillonDataTimelinePreparedList& PreparedDiscRiskData() const { return preparedDiscRiskData_; }
  // The hint text for a row's node (may be null) and a day: the date, the row's line, then the work
  // schedule's texts (small) or up to five of the day's reports (Big). Reads the reports (Big).
  QString HintText(const std::shared_ptr<INorvanePTNode>& Node, TDateTime Day, bool Big);
  float PixelsPerDay() const { return pixelsPerDay_; }
  float PanOffset() const { return panOffset_; }
  int NumberOfDays() const { return numberOfDays_; }
  bool HintLocked() const { return hintLocked_; }
  bool HintShown() const { return hintShown_; }
  // The day the hint shows (whole day).
  TDateTime MarkedDate() const { return markedDate_; }
  // A wheel step: up multiplies the pixels per day by 1/0.95, down by 0.95, within 1 to 20; the
  // date at the left edge stays.
  void Zoom(int Steps);
  // Keys forwarded by the page while the timeline is shown; true when the key was used.
  bool KeyDownHandler(QKeyEvent* Event);
  // What the paint handler draws, through the shared timeline painters: the date header (a canvas
  // of the header's height), and the rows below it (a canvas whose y 0 is the header's bottom
  // line): month bands, the general work schedule's days, today's column, each row's work per day
  // and the selected row's outline.
  void PaintHeader(ITimeLineCanvas& Canvas);
  void PaintRows(ITimeLineCanvas& Canvas);
  // The header's height in pixels; the rows start there.
  static int HeaderHeight();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void ReadData();
  // plainEntries_ from entries_, for the painters.
  void CopyPlainEntries();
  // One row's work of Person (0: everyone) in Colour, centred on MidY.
  void PaintRowWork(ITimeLineCanvas& Canvas, const std::shared_ptr<INorvanePTNode>& Node, int32_t Person,
                    uint32_t Colour, float MidY);
  void ClearPreparedData();
  std::vector<float> GetPreparedGroupData(const std::shared_ptr<INorvanePTNode>& Node, int32_t Person);
  std::vector<float> GetPreparedCategoryData(const std::shared_ptr<INorvanePTNode>& Node, int32_t Person);
  std::vector<float> GetPreparedDiscRiskData(const std::shared_ptr<INorvanePTNode>& Node, int32_t Person);
  // Fills an invalid (or other person's) element by Fill and answers the array for Person.
  template <typename TFill>
  std::vector<float> PreparedSums(TQuillonDataTimelinePreparedList& List, int32_t Identifier, int32_t Person, TFill Fill);
  // The activities the tree shows below the risk's row (not below an activity's own row).
  std::vector<int32_t> RiskActivitiesFromTree(const std::shared_ptr<INorvanePTNode>& Risk) const;
  // The tree's own vertical position in pixels.
  int TreeScrollY() const;
  std::shared_ptr<INorvanePTNode> NodeAtY(int Y, QRect* RowRect) const;
  void SetPan(float Offset);
  // Scrolls the tree so that its content moves down by Dy pixels (up for a negative Dy).
  void ScrollTreeBy(int Dy);
  // Shows the hint for the day and row at the timeline position (x snapped to the day's centre when
  // Snap); Big: the locked, enlarged form.
  void ShowHintAt(QPointF Position, bool Snap, bool Big);
  void HideHint();
  QString RowLine(const std::shared_ptr<INorvanePTNode>& Node, TDateTime Day, bool* HasHours);
  std::vector<TDataTimelineDayReport> DayReports(const std::shared_ptr<INorvanePTNode>& Node, TDateTime Day);
  // The bubble, made over the window on first use.
  TWorkScheduleHintBubble* HintBubble();
  // baseInfo_ from the axis fields, before the bubble reads it.
  void SyncBaseInfo();
  // The bubble's texts for its day and the row under its tip (its fill handler).
  void FillHintBubble();

  TPageModelStore dr_;
  TPageProjectTree apTree_;
  QPointer<QTreeView> tree_;
  TQuillon_ProjectTreeViewCtrl* treeCtrl_ = nullptr;
  TDateTime fromDate_ = 0;
  int32_t person_ = 0;
  int numberOfDays_ = 1;
  float pixelsPerDay_ = 5;
  float panOffset_ = 0;
  float panY_ = 0;
  QPointer<QAbstractAnimation> splitterAnimation_;
  bool zoomSet_ = false;
  bool panning_ = false;
  QPointF panStart_;
  bool hintLocked_ = false;
  bool hintShown_ = false;
  TDateTime markedDate_ = 0;
  QPointF hintPosition_;
  std::vector<TNorvaneExtendedTimeEntryReference> entries_;
  // The same entries as the painters take them.
  std::vector<TNorvaneTimeEntryReference> plainEntries_;
  TQuillonDataTimelinePreparedList preparedGroupData_;
  TQuillonDataTimelinePreparedList preparedCategoryData_;
  TQuillonDataTimelinePreparedList preparedDiscRiskData_;
  TDataTimelineHintHooks hintHooks_;
  TQuillon_TimeLineBaseInfo baseInfo_;
  QPointer<TWorkScheduleHintBubble> hintBubble_;
};

}  // namespace quillon
