// The activity-status cards and page on the sample portfolio: urgency, colour band and needle of
// the worked example, the numbers a card shows, which activities get a card, the card order, the
// flow's height, selection looks, an unknown estimate type that costs only its own card, and the
// page's sums, column widths, list-view caption and the empty case.

#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/support/GlobalEventLog.h"
#include "views/time/status/ActStatusCardLogic.h"
#include "views/time/status/TQuillonReportActCardFrame.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardAnimaton.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"
#include "core/GlobalCallbacks.h"
#include "widgets/TElidedLabel.h"
#include <QCoreApplication>
#include <QSequentialAnimationGroup>

namespace quillon::test {
namespace {

// Runs the status cards, their flow and the whole page against a sample registry, and checks the
// pure helpers for urgency, order, height and columns by themselves. The fixture supplies the
// data: ClearPerson empties one person's workload, Activity then hands that person activities with
// chosen numbers, and a flow or page is filled from the same registry and tree. Changes made to an
// activity before filling show up in the cards, so the order within a test matters. Dialogs,
// descriptions and jumps are observed through hooks and an event log. Login and format settings
// are shared by the process and are reset around tests.
class ActStatusFixture : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentLogin(); }
    void TearDown() override
    {
        ClearCurrentLogin();
        ResetFormatSettings();
    }
    TNorvaneDataRegistry& Registry() { return station_.Registry(); }
    void Login(const std::shared_ptr<INorvanePersonsItem>& P)
    {
        ClearCurrentLogin();
        SetCurrentLogin(P->GetUserName(), "sample", false);
        SetCurrentUser(P);
    }
    // An activity of the person in an active project, with the given estimates and work since the
    // last update; the person's other activities are taken out of the way.
    std::shared_ptr<INorvaneActItem> Activity(const std::string& Name, double P1, double P2, float PostWork)
    {
        // Takes the first activity that is not deleted, lies in an active project and was not
        // handed out before. It is changed in place, keeping its id, project and tree node, so a
        // card can later be matched to a node.
        for (const auto& act : Registry().GetActList()) {
            const auto project = Registry().GetProjectsItem(act->GetPrjId());
            if (act->GetIsDeleted() || !project || project->GetPrjStatus() != PRJSTATUS_ACTIVE || used_.count(act.get()))
                continue;
            // Without this mark a second call in the same test would return the same activity and
            // overwrite the first one's name and estimates.
            used_.insert(act.get());
            act->SetActName(Name);
            // Moves the activity to the person whatever developer it had, so ClearPerson has to
            // run before this and not after, or it would take the new activity away again.
            act->SetDeveloperId(person_);
            act->SetStatus(ACTSTATUS_NORMAL);
            act->SetTimeEst_Type(ACTRISKTYPE_GAMMA);
            act->SetTimeEst_P1(P1);
            act->SetTimeEst_P2(P2);
            act->SetPostReportWork(PostWork);
            // Ten days back gives an ordinary past update; a test that needs another date sets it
            // after this call.
            act->SetReportDate(Today() - 10);
            return act;
        }
        // ADD_FAILURE marks the test failed but does not stop it, so the caller still receives the
        // null.
        ADD_FAILURE() << "no activity left in an active project";
        return nullptr;
    }
    void ClearPerson()
    {
        // The sample portfolio has activities of its own for developers; left with the person,
        // they would add cards and upset the exact counts and orders expected below.
        for (const auto& act : Registry().GetActList()) {
            if (act->GetDeveloperId() == person_)
                act->SetDeveloperId(0);
        }
    }

    SampleDataWorkstation station_;
    int32_t person_ = 3;
    // Raw pointers serve only as identities here; the activities themselves belong to the registry
    // in station_, which is declared earlier and therefore outlives this set.
    std::set<const INorvaneActItem*> used_;
};

