// Edits after "Update data from server" in the main window over the sample portfolio: on each page,
// Ctrl+R reloads the registry (the non-blocking read that replaces every row object), then the user
// edits, and a second registry on the same file reads the edit back. A project report updated after
// the reload keeps the figures it had before it; names another workstation changed show after the
// reload; a dialog open while a reload replaces its row closes without saving.

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/INorvaneProjectReportElementItem.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/support/MainWindowFixture.h"
#include "shell/support/SampleMainWindow.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/TNVisualCommon.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/data/TQuillonDataPageController.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"
#include "views/priority/TPrioFrame.h"
#include "views/priority/TPrioPageController.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/overlay/TQuillon_DescriptionContent.h"
#include "views/priority/TQuillon_PrioListPopulation.h"
#include "model/work/TNorvaneReportedData.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "settings/users/TQuillonUserSettingsFrame.h"
#include "dialogs/people/NorvanePersonDialogElements.h"
#include "shell/TMainTabSelect.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/resources/TLumioFrame.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/entries/TNorvaneEditR.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Cells.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/TTimeFrame.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/home/HomeWidgets.h"
#include "views/home/THomeCalendarOverlay.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/home/TQuillon_HomeDayCalendarPopulation.h"
#include "views/home/TQuillon_HomePersonCalendarPopulation.h"
#include "views/home/TWorkScheduleLimitedDialog.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"
#include "widgets/QtFormatSettings.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"
#include "support/SessionLocale.h"

namespace quillon::test {
namespace {

QWidget* KeyTarget(QWidget* Window)
{
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Window;
}

// Ctrl+R as the user presses it on the page shown, then waits until the registry handed over the
// new rows and the page's completion ran (it clears LOADING).
void ReloadAsCtrlR(TQuillonMainForm& Window)
{
    const uint64_t before = Window.Registry()->GetRowsGeneration();
    QTest::keyClick(KeyTarget(&Window), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(GetGlobalState(NorvaneGlobalState_LOADING)) << "Ctrl+R started no reload";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.Registry()->GetRowsGeneration() > before; }, 60000));
    // The page's completion is queued behind the registry's hand-over.
    ASSERT_TRUE(WaitForLoadEnd());
}

// A fresh registry over the window's file, read in full: what a restart would show.
class StoredRows {
 public:
    explicit StoredRows(const db::ConnectionParams& Params) : station_(Params, RegistryTestWorkstation::TSchema::Existing)
    {
        read_ = station_.Registry->UpdateFromStorage(false);
    }
    bool Read() const { return read_; }
    TNorvaneDataRegistry& operator*() const { return *station_.Registry; }
    TNorvaneDataRegistry* operator->() const { return station_.Registry.get(); }

 private:
    RegistryTestWorkstation station_;
    bool read_ = false;
};

// The first activity of an active project that the current user is responsible for.
std::shared_ptr<INorvaneActItem> OwnActivity(TNorvaneDataRegistry& Registry)
{
    const int32_t me = GetCurrentUser() ? GetCurrentUser()->GetPersonID() : 0;
    for (const auto& act : Registry.GetActList()) {
        if (act->GetIsDeleted() || act->GetDeveloperId() != me || act->GetStatus() != ACTSTATUS_NORMAL)
            continue;
        const auto project = Registry.GetProjectsItem(act->GetPrjId());
        if (project && !project->GetIsDeleted() && project->GetPrjStatus() == PRJSTATUS_ACTIVE)
            return act;
    }
    return nullptr;
}

// As another workstation does: a registry of its own on the window's file, read, changed by Change
// and saved.
void ChangeElsewhere(const TempSqliteFile& File, const std::function<void(TNorvaneDataRegistry&)>& Change)
{
    RegistryTestWorkstation station(File.Params(), RegistryTestWorkstation::TSchema::Existing);
    ASSERT_TRUE(station.Registry->UpdateFromStorage(false));
    Change(*station.Registry);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(station.Registry->SaveToStorageBlocking());
    station.WaitForBackgroundWork();
}

// Stores, as another workstation does, an hour and a half of the user's work today on Act, so the
// week shown on Report Time has a row of it.
void StoreEntryToday(const TempSqliteFile& File, const INorvaneActItem& Act, int32_t PersonId)
{
    RegistryTestWorkstation station(File.Params(), RegistryTestWorkstation::TSchema::Existing);
    auto store = station.Registry->GetReportedData();
    auto list = store->GetNewEntryList();
    auto entry = store->GetNewEntry(PersonId, Act.GetActId(), Act.GetWorkTypeId(), std::floor(Now()));
    entry->SetPrjId(Act.GetPrjId());
    entry->SetTime(1.5F);
    list->push_back(entry);
    ASSERT_TRUE(store->SaveEntries(list, nullptr));
}

// The main window over the sample portfolio, shown, with what the tests of this file share.
class MainWindowAfterReload : public SampleMainWindowFixture {
 public:
    using SampleMainWindowFixture::file;
    using SampleMainWindowFixture::messages;
    using SampleMainWindowFixture::window;

    // Opens the window, waits until it shows and goes to the page Ctrl+PageKey opens (Qt::Key_unknown:
    // the page the window starts on).
    void OpenOnPage(Qt::Key PageKey)
    {
        OpenWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (PageKey != Qt::Key_unknown)
            PressPageKey(*window, PageKey);
    }

    // The node of the project of that name in the window's tree (null when there is none).
    std::shared_ptr<INorvanePTNode> ProjectNodeNamed(const std::string& Name) const
    {
        std::shared_ptr<INorvanePTNode> node;
        for (const auto& project : window->Registry()->GetProjectsList())
            if (!project->GetIsDeleted() && project->GetPrjName() == Name)
                window->ProjectTree()->FindChild(project->GetPrjID(), NPTNODE_PROJECT, node);
        return node;
    }

    // Numbers typed and shown as the program shows them in this session (decimal comma under the
    // "locale" label), as the program's start installs them; put back at the end of the test.
    void UseSessionFormats()
    {
        if (!formatsBefore_)
            formatsBefore_ = GetFormatSettings();
        InstallLocaleFormatSettings();
    }

    // Another workstation gives the user a leave entry on Day; Ctrl+R on the home page brings it
    // into the personal calendar. The calendar's row of that day, or null.
    TQuillon_HomePersonCalendarRow* PersonalCalendarRowWithEntry(TDateTime Day, int32_t& RuleId)
    {
        const int32_t me = GetCurrentUserId();
        ChangeElsewhere(*file, [&](TNorvaneDataRegistry& Other) {
            const auto rule = Other.NewScheduleRuleItem(Other.GetPersonsItem(me), 12);
            rule->SetName("Away");
            rule->SetConditionDateA(Day);
            rule->SetConditionDateB(Day);
            RuleId = rule->GetScheduleRuleId();
        });
        TQuillonHomeFrame* home = window->HomeFrame();
        if (HasFatalFailure() || home == nullptr)
            return nullptr;
        const int refreshes = home->CompletedRefreshes();
        ReloadAsCtrlR(*window);
        if (HasFatalFailure() || !QTest::qWaitFor([&] { return home->CompletedRefreshes() > refreshes; }, 30000))
            return nullptr;
        TQuillon_HomePersonCalendarRow* entryRow = nullptr;
        // The personal calendar is filled right after the refresh's last step.
        (void)QTest::qWaitFor(
            [&] {
                for (TQuillon_HomePersonCalendarRow* row : home->PersonCalendarPopulation()->Rows())
                    if (row->Day().RowDate == Day && row->Day().PersonalRule &&
                        row->Day().PersonalRule->GetScheduleRuleId() == RuleId)
                        entryRow = row;
                return entryRow != nullptr;
            },
            10000);
        if (entryRow != nullptr) {
            home->CalendarScrollBox()->ensureWidgetVisible(entryRow);
            QApplication::processEvents();
        }
        return entryRow;
    }

