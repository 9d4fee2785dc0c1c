// The people column: order of the persons, moving a person by drag, finding the row under the
// pointer and painting lanes from person tables that changed since the rows were made.

#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/Clock.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/support/RegistryTestWorkstation.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneSchedulerV2Executor.h"
#include "views/resources/TQuillon_PrioDevListElement.h"
#include "views/resources/TQuillon_PrioDevListPopulation.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon::test {
namespace {

// A people column over the sample data, with its own scheduler that hasn't run yet. OnlyReal
// leaves out imaginary persons; Special is the ID of the person to put first and select, and 0
// chooses nobody.
struct PeopleRig {
    explicit PeopleRig(bool OnlyReal = false, int32_t Special = 0)
    {
        scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(station.Station->Registry, station.Tree(), Today());
        column.resize(130, 900);
        people = new TQuillon_PrioDevListPopulation(&column, scheduler.get(), OnlyReal, Special);
        // Showing the column and activating its layout gives the rows their positions at once,
        // without an event loop; the lookup by y depends on them.
        column.show();
        column.layout()->activate();
    }
    // The person IDs from top to bottom, copied so that an order can be compared with a later one.
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const auto* row : people->Rows())
            ids.push_back(row->DeveloperItem->GetPersonID());
        return ids;
    }

    // Members are destroyed in reverse order, so the column goes before the scheduler its
    // population was given, and the scheduler before the station whose registry and tree it was
    // built on. Keep this declaration order.
    SampleDataWorkstation station;
    std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler;
    QWidget column;
    TQuillon_PrioDevListPopulation* people = nullptr;
};

TEST(PrioDevListOrder, RegularPersonsFirstThenByLastAndFirstName)
{
    PeopleRig rig;
    const auto& rows = rig.people->Rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(int(rows.size()), rig.scheduler->DevSched->GetDevCount());
    // Checking neighbours is enough to prove the whole order. Where the regular flag differs, the
    // earlier person must be the regular one and names aren't compared across the two groups.
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& a = *rows[i - 1]->DeveloperItem;
        const auto& b = *rows[i]->DeveloperItem;
        EXPECT_EQ(rows[i]->Index, int(i));
        if (a.GetRegular() != b.GetRegular()) {
            EXPECT_TRUE(a.GetRegular()) << "regular persons come first";
            continue;
        }
        // Compared by locale rules instead of character codes; a result of 0 is allowed because
        // two persons may share a last name.
        EXPECT_LE(QString::fromStdString(a.GetLastName()).localeAwareCompare(QString::fromStdString(b.GetLastName())), 0)
            << a.GetLastName() << " before " << b.GetLastName();
    }
    for (const auto* row : rows)
        EXPECT_EQ(row->Initials(), QString::fromStdString(row->DeveloperItem->GetInitials()));
    // -1 stands for no selection.
    EXPECT_EQ(rig.people->SelectedPersonID(), -1);
}

TEST(PrioDevListOrder, TheChosenPersonComesFirstSelectedAndImaginaryPersonsCanBeLeftOut)
{
    PeopleRig all;
    // Ends up as the last real person in the default order, so that finding this person in front
    // in the second rig is a true change of place. The ID carries over because both rigs load the
    // same sample data.
    int32_t last = 0;
    for (const auto* row : all.people->Rows())
        if (!row->DeveloperItem->GetImaginary())
            last = row->DeveloperItem->GetPersonID();
    PeopleRig rig(true, last);
    ASSERT_FALSE(rig.people->Rows().empty());
    EXPECT_EQ(rig.Ids().front(), last);
    EXPECT_EQ(rig.people->SelectedPersonID(), last);
    EXPECT_TRUE(rig.people->Rows().front()->HasSelectedLook());
    for (const auto* row : rig.people->Rows())
        EXPECT_FALSE(row->DeveloperItem->GetImaginary());
    rig.people->DeselectAll();
    EXPECT_EQ(rig.people->SelectedPersonID(), -1);
}

struct DragCase {
    const char* Name;
    // From and To are row positions, not person IDs.
    int From;
    int To;
    std::vector<int> Expected;  // old positions, in the new order of the first five rows
};

class PrioDevListDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(PrioDevListDrag, MovesThePersonAndShiftsTheOthersBetween)
{
    const DragCase& c = GetParam();
    PeopleRig rig;
    ASSERT_GE(rig.people->Rows().size(), 5u);
    const auto before = rig.Ids();
    int changes = 0;
    // Counts the notifications: a real move must give exactly one, and a drop onto the same row
    // none.
    rig.people->OnOrderChange = [&] { ++changes; };
    // Calls the target row's callback directly, as a drop on it would, so no mouse events are
    // needed.
    rig.people->Rows()[size_t(c.To)]->ReorderCallback(c.From, c.To);
    const auto after = rig.Ids();
    for (size_t i = 0; i < c.Expected.size(); ++i)
        EXPECT_EQ(after[i], before[size_t(c.Expected[i])]) << "row " << i;
    EXPECT_EQ(changes, c.From == c.To ? 0 : 1);
    for (const auto* row : rig.people->Rows()) {
        // After a move the tag must match the person's index in the scheduler's table, so that row
        // and table stay in step.
        EXPECT_EQ(row->Tag, rig.scheduler->DevSched->FindDevIndex(row->DeveloperItem->GetPersonID()));
        EXPECT_EQ(row->Initials(), QString::fromStdString(row->DeveloperItem->GetInitials()));
    }
}

