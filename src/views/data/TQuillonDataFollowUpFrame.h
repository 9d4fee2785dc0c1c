#pragma once

// The Follow Up sub-page of the data page: the project tree at the left (with the hours the chosen
// person, or everyone, reported on each activity since the from date in its first column) and
// three tabs at the right that follow the tree's selection, the from date and the person:
// "Reports and Updates" (the status-and-reports sub-frame, a slot the shell fills through
// TDataStatusAndReportsHooks), "Timeline" (TQuillonDataTimelineSubFrame) and "Diagrams"
// (TQuillonDataDiagramSubFrame; the tree takes several selected items while it is shown).
//
// Above the tree: the search field (iFind, Ctrl+F; Escape closes it), the status filter list
// (iFilter; its Apply rebuilds the tree) and the buttons that narrow and widen the tree's columns
// (dimmed when no further step is possible; also ">" and "<"), and the captions of the value
// columns. The tree's pane opens at a column boundary. A reload (the person-changed signal)
// rebuilds the tree and selects the row selected before, and the tabs follow. A right click in the
// tree selects the row and opens its description overlay. Keys the page does not use go to the
// timeline while it is shown.
//
// Reads the registry's reported work and people; writes nothing. Main thread only. Owned by the
// data page host, which calls Populate on every showing and passes keys to KeyDown.

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "model/work/NorvaneTimelineInterface.h"
#include "widgets/TQuillonPageTypes.h"
#include "views/data/TQuillonDataPageServices.h"

class QComboBox;
class QSplitter;
class QTimer;
class QVariantAnimation;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace quillon {

class TQuillon_ProjectTreeViewCtrl;
class TQuillon_SearchTool;
class TQuillonDataDiagramSubFrame;
class TQuillonDataTimelineSubFrame;

class TQuillonDataFollowUpFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataFollowUpFrame(QWidget* Parent = nullptr);
  ~TQuillonDataFollowUpFrame() override;

  void SetServices(const TQuillonDataPageServices* Services) { services_ = Services; }
  void Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR, const TPageProjectTree& APTree);
  bool KeyDown(QKeyEvent* Event);
  // "DataFollowUpUpdates", "DataFollowUpTimeLine" or "DataFollowUpPlots" by the tab.
  QString GetTopic() const;

  // Tabs 0..2, as a click on the tab does.
  void ShowTab(int Tab);
  int ActiveTab() const { return activeTab_; }
  void SetFromDate(TDateTime FromDate);
  TDateTime FromDate() const;
  int32_t PersonId() const;
  // Hours reported on the activity since the from date (the tree's first column).
  float GetDoneSinceByValue(int32_t ActId) const;
  TQuillonDataTimelineSubFrame* Timeline() const { return timeline_; }
  TQuillonDataDiagramSubFrame* Diagrams() const { return diagrams_; }
  QTreeView* TreeView() const { return tvProjects_; }
  TQuillon_ProjectTreeViewCtrl* TreeCtrl() const { return treeCtrl_.get(); }
  QVariantAnimation* SplitterAnimation() const { return splitterAnimation_; }
  QSplitter* Splitter() const { return splitter_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void iFindClick();
  void iFilterClick();
  void bFilterApplyClick();
  void ChangeColumnWidth(bool Increase);
  void FromDateChange(bool Forced);
  void ShowSelection();
  void FillPersons();
  void OnPersonChanged(bool Value);
  void RebuildTree();
  // Pixels of the left pane beside the tree's rows (margins, frame, scroll bar): a pane as wide as
  // a column boundary of the rows plus this shows that many columns whole.
  int TreeInset() const;
  // Slides the tree's side of the splitter to Width.
  void StartSplitterAnimation(int Width);
  // Where the page is too narrow for the tree's name column at its least width, a value column and
  // the tabs' least width, the name column narrows (down to kNarrowestNameColumn) so that the first
  // value column still shows whole; with room again it widens back to its least width.
  void FitNameColumnToWidth();
  static constexpr int kNarrowestNameColumn = 140;
  void SplitterMouseLeave();
  // The timeline takes the tree's vertical position and repaints.
  void AlignTimeline();

  const TQuillonDataPageServices* services_ = nullptr;
  TPageScheduler* scheduler_ = nullptr;
  TPageModelStore dr_;
  TPageProjectTree apTree_;
  std::unique_ptr<TQuillon_ProjectTreeViewCtrl> treeCtrl_;
  std::vector<TNorvaneModel_IdValuePair> doneBySince_;
  int activeTab_ = 0;
  bool reloadRequired_ = false;
  bool populating_ = false;

  QDateEdit* deFromDate_ = nullptr;
  QComboBox* cbDeveloper_ = nullptr;
  QPushButton* allProjects_ = nullptr;
  QTreeView* tvProjects_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QVariantAnimation* splitterAnimation_ = nullptr;
  QTimer* redrawTimeLineTimer_ = nullptr;
  QWidget* treeHeaderLayout_ = nullptr;
  QToolButton* iFind_ = nullptr;
  QToolButton* iFilter_ = nullptr;
  QToolButton* rDecWidth_ = nullptr;
  QToolButton* rIncWidth_ = nullptr;
  TQuillon_SearchTool* searchTool_ = nullptr;
  QListWidget* lbFilterSelection_ = nullptr;
  std::array<QPushButton*, 3> tabs_{};
  QStackedWidget* pages_ = nullptr;
  QWidget* statusHost_ = nullptr;
  QWidget* statusFrame_ = nullptr;
  QLabel* statusEmpty_ = nullptr;
  TQuillonDataTimelineSubFrame* timeline_ = nullptr;
  TQuillonDataDiagramSubFrame* diagrams_ = nullptr;
};

}  // namespace quillon