    bool ReloadMessageShown() const
    {
        for (const auto& shown : messages->Shown())
            if (shown.Text == QStringLiteral("The data was updated from the server while the dialog was open. Nothing "
                                             "was saved: open the dialog again to edit the updated data."))
                return true;
        return false;
    }

 protected:
    void TearDown() override
    {
        SampleMainWindowFixture::TearDown();
        if (formatsBefore_)
            SetFormatSettings(*formatsBefore_);
    }

 private:
    std::shared_ptr<const FormatSettings> formatsBefore_;
};

class EditAfterReload;

// One edit: the page it is made on (Ctrl+Key opens it), what has to be there before the reload,
// the edit itself after the reload, and whether a second registry reads it back.
struct TEditCase {
    const char* Name;
    Qt::Key PageKey;
    std::function<void(EditAfterReload&)> Before;
    std::function<void(EditAfterReload&)> Edit;
    std::function<bool(TNorvaneDataRegistry& Stored, const EditAfterReload&)> IsStored;
    // The page Ctrl+R is pressed on, when not the edit's own: the user then goes back to the page.
    Qt::Key ReloadPage = Qt::Key_unknown;
    // False: the edit is made on a fresh start, without Ctrl+R, to compare with the reloaded one.
    bool Reload = true;
};

void PrintTo(const TEditCase& Case, std::ostream* Out) { *Out << Case.Name; }

class EditAfterReload : public MainWindowAfterReload, public ::testing::WithParamInterface<TEditCase> {
 public:
    // What a case remembers between its steps.
    std::vector<int32_t> ExpectedOrder;
    int32_t EditedId = 0;
    std::string NewName;
    double Position = 0;
    int32_t ReportId = 0;
    TDateTime Day = 0;
    TNorvanePTNodeType EditedKind = NPTNODE_EMPTY;
};

// --- The cases ---

// Drops row 5 on row 2 of the priority list, as the drag does.
void ReorderPriorityPoints(EditAfterReload& T)
{
    TPrioFrame* page = T.window->PrioFrame();
    auto* scheduler = T.window->SchedulerInstance();
    const int points = scheduler->PrioPointCount;
    ASSERT_GE(points, 5);
    std::vector<int32_t> order;
    for (int i = 0; i < points; ++i)
        order.push_back(scheduler->PrioPoints[size_t(i)].MilestoneItem->GetMilestoneId());
    std::swap(order[4], order[1]);
    std::rotate(order.begin() + 2, order.begin() + 4, order.begin() + 5);
    T.ExpectedOrder = order;
    TQuillon_PrioListElement* target = page->PrioList()->Rows()[1];
    ASSERT_TRUE(target->AcceptsDrop());
    target->ReorderCallback(4, 1);
    for (int i = 0; i < points; ++i)
        EXPECT_EQ(scheduler->PrioPoints[size_t(i)].MilestoneItem->GetMilestoneId(), order[size_t(i)]) << i;
    // Every priority point the list shows is the registry's row.
    for (int i = 0; i < points; ++i) {
        const auto& shown = scheduler->PrioPoints[size_t(i)].MilestoneItem;
        EXPECT_EQ(shown, T.window->Registry()->GetMilestonesItem(shown->GetMilestoneId())) << i;
    }
}

bool PrioritiesStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    for (size_t i = 0; i < T.ExpectedOrder.size(); ++i) {
        const auto m = Stored.GetMilestonesItem(T.ExpectedOrder[i]);
        if (!m || m->GetPriority() != int32_t(i + 1))
            return false;
    }
    return !T.ExpectedOrder.empty();
}

// Selects one of the user's activities in the page's tree, opens its dialog with the page's edit
// button and renames the activity there.
void RenameActivityOnTimePage(EditAfterReload& T)
{
    TQuillonReportTimeFrame* report = T.window->TimeFrame()->ReportTimeFrame();
    ASSERT_NE(report, nullptr);
    // Shown again, the page reads the planned work in the background before it takes clicks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->isVisible() && report->isEnabled(); }, 10000));
    const auto act = OwnActivity(*T.window->Registry());
    ASSERT_NE(act, nullptr) << "the sample's user has an activity of an active project";
    T.EditedId = act->GetActId();
    T.NewName = "Renamed after the reload";
    report->UpdateTreeAndSelectThing(NPTNODE_ACT, T.EditedId);
    TNorvanePTNodeType kind = NPTNODE_EMPTY;
    int32_t selected = 0;
    ASSERT_TRUE(report->ThingSelected(kind, selected));
    ASSERT_EQ(kind, NPTNODE_ACT);
    ASSERT_EQ(selected, T.EditedId);
    bool shown = false;
    WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
        shown = true;
        auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
        ASSERT_NE(name, nullptr);
        name->Edit->setText(QString::fromStdString(T.NewName));
        PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
    });
    report->EditActivityClick();
    EXPECT_TRUE(shown) << "the edit button opened the activity's dialog";
    EXPECT_EQ(T.window->Registry()->GetActItem(T.EditedId)->GetActName(), T.NewName);
}

bool ActivityNameStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto act = Stored.GetActItem(T.EditedId);
    return act && act->GetActName() == T.NewName;
}

// The board's visual of the first live activity of a project with items.
INVisualPlanModelObject* FirstActivityVisual(EditAfterReload& T, std::shared_ptr<INorvanePTNode>& Node)
{
    TZephraFrame* board = T.window->ZephraFrame();
    if (board == nullptr)
        return nullptr;
    const auto act = OwnActivity(*T.window->Registry());
    if (!act || !T.window->ProjectTree()->FindChild(act->GetActId(), NPTNODE_ACT, Node))
        return nullptr;
    CallGlobalCallback("JumpToZephraActivity", act->GetActId());
    QApplication::processEvents();
    return board->Canvas()->VisualPlanModel()->FindVisual(Node.get());
}

// Opens the activity's dialog from the board's tree (a double click) and renames it there.
void RenameActivityOnBoard(EditAfterReload& T)
{
    TZephraFrame* board = T.window->ZephraFrame();
    ASSERT_NE(board, nullptr);
    std::shared_ptr<INorvanePTNode> node;
    ASSERT_NE(FirstActivityVisual(T, node), nullptr);
    ASSERT_TRUE(board->SelectedTreeNode() != nullptr && board->SelectedTreeNode()->IsSame(node));
    T.EditedId = node->GetNodeId();
    T.NewName = "Renamed on the board after the reload";
    bool shown = false;
    WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
        shown = true;
        auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
        ASSERT_NE(name, nullptr);
        name->Edit->setText(QString::fromStdString(T.NewName));
        PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
    });
    board->TreeDblClick();
    EXPECT_TRUE(shown);
}

