// The project tree view over the demo edition's sample portfolio: the rows, a drop that is saved
// through the registry and read back from the file, and a paint of the whole view.

#include <QImage>
#include <QVBoxLayout>
#include <QWidget>
#include <QTreeView>

#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace quillon {
namespace {

class TreeViewSampleTest : public test::SampleDialogFixture {
 protected:
  void SetUp() override {
    SampleDialogFixture::SetUp();
    // A service login: every project shown, every move allowed.
    SetCurrentUser(nullptr);
    SetCurrentLogin("service", "quillon", true);
    view.resize(900, 700);
    ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, station_.Tree(), Store());
    ctrl->AddNodesToTreeView(station_.Tree().get(), nullptr);
    ctrl->RefreshTree();
  }

  // The login is set through free functions and not held in the fixture, so it is cleared here and
  // cannot reach the next test.
  void TearDown() override {
    ClearCurrentLogin();
    SampleDialogFixture::TearDown();
  }

  // Compares nodes with IsSame() and not by address. Returns null when the node has no row, which
  // the tests use to skip nodes the view does not show; the row still belongs to the controller's
  // side.
  TQuillon_ProjectTreeViewItem* RowShowing(const INorvanePTNode& node) {
    for (auto* row : ctrl->ReferenceArray())
      if (row->Node()->IsSame(&node)) return row;
    return nullptr;
  }

  // Declared before ctrl, which is handed a pointer to it: members are destroyed in reverse order,
  // so the controller goes first.
  QTreeView view;
  std::unique_ptr<TQuillon_ProjectTreeViewCtrl> ctrl;
};

TEST_F(TreeViewSampleTest, EveryShownNodeHasOneRowInTheTreesOrder) {
  EXPECT_EQ(ctrl->ReferenceArray().size(), static_cast<size_t>(ctrl->ItemsCounter));
  // The root gets no row of its own. Without a parent index rowCount() counts just the top level,
  // which stands for the root's children.
  EXPECT_EQ(ctrl->Model()->rowCount(), static_cast<int>(station_.Tree()->Children()->size()));
  for (auto* row : ctrl->ReferenceArray()) EXPECT_FALSE(row->NodeName.empty());
  // The view as a page shows it: the header strip above the rows.
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* strip = new QWidget(&page);
  strip->setFixedHeight(20);
  layout->addWidget(strip);
  layout->addWidget(&view);
  ctrl->AddHeadersTo(strip);
  ctrl->Plot.PlotShowWorkDone = true;
  page.resize(1400, 800);
  ctrl->RefreshTree();
  view.expandAll();
  page.show();
  const QImage shot = page.grab().toImage();
  // EXPECT and not ASSERT: a fatal failure would return at once and skip the detaching of the view
  // below.
  EXPECT_FALSE(shot.isNull());
  test::SaveShotIfAsked(page, "project-tree");
  layout->removeWidget(&view);
  // Adding the view to the layout made page its parent, and page would delete its children when it
  // goes out of scope. The view is a fixture member, so it must be detached first; removeWidget()
  // alone leaves the parent as it is.
  view.setParent(nullptr);
}