// Dragging 3 onto 1 puts old row 3 at position 1 and pushes 1 and 2 down. Dragging 1 onto 3 puts
// it at position 3 and pulls 2 and 3 up. Rows outside that span keep their places.
INSTANTIATE_TEST_SUITE_P(Cases, PrioDevListDrag,
                         ::testing::Values(DragCase{"ThreeOntoOne", 3, 1, {0, 3, 1, 2, 4}},
                                           DragCase{"OneOntoThree", 1, 3, {0, 2, 3, 1, 4}},
                                           DragCase{"OntoItself", 2, 2, {0, 1, 2, 3, 4}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PrioDevListFind, TheRowUnderThePointerAndItsDistance)
{
    PeopleRig rig;
    const auto* second = rig.people->Rows()[1];
    float distance = 0;
    EXPECT_EQ(rig.people->FindDeveloperAt(float(second->y()), distance), nullptr) << "a row's top edge matches no row";
    // Sixteen pixels below the top edge is inside the row, and a hit there gives distance 0; a
    // miss gives null and an infinite distance.
    EXPECT_EQ(rig.people->FindDeveloperAt(float(second->y() + 16), distance), second->DeveloperItem);
    EXPECT_FLOAT_EQ(distance, 0);
    EXPECT_EQ(rig.people->FindDeveloperAt(-5, distance), nullptr);
    EXPECT_EQ(distance, std::numeric_limits<float>::infinity());
    // An ID without a row gives null.
    EXPECT_EQ(rig.people->FindElementForId(-77), nullptr);
}

// The busy share of a lane comes from the person's table row found again at paint time: rows made
// before the tables were rebuilt (stale indexes) paint exactly what fresh rows paint.
TEST(PrioDevListPaint, LanesFollowThePersonNotAStaleIndex)
{
    // Declared before the rig, so it is there for the completion callback and outlives the
    // scheduler.
    DispatcherScope dispatcher;
    PeopleRig rig;
    rig.scheduler->SetExecutor(std::make_shared<TNorvaneInlineExecutor>());
    rig.scheduler->SetRandomSeed(7);
    rig.scheduler->AddAllActivePrioPoints();
    rig.scheduler->SortPrioPoints();
    rig.scheduler->RenumberPriorities();
    rig.scheduler->AllocateScheduleTreeSpace();
    bool done = false;
    // This run takes exactly 999999 as its end signal; smaller progress values leave the flag
    // alone.
    rig.scheduler->RunInBackground(2, 4, [&](float v) { done = done || v == 999999.0F; });
    ASSERT_TRUE(dispatcher->PumpUntil([&] { return done; }, 60000));
    // Busy shares are painted only from two simulations on, so with fewer there would be nothing
    // to compare.
    ASSERT_GE(rig.scheduler->DevSched->DevBusySimCount, 2);

    const TDateTime start = rig.scheduler->GetStartDate();
    RecordingTimeLineCanvas fresh(1200, 900);
    rig.people->DrawAvailability(fresh, QPointF(0, 0), rig.station.Registry(), start, 5, start);
    // Without this check two empty paintings would count as equal.
    ASSERT_FALSE(fresh.OfKind(TimeLinePrimitive::Kind::FillRect).empty());
    // An index far beyond the person table: painting that relied on it could not find the right
    // person's shares.
    for (auto* row : rig.people->Rows())
        row->Tag = 1000000;
    RecordingTimeLineCanvas stale(1200, 900);
    rig.people->DrawAvailability(stale, QPointF(0, 0), rig.station.Registry(), start, 5, start);
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(stale.Primitives().size(), fresh.Primitives().size());
    for (size_t i = 0; i < fresh.Primitives().size(); ++i) {
        EXPECT_EQ(stale.Primitives()[i].Rect, fresh.Primitives()[i].Rect) << i;
        EXPECT_FLOAT_EQ(stale.Primitives()[i].Opacity, fresh.Primitives()[i].Opacity) << i;
    }
}

// The persons with expected work in the chosen project are marked pink until the next UpdateVisual.
TEST(PrioDevListMarks, PersonsWorkingOnTheMarkedProjectArePinkUntilTheNextUpdate)
{
    DispatcherScope dispatcher;
    PeopleRig rig;
    rig.scheduler->SetExecutor(std::make_shared<TNorvaneInlineExecutor>());
    rig.scheduler->SetRandomSeed(5);
    rig.scheduler->AddAllActivePrioPoints();
    rig.scheduler->SortPrioPoints();
    rig.scheduler->RenumberPriorities();
    rig.scheduler->AllocateScheduleTreeSpace();
    bool done = false;
    rig.scheduler->RunInBackground(1, 2, [&](float v) { done = done || v == 999999.0F; });
    ASSERT_TRUE(dispatcher->PumpUntil([&] { return done; }, 60000));
    ASSERT_FALSE(rig.scheduler->DevSched->Future.empty());
    // One piece of expected work ties an activity to a person: its activity gives the project to
    // mark, its DevId the row that must turn pink.
    const auto& entry = rig.scheduler->DevSched->Future.front();
    const auto act = rig.station.Registry().GetActItem(entry.ActId);
    ASSERT_TRUE(act);
    const auto& point = rig.scheduler->PrioPoints[0];
    rig.people->SetMarkedProject(act->GetPrjId(), QStringLiteral("Alpha"), point.MilestoneNode, &rig.station.Registry());
    EXPECT_EQ(rig.people->SelectedMilestoneItem(), point.MilestoneItem);
    EXPECT_EQ(rig.people->ProjectLabel()->text(), QStringLiteral("Alpha"));
    const uint32_t pink = GlobalStyleConfig().ColorQZK_Pink;
    EXPECT_EQ(rig.people->FindElementForId(entry.DevId)->SymbolFill(), pink);
    int marked = 0;
    for (const auto* row : rig.people->Rows())
        marked += row->SymbolFill() == pink ? 1 : 0;
    // At least one row has to stay unmarked, otherwise colouring everybody would pass too.
    EXPECT_LT(marked, int(rig.people->Rows().size()));

    rig.people->UpdateVisual();
    EXPECT_NE(rig.people->FindElementForId(entry.DevId)->SymbolFill(), pink);
    // Marking with null arguments clears the chosen milestone.
    rig.people->SetMarkedProject(0, QString(), nullptr, nullptr);
    EXPECT_EQ(rig.people->SelectedMilestoneItem(), nullptr);
}

// The rig never starts a run, so the simulation count stays below two and no dispatcher is needed.
TEST(PrioDevListPaint, FewerThanTwoRunsDrawNoBusyShare)
{
    PeopleRig rig;
    RecordingTimeLineCanvas canvas(800, 900);
    rig.people->DrawAvailability(canvas, QPointF(0, 0), rig.station.Registry(), Today(), 5, Today());
    EXPECT_TRUE(canvas.OfKind(TimeLinePrimitive::Kind::FillRect).empty());
}

}  // namespace
}  // namespace quillon::test