// Connects the user's activity to another activity of its project that it does not wait for and is
// not connected with yet: the board's connection mode from the source symbol and a click on the
// target.
void ConnectOnBoard(EditAfterReload& T)
{
    std::shared_ptr<INorvanePTNode> source;
    INVisualPlanModelObject* from = FirstActivityVisual(T, source);
    ASSERT_NE(from, nullptr);
    auto* scene = T.window->ZephraFrame()->Canvas()->VisualPlanModel();
    scene->SetEditMode(true);
    std::shared_ptr<INorvanePTNode> project = source->Parent();
    while (project && project->GetNodeType() != NPTNODE_PROJECT)
        project = project->Parent();
    ASSERT_NE(project, nullptr);
    INVisualPlanModelObject* to = nullptr;
    for (INVisualPlanModelObject* visual : scene->Visuals()) {
        const auto node = visual->GetNode();
        if (!node || node == source || node->GetNodeType() != NPTNODE_ACT || node->GetNodeItem()->GetIsDeleted())
            continue;
        const auto* a = source->AsDependentNode();
        const auto* b = node->AsDependentNode();
        std::shared_ptr<INorvanePTDependencyNode> existing;
        // No loop (the source does not wait for it) and no dependency between the two yet.
        if (a->IsDependentOf(node.get()) || b->DependencyExists(source.get(), existing) ||
            a->DependencyExists(node.get(), existing))
            continue;
        to = visual;
        break;
    }
    ASSERT_NE(to, nullptr) << "an activity to connect to";
    T.EditedId = source->GetNodeId();
    T.ReportId = to->GetNode()->GetNodeId();
    // The board creates a plain dependency at once; should it ask, Create is pressed.
    WhenDialogShows([](TNorvaneObjectDialog& dialog) {
        PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_CREATE);
    });
    scene->SelectNode(source, false);
    scene->EnterConnectionMode(from, TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE);
    scene->ConnectTo(to);
    std::shared_ptr<INorvanePTDependencyNode> made;
    EXPECT_TRUE(to->GetNode()->AsDependentNode()->DependencyExists(source.get(), made)) << "the tree shows it";
}

bool DependencyStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    for (const auto& dependency : Stored.GetDependenciesList())
        if (!dependency->GetIsDeleted() && dependency->GetSourceId() == T.EditedId && dependency->GetTargetId() == T.ReportId)
            return true;
    return false;
}

// Moves the activity's symbol 20 units to the right with the board's keys ('d' four times, as the
// page hands the keys to its scene); the board saves it after its delay.
void MoveSymbolOnBoard(EditAfterReload& T)
{
    std::shared_ptr<INorvanePTNode> node;
    INVisualPlanModelObject* visual = FirstActivityVisual(T, node);
    ASSERT_NE(visual, nullptr);
    auto* scene = T.window->ZephraFrame()->Canvas()->VisualPlanModel();
    scene->SetEditMode(true);
    ASSERT_TRUE(scene->MayEdit());
    T.EditedId = node->GetNodeId();
    const double before = T.window->Registry()->GetActItem(T.EditedId)->GetPositionX();
    scene->SelectNode(node, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(scene->HandleKeyPress(QChar('d'), Qt::Key_D));
    T.Position = T.window->Registry()->GetActItem(T.EditedId)->GetPositionX();
    EXPECT_EQ(T.Position, before + 20) << "the registry's row moved";
}

bool ActivityPositionStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto act = Stored.GetActItem(T.EditedId);
    return act && act->GetPositionX() == T.Position;
}

// Opens the activity's description card from its symbol, types, and closes with Ctrl+S (saved).
void EditDescriptionCard(EditAfterReload& T)
{
    std::shared_ptr<INorvanePTNode> node;
    INVisualPlanModelObject* visual = FirstActivityVisual(T, node);
    ASSERT_NE(visual, nullptr);
    auto* symbol = dynamic_cast<TNVisualCommon*>(visual->GraphicsObject());
    ASSERT_NE(symbol, nullptr);
    TDescriptionOverlay* overlay = T.window->DescriptionOverlay();
    symbol->ShowDescription(T.window->mapToGlobal(QPoint(400, 300)));
    ASSERT_TRUE(overlay->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->OverlayStatus() == DOS_Single; }, 30000));
    T.EditedId = node->GetNodeId();
    T.NewName = "# Written after the reload\nKept.";
    ASSERT_FALSE(overlay->Card()->mDescriptions->isReadOnly());
    overlay->Card()->mDescriptions->setPlainText(QString::fromStdString(T.NewName));
    QTest::keyClick(T.window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(overlay->isVisible());
}

bool ActivityDescriptionStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto act = Stored.GetActItem(T.EditedId);
    return act && act->GetDescription() == T.NewName;
}

// Adds a line for one of the user's activities on the first day of the shown week, types 3.25
// hours into it as the session writes numbers (3,25 under a decimal comma) and commits the week,
// answering its question with Yes.
void ReportTimeOnTimePage(EditAfterReload& T)
{
    T.UseSessionFormats();
    TQuillonReportTimeFrame* report = T.window->TimeFrame()->ReportTimeFrame();
    TQuillon_ReportTimeEntriesPopulation* population = report->Population();
    ASSERT_NE(population, nullptr);
    const auto act = OwnActivity(*T.window->Registry());
    ASSERT_NE(act, nullptr);
    std::shared_ptr<INorvanePTNode> node;
    ASSERT_TRUE(T.window->ProjectTree()->FindChild(act->GetActId(), NPTNODE_ACT, node));
    T.EditedId = act->GetActId();
    T.Day = report->ActiveWeekDate();
    population->AddNewEntryForAct(node, T.Day);
    TQuillon_ReportTimeEntries_WeekElement* row = population->FindWeekElementForAct(T.EditedId);
    ASSERT_NE(row, nullptr);
    TNorvaneEditR* edit = row->TimeEdits[0]->TimeEdit;
    edit->SetFocus();
    edit->Edit()->selectAll();
    QTest::keyClicks(edit->Edit(), QStringLiteral("3") + QString::fromStdString(GetFormatSettings()->decimalSeparator) +
                                       QStringLiteral("25"));
    QTest::keyClick(edit->Edit(), Qt::Key_Return);
    QApplication::processEvents();
    T.messages->Answer(TQuillonMessageButton::Yes);
    population->CommitAll();
    QApplication::processEvents();
}

bool TimeReportStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto store = Stored.GetReportedData();
    auto list = store->GetNewEntryList();
    store->GetEntryData(0, GetCurrentUser()->GetPersonID(), T.EditedId, 0, list, T.Day, T.Day, true);
    for (const auto& entry : *list)
        if (entry->GetTime() == 3.25F)
            return true;
    return false;
}

// Shows the general schedule's rules (before the reload).
void ShowGeneralRules(EditAfterReload& T)
{
    TWorkScheduleFrame* page = T.window->WorkScheduleFrame();
    ASSERT_NE(page, nullptr);
    page->ShowGeneralSchedule();
    ASSERT_FALSE(page->RuleList()->PopulationElements().empty());
}

