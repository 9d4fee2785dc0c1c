// The time page in the main window over the sample portfolio: Ctrl+2 opens it on the report-time
// page; its second tab is the activity-status page of the logged-in person, whose right click opens
// the main window's description overlay. A comment typed into the week list's comment editor is
// stored however the editor is left, and is there after a restart. A reload from the page tells
// the scheduler that persons may have changed elsewhere. The stopwatch stores its time when the
// page is left and when it stops, not at every tick; a refused store is told once while the timing
// goes on, and the time is stored at the next store that succeeds. Hours typed while the database
// refuses writes are not lost quietly: the person is told they were not stored.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeView>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/db/Connection.h"
#include "model/plan/INorvaneActItem.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/work/TNorvaneTimeReportEntry.h"
#include "shell/support/SampleMainWindow.h"
#include "shell/support/TextFits.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/time/TQuillonFindActivityDialogFrame.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/TTimeFrame.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Cells.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesTimer.h"
#include "views/time/entries/TQuillon_TextToTimeHelper.h"
#include "views/time/entries/TTimeEntryGlyph.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"

namespace quillon::test {
namespace {

using TimePageInMainWindow = SampleMainWindowFixture;

// The page frame is reached through the window's own accessors, and its second tab comes back as a
// general frame. The test therefore proves the concrete type before it touches the cards, and each
// pointer is asserted before the step that uses it.
TEST_F(TimePageInMainWindow, TheSecondTabIsTheActivityStatusPageWhoseRightClickOpensTheOverlay)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* page = window->TimeFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->ActiveTab(), 0);

    page->TabClick(1);
    // qobject_cast gives null both for a missing frame and for a frame of another class, so the
    // one assertion below covers a tab that stayed empty and a tab that was filled with the wrong
    // page.
    auto* status = qobject_cast<TQuillonReportActStatusFrame*>(page->ReportActStatusFrame());
    ASSERT_NE(status, nullptr) << "the activity-status page fills the second tab";
    EXPECT_TRUE(status->isVisible());
    ASSERT_NE(status->Cards(), nullptr);
    ASSERT_FALSE(status->Cards()->CardList().empty()) << "the sample's Demo User has open activities";
    ASSERT_NE(status->EventList(), nullptr);

    // The click needs a first card, which the assertion on CardList above guarantees. It lands 20
    // pixels in from the card's top left corner, and the overlay has to be up as soon as the click
    // returns, because nothing is waited for here.
    QTest::mouseClick(status->Cards()->CardList()[0], Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(IsDescriptionOverlayVisible());
    ASSERT_NE(window->DescriptionOverlay(), nullptr);
    EXPECT_TRUE(window->DescriptionOverlay()->ActiveNode() != nullptr);
    QTest::keyClick(window.get(), Qt::Key_Escape);
}

// The flag is read through free functions and not through the window. The test therefore brackets
// its work with two resets: one so that an earlier true cannot pass for the result, and one so
// that its own true is not left behind.
TEST_F(TimePageInMainWindow, AReloadLeavesThePersonsMarkedChangedForTheNextSchedulerRun)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* page = window->TimeFrame();
    ASSERT_NE(page, nullptr);
    // This has to come after the page was opened. Whatever opening the window and the page did to
    // the flag is wiped here, so a true value further down can only have been set from the reload
    // onward.
    SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);

    // The shortcut goes to the widget that has the focus, as a real key press would, and to the
    // window when no widget has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_R,
                    Qt::ControlModifier);
    // The reload must already be under way here. Without this assertion a key press that did
    // nothing would satisfy the wait on the next line at once, as Reloading would be false from
    // the start.
    ASSERT_TRUE(page->Reloading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->Reloading(); }, 60000));
    EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_PERSONCHANGED))
        << "the scheduler rebuilds its person tables at its next run";
    SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);
}

