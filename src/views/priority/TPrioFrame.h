#pragma once

// The priority page, tab 5 of the main window ("Milestone Priority List", Ctrl+6). At the left the
// priority list (TQuillon_PrioListPopulation): the open priority points in the scheduler's order,
// then the reached ones. At the right a timeline with three sub-pages: Timeline (a box plot of the
// simulated completion dates per row), Dates (the same dates as a table) and Availability (the
// people column, TQuillon_PrioDevListPopulation, with how likely each person has work each day).
// The top bar holds the title, the run's progress, the sub-page tabs and the buttons to open the
// presentation window, print, copy the picture, run the scheduler (Ctrl+S) and reload (Ctrl+R).
//
// Reads: the scheduler's priority points, dates and person tables, the registry's rows and rules.
// Writes through the registry: the milestones' priorities after a reorder (asynchronously), the
// planned work of a run (one job, one transaction), the computed values at the end of a run, and
// whatever the milestone dialog changes. A failed save is logged by the registry; the page shows no
// message of its own.
//
// Scheduler: the page's controller (TPrioPageController) starts runs, aborts and waits for a run
// before it moves priority points, starts the first run of the Availability sub-page at most once
// and from the event loop (never inside a paint), and checks the right to reorder in the operation.
//
// Threads: main thread only. Run progress and the reload's completion arrive as queued calls that
// carry the page (or its controller) as context, so none reaches a closed page.
//
// Events: the milestone dialog opens from a row's double click or symbol click; the presentation
// window through OnOpenPresentation, which the main window sets (a page never includes another).

#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "widgets/TQuillonPageTypes.h"
#include "views/priority/TPrioReorderRights.h"
#include "views/priority/TPrioTimelineNavigation.h"
#include "widgets/TQuillonPageFrame.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QVariantAnimation;
class QGraphicsOpacityEffect;
class QSequentialAnimationGroup;

namespace quillon {

class INorvanePTMilestoneNode;
class TBoxPlotHintBubble;
class TPrioFrameAvailabilityHintBubble;
class TPrioFrameTab;
class TPrioPageController;
class TPrioPaintBox;
class TQZK_ProgressIndicator;
class TQuillon_PrioDevListPopulation;
class TQuillon_PrioListPopulation;
class TVertScrollBoxBarIndicator;

class TPrioFrame final : public TQuillonPageFrame {
    Q_OBJECT

public:
    // DragPolicy: ForAnyone only in the demo program (fixed when it is built).
    explicit TPrioFrame(QWidget* Parent = nullptr, TPrioDragReorder DragPolicy = TPrioDragReorder::NeedsRight);
    ~TPrioFrame() override;

    // Every selection of the page: rebuilds the list and the people column from the current plan.
    void Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageRootNode& RootNode);

    void HandleShortCut(const QString& Text) override;
    bool KeyDownHandler(QKeyEvent* Event) override;

    // Selects a sub-page as a click on its tab does.
    void TabClick(TPrioFramTabs Tab);
    TPrioFramTabs ActiveTab() const { return activeTab_; }
    // Lines 2 to 5 of the availability bubble.
    void UpdateBubbleInfo();

    // The presentation window (page 3 availability, 1 the list); unset: the button is hidden.
    void SetOnOpenPresentation(std::function<void(int Page)> Open);
    // The description overlay of a row's milestone (a right click); unset: nothing opens.
    void SetOnShowDescription(std::function<void(int32_t MilestoneId, QPoint GlobalPosition)> Show);
    // Demo edition: each tab click is reported with its usage event code (25, 26, 27) to the
    // guided tour; unset: only the usage log hears it.
    void SetRegisterUIEvent(std::function<void(int Code)> Register) { registerUIEvent_ = std::move(Register); }