// Changes the first rule's comment on the page and leaves it, which saves.
void EditWorkScheduleRule(EditAfterReload& T)
{
    TWorkScheduleFrame* page = T.window->WorkScheduleFrame();
    const auto& rows = page->RuleList()->PopulationElements();
    ASSERT_FALSE(rows.empty());
    const auto rule = rows.front()->RuleItem();
    T.EditedId = rule->GetScheduleRuleId();
    EXPECT_EQ(rule, T.window->Registry()->GetScheduleRuleItem(T.EditedId)) << "the page shows the registry's rule";
    T.NewName = "Changed after the reload";
    rule->SetComment(T.NewName);
    ShowPage(*T.window, QZK_TAB_LUMIO, PageChangeBy::Click);
    SetGlobalState(NorvaneGlobalState_RECALC, false);
}

bool RuleCommentStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto rule = Stored.GetScheduleRuleItem(T.EditedId);
    return rule && rule->GetComment() == T.NewName;
}

// Opens the description card of the first row of the resource view that shows an activity or a
// milestone (its right click), types into it and closes it with Ctrl+S, which saves.
void EditDescriptionFromResourceRow(EditAfterReload& T)
{
    TLumioFrame* page = T.window->LumioFrame();
    ASSERT_NE(page, nullptr);
    const TQuillon_LumioElement* chosen = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (page->Population() == nullptr)
                return false;
            for (const auto& row : page->Population()->LumioElements()) {
                const auto type = row && row->PTNode ? row->PTNode->GetNodeType() : NPTNODE_EMPTY;
                if ((type == NPTNODE_ACT || type == NPTNODE_MILESTONE) && !row->PTNode->GetNodeItem()->GetIsDeleted()) {
                    chosen = row.get();
                    return true;
                }
            }
            return false;
        },
        30000))
        << "the rows were built again after the reload";
    T.EditedKind = chosen->PTNode->GetNodeType();
    T.EditedId = chosen->PTNode->GetNodeId();
    const auto registryRow = T.EditedKind == NPTNODE_ACT
                                 ? std::static_pointer_cast<INorvaneDataItem>(T.window->Registry()->GetActItem(T.EditedId))
                                 : std::static_pointer_cast<INorvaneDataItem>(T.window->Registry()->GetMilestonesItem(T.EditedId));
    EXPECT_EQ(chosen->PTNode->GetNodeItem(), registryRow) << "the row's node holds the registry's row";
    TDescriptionOverlay* overlay = T.window->DescriptionOverlay();
    ASSERT_TRUE(page->ShowDescriptionOverlay(chosen, T.window->mapToGlobal(QPoint(300, 200))));
    ASSERT_TRUE(overlay->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->OverlayStatus() == DOS_Single; }, 30000));
    T.NewName = "Written from the resource view after the reload";
    ASSERT_FALSE(overlay->Card()->mDescriptions->isReadOnly());
    overlay->Card()->mDescriptions->setPlainText(QString::fromStdString(T.NewName));
    QTest::keyClick(T.window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(overlay->isVisible());
}

bool RowDescriptionStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    if (T.EditedKind == NPTNODE_ACT) {
        const auto act = Stored.GetActItem(T.EditedId);
        return act && act->GetDescription() == T.NewName;
    }
    const auto milestone = Stored.GetMilestonesItem(T.EditedId);
    return milestone && milestone->GetDescription() == T.NewName;
}

// Opens the categories tab as an administrator (settings are changed by administrators): the user
// is made one in the database, which the reload brings, and in the row shown now.
void ShowCategoriesTab(EditAfterReload& T)
{
    const int32_t me = GetCurrentUserId();
    ChangeElsewhere(*T.file, [me](TNorvaneDataRegistry& Other) { Other.GetPersonsItem(me)->SetAdmin(true); });
    GetCurrentUser()->SetAdmin(true);
    TQuillonSettingsFrame* page = T.window->SettingsFrame();
    ASSERT_NE(page, nullptr);
    page->SelectTab(TQuillonSettingsFrame::TTab::Categories);
    ASSERT_FALSE(page->CategoriesPage()->Rows().empty());
}

// Renames the first category in its row, as typing and leaving the field does.
void RenameCategoryRow(EditAfterReload& T)
{
    TQuillonSettingsFrame* page = T.window->SettingsFrame();
    page->SelectTab(TQuillonSettingsFrame::TTab::Categories);
    auto* categories = page->CategoriesPage();
    ASSERT_FALSE(categories->Rows().empty());
    auto* row = categories->Rows().front();
    T.EditedId = row->CategoryItem()->GetCategoryId();
    T.NewName = "Renamed after the reload";
    row->NameEdit()->setText(QString::fromStdString(T.NewName));
    row->NameEdit()->setModified(true);
    emit row->NameEdit()->editingFinished();
}

bool CategoryNameStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto category = Stored.GetCategoryItem(T.EditedId);
    return category && category->GetCategoryName() == T.NewName;
}

// Chooses a project in the Project Reports tree (before the reload: the page keeps it chosen).
void ChooseReportProject(EditAfterReload& T)
{
    TQuillonDataFrame* page = T.window->DataFrame();
    ASSERT_NE(page, nullptr);
    page->ShowTab(DataFrameTabs_PrjReports);
    TQuillonDataPrjReportsFrame* reports = page->PrjReportsFrame();
    const auto projectNode = T.ProjectNodeNamed("Customer Portal Relaunch");
    ASSERT_NE(projectNode, nullptr);
    reports->TreeCtrl()->FindAndSelectNode(projectNode.get());
    reports->tvProjectsDblClick();
    ASSERT_NE(reports->SelectedProject(), nullptr);
    T.EditedId = projectNode->GetNodeId();
}

// "New Report for …" on the project chosen before the reload.
void CreateReport(EditAfterReload& T)
{
    TQuillonDataPrjReportsFrame* reports = T.window->DataFrame()->PrjReportsFrame();
    ASSERT_NE(reports->SelectedProject(), nullptr);
    EXPECT_EQ(reports->SelectedProject(), T.window->Registry()->GetProjectsItem(T.EditedId))
        << "the chosen project is the registry's row";
    reports->bCreateNewReportClick();
    const auto report = reports->EditedReport();
    ASSERT_NE(report, nullptr);
    T.ReportId = report->GetPrjRepId();
    T.Position = report->GetEstimatedTotal();
    EXPECT_GT(T.Position, 0) << "the new report has the project's work left";
}

bool ReportStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto report = Stored.GetProjectReportItem(T.ReportId);
    return report && !report->GetIsDeleted() && report->GetEstimatedTotal() == float(T.Position);
}