// Report Time's tree leaves the risks out, not the activities that follow a risk's failure: each
// such activity of a shown project has its row, under the risk's parent, before and after a
// refresh of the tree.
TEST_F(TimePageInMainWindow, TheReportTimeTreeKeepsTheActivitiesPlacedUnderARisk)
{
    // The expected rows come from the window's whole project tree and the actual ones from the
    // page's tree control. The two are matched node by node, so the test does not depend on names
    // or row order.
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* page = window->TimeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->ReportTimeFrame(), nullptr);
    TQuillon_ProjectTreeViewCtrl* tree = page->ReportTimeFrame()->TreeCtrl();
    ASSERT_NE(tree, nullptr);

    // The activities that follow a risk's failure, with that risk.
    std::vector<std::pair<std::shared_ptr<INorvanePTNode>, std::shared_ptr<INorvanePTNode>>> followers;
    // The walk calls itself for the children, so it has to be a named std::function captured by
    // reference; a lambda held in an auto variable could not refer to itself.
    std::function<void(INorvanePTNode&)> walk = [&](INorvanePTNode& Node) {
        if (auto* children = Node.Children())
            for (const auto& child : *children) {
                // The variable is declared inside the loop so that each child starts with a null
                // source. IsDependentOfFailure fills it, and the two conditions after that call
                // accept the child only if a source was filled in and it is a risk.
                std::shared_ptr<INorvanePTDependentNode> source;
                if (child->GetNodeType() == NPTNODE_ACT && child->AsDependentNode() != nullptr &&
                    child->AsDependentNode()->IsDependentOfFailure(source) && source != nullptr &&
                    source->GetNodeType() == NPTNODE_DISCRISK)
                    followers.emplace_back(child, source);
                // The walk goes on below every child, whether or not it was recorded, so followers
                // nested at any depth are found.
                walk(*child);
            }
    };
    walk(*window->ProjectTree());
    ASSERT_FALSE(followers.empty()) << "the sample has activities that follow a risk's failure";

    // Nodes are compared with IsSame and not by address, so a row counts even if it holds another
    // object for the same node. The null result is meaningful: the loop below expects it for risks
    // and reads it as "not shown" for projects.
    const auto rowOf = [&](const INorvanePTNode& Node) -> TQuillon_ProjectTreeViewItem* {
        for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray())
            if (row->Node() != nullptr && row->Node()->IsSame(&Node)) return row;
        return nullptr;
    };
    // Both rounds run the same checks. RefreshTree stands at the end of the body, so the first
    // round sees the tree as the page built it and the second sees it refreshed.
    for (const char* when : {"as the page opens", "after a refresh"}) {
        int shownProjects = 0;
        for (const auto& [act, risk] : followers) {
            // The climb starts at the activity itself and stops at the first project above it, or
            // at null when there is none.
            std::shared_ptr<INorvanePTNode> project = act;
            while (project != nullptr && project->GetNodeType() != NPTNODE_PROJECT) project = project->Parent();
            // Only projects with a row of their own are judged, since a project that the page
            // leaves out has no rows for its activities either. Such followers are skipped and not
            // counted as failures.
            if (project == nullptr || rowOf(*project) == nullptr) continue;
            ++shownProjects;
            EXPECT_EQ(rowOf(*risk), nullptr) << when << ": risks have no rows here";
            TQuillon_ProjectTreeViewItem* row = rowOf(*act);
            ASSERT_NE(row, nullptr) << when << ": " << act->GetNamePath(true) << " is missing";
            ASSERT_NE(row->Parent(), nullptr) << when;
            // The activity's parent row has to be the node above the risk. With a project P, a
            // risk R under it and an activity A under R, the row of A hangs under P, because R has
            // no row to hang it on.
            EXPECT_TRUE(row->Parent()->Node()->IsSame(risk->Parent())) << when << ": " << act->GetNamePath(true);
        }
        // If every follower had been skipped above, all the checks in the loop would have passed
        // without looking at anything. The count makes that case fail.
        EXPECT_GT(shownProjects, 0) << when;
        tree->RefreshTree();
    }
}

// The font is checked at the size the window opens with, and the fit at the minimum size. The
// order matters because the title may take a smaller font once the room gets narrow.
TEST_F(TimePageInMainWindow, TheTitleIsThePageHeadingAndStaysWholeAtTheMinimumWidth)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* page = window->TimeFrame();
    ASSERT_NE(page, nullptr);
    auto* title = page->findChild<QLabel*>(QStringLiteral("Text_Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().pixelSize(), 20);
    EXPECT_TRUE(title->font().bold());
    window->resize(window->minimumSize());
    // The resize has to be worked off by the layouts before geometry is read; otherwise the first
    // tab position could be that of the wider window.
    QApplication::processEvents();
    // Both sub-pages: the title is whole (in a smaller font or on two lines where the tabs' whole
    // captions leave it less room) and the tabs beside it do not move.
    std::optional<int> tabsAt;
    // Going to the second tab and back compares each position with the one before it: the second
    // tab with the first, then the first with the second. A shift that shows only on the way back
    // is caught too.
    for (int tab : {0, 1, 0}) {
        page->TabClick(tab);
        QApplication::processEvents();
        EXPECT_EQ(LabelCut(*title), "") << "\"" << title->text().toStdString() << "\" is not cut";
        // The title's right edge stands for the place where the tabs begin, so a title that grows
        // or shrinks with its text shows up as a changed number.
        const int x = title->geometry().right();
        // The first round has nothing to compare with and only records its value, which is why the
        // position is optional and not a number that could be mistaken for a real one.
        if (tabsAt) {
            EXPECT_EQ(x, *tabsAt) << "the tabs stay where they were";
        }
        tabsAt = x;
    }
}

TEST_F(TimePageInMainWindow, AClickIntoTheWeekDateFieldLeavesTheWeek)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    ASSERT_NE(window->TimeFrame(), nullptr);
    TQuillonReportTimeFrame* page = window->TimeFrame()->ReportTimeFrame();
    ASSERT_NE(page, nullptr);
    QDateEdit* edit = page->WeekDateEditStart();
    // The field's date and the page's active week are kept separately, because a click could
    // change one without the other: the shown date could move while the page stays, or the page
    // could load another week.
    const QDate before = edit->date();
    const TDateTime week = page->ActiveWeekDate();
    // The click goes 6 pixels in from the left at half height, so it falls on the text side of the
    // field and away from the right end.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(6, edit->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(edit->date(), before);
    EXPECT_EQ(page->ActiveWeekDate(), week);
}

TEST_F(TimePageInMainWindow, TheInfoHeaderKeepsTheNameApartFromItsPath)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TQuillonReportTimeFrame* page = window->TimeFrame()->ReportTimeFrame();
    ASSERT_NE(page, nullptr);
    std::shared_ptr<INorvanePTNode> node;
    // FindChild fills node and its result ends the loop, so the first activity that is not deleted
    // and has a place in the project tree is used. An activity of the registry without such a
    // place is passed over.
    for (const auto& act : window->Registry()->GetActList())
        if (act && !act->GetIsDeleted() && window->ProjectTree()->FindChild(act->GetActId(), NPTNODE_ACT, node))
            break;
    ASSERT_NE(node, nullptr);
    page->ShowNodeInfo(node);
    QApplication::processEvents();
    // The path label must have text, since the gap to an empty label would say nothing about how
    // the two texts are drawn.
    ASSERT_FALSE(page->InfoSubHeader()->text().isEmpty());
    const QRect name = page->InfoHeader()->geometry();
    const QRect path = page->InfoSubHeader()->geometry();
    // QRect::right() is the last pixel inside the rectangle. A name at 0 that is 100 wide has
    // right() 99, and a path starting at 105 gives 105 - 99 = 6, the smallest difference accepted,
    // with five free pixels in between.
    EXPECT_GE(path.left() - name.right(), 6) << "a gap between the name and the path";
}

