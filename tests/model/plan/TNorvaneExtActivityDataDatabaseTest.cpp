/*
 * Checks the SQL texts and the database behaviour of the ExtActivity table class on PostgreSQL and
 * SQLite. One test compares generated statement texts without running them; the others act on a
 * database made for the test, edit items in memory, save them, and then look at the result through
 * raw row counts or a second table object that has to load everything anew. Scenario rows are
 * central: a scenario stores its own copy of a main-plan row, tied to it by ReplacesId, while the
 * main-plan row stays as it was. Order matters in the calculated saves, which prepare a query, let
 * the caller execute it, and are confirmed afterwards.
 */
#include "model/plan/TNorvaneExtActivityData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "NorvaneExtActMilestoneTestSupport.h"
#include "core/DateTime.h"
#include "core/data/NorvaneDataSQL.h"

namespace quillon::test {
namespace {

// --- The statements of the full edition, as the table's contract states them ---

const std::string kScenarioUpsert =
    "INSERT INTO quillon.ExtActivity ( PrjId, ParentId,  ScenarioId,  ReplacesId,  ActManager,  ActName, "
    " Description,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  TimeLeft_P25, "
    " TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75, "
    " DateDone_P10,  DateDone_P90,  StatisticsValid,  StartDate,  Ready,  ReadyDate,  PositionX,  PositionY "
    " ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, "
    ":P16, :P17, :P18, :P19, :P20, :P21, :P22, :P23, :P24, :P25, :P26, :P27)  ON CONFLICT ON CONSTRAINT "
    "unique_scenario DO  UPDATE SET  PrjId = :P28, ParentId = :P29,  ActManager = :P30,  ActName = :P31, "
    " Description = :P32,  TimeEst_Type = :P33,  TimeEst_P1 = :P34,  TimeEst_P2 = :P35,  TimeEst_P3 "
    "= :P36,  TimeLeft_Exp = :P37,  TimeLeft_P25 = :P38,  TimeLeft_P75 = :P39,  TimeLeft_P10 = :P40, "
    " TimeLeft_P90 = :P41,  DateDone_Exp = :P42,  DateDone_P25 = :P43,  DateDone_P50 = :P44,  DateDone_P75 "
    "= :P45,  DateDone_P10 = :P46,  DateDone_P90 = :P47,  StatisticsValid = :P48,  StartDate =    :P49, "
    " Ready =        :P50,  ReadyDate =    :P51,  PositionX =    :P52,  PositionY =    :P53  WHERE ExtActivity.ReplacesId "
    "= :P54 AND ExtActivity.ScenarioId = :P55;";
// The fifteen calculated columns take :P0 to :P14, and the row is found by ReplacesId and
// ScenarioId in :P15 and :P16. The overlay test below expects this same text from a real save, so
// a change of column order shows in both places.
const std::string kScenarioCalculatedUpdate =
    "UPDATE quillon.ExtActivity SET  TimeLeft_Exp = :P0,  TimeLeft_P25 = :P1,  TimeLeft_P75 = :P2,  "
    "TimeLeft_P10 = :P3,  TimeLeft_P90 = :P4,  DateDone_Exp = :P5,  DateDone_P25 = :P6,  DateDone_P50 "
    "= :P7,  DateDone_P75 = :P8,  DateDone_P10 = :P9,  DateDone_P90 = :P10, StatisticsValid = :P11, "
    " StartDate = :P12,  Ready = :P13,  ReadyDate = :P14  WHERE ExtActivity.ReplacesId = :P15 AND ExtActivity.ScenarioId "
    "= :P16;";
// The text stops after ParentId in the select list because the next column is ScenarioID, whose
// value is not copied from the source row: the target's number is written there as a literal.
const std::string kCloneCopiesHead =
    "INSERT INTO quillon.ExtActivity ( PrjId, ParentId,  ScenarioID,  ReplacesId,  ActManager,  ActName, "
    " Description,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  TimeLeft_P25, "
    " TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75, "
    " DateDone_P10,  DateDone_P90,  StatisticsValid,  StartDate,  Ready,  ReadyDate,  PositionX,  PositionY "
    " ) ( SELECT  PrjId, ParentId,  ";

// The first clone statement by its rule: head, target, ", ", each column of the select list as a
// blank, its name and ", " (the last as " PositionY "), " FROM quillon.ExtActivity WHERE ",
// " ScenarioId = ", source, tail.
std::string CloneCopiesText(int32_t source, int32_t target) {
  // INSERT ... SELECT matches columns by position, so this order must follow the column list in
  // the head. PrjId, ParentId and the target number fill the first three places, these 24 names
  // the next ones, and PositionY the 28th.
  const std::vector<std::string> selected = {
      "ReplacesId",   "ActManager",   "ActName",      "Description",  "TimeEst_Type",    "TimeEst_P1",
      "TimeEst_P2",   "TimeEst_P3",   "TimeLeft_Exp", "TimeLeft_P25", "TimeLeft_P75",    "TimeLeft_P10",
      "TimeLeft_P90", "DateDone_Exp", "DateDone_P25", "DateDone_P50", "DateDone_P75",    "DateDone_P10",
      "DateDone_P90", "StatisticsValid", "StartDate", "Ready",        "ReadyDate",       "PositionX"};
  std::string text = kCloneCopiesHead + std::to_string(target) + ", ";
  for (const std::string& column : selected) text += " " + column + ", ";
  text += " PositionY ";
  // The tail keeps to rows that stand for another row. A row created inside the scenario has
  // ReplacesId equal to its own ExtActId and is left out here, since its clone must refer to its
  // own new id. For source 3 and target 7 the condition reads ScenarioId = 3, and the 7 stands in
  // the select list.
  return text + " FROM " + "quillon." + "ExtActivity" + " WHERE " + " ScenarioId = " + std::to_string(source) +
         " AND ReplacesId <> ExtActId );";
}

TEST(TNorvaneExtActivityData, ScenarioStatementsOfBothDialects) {
  // The table object takes its dialect from the query it is built on, so the texts can be compared
  // without running a statement.
  const auto full = UnopenedQuery(db::Dialect::PostgreSQL);
  const TNorvaneExtActivityData fullTable(*full);
  const TNorvaneScenarioStatements& f = fullTable.ScenarioStatements();
  // Statements with ids are kept as fragments, and the ids are put between them as text. The 6 and
  // the 2 differ so that swapped scenario and row ids would show.
  EXPECT_EQ(f.SelectPrefix + "6" + f.SelectSuffix, "SELECT * FROM quillon.ExtActivity WHERE ScenarioId = 6;");
  // The upsert has 28 insert values, :P0 to :P27, but 26 update values, :P28 to :P53: ScenarioId
  // and ReplacesId form the conflict key and are not updated. They return as :P55 and :P54 in the
  // condition.
  EXPECT_EQ(f.Upsert, kScenarioUpsert);
  EXPECT_EQ(f.UpdateCalculated, kScenarioCalculatedUpdate);
  EXPECT_EQ(f.DeleteCopyPrefix + "6" + f.DeleteCopyMiddle + "2;",
            "DELETE FROM quillon.ExtActivity WHERE ScenarioID = 6 AND ReplacesID = 2;");
  // Removing a shadow shares the prefix of deleting a copy and differs in the middle fragment
  // alone; both must end in the same text.
  EXPECT_EQ(f.DeleteCopyPrefix + "6" + f.RemoveShadowMiddle + "2;",
            "DELETE FROM quillon.ExtActivity WHERE ScenarioID = 6 AND ReplacesID = 2;");
  EXPECT_EQ(f.CloneCopies.Text(3, 7), CloneCopiesText(3, 7));

  const auto demo = UnopenedQuery(db::Dialect::SQLite);
  const TNorvaneExtActivityData demoTable(*demo);
  const TNorvaneScenarioStatements& d = demoTable.ScenarioStatements();
  std::string upsert = Demo(kScenarioUpsert);
  const std::string constraint = "ON CONFLICT ON CONSTRAINT unique_scenario";
  // SQLite has no ON CONFLICT ON CONSTRAINT, so its upsert names the two key columns instead. If
  // Demo ever changed the constraint text, find would give npos and replace would throw, failing
  // the test rather than comparing a wrong text.
  upsert.replace(upsert.find(constraint), constraint.size(), "ON CONFLICT (ScenarioId, ReplacesId)");
  EXPECT_EQ(d.Upsert, upsert);
  EXPECT_EQ(d.UpdateCalculated, Demo(kScenarioCalculatedUpdate));
}

// --- On a real database of either dialect ---

class ExtActivityDbTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The dialect check stands before the database is created. The helpers below all go through t_,
  // so they work only once SetUp has filled it.
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<ExtActMilestoneDatabase>(GetParam());
  }
  TNorvaneExtActivityData& E() { return t_->ExtActs(); }
  db::Query& Pooled() { return t_->Pooled(); }
  // The condition goes in as raw SQL; tests pass "1 = 1" to count the whole table, main plan and
  // scenarios together.
  int64_t Count(const std::string& condition) { return t_->Count("ExtActivity", condition); }
  // Without a scenario id the row belongs to the main plan, which is scenario 0 in memory. The
  // null argument means that it has no parent group.
  std::shared_ptr<INorvaneExtActivityItem> New(const std::shared_ptr<INorvaneProjectsItem>& project,
                                               const std::string& name, int32_t scenarioId = 0) {
    return E().NewItem(project, t_->PersonItem(), name, nullptr, scenarioId);
  }
  // Gives a table object with its own connection and no items loaded, so whatever it finds must
  // have come from the database and not from the memory of E(). The query is made on first use and
  // reused by later calls.
  std::unique_ptr<TNorvaneExtActivityData> Other() {
    if (!otherQuery_) otherQuery_ = std::make_unique<db::Query>(t_->Db().Connect());
    return std::make_unique<TNorvaneExtActivityData>(*otherQuery_);
  }

