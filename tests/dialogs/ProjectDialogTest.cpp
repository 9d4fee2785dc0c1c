// The project dialogs over the sample portfolio on a real SQLite file: creating, editing, cloning
// and the category deletion, driven through their real widgets while they run modally.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/db/Query.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogHtmlInfoElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "dialogs/plan/NorvaneProjectDialogElements.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::FindNamed;

using test::SampleDataWorkstation;
using test::WhenDialogOpens;
using B = TNorvaneObjectDialogStdButtons;

// Both names are looked up in the sample portfolio and have to match it exactly. The window titles
// checked further down repeat them as literals, so a renamed sample project has to be changed
// there as well.
constexpr const char* kIdeaProject = "Warehouse Automation Study";
constexpr const char* kActiveProject = "Sensor Platform 3.0";

// Goes in two steps: the dialog element by its object name, then the combo box inside it, which
// carries the same name "ComboBox" in each element used here. The element has to be present,
// because FindNamed answers null for an absent one and the result is used at once.
QComboBox* Combo(TNorvaneObjectDialog& dialog, const char* element) {
  return FindNamed<QWidget>(dialog, element)->findChild<QComboBox*>(QStringLiteral("ComboBox"));
}

// Reads the edit from the element's own field instead of searching its children. As with Combo,
// the dialog must contain the element.
QLineEdit* NameEdit(TNorvaneObjectDialog& dialog) {
  return FindNamed<TNorvaneProjectDialogNameElement>(dialog, "ProjectName")->Edit;
}

// Lists the entries in display order. Each is trimmed, so padding around an entry's text does not
// affect a comparison with plain names.
std::vector<QString> Entries(const QComboBox& combo) {
  std::vector<QString> texts;
  for (int i = 0; i < combo.count(); ++i) texts.push_back(combo.itemText(i).trimmed());
  return texts;
}

// Adds lookups by name to the sample fixture and two ways to check what was saved: Stored for
// whole projects, StoredReports for report rows. Tests change objects through Registry() and
// compare them with what these two answer.
class ProjectDialogTest : public test::SampleDialogFixture {
 protected:
  // A linear search by exact name. A miss is recorded as a non-fatal failure, so the test goes on
  // and the caller receives null.
  std::shared_ptr<INorvaneCategoryItem> Category(const std::string& name) {
    for (const auto& c : Registry().GetCategoryList()) {
      if (c->GetCategoryName() == name) return c;
    }
    ADD_FAILURE() << "no category " << name;
    return nullptr;
  }
  // Looks only at the direct children of the tree's root and matches the node id against the
  // category id. A miss answers null without a failure, and the create dialog takes a null node as
  // the root, so it would show up as a wrong category preselected.
  std::shared_ptr<INorvanePTNode> CategoryNode(const std::string& name) {
    for (const auto& node : *station_.Tree()->Children()) {
      if (node->GetNodeId() == Category(name)->GetCategoryId()) return node;
    }
    return nullptr;
  }
  // Asks Reader() and not Registry(), so a value that was changed only on the object the dialog
  // edits is not mistaken for a saved one.
  std::shared_ptr<INorvaneProjectsItem> Stored(int32_t prjId) { return Reader().GetProjectsItem(prjId); }
  // Counts rows in the ActReport table directly. Project and comment text must both match, and
  // since COUNT(*) without grouping yields exactly one row, N can be read without testing for an
  // empty result.
  int64_t StoredReports(int32_t prjId, const std::string& comment) {
    db::Query& q = station_.Station->Module->GetQuery();
    q.OpenSQL("SELECT COUNT(*) AS N FROM ActReport WHERE PrjId = " + std::to_string(prjId) + " AND Comment = '" +
              comment + "'");
    return q.FieldByName("N").AsLargeInt();
  }
};

TEST(ProjectDialogTextTest, StatusVisibilityAndActivationTextsFollowTheOrdinals) {
  // The position in each list is the ordinal of the enum value, so reordering the enum breaks this
  // test. The first activation text is only a filler that keeps the positions aligned: ordinal 0
  // is Idea itself, which is not a status one leaves Idea for.
  const std::vector<QString> statuses{"Idea", "Planned", "Active", "Paused", "Done", "Ongoing", "Closed"};
  const std::vector<QString> activation{"Project planned",   "Project planned",   "Project activated",
                                        "Project paused",    "Project planned",   "Project activated",
                                        "Project closed"};
  // For i = 4 the status text is "Done" but the activation text is "Project planned", and for i =
  // 5 "Ongoing" shares "Project activated" with "Active". The texts therefore do not map one to
  // one.
  for (size_t i = 0; i < statuses.size(); ++i) {
    const auto status = static_cast<TNorvaneProjectStatus>(i);
    EXPECT_EQ(NorvaneProjectDialog_ProjectStatusText(status), statuses[i]);
    if (i != 0) {
      EXPECT_EQ(NorvaneProjectDialog_ExitIdleText(status), activation[i]) << statuses[i].toStdString();
    }
  }
  // Seven is one past the last status, and four below is one past the last visibility. Both must
  // give an empty text.
  EXPECT_EQ(NorvaneProjectDialog_ProjectStatusText(static_cast<TNorvaneProjectStatus>(7)), QString());
  const std::vector<QString> levels{"Everyone", "Regulars", "Need to know", "Admins"};
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(NorvaneProjectDialog_ProjectVisibilityText(static_cast<TNorvaneProjectVisibility>(i)), levels[i]);
  }
  EXPECT_EQ(NorvaneProjectDialog_ProjectVisibilityText(static_cast<TNorvaneProjectVisibility>(4)), QString());
}

