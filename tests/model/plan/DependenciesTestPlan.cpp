/*
 * Builds a small plan database in which tests can create the elements that dependencies join, and
 * save them. The constructor first makes the table objects, then the database tables, then the
 * second session, and last the person, work type and project that the New... helpers fall back on.
 * Those helpers go through the table objects, which stand on the main query, while Save and
 * ScenarioSave write through the pooled one. The two text functions at the end let schema scripts
 * be compared without regard to their layout.
 */
#include "DependenciesTestPlan.h"

#include <gtest/gtest.h>

#include <cctype>

namespace quillon::test {

DependenciesTestPlan::DependenciesTestPlan(db::Dialect dialect) : db_(dialect) {
  // The seven table objects share this query. It belongs to db_, which is declared first in the
  // class and is therefore destroyed after them.
  db::Query& q = db_.MainQuery();
  projects_ = std::make_shared<TNorvaneProjectsData>(q);
  groups_ = std::make_shared<TNorvaneActGroupsData>(q);
  activities_ = std::make_shared<TNorvaneActData>(q);
  milestones_ = std::make_shared<TNorvaneMilestonesData>(q);
  risks_ = std::make_shared<TNorvaneDiscRiskData>(q);
  extActivities_ = std::make_shared<TNorvaneExtActivityData>(q);
  dependencies_ = std::make_shared<TNorvaneDependenciesData>(q);
  // Tables() copies the members as they are now, so the seven assignments above must come first; a
  // null entry would be dereferenced here.
  for (const auto& table : Tables()) db_.CreateTable(*table);
  db_.CreateReportTables();
  pooled_ = std::make_unique<db::Query>(db_.Connect());

  // The order matters: the person row gives the id that person_ wraps, and NewProject() passes
  // person_ on.
  personId_ = db_.InsertPerson("RM");
  person_ = PlanTestPerson::Make(personId_);
  workTypeId_ = db_.InsertWorkType("Design");
  project_ = NewProject();
}

std::vector<std::shared_ptr<INorvaneDataInterface>> DependenciesTestPlan::Tables() const {
  return {projects_, groups_, activities_, milestones_, risks_, extActivities_, dependencies_};
}

std::shared_ptr<TNorvaneDiscRiskData> DependenciesTestPlan::OtherRisks() {
  // Opened on first use and then kept. OtherDependencies uses the same query, so tables from both
  // methods share one connection.
  if (!otherQuery_) otherQuery_ = std::make_unique<db::Query>(db_.Connect());
  return std::make_shared<TNorvaneDiscRiskData>(*otherQuery_);
}

std::shared_ptr<TNorvaneDependenciesData> DependenciesTestPlan::OtherDependencies() {
  if (!otherQuery_) otherQuery_ = std::make_unique<db::Query>(db_.Connect());
  return std::make_shared<TNorvaneDependenciesData>(*otherQuery_);
}

std::shared_ptr<INorvaneProjectsItem> DependenciesTestPlan::NewProject(int32_t scenarioId) {
  return projects_->NewItem(person_, scenarioId);
}

std::shared_ptr<INorvaneActItem> DependenciesTestPlan::NewActivity(const std::string& name, int32_t scenarioId,
                                                                   const std::shared_ptr<INorvaneProjectsItem>& project) {
  // A null project means the plan's own project_, so callers name one just to place an activity
  // elsewhere.
  const auto& owner = project ? project : project_;
  return activities_->NewItem(owner->GetPrjID(), 0, personId_, workTypeId_, name, scenarioId);
}

std::shared_ptr<INorvaneMilestonesItem> DependenciesTestPlan::NewMilestone(const std::string& name, int32_t scenarioId) {
  return milestones_->NewItem(project_, name, nullptr, scenarioId);
}

std::shared_ptr<INorvaneExtActivityItem> DependenciesTestPlan::NewExtActivity(const std::string& name,
                                                                              int32_t scenarioId) {
  return extActivities_->NewItem(project_, person_, name, nullptr, scenarioId);
}

std::shared_ptr<INorvaneDiscRiskItem> DependenciesTestPlan::NewRisk(const std::string& name, int32_t scenarioId,
                                                                    const std::shared_ptr<INorvaneActGroupsItem>& parent,
                                                                    const std::shared_ptr<INorvaneProjectsItem>& project) {
  // A null project is replaced by project_, but a null parent is passed on as it is.
  return risks_->NewItem(project ? project : project_, person_, name, parent, scenarioId);
}

std::shared_ptr<INorvaneActGroupsItem> DependenciesTestPlan::NewGroup(const std::string& name, int32_t scenarioId) {
  return groups_->NewItem(name, project_, nullptr, scenarioId);
}

TNorvaneWriteLogCategories DependenciesTestPlan::Save(INorvaneDataInterface& table) {
  TNorvaneWriteLogCategories categories;
  const TNorvanePendingSave pending = table.UpdateSQL(*pooled_, true, categories);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(pending.IsEmpty()) << "an executed save leaves nothing to confirm";
  return categories;
}

void DependenciesTestPlan::ScenarioSave(INorvaneScenarioDataInterfacedItem& table, int32_t scenarioId) {
  const TNorvanePendingSave pending = table.ScenarioUpdateSQL(*pooled_, true, scenarioId);
  EXPECT_TRUE(pending.IsEmpty()) << "an executed save leaves nothing to confirm";
}

// A whitespace run is remembered in blank and written as one space when the next visible character
// arrives, so a trailing run is dropped. A leading run is dropped because out is still empty. For
// example " a \t b\n" gives "a b".
std::string NormalizedBlanks(const std::string& text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    // The cast is needed because isspace is undefined for negative char values, which non-ASCII
    // bytes can have.
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string NormalizedScript(const std::vector<std::string>& lines) {
  std::string text;
  // The line feed keeps the last word of one line apart from the first word of the next: "a" and
  // "b" give "a b", not "ab".
  for (const std::string& line : lines) text += line + "\n";
  return NormalizedBlanks(text);
}

}  // namespace quillon::test
