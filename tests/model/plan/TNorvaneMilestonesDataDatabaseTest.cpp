/*
 * Checks how milestones are stored, calculated, deleted and copied into scenarios, mostly by
 * running saves on a database and counting rows with plain SQL. A scenario holds its own copy of a
 * changed main-plan row, tied to it by ReplacesId, while a row whose ReplacesId is its own id
 * stands for itself. In memory a shadowed row keeps the main-plan id, so scenario statements find
 * the copy by ReplacesId and ScenarioId. Tests often change rows through one table object and read
 * them through another, so that values left in memory cannot hide a failed write. Composed saves
 * are executed first and confirmed afterwards.
 */
#include "model/plan/TNorvaneMilestonesData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "NorvaneExtActMilestoneTestSupport.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/data/NorvaneCascade.h"
#include "core/data/NorvaneDataSQL.h"

namespace quillon::test {
namespace {

// --- The statements of the full edition, as the table's contract states them ---

const std::string kPrioUpdate = "UPDATE quillon.Milestones SET  Priority = :P0  WHERE MilestoneID = :P1;";
// Each value is bound twice. :P0 to :P26 fill the 27 inserted columns, and :P27 to :P51 assign 25
// of them again on a conflict. ScenarioId and ReplacesId are missing from the second list because
// they form the conflict key, and they come last as :P52 and :P53. A new column shifts the numbers
// in both lists.
const std::string kMsScenarioUpsert =
    "INSERT INTO quillon.Milestones ( PrjId, ParentId,  TempId,  MilstoneName,  Description,  Priopoint, "
    " Tollgate,  Startpoint,  Deadline,  Schedule,  Priority,  DeadlineDate,  TollgatePassed,  TollAuthority, "
    " MilestoneReached,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75,  DateDone_P10,  "
    "DateDone_P90,  PositionX,  PositionY,  DeadlineProbability,  Scheduled,  ScenarioId,  ReplacesId "
    " ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, "
    ":P16, :P17, :P18, :P19, :P20, :P21, :P22, :P23, :P24, :P25, :P26)  ON CONFLICT ON CONSTRAINT unique_scenario_milestone "
    "DO  UPDATE SET  PrjId = :P27, ParentId = :P28,  TempId = :P29,  MilstoneName = :P30,  Description "
    "= :P31,  Priopoint = :P32,  Tollgate = :P33,  Startpoint = :P34,  Deadline = :P35,  Schedule = "
    ":P36,  Priority = :P37,  DeadlineDate = :P38,  TollgatePassed = :P39,  TollAuthority = :P40,  MilestoneReached "
    "= :P41,  DateDone_Exp = :P42,  DateDone_P25 = :P43,  DateDone_P50 = :P44,  DateDone_P75 = :P45, "
    " DateDone_P10 = :P46,  DateDone_P90 = :P47,  PositionX = :P48,  PositionY = :P49,  DeadlineProbability "
    "= :P50, Scheduled = :P51  WHERE Milestones.ReplacesId = :P52 AND Milestones.ScenarioId = :P53;";
// Writes the nine calculated columns and no others, so edits of a name or position are not saved
// by accident. The key is the pair and not MilestoneID, which belongs to the main-plan row.
const std::string kMsScenarioCalculatedUpdate =
    "UPDATE quillon.Milestones SET  MilestoneReached = :P0,  DateDone_Exp = :P1,  DateDone_P25 = :P2, "
    " DateDone_P50 = :P3,  DateDone_P75 = :P4,  DateDone_P10 = :P5,  DateDone_P90 = :P6,  DeadlineProbability "
    "= :P7, Scheduled = :P8 WHERE Milestones.ReplacesId = :P9 AND Milestones.ScenarioId = :P10;";
// Ends just before the value for ScenarioId: the target's id is put there as a constant, followed
// by the ReplacesId of the source row.
const std::string kMsCloneCopiesHead =
    "INSERT INTO quillon.Milestones ( PrjId, ParentId,  TempId,  MilstoneName,  Description,  Priopoint, "
    " Tollgate,  Startpoint,  Deadline,  Schedule,  Priority,  DeadlineDate,  TollgatePassed,  TollAuthority, "
    " MilestoneReached,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75,  DateDone_P10,  "
    "DateDone_P90,  PositionX,  PositionY,  DeadlineProbability,  Scheduled,  ScenarioId,  ReplacesId "
    " ) ( SELECT  PrjId, ParentId,  TempId,  MilstoneName,  Description,  Priopoint,  Tollgate,  Startpoint, "
    " Deadline,  Schedule,  Priority,  DeadlineDate,  TollgatePassed,  TollAuthority,  MilestoneReached, "
    " DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75,  DateDone_P10,  DateDone_P90,  PositionX, "
    " PositionY,  DeadlineProbability,  Scheduled,  ";

// Only texts are compared, so unopened queries are enough.
TEST(TNorvaneMilestonesData, ScenarioStatementsOfBothDialects) {
  const auto full = UnopenedQuery(db::Dialect::PostgreSQL);
  const TNorvaneMilestonesData fullTable(*full);
  const TNorvaneScenarioStatements& f = fullTable.ScenarioStatements();
  // The statements are kept in pieces around the ids, and the test joins them in the way a caller
  // has to.
  EXPECT_EQ(f.SelectPrefix + "3" + f.SelectSuffix, "SELECT * FROM quillon.Milestones WHERE ScenarioId = 3;");
  EXPECT_EQ(f.Upsert, kMsScenarioUpsert);
  EXPECT_EQ(f.UpdateCalculated, kMsScenarioCalculatedUpdate);
  EXPECT_EQ(f.DeleteCopyPrefix + "3" + f.DeleteCopyMiddle + "8;",
            "DELETE FROM quillon.Milestones WHERE ScenarioID = 3 AND ReplacesID = 8;");
  EXPECT_EQ(f.DeleteCopyPrefix + "3" + f.RemoveShadowMiddle + "8;",
            "DELETE FROM quillon.Milestones WHERE ScenarioID = 3 AND ReplacesID = 8;");
  // Copies from scenario 3 to 7. The condition on ReplacesId picks copies of main-plan rows and
  // leaves out rows created inside the scenario, which stand for themselves and need a new id in
  // the target.
  EXPECT_EQ(f.CloneCopies.Text(3, 7),
            kMsCloneCopiesHead + "7,  ReplacesId  FROM quillon.Milestones WHERE  ScenarioId = 3 AND ReplacesId <> "
                               "MilestoneId );");

  const auto demo = UnopenedQuery(db::Dialect::SQLite);
  const TNorvaneMilestonesData demoTable(*demo);
  const TNorvaneScenarioStatements& d = demoTable.ScenarioStatements();
  std::string upsert = Demo(kMsScenarioUpsert);
  // SQLite does not know ON CONFLICT ON CONSTRAINT, so the demo has to name the columns of its
  // unique index instead.
  upsert.replace(upsert.find("ON CONFLICT ON CONSTRAINT unique_scenario_milestone"),
                 std::string("ON CONFLICT ON CONSTRAINT unique_scenario_milestone").size(),
                 "ON CONFLICT (ScenarioId, ReplacesId)");
  EXPECT_EQ(d.Upsert, upsert) << "the demo index is the conflict target";
  EXPECT_EQ(d.UpdateCalculated, Demo(kMsScenarioCalculatedUpdate));
  EXPECT_EQ(d.SelectPrefix + "3" + d.SelectSuffix, "SELECT * FROM Milestones WHERE ScenarioId = 3;");
}

// --- Saves on a real database of either dialect ---

class MilestonesDbTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // When the dialect is skipped, t_ stays null and the test body does not run; a derived SetUp
    // has to check for this itself.
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<ExtActMilestoneDatabase>(GetParam());
  }
  TNorvaneMilestonesData& M() { return t_->Milestones(); }
  db::Query& Pooled() { return t_->Pooled(); }
  // The condition is required; "1 = 1" counts the whole table, main plan and scenarios together.
  int64_t Count(const std::string& condition) { return t_->Count("Milestones", condition); }
  // A table object of another workstation (or after a restart) on the same database.
  std::unique_ptr<TNorvaneMilestonesData> Other() {
    // The query belongs to the fixture and so outlives the table object built on it. A second call
    // shares the same query.
    if (!otherQuery_) otherQuery_ = std::make_unique<db::Query>(t_->Db().Connect());
    return std::make_unique<TNorvaneMilestonesData>(*otherQuery_);
  }

