// A project made from a template in a real SQLite registry: what the new rows carry, what is
// checked before anything is made, and that a failure half-way leaves no project behind.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "model/plan/TNorvaneActGroupsItem.h"
#include "model/plan/TNorvaneActItem.h"
#include "model/plan/TNorvaneDependenciesItem.h"
#include "model/plan/TNorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/templates/TTemplateFileData.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// A template project with ids that collide with rows of any fresh database (1, 2, 3).
std::unique_ptr<TTemplateProject> MakeTemplate() {
  auto t = std::make_unique<TTemplateProject>();
  auto prj = std::make_shared<TNorvaneProjectsItem>(1);
  prj->SetPrjName("From template");
  prj->SetDescription("desc");
  prj->SetBillable(true);
  prj->SetModelView_Zoom(1.5);
  // The template's project is active, while the test below expects an idea from it, so a status
  // copied straight across would show.
  prj->SetPrjStatus(PRJSTATUS_ACTIVE);
  t->ProjectItem = prj;
  // The inner group comes before its parent in the file: it lands at the top level.
  auto early = std::make_shared<TNorvaneActGroupsItem>(3);
  early->SetGrpName("Early child");
  early->SetParentId(2);
  auto outer = std::make_shared<TNorvaneActGroupsItem>(2);
  outer->SetGrpName("Outer");
  auto inner = std::make_shared<TNorvaneActGroupsItem>(1);
  inner->SetGrpName("Inner");
  inner->SetParentId(2);
  t->ActGroupItems = {early, outer, inner};
  auto done = std::make_shared<TNorvaneActItem>(1);
  done->SetActName("Done");
  done->SetStatus(ACTSTATUS_COMPLETED);
  // 40 is a work type id known only to the template. The fixture's mapping turns it into the id of
  // a real row.
  done->SetWorkTypeId(40);
  // None of the tests adds a person with id 999. The first test expects the placeholder person in
  // its place.
  done->SetDeveloperId(999);
  // Refers to the group "Inner" by its template id, so this parent must be translated to the id of
  // the new group too.
  done->SetParentId(1);
  auto ongoing = std::make_shared<TNorvaneActItem>(2);
  ongoing->SetActName("Ongoing");
  ongoing->SetStatus(ACTSTATUS_ONGOING);
  ongoing->SetWorkTypeId(40);
  t->ActItems = {done, ongoing};
  auto dep = std::make_shared<TNorvaneDependenciesItem>(1);
  // The type says which kind of point the id belongs to. Here the start of activity 1 ("Done") is
  // tied to the completion of activity 2 ("Ongoing").
  dep->SetSourceType(DEPENDENCY_ACT_START);
  dep->SetSourceId(1);
  dep->SetTargetType(DEPENDENCY_ACT_COMPLETE);
  dep->SetTargetId(2);
  dep->SetSourceOffset(6);
  dep->SetTargetOffset(2);
  t->DependencyItems = {dep};
  return t;
}

// Gives each case its own SQLite file, a registry loaded from it and the prerequisites of a
// successful creation, except the placeholder person, which a case adds through AddPlaceholder.
// Refusal cases then take one prerequisite away.
class ProjectFromTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), RegistryTestWorkstation::TSchema::Create);
    auto& r = *station_->Registry;
    // Loads the registry before rows are read or added. A failed ASSERT here makes gtest skip the
    // test body, so no case runs on a half-prepared registry.
    ASSERT_TRUE(r.UpdateFromStorage(false));
    // A fresh database has a placeholder person of its own; each case adds the one it means.
    for (const auto& p : r.GetPersonsList()) p->SetImaginary(false);
    manager_ = r.NewPersonsItem("PM");
    category_ = r.NewCategoryItem("Target");
    workType_ = r.NewWorkTypeItem("Dev", nullptr);
    // Work types are the one kind of id that must be mapped before the creation. This record leads
    // from the template's 40 to the row just made.
    mapping_.AddRecord(NPTNODE_WORKTYPE, 40, workType_->GetWorkTypeId(), TEMS_EQUAL);
    // Rows with the template's ids, so a mix-up of ids would show.
    auto other = r.NewProjectsItem(manager_);
    r.NewActItem(other, "Existing", manager_, workType_, nullptr);
  }
  // SetUp has cleared the imaginary flag on the persons that came with the database, so the person
  // returned here is the only one carrying it.
  std::shared_ptr<INorvanePersonsItem> AddPlaceholder() {
    auto p = station_->Registry->NewPersonsItem("IM");
    p->SetImaginary(true);
    return p;
  }
  // Rows marked as deleted stay in the list but are not counted, so a project that was created and
  // then removed leaves the number unchanged.
  size_t ProjectCount() const {
    size_t n = 0;
    for (const auto& p : station_->Registry->GetProjectsList()) n += p->GetIsDeleted() ? 0 : 1;
    return n;
  }

  // Declared before the workstation, because members are destroyed in reverse order: the registry
  // using the file goes first, the file after it.
  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> manager_;
  std::shared_ptr<INorvaneCategoryItem> category_;
  std::shared_ptr<INorvaneWorkTypeItem> workType_;
  // Works in both directions: the creation reads the work type choices from it and adds a record
  // for each row it makes, which the tests use to find the new rows.
  TTemplateElementMapping mapping_;
};

