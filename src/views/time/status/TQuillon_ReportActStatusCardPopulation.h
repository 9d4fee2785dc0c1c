#pragma once

// The wrapping flow of activity-status cards in the left column of the activity-status page: one
// card per activity the person is responsible for and still has to follow up
// (ActStatusNeedsCard), most urgent first, in as many columns as fit the scroll box. A click
// selects a card (dashed pink outline) and tells the page (SelectActCard, with the card's place on
// screen); a double click asks for the status update; a right click asks for the description
// overlay through OnShowDescription.
//
// An activity whose urgency cannot be computed (an estimate type the item does not know) is logged
// and gets no card; the other cards are built.
//
// Main thread only. The flow is a child of the scroll box's viewport (owned through it); it owns the
// cards, which are rebuilt from scratch by every ShowCardsFor.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;

namespace quillon {

class INorvaneModelStore;
class INorvanePTActNode;
class INorvanePTNode;
class TNorvaneScheduler_SchedulerInstance;
class TQuillon_ReportActStatusCard;

class TQuillon_ReportActStatusCardPopulation final : public QWidget {
    Q_OBJECT

public:
    TQuillon_ReportActStatusCardPopulation(QScrollArea* ListHost, std::shared_ptr<INorvaneModelStore> DR,
                                           std::shared_ptr<INorvanePTNode> Root,
                                           TNorvaneScheduler_SchedulerInstance* Scheduler);
    ~TQuillon_ReportActStatusCardPopulation() override;

    // Rebuilds the cards of the person; answers the column's heading.
    QString ShowCardsFor(int32_t PersonId);
    // Selects the card of the node as a click would; false when none has it.
    bool SelectCardFor(const std::shared_ptr<INorvanePTNode>& Node);
    void SelectFirstCard();
    TQuillon_ReportActStatusCard* GetSelectedCard() const { return selected_; }
    void SortCardList();
    const std::vector<TQuillon_ReportActStatusCard*>& CardList() const { return cards_; }
    // The click on a card (public for the page and the tests).
    void CardClick(TQuillon_ReportActStatusCard* Card);
    // Places the cards in the columns that fit and sets the flow's height.
    void Arrange();

    std::function<void(const std::shared_ptr<INorvanePTActNode>& Node, int X, int Y, int W, int H)> SelectActCard;
    std::function<void(const std::shared_ptr<INorvanePTActNode>& Node)> OnDoubleClickCard;
    // The description overlay for a node at a global point; OnChange runs after the overlay saved.
    std::function<void(const std::shared_ptr<INorvanePTActNode>& Node, QPoint At, std::function<void()> OnChange)>
        OnShowDescription;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ClearCards();

    QScrollArea* host_ = nullptr;
    std::shared_ptr<INorvaneModelStore> dr_;
    std::shared_ptr<INorvanePTNode> root_;
    TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
    std::vector<TQuillon_ReportActStatusCard*> cards_;
    TQuillon_ReportActStatusCard* selected_ = nullptr;
};

}  // namespace quillon