TEST_F(ActStatusFixture, TheWorkedExampleIsOrangeWithTheNeedleAtMinusSixDegrees)
{
    ClearPerson();
    const auto act = Activity("Example", 10, 16, 4);
    const float urgency = CalcActUpdateNeed(*act, Now());
    // The result is a float worked out from the estimates and the work since the update, so it is
    // compared within a tolerance and not for equality.
    EXPECT_NEAR(urgency, 1.4F, 1e-5);
    EXPECT_EQ(ActStatusBandFor(urgency).Outline, 0xFFF7CA88U);
    // Same colour as the outline, F7CA88; just the top byte differs, 3C in place of FF.
    EXPECT_EQ(ActStatusBandFor(urgency).Fill, 0x3CF7CA88U);
    EXPECT_NEAR(ActStatusNeedleAngle(urgency), -6.0F, 1e-4);
    // 0.99 and 2.0 lie on either side of the example's 1.4 and get other outlines, which shows
    // three separate bands, the last of them already in force at exactly 2.0.
    EXPECT_EQ(ActStatusBandFor(0.99F).Outline, 0xFFB8D3B3U);
    EXPECT_EQ(ActStatusBandFor(2.0F).Outline, 0xFFC33A5BU);

    // Declared before flow, which is given its address, so that flow is destroyed first.
    QScrollArea host;
    host.resize(600, 800);
    TQuillon_ReportActStatusCardPopulation flow(&host, station_.Station->Registry, station_.Tree(), nullptr);
    EXPECT_EQ(flow.ShowCardsFor(person_), QStringLiteral("Your Activities"));
    ASSERT_EQ(flow.CardList().size(), 1U);
    const TQuillon_ReportActStatusCard* card = flow.CardList()[0];
    // Both remaining figures are the estimate less the work already done: 10 - 4 = 6 here and 16 -
    // 4 = 12 on the next line.
    EXPECT_EQ(card->lValLeftMin->text(), QStringLiteral("6"));
    EXPECT_EQ(card->lValP70->text(), QStringLiteral("12"));
    EXPECT_EQ(card->lValPostReportWork->text(), QStringLiteral("4"));
    EXPECT_EQ(card->objectName(), QStringLiteral("ActStatusCard%1").arg(act->GetActId()));
    EXPECT_NE(card->ActNode(), nullptr);
}

