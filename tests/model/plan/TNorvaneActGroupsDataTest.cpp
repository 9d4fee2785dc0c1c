/*
 * Checks the activity group table in two stages, for PostgreSQL and for SQLite. The first stage
 * needs no database: it compares generated statements and schema steps with exact strings and
 * looks at how single items track changes. The second stage gives each test a database with a
 * person and a project, creates groups through one connection and saves them through another. From
 * there it checks the stored values, how deletion marks spread through projects and nested groups
 * in memory, and how the database cascades the same deletions.
 */
#include "model/plan/TNorvaneActGroupsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/data/NorvaneCascade.h"
#include "model/plan/TNorvaneProjectsData.h"
#include "model/support/PlanTestDatabase.h"

namespace quillon::test {
namespace {

constexpr db::Dialect kFull = db::Dialect::PostgreSQL;
constexpr db::Dialect kDemo = db::Dialect::SQLite;

// A table object on a connection that is never opened: enough for its texts and schema steps.
class GroupsTexts {
 public:
  explicit GroupsTexts(db::Dialect dialect) {
    db::ConnectionParams params;
    params.dialect = dialect;
    params.file = "/nonexistent/never-opened.db";
    // The table is built on this query, so query_ is declared before table_: members are destroyed
    // in reverse order and the query outlives the table.
    query_ = std::make_unique<db::Query>(db::Connection::Create(params));
    table_ = std::make_unique<TNorvaneActGroupsData>(*query_);
  }
  TNorvaneActGroupsData* operator->() { return table_.get(); }
  TNorvaneActGroupsData& operator*() { return *table_; }