TEST_F(ProjectFromTemplateTest, MakesAnIdeaWithFreshIdsThePlaceholderAndTheExactDependency) {
  auto& r = *station_->Registry;
  const auto placeholder = AddPlaceholder();
  const auto t = MakeTemplate();
  int32_t created = 0;
  ASSERT_TRUE(t->CreateProjectFromTemplate(mapping_, manager_, category_, r, created));
  const auto prj = r.GetProjectsItem(created);
  ASSERT_NE(prj, nullptr);
  // Neither status is taken over blindly: the active project becomes an idea here, and further
  // down the completed activity becomes normal while the ongoing one stays ongoing.
  EXPECT_EQ(prj->GetPrjStatus(), PRJSTATUS_IDEA);
  EXPECT_EQ(prj->GetCategory(), category_->GetCategoryId());
  EXPECT_EQ(prj->GetAdministrator(), manager_->GetPersonID());
  EXPECT_EQ(prj->GetPrjName(), "From template");
  EXPECT_TRUE(prj->GetBillable());

  // The new ids are not known in advance, so the template's id is looked up in the mapping. Asking
  // the registry for id 1 directly could return the fixture's own "Existing" activity.
  const auto done = r.GetActItem(mapping_.GetMapped(NPTNODE_ACT, 1));
  const auto ongoing = r.GetActItem(mapping_.GetMapped(NPTNODE_ACT, 2));
  ASSERT_NE(done, nullptr);
  ASSERT_NE(ongoing, nullptr);
  EXPECT_EQ(done->GetPrjId(), created);
  EXPECT_EQ(done->GetStatus(), ACTSTATUS_NORMAL);
  EXPECT_EQ(ongoing->GetStatus(), ACTSTATUS_ONGOING);
  EXPECT_EQ(done->GetDeveloperId(), placeholder->GetPersonID());
  EXPECT_EQ(done->GetWorkTypeId(), workType_->GetWorkTypeId());

  const auto early = r.GetActGroupsItem(mapping_.GetMapped(NPTNODE_ACTGROUP, 3));
  const auto outer = r.GetActGroupsItem(mapping_.GetMapped(NPTNODE_ACTGROUP, 2));
  const auto inner = r.GetActGroupsItem(mapping_.GetMapped(NPTNODE_ACTGROUP, 1));
  ASSERT_TRUE(early && outer && inner);
  // Group 3 names group 2 as its parent but is handled before it, when 2 has no new id yet. Its
  // parent therefore becomes 0, the top level.
  EXPECT_EQ(early->GetParentId(), 0);
  // Group 1 also names group 2, but follows it in the list, so the parent resolves to the new id
  // of "Outer".
  EXPECT_EQ(inner->GetParentId(), outer->GetActGrpId());
  EXPECT_EQ(done->GetParentId(), inner->GetActGrpId());

  const auto dep = r.GetDependenciesItem(mapping_.GetMapped(NPTNODE_DEPENDENCY, 1));
  ASSERT_NE(dep, nullptr);
  EXPECT_EQ(dep->GetSourceType(), DEPENDENCY_ACT_START);
  // Both ends must point to the new activities: template ids 1 and 2 have become the ids of "Done"
  // and "Ongoing".
  EXPECT_EQ(dep->GetSourceId(), done->GetActId());
  EXPECT_EQ(dep->GetTargetId(), ongoing->GetActId());
  EXPECT_DOUBLE_EQ(dep->GetSourceOffset(), 6);
  EXPECT_DOUBLE_EQ(dep->GetTargetOffset(), 2);

  // What was saved is there for another workstation.
  RegistryTestWorkstation later(file_.Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  ASSERT_TRUE(later.Registry->UpdateFromStorage(false));
  ASSERT_NE(later.Registry->GetProjectsItem(created), nullptr);
  EXPECT_EQ(later.Registry->GetProjectsItem(created)->GetPrjName(), "From template");
}

// One case of a refused creation. A true flag means the prerequisite is supplied, and each case
// below has exactly one false, so the refusal can be traced to that one. Name becomes part of the
// gtest name and must be unique, without spaces.
struct TRefusal {
  std::string Name;
  bool Placeholder, Manager, Category, Mapped, Named;
};

// Adding WithParamInterface to the plain fixture lets TEST_P use the same SetUp and members as the
// TEST_F cases.
class ProjectFromTemplateRefusals : public ProjectFromTemplateTest, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(ProjectFromTemplateRefusals, AMissingPrerequisiteCreatesNothing) {
  const auto& c = GetParam();
  auto& r = *station_->Registry;
  if (c.Placeholder) AddPlaceholder();
  auto t = MakeTemplate();
  // Removes the record for work type 40, which both template activities use.
  if (!c.Mapped) mapping_.Clear();
  // The second activity loses its name while the first stays valid, so a check that stops after
  // the first one would miss it.
  if (!c.Named) t->ActItems[1]->SetActName("");
  const size_t before = ProjectCount();
  // A start value other than 0 shows that the call itself resets the output before it throws.
  int32_t created = -5;
  EXPECT_THROW(t->CreateProjectFromTemplate(mapping_, c.Manager ? manager_ : nullptr, c.Category ? category_ : nullptr, r,
                                            created),
               std::runtime_error);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(ProjectCount(), before);
}

// The generator at the end takes the test name from the case, so a failure reads as "NoCategory"
// rather than an index.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectFromTemplateRefusals,
                         ::testing::Values(TRefusal{"NoPlaceholder", false, true, true, true, true},
                                           TRefusal{"ServiceLoginWithoutPerson", true, false, true, true, true},
                                           TRefusal{"NoCategory", true, true, false, true, true},
                                           TRefusal{"WorkTypeNotMapped", true, true, true, false, true},
                                           TRefusal{"ActivityWithoutName", true, true, true, true, false}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ProjectFromTemplateTest, AFailureHalfWayRemovesTheNewProject) {
  auto& r = *station_->Registry;
  AddPlaceholder();
  auto t = MakeTemplate();
  // A dependency on an activity the template does not hold: found only when the rows are made.
  t->DependencyItems[0]->SetTargetId(77);
  const size_t before = ProjectCount();
  int32_t created = -5;
  // A copy, not a reference: the call adds records to the list itself, and the size from before is
  // needed afterwards.
  const auto workTypeRecords = mapping_.MappingList;
  EXPECT_THROW(t->CreateProjectFromTemplate(mapping_, manager_, category_, r, created), std::runtime_error);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(ProjectCount(), before);
  // The records of the removed rows go with them, so that a retry never reuses them; the work-type
  // choices stay.
  ASSERT_EQ(mapping_.MappingList.size(), workTypeRecords.size());
  for (const auto& record : mapping_.MappingList) EXPECT_EQ(record.ElementType, NPTNODE_WORKTYPE);
  // A second workstation reads the file afresh, so the check covers what is stored and not just
  // what the first registry holds in memory.
  RegistryTestWorkstation later(file_.Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  ASSERT_TRUE(later.Registry->UpdateFromStorage(false));
  for (const auto& a : later.Registry->GetActList()) EXPECT_NE(a->GetActName(), "Done");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// Exported from the sample-like SQLite database, imported into a fresh database of each dialect and
// exported again: the same structure, names and values, only the ids and the metadata differ.
class TemplateAcrossDatabases : public ::testing::TestWithParam<db::Dialect> {};

// Reduces an exported template to what must be equal across databases. The keys that link rows,
// such as ParentId and SourceId, go as well, so this comparison does not cover the links; the
// first test in the file checks those. Arrays compare in order, so both exports must list their
// items in the same sequence.
nlohmann::json WithoutIds(const std::string& text) {
  auto root = nlohmann::json::parse(text);
  root.erase("MetaData");
  auto& prj = root["Project"];
  // Keys are case-sensitive: the project writes "PrjID", its items "PrjId". Erasing a key that an
  // object does not have does nothing.
  prj.erase("PrjID");
  // For a missing array, operator[] inserts null, and looping over null does nothing, so a
  // template without, say, risks needs no special case.
  for (const char* array : {"Groups", "Acts", "ExtActs", "Milestones", "DiscRisks", "Dependencies"})
    for (auto& item : prj[array])
      for (const char* key : {"ActGrpId", "ActId", "ExtActId", "MilestoneId", "DiscRiskId", "DependencyId", "PrjId",
                              "ParentId", "SourceId", "TargetId", "WorkTypeId", "DeveloperId", "ActManager",
                              "TollAuthority", "RiskManager"})
        item.erase(key);
  for (auto& w : root["WorkTypes"]) {
    w.erase("WorkTypeId");
    w.erase("Parent");
  }
  return root;
}

// The source is SQLite in both cases; the parameter chooses the dialect of the target. PostgreSQL
// is skipped where no server is available.
TEST_P(TemplateAcrossDatabases, ImportedAndExportedAgainGivesTheSameTemplate) {
  if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  test::TempSqliteFile sourceFile;
  RegistryTestWorkstation source(sourceFile.Params(), RegistryTestWorkstation::TSchema::Create);
  auto& s = *source.Registry;
  ASSERT_TRUE(s.UpdateFromStorage(false));
  auto pm = s.NewPersonsItem("PM");
  auto prj = s.NewProjectsItem(pm);
  prj->SetPrjName("Sensor Platform 3.0");
  auto dev = s.NewWorkTypeItem("Dev", nullptr);
  auto group = s.NewActGroupsItem("Hardware", prj, nullptr);
  auto a1 = s.NewActItem(prj, "Board", pm, dev, group);
  a1->SetTimeEst_Type(ACTRISKTYPE_CERTAIN);
  a1->SetTimeEst_P1(12.5);
  auto a2 = s.NewActItem(prj, "Firmware", pm, dev, nullptr);
  a2->SetTimeEst_Type(ACTRISKTYPE_CERTAIN);
  auto ms = s.NewMilestonesItem(prj, "Release", nullptr);
  ms->SetDeadline(true);
  ms->SetDeadlineDate(EncodeDateTime({2026, 6, 1, 12, 0, 0, 0}));
  // One dependency with a changed source type and an offset, and below it one left at its defaults
  // that ends in a milestone, so both kinds of target are covered.
  auto dep = s.NewDependenciesItem(a1, a2);
  dep->SetSourceType(DEPENDENCY_ACT_START);
  dep->SetSourceOffset(3);
  s.NewDependenciesItem(a2, ms);
  TTemplateFileData out(TTemplateSource{});
  out.AddProjectToExport(prj, s);
  // The text is taken before the import starts, so later use of the exported objects cannot
  // influence it.
  const std::string first = out.GetJSON();

  test::RegistryDatabase targetDb(GetParam());
  RegistryTestWorkstation target(targetDb.Params(), RegistryTestWorkstation::TSchema::Create);
  auto& t = *target.Registry;
  ASSERT_TRUE(t.UpdateFromStorage(false));
  // No placeholder is added here: a fresh database brings its own, and unlike the fixture above,
  // this test leaves its flag set.
  auto manager = t.NewPersonsItem("TM");
  auto category = t.NewCategoryItem("Imported");
  t.NewWorkTypeItem("Dev", nullptr);
  TTemplateElementMapping mapping;
  ASSERT_TRUE(MapWorkTypes(mapping, out.WorkTypes->WorkTypeItems, t));
  int32_t created = 0;
  ASSERT_TRUE(out.Project->CreateProjectFromTemplate(mapping, manager, category, t, created));

  TTemplateFileData again(TTemplateSource{});
  again.AddProjectToExport(t.GetProjectsItem(created), t);
  // Comparing parsed JSON instead of text makes formatting and key order irrelevant.
  EXPECT_EQ(WithoutIds(again.GetJSON()), WithoutIds(first));
}

INSTANTIATE_TEST_SUITE_P(Dialects, TemplateAcrossDatabases,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const auto& info) { return test::DialectName(info.param); });

}  // namespace
}  // namespace quillon