// Drags an activity in the board's tree onto a group of its project that it is not in (a project
// the user manages) and confirms the move.
void DragActivityIntoGroup(EditAfterReload& T)
{
    TZephraFrame* board = T.window->ZephraFrame();
    ASSERT_NE(board, nullptr);
    board->WaitForAsyncRefresh();
    QApplication::processEvents();
    board->TreeView()->expandAll();
    QApplication::processEvents();
    TQuillon_ProjectTreeViewCtrl* tree = board->TreeCtrl();
    const int32_t me = GetCurrentUserId();
    TQuillon_ProjectTreeViewItem* actRow = nullptr;
    TQuillon_ProjectTreeViewItem* groupRow = nullptr;
    for (TQuillon_ProjectTreeViewItem* group : tree->ReferenceArray()) {
        if (group->Node() == nullptr || group->Node()->GetNodeType() != NPTNODE_ACTGROUP)
            continue;
        const auto project = TZephraPageController::ProjectOf(group->Node());
        if (project == nullptr || project->GetProjectItem()->GetAdministrator() != me)
            continue;
        for (TQuillon_ProjectTreeViewItem* act : tree->ReferenceArray())
            if (act->Node() != nullptr && act->Node()->GetNodeType() == NPTNODE_ACT &&
                !act->Node()->GetNodeItem()->GetIsDeleted() && act->Node()->Parent() != group->Node() &&
                TZephraPageController::ProjectOf(act->Node()) == project) {
                actRow = act;
                groupRow = group;
                break;
            }
        if (actRow != nullptr)
            break;
    }
    ASSERT_NE(actRow, nullptr) << "the user manages a project with groups";
    T.EditedId = actRow->Node()->GetNodeId();
    T.ReportId = groupRow->Node()->GetNodeId();
    EXPECT_EQ(actRow->Node()->GetNodeItem(),
              std::static_pointer_cast<INorvaneDataItem>(T.window->Registry()->GetActItem(T.EditedId)))
        << "the tree's row holds the registry's row";
    std::unique_ptr<QMimeData> mime(TZephraFrame::TreeRowMimeData(*actRow->Node()));
    board->TreeView()->scrollTo(tree->Model()->IndexOf(groupRow));
    QApplication::processEvents();
    const QPoint at = board->TreeView()->visualRect(tree->Model()->IndexOf(groupRow)).center();
    ASSERT_EQ(tree->Model()->RowOf(board->TreeView()->indexAt(at)), groupRow);
    board->Canvas()->VisualPlanModel()->SetEditMode(true);
    T.messages->Answer(TQuillonMessageButton::Yes);
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    (void)QApplication::sendEvent(board->TreeView()->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    (void)QApplication::sendEvent(board->TreeView()->viewport(), &drop);
    // The move is made after the drop has returned.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return T.window->Registry()->GetActItem(T.EditedId)->GetParentId() == T.ReportId; }, kSettleDeadlineMs))
        << "the registry's row moved";
}

bool ActivityParentStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto act = Stored.GetActItem(T.EditedId);
    return act && act->GetParentId() == T.ReportId;
}

// Shows the activity-status tab of the time page (before the reload).
void ShowActivityStatusTab(EditAfterReload& T)
{
    TTimeFrame* page = T.window->TimeFrame();
    ASSERT_NE(page, nullptr);
    page->TabClick(1);
    ASSERT_NE(qobject_cast<TQuillonReportActStatusFrame*>(page->ReportActStatusFrame()), nullptr);
}

// Clicks the first card of the activity-status tab, presses Update, types the minimum estimate
// Hours (as the session writes numbers: 4,5 under a decimal comma) into the form and presses its
// Update. The form shows whole hours from one hour up; what is stored is what was typed.
void ReportStatusOf(EditAfterReload& T, double Hours)
{
    T.UseSessionFormats();
    auto* status = qobject_cast<TQuillonReportActStatusFrame*>(T.window->TimeFrame()->ReportActStatusFrame());
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status->Cards()->CardList().empty(); }, 10000))
        << "the cards were built again after the reload";
    QTest::mouseClick(status->Cards()->CardList()[0], Qt::LeftButton, {}, QPoint(20, 20));
    const auto node = status->SelectedActNode();
    ASSERT_NE(node, nullptr);
    T.EditedId = node->GetNodeId();
    EXPECT_EQ(node->GetActItem(), T.window->Registry()->GetActItem(T.EditedId)) << "the card's node holds the registry's row";
    T.Position = Hours;
    bool shown = false;
    WhenModalShows<TQuillonActivityReportForm>([&](TQuillonActivityReportForm& Form) {
        shown = true;
        Form.SetStatus(ACTSTATUS_NORMAL);
        auto* minimum = Form.findChild<QLineEdit*>(QStringLiteral("eMinTime"));
        ASSERT_NE(minimum, nullptr);
        minimum->setFocus();
        minimum->selectAll();
        QTest::keyClicks(minimum, QString::fromStdString(FormatFloat(Hours, 1, DigitGrouping::None, *GetFormatSettings())));
        // Return takes the typing; the edit then shows the value in whole hours from one hour up.
        QTest::keyClick(minimum, Qt::Key_Return);
        QTest::mouseClick(Form.findChild<QPushButton*>(QStringLiteral("bUpdate")), Qt::LeftButton);
        if (Form.isVisible())
            Form.reject();
    });
    auto* update = status->findChild<QPushButton*>(QStringLiteral("bUpdate"));
    ASSERT_NE(update, nullptr);
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_TRUE(shown);
}

void ReportStatus(EditAfterReload& T) { ReportStatusOf(T, 0.5); }

void ReportStatusWithAFraction(EditAfterReload& T) { ReportStatusOf(T, 4.5); }

bool EstimateStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto act = Stored.GetActItem(T.EditedId);
    return act && act->GetTimeEst_P1() == float(T.Position);
}

// Stores, as another workstation does, an entry of the user today (before the reload, which reads it).
void StoreTodaysWork(EditAfterReload& T)
{
    const auto act = OwnActivity(*T.window->Registry());
    ASSERT_NE(act, nullptr);
    StoreEntryToday(*T.file, *act, GetCurrentUserId());
}

// Clicks the comment symbol of a day without an entry on an activity's week row, types a comment
// and leaves the editor with Tab, which stores it.
void WriteWeekComment(EditAfterReload& T)
{
    TQuillon_ReportTimeEntriesPopulation* population = T.window->TimeFrame()->ReportTimeFrame()->Population();
    ASSERT_NE(population, nullptr);
    TQuillon_ReportTimeEntries_WeekElement* row = nullptr;
    int column = -1;
    for (auto* candidate : population->WeekElements()) {
        if (!candidate->ActNode)
            continue;
        for (int day = 0; day < 7 && column < 0; ++day)
            if (candidate->PrimaryAssociatedEntry[size_t(day)] == nullptr)
                column = day;
        if (column >= 0) {
            row = candidate;
            break;
        }
    }
    ASSERT_NE(row, nullptr) << "the week shows a row of an activity";
    T.EditedId = row->ActId();
    T.Day = population->LoadedWeekStartDate() + column;
    EXPECT_EQ(row->ActNode->GetNodeItem(), std::static_pointer_cast<INorvaneDataItem>(T.window->Registry()->GetActItem(T.EditedId)))
        << "the week row's node holds the registry's row";
    QTest::mouseClick(row->TimeEdits[size_t(column)]->OpenDialogIcon, Qt::LeftButton);
    auto* editor = population->WeekCommentEdit();
    ASSERT_TRUE(editor->IsFocused());
    T.NewName = "Commented after the reload";
    QTest::keyClicks(editor->Edit(), QString::fromStdString(T.NewName));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
}

bool WeekCommentStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto store = Stored.GetReportedData();
    auto list = store->GetNewEntryList();
    store->GetEntryData(0, GetCurrentUserId(), T.EditedId, 0, list, T.Day, T.Day, true);
    for (const auto& entry : *list)
        if (entry->GetComment() == T.NewName)
            return true;
    return false;
}

// Shows the users tab of the settings page (before the reload).
void ShowUsersTab(EditAfterReload& T)
{
    TQuillonSettingsFrame* page = T.window->SettingsFrame();
    ASSERT_NE(page, nullptr);
    page->SelectTab(TQuillonSettingsFrame::TTab::Users);
    ASSERT_GT(page->UsersPage()->List()->count(), 0);
}