  // Members are destroyed in reverse order, so the second connection's query goes before the
  // database object it was connected through. Keep t_ declared first.
  std::unique_ptr<ExtActMilestoneDatabase> t_;
  std::unique_ptr<db::Query> otherQuery_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, ExtActivityDbTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

// The values within each family of columns differ from one another, so two columns swapped in the
// write or in the read would be noticed.
TEST_P(ExtActivityDbTest, EveryColumnIsWrittenAndReadBack) {
  const auto project = t_->NewProject();
  const auto group = t_->NewGroup(project);
  const int32_t manager = t_->Db().InsertPerson("MG");
  auto row = E().NewItem(project, t_->PersonItem(), "Supplier delivery", group, 0);
  row->SetActManager(manager);
  row->SetDescription("first\nsecond");
  row->SetTimeEst_Type(ACTRISKTYPE_BOX);
  row->SetTimeEst_P1(2.5);
  row->SetTimeEst_P2(5);
  row->SetTimeEst_P3(9);
  row->SetTimeLeft_Exp(4.25);
  row->SetTimeLeft_P10(1);
  row->SetTimeLeft_P25(2);
  row->SetTimeLeft_P75(6);
  row->SetTimeLeft_P90(8);
  row->SetDateDone_Exp(EncodeDateTime({2024, 5, 2, 16, 30, 0, 0}));
  row->SetDateDone_P10(EncodeDate(2024, 4, 20));
  row->SetDateDone_P25(EncodeDate(2024, 4, 25));
  row->SetDateDone_P50(EncodeDate(2024, 5, 1));
  row->SetDateDone_P75(EncodeDate(2024, 5, 6));
  row->SetDateDone_P90(EncodeDate(2024, 5, 16));
  // Half a day is added, which makes it noon on 2 April. The column holds a date without a time,
  // so the read must give the bare day, while DateDone_Exp keeps its 16:30.
  row->SetStartDate(EncodeDate(2024, 4, 2) + 0.5);
  row->SetReady(true);
  row->SetReadyDate(EncodeDate(2024, 5, 3));
  row->SetStatisticsValid(false);
  row->SetPositionX(44);
  row->SetPositionY(55.5);
  // A value other than zero is needed here: the 0 found after the read then proves that the field
  // was not stored.
  row->SetSimStartDate(45001);
  row->SetSchedulerError(0.5f);
  // However many columns changed, the save reports a single log category for the row.
  EXPECT_EQ(Save(E(), Pooled()), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});

