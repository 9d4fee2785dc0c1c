#pragma once

// A workstation for the project-action tests: a registry over a real database (an SQLite file in a
// temporary folder, or a throw-away PostgreSQL database), one person logged in, one category, the
// clock standing on a fixed day, and a project tree built over the registry on request. A second
// workstation over the same database reads back what the first one saved.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/db/Connection.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon::test {

// Tuesday 2025-12-09, the day the reports are dated.
inline constexpr TDateTime kProjectActionsToday = 46000;

class ProjectActionsStation {
 public:
  // Creates the schema, reads the (seeded) registry, logs in the person "QA" (not a service login)
  // and stops the clock at noon of kProjectActionsToday. Throws when the database cannot be used.
  explicit ProjectActionsStation(db::Dialect dialect);
  // Logs out and gives the clock back.
  ~ProjectActionsStation();
  ProjectActionsStation(const ProjectActionsStation&) = delete;
  ProjectActionsStation& operator=(const ProjectActionsStation&) = delete;

  TNorvaneDataRegistry& Registry() const { return *station_->Registry; }
  const std::shared_ptr<TNorvaneDataRegistry>& RegistryPtr() const { return station_->Registry; }
  const RegistryTestWorkstation& Station() const { return *station_; }
  const std::shared_ptr<INorvanePersonsItem>& Person() const { return person_; }
  int32_t WorkTypeId() const { return 1; }

  // A new project of the category, administered by Person().
  std::shared_ptr<INorvaneProjectsItem> NewProject(const std::string& Name) const;
  // A new activity of Person() with the first work type.
  std::shared_ptr<INorvaneActItem> NewAct(const std::shared_ptr<INorvaneProjectsItem>& Project, const std::string& Name,
                                          const std::shared_ptr<INorvaneActGroupsItem>& Group = nullptr) const;
  // A dependency between two rows with the given end types.
  template <class TSource, class TTarget>
  std::shared_ptr<INorvaneDependenciesItem> Connect(const std::shared_ptr<TSource>& Source,
                                                    const std::shared_ptr<TTarget>& Target,
                                                    TNorvaneDependencyType SourceType,
                                                    TNorvaneDependencyType TargetType) const {
    auto dependency = Registry().NewDependenciesItem(Source, Target);
    if (dependency) {
      dependency->SetSourceType(SourceType);
      dependency->SetTargetType(TargetType);
    }
    return dependency;
  }

  // Builds the tree over the registry anew; nodes handed out earlier belong to the old tree.
  void RebuildTree();
  // The project's node in the tree (built first when there is none); null when absent.
  std::shared_ptr<INorvanePTProjectNode> ProjectNode(int32_t PrjId);

  // Saves the registry (blocking) and waits for the change-log stamp; false when the save failed.
  bool Save() const;
  // A second workstation over the same database that has read everything.
  std::unique_ptr<RegistryTestWorkstation> Reader() const;

 private:
  RegistryDatabase database_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> person_;
  int32_t categoryId_ = 0;
  std::shared_ptr<TNorvaneProjectTree> tree_;
};

}  // namespace quillon::test