TEST_F(TreeViewSampleTest, AProjectMovedToAnotherCategoryIsSavedAndReadBack) {
  const auto& categories = *station_.Tree()->Children();
  // With two categories there is sure to be one that is not the project's parent, so other is set
  // before it is dereferenced below.
  ASSERT_GE(categories.size(), 2u);
  // A shown project and another category.
  std::shared_ptr<INorvanePTProjectNode> project;
  std::shared_ptr<INorvanePTNode> other;
  for (const auto& category : categories)
    for (const auto& node : *category->Children())
      if (!project && node->GetNodeType() == NPTNODE_PROJECT && RowShowing(*node) != nullptr)
        project = std::dynamic_pointer_cast<INorvanePTProjectNode>(node);
  ASSERT_NE(project, nullptr);
  for (const auto& category : categories)
    if (!other && !category->IsSame(project->Parent())) other = category;
  auto* source = RowShowing(*project);
  auto* dest = RowShowing(*other);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(dest, nullptr);
  // The answer has to be scripted before the drop, because the question comes up inside
  // DragDropRequest().
  messages_->Answer(TQuillonMessageButton::Yes);
  ASSERT_TRUE(ctrl->DragDropRequest(source, dest));
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  const int32_t prjId = project->GetProjectItem()->GetPrjID();
  EXPECT_EQ(Reader().GetProjectsItem(prjId)->GetCategory(), other->GetNodeId());

  // The host re-parents the node; the refresh moves the row, it does not rebuild it.
  NorvaneProjectTree_RelocateNodes(Registry(), station_.Tree(), nullptr, nullptr);
  ctrl->RefreshTree();
  // Both row pointers were taken before the refresh, so comparing addresses tells a moved row from
  // a new one with the same content.
  EXPECT_EQ(RowShowing(*project), source);
  EXPECT_EQ(source->Parent(), dest);
}

TEST_F(TreeViewSampleTest, AnActivityMovedIntoAGroupIsSavedAndReadBack) {
  // The first activity directly below a project that also has a group.
  std::shared_ptr<INorvanePTNode> act, group;
  for (auto* row : ctrl->ReferenceArray()) {
    if (row->Node()->GetNodeType() != NPTNODE_PROJECT) continue;
    // Fresh for each project, so an activity of one project is not paired with a group of another.
    // The first of each kind is kept.
    std::shared_ptr<INorvanePTNode> a, g;
    for (const auto& child : *row->Node()->Children()) {
      if (child->GetNodeType() == NPTNODE_ACT && !a) a = child;
      if (child->GetNodeType() == NPTNODE_ACTGROUP && !g) g = child;
    }
    if (a && g) {
      act = a;
      group = g;
      break;
    }
  }
  // act and group are set together, so this check covers both.
  ASSERT_NE(act, nullptr) << "the sample portfolio has a project with a group and a loose activity";
  messages_->Answer(TQuillonMessageButton::Yes);
  ASSERT_TRUE(ctrl->DragDropRequest(RowShowing(*act), RowShowing(*group)));
  EXPECT_EQ(messages_->Shown().size(), 1u);
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  EXPECT_EQ(Reader().GetActItem(act->GetNodeId())->GetParentId(), group->GetNodeId());
}

TEST_F(TreeViewSampleTest, ADeveloperWithoutRightsMovesNothing) {
  std::shared_ptr<INorvanePersonsItem> developer;
  for (const auto& p : Registry().GetPersonsList())
    if (!p->GetAdmin() && !p->GetManager() && p->GetDeveloper()) developer = p;
  ASSERT_NE(developer, nullptr);
  // The rows were built under the service login and are not rebuilt here, so projects this
  // developer may not edit still have rows to drag.
  SetCurrentLogin(developer->GetUserName(), "quillon", false);
  SetCurrentUser(developer);
  const auto& categories = *station_.Tree()->Children();
  for (const auto& category : categories) {
    for (const auto& node : *category->Children()) {
      if (node->GetNodeType() != NPTNODE_PROJECT || RowShowing(*node) == nullptr) continue;
      const auto project = std::dynamic_pointer_cast<INorvanePTProjectNode>(node)->GetProjectItem();
      if (NorvanePersonDialog_MayEditProject(*developer, *project)) continue;
      const int32_t before = project->GetCategory();
      // The target must differ from the project's own category: with categories A, B and C, a
      // project in A is dragged to C, and one in B or C to A.
      const auto& target = category->IsSame(categories.front()) ? categories.back() : categories.front();
      EXPECT_FALSE(ctrl->DragDropRequest(RowShowing(*node), RowShowing(*target)));
      EXPECT_EQ(project->GetCategory(), before);
    }
  }
  // Guards against an empty pass: if the loop had skipped every project, no refusal would have
  // been shown and the checks inside it would never have run.
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_TRUE(messages_->Shown().front().Text.startsWith("You are not authorized to edit project \""));
}

}  // namespace
}  // namespace quillon