  // Declared before otherQuery_ and therefore destroyed after it, so the extra connection is gone
  // before its database.
  std::unique_ptr<ExtActMilestoneDatabase> t_;
  std::unique_ptr<db::Query> otherQuery_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, MilestonesDbTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

// The call asks for immediate execution, but without a changed row there is no statement, and the
// caller's categories keep their value.
TEST_P(MilestonesDbTest, NothingChangedLeavesTheQueryAndCategoriesAlone) {
  M().NewItem(t_->NewProject(), "m", nullptr, 0);
  Save(M(), Pooled());
  db::Query q(t_->Db().Connect());
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  EXPECT_TRUE(M().UpdateSQL(q, true, categories).IsEmpty());
  EXPECT_TRUE(q.SQL().empty());
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_WORK});
}

// The values differ from what a new row holds where that matters: NewItem sets Priopoint and
// Schedule to true, so false proves that the columns were really written.
TEST_P(MilestonesDbTest, EveryColumnIsWrittenAndReadBack) {
  const auto project = t_->NewProject();
  const auto group = t_->NewGroup(project);
  const int32_t authority = t_->Db().InsertPerson("TA");
  const TDateTime deadline = EncodeDate(2024, 3, 9);
  auto row = M().NewItem(project, "Release", group, 0);
  row->SetDescription("first line\nsecond line");
  row->SetPriopoint(false);
  row->SetTollgate(true);
  row->SetStartpoint(true);
  row->SetDeadline(true);
  row->SetSchedule(false);
  row->SetPriority(3);
  // The fraction is the time of day, 0.75 being 18:00. The column has no time part, so the read
  // below gives the plain day.
  row->SetDeadlineDate(deadline + 0.75);
  row->SetTollgatePassed(true);
  // Is stored here because the row is a tollgate as well; without that flag the column would be
  // null.
  row->SetTollAuthority(authority);
  row->SetMilestoneReached(true);
  row->SetScheduled(true);
  row->SetDateDone_Exp(EncodeDateTime({2024, 4, 1, 12, 0, 0, 0}));
  row->SetDateDone_P10(EncodeDate(2024, 3, 20));
  row->SetDateDone_P25(EncodeDate(2024, 3, 25));
  row->SetDateDone_P50(EncodeDate(2024, 3, 30));
  row->SetDateDone_P75(EncodeDate(2024, 4, 5));
  row->SetDateDone_P90(EncodeDate(2024, 4, 15));
  row->SetDeadlineProbability(0.75f);
  row->SetPositionX(120.5);
  row->SetPositionY(-30);
  // This date and the scheduler error have no column. The second table object reads the date as 0,
  // while the original row keeps both.
  row->SetDateDone_Sim(45000);
  row->SetSchedulerError(2.5f);
  EXPECT_EQ(Save(M(), Pooled()), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});

  auto other = Other();
  ASSERT_EQ(other->ReadData(Pooled()), 1);
  const auto read = other->FindItem(row->GetMilestoneId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPrjId(), project->GetPrjID());
  EXPECT_EQ(read->GetParentId(), group->GetActGrpId());
  EXPECT_EQ(read->GetTempId(), 0);
  EXPECT_EQ(read->GetMilestoneName(), "Release");
  EXPECT_EQ(read->GetDescription(), "first line\nsecond line");
  EXPECT_FALSE(read->GetPriopoint());
  EXPECT_TRUE(read->GetTollgate());
  EXPECT_TRUE(read->GetStartpoint());
  EXPECT_TRUE(read->GetDeadline());
  EXPECT_FALSE(read->GetSchedule());
  EXPECT_EQ(read->GetPriority(), 3);
  EXPECT_EQ(read->GetDeadlineDate(), deadline) << "a date column keeps the day";
  EXPECT_TRUE(read->GetTollgatePassed());
  EXPECT_EQ(read->GetTollAuthority(), authority);
  EXPECT_TRUE(read->GetMilestoneReached());
  EXPECT_TRUE(read->GetScheduled());
  EXPECT_EQ(FormatIsoDateTime(read->GetDateDone_Exp()), "2024-04-01 12:00:00");
  EXPECT_EQ(read->GetDateDone_P10(), EncodeDate(2024, 3, 20));
  EXPECT_EQ(read->GetDateDone_P25(), EncodeDate(2024, 3, 25));
  EXPECT_EQ(read->GetDateDone_P50(), EncodeDate(2024, 3, 30));
  EXPECT_EQ(read->GetDateDone_P75(), EncodeDate(2024, 4, 5));
  EXPECT_EQ(read->GetDateDone_P90(), EncodeDate(2024, 4, 15));
  EXPECT_FLOAT_EQ(read->GetDeadlineProbability(), 0.75f);
  EXPECT_DOUBLE_EQ(read->GetPositionX(), 120.5);
  EXPECT_DOUBLE_EQ(read->GetPositionY(), -30);
  EXPECT_EQ(read->GetScenarioId(), 0);
  // The stored row refers to itself, although NewItem leaves ReplacesId at 0 in memory until the
  // row is read.
  EXPECT_EQ(read->GetReplacesId(), row->GetMilestoneId());
  EXPECT_EQ(read->GetDateDone_Sim(), 0) << "memory only";
  EXPECT_FALSE(read->GetIsUpdated());
  EXPECT_FALSE(read->GetIsUpdatedData());
  EXPECT_FALSE(read->GetIsUpdatedPosition());
  EXPECT_FALSE(read->IsShadowed());

  // The memory-only values survive a read of the row into the same object.
  M().ReadData(Pooled());
  // ReadData refills the existing object, so a shared pointer held by a caller stays valid and
  // shows the fresh values.
  EXPECT_EQ(row->GetDateDone_Sim(), 45000);
  EXPECT_FLOAT_EQ(row->GetSchedulerError(), 2.5f);
}

