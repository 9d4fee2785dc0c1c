/*
 * Runs drag and drop requests against a small plan and checks the answer, the message shown and
 * the parents stored in the items afterwards. Each case names a user, a source row, a target row
 * and the button pressed in the confirmation. The fixture builds the plan, then the test fills the
 * tree, logs the user in, queues the answer and sends the request. That order matters, because the
 * rows are looked up by name in the filled tree and the request reads both the login and the
 * queued answer.
 */
#include "views/tree/TreeViewTestSupport.h"

namespace quillon::treeviewtest {
namespace {

// Who drops: the project's manager (Anna), an administrator, a deputy listed on the project, a
// plain developer, or a service login without a person.
enum class TDropper : uint8_t { Manager, Admin, Deputy, Outsider, Service };

// Empty strings carry meaning here. An empty Message demands that no message appears, and Kind is
// then not compared. An empty Change demands that all parents stay as they were.
struct TDropCase {
  const char* Name;
  TDropper Dropper;
  const char* Source;  // the name of the dragged row
  const char* Dest;    // the name of the target row
  // The button given to the confirmation; cases that end in an error or in silence never depend on
  // it.
  TQuillonMessageButton Answer;
  bool Result;
  const char* Message;  // "" when nothing is shown
  TQuillonMessageKind Kind;
  const char* Change;  // what the row items show afterwards (see Changes)
};

// TreeViewTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base class.
class DragDropTest : public TreeViewTest, public ::testing::WithParamInterface<TDropCase> {
 protected:
  // Design lies directly in the project and Build lies in G1, so both directions of a move can be
  // tried. Beta and its group BG serve as targets in a foreign project. The groups have to be
  // added in this order, because G1a needs the id of G1 and the expected strings contain the ids
  // as numbers.
  DragDropTest() {
    services = plan->AddCategory({.Name = "Services", .SortOrder = 2});
    beta = plan->AddProject({.Name = "Beta", .Category = category->GetCategoryId(), .Administrator = anna->GetPersonID()});
    g1 = plan->AddGroup({.Project = Prj(), .Name = "G1"});
    g1a = plan->AddGroup({.Project = Prj(), .Parent = g1->GetActGrpId(), .Name = "G1a"});
    g2 = plan->AddGroup({.Project = Prj(), .Name = "G2"});
    betaGroup = plan->AddGroup({.Project = beta->GetPrjID(), .Name = "BG"});
    design = plan->AddAct({.Project = Prj(), .Name = "Design"});
    build = plan->AddAct({.Project = Prj(), .Group = g1->GetActGrpId(), .Name = "Build"});
    plan->AddMilestone({.Project = Prj(), .Name = "Launch"});
  }

  // The project's category, the groups' and activities' parents, as one line.
  std::string Changes() const {
    // A parent id of 0 means the project root. Before any drop the line reads "Alpha@1 G1@0 G1a@1
    // Design@0 Build@1".
    return "Alpha@" + std::to_string(project->GetCategory()) + " G1@" + std::to_string(g1->GetParentId()) + " G1a@" +
           std::to_string(g1a->GetParentId()) + " Design@" + std::to_string(design->GetParentId()) + " Build@" +
           std::to_string(build->GetParentId());
  }

  // Returns the first row with that name, or null. Names used in the cases have to be unique in
  // the tree, or a case may drag the wrong row.
  TQuillon_ProjectTreeViewItem* Named(const std::string& name) {
    for (auto* row : ctrl->ReferenceArray())
      if (row->NodeName == name) return row;
    return nullptr;
  }

  // Creates the person only when a case needs one, and after the tree was filled.
  void LogIn(TDropper dropper) {
    switch (dropper) {
      case TDropper::Manager: SetCurrentUser(anna); break;
      case TDropper::Admin: SetCurrentUser(plan->AddPerson({.Initials = "AD", .FirstName = "Ada", .LastName = "Admin", .Admin = true})); break;
      case TDropper::Deputy: {
        // A deputy needs the entry in the project's list below; the person is also marked as a
        // manager.
        auto deputy = plan->AddPerson({.Initials = "DE", .FirstName = "Dora", .LastName = "Deputy", .Manager = true});
        project->SetDeputyAdministrators({deputy->GetPersonID()});
        SetCurrentUser(deputy);
        break;
      }
      case TDropper::Outsider: SetCurrentUser(plan->AddPerson({.Initials = "OU", .FirstName = "Otto", .LastName = "Out"})); break;
      case TDropper::Service:
        // Clears the person first, so that the login stands alone and no rights can come from a
        // person.
        SetCurrentUser(nullptr);
        SetCurrentLogin("service", "quillon", true);
        break;
    }
  }

