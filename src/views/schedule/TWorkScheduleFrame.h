#pragma once

// The work-schedule page, tab 2 of the main window ("Work Schedule", Ctrl+3): at the left the rule
// list of one person or of the general schedule (TQuillon_WorkSchedulePopulation), in the middle
// the people column headed by the "General" entry (TQuillon_PrioDevListPopulation), at the right a
// day timeline with every person's schedule and a date hint bubble (TWorkScheduleHintBubble). The
// top bar holds the holiday import and add-rule tools at the left and print, copy image, run
// scheduler (Ctrl+S) and reload (Ctrl+R) at the right.
//
// Reads the registry's rules and persons and the scheduler's person tables; writes rules through
// the rule list (edits stay in memory until a row's save or until the page is left: IsItOkToLeave
// answers false while a rule is unsaved and the main window saves), the clean-up and the holiday
// import (each saves at once; a failed save keeps the rows marked and says so).
//
// Rights: managing (import, general rules, their clean-up) needs a service login or an
// administrator outside scenario mode; anyone may edit his own rules. Tools the user may not use
// stay dimmed and ignore clicks; every action checks again when it runs.
//
// Threads: main thread only. The reload's completion and the scheduler's progress arrive as queued
// calls carrying the page (or its controller) as context, so none reaches a closed page.
//
// Outside services: the holiday import talks to the maker's web service at
// Services.HolidayDocumentUrl (no URL, no request). Unsaved rules are saved before a reload.

#include <QPointF>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

#include "widgets/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

class QGraphicsOpacityEffect;
class QLabel;
class QScrollArea;
class QSequentialAnimationGroup;
class QVariantAnimation;

namespace quillon {

class TNorvanePathIcon;
class TQZK_ProgressIndicator;
class TQuillon_PrioDevListPopulation;
class TQuillon_WorkSchedulePopulation;
class TQuillonWorkScheduleCleanupFrame;
class TQuillonWorkScheduleSelectTypeFrame;
class TVertScrollBoxBarIndicator;
class TWorkScheduleHintBubble;
class TWorkSchedulePageController;
class TWorkSchedulePaintBox;

// What the page asks of the program around it; the shell fills it.
struct TWorkSchedulePageServices {
    // The address of a document of the maker's web service ("/holidays/holidays.json"); an empty
    // URL when no host is configured (the import then says so and fetches nothing).
    std::function<QUrl(const QString& Path)> HolidayDocumentUrl;
    // Runs the holiday import for the registry and answers whether anything was imported. Unset:
    // the modal import form (TQuillonImportWorkScheduleHolidays).
    std::function<bool(QWidget* Parent)> RunHolidayImport;
};

class TWorkScheduleFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TWorkScheduleFrame(QWidget* Parent = nullptr, TWorkSchedulePageServices Services = {});
    ~TWorkScheduleFrame() override;