TEST(ActStatusHours, OneDecimalOnlyBetweenZeroAndOne)
{
    // 0.5 keeps its decimal because rounding would hide it, while 12.6 becomes 13. The two ends, 0
    // and 1, count as whole numbers and show no decimal.
    EXPECT_EQ(ActStatusHoursText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(ActStatusHoursText(12.6), QStringLiteral("13"));
    EXPECT_EQ(ActStatusHoursText(0), QStringLiteral("0"));
    EXPECT_EQ(ActStatusHoursText(1), QStringLiteral("1"));
}

TEST(ActStatusOrder, UrgencyThenSpreadThenNamesWithLettersFolded)
{
    // Each card is passed as urgency, spread and name, and a negative result puts the first one
    // ahead. Here 2.5 beats 1.5 although both the spread and the name speak for the other card.
    EXPECT_LT(CompareActStatusCards(2.5F, 1, "z", 1.5F, 9, "a"), 0);
    EXPECT_LT(CompareActStatusCards(1.5F, 9, "z", 1.5F, 1, "a"), 0) << "the larger spread first";
    // By plain character codes a capital B comes before a small a, so this holds only when case is
    // ignored. The swapped call below must give the opposite sign, as a sort relies on it.
    EXPECT_LT(CompareActStatusCards(1.5F, 4, "alpha", 1.5F, 4, "Beta"), 0);
    EXPECT_GT(CompareActStatusCards(1.5F, 4, "Beta", 1.5F, 4, "alpha"), 0);
    EXPECT_EQ(CompareActStatusCards(1.5F, 4, "Same", 1.5F, 4, "same"), 0);
}

TEST(ActStatusFlow, HeightFollowsTheColumnsThatFit)
{
    // Two columns of 288 fit into 600, so four cards make two rows: 2 * 188 + 5 = 381. With no
    // cards the height is 50 and not zero.
    EXPECT_EQ(ActStatusFlowHeight(4, 600, 288, 188), 381);
    EXPECT_EQ(ActStatusFlowHeight(0, 600, 288, 188), 50);
    EXPECT_EQ(ActStatusFlowHeight(3, 100, 288, 188), 3 * 188 + 5) << "a narrow host still has one column";
}

TEST_F(ActStatusFixture, OnlyOpenActivitiesOfThePersonInRunningProjectsGetCards)
{
    ClearPerson();
    const auto open = Activity("open", 4, 8, 0);
    const auto completed = Activity("completed", 4, 8, 0);
    completed->SetStatus(ACTSTATUS_COMPLETED);
    const auto hidden = Activity("hidden", 4, 8, 0);
    hidden->SetStatus(ACTSTATUS_HIDDEN);
    const auto ongoing = Activity("ongoing", 4, 8, 0);
    ongoing->SetStatus(ACTSTATUS_ONGOING);
    // All four activities have the same estimates and person, so the status alone decides: normal
    // and ongoing get a card, completed and hidden do not.
    for (const auto& act : {open, completed, hidden, ongoing})
        EXPECT_EQ(ActStatusNeedsCard(*act, Registry(), person_), act == open || act == ongoing) << act->GetActName();
    EXPECT_FALSE(ActStatusNeedsCard(*open, Registry(), person_ + 1)) << "another person's";
    const auto project = Registry().GetProjectsItem(open->GetPrjId());
    project->SetPrjStatus(PRJSTATUS_PAUSED);
    EXPECT_FALSE(ActStatusNeedsCard(*open, Registry(), person_));
    // Ongoing instead of the active state it had before, so the last check also shows that an
    // ongoing project counts as running.
    project->SetPrjStatus(PRJSTATUS_ONGOING);
    open->SetIsConnectedToPrioPoint(false);
    EXPECT_FALSE(ActStatusNeedsCard(*open, Registry(), person_));
    open->SetIsConnectedToPrioPoint(true);
    // Nothing but the connection flag changed since the refusal above, which proves that the
    // missing prio point was the reason for it.
    EXPECT_TRUE(ActStatusNeedsCard(*open, Registry(), person_));
}

TEST_F(ActStatusFixture, AnUnknownEstimateTypeCostsOnlyItsOwnCard)
{
    ClearPerson();
    Activity("fine", 4, 8, 1);
    const auto broken = Activity("broken", 4, 8, 6);
    // Activity sets the gamma type, so this has to follow it. The call to ShowCardsFor must still
    // return its heading and build the other card.
    broken->SetTimeEst_Type(ACTRISKTYPE_BOX);
    QScrollArea host;
    host.resize(600, 800);
    TQuillon_ReportActStatusCardPopulation flow(&host, station_.Station->Registry, station_.Tree(), nullptr);
    EXPECT_EQ(flow.ShowCardsFor(person_), QStringLiteral("Your Activities"));
    ASSERT_EQ(flow.CardList().size(), 1U);
    EXPECT_EQ(flow.CardList()[0]->lName->text(), QStringLiteral("fine"));
}

TEST_F(ActStatusFixture, CardsComeMostUrgentFirstAndOneIsSelectedAtATime)
{
    ClearPerson();
    Activity("calm", 10, 20, 0);
    Activity("busy", 10, 20, 5);
    Activity("late", 10, 20, 12);
    // Shares P1 = 10 and 5 hours of work with busy, but its P2 of 30 leaves a gap of 20 where busy
    // has 10, and it is expected ahead of busy.
    Activity("alpha", 10, 30, 5);
    QScrollArea host;
    host.resize(600, 900);
    host.show();
    TQuillon_ReportActStatusCardPopulation flow(&host, station_.Station->Registry, station_.Tree(), nullptr);
    flow.ShowCardsFor(person_);
    ASSERT_EQ(flow.CardList().size(), 4U);
    QStringList names;
    for (const auto* card : flow.CardList())
        names << card->lName->text();
    EXPECT_EQ(names, (QStringList{"late", "alpha", "busy", "calm"}));
    // Four cards in a host 600 wide stand in two rows, the same 381 that ActStatusFlowHeight gives
    // for these numbers.
    EXPECT_EQ(flow.height(), 381);

    int selections = 0;
    // Counts the selections that the flow reports outwards; the lambda refers to a local that
    // lives until the test ends.
    flow.SelectActCard = [&](const std::shared_ptr<INorvanePTActNode>&, int, int, int, int) { ++selections; };
    TQuillon_ReportActStatusCard* a = flow.CardList()[0];
    TQuillon_ReportActStatusCard* b = flow.CardList()[1];
    QTest::mouseClick(a, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    // The click on b has to undo the look of a, since the flow keeps a single selected card.
    EXPECT_FALSE(a->SelectedLook());
    EXPECT_TRUE(b->SelectedLook());
    EXPECT_EQ(flow.GetSelectedCard(), b);
    // Checked before SelectCardFor is called, so the count covers the two clicks and says nothing
    // about selecting from code.
    EXPECT_EQ(selections, 2);
    EXPECT_TRUE(flow.SelectCardFor(a->ActNode()));
    EXPECT_EQ(flow.GetSelectedCard(), a);
}

TEST_F(ActStatusFixture, ThePageShowsTheFirstCardsActivityAndItsNumbers)
{
    ClearPerson();
    // 2.4 hours done against a P1 of 2 is already past the estimate, while the others stand at 4
    // of 10 and 0 of 8, so this card leads and Populate selects it.
    Activity("Estimate check", 2, 5, 2.4F);
    Activity("Second activity", 10, 16, 4);
    Activity("Third activity", 8, 9, 0);
    TQuillonReportActStatusFrame page;
    page.resize(1250, 650);
    page.show();
    page.Populate(nullptr, station_.Station->Registry, station_.Tree(), person_);
    ASSERT_NE(page.SelectedActNode(), nullptr);
    EXPECT_FALSE(page.IsCovered());
    EXPECT_EQ(page.Label("lActInfoTitle")->text(), QStringLiteral("Estimate check"));
    // 2 - 2.4 would be negative and is shown as 0. The P70 figure below is 5 - 2.4 = 2.6, rounded
    // to 3.
    EXPECT_EQ(page.Label("lMinVal")->text(), QStringLiteral("0"));
    EXPECT_EQ(page.Label("lP70Val")->text(), QStringLiteral("3"));
    EXPECT_TRUE(page.InfoPlotData().DrawPlot);
    // The plot gets the exact 2.4; rounding to 2 hours happens only in the label text.
    EXPECT_FLOAT_EQ(page.InfoPlotData().PostReportWork, 2.4F);
    // Only the beginning is compared, because the rest depends on the update date, which moves
    // with the current day.
    EXPECT_TRUE(page.Label("lPostReportText")->text().startsWith(QStringLiteral("2 hours of work done since last update ")));
    // The history below: the status event list, with the activity's reported work counted.
    ASSERT_NE(page.EventList(), nullptr);
    EXPECT_NE(page.Label("lBottomEntryCount")->text(), QStringLiteral("0"));
    SaveShotIfAsked(page, "ActStatusPage");

    page.Deselect();
    EXPECT_TRUE(page.IsCovered());
    EXPECT_EQ(page.SelectedActNode(), nullptr);
}

// The card's texts stay whole or end in an ellipsis: "Unscheduled ongoing work" in bold lost its
// last letters at the status line's end, and "reasonable" its last at the card's edge.
// The same with the program's font given in pixels (which has no point size) and larger.
class ActStatusCardTexts : public ::testing::TestWithParam<int> {};

TEST_P(ActStatusCardTexts, EveryTextFitsItsPlaceOnTheCard)
{
    const QFont previous = QApplication::font();
    // Restores the font in its destructor, so that it also happens when an ASSERT leaves the test
    // early. The application font is global and would otherwise carry over into later tests.
    struct Restore {
        QFont Font;
        ~Restore() { QApplication::setFont(Font); }
    } restore{previous};
    if (GetParam() > 0) {
        QFont pixels = previous;
        pixels.setPixelSize(GetParam());
        QApplication::setFont(pixels);
    }
    // Built after the font change so that its labels are laid out with the font under test.
    TQuillonReportActCardFrame card(nullptr);
    card.lName->setText(QStringLiteral("Integration of the payment provider's sandbox"));
    card.lPath->setText(QStringLiteral("Customer Portal Relaunch - Payment - Provider"));
    card.lStatusVal->setText(QStringLiteral("Unscheduled ongoing work"));
    card.lDate->setText(QStringLiteral("17 Dec 2026"));
    card.show();
    for (QLabel* label : card.findChildren<QLabel*>()) {
        const int room = label->contentsRect().width();
        if (label->wordWrap()) {
            // A wrapping label breaks between words, so it is enough that each single word fits
            // the width; a longer one would be cut at the edge.
            for (const QString& word : label->text().split(QLatin1Char(' ')))
                EXPECT_LE(label->fontMetrics().horizontalAdvance(word), room) << word.toStdString();
            continue;
        }
        auto* elided = qobject_cast<TElidedLabel*>(label);
        // A label that neither wraps nor elides would cut its text without a sign, so each label
        // that does not wrap has to be a TElidedLabel.
        ASSERT_NE(elided, nullptr) << label->text().toStdString();
        // Measures what is painted after shortening, not text(), which may be longer than the
        // room.
        EXPECT_LE(elided->fontMetrics().horizontalAdvance(elided->ShownText()), room) << label->text().toStdString();
    }
}

// 0: the program's font as it is (in points).
INSTANTIATE_TEST_SUITE_P(ProgramFonts, ActStatusCardTexts, ::testing::Values(0, 13, 16),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes and needs them unique: InPoints, Pixels13 and Pixels16.
                             return Info.param == 0 ? std::string("InPoints") : "Pixels" + std::to_string(Info.param);
                         });

// Used to read "since last update 30 Dec 1899", then "since last update never": a date of 0 is no
// date, and with no update there is nothing to count from.
TEST_F(ActStatusFixture, AnActivityNeverUpdatedSaysOnlyTheWorkDone)
{
    ClearPerson();
    const auto act = Activity("Never updated", 2, 5, 1);
    ASSERT_NE(act, nullptr);
    // Overwrites the date ten days back that Activity stored, and must come before Populate reads
    // it.
    act->SetReportDate(0);
    TQuillonReportActStatusFrame page;
    page.resize(1250, 650);
    page.show();
    page.Populate(nullptr, station_.Station->Registry, station_.Tree(), person_);
    ASSERT_NE(page.SelectedActNode(), nullptr);
    // The whole text is compared here, so any trailing "since last update" would fail.
    EXPECT_EQ(page.Label("lPostReportText")->text(), QStringLiteral("1 hours of work done"));
    EXPECT_EQ(act->GetReportDate(), 0) << "the stored value stays";
}

TEST_F(ActStatusFixture, APersonWithoutActivitiesHasNoneAndTheRightSideStaysCovered)
{
    ClearPerson();
    TQuillonReportActStatusFrame page;
    page.resize(1250, 650);
    page.show();
    page.Populate(nullptr, station_.Station->Registry, station_.Tree(), person_);
    EXPECT_EQ(page.LeftHeader()->text(), QStringLiteral("Your Activities: (You have none)"));
    EXPECT_TRUE(page.IsCovered());
    ASSERT_NE(page.EventList(), nullptr) << "the status event list fills the slot";
    EXPECT_EQ(page.Label("lBottomEntryCount")->text(), QStringLiteral("0"));
}

TEST_F(ActStatusFixture, AnUpdateThatCompletesTheActivityLetsItsCardShrinkAwayAndCoversTheInformation)
{
    ClearPerson();
    Login(station_.Registry().GetPersonsItem(person_));
    const auto done = Activity("to be completed", 4, 8, 1);
    Activity("stays", 4, 8, 0);
    TActStatusPageServices services;
    int dialogs = 0;
    // Takes the place of the dialog: it completes the activity as a user would and returns 1, so
    // no window waits for input.
    services.ShowUpdateDialog = [&](const std::shared_ptr<INorvanePTActNode>&, QWidget*) {
        ++dialogs;
        done->SetStatus(ACTSTATUS_COMPLETED);
        return 1;
    };
    TQuillonReportActStatusFrame page(nullptr, std::move(services));
    page.resize(1250, 650);
    page.show();
    page.Populate(nullptr, station_.Station->Registry, station_.Tree(), person_);
    ASSERT_TRUE(page.SelectedActNode());
    // One hour of work since the update against none puts this activity first, and the update
    // button acts on the selected one.
    ASSERT_EQ(page.SelectedActNode()->GetActItem(), done) << "the more urgent card comes first";
    page.bUpdateClick();
    EXPECT_EQ(dialogs, 1);
    // Lets events queued by the click run before the cards are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.Cards()->CardList().size(), 1U);
    QSequentialAnimationGroup* remove = page.CardAnimation()->RemoveAnimation();
    ASSERT_NE(remove, nullptr);
    // Jumps to the end of the animation, so the state after the shrinking can be checked without
    // waiting for real time.
    remove->setCurrentTime(remove->totalDuration());
    EXPECT_FALSE(page.CardAnimation()->isVisible());
    EXPECT_TRUE(page.IsCovered());
    // The remaining card is not selected in place of the completed one.
    EXPECT_EQ(page.SelectedActNode(), nullptr);
}

TEST_F(ActStatusFixture, TheJumpAndTheRightClickReachTheirHooks)
{
    ClearPerson();
    Activity("jump here", 4, 8, 1);
    TActStatusPageServices services;
    std::shared_ptr<INorvanePTNode> described;
    services.ShowDescription = [&](const std::shared_ptr<INorvanePTNode>& Node, QPoint, std::function<void()>) {
        described = Node;
    };
    TQuillonReportActStatusFrame page(nullptr, std::move(services));
    page.resize(1250, 650);
    page.show();
    page.Populate(nullptr, station_.Station->Registry, station_.Tree(), person_);
    ASSERT_TRUE(page.SelectedActNode());
    // Has to be in place before the click, since the log records what fires while it listens.
    test::ListenToGlobalEvents({"JumpToZephraActivity"});
    page.iJumpToZephraClick();
    ASSERT_EQ(test::GlobalEventLog().size(), 1U);
    EXPECT_EQ(test::GlobalEventLog()[0].first, "JumpToZephraActivity");
    EXPECT_EQ(test::GlobalEventLog()[0].second, page.SelectedActNode()->GetNodeId());
    QTest::mouseClick(page.Cards()->CardList()[0], Qt::RightButton, {}, QPoint(20, 20));
    // The hook receives the base node type, so the selected activity node is cast up to compare
    // the same pointer type.
    EXPECT_EQ(described, std::static_pointer_cast<INorvanePTNode>(page.SelectedActNode()));
}

TEST_F(ActStatusFixture, SumsViewCaptionsAndColumnWidths)
{
    TQuillonReportActStatusFrame page;
    page.ShowSums(12.3, 10, 2.5, 3, 4);
    // The third argument is the main figure and the first the total behind it: 2.5 of 12.3 hours.
    EXPECT_EQ(page.Label("lButtomSumValue")->text(), QStringLiteral("2.5 h"));
    EXPECT_EQ(page.Label("lBottomSumExtraValue")->text(), QStringLiteral("( of 12.3 h total)"));
    EXPECT_EQ(page.Label("lBottomEntryCount")->text(), QStringLiteral("10"));
    EXPECT_EQ(page.Label("lBottomReportCountVal")->text(), QStringLiteral("4"));
    page.ShowSums(1234.5, 7, 0, 0, 1);
    // With 0 as the third argument the total itself, 1234.5, becomes the main figure and the extra
    // text is emptied, so nothing remains from the call before.
    EXPECT_EQ(page.Label("lButtomSumValue")->text(), QStringLiteral("1,234.5 h"));
    EXPECT_TRUE(page.Label("lBottomSumExtraValue")->text().isEmpty());

    page.SelectListView(2);
    EXPECT_EQ(page.Label("lViewType")->text(), QStringLiteral("(Work by person)"));
    page.SelectListView(0);
    EXPECT_TRUE(page.Label("lViewType")->text().isEmpty());

    EXPECT_EQ(ActStatusColumns(2000, 600).SpacerWidth, 150);
    // LeftWidth is not simply the second argument: 700 comes back as 500 when the first is 900,
    // and 300 is raised to 400 when it is 1250.
    EXPECT_EQ(ActStatusColumns(900, 700).LeftWidth, 500);
    EXPECT_EQ(ActStatusColumns(1250, 300).LeftWidth, 400);
}

}  // namespace
}  // namespace quillon::test