  auto other = Other();
  ASSERT_EQ(other->ReadData(Pooled()), 1);
  const auto read = other->FindItem(row->GetExtActId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPrjId(), project->GetPrjID());
  EXPECT_EQ(read->GetParentId(), group->GetActGrpId());
  EXPECT_EQ(read->GetScenarioId(), 0);
  // NewItem leaves ReplacesId at 0 in memory, but the stored main-plan row points to itself. The
  // second table therefore reads the row's own id, not 0.
  EXPECT_EQ(read->GetReplacesId(), row->GetExtActId());
  EXPECT_EQ(read->GetActManager(), manager);
  EXPECT_EQ(read->GetExtActName(), "Supplier delivery");
  EXPECT_EQ(read->GetDescription(), "first\nsecond");
  EXPECT_EQ(read->GetTimeEst_Type(), ACTRISKTYPE_BOX);
  EXPECT_DOUBLE_EQ(read->GetTimeEst_P1(), 2.5);
  EXPECT_DOUBLE_EQ(read->GetTimeEst_P2(), 5);
  EXPECT_DOUBLE_EQ(read->GetTimeEst_P3(), 9);
  EXPECT_DOUBLE_EQ(read->GetTimeLeft_Exp(), 4.25);
  EXPECT_DOUBLE_EQ(read->GetTimeLeft_P10(), 1);
  EXPECT_DOUBLE_EQ(read->GetTimeLeft_P25(), 2);
  EXPECT_DOUBLE_EQ(read->GetTimeLeft_P75(), 6);
  EXPECT_DOUBLE_EQ(read->GetTimeLeft_P90(), 8);
  EXPECT_EQ(FormatIsoDateTime(read->GetDateDone_Exp()), "2024-05-02 16:30:00");
  EXPECT_EQ(read->GetDateDone_P10(), EncodeDate(2024, 4, 20));
  EXPECT_EQ(read->GetDateDone_P25(), EncodeDate(2024, 4, 25));
  EXPECT_EQ(read->GetDateDone_P50(), EncodeDate(2024, 5, 1));
  EXPECT_EQ(read->GetDateDone_P75(), EncodeDate(2024, 5, 6));
  EXPECT_EQ(read->GetDateDone_P90(), EncodeDate(2024, 5, 16));
  EXPECT_EQ(read->GetStartDate(), EncodeDate(2024, 4, 2)) << "a date column keeps the day";
  EXPECT_TRUE(read->GetReady());
  EXPECT_EQ(read->GetReadyDate(), EncodeDate(2024, 5, 3));
  EXPECT_DOUBLE_EQ(read->GetPositionX(), 44);
  EXPECT_DOUBLE_EQ(read->GetPositionY(), 55.5);
  EXPECT_EQ(read->GetSimStartDate(), 0) << "memory only";
  EXPECT_TRUE(read->GetStatisticsValid()) << "StartDate, Ready and ReadyDate are read after it";
  EXPECT_EQ(t_->Count("ExtActivity", "NOT StatisticsValid"), 1) << "although the column says false";
  // Loading must leave no change marks; otherwise the next save would treat freshly read rows as
  // edited.
  EXPECT_FALSE(read->GetIsUpdated());
  EXPECT_FALSE(read->GetIsUpdatedData());
  EXPECT_FALSE(read->GetIsUpdatedPosition());
}