// Double-clicks the user's own row on the users tab and changes the first name in the dialog.
void RenameOwnUser(EditAfterReload& T)
{
    TQuillonSettingsFrame* page = T.window->SettingsFrame();
    page->SelectTab(TQuillonSettingsFrame::TTab::Users);
    QListWidget* list = page->UsersPage()->List();
    T.EditedId = GetCurrentUserId();
    int index = -1;
    for (int i = 0; i < list->count(); ++i) {
        const auto* row = qobject_cast<TUserListBoxItem*>(list->itemWidget(list->item(i)));
        if (row != nullptr && row->PersonItem()->GetPersonID() == T.EditedId) {
            index = i;
            EXPECT_EQ(row->PersonItem(), T.window->Registry()->GetPersonsItem(T.EditedId)) << "the row holds the registry's person";
        }
    }
    ASSERT_GE(index, 0) << "the list shows the user";
    list->scrollToItem(list->item(index));
    QApplication::processEvents();
    const QPoint at = list->visualItemRect(list->item(index)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    T.NewName = "Renamed";
    bool shown = false;
    WhenDialogShows([&](TNorvaneObjectDialog& Dialog) {
        shown = true;
        auto* firstName = FindNamed<TNorvanePersonDialogFirstNameElement>(Dialog, "FirstName");
        ASSERT_NE(firstName, nullptr);
        firstName->Edit->setText(QString::fromStdString(T.NewName));
        PressStdButton(Dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
    });
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(shown) << "a double click opens the user's dialog";
}

bool UserFirstNameStored(TNorvaneDataRegistry& Stored, const EditAfterReload& T)
{
    const auto person = Stored.GetPersonsItem(T.EditedId);
    return person && person->GetFirstName() == T.NewName;
}

const TEditCase kEditCases[] = {
    {"ReportCreate", Qt::Key_7, ChooseReportProject, CreateReport, ReportStored},
    {"PriorityReorder", Qt::Key_6, nullptr, ReorderPriorityPoints, PrioritiesStored},
    {"ActivityDialogOnReportTime", Qt::Key_2, nullptr, RenameActivityOnTimePage, ActivityNameStored},
    {"TimeEntry", Qt::Key_2, nullptr, ReportTimeOnTimePage, TimeReportStored},
    {"WorkScheduleRule", Qt::Key_3, ShowGeneralRules, EditWorkScheduleRule, RuleCommentStored},
    {"ActivityDialogOnBoard", Qt::Key_4, nullptr, RenameActivityOnBoard, ActivityNameStored},
    {"BoardMove", Qt::Key_4, nullptr, MoveSymbolOnBoard, ActivityPositionStored},
    {"BoardConnect", Qt::Key_4, nullptr, ConnectOnBoard, DependencyStored},
    {"DescriptionCard", Qt::Key_4, nullptr, EditDescriptionCard, ActivityDescriptionStored},
    {"SettingsCategoryRow", Qt::Key_8, ShowCategoriesTab, RenameCategoryRow, CategoryNameStored},
    {"ResourceRowDescription", Qt::Key_5, nullptr, EditDescriptionFromResourceRow, RowDescriptionStored},
    {"TreeDrag", Qt::Key_4, nullptr, DragActivityIntoGroup, ActivityParentStored},
    {"StatusReport", Qt::Key_2, ShowActivityStatusTab, ReportStatus, EstimateStored},
    {"StatusReportWithAFraction", Qt::Key_2, ShowActivityStatusTab, ReportStatusWithAFraction, EstimateStored},
    {"StatusReportWithAFractionOnAFreshStart", Qt::Key_2, ShowActivityStatusTab, ReportStatusWithAFraction,
     EstimateStored, Qt::Key_unknown, false},
    {"WeekComment", Qt::Key_2, StoreTodaysWork, WriteWeekComment, WeekCommentStored},
    // Reloaded on another page, edited after going back.
    {"SettingsCategoryRowAfterBoardReload", Qt::Key_8, ShowCategoriesTab, RenameCategoryRow, CategoryNameStored,
     Qt::Key_4},
    {"WorkScheduleRuleAfterBoardReload", Qt::Key_3, ShowGeneralRules, EditWorkScheduleRule, RuleCommentStored, Qt::Key_4},
    {"PriorityReorderAfterReportTimeReload", Qt::Key_6, nullptr, ReorderPriorityPoints, PrioritiesStored, Qt::Key_2},
    {"ReportCreateAfterBoardReload", Qt::Key_7, ChooseReportProject, CreateReport, ReportStored, Qt::Key_4},
    {"ActivityDialogOnReportTimeAfterBoardReload", Qt::Key_2, nullptr, RenameActivityOnTimePage, ActivityNameStored,
     Qt::Key_4},
    {"ResourceRowDescriptionAfterHomeReload", Qt::Key_5, nullptr, EditDescriptionFromResourceRow, RowDescriptionStored,
     Qt::Key_1},
    {"StatusReportAfterBoardReload", Qt::Key_2, ShowActivityStatusTab, ReportStatus, EstimateStored, Qt::Key_4},
    {"UserDialog", Qt::Key_8, ShowUsersTab, RenameOwnUser, UserFirstNameStored},
    {"UserDialogAfterBoardReload", Qt::Key_8, ShowUsersTab, RenameOwnUser, UserFirstNameStored, Qt::Key_4},
};

TEST_P(EditAfterReload, IsStored)
{
    const TEditCase& edit = GetParam();
    OpenOnPage(edit.PageKey);
    if (HasFatalFailure())
        return;
    if (edit.Before) {
        edit.Before(*this);
        if (HasFatalFailure())
            return;
    }
    if (edit.ReloadPage != Qt::Key_unknown) {
        PressPageKey(*window, edit.ReloadPage);
    }
    if (edit.Reload)
        ReloadAsCtrlR(*window);
    if (HasFatalFailure())
        return;
    if (edit.ReloadPage != Qt::Key_unknown) {
        PressPageKey(*window, edit.PageKey);
    }
    edit.Edit(*this);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            StoredRows stored(file->Params());
            return stored.Read() && edit.IsStored(*stored, *this);
        },
        20000))
        << "a second registry on the file reads the edit back";
}

INSTANTIATE_TEST_SUITE_P(OnEachPage, EditAfterReload, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<TEditCase>& Info) { return std::string(Info.param.Name); });

// --- A project report updated after the reload ---

// The figures a report shows and stores.
struct TReportFigures {
    std::vector<double> Values;
    std::vector<std::string> ElementData;
    bool operator==(const TReportFigures&) const = default;
};

TReportFigures FiguresOf(const INorvaneProjectReportItem& R, TNorvaneDataRegistry& Registry)
{
    TReportFigures f;
    f.Values = {R.GetEstimatedTotal(),   R.GetEstimatedTotal10(),        R.GetEstimatedTotal25(),
                R.GetEstimatedTotal50(), R.GetEstimatedTotal75(),        R.GetEstimatedTotal90(),
                R.GetEstimatedCost(),    R.GetReportedWork(),            R.GetScheduled(),
                double(R.GetNrOfActivities()), double(R.GetNrOfScheduledActivities()),
                double(R.GetNrOfCompletedActivities()), double(R.GetNroOfCompletedButActivities()),
                double(R.GetNrOfRunningActivities()), double(R.GetNrOfUnresolvedRisks()), R.GetRiskExpectancy(),
                double(R.GetPriority()), double(R.GetPriorityLow())};
    for (const auto& element : Registry.GetProjectReportElementList())
        if (!element->GetIsDeleted() && element->GetPrjRepId() == R.GetPrjRepId())
            f.ElementData.push_back(element->GetUsageType() + ": " + element->GetData());
    return f;
}