// --- Create ---

TEST_F(ProjectDialogTest, CreateFromACategoryMakesAnIdeaProjectThereManagedByTheUserAndSavesIt) {
  const auto manager = Person("AL");
  const int32_t operations = Category("Operations")->GetCategoryId();
  QString title;
  // The callback has to be registered before the Show call, because that call runs the dialog
  // modally and returns only after it has closed. The locals captured by reference are still alive
  // then, as the test function is waiting inside Show.
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    title = dialog.windowTitle();
    // No import function is passed to this Show call, so the button is absent. The import test
    // below passes one and gets it.
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_IMPORT), nullptr);
    EXPECT_TRUE(NameEdit(dialog)->text().isEmpty());
    EXPECT_EQ(Combo(dialog, "ProjectStatus")->currentText().trimmed(), "Idea");
    EXPECT_EQ(Combo(dialog, "ProjectVisibility")->currentText(), "Everyone");
    EXPECT_EQ(Combo(dialog, "ProjectCategory")->currentText().trimmed(), "Operations");
    EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*Combo(dialog, "ProjectManager")), manager->GetPersonID());
    // An empty name keeps the dialog open.
    EXPECT_FALSE(dialog.CreateAndClose());
    // The refused attempt left the dialog usable, so the same callback can fill in the name and
    // try again.
    NameEdit(dialog)->setText("Pallet Robot Pilot");
    test::SaveShotIfAsked(dialog, "project-create");
    EXPECT_TRUE(dialog.CreateAndClose());
  });
  const int32_t id = NorvaneProjectDialog_ShowCreateDialog(CategoryNode("Operations"), Store(), manager);
  // The title was taken before a name was typed. The trailing space is part of the expected text;
  // in the edit and clone titles the project's name stands after it.
  EXPECT_EQ(title, "CREATE PROJECT ");
  // A created project answers its positive id, a cancelled dialog answers 0. The fatal check keeps
  // the lookup below from running with an id that belongs to no project.
  ASSERT_GT(id, 0);
  const auto stored = Stored(id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetPrjName(), "Pallet Robot Pilot");
  EXPECT_EQ(stored->GetCategory(), operations);
  EXPECT_EQ(stored->GetPrjStatus(), PRJSTATUS_IDEA);
  EXPECT_EQ(stored->GetVisibility(), PRJVISIBILITY_ALL);
  EXPECT_FALSE(stored->GetBillable());
  EXPECT_EQ(stored->GetAdministrator(), manager->GetPersonID());
  EXPECT_DOUBLE_EQ(stored->GetModelView_Zoom(), 1.0);
}

TEST_F(ProjectDialogTest, CreateFromTheRootGoesToTheFirstCategoryAndCancelMakesNothing) {
  const size_t projects = Registry().GetProjectsList().size();
  QString category;
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    category = Combo(dialog, "ProjectCategory")->currentText().trimmed();
    // A valid name is entered before the abort, so that the missing project is due to the
    // cancelling and not to the check for an empty name.
    NameEdit(dialog)->setText("Never made");
    dialog.CloseAbort();
  });
  // A null node stands for the root, where no category is given, and the first one in the
  // registry's list is proposed.
  EXPECT_EQ(NorvaneProjectDialog_ShowCreateDialog(nullptr, Store(), Person("AL")), 0);
  EXPECT_EQ(category, QString::fromStdString(Registry().GetCategoryList().front()->GetCategoryName()));
  EXPECT_EQ(Registry().GetProjectsList().size(), projects);
}

// One row of the rights table. Name becomes the suffix of the test's name, and Allowed says
// whether a dialog opens or a refusal message is shown.
struct TCreateRightsCase {
  const char* Name;
  const char* Initials;  // empty: a service login
  // Applied only when Initials names a person. For the service login there is no person to set it
  // on, so its value there has no effect.
  bool Admin;
  bool Allowed;
};

class ProjectCreateRightsTest : public ProjectDialogTest, public ::testing::WithParamInterface<TCreateRightsCase> {};

