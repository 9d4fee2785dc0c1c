/*
 * Sets up a logged-in, fixed-time planning environment for tests and makes the rows they work on.
 * The constructor puts one person and one category into the registry, and the row makers draw on
 * both. Rows made here reach a Reader only after Save has written them to the database. The
 * project tree is built on first use by ProjectNode and replaced only by RebuildTree.
 */
#include "scheduling/support/ProjectActionsStation.h"

#include <stdexcept>

#include "core/accounts/NorvaneCurrentUser.h"

namespace quillon::test {

ProjectActionsStation::ProjectActionsStation(db::Dialect dialect)
    : database_(dialect),
      station_(std::make_unique<RegistryTestWorkstation>(database_.Params(), RegistryTestWorkstation::TSchema::Create)) {
  // TDateTime counts in days, so 46000 + 0.5 = 46000.5 is noon.
  SetClock(std::make_shared<FixedClock>(kProjectActionsToday + 0.5));
  if (!Registry().UpdateFromStorage(false)) throw std::runtime_error("the new registry cannot be read");
  person_ = Registry().NewPersonsItem("QA");
  categoryId_ = Registry().NewCategoryItem("Roads")->GetCategoryId();
  SetCurrentLogin("qa", "", false);
  SetCurrentUser(person_);
}

ProjectActionsStation::~ProjectActionsStation() {
  // Login and clock are held outside this object and would outlive it; station_ still exists while
  // this body runs.
  ClearCurrentLogin();
  SetClock(nullptr);
}

std::shared_ptr<INorvaneProjectsItem> ProjectActionsStation::NewProject(const std::string& Name) const {
  auto project = Registry().NewProjectsItem(person_);
  project->SetPrjName(Name);
  project->SetCategory(categoryId_);
  project->SetAdministrator(person_->GetPersonID());
  return project;
}

std::shared_ptr<INorvaneActItem> ProjectActionsStation::NewAct(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                               const std::string& Name,
                                                               const std::shared_ptr<INorvaneActGroupsItem>& Group) const {
  auto act = Registry().NewActItem(Project, Name, person_, Registry().GetWorkTypeItem(WorkTypeId()), Group);
  if (!act) throw std::runtime_error("no activity made: " + Name);
  return act;
}

void ProjectActionsStation::RebuildTree() {
  tree_ = TNorvaneProjectTree::Create(RegistryPtr());
  tree_->BuildFullTree();
}

std::shared_ptr<INorvanePTProjectNode> ProjectActionsStation::ProjectNode(int32_t PrjId) {
  // An existing tree is searched as it stands, without a rebuild.
  if (!tree_) RebuildTree();
  std::shared_ptr<INorvanePTNode> found;
  if (!NorvaneProjectTree_Find(PrjId, NPTNODE_PROJECT, tree_.get(), found)) return nullptr;
  return std::dynamic_pointer_cast<INorvanePTProjectNode>(found);
}

bool ProjectActionsStation::Save() const {
  const bool saved = Registry().SaveToStorageBlocking();
  // The wait also follows a failed save; the result was taken beforehand.
  station_->WaitForBackgroundWork();
  return saved;
}

std::unique_ptr<RegistryTestWorkstation> ProjectActionsStation::Reader() const {
  // Existing opens the schema already there instead of creating one.
  auto reader = std::make_unique<RegistryTestWorkstation>(database_.Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  if (!reader->Registry->UpdateFromStorage(false)) throw std::runtime_error("the second registry cannot read");
  return reader;
}

}  // namespace quillon::test
