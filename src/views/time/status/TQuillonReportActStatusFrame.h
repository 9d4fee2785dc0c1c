#pragma once

// The "Update Activity Status" sub-page of the time tab. At the left the cards of the person's open
// activities, most urgent first (TQuillon_ReportActStatusCardPopulation); selecting one fills the
// right side with the activity's name, path, status, description, the work left by both estimates,
// an information plot, and below it the history of reported work and status updates with their
// sums. From here the person opens the status-update form ("Update" or a double click on a card),
// the activity's edit dialog, the planning board at the activity ("JumpToZephraActivity") or the
// description overlay.
//
// Reads the registry's activities, projects and persons and the project tree; writes nothing
// itself: the update form and the edit dialog store their changes. After a dialog the cards are
// rebuilt: a card that stays is shown moving to its new place, one that left the list shrinks away
// and the right side is covered.
//
// Slots filled by the program that composes the pages (TActStatusPageServices): the event list
// (MakeEventList: built into the container ListScrollBox; unset, the status event list of the
// progress views)
// and the description overlay (ShowDescription; without it a right click opens nothing).
//
// Threads: main thread only. The after-dialog rebuild is queued with the page as context
// (QTimer::singleShot), so it never runs on a closed page.

#include <QWidget>

#include <functional>
#include <memory>

#include "views/time/status/ActStatusEventListSlot.h"
#include "widgets/timeline/QuillonReportTimeInfoPlot.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;

namespace quillon {

class INorvanePTActNode;
class TQuillon_ReportActStatusCardAnimaton;
class TQuillon_ReportActStatusCardPopulation;

struct TActStatusPageServices {
    TActStatusEventListFactory MakeEventList;
    // Opens the description overlay for Node at a global point; OnChange runs after it saved.
    std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint At, std::function<void()> OnChange)>
        ShowDescription;
    // The status-update form: 1 after a stored update. Unset: the program's activity report form.
    std::function<int(const std::shared_ptr<INorvanePTActNode>& Node, QWidget* Parent)> ShowUpdateDialog;
    // The activity's edit dialog. Unset: the program's activity dialog.
    std::function<void(const std::shared_ptr<INorvanePTActNode>& Node, QWidget* Parent)> ShowEditDialog;
};

class TQuillonReportActStatusFrame final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillonReportActStatusFrame(QWidget* Parent = nullptr, TActStatusPageServices Services = {});
    ~TQuillonReportActStatusFrame() override;

    // Builds the page once for the person and selects the first card.
    void Populate(TNorvaneScheduler_SchedulerInstance* Scheduler, std::shared_ptr<INorvaneDataStore> DR,
                  std::shared_ptr<INorvanePTNode> Root, int32_t PersonId);
    // Rebuilds the cards for the current user and keeps (or drops) the selection.
    void Update();
    // Covers the right side and forgets the activity.
    void Deselect();

    void bUpdateClick();
    void bEditActClick();
    void iJumpToZephraClick();
    // The list view (0 to 4) as its radio button does.
    void SelectListView(int Tag);
    // The event list's sums.
    void ShowSums(double TotalSum, int TotalCount, double TotalSelected, int CountSelected, int CountReports);

    TQuillon_ReportActStatusCardPopulation* Cards() const { return cards_; }
    const std::shared_ptr<INorvanePTActNode>& SelectedActNode() const { return selectedActNode_; }
    const TQuillonReportTimeInfoPlotData& InfoPlotData() const { return plot_; }
    // The container the event list is built into.
    QScrollArea* ListScrollBox() const { return listScroll_; }
    IActStatusEventList* EventList() const { return eventList_.get(); }
    QLabel* LeftHeader() const { return lLeftHeader_; }
    QLabel* Label(const char* Name) const;
    bool IsCovered() const;
    QSplitter* Splitter() const { return splitter_; }
    TQuillon_ReportActStatusCardAnimaton* CardAnimation() const { return cardAnimation_; }
    QWidget* RightSpacer() const { return rightSpacer_; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void BuildLeft();
    void BuildRight();
    void CardSelected(const std::shared_ptr<INorvanePTActNode>& Node, int X, int Y, int W, int H);
    void ShowUpdateDialog();
    void AfterDialog(QRect CardRect);
    void PlayGhost(QRect From, QRect To);
    void ApplyColumns();

    TActStatusPageServices services_;
    TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
    std::shared_ptr<INorvaneDataStore> dr_;
    std::shared_ptr<INorvanePTNode> root_;
    int32_t personId_ = 0;
    bool columnsPlaced_ = false;
    std::shared_ptr<INorvanePTActNode> selectedActNode_;
    TQuillonReportTimeInfoPlotData plot_;
    std::unique_ptr<IActStatusEventList> eventList_;

    QSplitter* splitter_ = nullptr;
    QWidget* left_ = nullptr;
    QLabel* lLeftHeader_ = nullptr;
    QScrollArea* leftScroll_ = nullptr;
    QLabel* leftOverlay_ = nullptr;
    QWidget* right_ = nullptr;
    QWidget* rightTop_ = nullptr;
    QWidget* rHideInfo_ = nullptr;
    QWidget* plotBox_ = nullptr;
    QWidget* pSelectListView_ = nullptr;
    QLabel* lViewType_ = nullptr;
    QScrollArea* listScroll_ = nullptr;
    QWidget* rightSpacer_ = nullptr;
    QWidget* ghost_ = nullptr;
    TQuillon_ReportActStatusCardPopulation* cards_ = nullptr;
    TQuillon_ReportActStatusCardAnimaton* cardAnimation_ = nullptr;
};

}  // namespace quillon