// The report-time page of the window, opened with Ctrl+2.
TQuillon_ReportTimeEntriesPopulation* OpenReportTime(TQuillonMainForm& Window)
{
    // The result is null when the page or its report-time frame does not exist. The checks below
    // are EXPECT and not ASSERT, because the ASSERT macros can only be used in functions that
    // return void.
    PressPageKey(Window, Qt::Key_2);
    TTimeFrame* page = Window.TimeFrame();
    if (page == nullptr || page->ReportTimeFrame() == nullptr)
        return nullptr;
    EXPECT_TRUE(page->isVisible()) << "the key switched the page";
    // The page shows its report-time frame again when its own load has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->ReportTimeFrame()->isVisible(); }, 60000));
    return page->ReportTimeFrame()->Population();
}

// The comment of the logged-in person's entry for the activity on the day, or nullopt without one.
std::optional<std::string> StoredComment(const TQuillon_ReportTimeEntriesPopulation& Population, int32_t ActId,
                                         TDateTime Day)
{
    // An entry's date may carry a time of day in its fraction, so it is rounded down before the
    // comparison: 45000.75 counts as day 45000. The first entry that fits wins, and an entry with
    // an empty comment gives an optional holding empty text, which is not the same as nullopt.
    for (const auto& entry : Population.TimeEntryList())
        if (entry->GetActId() == ActId && std::floor(entry->GetDate()) == Day)
            return entry->GetComment();
    return std::nullopt;
}

// The sample's "Demo User", the person the window logs in as; 0 without one.
int32_t DemoUserId(TNorvaneDataRegistry& Registry)
{
    // The person is recognised by the first name alone, and the first match is returned.
    for (const auto& person : Registry.GetPersonsList())
        if (person && person->GetFirstName() == "Demo")
            return person->GetPersonID();
    return 0;
}

// Stores, as another workstation does, an hour and a half of the Demo User's work on one of the
// Demo User's activities today, so the current week has a day with an entry.
void StoreTodaysEntry(const TempSqliteFile& File)
{
    // The station works on the same database file through a registry of its own and is gone when
    // the function returns. Call this before OpenWindow, so that the window finds the entry at its
    // first load. A failed ASSERT ends only this helper; the calling test carries on with the
    // failure recorded.
    RegistryTestWorkstation station(File.Params(), RegistryTestWorkstation::TSchema::Existing);
    ASSERT_TRUE(station.Registry->UpdateFromStorage(false));
    const int32_t personId = DemoUserId(*station.Registry);
    std::shared_ptr<INorvaneActItem> act;
    // The loop has no break, so the last fitting activity is taken.
    for (const auto& candidate : station.Registry->GetActList())
        if (candidate && !candidate->GetIsDeleted() && candidate->GetDeveloperId() == personId)
            act = candidate;
    ASSERT_NE(act, nullptr) << "the Demo User develops an activity";
    auto store = station.Registry->GetReportedData();
    auto list = store->GetNewEntryList();
    // The date is cut to the whole day, so that it equals a column's day, which is computed as the
    // week's start plus a whole number.
    auto entry = store->GetNewEntry(personId, act->GetActId(), act->GetWorkTypeId(), std::floor(Now()));
    entry->SetPrjId(act->GetPrjId());
    entry->SetTime(1.5F);
    list->push_back(entry);
    ASSERT_TRUE(store->SaveEntries(list, nullptr));
}

// Stores, as another workstation does, Count entries of the Demo User today on the Demo User's
// activities, without comments; the first is of the sub-type "Firmware" of "Development".
void StoreTodaysEntriesWithoutComments(const TempSqliteFile& File, size_t Count)
{
    RegistryTestWorkstation station(File.Params(), RegistryTestWorkstation::TSchema::Existing);
    ASSERT_TRUE(station.Registry->UpdateFromStorage(false));
    const int32_t personId = DemoUserId(*station.Registry);
    // Zero means not found. The assertion after the loop stops the helper before an entry could be
    // written with that value as its work type.
    int32_t firmware = 0;
    for (const auto& type : station.Registry->GetWorkTypeList())
        if (type && type->GetWorkTypeName() == "Firmware")
            firmware = type->GetWorkTypeId();
    ASSERT_GT(firmware, 0) << "the sample has the work type Firmware";
    std::vector<std::shared_ptr<INorvaneActItem>> acts;
    for (const auto& act : station.Registry->GetActList())
        if (act && !act->GetIsDeleted() && act->GetDeveloperId() == personId)
            acts.push_back(act);
    ASSERT_FALSE(acts.empty()) << "the Demo User develops an activity";
    auto store = station.Registry->GetReportedData();
    auto list = store->GetNewEntryList();
    for (size_t i = 0; i < Count; ++i) {
        // The activities are used in turn. With two activities and a Count of 3 the indexes are 0,
        // 1, 0, so several entries can belong to the same activity, and Count may exceed the
        // number of activities.
        const auto& act = acts[i % acts.size()];
        // The list is empty only in the first round, before the first push_back, so exactly one
        // entry gets the Firmware type and the others take the type of their activity.
        auto entry = store->GetNewEntry(personId, act->GetActId(), list->empty() ? firmware : act->GetWorkTypeId(),
                                        std::floor(Now()));
        entry->SetPrjId(act->GetPrjId());
        entry->SetTime(1.5F);
        list->push_back(entry);
    }
    ASSERT_TRUE(store->SaveEntries(list, nullptr));
}