std::ostream& operator<<(std::ostream& Out, const TReportFigures& F)
{
    for (const double v : F.Values)
        Out << v << ' ';
    for (const auto& d : F.ElementData)
        Out << "\n  " << d;
    return Out;
}

using ReportAfterReload = MainWindowAfterReload;

TEST_F(ReportAfterReload, UpdateReportDataKeepsEveryFigure)
{
    OpenOnPage(Qt::Key_7);
    if (HasFatalFailure())
        return;
    TQuillonDataFrame* page = window->DataFrame();
    ASSERT_NE(page, nullptr);
    // The schedule the report reads: one run to its end.
    page->HandleShortCut(QStringLiteral("Ctrl+S"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->Controller()->LastProgress() == kDataRunComplete; }, 240000));
    page->ShowTab(DataFrameTabs_PrjReports);
    TQuillonDataPrjReportsFrame* reports = page->PrjReportsFrame();
    ASSERT_TRUE(reports->isVisible());

    // A new report of an active project with priority points.
    const auto projectNode = ProjectNodeNamed("Customer Portal Relaunch");
    ASSERT_NE(projectNode, nullptr);
    reports->TreeCtrl()->FindAndSelectNode(projectNode.get());
    reports->tvProjectsDblClick();
    ASSERT_NE(reports->SelectedProject(), nullptr);
    reports->bCreateNewReportClick();
    const auto created = reports->EditedReport();
    ASSERT_NE(created, nullptr);
    const int32_t reportId = created->GetPrjRepId();
    // Today's figures, as "Update report data" computes them before the reload.
    ASSERT_TRUE(reports->UpdateReport());
    const TReportFigures before = FiguresOf(*created, *window->Registry());
    ASSERT_GT(before.Values[0], 0) << "the report has work left before the reload";

    ReloadAsCtrlR(*window);
    if (HasFatalFailure())
        return;
    ASSERT_NE(reports->EditedReport(), nullptr);
    EXPECT_EQ(reports->EditedReport(), window->Registry()->GetProjectReportItem(reportId))
        << "the editing area holds the registry's row after the reload";
    ASSERT_TRUE(reports->UpdateReport());
    const auto updated = window->Registry()->GetProjectReportItem(reportId);
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(FiguresOf(*updated, *window->Registry()), before);

    StoredRows stored(file->Params());
    ASSERT_TRUE(stored.Read());
    const auto storedReport = stored->GetProjectReportItem(reportId);
    ASSERT_NE(storedReport, nullptr);
    EXPECT_EQ(FiguresOf(*storedReport, *stored), before) << "what the report keeps";
}

// --- What another workstation changed shows after the reload ---

// The live developer other than the user with the lowest id.
std::shared_ptr<INorvanePersonsItem> OtherDeveloper(TNorvaneDataRegistry& Registry)
{
    for (const auto& person : Registry.GetPersonsList())
        if (!person->GetIsDeleted() && person->GetDeveloper() && !person->GetImaginary() &&
            person->GetPersonID() != GetCurrentUserId())
            return person;
    return nullptr;
}

// Another workstation renames one of the user's activities and a developer. After Ctrl+R on Report
// Time, the activity's week row and its tree row show the new name; the home page's day calendar
// shows the developer's new name, also when its own Ctrl+R brought it.
TEST_F(MainWindowAfterReload, NamesChangedElsewhereShowAfterTheReload)
{
    OpenOnPage(Qt::Key_2);
    if (HasFatalFailure())
        return;
    const auto act = OwnActivity(*window->Registry());
    ASSERT_NE(act, nullptr);
    const int32_t actId = act->GetActId();
    const std::string oldName = act->GetActName();
    StoreEntryToday(*file, *act, GetCurrentUserId());
    ReloadAsCtrlR(*window);
    if (HasFatalFailure())
        return;
    TQuillonReportTimeFrame* report = window->TimeFrame()->ReportTimeFrame();
    ASSERT_NE(report->Population(), nullptr);
    const auto weekRowName = [&] {
        TQuillon_ReportTimeEntries_WeekElement* row = report->Population()->FindWeekElementForAct(actId);
        return row != nullptr && row->ActElement != nullptr ? row->ActElement->ActText().toStdString() : std::string();
    };
    ASSERT_EQ(weekRowName(), oldName) << "the week shows the activity's row";

    const auto developer = OtherDeveloper(*window->Registry());
    ASSERT_NE(developer, nullptr);
    const int32_t developerId = developer->GetPersonID();
    const int32_t me = GetCurrentUserId();
    ChangeElsewhere(*file, [&](TNorvaneDataRegistry& Other) {
        Other.GetActItem(actId)->SetActName("Renamed on another workstation");
        Other.GetPersonsItem(developerId)->SetFirstName("Renamed");
        Other.GetPersonsItem(me)->SetLastName("Renamed too");
    });
    if (HasFatalFailure())
        return;
    ReloadAsCtrlR(*window);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(weekRowName(), "Renamed on another workstation");
    ASSERT_NE(GetCurrentUser(), nullptr);
    EXPECT_EQ(GetCurrentUser(), window->Registry()->GetPersonsItem(me)) << "the logged-in person is the registry's row";
    EXPECT_EQ(GetCurrentUser()->GetLastName(), "Renamed too");
    TQuillon_ProjectTreeViewItem* treeRow = nullptr;
    for (const auto& top : report->TreeCtrl()->Model()->TopLevel())
        if (treeRow == nullptr)
            treeRow = report->TreeCtrl()->LookForItem(top.get(), NPTNODE_ACT, actId);
    ASSERT_NE(treeRow, nullptr);
    EXPECT_EQ(treeRow->NodeName, "Renamed on another workstation") << "the tree's row";

    // The home page's day calendar, filled after the reload and again after its own Ctrl+R.
    PressPageKey(*window, Qt::Key_1);
    TQuillonHomeFrame* home = window->HomeFrame();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->CompletedRefreshes() > 0; }, 30000));
    home->iCalendarAllClick();
    // The day calendar shows the developer under Name, through the registry's row of the person. A
    // refresh that began before a reload may end after it with the rows it read: the calendar is
    // awaited until it shows what the reload brought.
    const auto calendarShows = [&](const std::string& Name) {
        for (TQuillon_HomeDayCalendarRow* row : home->DayCalendarPopulation()->Rows())
            if (row->Data().Person && row->Data().Person->GetPersonID() == developerId)
                return row->Data().Person == window->Registry()->GetPersonsItem(developerId) &&
                       row->Data().Person->GetFirstName() == Name;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return calendarShows("Renamed"); }, 30000))
        << "the day calendar shows the developer, renamed, as the registry's row";
    ChangeElsewhere(*file, [&](TNorvaneDataRegistry& Other) { Other.GetPersonsItem(developerId)->SetFirstName("Again"); });
    const int refreshes = home->CompletedRefreshes();
    ReloadAsCtrlR(*window);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->CompletedRefreshes() > refreshes; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calendarShows("Again"); }, 30000))
        << "the day calendar shows the developer's new name as the registry's row";
}