    // Every showing of the tab: creates the missing parts once, resets the axis to today at 5 pixels
    // a day (the pan stays) and refreshes the people column and the rule list.
    void Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageRootNode& RootNode);
    // False when a rule has unsaved changes; Changed is then true (they need a recalculation).
    virtual bool IsItOkToLeave(bool& Changed);

    void HandleShortCut(const QString& Text) override;
    bool KeyDownHandler(QKeyEvent* Event) override;

    // The actions of the tools (also reached by the keys and the double click).
    void iAddRuleClick();
    void iImportRulesClick();
    void iReloadBtnClick();
    void iRecalcBtnClick();
    void iCopyImgBtnClick();
    void iPrintBtnClick();
    // Shows the general rules, as a click on the "General" entry does.
    void ShowGeneralSchedule();
    // Lists a person's rules, as a click on the person does.
    void SelectPerson(int32_t PersonId);
    // The clean-up frame for the listed rules (the list's clean-up button).
    void StartCleanup();
    // A double click on the timeline at a point (timeline coordinates).
    void TimelineDoubleClickAt(QPointF Point);
    // Fills the hint bubble for its point and date.
    void FillBubbleText();
    // The picture the copy and print tools use: the people column and the timeline.
    QImage PagePicture();

    TQuillon_WorkSchedulePopulation* RuleList() const { return population_; }
    TQuillon_PrioDevListPopulation* PeopleColumn() const { return devList_; }
    TWorkScheduleHintBubble* HintBubble() const { return hintBubble_; }
    TQuillonWorkScheduleSelectTypeFrame* TypePicker() const { return typePicker_; }
    TQuillonWorkScheduleCleanupFrame* CleanupFrame() const { return cleanupFrame_; }
    TWorkSchedulePaintBox* Timeline() const { return timeline_; }
    QScrollArea* RuleScroll() const { return ruleScroll_; }
    QScrollArea* PeopleScroll() const { return devScroll_; }
    TNorvanePathIcon* AddRuleButton() const { return iAddRule_; }
    TNorvanePathIcon* ImportButton() const { return iImportRules_; }
    TWorkSchedulePageController* Controller() const { return controller_; }
    const TQuillon_TimeLineBaseInfo& BaseInfo() const { return baseInfo_; }
    // The date a new rule starts on when the add action came from a double click (0: none).
    TDateTime AddRuleClickedDate() const { return addRuleClickedDate_; }
    // A reload from the server runs (between the reload action and its completion).
    bool IsReloading() const { return reloading_; }

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    // A click on the "General" caption does what a click on its icon does.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildTopBar();
    void BuildBody();
    void PlaceTopBar();
    // Lays out the bars, the list, the people column and the timeline for the page's size.
    void PlaceBody();
    void SetOpacities();
    void OnPersonSelected(int32_t PersonId);
    void ReloadDone();
    void SchedulerProgress(float Value);
    void SetToolsEnabled(bool Enabled);
    void AxisChanged();
    void HideBubble();
    void PaintTimeline(QPainter& Painter);
    void PaintTimelineHeader(QPainter& Painter);
    void TimelinePress(QMouseEvent* Event);
    void TimelineMove(QMouseEvent* Event);
    void TimelineWheel(QWheelEvent* Event);
    // The person of the people column at timeline height Y (null when none).
    int32_t PersonAtTimelineY(float Y) const;

    TWorkSchedulePageServices services_;
    TPageScheduler* scheduler_ = nullptr;
    TPageModelStore dr_;
    TPageRootNode root_;
    TWorkSchedulePageController* controller_ = nullptr;
    TQuillon_WorkSchedulePopulation* population_ = nullptr;
    TQuillon_PrioDevListPopulation* devList_ = nullptr;
    TQuillon_TimeLineBaseInfo baseInfo_;
    bool generalShown_ = true;
    bool firstInitDone_ = false;
    bool reloading_ = false;
    bool isPaning_ = false;
    QPointF paningStart_;
    QPointF lastMouseUp_;
    TDateTime addRuleClickedDate_ = 0;

    QWidget* topBar_ = nullptr;
    QLabel* title_ = nullptr;
    TNorvanePathIcon* iImportRules_ = nullptr;
    TNorvanePathIcon* iAddRule_ = nullptr;
    TNorvanePathIcon* iPrintBtn_ = nullptr;
    TNorvanePathIcon* iCopyImgBtn_ = nullptr;
    TNorvanePathIcon* iRecalcBtn_ = nullptr;
    TNorvanePathIcon* iReloadBtn_ = nullptr;
    QVariantAnimation* reloadRotation_ = nullptr;
    QWidget* progressLayout_ = nullptr;
    QGraphicsOpacityEffect* progressOpacity_ = nullptr;
    QSequentialAnimationGroup* progressHide_ = nullptr;
    TQZK_ProgressIndicator* progress_ = nullptr;

    QWidget* ruleHeader_ = nullptr;
    QScrollArea* ruleScroll_ = nullptr;
    QWidget* devHeader_ = nullptr;
    QScrollArea* devScroll_ = nullptr;
    QWidget* devContent_ = nullptr;
    TVertScrollBoxBarIndicator* devBar_ = nullptr;
    TWorkSchedulePaintBox* timelineHeader_ = nullptr;
    TWorkSchedulePaintBox* timeline_ = nullptr;
    TNorvanePathIcon* baseScheduleIcon_ = nullptr;
    QWidget* baseScheduleFrame_ = nullptr;
    QLabel* baseScheduleLabel_ = nullptr;
    TWorkScheduleHintBubble* hintBubble_ = nullptr;
    TQuillonWorkScheduleSelectTypeFrame* typePicker_ = nullptr;
    TQuillonWorkScheduleCleanupFrame* cleanupFrame_ = nullptr;
    QWidget* flash_ = nullptr;
};

}  // namespace quillon