TEST_P(ProjectCreateRightsTest, OnlyAdministratorsManagersAndServiceLoginsCreateOrCloneProjects) {
  const TCreateRightsCase& c = GetParam();
  // Stays null for a service login, which is how the dialogs are told that no person is behind the
  // request.
  std::shared_ptr<INorvanePersonsItem> user;
  if (*c.Initials) {
    user = Person(c.Initials);
    // The flag is written in both directions, so the outcome does not depend on what the sample
    // data holds for this person.
    user->SetAdmin(c.Admin);
  }
  // Cloning and creating must obey the same rule, so each case runs through both. The messages are
  // cleared at the start of each pass, otherwise the second refusal would find two of them.
  for (bool clone : {false, true}) {
    messages_->ClearShown();
    // The number of opened dialogs is a running total, so only the difference across the call says
    // whether this one opened a dialog.
    const int before = test::DialogsOpened();
    if (c.Allowed) WhenDialogOpens([](TNorvaneObjectDialog& dialog) { dialog.CloseAbort(); });
    const int32_t id = clone ? NorvaneProjectDialog_ShowCloneDialog(ProjectNode(kActiveProject), Store(), user)
                             : NorvaneProjectDialog_ShowCreateDialog(nullptr, Store(), user);
    // The id is 0 in either case, since an allowed dialog is aborted and a refused one never
    // opens. The dialog count and the messages tell the two apart.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(test::DialogsOpened() - before, c.Allowed ? 1 : 0) << (clone ? "clone" : "create");
    if (!c.Allowed) {
      ASSERT_EQ(messages_->Shown().size(), 1u);
      EXPECT_EQ(messages_->Shown()[0].Text, "You are not authorised to create new projects ");
      EXPECT_EQ(messages_->Shown()[0].Buttons, std::vector<TQuillonMessageButton>{TQuillonMessageButton::Ok});
    }
  }
}

// "SB" appears twice with only the admin flag changed, which shows that the flag alone turns a
// refusal into a permission. "AL" is allowed without it.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectCreateRightsTest,
                         ::testing::Values(TCreateRightsCase{"Manager", "AL", false, true},
                                           TCreateRightsCase{"AdministratorDeveloper", "SB", true, true},
                                           TCreateRightsCase{"Developer", "SB", false, false},
                                           TCreateRightsCase{"ServiceLogin", "", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectDialogTest, CreateWithoutAnyCategoryOrPersonIsRefusedWithAMessage) {
  // Marking the categories as deleted is enough; they remain in the registry's list. No dialog
  // callback is registered in this test because both calls must end in a message.
  for (const auto& c : Registry().GetCategoryList()) c->SetIsDeleted(true);
  EXPECT_EQ(NorvaneProjectDialog_ShowCreateDialog(nullptr, Store(), Person("AL")), 0);
  // The categories come back before the persons go, so that the second refusal can only be caused
  // by the missing persons.
  for (const auto& c : Registry().GetCategoryList()) c->SetIsDeleted(false);
  for (const auto& p : Registry().GetPersonsList()) p->SetIsDeleted(true);
  EXPECT_EQ(NorvaneProjectDialog_ShowCreateDialog(nullptr, Store(), nullptr), 0);
  // Fatal, because the two lines below index into the messages. Their order follows the calls:
  // category first, person second.
  ASSERT_EQ(messages_->Shown().size(), 2u);
  EXPECT_TRUE(messages_->Shown()[0].Text.contains("category"));
  EXPECT_TRUE(messages_->Shown()[1].Text.contains("person"));
}

TEST_F(ProjectDialogTest, ImportClosesWithoutApplyingAndAnswersTheImportedProject) {
  const int32_t operations = Category("Operations")->GetCategoryId();
  // Three outcomes can be told apart: 0 if the import function never ran, -1 if it ran without a
  // category, and otherwise the id of the category it was offered.
  int32_t offeredCategory = 0;
  auto import = [&](INorvaneDataStore&, const std::shared_ptr<INorvaneCategoryItem>& category) {
    offeredCategory = category ? category->GetCategoryId() : -1;
    // An arbitrary id that the import function claims to have made. The Show call must hand on
    // this very number.
    return 4711;
  };
  const size_t projects = Registry().GetProjectsList().size();
  // The name is left empty on purpose: importing closes the dialog without the name check that
  // stops CreateAndClose.
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    ASSERT_NE(dialog.StdButton(B::NODStdButton_IMPORT), nullptr);
    dialog.StdButton(B::NODStdButton_IMPORT)->click();
  });
  EXPECT_EQ(NorvaneProjectDialog_ShowCreateDialog(CategoryNode("Operations"), Store(), nullptr, import), 4711);
  EXPECT_EQ(offeredCategory, operations);
  EXPECT_EQ(Registry().GetProjectsList().size(), projects);
}

// --- Edit ---

TEST_F(ProjectDialogTest, DeleteIsOfferedOnlyWhenEveryItemAndDependencyIsDeleted) {
  const auto node = ProjectNode(kIdeaProject);
  // Starts as true so that the first expectation, which wants false, fails if the callback never
  // ran. Each later expectation likewise wants the opposite of the value left by the step before.
  bool offered = true;
  auto look = [&](TNorvaneObjectDialog& dialog) {
    offered = dialog.StdButton(B::NODStdButton_DELETE) != nullptr;
    dialog.CloseAbort();
  };
  WhenDialogOpens(look);
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  EXPECT_FALSE(offered);

  // A std::function because the lambda calls itself, which an auto variable could not do.
  // Children() may be null for a node without any, hence the test. The node passed in is not
  // marked itself, so the project stays undeleted.
  std::function<void(INorvanePTNode&)> deleteAll = [&](INorvanePTNode& n) {
    if (TNorvanePTNodeList* children = n.Children()) {
      for (const auto& child : *children) {
        child->GetNodeItem()->SetIsDeleted(true);
        deleteAll(*child);
      }
    }
  };
  deleteAll(*node);
  TNorvanePTDependencyList* dependencies = nullptr;
  // Fills in the pointer passed to it. The dependencies are not reached by the walk over the
  // children and have to be marked separately.
  node->GetDependencies(dependencies);
  for (const auto& d : *dependencies) d->GetDependecyItem()->SetIsDeleted(true);
  WhenDialogOpens(look);
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  EXPECT_TRUE(offered);
  WhenDialogOpens(look);
  // Everything is still marked as deleted here and only the last argument differs, so that
  // argument alone is enough to withhold the button.
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, false);
  EXPECT_FALSE(offered);
}

