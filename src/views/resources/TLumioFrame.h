#pragma once

// The resource view, tab 4 of the main window ("Lumio View", Ctrl+5): the scheduled future work of
// the whole portfolio on a date axis. At the left the rows (TQuillon_LumioRowListView) grouped by
// priority point, person or project; at the right their bands (TQuillon_LumioTimelineView) under a
// date header. The top bar holds the title, which schedule is shown (expected or one random), the
// run's progress, the random-schedule button and the print, copy, run (Ctrl+S) and reload (Ctrl+R)
// buttons; the selector bar the grouping, the colouring and four information switches.
//
// Reads: the registry's people, plan items, rules and planned work; the scheduler's results.
// Writes, through its controller (TLumioPageController): the planned work of a run (one job, one
// transaction) and the computed values at the end of a run. A random schedule is stored nowhere.
//
// Rows are built off the main thread (the population's asynchronous builds); a build that a newer
// one overtook is dropped by the population. While a build runs the timeline is disabled.
//
// Threads: main thread only. Run progress and the reload's completion arrive as queued calls that
// carry the page (or its controller) as context, so none reaches a closed page.
//
// Events: a row's right click asks for the description overlay through OnShowDescription, its double
// click opens the item's edit dialog and its person symbol the reassignment (OnReassign); a double
// click on a row of the timeline acts as a click on that row. Over the timeline the date hint bubble
// follows the pointer and tells the day (and the row's work that day); a right click locks it at a
// day, Left and Right then move it a day, and a left click, a pan, a zoom or a wheel turn lets it go.

#include <QPointF>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "widgets/TQuillonPageTypes.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "views/resources/TLumioPageController.h"
#include "views/resources/TQuillon_LumioElementType.h"
#include "widgets/TQuillonPageFrame.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

class QLabel;
class QScrollBar;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QSequentialAnimationGroup;
class QVariantAnimation;

namespace quillon {

class INorvaneActItem;
class INorvaneDataItem;
class INorvanePTNode;
class TLumioPageController;
class TNorvanePathIcon;
class TQZK_ProgressIndicator;
class TQuillon_LumioElement;
class TQuillon_LumioElementPopulation;
class TQuillon_LumioRowListView;
class TQuillon_LumioTimelineView;
class TQuillon_SearchTool;
class TWorkScheduleHintBubble;
class Quillon_ImageButtonSelectorFrame_Radio;
class Quillon_ImageButtonSelectorFrame_Check;

class TLumioFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TLumioFrame(QWidget* Parent = nullptr);
    ~TLumioFrame() override;