// Zero in memory means "no reference" and has to become NULL, as a stored 0 would name a row that
// does not exist.
TEST_P(MilestonesDbTest, UnsetReferencesAreNullAndAMainPlanRowReplacesItself) {
  const int32_t authority = t_->Db().InsertPerson("TA");
  auto row = M().NewItem(t_->NewProject(), "m", nullptr, 0);
  row->SetTollAuthority(authority);
  // The authority stays in memory but is left out of the write while the row is no tollgate.
  row->SetTollgate(false);
  Save(M(), Pooled());
  const std::string id = std::to_string(row->GetMilestoneId());
  EXPECT_EQ(Count("MilestoneId = " + id + " AND ParentId IS NULL AND TempId IS NULL AND ScenarioId IS NULL AND "
                  "ReplacesId = MilestoneId AND TollAuthority IS NULL"),
            1)
      << "a tollgate authority is stored only for a tollgate";

  // Raising the flag is enough to have the authority stored, since its value was kept in memory.
  row->SetTollgate(true);
  Save(M(), Pooled());
  EXPECT_EQ(Count("MilestoneId = " + id + " AND TollAuthority = " + std::to_string(authority)), 1);
}

TEST_P(MilestonesDbTest, ANullTimeStampReadsAsZeroAndLineSeparatorsAsLineFeeds) {
  auto row = M().NewItem(t_->NewProject(), "m", nullptr, 0);
  Save(M(), Pooled());
  db::Query q(t_->Db().Connect());
  q.SetSQL("UPDATE " + t_->P() + "Milestones SET DateDone_P50 = NULL, Description = :P0;");
  // Holds a paragraph separator and a line separator; reading the main plan turns each into a line
  // feed. Scenario reads do not, as the overlay test below shows.
  q.SetParam(0, db::Value(std::string("a\u2029b\u2028c")));
  q.Execute();
  M().ReadData(Pooled());
  EXPECT_EQ(row->GetDateDone_P50(), 0);
  EXPECT_EQ(row->GetDescription(), "a\nb\nc");
}

// Four rows cover the selection: one with a calculated change and a pending name, one with a
// calculated change alone, one deleted and one unchanged.
TEST_P(MilestonesDbTest, CalculatedSaveWritesTheChangedColumnsOfLiveRowsAndKeepsPendingEdits) {
  const auto project = t_->NewProject();
  auto edited = M().NewItem(project, "edited", nullptr, 0);
  auto plain = M().NewItem(project, "plain", nullptr, 0);
  auto gone = M().NewItem(project, "gone", nullptr, 0);
  auto unchanged = M().NewItem(project, "unchanged", nullptr, 0);
  Save(M(), Pooled());
  ASSERT_TRUE(M().DeleteItem(gone, &t_->Db().MainQuery()));
  // Another workstation's run stored after this one's copy was written.
  t_->Db().Exec("UPDATE " + t_->P() + "Milestones SET DeadlineProbability = 0.75, Scheduled = TRUE;");
  for (const auto& row : {edited, plain}) {
    row->SetMilestoneReached(true);
    row->SetDateDone_P90(EncodeDate(2025, 1, 31));
    row->SetDeadlineProbability(0.25f);
  }
  // A name is no calculated column, so it must neither get into the statement nor lose its mark
  // when the save is confirmed.
  edited->SetMilestoneName("pending edit");

  db::Query q(t_->Db().Connect());
  // Starts with another category, to show that the save replaces the set with the schedule
  // category.
  TNorvaneWriteLogCategories categories{NWLC_STRUCTURAL};
  const TNorvanePendingSave pending = M().UpdateCalculatedSQL(q, false, categories);
  // Only the columns that changed are assigned, but they keep their numbers from the full column
  // list, so the numbering has gaps: MilestoneReached is :P14 and the id :P27. Scheduled is absent
  // because it was not touched here.
  EXPECT_EQ(q.SQL(), InDialect(GetParam(), "UPDATE quillon.Milestones SET MilestoneReached = :P14, DateDone_P90 = "
                                            ":P20, DeadlineProbability = :P23 WHERE MilestoneID = :P27;"));
  EXPECT_EQ(q.ArraySize(), 2u) << "the changed rows: neither the unchanged nor the deleted one";
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_SCHEDULE});
  q.Execute();
  pending.Confirm();
  EXPECT_TRUE(edited->GetIsUpdated()) << "the name is still to be saved";
  EXPECT_EQ(Count("MilestoneReached AND Scheduled AND DeadlineProbability = 0.25"), 2)
      << "the scheduled flag not changed here keeps the other workstation's value";
  // A row without a change is not sent, so the values of the other workstation survive in it
  // completely.
  EXPECT_EQ(Count("MilestoneId = " + std::to_string(unchanged->GetMilestoneId()) +
                  " AND Scheduled AND DeadlineProbability = 0.75"),
            1);
  // The pending name reaches the database only with the ordinary save that follows.
  EXPECT_EQ(Count("MilstoneName = 'pending edit'"), 0);
  Save(M(), Pooled());
  EXPECT_EQ(Count("MilstoneName = 'pending edit'"), 1);
}

