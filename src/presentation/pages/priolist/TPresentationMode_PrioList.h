#pragma once

// The presentation window's first page: the portfolio's priority points in priority order, one
// row each under column headings, in a scrolling list in the frame's left column; beside it, in the
// right column, the timeline with each point's completion-date box plot. Clicking a row shows its
// project instead of the timeline; clicking the selected row again, or Escape, brings the timeline
// back.
//
// The rows are made anew when the page is made, whenever it is shown and on Ctrl+R, from the
// scheduler's priority points (collected, sorted and numbered afresh; a scheduler run in progress is
// stopped first, so that the points can be read) and the milestones' stored results. Nothing
// rebuilds the page when a run ends in the background. A highlight change repaints only the rows
// whose look it changed, in the list and in the timeline. Main thread only.

#include <QPointer>

#include <vector>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/IPresentationPage.h"
#include "presentation/pages/common/PresentationScaledLabels.h"

class QScrollArea;
class QVBoxLayout;

namespace quillon {

class TPresentationMode_PrioListElement;
class TPresentationMode_PrioListTimeLine;

class TPresentationMode_PrioList final : public TNorvanePresentationStyledFrameRectangle, public IPresentationPage {
  Q_OBJECT

 public:
  // The page's width at text scale 1; ListWidth at the present scale.
  static constexpr int kListWidth = 604;
  int ListWidth() const;
  static constexpr int kHeadingHeight = 44;
  static constexpr int kScrollStep = 32;

  TPresentationMode_PrioList(IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);
  ~TPresentationMode_PrioList() override;

  // Rebuilds the priority points, the rows and the timeline from the scheduler (may be null: no rows).
  void Update(TNorvaneScheduler_SchedulerInstance* Scheduler);
  // A row's click: true when the row is now selected (its project shown).
  bool HandleElementClick(TPresentationMode_PrioListElement& Row);

  void setVisible(bool Visible) override;
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) override;
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  void SetTextScale(float Scale) override;

  const std::vector<TPresentationMode_PrioListElement*>& PrioListElements() const { return rows_; }
  TPresentationMode_PrioListTimeLine* PrioListTimeLine() const;
  QScrollArea* ScrollBox() const { return ScrollBox_; }
  QWidget* TopLayout() const { return TopLayout_; }
  int UpdateCount() const { return updates_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ShowTimeline();
  // Repaints the rows the last highlight change touched (main thread, after a burst of changes).
  void RepaintHighlightChanges();

  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  std::vector<TPresentationMode_PrioListElement*> rows_;
  QPointer<TPresentationMode_PrioListTimeLine> timeline_;
  QWidget* TopLayout_ = nullptr;
  TPresentationScaledLabels headings_;
  QScrollArea* ScrollBox_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QColor BorderColorA = QColor::fromRgba(0);
  QColor BorderColorB = QColor::fromRgba(0);
  float textScale_ = 1;
  int updates_ = 0;
};

}  // namespace quillon