// The database refuses every change of reported work, as a server that went away does.
void RefuseReportedWork(const TempSqliteFile& File, bool Refuse)
{
    // The triggers become part of the database file's schema, so they also stop statements sent
    // over the window's own connection, although they are made over a separate one. RAISE(ABORT)
    // undoes the statement and reports the text as its error. Calls have to alternate between true
    // and false: creating a trigger that exists fails, and so does dropping one that does not.
    auto connection = File.Connect();
    connection->ExecuteScript(Refuse ? "CREATE TRIGGER refuse_update BEFORE UPDATE ON reportedwork "
                                       "BEGIN SELECT RAISE(ABORT, 'The server is not reachable.'); END;"
                                       "CREATE TRIGGER refuse_insert BEFORE INSERT ON reportedwork "
                                       "BEGIN SELECT RAISE(ABORT, 'The server is not reachable.'); END;"
                                     : "DROP TRIGGER refuse_update; DROP TRIGGER refuse_insert;");
}

// Ctrl+1: the home page replaces the time page.
void LeaveForHome(TQuillonMainForm& Window)
{
    // The time page must have been opened before, since its frame is used here without a check for
    // null.
    PressPageKey(Window, Qt::Key_1);
    EXPECT_FALSE(Window.TimeFrame()->isVisible()) << "the key switched the page";
}

size_t ErrorsShown(const TScriptedMessageService& Messages)
{
    // Only errors are counted, so questions and other messages do not disturb the totals. The
    // tests call ClearShown first and then compare the running total, where an unchanged number
    // means that nothing new was reported.
    size_t n = 0;
    for (const auto& shown : Messages.Shown())
        if (shown.Kind == TQuillonMessageKind::Error)
            ++n;
    return n;
}

TEST_F(TimePageInMainWindow, TheStopwatchStoresWhenThePageIsLeftAndTellsARefusalOnce)
{
    OpenWindow();
    ASSERT_TRUE(window);
    auto* population = OpenReportTime(*window);
    ASSERT_NE(population, nullptr);
    // A row qualifies only if it belongs to an activity and has a stopwatch symbol to click. The
    // last such row is used.
    TQuillon_ReportTimeEntries_WeekElement* row = nullptr;
    for (auto* candidate : population->WeekElements())
        if (candidate->ActNode && candidate->TimerSymbol != nullptr)
            row = candidate;
    ASSERT_NE(row, nullptr) << "the current week has a row of an activity";
    const int32_t actId = row->ActId();
    QTest::mouseClick(row->TimerSymbol, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    auto* timer = population->EntryTimer();
    ASSERT_TRUE(timer->IsRunning());
    // The id is kept because it outlives the visits to the page: the entry is looked up by it
    // again after each change.
    const int32_t id = timer->GetActiveTimeEntryId();
    ASSERT_GT(id, 0);
    // The lambda captures population by reference, so after the assignments further down it reads
    // through the population of the latest visit. It fetches the entry anew each time and keeps no
    // pointer to it.
    const auto stored = [&] { return population->DR()->GetReportedData()->GetEntry(id)->GetTime(); };
    const float before = stored();

    // The refusal starts only now, after the timing has begun and has an entry with an id.
    // Starting under a refusal would be a different case.
    RefuseReportedWork(*file, true);
    messages->ClearShown();
    // The ticks are driven by hand, so the test does not wait for real time to pass. Five of them
    // with no error show that the writing is tied to leaving the page and not to the tick.
    for (int i = 0; i < 5; ++i)
        timer->UpdateNow();  // five ticks
    EXPECT_EQ(ErrorsShown(*messages), 0U) << "a tick counts; it does not write";
    LeaveForHome(*window);
    EXPECT_EQ(ErrorsShown(*messages), 1U) << "leaving the page stores the time, which is refused";
    // This second visit ends in another store attempt while the triggers are still in place. The
    // total staying at 1 shows that the repeated refusal is kept quiet.
    OpenReportTime(*window);
    LeaveForHome(*window);
    EXPECT_EQ(ErrorsShown(*messages), 1U) << "one refusal, one message";
    EXPECT_TRUE(timer->IsRunning()) << "the timing goes on";

    RefuseReportedWork(*file, false);
    population = OpenReportTime(*window);
    // The triggers are gone, so leaving the page now writes the time gathered since the start,
    // including what was refused before. The stored value rises above the one read at the
    // beginning, and the error total does not move.
    LeaveForHome(*window);
    EXPECT_GT(stored(), before) << "stored at the next store that succeeds";
    EXPECT_EQ(ErrorsShown(*messages), 1U);

    population = OpenReportTime(*window);
    timer->UpdateNow();
    QApplication::processEvents();
    // The row is looked up again by its activity, because the pointer found at the first visit may
    // not belong to the list shown now.
    row = population->FindWeekElementForAct(actId);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->TimerSymbol, Qt::LeftButton);
    EXPECT_FALSE(timer->IsRunning());
    // The tolerance is in hours: 1e-4 of an hour is 0.36 seconds. That leaves room for float
    // rounding but not for a tick's time being added twice once it is longer than that.
    EXPECT_NEAR(stored(), timer->LastTickHours(), 1e-4) << "the stop stores the time once";
}