// Three rows differ in one condition each: an open priority point, a reached one, and a milestone
// that is no priority point.
TEST_P(MilestonesDbTest, PrioritiesAreWrittenForUnreachedPriorityPointsOnly) {
  const auto project = t_->NewProject();
  auto open = M().NewItem(project, "open", nullptr, 0);
  auto reached = M().NewItem(project, "reached", nullptr, 0);
  auto plain = M().NewItem(project, "plain", nullptr, 0);
  plain->SetPriopoint(false);
  // Stores 9 everywhere, so that a priority still at 9 later proves that its row was skipped.
  for (const auto& row : {open, reached, plain}) row->SetPriority(9);
  Save(M(), Pooled());

  // The scheduler renumbers the active priority points through the plain setter.
  reached->SetMilestoneReached(true);
  open->SetPriority(1);
  reached->SetPriority(2);
  plain->SetPriority(3);
  db::Query q(t_->Db().Connect());
  const TNorvanePendingSave pending = M().UpdatePrioSQL(q, false);
  EXPECT_EQ(q.SQL(), InDialect(GetParam(), kPrioUpdate));
  // Just the open row is bound; the reached one and the plain one fail the selection.
  EXPECT_EQ(q.ArraySize(), 1u);
  q.Execute();
  pending.Confirm();
  // The skipped rows are not left marked either: they hold 2 and 3 in memory while the database
  // keeps 9.
  for (const auto& row : {open, reached, plain}) EXPECT_FALSE(row->GetIsUpdated());

  // Reads the column directly, since the objects in memory would show the new numbers whether or
  // not they were written.
  const auto priorityOf = [&](const std::shared_ptr<INorvaneMilestonesItem>& row) {
    return t_->Db()
        .Scalar("SELECT Priority FROM " + t_->P() + "Milestones WHERE MilestoneId = " +
                std::to_string(row->GetMilestoneId()) + ";")
        .AsInt32();
  };
  EXPECT_EQ(priorityOf(open), 1);
  EXPECT_EQ(priorityOf(reached), 9);
  EXPECT_EQ(priorityOf(plain), 9);
}

TEST_P(MilestonesDbTest, ProjectReadMarksOnlyThatProjectsVanishedRows) {
  const auto p1 = t_->NewProject();
  const auto p2 = t_->NewProject();
  auto kept = M().NewItem(p1, "kept", nullptr, 0);
  auto vanished = M().NewItem(p1, "vanished", nullptr, 0);
  auto elsewhere = M().NewItem(p2, "elsewhere", nullptr, 0);
  Save(M(), Pooled());
  // Removes two rows behind the table object's back, one in each project, as another workstation
  // could.
  t_->Db().Exec("DELETE FROM " + t_->P() + "Milestones WHERE MilestoneId IN (" +
                std::to_string(vanished->GetMilestoneId()) + ", " + std::to_string(elsewhere->GetMilestoneId()) + ");");

  // A partial read may judge only what it asked for: a missing row of project 1 is gone, but a
  // missing row of project 2 says nothing.
  EXPECT_EQ(M().ReadProjectData(Pooled(), p1->GetPrjID()), 1);
  EXPECT_FALSE(kept->GetIsDeleted());
  EXPECT_TRUE(vanished->GetIsDeleted());
  EXPECT_FALSE(elsewhere->GetIsDeleted()) << "another project's row keeps its state";
  // The full read covers both projects, so now the row of the second project is marked as well.
  EXPECT_EQ(M().ReadData(Pooled()), 1);
  EXPECT_TRUE(elsewhere->GetIsDeleted());
}

TEST_P(MilestonesDbTest, UserDataStatementsRunOnTheDatabase) {
  const int32_t from = t_->Db().InsertPerson("FR");
  const int32_t to = t_->Db().InsertPerson("TO");
  const auto p1 = t_->NewProject();
  const auto p2 = t_->NewProject();
  for (const auto& project : {p1, p2}) {
    auto tollgate = M().NewItem(project, "gate", nullptr, 0);
    tollgate->SetTollgate(true);
    tollgate->SetTollAuthority(from);
  }
  // Has no authority, and serves to check that a reassignment does not give it one.
  auto notAGate = M().NewItem(p1, "not a gate", nullptr, 0);
  Save(M(), Pooled());

  db::Query q(t_->Db().Connect());
  q.OpenSQL(M().GetExportUserDataSQL(from));
  EXPECT_EQ(q.RecordCount(), 2u);
  // Filters by both person and project, so one of the two gates changes hands.
  q.ExecSQL(M().GetReassignResponsibilitiesSQL(from, p1->GetPrjID(), to));
  EXPECT_EQ(Count("TollAuthority = " + std::to_string(to)), 1);
  // A zero person drops that filter, and the gate of the second project follows, which makes two.
  q.ExecSQL(M().GetReassignResponsibilitiesSQL(0, p2->GetPrjID(), to));
  EXPECT_EQ(Count("TollAuthority = " + std::to_string(to)), 2);
  EXPECT_EQ(Count("MilestoneId = " + std::to_string(notAGate->GetMilestoneId()) + " AND TollAuthority IS NULL"), 1);
}

struct MsNewItemCase {
  const char* name;
  bool withParent;
  bool inScenario;
};

class MilestoneNewItemTest : public ::testing::TestWithParam<std::tuple<db::Dialect, MsNewItemCase>> {};