// In memory 0 stands for no parent and for the main plan, and the column must hold NULL for both.
// ReplacesId is set to the row's own id for a main-plan row, but a scenario row has to keep the
// value it was given, here 12.
TEST_P(ExtActivityDbTest, UnsetReferencesAreNullAndAScenarioRowKeepsItsReplacesId) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  auto main = New(t_->NewProject(), "main");
  auto scenarioRow = New(t_->NewProject(), "scenario row");
  Save(E(), Pooled());
  EXPECT_EQ(Count("ExtActId = " + std::to_string(main->GetExtActId()) +
                  " AND ParentId IS NULL AND ScenarioId IS NULL AND ReplacesId = ExtActId"),
            1);

  scenarioRow->SetScenarioId(scenario);
  scenarioRow->SetReplacesId(12);
  Save(E(), Pooled());
  EXPECT_EQ(Count("ExtActId = " + std::to_string(scenarioRow->GetExtActId()) +
                  " AND ScenarioId = " + std::to_string(scenario) + " AND ReplacesId = 12"),
            1);
}

TEST_P(ExtActivityDbTest, ReadsGiveLineFeedsAndMakeEveryRowValidForTheCalculatedSave) {
  const auto project = t_->NewProject();
  auto a = New(project, "a");
  auto b = New(project, "b");
  auto gone = New(project, "gone");
  auto unchanged = New(project, "unchanged");
  Save(E(), Pooled());
  ASSERT_TRUE(E().DeleteItem(gone, &t_->Db().MainQuery()));
  db::Query update(t_->Db().Connect());
  update.SetSQL("UPDATE " + t_->P() + "ExtActivity SET Description = :P0;");
  // U+2029 and U+2028 are the Unicode paragraph and line separators. ReadData turns both into line
  // feeds, so x, y and z end up on three lines.
  update.SetParam(0, db::Value(std::string("x\u2029y\u2028z")));
  update.Execute();
  // Three of the four rows are left. The deleted item is still held by the test's pointer and must
  // stay marked as deleted after the read.
  EXPECT_EQ(E().ReadData(Pooled()), 3);
  EXPECT_EQ(a->GetDescription(), "x\ny\nz");
  EXPECT_TRUE(gone->GetIsDeleted());

  // After a read every row is valid; a changed estimate takes one out of the calculated save. Of a
  // valid row only the calculated columns changed here are written: another workstation's run,
  // stored after this read, keeps the others, also on a valid row that changed nothing.
  t_->Db().Exec("UPDATE " + t_->P() + "ExtActivity SET TimeLeft_P90 = 7;");
  // This estimate change takes b out of the calculated save, which leaves a as the one valid row
  // with a changed calculated column.
  b->SetTimeEst_P1(1);
  a->SetTimeLeft_Exp(3.5);
  // The name is not a calculated column, so this edit must neither enter the statement below nor
  // lose its mark.
  a->SetExtActName("pending");
  db::Query q(t_->Db().Connect());
  TNorvaneWriteLogCategories categories;
  const TNorvanePendingSave pending = E().UpdateCalculatedSQL(q, false, categories);
  // Parameter numbers follow the column's place in the full list and are not closed up when
  // columns are left out. TimeLeft_Exp is :P11 in the upsert's insert list too, and the key :P28
  // comes right after the last column, :P27.
  EXPECT_EQ(q.SQL(), InDialect(GetParam(), "UPDATE quillon.ExtActivity SET TimeLeft_Exp = :P11 WHERE ExtActId = :P28;"));
  // One bound row out of three: b is no longer valid, and the unchanged row has nothing to write.
  EXPECT_EQ(q.ArraySize(), 1u);
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_SCHEDULE});
  q.Execute();
  // UpdateCalculatedSQL only fills the query. The caller runs it and confirms after that, so a
  // statement that throws is never confirmed.
  pending.Confirm();
  EXPECT_TRUE(a->GetIsUpdated()) << "the calculated save leaves the marks alone";
  EXPECT_EQ(Count("TimeLeft_Exp = 3.5"), 1);
  EXPECT_EQ(Count("ActName = 'pending'"), 0);
  // The 7 was stored after the read, behind the back of the items in memory. Had the save written
  // the whole set of calculated columns, a's older value would have replaced it in one row and the
  // count would be 2.
  EXPECT_EQ(Count("TimeLeft_P90 = 7"), 3) << "nothing else is written from the old copy";
  EXPECT_TRUE(unchanged->GetStatisticsValid());

  b->SetStatisticsValid(false);
  a->SetStatisticsValid(false);
  unchanged->SetStatisticsValid(false);
  // The set starts with a category the calculated save does not add here, so the comparison below
  // shows that an empty save neither adds to the caller's set nor clears it.
  TNorvaneWriteLogCategories untouched{NWLC_WORK};
  db::Query empty(t_->Db().Connect());
  EXPECT_TRUE(E().UpdateCalculatedSQL(empty, true, untouched).IsEmpty());
  EXPECT_TRUE(empty.SQL().empty());
  EXPECT_EQ(untouched, TNorvaneWriteLogCategories{NWLC_WORK});
}