// The parameter says whether the typed day already has an entry. True changes existing hours and
// false asks for a new entry, so both ways of storing meet the refusal.
class TypedHoursRefused : public SampleMainWindowFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TypedHoursRefused, ThePersonIsToldTheyWereNotStored)
{
    const bool dayHasEntry = GetParam();
    StoreTodaysEntry(*file);
    OpenWindow();
    ASSERT_TRUE(window);
    auto* population = OpenReportTime(*window);
    ASSERT_NE(population, nullptr);
    TQuillon_ReportTimeEntries_WeekElement* row = nullptr;
    int column = -1;
    // The search takes the first activity row with a day of the wanted kind, and the first such
    // day in it. The inner loop stops through its own condition once column is set, and the outer
    // one through the break. A column of 2 means the third day of the loaded week, so its date is
    // the week's start plus 2.
    for (auto* candidate : population->WeekElements()) {
        if (!candidate->ActNode)
            continue;
        for (int day = 0; day < 7 && column < 0; ++day)
            if ((candidate->PrimaryAssociatedEntry[size_t(day)] != nullptr) == dayHasEntry)
                column = day;
        if (column >= 0) {
            row = candidate;
            break;
        }
    }
    ASSERT_NE(row, nullptr);
    // The activity and the day are kept as plain values, because the week is loaded again before
    // the final check and the row pointer should not be relied on after that.
    const int32_t actId = row->ActId();
    const TDateTime day = population->LoadedWeekStartDate() + column;
    // The triggers are set only after the week is loaded and the cell is chosen, and the messages
    // are cleared next, so the one error counted below comes from the typed hours alone.
    RefuseReportedWork(*file, true);
    messages->ClearShown();
    auto* edit = row->TimeEdits[size_t(column)]->TimeEdit;
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(edit->IsFocused());
    // The old text is selected so that the typed 7 replaces it. On the day with an entry the field
    // already shows hours, and typing without the selection would mix the two.
    edit->Edit()->selectAll();
    QTest::keyClicks(edit->Edit(), QStringLiteral("7"));
    // Tab moves the focus out of the field, and that is what makes the page try to store the
    // hours.
    QTest::keyClick(edit->Edit(), Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(ErrorsShown(*messages), 1U) << "the refusal is told";

    RefuseReportedWork(*file, false);
    // The week is loaded again after the refusal has been lifted, so the list shows what the
    // database holds and not what was left in the field.
    population->LoadWeekFrom(0);
    bool stored = false;
    // Comparing with 7.0F exactly is sound here, as 7 has an exact float value. All three
    // conditions must hold for one and the same entry.
    for (const auto& entry : population->TimeEntryList())
        stored = stored || (entry->GetActId() == actId && std::floor(entry->GetDate()) == day && entry->GetTime() == 7.0F);
    EXPECT_FALSE(stored) << "what the person was told is what is stored";
}

// Bool() runs the test for false and true, which appear as EmptyDay and DayWithEntry in the test
// names.
INSTANTIATE_TEST_SUITE_P(Days, TypedHoursRefused, ::testing::Bool(),
                         [](const auto& Info) { return std::string(Info.param ? "DayWithEntry" : "EmptyDay"); });

// One way of leaving the comment editor. Each case brings its own action as a function, so the
// test body stays the same for all of them and a new way of leaving needs only a new line in the
// table below.
struct TWeekCommentLeaveCase {
    // This becomes the end of the test's name, so it has to be unique in the table and may hold
    // only letters, digits and underscores.
    const char* Name;
    bool DayHasEntry;  // the day already has an entry of the activity, or a new one is made
    // Takes the focus away from the comment editor as a user does.
    std::function<void(TQuillonMainForm& Window, TQuillon_ReportTimeEntries_WeekElement& Row, int Column)> Leave;
};

class WeekCommentInMainWindow : public SampleMainWindowFixture,
                                public ::testing::WithParamInterface<TWeekCommentLeaveCase> {};

TEST_P(WeekCommentInMainWindow, ATypedCommentIsStoredHoweverTheEditorIsLeft)
{
    // The entry is stored before the window opens, so the cases that want a day with an entry find
    // one in the current week.
    StoreTodaysEntry(*file);
    OpenWindow();
    ASSERT_TRUE(window);
    auto* population = OpenReportTime(*window);
    ASSERT_NE(population, nullptr);
    // A week row of an activity, and a day of it with or without an entry.
    TQuillon_ReportTimeEntries_WeekElement* row = nullptr;
    int column = -1;
    // This is the same search as for the refused hours: the first activity row with a fitting day,
    // and the first such day in it.
    for (auto* candidate : population->WeekElements()) {
        if (!candidate->ActNode)
            continue;
        for (int day = 0; day < 7 && column < 0; ++day)
            if ((candidate->PrimaryAssociatedEntry[size_t(day)] != nullptr) == GetParam().DayHasEntry)
                column = day;
        if (column >= 0) {
            row = candidate;
            break;
        }
    }
    ASSERT_NE(row, nullptr) << "the sample's Demo User has a week row of the wanted kind";
    const int32_t actId = row->ActId();
    const TDateTime day = population->LoadedWeekStartDate() + column;

    // The icon beside the day's hours opens the comment editor that the whole week list shares.
    // The focus is asserted because the Leave actions work by taking it away, or by sending a key
    // to the widget that has it.
    QTest::mouseClick(row->TimeEdits[size_t(column)]->OpenDialogIcon, Qt::LeftButton);
    auto* editor = population->WeekCommentEdit();
    ASSERT_TRUE(editor->IsFocused());
    QTest::keyClicks(editor->Edit(), QStringLiteral("Reviewed the wireframes"));
    GetParam().Leave(*window, *row, column);
    QApplication::processEvents();
    QApplication::processEvents();
    // The editor has to be closed before the restart, so a comment stored only because the window
    // was destroyed does not hide an editor that stayed open.
    EXPECT_FALSE(editor->isVisible());

    // The first window is destroyed before the second opens, so the comment can only come from the
    // file. The pointers population, row and editor end with it; from here on only actId and day
    // are used, and population is fetched anew.
    window.reset();
    OpenWindow();
    population = OpenReportTime(*window);
    ASSERT_NE(population, nullptr);
    // The comparison with a filled optional fails both for a missing entry and for one with a
    // different comment, and the printed value shows which it was.
    EXPECT_EQ(StoredComment(*population, actId, day), std::optional<std::string>("Reviewed the wireframes"));
}

// Four cases start from a day with an entry and two from an empty day, where the comment has to
// bring a new entry into being. The unnamed parameters are those that a case does not need.
const TWeekCommentLeaveCase kWeekCommentLeaveCases[] = {
    {"Return", true,
     [](TQuillonMainForm&, TQuillon_ReportTimeEntries_WeekElement&, int) {
         // The key goes to whichever widget has the focus, which the test has just asserted to be
         // the comment editor.
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
     }},
    {"ClickOnAnotherDay", true,
     [](TQuillonMainForm&, TQuillon_ReportTimeEntries_WeekElement& Row, int Column) {
         // The next day of the same row is clicked, wrapping at the end of the week: from column 6
         // the target is (6 + 1) % 7 = 0, so the index stays within the seven cells.
         QTest::mouseClick(Row.TimeEdits[size_t((Column + 1) % 7)]->TimeEdit, Qt::LeftButton);
     }},
    {"Tab", true,
     [](TQuillonMainForm&, TQuillon_ReportTimeEntries_WeekElement&, int) {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
     }},
    {"PageSwitch", true,
     [](TQuillonMainForm& Window, TQuillon_ReportTimeEntries_WeekElement&, int) { PressPageKey(Window, Qt::Key_1); }},
    {"ClickOnAnotherDayOfAnEmptyDay", false,
     [](TQuillonMainForm&, TQuillon_ReportTimeEntries_WeekElement& Row, int Column) {
         QTest::mouseClick(Row.TimeEdits[size_t((Column + 1) % 7)]->TimeEdit, Qt::LeftButton);
     }},
    {"TabOfAnEmptyDay", false,
     [](TQuillonMainForm&, TQuillon_ReportTimeEntries_WeekElement&, int) {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
     }},
};

INSTANTIATE_TEST_SUITE_P(Leaving, WeekCommentInMainWindow, ::testing::ValuesIn(kWeekCommentLeaveCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TimePageInMainWindow, AClickOnABarAroundTheListsClearsTheRowSelection)
{
    // The stored entry makes sure that the day list has a row to select.
    StoreTodaysEntry(*file);
    OpenWindow();
    ASSERT_TRUE(window);
    auto* population = OpenReportTime(*window);
    ASSERT_NE(population, nullptr);
    TQuillonReportTimeFrame* page = window->TimeFrame()->ReportTimeFrame();
    for (const char* name : {"rWeeksHeader", "WeeksFooterLayout", "ListHeaderLayout", "WeekSelectorLayout"}) {
        ASSERT_FALSE(population->ListElements().empty());
        auto* row = population->ListElements().front();
        // The click is 2 pixels from the row's left edge, at half height, so that it meets the row
        // and not one of the cells further in.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(2, row->height() / 2));
        // Each round selects the row again and proves it. Without this, a bar that clears nothing
        // would pass because the bar before it had already cleared the selection.
        ASSERT_TRUE(row->IsMarked) << name;
        auto* bar = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(bar, nullptr) << name;
        // The search for a free spot starts near the right end, one pixel from the top, and steps
        // left by 10 while a child widget covers the point. On a bar 300 wide it tries 298, then
        // 288, then 278. A click on a child would go to that child and would not show what the bar
        // does.
        QPoint empty(bar->width() - 2, 1);
        for (int x = bar->width() - 2; x > 0 && bar->childAt(empty) != nullptr; x -= 10)
            empty = QPoint(x, 1);
        QTest::mouseClick(bar, Qt::LeftButton, {}, empty);
        EXPECT_FALSE(row->IsMarked) << name;
    }
}

TEST_F(TimePageInMainWindow, TheInfoHeaderShowsTheHelpCursorForASelectedItem)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TQuillonReportTimeFrame* page = window->TimeFrame()->ReportTimeFrame();
    ASSERT_NE(page, nullptr);
    // The first look is taken before anything is selected, so the help cursor found later has to
    // come from the selection.
    QTest::mouseMove(page->InfoHeader(), QPoint(2, 2));
    EXPECT_NE(page->InfoHeader()->cursor().shape(), Qt::WhatsThisCursor) << "nothing selected";
    QTreeView* tree = page->findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->model()->rowCount(), 0);
    const QModelIndex first = tree->model()->index(0, 0);
    // visualRect is given in the coordinates of the viewport, which is why the click goes to the
    // viewport and not to the tree. The item is scrolled into view first so that the centre of its
    // rectangle can be clicked.
    tree->scrollTo(first);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(first).center());
    // The point differs from the (2, 2) used above, so that the mouse really moves within the
    // header after the selection.
    QTest::mouseMove(page->InfoHeader(), QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_EQ(page->InfoHeader()->cursor().shape(), Qt::WhatsThisCursor);
}