    // Every selection of the tab: keeps the references, resets the axis to today at 5 pixels a day
    // (the pan offset stays) and builds the rows of the chosen grouping again.
    void Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageRootNode& RootNode);

    void HandleShortCut(const QString& Text) override;
    bool KeyDownHandler(QKeyEvent* Event) override;

    // One random schedule, run here and shown until the next reload, run report or regrouping.
    void ShowRandomSchedule();
    void SetSubTitle();
    // The grouping (0 priority points, 1 people, 2 projects), as a click on its button does.
    void TypeSelectorChanged(int Tag);
    void ColorSelectorChanged(int Tag);
    void InformationSelectorChanged(int Tag, bool Active);
    // The three analysis buttons: the selected priority point (or the analysis' last one) in its
    // dialog; without one an information box asks to select one first.
    void OpenAnalysis(TLumioAnalysis Kind);
    // Shows the marker of the analysis whose result colours the rows.
    void UpdateAnalysisMarkers();
    bool AnalysisMarkerShown(TLumioAnalysis Kind) const;

    // Opens the description overlay for a row's node at a global position. Unset: nothing happens.
    std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint GlobalPosition)> OnShowDescription;
    // The row's right click: finds its node and hands it to OnShowDescription. False when nothing
    // was asked for (no hook, or no node).
    bool ShowDescriptionOverlay(const TQuillon_LumioElement* Row, QPoint GlobalPosition);

    // A row's double click: the edit dialog of its node (modal); an item the dialog moved to another
    // group moves its node, and the rows are built again with it selected where it was. Rows without
    // a node (persons) open nothing.
    void RowDoubleClick(TQuillon_LumioElement* Row);
    // The person symbol of an activity row: the selected activities go to the reassignment dialog
    // through OnReassign (modal). After a reassignment the person grouping is built again with the
    // row selected where it was; the other groupings refresh their figures.
    void RightSymbolClick(TQuillon_LumioElement* Row);
    // Opens the reassignment dialog for the activities; true when they were reassigned and saved.
    // Unset: the person symbol opens nothing.
    std::function<bool(const std::vector<std::shared_ptr<INorvaneActItem>>& Activities)> OnReassign;

    // Fills the date hint bubble's lines for the row and day under its tip: the row's own text when
    // it has one, else the day's work-schedule rule (the person's, or the general one).
    void UpdateHintBubbleText();
    TWorkScheduleHintBubble* HintBubble() const { return hintBubble_; }

    TLumioPageController* Controller() const { return controller_; }
    TQuillon_LumioElementPopulation* Population() const;
    TQuillon_LumioRowListView* RowList() const { return rowList_; }
    TQuillon_LumioTimelineView* Timeline() const { return timeline_; }
    const TQuillon_TimeLineBaseInfo& BaseInfo() const { return baseInfo_; }
    QString SubTitle() const;
    int TypeTag() const { return typeTag_; }
    // The picture the copy button puts on the clipboard (the page below the selector bar).
    QImage PagePicture();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildTopBar();
    void BuildSelectorBar();
    void BuildBody();
    void PlaceTopBar();
    void EnsurePopulation();
    // A build (also one whose result is dropped) reads the tree and the plan items until its body
    // ends: every change the page makes to them waits for that first.
    void LetBuildsFinish();
    void AxisChanged();
    void SetRowScroll(float Y);
    void UpdateScrollRange();
    void RowsPlaced();
    // After an edit that moved an item: the rows built again, Item's row selected at Y in the list.
    void RebuildAndShow(std::shared_ptr<INorvaneDataItem> Item, double Y);
    void RebuildAndShowLater(std::shared_ptr<INorvaneDataItem> Item, double Y);
    // Recomputes and repaints the rows after an edit that kept them; NamesChanged also renews the
    // name lookup.
    void RefreshAfterEdit(bool NamesChanged);

    void RecalcClick();
    void ReloadClick();
    void ReloadDone();
    void CopyImageClick();
    void PrintClick();
    void SchedulerProgress(float Value, const TNorvaneTimeDataReferenceArray* Expected);

    void TimelinePress(QMouseEvent* Event);
    void TimelineMove(QMouseEvent* Event);
    void TimelineDoubleClick();
    void HideHintBubble();

    TPageScheduler* scheduler_ = nullptr;
    TPageModelStore dr_;
    TPageRootNode root_;
    TLumioPageController* controller_ = nullptr;
    QPointer<TQuillon_LumioElementPopulation> population_;
    TQuillon_TimeLineBaseInfo baseInfo_;
    int typeTag_ = 0;
    int colorTag_ = 0;
    bool isPaning_ = false;
    QPointF paningStart_;
    bool firstInitDone_ = false;
    bool reloading_ = false;
    uint64_t rulesGeneration_ = 0;

    QWidget* topBar_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subTitle_ = nullptr;
    QWidget* progressLayout_ = nullptr;
    QGraphicsOpacityEffect* subTitleOpacity_ = nullptr;
    QPropertyAnimation* subTitleFadeIn_ = nullptr;
    QGraphicsOpacityEffect* progressOpacity_ = nullptr;
    QSequentialAnimationGroup* progressHide_ = nullptr;
    TQZK_ProgressIndicator* progress_ = nullptr;
    TNorvanePathIcon* randomBtn_ = nullptr;
    TNorvanePathIcon* printBtn_ = nullptr;
    TNorvanePathIcon* copyBtn_ = nullptr;
    TNorvanePathIcon* recalcBtn_ = nullptr;
    TNorvanePathIcon* reloadBtn_ = nullptr;
    QVariantAnimation* reloadRotation_ = nullptr;

    QWidget* selectorBar_ = nullptr;
    std::array<TNorvanePathIcon*, 3> typeButtons_{};
    std::array<TNorvanePathIcon*, 4> colorButtons_{};
    std::array<TNorvanePathIcon*, 4> infoButtons_{};
    Quillon_ImageButtonSelectorFrame_Radio* typeSelector_ = nullptr;
    Quillon_ImageButtonSelectorFrame_Radio* colorSelector_ = nullptr;
    std::array<Quillon_ImageButtonSelectorFrame_Check*, 4> infoMarkers_{};
    std::array<TNorvanePathIcon*, 3> analysisButtons_{};
    std::array<QWidget*, 3> analysisMarkers_{};

    QWidget* listHeader_ = nullptr;
    TNorvanePathIcon* collapseAllBtn_ = nullptr;
    TNorvanePathIcon* expandAllBtn_ = nullptr;
    TQuillon_SearchTool* searchTool_ = nullptr;
    TQuillon_LumioRowListView* rowList_ = nullptr;
    QWidget* timelineHeader_ = nullptr;
    TQuillon_LumioTimelineView* timeline_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QWidget* flash_ = nullptr;
    TWorkScheduleHintBubble* hintBubble_ = nullptr;
};

}  // namespace quillon