// The rows of both projects are deleted except one, but just p1 is read. A row missing from that
// result counts as deleted when it belongs to p1; for p2 the read proves nothing, so its item
// stays unmarked although its row is gone too.
TEST_P(ExtActivityDbTest, ProjectReadMarksOnlyThatProjectsVanishedRows) {
  const auto p1 = t_->NewProject();
  const auto p2 = t_->NewProject();
  auto kept = New(p1, "kept");
  auto vanished = New(p1, "vanished");
  auto elsewhere = New(p2, "elsewhere");
  Save(E(), Pooled());
  t_->Db().Exec("DELETE FROM " + t_->P() + "ExtActivity WHERE ExtActId <> " + std::to_string(kept->GetExtActId()) + ";");
  EXPECT_EQ(E().ReadProjectData(Pooled(), p1->GetPrjID()), 1);
  EXPECT_FALSE(kept->GetIsDeleted());
  EXPECT_TRUE(vanished->GetIsDeleted());
  EXPECT_FALSE(elsewhere->GetIsDeleted());
}

TEST_P(ExtActivityDbTest, UserDataStatementsRunOnTheDatabase) {
  const int32_t from = t_->Db().InsertPerson("FR");
  const int32_t to = t_->Db().InsertPerson("TO");
  const auto p1 = t_->NewProject();
  const auto p2 = t_->NewProject();
  E().NewItem(p1, PlanTestPerson::Make(from), "one", nullptr, 0);
  E().NewItem(p2, PlanTestPerson::Make(from), "two", nullptr, 0);
  Save(E(), Pooled());

  db::Query q(t_->Db().Connect());
  q.OpenSQL(E().GetExportUserDataSQL(from));
  EXPECT_EQ(q.RecordCount(), 2u);
  // With a project id the reassignment is limited to that project, so one of the two rows moves.
  // Project 0 in the next call means no limit and takes the remaining one, which brings the count
  // to 2.
  q.ExecSQL(E().GetReassignResponsibilitiesSQL(from, p1->GetPrjID(), to));
  EXPECT_EQ(Count("ActManager = " + std::to_string(to)), 1);
  q.ExecSQL(E().GetReassignResponsibilitiesSQL(from, 0, to));
  EXPECT_EQ(Count("ActManager = " + std::to_string(to)), 2);
}

// The name becomes part of the generated test name, so it must be unique and made of characters
// GoogleTest accepts there, without blanks.
struct NewItemCase {
  const char* name;
  bool withParent;
  bool inScenario;
};

// The parameter is a pair of dialect and case, not a bare dialect, so this suite cannot derive
// from ExtActivityDbTest and its test creates the database itself.
class ExtActivityNewItemTest : public ::testing::TestWithParam<std::tuple<db::Dialect, NewItemCase>> {};

// No save is called here, yet the row must be found in the table: NewItem inserts at once. The
// item still carries its change marks, so the next save writes its columns, including the
// estimate.
TEST_P(ExtActivityNewItemTest, InsertsAtOnceWithTheCertainEstimateMarkedForAFullWrite) {
  const auto& [dialect, c] = GetParam();
  QUILLON_SKIP_PLAN_DIALECT(dialect);
  ExtActMilestoneDatabase t(dialect);
  const int32_t scenario = c.inScenario ? t.Db().InsertScenario(t.Person()) : 0;
  const auto project = t.NewProject();
  const auto group = c.withParent ? t.NewGroup(project) : nullptr;

  auto row = t.ExtActs().NewItem(project, t.PersonItem(), "Permit", group, scenario);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetPrjId(), project->GetPrjID());
  EXPECT_EQ(row->GetParentId(), group ? group->GetActGrpId() : 0);
  EXPECT_EQ(row->GetActManager(), t.Person());
  EXPECT_EQ(row->GetExtActName(), "Permit");
  EXPECT_EQ(row->GetScenarioId(), scenario);
  // Memory says 0 while the condition further down expects ReplacesId = ExtActId in the table.
  // Code that needs the stored value has to read the row again.
  EXPECT_EQ(row->GetReplacesId(), 0);
  EXPECT_EQ(row->GetTimeEst_Type(), ACTRISKTYPE_CERTAIN);
  EXPECT_DOUBLE_EQ(row->GetTimeEst_P1(), 4);
  EXPECT_DOUBLE_EQ(row->GetTimeEst_P2(), 8);
  EXPECT_DOUBLE_EQ(row->GetTimeEst_P3(), 16);
  EXPECT_DOUBLE_EQ(row->GetTimeLeft_Exp(), 7.75);
  EXPECT_FALSE(row->GetStatisticsValid());
  EXPECT_TRUE(row->GetIsUpdated());
  EXPECT_TRUE(row->GetIsUpdatedData());

  const std::string scenarioCondition = c.inScenario ? "ScenarioId = " + std::to_string(scenario) : "ScenarioId IS NULL";
  const std::string parentCondition = group ? "ParentId = " + std::to_string(group->GetActGrpId()) : "ParentId IS NULL";
  EXPECT_EQ(t.Count("ExtActivity", "ExtActId = " + std::to_string(row->GetExtActId()) +
                                       " AND ReplacesId = ExtActId AND ActManager = " + std::to_string(t.Person()) +
                                       " AND " + scenarioCondition + " AND " + parentCondition),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtActivityNewItemTest,
    ::testing::Combine(::testing::ValuesIn(PlanDialects()),
                       ::testing::Values(NewItemCase{"MainPlan", false, false}, NewItemCase{"UnderAGroup", true, false},
                                         NewItemCase{"InScenario", false, true},
                                         NewItemCase{"UnderAGroupInScenario", true, true})),
    [](const auto& info) {
      // Joins case and dialect, since the four cases run for every dialect and the test names must
      // differ.
      return std::string(std::get<1>(info.param).name) + "_" + DialectSuffix(std::get<0>(info.param));
    });