TEST_F(TimePageInMainWindow, TheInformationPlotUnfoldsOverTheHeaderWhileTheMouseRestsOnIt)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TQuillonReportTimeFrame* page = window->TimeFrame()->ReportTimeFrame();
    ASSERT_NE(page, nullptr);
    // Activities are shown one after the other until one has a plot to draw, since not every
    // activity needs to have one. If none does, the assertion after the loop stops the test.
    for (const auto& act : window->Registry()->GetActList()) {
        std::shared_ptr<INorvanePTNode> node;
        if (act && !act->GetIsDeleted() && window->ProjectTree()->FindChild(act->GetActId(), NPTNODE_ACT, node)) {
            page->ShowNodeInfo(node);
            if (page->InfoPlot()->Data().DrawPlot)
                break;
        }
    }
    ASSERT_TRUE(page->InfoPlot()->Data().DrawPlot) << "an activity with a plot";
    QApplication::processEvents();
    auto* plot = page->InfoPlot();
    // The folded height is kept as the value to return to. The final check asks for exactly this
    // height, so a plot that folds back only part of the way fails.
    const int folded = plot->height();
    EXPECT_EQ(folded, 20);
    QTest::mouseMove(plot, QPoint(10, 10));
    // Both conditions are needed: the flag tells that the plot counts as unfolded, and the height
    // above 40, twice the folded 20, shows that it has really grown on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->InfoPlotExpanded() && plot->height() > 40; }, 30000));
    // The mouse goes to the middle of the window, 5 pixels above its lower edge, which is well
    // away from the plot.
    QTest::mouseMove(window.get(), QPoint(window->width() / 2, window->height() - 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->InfoPlotExpanded() && plot->height() == folded; }, 30000))
        << "leaving folds it back";
}