 private:
  std::unique_ptr<db::Query> query_;
  std::unique_ptr<TNorvaneActGroupsData> table_;
};

// Runs one schema step starting at version from and returns its script lines. The version the step
// arrives at is the return value of GetCreateSQL, passed out only when the caller gives a pointer.
std::vector<std::string> Step(TNorvaneActGroupsData& table, int32_t from, int32_t* reached = nullptr) {
  std::vector<std::string> script;
  const int32_t to = table.GetCreateSQL(from, script);
  if (reached != nullptr) *reached = to;
  return script;
}

struct TextCase {
  // Becomes the suffix of the test's name, so it must be unique in the list and hold only letters,
  // digits or underscores.
  const char* name;
  db::Dialect dialect;
  // A plain function pointer, so the lambdas in the list must not capture anything; whatever they
  // need comes through the table argument.
  std::string (*text)(TNorvaneActGroupsData&);
  const char* expected;
};

class ActGroupsTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ActGroupsTextTest, StatementIsExact) {
  GroupsTexts table(GetParam().dialect);
  EXPECT_EQ(GetParam().text(*table), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ActGroupsTextTest,
    ::testing::Values(
        TextCase{"ScenarioUpsert", kFull, [](TNorvaneActGroupsData& t) { return t.ScenarioStatements().Upsert; },
                 "INSERT INTO quillon.ActGroups ( PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,  "
                 "Covariation,  Billable,  ScenarioId,  ReplacesId ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, "
                 ":P8, :P9)  ON CONFLICT ON CONSTRAINT unique_scenario_groups DO  UPDATE SET  PrjId = :P10, ParentId = "
                 ":P11,  GrpName = :P12,  Description = :P13,  Prefix = :P14,  Colour = :P15,  Covariation = :P16,  "
                 "Billable = :P17  WHERE ActGroups.ReplacesId = :P18 AND ActGroups.ScenarioId = :P19;"},
        TextCase{"DemoScenarioUpsert", kDemo, [](TNorvaneActGroupsData& t) { return t.ScenarioStatements().Upsert; },
                 "INSERT INTO ActGroups ( PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,  Covariation,  "
                 "Billable,  ScenarioId,  ReplacesId ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9)  ON "
                 "CONFLICT (ScenarioId, ReplacesId) DO  UPDATE SET  PrjId = :P10, ParentId = :P11,  GrpName = :P12,  "
                 "Description = :P13,  Prefix = :P14,  Colour = :P15,  Covariation = :P16,  Billable = :P17  WHERE "
                 "ActGroups.ReplacesId = :P18 AND ActGroups.ScenarioId = :P19;"},
        TextCase{"CloneOfCopies", kFull,
                 [](TNorvaneActGroupsData& t) { return t.ScenarioStatements().CloneCopies.Text(3, 11); },
                 "INSERT INTO quillon.ActGroups ( PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,  "
                 "Covariation,  Billable,  ScenarioId,  ReplacesId ) ( SELECT  PrjId, ParentId,  GrpName,  Description,  "
                 "Prefix,  Colour,  Covariation,  Billable,  11,  ReplacesId FROM quillon.ActGroups WHERE  ScenarioId = 3 "
                 "AND ReplacesId <> ActGrpId );"},
        TextCase{"DemoCloneOfCreatedRows", kDemo, [](TNorvaneActGroupsData& t) { return t.CloneCreatedText(3, 11); },
                 "INSERT INTO ActGroups ( PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,  Covariation,  "
                 "Billable,  ScenarioId,  ReplacesId ) SELECT  PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,"
                 "  Covariation,  Billable,  11,  ReplacesId FROM ActGroups WHERE  ScenarioId = 3 AND ReplacesId = "
                 "ActGrpId;"},
        TextCase{"ScenarioRead", kDemo,
                 [](TNorvaneActGroupsData& t) {
                   return t.ScenarioStatements().SelectPrefix + "7" + t.ScenarioStatements().SelectSuffix;
                 },
                 "SELECT * FROM ActGroups WHERE ScenarioId = 7;"},
        TextCase{"RemoveShadow", kFull,
                 [](TNorvaneActGroupsData& t) {
                   const auto& s = t.ScenarioStatements();
                   return s.DeleteCopyPrefix + "7" + s.RemoveShadowMiddle + "12;";
                 },
                 "DELETE FROM quillon.ActGroups WHERE ScenarioID = 7 AND  ReplacesID = 12;"},
        TextCase{"DeleteCopy", kFull,
                 [](TNorvaneActGroupsData& t) {
                   const auto& s = t.ScenarioStatements();
                   return s.DeleteCopyPrefix + "7" + s.DeleteCopyMiddle + "12;";
                 },
                 "DELETE FROM quillon.ActGroups WHERE ScenarioID = 7 AND ReplacesID = 12;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActGroupsTable, NamesVersionAndPrivileges) {
  GroupsTexts table(kFull);
  EXPECT_EQ(table->GetTableName(), "ActGroups");
  // Has to agree with the last schema step, which the next test follows from 5 to 6.
  EXPECT_EQ(table->GetVersion(), 6);
  EXPECT_EQ(table->GetPrivileges(NDROLE_READONLY), "");
  EXPECT_EQ(table->GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(table->GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(table->GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");
  EXPECT_EQ(table->UniqueConstraint(), "unique_scenario_groups");
}

TEST(ActGroupsTable, SchemaStepsOfBothDialects) {
  GroupsTexts full(kFull);
  const std::vector<std::string> create = Step(*full, 0);
  // An assertion rather than an expectation, because create[3] below would read past the end of a
  // shorter script.
  ASSERT_EQ(create.size(), 11u) << "CREATE line, nine columns, closing line";
  EXPECT_EQ(create.front(), "CREATE TABLE IF NOT EXISTS quillon.ActGroups(");
  // Index 0 is the CREATE line, so index 3 is the third column. It refers back to the same table,
  // which is what lets the database delete sub-groups along with their parent.
  EXPECT_NE(create[3].find("INTEGER REFERENCES ActGroups (ActGrpId) ON DELETE CASCADE,"), std::string::npos);
  EXPECT_EQ(Step(*full, 1), (std::vector<std::string>{"ALTER TABLE quillon.ActGroups",
                                                      "  ALTER COLUMN Colour SET DATA TYPE bigint;"}));
  EXPECT_EQ(Step(*full, 2).back(), "  ADD COLUMN ReplacesId\t  INTEGER;");
  // Rows outside any scenario come to replace themselves. The next step makes that the default for
  // new rows, using the key the insert has just drawn from the sequence.
  EXPECT_EQ(Step(*full, 3),
            std::vector<std::string>{"UPDATE quillon.ActGroups SET replacesid = actgrpid WHERE scenarioid ISNULL;"});
  EXPECT_EQ(Step(*full, 4), std::vector<std::string>{"ALTER TABLE quillon.ActGroups ALTER COLUMN replacesid SET DEFAULT "
                                                     "currval(pg_get_serial_sequence('quillon.ActGroups', 'actgrpid'));"});
  // At the current version the script is empty and the version stays 6. A start version beyond it,
  // here 7, gives -1.
  int32_t reached = 0;
  EXPECT_EQ(Step(*full, 5, &reached), std::vector<std::string>{"ALTER TABLE quillon.ActGroups ADD CONSTRAINT "
                                                               "unique_scenario_groups UNIQUE(ScenarioId, ReplacesId);"});
  EXPECT_EQ(reached, 6);
  EXPECT_TRUE(Step(*full, 6, &reached).empty());
  EXPECT_EQ(reached, 6);
  Step(*full, 7, &reached);
  EXPECT_EQ(reached, -1);

  GroupsTexts demo(kDemo);
  EXPECT_EQ(Step(*demo, 0).front(), "CREATE TABLE IF NOT EXISTS ActGroups(");
  // Steps 1 and 4 alter an existing column, which SQLite can't do, so their scripts are empty.
  // Step 5 makes a unique index because SQLite can't add a constraint to an existing table.
  EXPECT_TRUE(Step(*demo, 1).empty());
  EXPECT_EQ(Step(*demo, 2).size(), 4u);
  EXPECT_TRUE(Step(*demo, 4).empty());
  EXPECT_EQ(Step(*demo, 5), std::vector<std::string>{"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_groups ON "
                                                     "ActGroups (ScenarioId, ReplacesId);"});
}

TEST(ActGroupsTable, TheDummyIsANamedGroupWithCovariation) {
  const auto dummy = TNorvaneActGroupsItem::CreateDummy();
  EXPECT_EQ(dummy->GetActGrpId(), 0);
  EXPECT_EQ(dummy->GetGrpName(), "Activity Group");
  EXPECT_EQ(dummy->GetCovariation(), 0.2);
  EXPECT_EQ(dummy->GetSchedulerError(), 0.0f);
  EXPECT_FALSE(dummy->GetIsUpdated());
}

TEST(ActGroupsTable, StoredSettersMarkAndScenarioAndResultSettersDoNot) {
  // Scenario ids and calculated results must leave the row unmarked. These five setters run
  // together, as a single one that marked the row would fail the check.
  TNorvaneActGroupsItem row(4);
  row.SetScenarioId(2);
  row.SetReplacesId(1);
  row.SetSchedulerError(3.0f);
  row.SetExpectedCostLeft(9.0f);
  row.SetTimeLeftDist({2.0f});
  EXPECT_FALSE(row.GetIsUpdated());
  // The element type is spelled out because every lambda has its own type; the conversion to a
  // function pointer lets them share a vector.
  for (auto set : std::vector<void (*)(TNorvaneActGroupsItem&)>{
           [](TNorvaneActGroupsItem& r) { r.SetBillable(true); }, [](TNorvaneActGroupsItem& r) { r.SetColour(7); },
           [](TNorvaneActGroupsItem& r) { r.SetCovariation(0.5); },
           [](TNorvaneActGroupsItem& r) { r.SetDescription("d"); }, [](TNorvaneActGroupsItem& r) { r.SetGrpName("g"); },
           [](TNorvaneActGroupsItem& r) { r.SetParentId(3); }, [](TNorvaneActGroupsItem& r) { r.SetPrefix("p"); },
           [](TNorvaneActGroupsItem& r) { r.SetPrjId(8); }, [](TNorvaneActGroupsItem& r) { r.MarkUpdated(); }}) {
    // Cleared before each setter, so a mark left by the previous one can't hide a setter that
    // fails to mark.
    row.SetIsUpdated(false);
    set(row);
    EXPECT_TRUE(row.GetIsUpdated());
  }
}

class ActGroupsDbTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    db_ = std::make_unique<PlanTestDatabase>(GetParam());
    projects_ = std::make_shared<TNorvaneProjectsData>(db_->MainQuery());
    groups_ = std::make_shared<TNorvaneActGroupsData>(db_->MainQuery());
    // Projects are created before groups, since group rows hang on project rows and are deleted
    // with them.
    db_->CreateTable(*projects_);
    db_->CreateTable(*groups_);
    // A second connection, used for saving. Groups are inserted through the main query, so a save
    // works on rows that another connection wrote.
    pooled_ = std::make_unique<db::Query>(db_->Connect());
    person_ = db_->InsertPerson("AB");
    project_ = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  }
  // Writes the pending changes through the second connection, expects no error text and returns
  // the log categories the save reported.
  TNorvaneWriteLogCategories Save() {
    TNorvaneWriteLogCategories categories;
    EXPECT_TRUE(groups_->UpdateSQL(*pooled_, true, categories).IsEmpty());
    return categories;
  }
  int32_t Id(const std::shared_ptr<INorvaneActGroupsItem>& group) { return group->GetActGrpId(); }
  // Gives a null pointer if the row doesn't implement the cascade interface. Otherwise the result
  // shares ownership with the row.
  std::shared_ptr<INorvaneCascadedItemInterface> AsCascaded(const std::shared_ptr<INorvaneDataItem>& row) {
    return std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(row);
  }

  // Declared first so that it is destroyed last, after the tables and the query that use its
  // connections.
  std::unique_ptr<PlanTestDatabase> db_;
  std::shared_ptr<TNorvaneProjectsData> projects_;
  std::shared_ptr<TNorvaneActGroupsData> groups_;
  std::unique_ptr<db::Query> pooled_;
  int32_t person_ = 0;
  std::shared_ptr<INorvaneProjectsItem> project_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, ActGroupsDbTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST_P(ActGroupsDbTest, ANewGroupIsInsertedAtOnceAndWrittenAgainByTheNextSave) {
  const auto group = groups_->NewItem("Design", project_, nullptr, 0);
  ASSERT_TRUE(group);
  EXPECT_GT(Id(group), 0);
  EXPECT_EQ(group->GetPrjId(), project_->GetPrjID());
  EXPECT_EQ(group->GetParentId(), 0);
  EXPECT_EQ(group->GetReplacesId(), 0) << "ReplacesId stays 0 in memory";
  EXPECT_TRUE(group->GetIsUpdated()) << "its setters marked it, unlike a new project";
  EXPECT_FALSE(project_->GetIsUpdated());
  // The tail shared by the queries below; the prefix supplies whatever the dialect puts before the
  // table name.
  const std::string row = db_->Prefix() + "ActGroups WHERE ActGrpId = " + std::to_string(Id(group));
  // A parent id of 0 in memory is stored as NULL. The column refers to ActGrpId, so a literal 0
  // would need a group with that key.
  EXPECT_TRUE(db_->Scalar("SELECT ParentId FROM " + row + ";").IsNull()) << "directly under its project";
  EXPECT_EQ(Save(), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
  // The save writes the row's own key although the item still holds 0.
  EXPECT_EQ(db_->Scalar("SELECT ReplacesId FROM " + row + ";").AsInt32(), Id(group));
  EXPECT_TRUE(db_->Scalar("SELECT ParentId FROM " + row + ";").IsNull());

  EXPECT_FALSE(groups_->NewItem("", project_, nullptr, 0)) << "no name";
  EXPECT_FALSE(groups_->NewItem("X", nullptr, nullptr, 0)) << "no project";
  // Both refused calls return null and insert nothing, so only the first group is counted.
  EXPECT_EQ(db_->Count("ActGroups"), 1);
}

TEST_P(ActGroupsDbTest, EveryColumnIsWrittenAndReadBack) {
  const auto parent = groups_->NewItem("Parent", project_, nullptr, 0);
  const auto group = groups_->NewItem("Child", project_, parent, 0);
  EXPECT_EQ(group->GetParentId(), Id(parent));
  // The bytes are the UTF-8 form of U+2029, the paragraph separator, which is expected back as a
  // newline. The literal is split because b is a hex digit and would otherwise be read as part of
  // the escape.
  group->SetDescription("a\xE2\x80\xA9" "b");
  group->SetPrefix("CH");
  // 4288721088 in decimal, above the signed 32-bit limit of 2147483647, so it shows that the
  // column and the reading code handle the wider range.
  group->SetColour(0xFFA0B0C0);
  group->SetCovariation(0.35);
  group->SetBillable(true);
  TNorvaneWriteLogCategories categories;
  // Passes false where Save passes true; afterwards the statement is still on the query and can be
  // compared. P0 to P9 are the columns and P10 the key.
  groups_->UpdateSQL(*pooled_, false, categories);
  EXPECT_EQ(pooled_->SQL(), "UPDATE " + db_->Prefix() +
                                "ActGroups SET PrjId = :P0, ParentId = :P1,  GrpName = :P2,  Description = :P3,  Prefix = "
                                ":P4,  Colour = :P5,  Covariation = :P6,  Billable = :P7,  ScenarioId = :P8,  ReplacesId "
                                "= :P9 WHERE ActGrpId = :P10;");
  pooled_->Clear();
  Save();

  // A fresh table on its own connection, so the values compared below come from the database and
  // not from the items changed above.
  db::Query otherQuery(db_->Connect());
  TNorvaneActGroupsData other(otherQuery);
  EXPECT_EQ(other.ReadData(otherQuery), 2);
  const auto read = other.FindItem(Id(group));
  EXPECT_EQ(read->GetPrjId(), project_->GetPrjID());
  EXPECT_EQ(read->GetParentId(), Id(parent));
  EXPECT_EQ(read->GetGrpName(), "Child");
  EXPECT_EQ(read->GetDescription(), "a\nb");
  EXPECT_EQ(read->GetPrefix(), "CH");
  EXPECT_EQ(read->GetColour(), 0xFFA0B0C0);
  EXPECT_EQ(read->GetCovariation(), 0.35);
  EXPECT_TRUE(read->GetBillable());
  EXPECT_EQ(read->GetScenarioId(), 0);
  EXPECT_EQ(read->GetReplacesId(), Id(group));
  EXPECT_FALSE(read->GetIsUpdated());
  EXPECT_EQ(other.FindItem(Id(parent))->GetParentId(), 0) << "NULL parent reads as 0";
  EXPECT_EQ(other.ReadProjectData(otherQuery, project_->GetPrjID() + 1000), 0);
  EXPECT_FALSE(read->GetIsDeleted()) << "a read of another project leaves this project's groups";
}

// The tree is Top, Mid, Deep in a line under the project, Sibling beside Top, and Elsewhere in
// another project, which must stay untouched throughout.
TEST_P(ActGroupsDbTest, ADeletedProjectMarksItsGroupsAndTheCascadeFollowsThemThroughSubGroups) {
  const auto other = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  const auto top = groups_->NewItem("Top", project_, nullptr, 0);
  const auto mid = groups_->NewItem("Mid", project_, top, 0);
  const auto deep = groups_->NewItem("Deep", project_, mid, 0);
  const auto sibling = groups_->NewItem("Sibling", project_, nullptr, 0);
  const auto elsewhere = groups_->NewItem("Elsewhere", other, nullptr, 0);
  Save();

  // One step: a group marks only its direct sub-groups, each handed on.
  std::vector<int32_t> handed;
  groups_->CascadeMarkDeleted(AsCascaded(top), [&handed](const auto& row) { handed.push_back(row->GetPrimaryId()); });
  EXPECT_EQ(handed, std::vector<int32_t>{Id(mid)});
  EXPECT_TRUE(mid->GetIsDeleted());
  EXPECT_FALSE(deep->GetIsDeleted());
  handed.clear();
  groups_->CascadeMarkDeleted(AsCascaded(top), [&handed](const auto& row) { handed.push_back(row->GetPrimaryId()); });
  EXPECT_EQ(handed, std::vector<int32_t>{Id(mid)}) << "already deleted rows are handed over again";
  // Mid is unmarked again so that the project step below has to mark it itself.
  mid->SetIsDeleted(false);

  // A project marks all its groups at once.
  handed.clear();
  groups_->CascadeMarkDeleted(AsCascaded(project_), [&handed](const auto& row) { handed.push_back(row->GetPrimaryId()); });
  // The order of handing over isn't part of the check. The expected list is ascending because keys
  // grow in order of creation.
  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(handed, (std::vector<int32_t>{Id(top), Id(mid), Id(deep), Id(sibling)}));
  EXPECT_FALSE(elsewhere->GetIsDeleted());
  projects_->CascadeMarkDeleted(AsCascaded(project_), [](const auto&) { ADD_FAILURE() << "nothing hangs on a project row"; });

  // The registry's walk, and the database's own cascade.
  for (const auto& row : groups_->Items()) row.second->SetIsDeleted(false);
  const std::vector<std::shared_ptr<INorvaneDataInterface>> tables{projects_, groups_};
  ASSERT_TRUE(projects_->DeleteItem(project_, &db_->MainQuery()));
  // Mid can be reached from the project and from Top, and marked rows are handed over again, yet
  // the result holds each of the four groups once.
  const auto marked = NorvaneCascadeDeletedItem(tables, AsCascaded(project_));
  EXPECT_EQ(marked.size(), 4u);
  EXPECT_TRUE(deep->GetIsDeleted());
  EXPECT_FALSE(elsewhere->GetIsDeleted());
  // Five groups existed and four belonged to the deleted project; the next check shows that the
  // remaining one is Elsewhere.
  EXPECT_EQ(db_->Count("ActGroups"), 1) << "the database deleted the project's groups and sub-groups";
  EXPECT_EQ(db_->Count("ActGroups", "PrjId = " + std::to_string(other->GetPrjID())), 1);
}

TEST_P(ActGroupsDbTest, DeletingAGroupDeletesItsSubGroupsInTheDatabase) {
  const auto top = groups_->NewItem("Top", project_, nullptr, 0);
  const auto sub = groups_->NewItem("Sub", project_, top, 0);
  groups_->NewItem("Sub sub", project_, sub, 0);
  groups_->NewItem("Other", project_, nullptr, 0);
  Save();
  EXPECT_TRUE(groups_->DeleteItem(sub, &db_->MainQuery()));
  EXPECT_TRUE(sub->GetIsDeleted());
  // Of four groups, Sub and the one below it are gone, leaving Top and Other. Only Sub was passed
  // to DeleteItem; the lower row goes through the database's cascade.
  EXPECT_EQ(db_->Count("ActGroups"), 2);
  EXPECT_FALSE(groups_->DeleteItem(nullptr, &db_->MainQuery()));
}

}  // namespace
}  // namespace quillon::test