    TPrioPageController* Controller() const { return controller_; }
    TQuillon_PrioListPopulation* PrioList() const { return prioList_; }
    TQuillon_PrioDevListPopulation* DevList() const { return devList_; }
    const TQuillon_TimeLineBaseInfo& BaseInfo() const { return baseInfo_; }
    TPrioPaintBox* Timeline() const { return timeline_; }
    TBoxPlotHintBubble* DateBubble() const { return boxPlotBubble_; }
    TPrioFrameAvailabilityHintBubble* AvailabilityBubble() const { return availabilityBubble_; }
    // The picture the copy button puts on the clipboard (the page without its top bar).
    QImage PagePicture();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildTopBar();
    void BuildBody();
    void PlaceTopBar();
    // Sets the title in the largest size that shows its words whole within Width by Height pixels:
    // one line, else two, else shortened with an ellipsis (the whole title then as its tooltip).
    void FitTitle(int Width, int Height);
    void PaintTimeline(QPainter& Painter);
    void PaintTimelineHeader(QPainter& Painter);
    // The timeline's day background, from the cache while the axis is unchanged.
    void PaintBackground(QPainter& Painter);
    void RepaintTimeline(bool Header);
    void TimelinePress(QMouseEvent* Event);
    void TimelineMove(QMouseEvent* Event);
    void TimelineWheel(QWheelEvent* Event);
    void TimelineLeave();
    void HideBubbles(bool Unlock);
    QScrollArea* ActiveRowsBox() const;

    void RecalcClick();
    void ReloadClick();
    void ReloadDone();
    void CopyImageClick();
    void PrintClick();
    void SchedulerProgress(float Value);
    void PrioListSelect(const std::shared_ptr<INorvanePTMilestoneNode>& Milestone,
                        const std::shared_ptr<INorvanePTNode>& Project);
    void PrioListPrioChange();
    void PrioListDblClick(const std::shared_ptr<INorvanePTMilestoneNode>& Milestone);
    void DevListOrderChange();

    TPageScheduler* scheduler_ = nullptr;
    TPageModelStore dr_;
    TPageRootNode root_;
    TPrioPageController* controller_ = nullptr;
    TQuillon_PrioListPopulation* prioList_ = nullptr;
    TQuillon_PrioDevListPopulation* devList_ = nullptr;
    TQuillon_TimeLineBaseInfo baseInfo_;
    TPrioFramTabs activeTab_ = PrioFramTabs_TimeLine;
    bool isPaning_ = false;
    QPointF paningStart_;
    bool firstInitDone_ = false;
    bool reloading_ = false;
    std::function<void(int Page)> openPresentation_;
    std::function<void(int32_t MilestoneId, QPoint GlobalPosition)> showDescription_;
    std::function<void(int Code)> registerUIEvent_;

    struct TBackgroundKey {
        QSize Size;
        qreal Ratio = 0;
        TDateTime StartDate = 0;
        int32_t NumberOfDays = 0;
        float PixelsPerDay = 0;
        float PanOffset = 0;
        bool operator==(const TBackgroundKey&) const = default;
    };
    TBackgroundKey backgroundKey_;
    QPixmap backgroundCache_;

    QWidget* topBar_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* progressLayout_ = nullptr;
    QGraphicsOpacityEffect* progressOpacity_ = nullptr;
    QSequentialAnimationGroup* progressHide_ = nullptr;
    TQZK_ProgressIndicator* progress_ = nullptr;
    std::array<TPrioFrameTab*, 3> tabs_{};
    QToolButton* presentationBtn_ = nullptr;
    QToolButton* printBtn_ = nullptr;
    QToolButton* copyBtn_ = nullptr;
    QToolButton* recalcBtn_ = nullptr;
    QToolButton* reloadBtn_ = nullptr;
    QVariantAnimation* reloadRotation_ = nullptr;

    QWidget* listHeader_ = nullptr;
    QScrollArea* listScroll_ = nullptr;
    QWidget* listContent_ = nullptr;
    QWidget* devHeader_ = nullptr;
    QScrollArea* devScroll_ = nullptr;
    QWidget* devContent_ = nullptr;
    TPrioPaintBox* timelineHeader_ = nullptr;
    TPrioPaintBox* timeline_ = nullptr;
    QWidget* flash_ = nullptr;
    QWidget* bottomDragCatcher_ = nullptr;
    TVertScrollBoxBarIndicator* listBar_ = nullptr;
    TVertScrollBoxBarIndicator* devBar_ = nullptr;

    TBoxPlotHintBubble* boxPlotBubble_ = nullptr;
    TPrioFrameAvailabilityHintBubble* availabilityBubble_ = nullptr;
};

}  // namespace quillon