  std::shared_ptr<TNorvaneCategoryItem> services;
  std::shared_ptr<TNorvaneProjectsItem> beta;
  std::shared_ptr<TNorvaneActGroupsItem> g1, g1a, g2, betaGroup;
  std::shared_ptr<TNorvaneActItem> design, build;
};

TEST_P(DragDropTest, DecidesChecksConfirmsAndChangesTheRowItems) {
  const auto& c = GetParam();
  Populate();
  LogIn(c.Dropper);
  // Ids: Products 1, Services 2; groups G1 1, G1a 2, G2 3.
  const std::string before = Changes();
  // The confirmation is answered inside DragDropRequest, so the button has to be queued
  // beforehand.
  messages->Answer(c.Answer);
  auto* source = Named(c.Source);
  auto* dest = Named(c.Dest);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(dest, nullptr);
  EXPECT_EQ(ctrl->DragDropRequest(source, dest), c.Result);
  if (*c.Message == 0) {
    EXPECT_TRUE(messages->Shown().empty());
  } else {
    // Exactly one message: a refused drop must not ask for confirmation first, and a confirmed one
    // must not report anything more.
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown().front().Text.toStdString(), c.Message);
    EXPECT_EQ(messages->Shown().front().Kind, c.Kind);
  }
  // Compared for refused drops as well, so a request that returns false but has already changed a
  // parent fails.
  EXPECT_EQ(Changes(), *c.Change == 0 ? before : std::string(c.Change));
}

constexpr auto kError = TQuillonMessageKind::Error;
constexpr auto kAsk = TQuillonMessageKind::Confirmation;
constexpr auto kYes = TQuillonMessageButton::Yes;
constexpr auto kNo = TQuillonMessageButton::No;

// The cases also fix the order of the checks. An outsider dropping Design on a milestone gets the
// rights error, not the one about the target. A drop on the present parent returns false without a
// message. A deputy may move the project but not an activity in it, while the service login may
// move the activity. Moving G1 under G2 changes only G1@0 to G1@3; G1a keeps parent 1 and travels
// along with its group.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragDropTest,
    ::testing::Values(
        TDropCase{"CategoryCannotMove", TDropper::Manager, "Products", "Services", kYes, false, "Categories can not be moved.", kError, ""},
        TDropCase{"ProjectOnItsOwnCategoryIsANoOp", TDropper::Manager, "Alpha", "Products", kYes, false, "", kError, ""},
        TDropCase{"ProjectOnAGroup", TDropper::Manager, "Alpha", "BG", kYes, false, "Projects can only be moved to another Category.", kError, ""},
        TDropCase{"ProjectOnAProject", TDropper::Manager, "Alpha", "Beta", kYes, false, "Projects can only be moved to another Category.", kError, ""},
        TDropCase{"ProjectToAnotherCategoryYes", TDropper::Manager, "Alpha", "Services", kYes, true,
                  "Do you want to move project \"Alpha\" to Category \"Services\"?", kAsk, "Alpha@2 G1@0 G1a@1 Design@0 Build@1"},
        TDropCase{"ProjectToAnotherCategoryNo", TDropper::Manager, "Alpha", "Services", kNo, false,
                  "Do you want to move project \"Alpha\" to Category \"Services\"?", kAsk, ""},
        TDropCase{"GroupOnItself", TDropper::Manager, "G1", "G1", kYes, false, "A group can not be moved into a child group of itself.", kError, ""},
        TDropCase{"GroupOnItsChild", TDropper::Manager, "G1", "G1a", kYes, false, "A group can not be moved into a child group of itself.", kError, ""},
        TDropCase{"GroupOnASibling", TDropper::Manager, "G1", "G2", kYes, true, "Do you want to move \"G1\" to group \"G2\" ?", kAsk,
                  "Alpha@1 G1@3 G1a@1 Design@0 Build@1"},
        TDropCase{"ActivityAlreadyInThatGroup", TDropper::Manager, "Build", "G1", kYes, false, "", kError, ""},
        TDropCase{"ActivityOnAnotherProjectsGroup", TDropper::Manager, "Design", "BG", kYes, false, "Item can not be moved to another project.", kError, ""},
        TDropCase{"ActivityOnAnotherProject", TDropper::Manager, "Design", "Beta", kYes, false, "Item can not be moved to another project.", kError, ""},
        TDropCase{"ActivityAlreadyAtTheRoot", TDropper::Manager, "Design", "Alpha", kYes, false, "", kError, ""},
        TDropCase{"ActivityToTheProjectRoot", TDropper::Manager, "Build", "Alpha", kYes, true, "Do you want to move \"Build\" to project root?", kAsk,
                  "Alpha@1 G1@0 G1a@1 Design@0 Build@0"},
        TDropCase{"ActivityToTheProjectRootNo", TDropper::Manager, "Build", "Alpha", kNo, false, "Do you want to move \"Build\" to project root?", kAsk, ""},
        TDropCase{"ActivityOnAMilestone", TDropper::Manager, "Design", "Launch", kYes, false,
                  "Item can only be moved to another group, or to project root.", kError, ""},
        TDropCase{"OutsiderMovesAProject", TDropper::Outsider, "Alpha", "Services", kYes, false, "You are not authorized to edit project \"Alpha\".", kError, ""},
        TDropCase{"OutsiderMovesAnActivity", TDropper::Outsider, "Design", "G2", kYes, false, "You are not authorized to edit project \"Alpha\".", kError, ""},
        TDropCase{"OutsiderSeesTheRightsErrorFirst", TDropper::Outsider, "Design", "Launch", kYes, false,
                  "You are not authorized to edit project \"Alpha\".", kError, ""},
        TDropCase{"AdminMovesAnActivity", TDropper::Admin, "Design", "G2", kYes, true, "Do you want to move \"Design\" to group \"G2\" ?", kAsk,
                  "Alpha@1 G1@0 G1a@1 Design@3 Build@1"},
        TDropCase{"DeputyMovesAProject", TDropper::Deputy, "Alpha", "Services", kYes, true,
                  "Do you want to move project \"Alpha\" to Category \"Services\"?", kAsk, "Alpha@2 G1@0 G1a@1 Design@0 Build@1"},
        TDropCase{"DeputyMayNotMoveAnActivity", TDropper::Deputy, "Design", "G2", kYes, false,
                  "You are not authorized to edit project \"Alpha\".", kError, ""},
        TDropCase{"ServiceLoginMovesAnActivity", TDropper::Service, "Design", "G2", kYes, true,
                  "Do you want to move \"Design\" to group \"G2\" ?", kAsk, "Alpha@1 G1@0 G1a@1 Design@3 Build@1"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::treeviewtest