TEST_F(ProjectDialogTest, APersonWithoutRightsSeesTheProjectReadOnly) {
  const auto node = ProjectNode(kActiveProject);
  const auto outsider = Person("HA");
  // A precondition on the sample data: if this person had rights on the project, the checks below
  // would say nothing about read-only mode.
  ASSERT_FALSE(NorvanePersonDialog_MayEditProject(*outsider, *node->GetProjectItem()));
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    // Without the right to edit, the title reads "PROJECT" and not "EDIT PROJECT", and there is
    // only a way to close the dialog, none to save.
    EXPECT_EQ(dialog.windowTitle(), "PROJECT Sensor Platform 3.0");
    EXPECT_NE(dialog.StdButton(B::NODStdButton_ABORT), nullptr);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
    EXPECT_FALSE(NameEdit(dialog)->isEnabled());
    EXPECT_TRUE(FindNamed<TNorvaneProjectDialogDescriptionElement>(dialog, "ProjectDescription")->Memo->isReadOnly());
    for (const char* element : {"ProjectCategory", "ProjectVisibility", "ProjectStatus", "ProjectManager"}) {
      EXPECT_FALSE(Combo(dialog, element)->isEnabled()) << element;
    }
    EXPECT_FALSE(FindNamed<QWidget>(dialog, "ProjectBillable")->findChild<QCheckBox*>()->isEnabled());
    // Covers the whole dialog, so an element added later that forgets the read-only mode is caught
    // even though the checks above do not name it.
    EXPECT_EQ(test::ChangeableEditorNames(dialog), std::vector<std::string>{});
    test::SaveShotIfAsked(dialog, "project-read-only");
    dialog.CloseAbort();
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), outsider, true);
}

// One status change. From is set on the project before the dialog opens, To is picked in the combo
// box.
struct TStatusCase {
  const char* Name;
  TNorvaneProjectStatus From;
  TNorvaneProjectStatus To;
  const char* Comment;  // the reports' comment; null when none may be recorded
};

class ProjectStatusChangeTest : public ProjectDialogTest, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(ProjectStatusChangeTest, LeavingIdeaRecordsReportsWithTheStatusCommentAndRaisesRecalculation) {
  const TStatusCase& c = GetParam();
  const auto node = ProjectNode(kIdeaProject);
  const auto prj = node->GetProjectItem();
  // Sets the starting point on the object in memory, so a case does not depend on the status the
  // sample gives the project.
  prj->SetPrjStatus(c.From);
  const auto manager = Person("AL");
  SetCurrentUser(manager);
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "EDIT PROJECT Warehouse Automation Study");
    // Works because the combo lists the statuses in the order of their ordinals, so the index is
    // the enum value.
    Combo(dialog, "ProjectStatus")->setCurrentIndex(static_cast<int>(c.To));
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), manager, true);
  EXPECT_EQ(Stored(prj->GetPrjID())->GetPrjStatus(), c.To);
  EXPECT_TRUE(Recalc());
  // All four texts are counted, not just the expected one. For IdeaToDone that means three reports
  // with "Project planned" and none with the others; for ActiveToPaused the null comment makes
  // each expected count zero.
  for (const char* comment : {"Project activated", "Project planned", "Project paused", "Project closed"}) {
    const bool expected = c.Comment && std::string(c.Comment) == comment;
    // The three live activities of the study.
    EXPECT_EQ(StoredReports(prj->GetPrjID(), comment), expected ? 3 : 0) << comment;
  }
}

