// What the availability bubble says about a person and a day.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActItem.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "views/priority/PrioAvailabilityBubbleText.h"

namespace quillon::test {
namespace {

// Opens the sample portfolio and picks from it what a bubble needs: a person, an activity and a
// holiday. The pointers stay null and the holiday stays 0 if the sample has no match, so the tests
// assert the ones they depend on.
struct BubbleRig {
    SampleDataWorkstation station;
    std::shared_ptr<INorvanePersonsItem> person;
    std::shared_ptr<INorvaneActItem> act;
    TDateTime holiday = 0;
    // A Wednesday without general rule: 2027-03-10.
    TDateTime workday = 46456;
    // Planned work the bubble may list. Tests fill it before they ask for the lines.
    std::vector<TDevScheduleFutureEntry> future;

    BubbleRig()
    {
        // The check for an empty person keeps the first real developer found; the activity below
        // is chosen the same way.
        for (const auto& p : station.Registry().GetPersonsList())
            if (!p->GetImaginary() && p->GetDeveloper() && !person)
                person = p;
        for (const auto& a : station.Registry().GetActList())
            if (a->GetPrjId() > 0 && !act)
                act = a;
        // Rules with person 0 belong to the general schedule. Comparing with the date found so far
        // leaves the latest holiday.
        for (const auto& r : station.Registry().GetScheduleRulesList())
            if (r->GetPersonId() == 0 && r->GetRuleType() == int32_t(TNWS_HOLIDAY) && r->GetConditionDateA() > holiday)
                holiday = r->GetConditionDateA();
    }

    // The input points into the rig, at its store and its future list, so the rig has to outlive
    // it.
    TPrioAvailabilityBubbleInput Input(TDateTime Date, float Distance, float Availability)
    {
        TPrioAvailabilityBubbleInput in;
        in.Store = &station.Registry();
        in.Person = person;
        in.Distance = Distance;
        in.MarkedDate = Date;
        in.Future = &future;
        in.Availability = Availability;
        return in;
    }
};

TEST(PrioAvailabilityBubble, AnOrdinaryDayWithoutWorkShowsTheProbability)
{
    BubbleRig rig;
    ASSERT_TRUE(rig.person);
    const auto lines = PrioAvailabilityBubbleLines(rig.Input(rig.workday, 2, 0.375F));
    EXPECT_EQ(lines[0], QString::fromStdString(rig.person->GetFirstName() + " " + rig.person->GetLastName()));
    // 0.375 is 37.5 %, shown rounded to a whole number.
    EXPECT_EQ(lines[1], QStringLiteral("38 %"));
    EXPECT_EQ(lines[2], QStringLiteral("probability of having scheduled work"));
    EXPECT_EQ(lines[3], QString());
}

TEST(PrioAvailabilityBubble, AnUnknownShareShowsQuestionMarks)
{
    BubbleRig rig;
    // A negative share stands for unknown and must not be printed as a percentage.
    const auto lines = PrioAvailabilityBubbleLines(rig.Input(rig.workday, 2, -1));
    EXPECT_EQ(lines[1], QStringLiteral("?? %"));
}

TEST(PrioAvailabilityBubble, NearTheRowItListsAtMostThreePiecesOfWork)
{
    BubbleRig rig;
    ASSERT_TRUE(rig.act);
    // Four entries of 2.5, 3.5, 4.5 and 5.5 h, a tenth of a day after midnight: they still belong
    // to the marked day. With a limit of three, the 5.5 h entry is not expected.
    for (int i = 0; i < 4; ++i)
        rig.future.push_back({rig.person->GetPersonID(), rig.act->GetActId(), rig.workday + 0.1, 2.5F + float(i)});
    // Work of the following day, which must not appear among the lines.
    rig.future.push_back({rig.person->GetPersonID(), rig.act->GetActId(), rig.workday + 1, 1.0F});
    const auto lines = PrioAvailabilityBubbleLines(rig.Input(rig.workday, 6.5F, 0.5F));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2.50 h of \"") + QString::fromStdString(rig.act->GetActName()) + "\" in "))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3.50 h of "))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("4.50 h of "))) << lines[3].toStdString();

    // Farther than 7 pixels from the centre line: no work, the probability instead.
    const auto far = PrioAvailabilityBubbleLines(rig.Input(rig.workday, 7.5F, 0.5F));
    EXPECT_EQ(far[1], QStringLiteral("50 %"));
}

TEST(PrioAvailabilityBubble, AHolidayShowsTheDayEvenWithWork)
{
    BubbleRig rig;
    ASSERT_GT(rig.holiday, 0) << "the sample's general schedule has holidays";
    // Work on the holiday itself, with a distance of 1 that would otherwise list it.
    rig.future.push_back({rig.person->GetPersonID(), rig.act->GetActId(), rig.holiday, 3.0F});
    const auto lines = PrioAvailabilityBubbleLines(rig.Input(rig.holiday, 1, 0.5F));
    EXPECT_FALSE(lines[1].contains(QStringLiteral(" h of "))) << lines[1].toStdString();
    EXPECT_NE(lines[2], QStringLiteral("probability of having scheduled work"));
    // Which line carries the description depends on the rule, so it is enough that one of them has
    // text.
    EXPECT_FALSE(lines[1].isEmpty() && lines[2].isEmpty() && lines[3].isEmpty());

    // Below the last row (no person): the day's description, no name.
    TPrioAvailabilityBubbleInput below = rig.Input(rig.holiday, 100, 0);
    below.Person = nullptr;
    const auto empty = PrioAvailabilityBubbleLines(below);
    EXPECT_EQ(empty[0], QString());
    // The description comes from the day alone, so it reads the same with and without a person.
    EXPECT_EQ(empty[1], lines[1]);
}

}  // namespace
}  // namespace quillon::test
