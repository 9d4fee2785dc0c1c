#pragma once

// The table object of table Dependencies: every dependency row in memory (Items, keyed by
// DependencyId; a scenario row that shadows a main-plan row is held under the main-plan id), their
// reads (all of the main plan, one project's, one scenario's), the array UPDATE of changed rows,
// NewItem for every pairing of element kinds, DeleteItem, the schema steps, the in-memory cascade
// from deleted projects and elements, and the scenario copies, where the copied dependencies are
// pointed at the copied elements.
//
// Each end's id is stored in the id column that the end's type names (NorvaneDependencyEndKind);
// the other three id columns of that end are NULL. The table has no calculated columns, exports no
// user data and reassigns no responsibilities.
//
// Threads: see INorvaneDataInterface.h. NewItem runs on the query given at construction; every
// other operation on the query its caller passes. No locks.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/TNorvaneDependenciesItem.h"
#include "model/plan/TNorvaneDependencyType.h"
#include "model/plan/TNorvanePlanTableData.h"

namespace quillon {

// One end of a new dependency: an activity, external activity, milestone or discrete risk row (any
// row that implements one of their interfaces), or none. Made implicitly from the row's shared_ptr
// when NewItem is called, so NewItem takes every pairing of the four kinds; holds the element's
// kind, project and id, not the row.
class TNorvaneDependencyElement {
 public:
  template <class T>
    requires std::derived_from<T, INorvaneActItem>
  TNorvaneDependencyElement(const std::shared_ptr<T>& row)
      : TNorvaneDependencyElement(row.get(), TNorvaneDependencyEndKind::Activity, [](const T& r) { return r.GetActId(); }) {}
  template <class T>
    requires std::derived_from<T, INorvaneExtActivityItem>
  TNorvaneDependencyElement(const std::shared_ptr<T>& row)
      : TNorvaneDependencyElement(row.get(), TNorvaneDependencyEndKind::ExtActivity,
                                  [](const T& r) { return r.GetExtActId(); }) {}
  template <class T>
    requires std::derived_from<T, INorvaneMilestonesItem>
  TNorvaneDependencyElement(const std::shared_ptr<T>& row)
      : TNorvaneDependencyElement(row.get(), TNorvaneDependencyEndKind::Milestone,
                                  [](const T& r) { return r.GetMilestoneId(); }) {}
  template <class T>
    requires std::derived_from<T, INorvaneDiscRiskItem>
  TNorvaneDependencyElement(const std::shared_ptr<T>& row)
      : TNorvaneDependencyElement(row.get(), TNorvaneDependencyEndKind::DiscRisk,
                                  [](const T& r) { return r.GetDiscRiskId(); }) {}

  // False for an absent row.
  bool IsPresent() const { return present_; }
  TNorvaneDependencyEndKind Kind() const { return kind_; }
  int32_t PrjId() const { return prjId_; }
  int32_t Id() const { return id_; }

 private:
  template <class T, class GetId>
  TNorvaneDependencyElement(const T* row, TNorvaneDependencyEndKind kind, GetId getId)
      : present_(row != nullptr), kind_(kind), prjId_(row ? row->GetPrjId() : 0), id_(row ? getId(*row) : 0) {}

  bool present_;
  TNorvaneDependencyEndKind kind_;
  int32_t prjId_;
  int32_t id_;
};

// The table machinery for these rows is compiled once, in TNorvaneDependenciesData.cpp.
extern template class TNorvaneTableData<TNorvaneDependenciesItem>;
extern template class TNorvanePlanTableData<TNorvaneDependenciesItem>;

class TNorvaneDependenciesData final : public TNorvanePlanTableData<TNorvaneDependenciesItem>,
                                       public INorvaneProjectDataItem {
 public:
  // q is the data module's own query (NewItem runs on it); it must outlive this object. Its
  // connection's dialect selects the full or the demo statements.
  explicit TNorvaneDependenciesData(db::Query& q);

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // Marks deleted (also when already marked) and hands to onDeleteCascade, in id order and each
  // once, every row that hangs on sourceItem: of "Projects" the rows of that project; of
  // "Activities" the rows whose source or target of type 0 or 1 is that id; of "ExtActivity" type
  // 2; of "DiscRisk" types 4, 5 and 6; of "Milestones" type 3. Other tables, and a source id not
  // above 0, mark nothing.
  void CascadeMarkDeleted(const std::shared_ptr<INorvaneCascadedItemInterface>& sourceItem,
                          const TOnDeleteCascadeCallback& onDeleteCascade) override;

  // Inserts a dependency from source to target at once, inside the scenario when scenarioId > 0,
  // and returns it. Its types follow from the kinds of the ends: source activity 0, external
  // activity 2, milestone 3, discrete risk 5; target activity 1, external activity 2, milestone 3,
  // discrete risk 4. The new row holds the id, project, types, ids, the scenario and its own id as
  // ReplacesID (as the database row does), offsets 0, and is not marked changed. An absent end, an
  // end whose id is not above 0, or ends of two different projects: returns nullptr and writes
  // nothing. Throws db::DatabaseError when the INSERT fails; nothing is added then.
  std::shared_ptr<INorvaneDependenciesItem> NewItem(const TNorvaneDependencyElement& source,
                                                    const TNorvaneDependencyElement& target, int32_t scenarioId);

  // DeleteItem (TNorvaneTableData): a row made inside a scenario alone, a main-plan row together
  // with its scenario copies; true when at least one row went.

  // The row of that id, or nullptr.
  std::shared_ptr<INorvaneDependenciesItem> GetItem(int32_t id) const { return FindItem(id); }

  // The table names under which the element tables record their clone mappings (their
  // GetTableName), in the order the ends are re-pointed.
  static constexpr const char* kActivitiesTable = "Activities";
  static constexpr const char* kMilestonesTable = "Milestones";
  static constexpr const char* kExtActivityTable = "ExtActivity";
  static constexpr const char* kDiscRiskTable = "DiscRisk";

 protected:
  // Points the ends of the copied dependencies that name elements created inside the source
  // scenario at those elements' clones in the target scenario, through the old-to-new id mappings
  // the element tables recorded (TNorvanePlanCloneIds) when they were cloned before this table:
  // one array UPDATE per id column. Ends that name main-plan elements are not touched, and an end
  // whose element has no clone keeps its value.
  void AfterCloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId,
                          const TNorvaneCloneIdMap& createdIds) override;
};

}  // namespace quillon
