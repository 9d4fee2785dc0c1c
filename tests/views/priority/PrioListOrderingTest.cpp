// The priority list's order: moving a row, who may move one, and what is stored.

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/plan/TNorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/priority/PrioListTexts.h"
#include "views/priority/TPrioReorderRights.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "views/priority/PrioTestSupport.h"


namespace quillon::test {
namespace {

// Exercises the order of the priority points through the list and the controller of a PrioListRig,
// and checks it in three places: the scheduler's PrioPoints array, the milestones' own priorities
// and the texts of the rows. This helper takes a snapshot of the milestone ids in array order, so
// that a test can compare the order before and after a move. Two tables work without a rig: one
// asks the rights function directly, the other builds a lone milestone and reads its deadline
// text. A rig lives inside its own test, so no order carries over to the next.
std::vector<int32_t> MilestoneIds(const TNorvaneScheduler_SchedulerInstance& Scheduler)
{
    std::vector<int32_t> ids;
    // Bounded by PrioPointCount and not by the array's size, because the count covers just the
    // open points, the ones that carry the numbers 1 to n.
    for (int i = 0; i < Scheduler.PrioPointCount; ++i)
        ids.push_back(Scheduler.PrioPoints[size_t(i)].MilestoneItem->GetMilestoneId());
    return ids;
}

// One move. From and To are zero-based row indexes while Expected counts from 1: {4, 1, {1, 5, 2,
// 3, 4, 6}} takes the fifth row to second place and pushes the old rows 2 to 4 down by one.
struct ReorderCase {
    const char* Name;
    int From;
    int To;
    // The new order as 1-based positions of the old order.
    std::vector<int> Expected;
};

class PrioListReorder : public ::testing::TestWithParam<ReorderCase> {};

TEST_P(PrioListReorder, MovesOneRowAndNumbersAllAgain)
{
    const ReorderCase& c = GetParam();
    PrioListRig rig;
    // The cases list six positions and the loop below indexes both vectors without a bounds check,
    // so a smaller portfolio has to end the test here.
    ASSERT_GE(rig.scheduler->PrioPointCount, 6) << "the sample portfolio has six open priority points at least";
    const std::vector<int32_t> before = MilestoneIds(*rig.scheduler);
    int changes = 0;
    rig.list->OnPrioChange = [&] { ++changes; };

    ASSERT_TRUE(rig.list->ReorderPrio(c.From, c.To, TPrioReorderGesture::Drag));

    const std::vector<int32_t> after = MilestoneIds(*rig.scheduler);
    // For FiveOntoTwo, Expected[1] is 5, so after[1] must be the id that stood at before[4].
    // Points beyond the sixth are not compared here.
    for (size_t i = 0; i < c.Expected.size(); ++i)
        EXPECT_EQ(after[i], before[size_t(c.Expected[i] - 1)]) << "position " << i + 1;
    // Runs over all open points, not just the moved stretch. Array entry, milestone and row text
    // must agree on i + 1, so a move that renumbers one of them and forgets another is caught.
    for (int i = 0; i < rig.scheduler->PrioPointCount; ++i) {
        EXPECT_EQ(rig.scheduler->PrioPoints[size_t(i)].Prio, i + 1);
        EXPECT_EQ(rig.scheduler->PrioPoints[size_t(i)].MilestoneItem->GetPriority(), i + 1);
        EXPECT_EQ(rig.list->Rows()[size_t(i)]->PrioText, QString::number(i + 1));
    }
    // Rows() is read again after the move, so the selected element must be the one that now stands
    // at index To.
    EXPECT_EQ(rig.list->SelectedElement(), rig.list->Rows()[size_t(c.To)]) << "the moved row is selected";
    // Several points get a new number, yet the move is reported once.
    EXPECT_EQ(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrioListReorder,
                         ::testing::Values(ReorderCase{"FiveOntoTwo", 4, 1, {1, 5, 2, 3, 4, 6}},
                                           ReorderCase{"TwoOntoFive", 1, 4, {1, 3, 4, 5, 2, 6}},
                                           ReorderCase{"LastOntoFirst", 5, 0, {6, 1, 2, 3, 4, 5}},
                                           ReorderCase{"FirstOntoSecond", 0, 1, {2, 1, 3, 4, 5, 6}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PrioListReorderEdges, DroppingARowOnItselfChangesNothing)
{
    PrioListRig rig;
    const auto before = MilestoneIds(*rig.scheduler);
    int changes = 0;
    rig.list->OnPrioChange = [&] { ++changes; };
    // Equal indexes answer false, and the change callback must stay silent as well, so its
    // listener is not told of a move that did not happen.
    EXPECT_FALSE(rig.list->ReorderPrio(2, 2, TPrioReorderGesture::Drag));
    EXPECT_EQ(MilestoneIds(*rig.scheduler), before);
    EXPECT_EQ(changes, 0);
}

TEST(PrioListReorderEdges, IndexesOutsideTheListChangeNothing)
{
    PrioListRig rig;
    const auto before = MilestoneIds(*rig.scheduler);
    // PrioPointCount is the first index past the open points, so this fixes the upper bound as
    // exclusive. The next call does the same below zero.
    EXPECT_FALSE(rig.controller->ReorderPrio(0, rig.scheduler->PrioPointCount, TPrioReorderGesture::Drag));
    EXPECT_FALSE(rig.controller->ReorderPrio(-1, 0, TPrioReorderGesture::Drag));
    EXPECT_EQ(MilestoneIds(*rig.scheduler), before);
}

// The new priorities reach the database: a second workstation on the same file reads 1 .. n in
// the new order.
TEST(PrioListReorderEdges, SavedPrioritiesReadBackInTheNewOrder)
{
    PrioListRig rig;
    ASSERT_TRUE(rig.list->ReorderPrio(4, 1, TPrioReorderGesture::Drag));
    const auto order = MilestoneIds(*rig.scheduler);
    rig.controller->ApplyNewOrder();
    // The reader must not open the file before the background work has ended, or it could still
    // find the old priorities.
    rig.station.Station->WaitForBackgroundWork();

    // A registry of its own makes the values come from storage and not from the milestones that
    // the move changed in memory.
    RegistryTestWorkstation reader(rig.station.File->Params(), RegistryTestWorkstation::TSchema::Existing);
    ASSERT_TRUE(reader.Registry->UpdateFromStorage(false));
    for (size_t i = 0; i < order.size(); ++i) {
        const auto milestone = reader.Registry->GetMilestonesItem(order[i]);
        ASSERT_TRUE(milestone) << order[i];
        EXPECT_EQ(milestone->GetPriority(), int32_t(i + 1)) << milestone->GetMilestoneName();
    }
}

struct RightsCase {
    const char* Name;
    TPrioReorderRights Rights;
    TPrioReorderGesture Gesture;
    TPrioDragReorder Policy;
    bool Allowed;
};

class PrioReorderRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(PrioReorderRights, DecideWhoMayMoveAPriorityPoint)
{
    const RightsCase& c = GetParam();
    EXPECT_EQ(MayReorderPriorities(c.Rights, c.Gesture, c.Policy), c.Allowed);
}

// At most one flag is set in each constant, so an allowed row in the table shows that this flag
// alone is enough.
constexpr TPrioReorderRights kUser{false, false, false};
constexpr TPrioReorderRights kManager{false, false, true};
constexpr TPrioReorderRights kAdmin{false, true, false};
constexpr TPrioReorderRights kService{true, false, false};

// ForAnyone opens dragging but not the click: kUser may drag under it, while the same user's
// MoveUpClick stays refused.
INSTANTIATE_TEST_SUITE_P(
    Table, PrioReorderRights,
    ::testing::Values(RightsCase{"UserDrags", kUser, TPrioReorderGesture::Drag, TPrioDragReorder::NeedsRight, false},
                      RightsCase{"UserMovesUp", kUser, TPrioReorderGesture::MoveUpClick, TPrioDragReorder::NeedsRight, false},
                      RightsCase{"ManagerDrags", kManager, TPrioReorderGesture::Drag, TPrioDragReorder::NeedsRight, true},
                      RightsCase{"AdminMovesUp", kAdmin, TPrioReorderGesture::MoveUpClick, TPrioDragReorder::NeedsRight, true},
                      RightsCase{"ServiceLoginDrags", kService, TPrioReorderGesture::Drag, TPrioDragReorder::NeedsRight, true},
                      RightsCase{"DemoUserDrags", kUser, TPrioReorderGesture::Drag, TPrioDragReorder::ForAnyone, true},
                      RightsCase{"DemoUserMovesUp", kUser, TPrioReorderGesture::MoveUpClick, TPrioDragReorder::ForAnyone, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The operation checks the right itself: a call that bypasses the row's drop acceptance changes
// nothing for a plain user.
TEST(PrioReorderRightsInOperation, APlainUserCannotReorderThroughTheOperation)
{
    PrioListRig rig(kUser);
    const auto before = MilestoneIds(*rig.scheduler);
    EXPECT_FALSE(rig.list->Rows()[0]->AcceptsDrop());
    EXPECT_FALSE(rig.list->ReorderPrio(4, 1, TPrioReorderGesture::Drag));
    // Asked of the controller too, so the refusal does not depend on the list standing in front of
    // it.
    EXPECT_FALSE(rig.controller->ReorderPrio(4, 1, TPrioReorderGesture::Drag));
    EXPECT_EQ(MilestoneIds(*rig.scheduler), before);
}

// Both offsets count from the same day, so the delay is their difference: 14.5 against 10 gives
// 4.5 days.
struct VerdictCase {
    const char* Name;
    bool Deadline;
    bool Tollgate;
    double DeadlineOffset;  // days after today
    float Probability;
    double ExpectedOffset;  // expected date, days after today
    const char* Text;
};

class PrioDeadlineVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(PrioDeadlineVerdict, NamesTheChanceOrTheDelay)
{
    const VerdictCase& c = GetParam();
    // Thursday 2026-12-17.
    const TDateTime today = 46373;
    TNorvaneMilestonesItem m(1);
    m.SetDeadline(c.Deadline);
    m.SetTollgate(c.Tollgate);
    m.SetDeadlineDate(today + c.DeadlineOffset);
    m.SetDeadlineProbability(c.Probability);
    m.SetDateDone_Exp(today + c.ExpectedOffset);
    // The question is put partway through the day, so a time of day within today must not change
    // the answer.
    EXPECT_EQ(quillon::PrioDeadlineVerdict(m, today + 0.4), c.Text);
}

// The delay is cut, not rounded: 3.5 days give "+3 d", which rounding would turn into 4. A
// probability of -1 stands for no simulation and leads to the delay instead. A passed deadline
// wins over a probability of 0.99, and a tollgate gives no text even when its deadline has passed.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrioDeadlineVerdict,
    ::testing::Values(VerdictCase{"Probability", true, false, 10, 0.875F, 5, "88 %"},
                      VerdictCase{"Certain", true, false, 10, 1.0F, 5, "100 %"},
                      VerdictCase{"DeadlineYesterdayIsLate", true, false, -1, 0.99F, -3, "Late"},
                      VerdictCase{"NoSimulationFourAndAHalfDaysLate", true, false, 10, -1.0F, 14.5, "+4 d"},
                      VerdictCase{"NoSimulationThreeAndAHalfDaysLate", true, false, 10, -1.0F, 13.5, "+3 d"},
                      VerdictCase{"NoSimulationInTime", true, false, 10, -1.0F, 8, ""},
                      VerdictCase{"NoDeadline", false, false, 10, 0.5F, 5, ""},
                      VerdictCase{"Tollgate", true, true, -1, 0.5F, 5, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