// The last case does not start from Idea. Its status is saved and recalculation raised as in the
// others, but no report may appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectStatusChangeTest,
    ::testing::Values(TStatusCase{"IdeaToActive", PRJSTATUS_IDEA, PRJSTATUS_ACTIVE, "Project activated"},
                      TStatusCase{"IdeaToOngoing", PRJSTATUS_IDEA, PRJSTATUS_ONGOING, "Project activated"},
                      TStatusCase{"IdeaToDone", PRJSTATUS_IDEA, PRJSTATUS_DONE, "Project planned"},
                      TStatusCase{"IdeaToPaused", PRJSTATUS_IDEA, PRJSTATUS_PAUSED, "Project paused"},
                      TStatusCase{"ActiveToPaused", PRJSTATUS_ACTIVE, PRJSTATUS_PAUSED, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectDialogTest, ActivationMakesScheduledWorkWithoutLiveDependenciesUnscheduledOngoingWork) {
  const auto node = ProjectNode(kActiveProject);
  node->GetProjectItem()->SetPrjStatus(PRJSTATUS_IDEA);
  std::shared_ptr<INorvanePTActNode> loose;
  std::vector<std::shared_ptr<INorvanePTActNode>> linked;
  // The project node must have children, as the loop uses the list unchecked; deeper nodes are
  // entered only after a test for it. Activities themselves are not searched further.
  std::function<void(INorvanePTNode&)> collect = [&](INorvanePTNode& n) {
    for (const auto& child : *n.Children()) {
      // The first activity found becomes the loose one. For each later one emplace_back adds an
      // empty slot, and the assignment fills it.
      if (auto act = std::dynamic_pointer_cast<INorvanePTActNode>(child)) {
        (!loose ? loose : linked.emplace_back()) = act;
      } else if (child->Children()) {
        collect(*child);
      }
    }
  };
  collect(*node);
  ASSERT_TRUE(loose);
  ASSERT_FALSE(linked.empty());
  // The loose activity keeps only deleted dependencies.
  TNorvanePTDependencyList* deps = nullptr;
  // The pointer is set anew by each of the two calls, so the incoming dependencies must be dealt
  // with before the outgoing ones are fetched.
  loose->TargetDependencies(deps);
  for (const auto& d : *deps) d->GetDependecyItem()->SetIsDeleted(true);
  loose->SourceDependencies(deps);
  for (const auto& d : *deps) d->GetDependecyItem()->SetIsDeleted(true);
  auto anyLive = [](const TNorvanePTDependencyList& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& d) { return !d->GetDependecyItem()->GetIsDeleted(); });
  };
  // Whether each of the others still has a live dependency, incoming or outgoing.
  std::vector<bool> stillLinked;
  // This has to come after the loose activity's dependencies were deleted, since a neighbour may
  // have lost its last live one with them. The result is noted per activity and not assumed to be
  // true for all.
  for (const auto& act : linked) {
    act->GetActItem()->SetStatus(ACTSTATUS_NORMAL);
    stillLinked.push_back(anyLive(act->TargetDependenciesList()) || anyLive(act->SourceDependenciesList()));
  }
  // At least one activity must still be linked, or nothing below would show that linked work keeps
  // its normal status.
  ASSERT_NE(std::count(stillLinked.begin(), stillLinked.end(), true), 0);
  loose->GetActItem()->SetStatus(ACTSTATUS_NORMAL);
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    Combo(dialog, "ProjectStatus")->setCurrentIndex(static_cast<int>(PRJSTATUS_ACTIVE));
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  EXPECT_EQ(loose->GetActItem()->GetStatus(), ACTSTATUS_ONGOING);
  // An activity with a live dependency in either direction keeps ACTSTATUS_NORMAL, one without any
  // turns ongoing just like the loose one. Position i in both vectors belongs to the same
  // activity.
  for (size_t i = 0; i < linked.size(); ++i) {
    EXPECT_EQ(linked[i]->GetActItem()->GetStatus(), stillLinked[i] ? ACTSTATUS_NORMAL : ACTSTATUS_ONGOING)
        << linked[i]->GetActItem()->GetActName();
  }
  // The checks above look at the objects in memory. This one makes sure the changed status was
  // saved too.
  EXPECT_EQ(Reader().GetActItem(loose->GetNodeId())->GetStatus(), ACTSTATUS_ONGOING);
}

TEST_F(ProjectDialogTest, TheDescriptionIsCutAt4000Characters) {
  const auto node = ProjectNode(kActiveProject);
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    auto* description = FindNamed<TNorvaneProjectDialogDescriptionElement>(dialog, "ProjectDescription");
    // Pasted at once, then typed at the end of the full memo.
    description->Memo->setPlainText(QString(4100, QLatin1Char('x')));
    // Of the 4100 characters the last 100 are gone at once, not only when the dialog is saved.
    EXPECT_EQ(description->Memo->toPlainText().size(), 4000);
    description->Memo->moveCursor(QTextCursor::End);
    // At the limit, further keys must be dropped and must not push out earlier text: the memo
    // still holds 4000 times x, with neither y nor z.
    QTest::keyClicks(description->Memo, QStringLiteral("yz"));
    EXPECT_EQ(description->Memo->toPlainText(), QString(4000, QLatin1Char('x')));
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  // The node id of a project node is the project's id, so it can be used for the lookup directly.
  EXPECT_EQ(Stored(node->GetNodeId())->GetDescription(), std::string(4000, 'x'));
}

TEST_F(ProjectDialogTest, AnUnchangedProjectSavesWithoutRaisingRecalculation) {
  const auto node = ProjectNode(kActiveProject);
  // Applies without touching any field. ApplyAndClose still succeeds, but the recalculation that a
  // status change raises must stay away.
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) { EXPECT_TRUE(dialog.ApplyAndClose()); });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  EXPECT_FALSE(Recalc());
}