TEST_P(MilestoneNewItemTest, InsertsAtOnceAndMarksTheRowForAFullWrite) {
  const auto& [dialect, c] = GetParam();
  QUILLON_SKIP_PLAN_DIALECT(dialect);
  ExtActMilestoneDatabase t(dialect);
  // Scenario 0 stands for the main plan, both here and in the calls below.
  const int32_t scenario = c.inScenario ? t.Db().InsertScenario(t.Person()) : 0;
  const auto project = t.NewProject();
  const auto group = c.withParent ? t.NewGroup(project) : nullptr;

  auto row = t.Milestones().NewItem(project, "New milestone", group, scenario);
  ASSERT_NE(row, nullptr);
  EXPECT_GT(row->GetMilestoneId(), 0);
  EXPECT_EQ(row->GetPrjId(), project->GetPrjID());
  EXPECT_EQ(row->GetParentId(), group ? group->GetActGrpId() : 0);
  EXPECT_EQ(row->GetMilestoneName(), "New milestone");
  EXPECT_TRUE(row->GetPriopoint());
  EXPECT_TRUE(row->GetSchedule());
  EXPECT_EQ(row->GetScenarioId(), scenario);
  // The database has already set the column to the row's own id; memory learns of it with the next
  // read.
  EXPECT_EQ(row->GetReplacesId(), 0) << "not read back";
  // The new row remains marked although it is already inserted, so the next save writes it again
  // with its columns.
  EXPECT_TRUE(row->GetIsUpdated());
  EXPECT_TRUE(row->GetIsUpdatedData());
  // The table object hands out the same shared object it keeps, not a copy, so changes through row
  // are seen by a later save.
  EXPECT_EQ(t.Milestones().FindItem(row->GetMilestoneId()), row);

  const std::string id = std::to_string(row->GetMilestoneId());
  // A null needs IS NULL, because a comparison with = would match no row.
  const std::string scenarioCondition = c.inScenario ? "ScenarioId = " + std::to_string(scenario) : "ScenarioId IS NULL";
  const std::string parentCondition =
      group ? "ParentId = " + std::to_string(group->GetActGrpId()) : "ParentId IS NULL";
  EXPECT_EQ(t.Count("Milestones", "MilestoneId = " + id + " AND ReplacesId = MilestoneId AND " + scenarioCondition +
                                      " AND " + parentCondition + " AND MilstoneName = 'New milestone'"),
            1)
      << "the row is stored as one of its scenario, holding its own id as ReplacesId";
}

// Combines parent and scenario in the four possible ways for each dialect.
INSTANTIATE_TEST_SUITE_P(
    Cases, MilestoneNewItemTest,
    ::testing::Combine(::testing::ValuesIn(PlanDialects()),
                       ::testing::Values(MsNewItemCase{"MainPlan", false, false}, MsNewItemCase{"UnderAGroup", true, false},
                                         MsNewItemCase{"InScenario", false, true},
                                         MsNewItemCase{"UnderAGroupInScenario", true, true})),
    [](const auto& info) {
      return std::string(std::get<1>(info.param).name) + "_" + DialectSuffix(std::get<0>(info.param));
    });

// Both refusals happen before anything is stored: there is no row in the database and no item in
// the table object.
TEST_P(MilestonesDbTest, NewItemWithoutProjectOrNameInsertsNothing) {
  EXPECT_EQ(M().NewItem(t_->NewProject(), "", nullptr, 0), nullptr);
  EXPECT_EQ(M().NewItem(nullptr, "m", nullptr, 0), nullptr);
  EXPECT_EQ(Count("1 = 1"), 0);
  EXPECT_TRUE(M().Items().empty());
}

TEST_P(MilestonesDbTest, DeletingAMainPlanRowTakesItsScenarioCopiesAlong) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  const auto project = t_->NewProject();
  auto main = M().NewItem(project, "main", nullptr, 0);
  auto other = M().NewItem(project, "other", nullptr, 0);
  Save(M(), Pooled());
  // The change is what makes the scenario save write a copy. The row called other stays unmarked
  // and gets none, hence the count of 1 below.
  main->SetMilestoneName("in scenario");
  M().ScenarioUpdateSQL(Pooled(), true, scenario);
  ASSERT_EQ(Count("ScenarioId = " + std::to_string(scenario)), 1);
  M().ReadData(Pooled());  // back to the main plan in memory

  // Without a query the database row cannot be removed, so the call fails and must not mark the
  // row in memory.
  EXPECT_FALSE(M().DeleteItem(main, nullptr));
  EXPECT_FALSE(main->GetIsDeleted()) << "no query: nothing marked";
  EXPECT_TRUE(M().DeleteItem(main, &t_->Db().MainQuery()));
  EXPECT_TRUE(main->GetIsDeleted());
  // The condition matches the main-plan row as well as its copy, since both hold this id in
  // ReplacesId.
  EXPECT_EQ(Count("ReplacesId = " + std::to_string(main->GetMilestoneId())), 0) << "the copy went with it";
  EXPECT_EQ(Count("1 = 1"), 1);
  EXPECT_TRUE(M().DeleteItem(main, &t_->Db().MainQuery())) << "already deleted and gone: still a success";
  EXPECT_FALSE(other->GetIsDeleted());
}

// The cascade exists twice, as foreign keys in the database and as marks in memory, and the two
// have to select the same milestones.
TEST_P(MilestonesDbTest, DeletedProjectOrGroupMarksItsMilestonesInMemoryAndTheDatabaseDropsThem) {
  const auto p1 = t_->NewProject();
  const auto p2 = t_->NewProject();
  const auto group = t_->NewGroup(p1);
  auto direct = M().NewItem(p1, "direct", nullptr, 0);
  auto grouped = M().NewItem(p1, "grouped", group, 0);
  auto elsewhere = M().NewItem(p2, "elsewhere", nullptr, 0);
  Save(M(), Pooled());

  std::vector<int32_t> passed;
  // Receives each row that a cascade passes on, and checks on the way that it is a milestone.
  const auto collect = [&passed](const std::shared_ptr<INorvaneCascadedItemInterface>& item) {
    EXPECT_EQ(item->GetTableName(), "Milestones");
    passed.push_back(item->GetPrimaryId());
  };
  M().CascadeMarkDeleted(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(elsewhere), collect);
  EXPECT_TRUE(passed.empty()) << "nothing hangs on a milestone";
  // The group takes along the milestone that lies in it; the one directly under the project stays.
  M().CascadeMarkDeleted(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(group), collect);
  EXPECT_EQ(passed, std::vector<int32_t>{grouped->GetMilestoneId()});
  EXPECT_TRUE(grouped->GetIsDeleted());
  EXPECT_FALSE(direct->GetIsDeleted());

  // The registry's walk after a project deletion: the database cascade and the in-memory marks agree.
  ASSERT_TRUE(t_->Projects().DeleteItem(p1, &t_->Db().MainQuery()));
  // Wraps a table object of the fixture in a shared pointer with an empty deleter. With the
  // default deleter the object would be deleted when the list goes away, although the fixture
  // still owns it.
  const auto unowned = [](INorvaneDataInterface& table) {
    return std::shared_ptr<INorvaneDataInterface>(&table, [](INorvaneDataInterface*) {});
  };
  const std::vector<std::shared_ptr<INorvaneDataInterface>> tables{unowned(t_->Projects()), unowned(t_->Groups()),
                                                                   unowned(M()), unowned(t_->ExtActs())};
  // Runs after the project has been deleted in the database and repeats the effect in memory,
  // across the tables in the list.
  const auto marked =
      NorvaneCascadeDeletedItem(tables, std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(p1));
  size_t milestonesMarked = 0;
  for (const auto& item : marked) milestonesMarked += item->GetTableName() == "Milestones" ? 1 : 0;
  // The grouped row was already marked by the direct call above and is still reported here, so
  // both milestones of the project are counted.
  EXPECT_EQ(milestonesMarked, 2u) << "each marked row once, though the grouped one hangs on the project and the group";
  EXPECT_TRUE(direct->GetIsDeleted());
  EXPECT_FALSE(elsewhere->GetIsDeleted());
  EXPECT_EQ(Count("PrjId = " + std::to_string(p1->GetPrjID())), 0);
  EXPECT_EQ(Count("1 = 1"), 1);
}