// Each call leaves out one of the three required arguments. The result is null, and neither the
// table nor the list in memory may keep a trace of the attempt.
TEST_P(ExtActivityDbTest, NewItemWithoutProjectManagerOrNameInsertsNothing) {
  const auto project = t_->NewProject();
  EXPECT_EQ(E().NewItem(project, t_->PersonItem(), "", nullptr, 0), nullptr);
  EXPECT_EQ(E().NewItem(project, nullptr, "x", nullptr, 0), nullptr);
  EXPECT_EQ(E().NewItem(nullptr, t_->PersonItem(), "x", nullptr, 0), nullptr);
  EXPECT_EQ(Count("1 = 1"), 0);
  EXPECT_TRUE(E().Items().empty());
}

TEST_P(ExtActivityDbTest, DeletingAMainPlanRowTakesItsCopiesAlongAndAManagerCannotGo) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  const int32_t manager = t_->Db().InsertPerson("MG");
  auto row = E().NewItem(t_->NewProject(), PlanTestPerson::Make(manager), "main", nullptr, 0);
  Save(E(), Pooled());
  // A row still refers to this person as its manager, so the database must refuse the deletion.
  EXPECT_ANY_THROW(t_->Db().Exec("DELETE FROM " + t_->P() + "Persons WHERE PersonId = " + std::to_string(manager) + ";"))
      << "the manager of an external activity cannot be deleted";

  row->SetExtActName("copy");
  // Unlike UpdateCalculatedSQL, this call runs its statements itself: the copy is in the table as
  // soon as it returns, making two rows with the main-plan one.
  E().ScenarioUpdateSQL(Pooled(), true, scenario);
  ASSERT_EQ(Count("1 = 1"), 2);
  E().ReadData(Pooled());
  EXPECT_TRUE(E().DeleteItem(row, &t_->Db().MainQuery()));
  EXPECT_EQ(Count("1 = 1"), 0);
  // Deleting again counts as success because the wanted state is already reached; a null item is
  // reported as a failure.
  EXPECT_TRUE(E().DeleteItem(row, &t_->Db().MainQuery())) << "already deleted and gone";
  EXPECT_FALSE(E().DeleteItem(nullptr, &t_->Db().MainQuery()));
}

TEST_P(ExtActivityDbTest, CascadeFromAGroupMarksExactlyItsRowsOnce) {
  const auto project = t_->NewProject();
  const auto group = t_->NewGroup(project);
  auto direct = New(project, "direct");
  auto grouped = E().NewItem(project, t_->PersonItem(), "grouped", group, 0);
  Save(E(), Pooled());

  std::vector<int32_t> passed;
  // Records the ids in the order they are handed over, so the comparisons check order and repeats
  // as well as membership.
  const auto collect = [&passed](const std::shared_ptr<INorvaneCascadedItemInterface>& item) {
    passed.push_back(item->GetPrimaryId());
  };
  E().CascadeMarkDeleted(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(direct), collect);
  EXPECT_TRUE(passed.empty()) << "a row of another table: nothing";
  E().CascadeMarkDeleted(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(group), collect);
  EXPECT_EQ(passed, std::vector<int32_t>{grouped->GetExtActId()});
  EXPECT_FALSE(direct->GetIsDeleted());
  passed.clear();
  // From the project both rows are passed, with the parentless one first, as it was created first.
  E().CascadeMarkDeleted(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(project), collect);
  EXPECT_EQ(passed, (std::vector<int32_t>{direct->GetExtActId(), grouped->GetExtActId()}))
      << "a row already marked is marked and passed again";

  ASSERT_TRUE(t_->Groups().DeleteItem(group, &t_->Db().MainQuery()));
  // The parentless row was marked as deleted by the project cascade and is still counted: marking
  // changes the items in memory and not the table.
  EXPECT_EQ(Count("1 = 1"), 1) << "the database drops the group's external activity";
}

