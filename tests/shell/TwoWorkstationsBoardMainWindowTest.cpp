// Two workstations on one PostgreSQL database, one of them the main window: a manager has the
// project on the planning board and runs the scheduler (Ctrl+S); another workstation then stores a
// status update with a new estimate on one activity and renames a second one; the manager, without
// reading again, renames a third activity through its dialog (a click on its tree row, Return, the
// typed name, OK). A third workstation reads back: the three changes hold and nothing else the users
// edit has moved (the scheduler's own columns may differ after the later runs).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/GlobalCallbacks.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/TMainTabSelect.h"
#include "shell/support/MainWindowFixture.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraPageController.h"

namespace quillon::test {
namespace {

using TSchema = RegistryTestWorkstation::TSchema;

constexpr int kRunTimeoutMs = 120000;
constexpr const char* kManagerLogin = "mia";

// What the users edit on each activity of ActIds, keyed "act<index>.<column>".
std::map<std::string, std::string> EditedValues(TNorvaneDataRegistry& Registry, const std::vector<int32_t>& ActIds)
{
    std::map<std::string, std::string> values;
    for (size_t i = 0; i < ActIds.size(); ++i) {
        const auto act = Registry.GetActItem(ActIds[i]);
        const std::string key = "act" + std::to_string(i) + ".";
        if (act == nullptr) {
            values[key + "missing"] = "yes";
            continue;
        }
        values[key + "name"] = act->GetActName();
        values[key + "description"] = act->GetDescription();
        values[key + "estimate"] = std::to_string(act->GetTimeEst_P1()) + "-" + std::to_string(act->GetTimeEst_P2());
        values[key + "position"] = std::to_string(act->GetPositionX()) + "," + std::to_string(act->GetPositionY());
        values[key + "developer"] = std::to_string(act->GetDeveloperId());
        values[key + "status"] = std::to_string(static_cast<int>(act->GetStatus()));
        values[key + "project"] = std::to_string(act->GetPrjId());
    }
    return values;
}

class TwoWorkstationsOnTheBoard : public MainWindowFixture {
 protected:
    // The other workstations run this program's version, so the window never asks for a restart.
    static int32_t Version() { return TQuillonMainForm::GetProgramMinorVersion(); }

    // The manager's project, made by another workstation before the program starts: four
    // activities estimated 7-13 h, with a priority point so the board opens on it.
    void MakePlan()
    {
        RegistryTestWorkstation maker(database->Params(), TSchema::Create, 1, Version());
        auto& r = *maker.Registry;
        ASSERT_TRUE(r.UpdateFromStorage(false));
        auto manager = r.NewPersonsItem("MI");
        manager->SetFirstName("Mia");
        manager->SetManager(true);
        manager->SetUserName(kManagerLogin);
        managerId = manager->GetPersonID();
        auto project = r.NewProjectsItem(manager);
        project->SetPrjName("Crossing");
        project->SetCategory(r.NewCategoryItem("Bridges")->GetCategoryId());
        project->SetPrjStatus(PRJSTATUS_ACTIVE);
        project->SetAdministrator(managerId);
        prjId = project->GetPrjID();
        for (const char* name : {"Piling", "Deck", "Railing", "Paving"}) {
            auto act = r.NewActItem(project, name, manager, r.GetWorkTypeItem(1), nullptr);
            ASSERT_NE(act, nullptr);
            act->SetDescription(std::string(name) + " work");
            act->SetTimeEst_P1(7);
            act->SetTimeEst_P2(13);
            act->SetPositionX(120.0 * static_cast<double>(actIds.size() + 1));
            act->SetPositionY(80);
            actIds.push_back(act->GetActId());
        }
        auto point = r.NewMilestonesItem(project, "Opening", nullptr);
        ASSERT_NE(point, nullptr);
        point->SetPriopoint(true);
        point->SetPriority(5);
        ASSERT_NE(r.NewDependenciesItem(r.GetActItem(actIds[3]), point), nullptr);
        ASSERT_TRUE(r.SaveToStorageBlocking());
        maker.WaitForBackgroundWork();
    }

    std::map<std::string, std::string> StoredValues()
    {
        RegistryTestWorkstation reader(database->Params(), TSchema::Existing, 3, Version());
        EXPECT_TRUE(reader.Registry->UpdateFromStorage(false));
        return EditedValues(*reader.Registry, actIds);
    }

    int32_t managerId = 0;
    int32_t prjId = 0;
    std::vector<int32_t> actIds;
};

TEST_F(TwoWorkstationsOnTheBoard, ARenameAfterASchedulerRunKeepsTheOtherWorkstationsEstimateAndRename)
{
    MakePlan();
    if (HasFatalFailure()) return;
    SetCurrentLogin(kManagerLogin, database->Name(), false);
    OpenWindow(true, managerId);
    if (HasFatalFailure()) return;
    PressPageKey(*window, Qt::Key_4);
    TZephraFrame* board = window->ZephraFrame();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->ShownKind(), NPTNODE_PROJECT);
    ASSERT_EQ(board->ShownId(), prjId);

