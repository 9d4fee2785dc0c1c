/*
 * Adapts the event population of the progress views to the slot interface the page talks to. The
 * factory makes an adapter that owns its population, hands commands down to it and passes totals
 * and clicks back up.
 */
#include "views/time/status/ActStatusEventList.h"

#include <QScrollArea>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventPopulation.h"

namespace quillon {

namespace {

class TActStatusStatusEventList final : public IActStatusEventList {
public:
    TActStatusStatusEventList(QScrollArea* Host, std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> Root)
        : population_(Host, std::move(DR), std::move(Root))
    {
        // The page sets its callbacks after construction, so they are tested when the event
        // arrives, not here.
        population_.OnSumsUpdate = [this](float Sum, int32_t Count, float Selected, int32_t CountSelected,
                                          int32_t Reports) {
            if (OnSumsUpdate)
                OnSumsUpdate(Sum, Count, Selected, CountSelected, Reports);
        };
        population_.OnClickedSomewhere = [this] {
            if (OnClickedSomewhere)
                OnClickedSomewhere();
        };
    }

    void ShowListFor(const std::shared_ptr<INorvanePTNode>& Node) override
    {
        // A node that is no activity, or a null one, empties the list.
        if (auto act = std::dynamic_pointer_cast<INorvanePTActNode>(Node))
            population_.ShowListFor(act);
        else
            population_.ClearView();
    }

    void ClearView() override { population_.ClearView(); }

    void ChangeListViewType(int Type) override
    {
        // Numbers outside the enum are ignored before the cast, and the current view stays.
        if (Type >= int(RASLT_Mixed) && Type <= int(RASLT_Report))
            population_.ChangeListViewType(static_cast<TQuillon_ReportActStatusListTypes>(Type));
    }

private:
    TQuillon_ReportActStatusEventPopulation population_;
};

}  // namespace

TActStatusEventListFactory ActStatusStatusEventListFactory()
{
    return [](QWidget* Container, const std::shared_ptr<INorvaneDataStore>& DR, const std::shared_ptr<INorvanePTNode>& Root,
              TNorvaneScheduler_SchedulerInstance*) -> std::unique_ptr<IActStatusEventList> {
        // The population needs a scroll area, so another container yields no list. The scheduler
        // is not used.
        auto* host = qobject_cast<QScrollArea*>(Container);
        if (host == nullptr)
            return nullptr;
        return std::make_unique<TActStatusStatusEventList>(host, DR, Root);
    };
}

}  // namespace quillon