TEST_P(ExtActivityDbTest, ScenarioOverlaySaveAndDeletionKeepTheMainPlan) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  const std::string s = std::to_string(scenario);
  const auto p1 = t_->NewProject();
  const auto p2 = t_->NewProject();
  auto main = New(p1, "main");
  auto untouched = New(p1, "untouched");
  auto unloaded = New(p2, "other project");
  Save(E(), Pooled());
  const int32_t mainId = main->GetExtActId();

  main->SetTimeEst_P2(20);
  main->SetDescription("as\u2029stored");
  // This item belongs to the second project. Its copy is there to show later that a scenario read
  // passes over rows whose project was not loaded.
  unloaded->SetPositionY(3);
  E().ScenarioUpdateSQL(Pooled(), true, scenario);
  main->SetExtActName("second save");
  E().ScenarioUpdateSQL(Pooled(), true, scenario);
  EXPECT_TRUE(IsShadowed(main));
  // The copies belong to main and to the other project's row; the unedited row gets none. The
  // second save has to update main's copy through the conflict key, or there would be three.
  EXPECT_EQ(Count("ScenarioId = " + s), 2);
  EXPECT_EQ(Count("ScenarioId = " + s + " AND ReplacesId = " + std::to_string(mainId) +
                  " AND ActName = 'second save' AND TimeEst_P2 = 20"),
            1);
  // The main-plan row keeps its name and its first estimate of 8 although the item in memory now
  // holds 20.
  EXPECT_EQ(Count("ExtActId = " + std::to_string(mainId) + " AND ActName = 'main' AND TimeEst_P2 = 8"), 1);
  auto created = New(p1, "created", scenario);
  E().ScenarioUpdateSQL(Pooled(), true, scenario);
  // A row created in the scenario replaces nothing, so it is stored there without counting as a
  // shadow.
  EXPECT_FALSE(IsShadowed(created));
  EXPECT_EQ(Count("ScenarioId = " + s), 3);

  auto other = Other();
  other->ReadProjectData(Pooled(), p1->GetPrjID());
  // Three rows are stored for the scenario but two are taken: main's copy and the created row. The
  // third belongs to the project that was not loaded.
  EXPECT_EQ(other->ReadScenarioData(Pooled(), scenario), 2);
  const auto shadowed = other->FindItem(mainId);
  EXPECT_EQ(shadowed->GetExtActName(), "second save");
  // A scenario read keeps the separator as stored, whereas ReadData would give a line feed.
  EXPECT_EQ(shadowed->GetDescription(), "as\u2029stored");
  EXPECT_TRUE(shadowed->IsShadowed());
  EXPECT_EQ(shadowed->GetScenarioId(), scenario);
  // The copy's values are laid over the main-plan item, which is still found under its main-plan
  // id. ReplacesId holds that id, so later writes reach the copy.
  EXPECT_EQ(shadowed->GetReplacesId(), mainId);
  EXPECT_TRUE(shadowed->GetStatisticsValid());
  EXPECT_FALSE(shadowed->GetIsUpdated());
  ASSERT_NE(other->FindItem(created->GetExtActId()), nullptr);
  EXPECT_FALSE(other->FindItem(created->GetExtActId())->IsShadowed());
  EXPECT_EQ(other->FindItem(unloaded->GetExtActId()), nullptr);
  EXPECT_FALSE(other->FindItem(untouched->GetExtActId())->IsShadowed());

  // The scheduler's results of the scenario's valid rows; an unshadowed main-plan row keeps its own.
  shadowed->SetTimeLeft_Exp(11);
  shadowed->SetExtActName("pending");
  other->FindItem(created->GetExtActId())->SetTimeEst_P1(2);  // no longer valid
  other->FindItem(untouched->GetExtActId())->SetTimeLeft_Exp(99);
  db::Query q(t_->Db().Connect());
  const TNorvanePendingSave calculated = other->ScenarioUpdateCalculatedSQL(q, false, scenario);
  // Here the statement lists the full set of calculated columns, even though one of them changed;
  // the calculated save of the main plan lists the changed ones.
  EXPECT_EQ(q.SQL(), InDialect(GetParam(), kScenarioCalculatedUpdate));
  // Only the shadowed row is bound. The created one lost its validity with the new estimate, and
  // the unshadowed one has no copy to receive its 99.
  EXPECT_EQ(q.ArraySize(), 1u);
  q.Execute();
  calculated.Confirm();
  EXPECT_TRUE(shadowed->GetIsUpdated()) << "pending edits stay marked";
  EXPECT_EQ(Count("ScenarioId = " + s + " AND TimeLeft_Exp = 11"), 1);
  EXPECT_EQ(Count("TimeLeft_Exp = 99"), 0);

  bool shadowDelete = false;
  // The flag tells the caller which kind of deletion took place: true for a main-plan row, where
  // just the scenario's copy is removed, and false for a row created in the scenario, which is
  // deleted itself.
  EXPECT_TRUE(other->DeleteScenarioItem(t_->Db().MainQuery(), scenario, mainId, shadowDelete));
  EXPECT_TRUE(shadowDelete);
  EXPECT_TRUE(shadowed->GetIsDeleted());
  EXPECT_FALSE(shadowed->IsShadowed());
  EXPECT_EQ(Count("ExtActId = " + std::to_string(mainId)), 1) << "the main plan keeps its row";
  // A main-plan row without a copy: reported as a shadow deletion that removed nothing.
  EXPECT_FALSE(other->DeleteScenarioItem(t_->Db().MainQuery(), scenario, untouched->GetExtActId(), shadowDelete));
  EXPECT_TRUE(shadowDelete);
  EXPECT_EQ(Count("ExtActId = " + std::to_string(untouched->GetExtActId())), 1);
  EXPECT_TRUE(other->DeleteScenarioItem(t_->Db().MainQuery(), scenario, created->GetExtActId(), shadowDelete));
  EXPECT_FALSE(shadowDelete);
  EXPECT_EQ(Count("ExtActId = " + std::to_string(created->GetExtActId())), 0);

  EXPECT_TRUE(E().RemoveScenarioShadow(Pooled(), scenario, unloaded->GetExtActId()));
  // The result tells whether a copy was removed, so the second call for the same row gives false,
  // as does id 0.
  EXPECT_FALSE(E().RemoveScenarioShadow(Pooled(), scenario, unloaded->GetExtActId()));
  EXPECT_FALSE(E().RemoveScenarioShadow(Pooled(), scenario, 0));
  EXPECT_EQ(Count("ScenarioId IS NOT NULL"), 0);
  EXPECT_EQ(Count("ScenarioId IS NULL"), 3);
}