    // No check for other workstations' changes, so nothing reloads behind the test's back.
    window->CheckDataTimer()->stop();
    const uint64_t generation = window->Registry()->GetRowsGeneration();

    // The scheduler's run to its end; its results are stored when it ends.
    ASSERT_NE(board->SchedulerInstance(), nullptr);
    board->SchedulerInstance()->SetRandomSeed(7);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->Controller()->LastProgress() == kZephraRunComplete; },
                                kRunTimeoutMs));
    window->DataModule()->GetConnectionPool()->WaitForBackgroundWork(30000);
    const std::map<std::string, std::string> afterRun = StoredValues();

    // The other workstation: a status report of 6-11 h on the first activity, a rename of the second.
    {
        RegistryTestWorkstation other(database->Params(), TSchema::Existing, 2, Version());
        ASSERT_TRUE(other.Registry->UpdateFromStorage(false));
        TNorvaneActStatusUpdate update;
        update.Date = Today();
        update.ActId = actIds[0];
        update.PersonId = managerId;
        update.AssignedTo = managerId;
        update.PrjId = prjId;
        update.NewState = ACTSTATUS_NORMAL;
        update.TimeEst_P1 = 6;
        update.TimeEst_P2 = 11;
        update.Comment = "Piles are in";
        update.SeenDayReport = other.Registry->ReadActDayReport(actIds[0], Today());
        ASSERT_EQ(other.Registry->StoreActStatusUpdate(update), TNorvaneStatusUpdateResult::Stored);
        other.Registry->GetActItem(actIds[1])->SetActName("Deck slab");
        ASSERT_TRUE(other.Registry->SaveToStorageBlocking());
        other.WaitForBackgroundWork();
    }

    // The manager renames the third activity through its dialog, as a user does it.
    CallGlobalCallback("JumpToZephraActivity", actIds[2]);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return board->SelectedTreeNode() != nullptr && board->SelectedTreeNode()->GetNodeId() == actIds[2]; },
        10000))
        << "found in the tree: " << [&] {
               std::shared_ptr<INorvanePTNode> node;
               return window->ProjectTree()->FindChild(actIds[2], NPTNODE_ACT, node) && node != nullptr;
           }() << ", shown " << board->ShownId() << " kind " << static_cast<int>(board->ShownKind())
        << ", selected: "
        << (board->SelectedTreeNode() ? std::to_string(static_cast<int>(board->SelectedTreeNode()->GetNodeType())) + " " +
                                            std::to_string(board->SelectedTreeNode()->GetNodeId())
                                      : std::string("nothing"));
    QTreeView* tree = board->TreeView();
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    const QModelIndex row = selected.front();
    tree->scrollTo(row);
    const QPoint at = tree->visualRect(row).center();
    bool saved = false;
    WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
        auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
        ASSERT_NE(name, nullptr);
        QTest::mouseClick(name->Edit, Qt::LeftButton);
        QTest::keyClick(name->Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name->Edit, QStringLiteral("Handrails"));
        ASSERT_EQ(name->Edit->text(), QStringLiteral("Handrails"));
        PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
        saved = !dialog.isVisible();
    });
    // A click on the row focuses the tree; Return on it opens the row's dialog (the page's key).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }, 10000));
    ASSERT_EQ(board->SelectedTreeNode()->GetNodeId(), actIds[2]);
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved; }, 30000));
    const auto renamed = window->Registry()->GetActItem(actIds[2]);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->GetActName(), "Handrails");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renamed->GetIsUpdated(); }, 30000)) << "the save did not end";
    window->DataModule()->GetConnectionPool()->WaitForBackgroundWork(30000);
    EXPECT_EQ(window->Registry()->GetRowsGeneration(), generation) << "the window read again";

    std::map<std::string, std::string> expected = afterRun;
    expected["act0.estimate"] = std::to_string(6.0F) + "-" + std::to_string(11.0F);
    expected["act1.name"] = "Deck slab";
    expected["act2.name"] = "Handrails";
    const std::map<std::string, std::string> found = StoredValues();
    for (const auto& [key, value] : expected) {
        const auto it = found.find(key);
        EXPECT_TRUE(it != found.end() && it->second == value)
            << key << ": expected \"" << value << "\", found \"" << (it == found.end() ? "nothing" : it->second) << "\"";
    }
    EXPECT_EQ(found.size(), expected.size());
}

}  // namespace
}  // namespace quillon::test