// --- The date on which a milestone was reached ---

class MilestoneReachedDateTest : public MilestonesDbTest {
 protected:
  void SetUp() override {
    MilestonesDbTest::SetUp();
    // A skip in the base SetUp returns to this method and does not end it; going on would use the
    // null t_.
    if (IsSkipped()) return;
    t_->WithDependencies();
    project_ = t_->NewProject();
    // Fixes "today" at 1 June 2024, 15:30, because the demo's result depends on the current day.
    SetClock(std::make_shared<FixedClock>(EncodeDateTime({2024, 6, 1, 15, 30, 0, 0})));
  }
  // The clock is set for the whole program, so the fixed one has to be taken out again before
  // other tests run.
  void TearDown() override { SetClock(nullptr); }

  std::shared_ptr<INorvaneActItem> Activity(const std::string& name) {
    return t_->Acts().NewItem(project_, nullptr, t_->PersonItem(), 1, name, 0);
  }
  std::shared_ptr<INorvaneMilestonesItem> Milestone(const std::string& name) {
    return M().NewItem(project_, name, nullptr, 0);
  }
  void Leads(const std::shared_ptr<INorvaneActItem>& activity, const std::shared_ptr<INorvaneMilestonesItem>& milestone) {
    // A failed assertion leaves this helper but not the calling test, which goes on without the
    // dependency.
    ASSERT_NE(t_->Dependencies().NewItem(activity, milestone, 0), nullptr);
  }
  // Inserts the report by SQL. In these tests state 1 completes the activity, 3 means ongoing, and
  // 0 ends a run of reports.
  void Report(const std::shared_ptr<INorvaneActItem>& activity, TDateTime date, int32_t newState) {
    db::Query q(t_->Db().Connect());
    q.SetSQL("INSERT INTO " + t_->P() +
             "ActReport(ActId, PersonId, PrjId, Date, NewState) VALUES (:P0, :P1, :P2, :P3, :P4);");
    q.SetParam(0, db::Value(activity->GetActId()));
    q.SetParam(1, db::Value(t_->Person()));
    q.SetParam(2, db::Value(project_->GetPrjID()));
    q.SetParam(3, db::Value::FromDateTime(date));
    q.SetParam(4, db::Value(newState));
    q.Execute();
  }
  TDateTime Reached(const std::shared_ptr<INorvaneMilestonesItem>& milestone) {
    return M().GetMilestoneReachedDate(milestone, Pooled());
  }
  bool IsFull() const { return GetParam() == db::Dialect::PostgreSQL; }

  std::shared_ptr<INorvaneProjectsItem> project_;
};