TEST_F(ProjectDialogTest, DeputyTicksMarkEveryoneTheyAllowAndOnlyTheTicksAreStored) {
  const auto node = ProjectNode(kIdeaProject);
  const auto prj = node->GetProjectItem();
  // Starts with no deputies, which is why the dialog first shows the "None (click to add)" button
  // in place of the list.
  prj->SetDeputyAdministrators({});
  const auto berg = Person("SB");
  const auto lindqvist = Person("AL");
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    auto* deputies = FindNamed<TNorvaneProjectDialogDeputyManagerElement>(dialog, "ProjectDeputies");
    QListWidget* list = deputies->ListBox;
    EXPECT_TRUE(deputies->ClickToSelectRect->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(deputies->ClickToSelectRect->text(), "None (click to add)");
    EXPECT_EQ(deputies->TextLabel->text(), "Deputy Project Managers");
    deputies->ClickToSelectRect->click();
    EXPECT_FALSE(deputies->ClickToSelectRect->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(deputies->TextLabel->text(), "Deputy Project Managers (0)");

    // Compares the end of the text because a marked row has a star in front of the name. A miss is
    // reported and answered with the first row, so the callers always have an item to work on.
    auto row = [&](const QString& name) {
      for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().endsWith(name)) return list->item(i);
      }
      ADD_FAILURE() << name.toStdString();
      return list->item(0);
    };
    const QString bergName = "Sofia Berg";
    // The imaginary person is never offered.
    for (int i = 0; i < list->count(); ++i) EXPECT_FALSE(list->item(i)->text().contains("to be hired"));
    row(bergName)->setCheckState(Qt::Checked);
    EXPECT_EQ(row(bergName)->text(), QStringLiteral("\u2B50Sofia Berg"));
    EXPECT_EQ(deputies->TextLabel->text(), "Deputy Project Managers (1)");
    // Ticking a group marks the people it covers without ticking their own rows. The group entries
    // come first, so the count below starts at row 3.
    list->item(2)->setCheckState(Qt::Checked);  // All Regular Developers
    int marked = 0;
    for (int i = 3; i < list->count(); ++i) marked += list->item(i)->text().startsWith(QStringLiteral("\u2B50"));
    EXPECT_GT(marked, 5);
    // The label counts marked people, not ticks: two rows are ticked at this point, but the number
    // is that of all starred names.
    EXPECT_EQ(deputies->TextLabel->text(), QStringLiteral("Deputy Project Managers (%1)").arg(marked));
    list->item(2)->setCheckState(Qt::Unchecked);
    // Removing the group tick takes the star only from those it alone had marked. Sofia Berg keeps
    // hers through her own tick, so the count falls back to 1.
    EXPECT_EQ(row(bergName)->text(), QStringLiteral("\u2B50Sofia Berg"));
    EXPECT_EQ(row("Anna Lindqvist")->text(), "Anna Lindqvist");
    EXPECT_EQ(deputies->TextLabel->text(), "Deputy Project Managers (1)");
    list->item(0)->setCheckState(Qt::Checked);  // All Managers
    EXPECT_TRUE(row("Anna Lindqvist")->text().startsWith(QStringLiteral("\u2B50")));
    test::SaveShotIfAsked(dialog, "project-edit-deputies");
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  // Anna Lindqvist was marked through the managers' group but is not in the list. The group itself
  // is stored as -1, followed by the one person ticked directly.
  EXPECT_EQ(prj->GetDeputyAdministrators(), (std::vector<int32_t>{-1, berg->GetPersonID()}));
  EXPECT_EQ(Stored(prj->GetPrjID())->GetDeputyAdministrators(), (std::vector<int32_t>{-1, berg->GetPersonID()}));

  // Opening again shows the list with the stored ticks; untouched, nothing is added.
  prj->SetDeputyAdministrators({});
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    FindNamed<TNorvaneProjectDialogDeputyManagerElement>(dialog, "ProjectDeputies")->ClickToSelectRect->click();
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  EXPECT_TRUE(prj->GetDeputyAdministrators().empty());
}

TEST_F(ProjectDialogTest, CategoriesAreOfferedInSortOrderWithTheProjectsOwnSelected) {
  const auto node = ProjectNode(kActiveProject);
  const auto categories = Registry().GetCategoryList();
  // Reverse the sort order of the registry's list.
  for (size_t i = 0; i < categories.size(); ++i) categories[i]->SetSortOrder(static_cast<int32_t>(100 - i));
  std::vector<QString> expected;
  // The first of the list has sort order 100, the second 99 and so on, so the last has the lowest
  // number and must be offered first. Walking the list backwards gives that order.
  for (auto it = categories.rbegin(); it != categories.rend(); ++it) {
    expected.push_back(QString::fromStdString((*it)->GetCategoryName()));
  }
  const int32_t own = node->GetProjectItem()->GetCategory();
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    QComboBox* combo = Combo(dialog, "ProjectCategory");
    EXPECT_EQ(Entries(*combo), expected);
    // The entry's data is the category id, which identifies the selection independently of its
    // text and position.
    EXPECT_EQ(combo->currentData().toInt(), own);
    dialog.CloseAbort();
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
}

TEST_F(ProjectDialogTest, WithoutBillingTheDialogHasNoBillableBoxAndKeepsTheFlag) {
  SystemConfigValue(NSCV_UseBillable).ValueAsBoolean = false;
  const auto node = ProjectNode(kActiveProject);
  // The flag is set to true because a dialog that wrote back a default for the missing box would
  // most likely clear it.
  node->GetProjectItem()->SetBillable(true);
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(FindNamed<QWidget>(dialog, "ProjectBillable"), nullptr);
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneProjectDialog_ShowEditDialog(node, Store(), nullptr, true);
  EXPECT_TRUE(node->GetProjectItem()->GetBillable());
  // The setting is put back because other tests expect the billable box; the read-only test, for
  // one, uses it without checking that it exists.
  SystemConfigValue(NSCV_UseBillable).ValueAsBoolean = true;
}