// The source scenario holds two copies of main-plan rows and one row of its own, because the two
// kinds are cloned by different rules.
TEST_P(ExtActivityDbTest, CloneCopiesTwoCopiesAndGivesTheCreatedRowANewId) {
  const int32_t source = t_->Db().InsertScenario(t_->Person());
  const int32_t target = t_->Db().InsertScenario(t_->Person());
  const auto project = t_->NewProject();
  const auto group = t_->NewGroup(project);
  auto a = New(project, "a");
  auto b = E().NewItem(project, t_->PersonItem(), "b", group, 0);
  Save(E(), Pooled());
  a->SetExtActName("a in scenario");
  b->SetTimeLeft_P90(30);
  b->SetPositionY(1);
  auto created = New(project, "created", source);
  E().ScenarioUpdateSQL(Pooled(), true, source);

  E().CloneScenario(Pooled(), source, target);
  const std::string t = std::to_string(target);
  EXPECT_EQ(Count("ScenarioId = " + t), 3);
  EXPECT_EQ(Count("ScenarioId = " + t + " AND ReplacesId = " + std::to_string(a->GetExtActId()) +
                  " AND ActName = 'a in scenario'"),
            1);
  // The cloned copy still refers to the main-plan row and its group, and it carries the value
  // changed in the source scenario, not the one in the main plan.
  EXPECT_EQ(Count("ScenarioId = " + t + " AND ReplacesId = " + std::to_string(b->GetExtActId()) +
                  " AND TimeLeft_P90 = 30 AND ParentId = " + std::to_string(group->GetActGrpId())),
            1);
  // The row created in the source gets a new id in the target and points to itself. Keeping the
  // old ReplacesId would make it look like a copy of the source's row.
  EXPECT_EQ(Count("ScenarioId = " + t + " AND ActName = 'created' AND ReplacesId = ExtActId AND ExtActId <> " +
                  std::to_string(created->GetExtActId())),
            1);
  // A target of 0 must insert nothing, since 0 stands for the main plan. The total stays at 2 + 3
  // + 3 = 8, and falls to 5 once the target is deleted.
  E().CloneScenario(Pooled(), source, 0);
  EXPECT_EQ(Count("1 = 1"), 8) << "two main-plan rows and three rows in each scenario";
  t_->Db().DeleteScenario(target);
  EXPECT_EQ(Count("1 = 1"), 5) << "the scenario's rows go with it";
}

// Only the demo's SQLite file can hold a time stamp that cannot be read.
class ExtActivityDemoTest : public ExtActivityDbTest {};
// The derived suite reuses the fixture's helpers but runs just its own test, as GoogleTest does
// not carry over the TEST_P bodies of a base fixture.
INSTANTIATE_TEST_SUITE_P(Demo, ExtActivityDemoTest, ::testing::Values(db::Dialect::SQLite), PlanDialectName);

TEST_P(ExtActivityDemoTest, ATimeStampThatCannotBeReadZeroesTheScenarioDatesOnly) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  auto row = New(t_->NewProject(), "e");
  Save(E(), Pooled());
  // The dates are set to real values so that the zeros found later can only come from the failed
  // reading.
  row->SetDateDone_P10(EncodeDate(2024, 1, 5));
  row->SetDateDone_P90(EncodeDate(2024, 1, 9));
  row->SetReady(true);
  row->SetExtActName("copy");
  E().ScenarioUpdateSQL(Pooled(), true, scenario);
  // SQLite stores the word even in a date column. The condition keeps the main-plan row readable,
  // so the trouble arises while the scenario is read.
  t_->Db().Exec("UPDATE ExtActivity SET DateDone_Exp = 'soon' WHERE ScenarioId = " + std::to_string(scenario) + ";");

  auto other = Other();
  other->ReadData(Pooled());
  ASSERT_EQ(other->ReadScenarioData(Pooled(), scenario), 1);
  const auto read = other->FindItem(row->GetExtActId());
  EXPECT_EQ(read->GetExtActName(), "copy");
  // One unreadable time stamp costs the row its other dates too: P10 and P90 were stored correctly
  // and still come back as 0, while the name and the ready flag are kept.
  EXPECT_EQ(read->GetDateDone_P10(), 0);
  EXPECT_EQ(read->GetDateDone_P90(), 0);
  EXPECT_TRUE(read->GetReady()) << "reading goes on after the dates";
}
}  // namespace
}  // namespace quillon::test
