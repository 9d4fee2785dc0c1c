/*
 * Builds a card for each activity that needs one, lays the cards out as a grid in a scroll area
 * and passes clicks on to the page. ShowCardsFor runs the whole chain of clearing, building,
 * sorting, placing and showing, while a resize of the viewport repeats only the placing. At most
 * one card is selected, and every selection goes through CardClick, whether it starts from the
 * mouse, a saved description or the page. cards_ and selected_ are plain pointers to child
 * widgets, so they must be emptied together.
 */
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

#include "core/LogPrint.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/time/status/ActStatusCardLogic.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"

namespace quillon {

TQuillon_ReportActStatusCardPopulation::TQuillon_ReportActStatusCardPopulation(
    QScrollArea* ListHost, std::shared_ptr<INorvaneModelStore> DR, std::shared_ptr<INorvanePTNode> Root,
    TNorvaneScheduler_SchedulerInstance* Scheduler)
    : QWidget(ListHost), host_(ListHost), dr_(std::move(DR)), root_(std::move(Root)), scheduler_(Scheduler)
{
    setObjectName(QStringLiteral("ActStatusCardFlow"));
    host_->setWidget(this);
    // Arrange sets the flow's size itself; a resizable widget would have that size overruled by
    // the scroll area.
    host_->setWidgetResizable(false);
    // The flow is not resized along with the viewport, so it has to watch the viewport to learn of
    // a new width.
    host_->viewport()->installEventFilter(this);
    resize(host_->viewport()->width(), 50);
}

// The viewport's filter goes with this object (Qt drops a destroyed filter by itself). The host is
// not asked for its viewport here: the flow is the host's widget and is usually destroyed while the
// host itself is half torn down, no longer a scroll area.
TQuillon_ReportActStatusCardPopulation::~TQuillon_ReportActStatusCardPopulation() = default;

void TQuillon_ReportActStatusCardPopulation::ClearCards()
{
    selected_ = nullptr;
    for (TQuillon_ReportActStatusCard* card : cards_) {
        card->hide();
        // Deletion waits for the event loop, which lets a rebuild start from inside a card's own
        // mouse handler; until then the card is only hidden.
        card->deleteLater();
    }
    cards_.clear();
}

QString TQuillon_ReportActStatusCardPopulation::ShowCardsFor(int32_t PersonId)
{
    // Painting stays off until the new cards are placed and shown, so no half-built list appears.
    setUpdatesEnabled(false);
    ClearCards();
    if (dr_) {
        for (const auto& act : dr_->GetActList()) {
            if (act == nullptr || !ActStatusNeedsCard(*act, *dr_, PersonId))
                continue;
            try {
                auto* card = new TQuillon_ReportActStatusCard(this, act, root_);
                card->OnClick = [this](TQuillon_ReportActStatusCard* C) { CardClick(C); };
                card->OnDoubleClick = [this](TQuillon_ReportActStatusCard* C) {
                    if (!OnDoubleClickCard)
                        return;
                    // Selects first, so the page has been told of this card before the request
                    // reaches it.
                    CardClick(C);
                    OnDoubleClickCard(C->ActNode());
                };
                card->OnRightClick = [this](TQuillon_ReportActStatusCard* C, QPoint At) {
                    if (!OnShowDescription || !C->ActNode())
                        return;
                    // The overlay may save long after this handler has returned, when a rebuild
                    // has already deleted the card or the flow itself is gone. The guarded
                    // pointers turn null then, and the callback does nothing.
                    QPointer<TQuillon_ReportActStatusCard> card(C);
                    QPointer<TQuillon_ReportActStatusCardPopulation> self(this);
                    OnShowDescription(C->ActNode(), At, [card, self] {
                        if (!card || !self)
                            return;
                        card->Update();
                        // Update has taken off the selected look; the click puts it back and tells
                        // the page again.
                        self->CardClick(card);
                    });
                };
                // A card whose constructor throws does not get this far, so the list holds only
                // fully built cards.
                cards_.push_back(card);
            } catch (const std::exception& e) {
                // One activity with an estimate type this program does not know must not cost the
                // person every other card.
                LogPrint("Activity status card left out for activity " + std::to_string(act->GetActId()) + ": " +
                             e.what(),
                         LogPrintLevel_Error);
            }
        }
    }
    // Has to come before Arrange, which places the cards by their index in the list.
    SortCardList();
    Arrange();
    for (TQuillon_ReportActStatusCard* card : cards_)
        card->show();
    setUpdatesEnabled(true);
    return cards_.empty() ? QStringLiteral("Your Activities: (You have none)") : QStringLiteral("Your Activities");
}

void TQuillon_ReportActStatusCardPopulation::SortCardList()
{
    // A negative answer puts A first, and cards that compare equal keep the order they had. The
    // urgency is the value stored at each card's last Update, so it cannot shift with the clock
    // during the sort.
    std::stable_sort(cards_.begin(), cards_.end(),
                     [](const TQuillon_ReportActStatusCard* A, const TQuillon_ReportActStatusCard* B) {
                         const auto& a = *A->ActItem();
                         const auto& b = *B->ActItem();
                         return CompareActStatusCards(A->UrgencyValue(), a.GetTimeEst_P2() - a.GetTimeEst_P1(),
                                                      a.GetActName(), B->UrgencyValue(),
                                                      b.GetTimeEst_P2() - b.GetTimeEst_P1(), b.GetActName()) < 0;
                     });
}

void TQuillon_ReportActStatusCardPopulation::Arrange()
{
    const int cellW = kActCardWidth + kActCardMargin;
    const int cellH = kActCardHeight + kActCardMargin;
    const int hostWidth = host_->viewport()->width();
    // With cells 200 wide, a viewport of 650 gives 3 columns, and index 4 lands in column 1, row
    // 1. The minimum of 1 keeps one column in a viewport narrower than a cell and the divisions
    // below from dividing by zero.
    const int columns = std::max(1, hostWidth / cellW);
    for (size_t i = 0; i < cards_.size(); ++i) {
        const int col = int(i) % columns;
        const int row = int(i) / columns;
        cards_[i]->move(kActCardMargin + col * cellW, kActCardMargin + row * cellH);
    }
    resize(std::max(hostWidth, cellW), ActStatusFlowHeight(int(cards_.size()), hostWidth, cellW, cellH));
}

bool TQuillon_ReportActStatusCardPopulation::eventFilter(QObject* Watched, QEvent* Event)
{
    if (host_ != nullptr && Watched == host_->viewport() && Event->type() == QEvent::Resize)
        Arrange();
    // Only watches: the event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(Watched, Event);
}

void TQuillon_ReportActStatusCardPopulation::CardClick(TQuillon_ReportActStatusCard* Card)
{
    if (Card == nullptr)
        return;
    // Update is what removes the old card's selected look; it also refills that card, which keeps
    // its place in the list.
    if (selected_ != nullptr && selected_ != Card)
        selected_->Update();
    selected_ = Card;
    Card->SetSelectedLook(true);
    if (SelectActCard) {
        const QPoint at = Card->mapToGlobal(QPoint(0, 0));
        SelectActCard(Card->ActNode(), at.x(), at.y(), Card->width(), Card->height());
    }
}

bool TQuillon_ReportActStatusCardPopulation::SelectCardFor(const std::shared_ptr<INorvanePTNode>& Node)
{
    if (!Node)
        return false;
    for (TQuillon_ReportActStatusCard* card : cards_) {
        // A card without a node cannot match. The first match ends the search, and with no match
        // the current selection stands.
        if (card->ActNode() && card->ActNode()->IsSame(Node.get())) {
            CardClick(card);
            return true;
        }
    }
    return false;
}

void TQuillon_ReportActStatusCardPopulation::SelectFirstCard()
{
    // With no receiver for the selection nothing is marked, whereas CardClick alone would still
    // mark the card.
    if (!cards_.empty() && SelectActCard)
        CardClick(cards_.front());
}

}  // namespace quillon