// --- Clone ---

TEST_F(ProjectDialogTest, CloneProposesTheSourcesCategoryAndSettingsWithAnEmptyNameAndTheUserAsManager) {
  const auto node = ProjectNode(kActiveProject);
  const auto source = node->GetProjectItem();
  // These three values differ from what a newly created project gets (visible to everyone, not
  // billable, Idea). A clone that fell back to the defaults would therefore be noticed.
  source->SetVisibility(PRJVISIBILITY_NEEDTOKNOW);
  source->SetBillable(true);
  source->SetPrjStatus(PRJSTATUS_ACTIVE);
  const auto cloner = Person("DU");
  QString title;
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    title = dialog.windowTitle();
    // No template export to hand the project to: no Export button.
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_EXPORT), nullptr);
    // Status and deputies cannot be chosen while cloning. The checks at the end show what happens
    // to them: the deputies are copied from the source, the status starts over.
    EXPECT_EQ(FindNamed<QWidget>(dialog, "ProjectStatus"), nullptr);
    EXPECT_EQ(FindNamed<QWidget>(dialog, "ProjectDeputies"), nullptr);
    EXPECT_NE(FindNamed<QWidget>(dialog, "CloneHelp"), nullptr);
    EXPECT_TRUE(NameEdit(dialog)->text().isEmpty());
    EXPECT_EQ(Combo(dialog, "ProjectCategory")->currentData().toInt(), source->GetCategory());
    EXPECT_EQ(Combo(dialog, "ProjectVisibility")->currentText(), "Need to know");
    EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*Combo(dialog, "ProjectManager")), cloner->GetPersonID());
    EXPECT_FALSE(dialog.CreateAndClose());
    NameEdit(dialog)->setText("Sensor Platform 3.1");
    test::SaveShotIfAsked(dialog, "project-clone");
    EXPECT_TRUE(dialog.CreateAndClose());
  });
  const int32_t id = NorvaneProjectDialog_ShowCloneDialog(node, Store(), cloner);
  EXPECT_EQ(title, "CLONE PROJECT Sensor Platform 3.0");
  ASSERT_GT(id, 0);
  const auto clone = Stored(id);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetPrjName(), "Sensor Platform 3.1");
  EXPECT_EQ(clone->GetCategory(), source->GetCategory());
  EXPECT_EQ(clone->GetDescription(), source->GetDescription());
  EXPECT_EQ(clone->GetVisibility(), PRJVISIBILITY_NEEDTOKNOW);
  EXPECT_TRUE(clone->GetBillable());
  EXPECT_EQ(clone->GetDeputyAdministrators(), source->GetDeputyAdministrators());
  EXPECT_EQ(clone->GetAdministrator(), cloner->GetPersonID());
  // The source is active, but its clone begins as an idea, like any project made with the create
  // dialog.
  EXPECT_EQ(clone->GetPrjStatus(), PRJSTATUS_IDEA);
}

TEST_F(ProjectDialogTest, CloneOffersExportOnlyWhereATemplateExportReceivesIt) {
  const auto node = ProjectNode(kActiveProject);
  bool offered = false;
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    offered = dialog.StdButton(B::NODStdButton_EXPORT) != nullptr;
    // Closes through Qt's own reject and not through CloseAbort. The answer must be 0 on this way
    // out as well.
    dialog.reject();
  });
  // An export function that does nothing is enough, since its mere presence decides whether the
  // button is offered.
  const int32_t id = NorvaneProjectDialog_ShowCloneDialog(node, Store(), Person("DU"),
                                                          [](INorvaneDataStore&, const std::shared_ptr<INorvaneProjectsItem>&) {});
  EXPECT_TRUE(offered);
  EXPECT_EQ(id, 0);
}