TEST_F(TimePageInMainWindow, TheTimeTextHelpStaysInsideThePage)
{
    OpenWindow();
    ASSERT_TRUE(window);
    // The window is made small before the page opens, because the help has the least room there
    // and is most likely to be pushed over an edge.
    window->resize(window->minimumSize());
    auto* population = OpenReportTime(*window);
    ASSERT_NE(population, nullptr);
    ASSERT_FALSE(population->WeekElements().empty());
    // The first row and the first day are the cell nearest the top, the hardest place for a help
    // that appears near its field.
    auto* edit = population->WeekElements().front()->TimeEdits[0]->TimeEdit;
    QTest::mouseClick(edit, Qt::LeftButton);
    // The double click goes to the inner line edit, after a single click on the cell has put the
    // focus there.
    QTest::mouseDClick(edit->Edit(), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* helper = population->TextToTimeHelper();
    ASSERT_TRUE(helper->isVisible()) << "a double click shows the help";
    // y() is measured from the parent's top edge, so a negative value would mean that the first
    // line is cut off above it.
    EXPECT_GE(helper->y(), 0) << "its first line is not under the page's top bar";
    QTest::keyClick(edit->Edit(), Qt::Key_Escape);
}


// The activity-status page at the window's minimum size and at full size: the information column
// with its Board, Edit and Update buttons lies inside the page's view without scrolling sideways,
// and the page's title and its two tabs are drawn side by side, not over each other.
TEST_F(TimePageInMainWindow, TheActivityStatusPageFitsTheWindowAndTheTitleKeepsClearOfTheTabs)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* page = window->TimeFrame();
    ASSERT_NE(page, nullptr);
    page->TabClick(1);
    auto* status = qobject_cast<TQuillonReportActStatusFrame*>(page->ReportActStatusFrame());
    ASSERT_NE(status, nullptr);
    auto* scroll = page->findChild<QAbstractScrollArea*>(QStringLiteral("MainScroll"));
    ASSERT_NE(scroll, nullptr);
    auto* title = page->findChild<QLabel*>(QStringLiteral("Text_Title"));
    ASSERT_NE(title, nullptr);
    // The same checks run at the smallest size and at a large one, since a layout may fit at one
    // of them only. The sizes are built into the failure messages through when.
    for (const QSize size : {window->minimumSize(), QSize(1920, 1100)}) {
        window->resize(size);
        QApplication::processEvents();
        QApplication::processEvents();
        const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
        const QRect view = scroll->viewport()->rect();
        for (const char* name : {"iJumpToZephra", "iEditActivity", "bUpdate"}) {
            auto* button = status->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            // The button's corner is translated into the viewport's coordinates, so it can be
            // compared with the view although the two have different parents. The whole rectangle
            // is tested and not just the corner, so a button that is cut at the right or at the
            // bottom fails.
            const QRect at(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(view.contains(at)) << when << ": " << name << " lies in the view";
        }
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << when << ": nothing to scroll sideways";
        for (const char* name : {"rTabReportTime", "rTabActivityReport"}) {
            auto* tab = page->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(tab, nullptr) << name;
            // Rectangles that only touch do not intersect: a title ending at pixel 199 and a tab
            // starting at 200 pass, while a tab starting at 199 fails.
            EXPECT_FALSE(tab->geometry().intersects(title->geometry())) << when << ": " << name << " and the title";
        }
    }
}

// The day list of the report-time page: the question "Commit all entries" asks counts its notes in
// good grammar, one entry or several; the "Type of Work" cells show a sub-type's name whole; and the
// activity picker of a row near the top opens downward from the row, wide enough for every name.
struct TCommitQuestionCase {
    const char* Name;
    // The number of entries stored for today before the window opens; none of them has a comment,
    // so it is also the number the question has to give.
    size_t Entries;
    // The exact piece of the question that is expected for this number, compared as plain text.
    const char* Note;
};

class CommitQuestionInMainWindow : public SampleMainWindowFixture,
                                   public ::testing::WithParamInterface<TCommitQuestionCase> {};

TEST_P(CommitQuestionInMainWindow, CountsItsNotesInGoodGrammarAndShowsTheRowsWhole)
{
    StoreTodaysEntriesWithoutComments(*file, GetParam().Entries);
    OpenWindow();
    ASSERT_TRUE(window);
    // The picker is expected to open downward only if there is room below the row, so the window
    // is made large enough before the page opens.
    window->resize(1600, 1000);
    auto* population = OpenReportTime(*window);
    ASSERT_NE(population, nullptr);
    // The list may hold further entries, so at least the stored number is awaited and not exactly
    // that number.
    ASSERT_TRUE(QTest::qWaitFor([&] { return population->ListElements().size() >= GetParam().Entries; }, 60000));
    TTimeFrame* page = window->TimeFrame();

    auto* commitAll = page->ReportTimeFrame()->findChild<QWidget*>(QStringLiteral("iCommitAll"));
    ASSERT_NE(commitAll, nullptr);
    messages->ClearShown();
    // The answer is prepared before the click, as the question is asked and answered while the
    // click is being handled. No is chosen so that the entries are left as they are for the rows
    // looked at further down.
    messages->Answer(TQuillonMessageButton::No);
    QTest::mouseClick(commitAll, Qt::LeftButton);
    ASSERT_FALSE(messages->Shown().empty());
    const QString question = messages->Shown().back().Text;
    EXPECT_TRUE(question.contains(QString::fromLatin1(GetParam().Note))) << question.toStdString();
    // This is the singular form that would be wrong after a number such as 3, and it must not
    // appear in the single-entry case either.
    EXPECT_FALSE(question.contains(QStringLiteral(" of the entries has "))) << question.toStdString();

    // "Development Firmware" whole, and the column title over the cells.
    TQuillon_ReportTimeEntries_ListElement* firmware = nullptr;
    // The entry that was stored first carries the Firmware type. The row is found by the end of
    // its text, because the name of the main type stands before it.
    for (auto* row : population->ListElements())
        if (row->WorkTypeSelector->Text().endsWith(QStringLiteral("Firmware")))
            firmware = row;
    ASSERT_NE(firmware, nullptr);
    QApplication::processEvents();
    // The width the text needs is compared with the space inside the label's margins. A text of
    // 130 pixels in a label with 128 to offer would be cut and fails.
    for (auto* label : firmware->WorkTypeSelector->findChildren<QLabel*>())
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();

    // The activity picker of the first row: below the row, its search field over the activity cell.
    auto* row = population->ListElements().front();
    // The cell takes a click only inside itself: wait until the row has its laid-out width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->ActElement->isVisible() && row->ActElement->width() > 40; }, 10000))
        << row->ActElement->width();
    // The click is 20 pixels in from the left, which the wait above has made sure lies inside a
    // cell more than 40 wide.
    QTest::mouseClick(row->ActElement, Qt::LeftButton, {}, QPoint(20, row->ActElement->height() / 2));
    TQuillonFindActivityDialogFrame* picker = population->FindActivityDialogFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->isVisible(); }, 10000));
    QWidget* owner = picker->parentWidget();
    // The cell and the picker have different parents, so the cell's corner goes through screen
    // coordinates into those of the picker's parent. Only then can it be compared with the
    // picker's y().
    const QPoint cell = owner->mapFromGlobal(row->ActElement->mapToGlobal(QPoint(0, 0)));
    // This is a condition of the test and not its result. With a page 900 high and a cell at 300
    // there are 600 pixels below the row; if that were less than kMinHeight, opening downward
    // could not be expected.
    ASSERT_GE(owner->height() - cell.y(), TQuillonFindActivityDialogFrame::kMinHeight) << "room below the row";
    EXPECT_TRUE(picker->OpensDownward());
    // The picker's top edge lies exactly on the cell's, so its search field covers the cell that
    // was clicked.
    EXPECT_EQ(picker->y(), cell.y());
    EXPECT_TRUE(owner->rect().contains(picker->geometry())) << "the picker lies inside its page";
    QListWidget* list = picker->List();
    QApplication::processEvents();
    ASSERT_GT(list->count(), 0);
    // The item's left edge plus the width of its text has to end inside the viewport. An item at 4
    // with a text of 210 ends at 214 and fits a viewport of 220. Every name is checked, since the
    // widest may stand anywhere in the list.
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->visualItemRect(list->item(i)).left() + list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                  list->viewport()->width())
            << list->item(i)->text().toStdString();
    QTest::keyClick(picker->SearchEdit(), Qt::Key_Escape);
}

// One entry checks the wording for a single entry, and three the wording for several, where the
// number itself appears in the text.
INSTANTIATE_TEST_SUITE_P(
    Notes, CommitQuestionInMainWindow,
    ::testing::Values(TCommitQuestionCase{"One", 1, "One entry has no comment!"},
                      TCommitQuestionCase{"Three", 3, "3 of the entries have no comment!"}),
    [](const ::testing::TestParamInfo<TCommitQuestionCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