// Tests of the base fixture are not repeated for this class; a derived parameterised fixture needs
// its own instantiation.
INSTANTIATE_TEST_SUITE_P(Dialects, MilestoneReachedDateTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

// Two activities lead to the milestone; their completing reports are dated 3 and 9 March. The one
// of 9 March had an "ongoing" report on 1 March first.
TEST_P(MilestoneReachedDateTest, TwoCompletedActivities) {
  const auto first = Activity("first");
  const auto second = Activity("second");
  const auto milestone = Milestone("both done");
  Leads(first, milestone);
  Leads(second, milestone);
  Report(first, EncodeDate(2024, 3, 3), 1);
  Report(second, EncodeDate(2024, 3, 1), 3);
  Report(second, EncodeDate(2024, 3, 9), 1);
  // Full: the latest completing report. Demo: the earliest of today and the first report of each
  // run of non-zero states.
  EXPECT_EQ(Reached(milestone), IsFull() ? EncodeDate(2024, 3, 9) : EncodeDate(2024, 3, 1));
}

// Separates three kinds of "not completed": an activity that has merely started, one without
// reports, and a milestone to which no activity leads.
TEST_P(MilestoneReachedDateTest, NoCompletingReport) {
  const auto ongoing = Activity("ongoing");
  const auto silent = Activity("silent");
  const auto started = Milestone("started only");
  const auto quiet = Milestone("no reports");
  const auto alone = Milestone("no dependency");
  Leads(ongoing, started);
  Leads(silent, quiet);
  Report(ongoing, EncodeDate(2024, 3, 5), 3);
  // State 3 does not complete anything, so the full edition finds no date, while the demo takes
  // any non-zero state as the start of a run.
  EXPECT_EQ(Reached(started), IsFull() ? 0 : EncodeDate(2024, 3, 5));
  // The result is the bare day: the 15:30 of the fixed clock is not part of it.
  EXPECT_EQ(Reached(quiet), IsFull() ? 0 : EncodeDate(2024, 6, 1)) << "the demo starts from today";
  EXPECT_EQ(Reached(alone), 0) << "no row at all";
  EXPECT_EQ(Reached(nullptr), 0);
}

// The walk over the reports is the demo edition's.
class MilestoneReachedDemoTest : public MilestoneReachedDateTest {};
// Runs for SQLite alone, since the full edition looks for the latest completing report instead.
INSTANTIATE_TEST_SUITE_P(Demo, MilestoneReachedDemoTest, ::testing::Values(db::Dialect::SQLite), PlanDialectName);

// The report of 12 May closes the run of 10 May, so that of 20 May opens a second one and that of
// 25 May merely continues it. The earliest of 1 June, 10 May and 20 May is 10 May.
TEST_P(MilestoneReachedDemoTest, AZeroStateEndsARunAndALaterRunOpensLater) {
  const auto activity = Activity("reopened");
  const auto milestone = Milestone("m");
  Leads(activity, milestone);
  Report(activity, EncodeDate(2024, 5, 10), 1);
  Report(activity, EncodeDate(2024, 5, 12), 0);
  Report(activity, EncodeDate(2024, 5, 20), 1);
  Report(activity, EncodeDate(2024, 5, 25), 1);
  EXPECT_EQ(Reached(milestone), EncodeDate(2024, 5, 10)) << "runs open on 10 and 20 May";
}

// --- Scenario copies ---

TEST_P(MilestonesDbTest, ScenarioOverlaySaveAndDeletionKeepTheMainPlan) {
  // Follows two main-plan rows of different projects and one row created in the scenario through
  // saving, overlaying, recalculating and deleting. The parts build on each other, so the counts
  // depend on their order.
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  const auto p1 = t_->NewProject();
  const auto p2 = t_->NewProject();
  auto main = M().NewItem(p1, "main", nullptr, 0);
  auto unloaded = M().NewItem(p2, "other project", nullptr, 0);
  Save(M(), Pooled());
  const int32_t mainId = main->GetMilestoneId();
  const std::string s = std::to_string(scenario);

  // Saving in the scenario: the first save inserts the copy, the second updates it.
  main->SetMilestoneName("scenario name");
  main->SetDescription("line\u2028break");
  unloaded->SetPositionX(50);
  // Writes into the scenario's copies and runs at once. The rows in memory then stand for the
  // copies, which is what being shadowed means.
  M().ScenarioUpdateSQL(Pooled(), true, scenario);
  EXPECT_TRUE(IsShadowed(main));
  EXPECT_FALSE(main->GetIsUpdated());
  EXPECT_EQ(Count("ScenarioId = " + s), 2);
  main->SetMilestoneName("second save");
  main->SetDateDone_P50(EncodeDate(2024, 8, 1));
  M().ScenarioUpdateSQL(Pooled(), true, scenario);
  // The second save meets the unique pair of scenario and replaced row and therefore updates the
  // copy instead of adding another.
  EXPECT_EQ(Count("ScenarioId = " + s), 2);
  EXPECT_EQ(Count("ScenarioId = " + s + " AND ReplacesId = " + std::to_string(mainId) +
                  " AND MilstoneName = 'second save'"),
            1);
  EXPECT_EQ(Count("MilestoneId = " + std::to_string(mainId) + " AND MilstoneName = 'main'"), 1)
      << "the main-plan row is untouched";

  // A row created inside the scenario is written in place and stays unshadowed.
  auto created = M().NewItem(p1, "created", nullptr, scenario);
  M().ScenarioUpdateSQL(Pooled(), true, scenario);
  // The row stands for itself and hides no main-plan row, so there is nothing to shadow.
  EXPECT_FALSE(IsShadowed(created));
  EXPECT_EQ(Count("ScenarioId = " + s), 3);

  // Another workstation loads project 1 and lays the scenario over it.
  auto other = Other();
  // Loads just the first project, so the row of the second has no object in memory that its
  // scenario copy could be laid over.
  other->ReadProjectData(Pooled(), p1->GetPrjID());
  EXPECT_EQ(other->FindItem(mainId)->GetMilestoneName(), "main");
  // The two are the copy laid over the main row and the row created in the scenario, which is
  // added as an item.
  EXPECT_EQ(other->ReadScenarioData(Pooled(), scenario), 2) << "the copy of project 2's row is skipped";
  const auto shadowed = other->FindItem(mainId);
  EXPECT_EQ(shadowed->GetMilestoneName(), "second save");
  EXPECT_EQ(shadowed->GetDescription(), "line\u2028break") << "scenario reads take texts as stored";
  EXPECT_EQ(shadowed->GetDateDone_P50(), EncodeDate(2024, 8, 1));
  EXPECT_TRUE(shadowed->IsShadowed());
  EXPECT_EQ(shadowed->GetScenarioId(), scenario);
  EXPECT_EQ(shadowed->GetReplacesId(), mainId);
  // The copy has its own id in the table, but the object keeps the main-plan id, so lookups and
  // references by id go on working while the scenario is loaded.
  EXPECT_EQ(shadowed->GetMilestoneId(), mainId);
  EXPECT_FALSE(shadowed->GetIsUpdated());
  const auto createdRead = other->FindItem(created->GetMilestoneId());
  ASSERT_NE(createdRead, nullptr);
  EXPECT_FALSE(createdRead->IsShadowed());
  EXPECT_EQ(other->FindItem(unloaded->GetMilestoneId()), nullptr);

  // The scenario's calculated save writes the scenario's rows and leaves pending edits marked.
  shadowed->SetScheduled(true);
  shadowed->SetDateDone_Exp(EncodeDate(2024, 9, 2));
  shadowed->SetMilestoneName("pending");
  createdRead->SetDateDone_Exp(EncodeDate(2024, 9, 3));
  db::Query q(t_->Db().Connect());
  const TNorvanePendingSave calculated = other->ScenarioUpdateCalculatedSQL(q, false, scenario);
  // Unlike the calculated save of the main plan, this one assigns the nine columns together,
  // whether or not each has changed.
  EXPECT_EQ(q.SQL(), GetParam() == db::Dialect::PostgreSQL ? kMsScenarioCalculatedUpdate : Demo(kMsScenarioCalculatedUpdate));
  // Both the shadowed and the created row fit one statement, because the created row also has a
  // ReplacesId, namely its own id.
  EXPECT_EQ(q.ArraySize(), 2u);
  q.Execute();
  calculated.Confirm();
  EXPECT_TRUE(shadowed->GetIsUpdated()) << "the pending name is not lost";
  EXPECT_EQ(Count("ScenarioId = " + s + " AND Scheduled AND ReplacesId = " + std::to_string(mainId)), 1);
  // The calculated result went into the copy, so the main-plan row is still not scheduled.
  EXPECT_EQ(Count("MilestoneId = " + std::to_string(mainId) + " AND NOT Scheduled"), 1);
  other->ScenarioUpdateSQL(Pooled(), true, scenario);
  EXPECT_EQ(Count("ScenarioId = " + s + " AND MilstoneName = 'pending'"), 1);
  EXPECT_TRUE(shadowed->IsShadowed());

  // Deleting inside the scenario: a shadowed main-plan row loses only its copy.
  bool shadowDelete = false;
  // The last argument is set by the call: true says that a copy was removed and a main-plan row
  // remains, false that the row itself was deleted.
  EXPECT_TRUE(other->DeleteScenarioItem(t_->Db().MainQuery(), scenario, mainId, shadowDelete));
  EXPECT_TRUE(shadowDelete);
  EXPECT_TRUE(shadowed->GetIsDeleted());
  // With the copy gone the object no longer stands for one, though it stays marked as deleted in
  // this scenario.
  EXPECT_FALSE(shadowed->IsShadowed());
  EXPECT_EQ(Count("MilestoneId = " + std::to_string(mainId) + " AND ScenarioId IS NULL"), 1)
      << "the main plan keeps its milestone";
  EXPECT_EQ(Count("ScenarioId = " + s + " AND ReplacesId = " + std::to_string(mainId)), 0);
  // A row created inside the scenario is deleted itself.
  EXPECT_TRUE(other->DeleteScenarioItem(t_->Db().MainQuery(), scenario, created->GetMilestoneId(), shadowDelete));
  EXPECT_FALSE(shadowDelete);
  EXPECT_EQ(Count("MilestoneId = " + std::to_string(created->GetMilestoneId())), 0);
  // Scenario 0 is refused, so this call cannot be used to delete from the main plan.
  EXPECT_FALSE(other->DeleteScenarioItem(t_->Db().MainQuery(), 0, mainId, shadowDelete));

  // Removing the copy of project 2's row.
  const int32_t unloadedId = unloaded->GetMilestoneId();
  EXPECT_FALSE(M().RemoveScenarioShadow(Pooled(), 0, unloadedId));
  EXPECT_TRUE(M().RemoveScenarioShadow(Pooled(), scenario, unloadedId));
  // The result tells whether a copy was there to remove, hence false the second time.
  EXPECT_FALSE(M().RemoveScenarioShadow(Pooled(), scenario, unloadedId));
  // Both copies and the created row are gone by now, and the two main-plan rows are left.
  EXPECT_EQ(Count("ScenarioId = " + s), 0);
  EXPECT_EQ(Count("ScenarioId IS NULL"), 2);
}

// Only the demo's SQLite file can hold a time stamp that cannot be read.
class MilestonesDemoTest : public MilestonesDbTest {};
INSTANTIATE_TEST_SUITE_P(Demo, MilestonesDemoTest, ::testing::Values(db::Dialect::SQLite), PlanDialectName);

// SQLite accepts text in a time stamp column, which makes the damaged value possible. The scenario
// read keeps the row without its dates, whereas the main-plan read fails.
TEST_P(MilestonesDemoTest, ATimeStampThatCannotBeReadZeroesTheScenarioDatesOnly) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  auto row = M().NewItem(t_->NewProject(), "m", nullptr, 0);
  Save(M(), Pooled());
  // A valid date in the same copy: it is read as 0 too, so one unreadable stamp costs the row its
  // other dates as well.
  row->SetDateDone_P25(EncodeDate(2024, 2, 2));
  row->SetMilestoneName("copy");
  M().ScenarioUpdateSQL(Pooled(), true, scenario);
  t_->Db().Exec("UPDATE Milestones SET DateDone_P75 = 'not a time' WHERE ScenarioId = " + std::to_string(scenario) + ";");

  auto other = Other();
  // The main plan has to be loaded first, because the scenario copy is laid over a row already in
  // memory.
  other->ReadData(Pooled());
  ASSERT_EQ(other->ReadScenarioData(Pooled(), scenario), 1);
  const auto read = other->FindItem(row->GetMilestoneId());
  EXPECT_EQ(read->GetMilestoneName(), "copy") << "the rest of the row is read";
  EXPECT_EQ(read->GetDateDone_P25(), 0);
  EXPECT_EQ(read->GetDateDone_P75(), 0);

  // Has no WHERE clause, so this time the main-plan row is damaged as well.
  t_->Db().Exec("UPDATE Milestones SET DateDone_P75 = 'not a time';");
  EXPECT_ANY_THROW(other->ReadData(Pooled())) << "main-plan reads pass the error on";
}