TEST_F(ProjectDialogTest, TheCloneHelpEndsAboveTheButtonsInPlainParagraphsUnderABoldTitle) {
  const auto node = ProjectNode(kActiveProject);
  // The billable box takes up room in the dialog, so the help has to fit both with it and without
  // it.
  for (const bool billable : {true, false}) {
    SCOPED_TRACE(billable ? "with the billable box" : "without the billable box");
    SystemConfigValue(NSCV_UseBillable).ValueAsBoolean = billable;
    // Proves that the callback ran. Otherwise the expectations on the layout could be skipped
    // unnoticed.
    bool seen = false;
    WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
      seen = true;
      // Layout changes are posted as events. Delivering them now brings the geometry up to date
      // before it is measured.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      auto* help = FindNamed<TNorvaneObjectDialogHtmlInfoElement>(dialog, "CloneHelp");
      ASSERT_NE(help, nullptr);
      // Translates the text box into the dialog's coordinates, so that its bottom edge can be
      // compared with the top of the button panel.
      const QRect box(help->InfoText->mapTo(&dialog, QPoint(0, 0)), help->InfoText->size());
      EXPECT_LT(box.bottom(), dialog.BottomPanel()->geometry().top()) << "the help runs behind the buttons";
      EXPECT_FALSE(dialog.Layout()->verticalScrollBar()->isVisible());
      EXPECT_FALSE(help->InfoText->verticalScrollBar()->isVisible()) << "the help's text does not fit its box";
      int paragraphs = 0;
      for (QLabel* label : help->Contents()->findChildren<QLabel*>()) {
        // The labels hold HTML, so the markup is stripped before their beginnings are compared.
        const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        if (text.startsWith(QStringLiteral("About Cloning Projects"))) {
          EXPECT_EQ(label->font().weight(), QFont::Bold);
        } else if (text.startsWith(QStringLiteral("Cloning a project")) || text.startsWith(QStringLiteral("Exporting"))) {
          ++paragraphs;
          EXPECT_EQ(label->font().weight(), QFont::Normal) << text.toStdString();
        }
      }
      // Without this count the weight checks would pass without having run if no label started
      // with the expected words.
      EXPECT_EQ(paragraphs, 2);
      test::SaveShotIfAsked(dialog, billable ? "project-clone-help" : "project-clone-help-unbilled");
      dialog.CloseAbort();
    });
    EXPECT_EQ(NorvaneProjectDialog_ShowCloneDialog(node, Store(), nullptr), 0);
    EXPECT_TRUE(seen);
  }
  SystemConfigValue(NSCV_UseBillable).ValueAsBoolean = true;
}

TEST_F(ProjectDialogTest, CloneExportHandsTheSourceToTheTemplateExportAndMakesNoProject) {
  const auto node = ProjectNode(kActiveProject);
  std::shared_ptr<INorvaneProjectsItem> exported;
  const size_t projects = Registry().GetProjectsList().size();
  // No name is entered: like the import, the export closes the dialog without asking for one.
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) { dialog.StdButton(B::NODStdButton_EXPORT)->click(); });
  EXPECT_EQ(NorvaneProjectDialog_ShowCloneDialog(
                node, Store(), nullptr,
                [&](INorvaneDataStore&, const std::shared_ptr<INorvaneProjectsItem>& p) { exported = p; }),
            0);
  // Compares pointers, so the export must receive the source project object itself and not a copy.
  EXPECT_EQ(exported, node->GetProjectItem());
  EXPECT_EQ(Registry().GetProjectsList().size(), projects);
}

// --- Category deletion ---

TEST_F(ProjectDialogTest, DeletingACategoryMovesItsProjectsToTheChosenOneAndRemovesIt) {
  const auto doomed = Category("Product development");
  const auto target = Category("Operations");
  // The ids are collected before the deletion, because afterwards the projects can no longer be
  // found by their old category.
  std::vector<int32_t> moved;
  for (const auto& p : Registry().GetProjectsList()) {
    if (p->GetCategory() == doomed->GetCategoryId()) moved.push_back(p->GetPrjID());
  }
  // With at least two projects the test shows that all of them are moved, not just the first.
  ASSERT_GE(moved.size(), 2u);
  // The answer has to be ready before the dialog runs, as the delete button asks for confirmation
  // while the dialog is still open.
  messages_->Answer(TQuillonMessageButton::Yes);
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "DELETE CATEGORY Product development");
    QComboBox* combo = Combo(dialog, "ProjectCategory");
    // The category being deleted must not be offered as a target. The next check makes sure that
    // it is the only one left out.
    EXPECT_EQ(combo->findData(doomed->GetCategoryId()), -1);
    EXPECT_EQ(combo->count(), static_cast<int>(Registry().GetCategoryList().size()) - 1);
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(combo->findData(target->GetCategoryId()));
    test::SaveShotIfAsked(dialog, "category-delete");
    dialog.StdButton(B::NODStdButton_DELETE)->click();
  });
  NorvaneProjectDialog_ShowDeleteCategoryDialog(doomed, Store());
  EXPECT_EQ(messages_->Shown().at(0).Text, "Permanently delete?");
  EXPECT_TRUE(doomed->GetIsDeleted());
  // The move is checked on the stored projects, and the check after it shows that the category is
  // gone from the reader's registry, while the object in memory is merely marked as deleted.
  for (int32_t id : moved) EXPECT_EQ(Stored(id)->GetCategory(), target->GetCategoryId());
  EXPECT_EQ(reader_->Registry->GetCategoryItem(doomed->GetCategoryId()), nullptr);
}

TEST_F(ProjectDialogTest, TheLastCategoryCannotBeDeleted) {
  const auto categories = Registry().GetCategoryList();
  // Starts at 1, so the first category is the only live one and no target remains for its
  // projects.
  for (size_t i = 1; i < categories.size(); ++i) categories[i]->SetIsDeleted(true);
  // Yes is prepared so that the category's survival cannot be put down to a declined confirmation.
  messages_->Answer(TQuillonMessageButton::Yes);
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(Combo(dialog, "ProjectCategory")->count(), 0);
    dialog.StdButton(B::NODStdButton_DELETE)->click();
  });
  NorvaneProjectDialog_ShowDeleteCategoryDialog(categories[0], Store());
  EXPECT_FALSE(categories[0]->GetIsDeleted());
}

}  // namespace
}  // namespace quillon