// --- Dialogs open while a reload replaces their rows ---

// A weekday from two days on (the personal calendar shows it).
TDateTime ComingWeekday()
{
    TDateTime day = std::floor(Now()) + 2;
    while (IsoWeekday(day) > 5)
        day += 1;
    return day;
}

// The dialog of a leave entry, opened with a click on the entry in the home page's personal
// calendar, closes without writing what was typed when a reload replaces the entry's row while it
// is open, and says so.
TEST_F(MainWindowAfterReload, AWorkScheduleEntryDialogClosesWithoutSavingOnAReload)
{
    OpenOnPage(Qt::Key_1);
    if (HasFatalFailure())
        return;
    int32_t ruleId = 0;
    TQuillon_HomePersonCalendarRow* entryRow = PersonalCalendarRowWithEntry(ComingWeekday(), ruleId);
    ASSERT_NE(entryRow, nullptr) << "the personal calendar shows the entry";

    bool opened = false;
    bool closedByReload = false;
    WhenModalShows<TWorkScheduleLimitedDialog>([&](TWorkScheduleLimitedDialog& Dialog) {
        opened = true;
        Dialog.eName->setFocus();
        Dialog.eName->selectAll();
        QTest::keyClicks(Dialog.eName, QStringLiteral("Typed before the reload"));
        const uint64_t generation = window->Registry()->GetRowsGeneration();
        window->Registry()->UpdateFromStorageNonBlocking([](bool) {}, {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->Registry()->GetRowsGeneration() > generation; }, 60000));
        closedByReload = Dialog.ClosedByReload();
        if (Dialog.isVisible()) {
            // A Save pressed now writes nothing either way; the dialog is closed for the test.
            QTest::mouseClick(Dialog.bOK, Qt::LeftButton);
            if (Dialog.isVisible())
                Dialog.bCancelClick();
        }
    });
    QTest::mouseClick(entryRow, Qt::LeftButton, {}, QPoint(61, 30));
    ASSERT_TRUE(opened) << "a click on the entry opens its dialog";
    EXPECT_TRUE(closedByReload);
    QApplication::processEvents();
    EXPECT_TRUE(ReloadMessageShown());
    EXPECT_EQ(window->Registry()->GetScheduleRuleItem(ruleId)->GetName(), "Away");
    StoredRows stored(file->Params());
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(stored->GetScheduleRuleItem(ruleId)->GetName(), "Away");
}

// The calendar overlay of a day with an entry, open while a reload replaces the entry's row, lets go
// of the row and closes.
TEST_F(MainWindowAfterReload, TheCalendarOverlayClosesOnAReload)
{
    OpenOnPage(Qt::Key_1);
    if (HasFatalFailure())
        return;
    int32_t ruleId = 0;
    TQuillon_HomePersonCalendarRow* entryRow = PersonalCalendarRowWithEntry(ComingWeekday(), ruleId);
    ASSERT_NE(entryRow, nullptr) << "the personal calendar shows the entry";
    QTest::mouseClick(entryRow, Qt::LeftButton, {}, QPoint(21, 30));
    THomeCalendarOverlay* overlay = HomeCalendarOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible()) << "a click on the date circle opens the overlay";
    overlay->FinishAnimation();
    ASSERT_FALSE(overlay->CalendarItems().empty()) << "the day's card lists the entry";

    const uint64_t generation = window->Registry()->GetRowsGeneration();
    window->Registry()->UpdateFromStorageNonBlocking([](bool) {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Registry()->GetRowsGeneration() > generation; }, 60000));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(overlay->CalendarItems().empty()) << "no replaced row is held";
}

// --- Two workstations on PostgreSQL ---

// Another workstation adds a project with an activity; the window's new-data check finds it;
// Ctrl+R on Report Time brings it in; then the activity is renamed through its dialog on the board,
// and the other workstation reads the new name back.
using EditAfterReloadOnPostgreSQL = MainWindowFixture;

TEST_F(EditAfterReloadOnPostgreSQL, AChangeFoundByTheNewDataCheckIsReloadedAndEditedThere)
{
    OpenWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForChecks(1));
    // The same program version as the window's: a newer one would ask for a restart instead.
    RegistryTestWorkstation other(database->Params(), RegistryTestWorkstation::TSchema::Existing, 77,
                                  TQuillonMainForm::GetProgramMinorVersion());
    auto& o = *other.Registry;
    ASSERT_TRUE(o.UpdateFromStorage(true));
    const auto person = o.NewPersonsItem("OW");
    const auto category = o.NewCategoryItem("Elsewhere");
    const auto project = o.NewProjectsItem(person);
    project->SetPrjName("Made on another workstation");
    project->SetCategory(category->GetCategoryId());
    project->SetPrjStatus(PRJSTATUS_ACTIVE);
    const int32_t actId = o.NewActItem(project, "Made elsewhere", person, o.GetWorkTypeList().front(), nullptr)->GetActId();
    ASSERT_TRUE(o.SaveToStorage());
    other.WaitForBackgroundWork();

    // Going to Report Time checks for new data: the other workstation's save is found.
    const int checks = window->CompletedChecks();
    PressPageKey(*window, Qt::Key_2);
    ASSERT_TRUE(WaitForChecks(checks + 1));
    EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RELOAD)) << "the new-data check asks for a reload";
    std::shared_ptr<INorvanePTNode> node;
    EXPECT_FALSE(window->ProjectTree()->FindChild(actId, NPTNODE_ACT, node));

    ReloadAsCtrlR(*window);
    if (HasFatalFailure())
        return;
    ASSERT_NE(window->Registry()->GetActItem(actId), nullptr) << "the reload read it";
    std::shared_ptr<INorvanePTNode> found;
    EXPECT_TRUE(window->ProjectTree()->FindChild(category->GetCategoryId(), NPTNODE_CATEGORY, found))
        << "the new category has its node";
    ASSERT_TRUE(window->ProjectTree()->FindChild(actId, NPTNODE_ACT, node)) << "Report Time's tree shows it";
    EXPECT_EQ(node->GetNodeItem(), std::static_pointer_cast<INorvaneDataItem>(window->Registry()->GetActItem(actId)));

    // Renamed through its dialog on the board.
    PressPageKey(*window, Qt::Key_4);
    TZephraFrame* board = window->ZephraFrame();
    ASSERT_NE(board, nullptr);
    CallGlobalCallback("JumpToZephraActivity", actId);
    QApplication::processEvents();
    ASSERT_TRUE(board->SelectedTreeNode() != nullptr && board->SelectedTreeNode()->IsSame(node));
    bool shown = false;
    WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
        shown = true;
        auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
        ASSERT_NE(name, nullptr);
        name->Edit->setText(QStringLiteral("Renamed here"));
        PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
    });
    board->TreeDblClick();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return o.UpdateFromStorage(true) && o.GetActItem(actId) && o.GetActItem(actId)->GetActName() == "Renamed here";
        },
        20000))
        << "the other workstation reads the new name";
}

}  // namespace
}  // namespace quillon::test