// Prepares the three kinds of rows a scenario may hold: a copy with changed data, a copy with a
// calculated date and a position, and a row created there.
TEST_P(MilestonesDbTest, CloneCopiesTwoCopiesAndGivesTheCreatedRowANewId) {
  const int32_t source = t_->Db().InsertScenario(t_->Person());
  const int32_t target = t_->Db().InsertScenario(t_->Person());
  const auto project = t_->NewProject();
  auto a = M().NewItem(project, "a", nullptr, 0);
  auto b = M().NewItem(project, "b", nullptr, 0);
  Save(M(), Pooled());
  a->SetMilestoneName("a in scenario");
  // The upsert writes the calculated columns along with the others, so this date reaches the copy
  // and can be followed into the clone.
  b->SetDateDone_P90(EncodeDate(2024, 12, 24));
  b->SetPositionY(9);
  auto created = M().NewItem(project, "created", nullptr, source);
  M().ScenarioUpdateSQL(Pooled(), true, source);

  M().CloneScenario(Pooled(), source, target);
  const std::string t = std::to_string(target);
  EXPECT_EQ(Count("ScenarioId = " + t), 3);
  EXPECT_EQ(Count("ScenarioId = " + t + " AND ReplacesId = " + std::to_string(a->GetMilestoneId()) +
                  " AND MilstoneName = 'a in scenario'"),
            1);
  EXPECT_EQ(Count("ScenarioId = " + t + " AND ReplacesId = " + std::to_string(b->GetMilestoneId())), 1);
  // Had the clone kept the old ReplacesId, it would refer to a row of the source scenario; with
  // its own id it stands on its own.
  EXPECT_EQ(Count("ScenarioId = " + t + " AND MilstoneName = 'created' AND ReplacesId = MilestoneId AND MilestoneId <> " +
                  std::to_string(created->GetMilestoneId())),
            1)
      << "the created row is a new row of the target, replacing itself";

  auto other = Other();
  other->ReadData(Pooled());
  // Two copies are laid over a and b, and the cloned created row comes in as a third item.
  EXPECT_EQ(other->ReadScenarioData(Pooled(), target), 3);
  EXPECT_EQ(other->FindItem(b->GetMilestoneId())->GetDateDone_P90(), EncodeDate(2024, 12, 24))
      << "calculated columns are copied as stored";

  // A source of 0 would mean the main plan; the call copies nothing and the target keeps its three
  // rows.
  M().CloneScenario(Pooled(), 0, target);
  EXPECT_EQ(Count("ScenarioId = " + t), 3);
  // Deleting the source shows that the cloned rows do not depend on it.
  t_->Db().DeleteScenario(source);
  EXPECT_EQ(Count("ScenarioId = " + std::to_string(source)), 0) << "the scenario's rows go with it";
  EXPECT_EQ(Count("ScenarioId = " + t), 3);
}
}  // namespace
}  // namespace quillon::test
