/*
 * Sets up a temporary PostgreSQL or SQLite database and fills it with the reporting tables that
 * plan-table tests depend on. The small table objects hold no data logic: they hand out schema
 * text one step at a time, and NorvaneTableVersions_UpdateTable runs those steps on the main
 * query. The constructor fixes the order: temporary database, session settings, tableversions,
 * then the reference tables from parent to child. Projects and activities come from the caller,
 * and only after them can CreateReportTables run. The insert, delete and read helpers use the same
 * connection as the main query.
 */
#include "model/support/PlanTestDatabase.h"

#include <utility>

#include "core/data/TNorvaneDataRoles.h"
#include "core/schema/NorvaneTableVersions.h"

namespace quillon::test {

namespace {

using TSteps = std::vector<std::vector<std::string>>;

// A reference table of the reporting subsystem as the fixture creates it: its schema steps in both
// dialects and nothing else. Runs through the table-version runner like any table object.
class FixtureTable final : public INorvaneDataInterface {
 public:
  // Keeps only the list of the chosen dialect. Both lists of a table need the same number of
  // steps, or its version would differ between the dialects.
  FixtureTable(std::string name, db::Dialect dialect, TSteps full, TSteps demo)
      : name_(std::move(name)), steps_(dialect == db::Dialect::PostgreSQL ? std::move(full) : std::move(demo)) {}

  // The version is the number of steps, so appending a step raises it without any other change.
  int32_t GetVersion() const override { return static_cast<int32_t>(steps_.size()); }
  std::string GetTableName() const override { return name_; }
  std::string GetPrivileges(TNorvaneDataRoles) const override { return {}; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  // Appends the one step that leads on from fromVersion and returns the version reached. Persons
  // has four steps: 1 appends steps_[1] and returns 2, 4 appends nothing and returns 4, and 5
  // returns -1.
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    const int32_t current = GetVersion();
    if (fromVersion > current) return -1;
    // Returning the same version means there is nothing to run. This check also keeps the index
    // below inside steps_.
    if (fromVersion < 0 || fromVersion == current) return fromVersion;
    // A step may be empty: the script stays as it is, but the version still advances by one.
    const auto& step = steps_[static_cast<size_t>(fromVersion)];
    script.insert(script.end(), step.begin(), step.end());
    return fromVersion + 1;
  }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

 private:
  std::string name_;
  TSteps steps_;
};

// The strings are lines of one script, not one statement each; a statement ends at its ";". The
// single create call in braces forms one step, so this table has version 1.
FixtureTable HourCost(db::Dialect d) {
  auto create = [](const std::string& p) {
    return std::vector<std::string>{
        "CREATE TABLE IF NOT EXISTS " + p + "HourCost(",
        "\tHourCostId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
        "\tHourCost\tFLOAT DEFAULT 0,",
        "\tCostCategory\tTEXT",
        ");",
        "INSERT INTO " + p + "HourCost (HourCost, CostCategory) VALUES  (1, 'Standard rate');",
    };
  };
  return FixtureTable("HourCost", d, {create("quillon.")}, {create("")});
}

// HourCost must exist first, since PostgreSQL refuses a foreign key to a missing table. The
// REFERENCES clause names it without a prefix and so relies on the session's search path.
FixtureTable Persons(db::Dialect d) {
  auto create = [](const std::string& p) {
    return std::vector<std::string>{
        "CREATE TABLE IF NOT EXISTS " + p + "Persons(",
        "\tPersonId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
        "\tFirstName\tTEXT,",
        "\tLastName\tTEXT,",
        "\tInitials\tTEXT NOT NULL,",
        "\tEMail\t\tTEXT,",
        "\tNotes\t\tTEXT,",
        "\tDeveloper\tBOOL DEFAULT TRUE,",
        "\tAvailability\tFLOAT DEFAULT 1.0,",
        "\tHourCostId\tINTEGER REFERENCES HourCost (HourCostId) ON DELETE RESTRICT,",
        "\tRegular\t\tBOOL DEFAULT TRUE,",
        "\tVacant\t\tBOOL DEFAULT FALSE,",
        "\tTeam\t\tBOOL DEFAULT FALSE,",
        "\tToDoNotes\tTEXT",
        ");",
    };
  };
  // Starts at the table name so that each dialect can put its own "INSERT INTO" and prefix in
  // front. It fills Imaginary, so it can run only after the second step has added that column.
  const std::string seed =
      "Persons (FirstName, LastName, Initials, Developer, Imaginary) VALUES  ('Someone', 'Imaginary', 'I',   true,      "
      "true);";
  // PostgreSQL takes several ADD COLUMN clauses in one ALTER TABLE. Colour starts as INTEGER and
  // becomes bigint in the fourth step.
  TSteps full = {
      create("quillon."),
      {"ALTER TABLE quillon.Persons", "  ADD COLUMN Imaginary\t    BOOL DEFAULT FALSE,",
       "  ADD COLUMN Colour\t        INTEGER;", "INSERT INTO quillon." + seed},
      {"ALTER TABLE quillon.Persons", "  ADD COLUMN Manager  \t    BOOL DEFAULT FALSE,",
       "  ADD COLUMN Admin    \t    BOOL DEFAULT FALSE,", "  ADD COLUMN UserName       TEXT;"},
      {"ALTER TABLE quillon.Persons", "  ALTER COLUMN Colour SET DATA TYPE bigint;"},
  };
  // SQLite adds one column per ALTER TABLE and cannot change a column's type. Colour is therefore
  // bigint from the start, and the empty fourth step only keeps the version at 4 as in the full
  // edition.
  TSteps demo = {
      create(""),
      {"ALTER TABLE Persons  ADD COLUMN Imaginary\t    BOOL DEFAULT FALSE;",
       "ALTER TABLE Persons  ADD COLUMN Colour\t        bigint;", "INSERT INTO " + seed},
      {"ALTER TABLE Persons  ADD COLUMN Manager  \t    BOOL DEFAULT FALSE;",
       "ALTER TABLE Persons  ADD COLUMN Admin    \t    BOOL DEFAULT FALSE;",
       "ALTER TABLE Persons  ADD COLUMN UserName       TEXT;"},
      {},
  };
  return FixtureTable("Persons", d, std::move(full), std::move(demo));
}

// Both dialects share these steps apart from the prefix, which works because the ALTER adds a
// single column. The seed row has no SortOrder, as the column arrives later without a default.
FixtureTable Category(db::Dialect d) {
  auto steps = [](const std::string& p) {
    return TSteps{
        {"CREATE TABLE IF NOT EXISTS " + p + "Category(", "\tCategoryId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
         "\tCategoryName\tTEXT,", "\tDescription\tTEXT", ");",
         "INSERT INTO " + p + "Category (CategoryName, Description) VALUES  ('Projects', 'Default category for projects.');"},
        {"ALTER TABLE " + p + "Category", "  ADD COLUMN SortOrder\t    INTEGER;"},
    };
  };
  return FixtureTable("Category", d, steps("quillon."), steps(""));
}

// The outer braces are the list of steps and the inner ones its only step. Parent points back into
// the same table, so deleting a work type also deletes those below it; the seed row has no parent.
FixtureTable WorkType(db::Dialect d) {
  auto steps = [](const std::string& p) {
    return TSteps{{
        "CREATE TABLE IF NOT EXISTS " + p + "WorkType(",
        "\tWorkTypeId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
        "\tParent\t\tINTEGER REFERENCES WorkType (WorkTypeId) ON DELETE CASCADE,",
        "\tWorkTypeName\tTEXT,",
        "\tDescription\tTEXT",
        ");",
        "INSERT INTO " + p + "WorkType (WorkTypeName, Description) VALUES  ('Other Work', 'Uncategorized work.');",
    }};
  };
  return FixtureTable("WorkType", d, steps("quillon."), steps(""));
}

// Needs Persons first. Deleting a person deletes the scenarios that person created.
FixtureTable TempScenario(db::Dialect d) {
  auto steps = [](const std::string& p) {
    return TSteps{
        {"CREATE TABLE IF NOT EXISTS " + p + "TempScenario(",
         "\tTempScenarioId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
         "\tCreatedBy\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE CASCADE,", "\tDescription\tTEXT,",
         "\tTimeCreated\tTIMESTAMP DEFAULT current_timestamp", ");"},
        {"ALTER TABLE " + p + "TempScenario", "  ADD COLUMN Name\tTEXT;"},
    };
  };
  return FixtureTable("TempScenario", d, steps("quillon."), steps(""));
}

// reportedwork: the create statement already has the columns of version 2; then GuiRef and HourCost.
class ReportedWorkTable final : public INorvaneDataInterface {
 public:
  explicit ReportedWorkTable(db::Dialect d) : prefix_(d == db::Dialect::PostgreSQL ? "quillon." : "") {}
  // Must equal the last version GetCreateSQL can reach; a new case there needs a higher number
  // here.
  int32_t GetVersion() const override { return 4; }
  std::string GetTableName() const override { return "reportedwork"; }
  std::string GetPrivileges(TNorvaneDataRoles) const override { return {}; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  // The versions run 0, 2, 3, 4, because the create statement covers two versions at once.
  // Negative numbers and 4 come back unchanged, and anything above 4 gives -1.
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    switch (fromVersion) {
      case 0:
        // Activities and Projects must exist before this runs on PostgreSQL. Deleting either kind
        // of parent removes its reported work, while a person or work type still in use cannot be
        // deleted.
        script.insert(script.end(), {
            "CREATE TABLE IF NOT EXISTS " + prefix_ + "reportedwork (",
            "\tTimeReportId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
            "\tDate\t\tDATE NOT NULL,",
            "\tTime\t\tFLOAT NOT NULL DEFAULT 0.0,",
            "\tPersonId\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
            "\tActId\t\tINTEGER REFERENCES Activities (ActId) ON DELETE CASCADE,",
            "\tPrjId\t\tINTEGER REFERENCES Projects (PrjId) ON DELETE CASCADE,",
            "\tWorkTypeId\tINTEGER REFERENCES WorkType (WorkTypeId) ON DELETE RESTRICT,",
            "\tBillable\tBOOLEAN DEFAULT FALSE,",
            "\tTimeStamp\tDATE NOT NULL,",
            "\tComment\t\tTEXT,",
            "\tActState\tINTEGER DEFAULT 0,",
            "\tAssignedTo\tINTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
            "\tProbLevel\tFLOAT NOT NULL DEFAULT 0.0,",
            "\tComitted\tBOOLEAN DEFAULT FALSE",
            ");",
        });
        return 2;
      // Moves a table recorded at version 1 on to 2 without running any statement.
      case 1:
        return 2;
      case 2:
        script.insert(script.end(), {"ALTER TABLE " + prefix_ + "reportedwork", "  ADD COLUMN GuiRef\t    INTEGER;"});
        return 3;
      case 3:
        script.insert(script.end(),
                      {"ALTER TABLE " + prefix_ + "reportedwork", "  ADD COLUMN HourCost FLOAT DEFAULT 1.0;"});
        return 4;
      default:
        return fromVersion > 4 ? -1 : fromVersion;
    }
  }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

 private:
  std::string prefix_;
};

// Both dialects pass through five versions, but end with different unique rules: the full edition
// has activity, date and scenario, the demo keeps activity and date.
FixtureTable ActReport(db::Dialect d) {
  auto create = [](const std::string& p, bool demo) {
    std::vector<std::string> lines{
        "CREATE TABLE IF NOT EXISTS " + p + "ActReport (",
        "\tActReportId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
        "\tActId       INTEGER NOT NULL REFERENCES Activities (ActId) ON DELETE CASCADE,",
        "\tPersonId  \tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
        "\tPrjId       INTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
        "\tDate        DATE NOT NULL,",
        "\tCreationTimeStamp  TIMESTAMP,",
        "\tNewState    INTEGER NOT NULL DEFAULT 0.0,",
        "\tTimeEst_Type INTEGER DEFAULT 1,",
        "\tTimeEst_P1  FLOAT NOT NULL DEFAULT 4.0,",
        "\tTimeEst_P2  FLOAT NOT NULL DEFAULT 8.0,",
        "\tTimeEst_P3  FLOAT NOT NULL DEFAULT 16.0,",
        "\tComment     TEXT,",
        "\tAssignedToId INTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT",
    };
    // The comma leads this line because the last column line ends without one, so the list is
    // valid with or without the constraint.
    if (demo) lines.push_back("  ,CONSTRAINT c_oneperday UNIQUE (ActId, Date)");
    lines.push_back(");");
    return lines;
  };
  // The order matters: the second step removes duplicates so that the third can add its unique
  // constraint. Of rows 3 and 7 with the same activity and date, 3 is deleted and 7 stays. The
  // fourth step needs TempScenario, and the fifth needs the ScenarioId column from the fourth.
  TSteps full = {
      create("quillon.", false),
      {"DELETE                                           FROM                                                 "
       "quillon.ActReport a                    USING quillon.ActReport b    WHERE                                      "
       "          a.ActReportId < b.ActReportId                    AND a.ActId = b.ActId                            AND "
       "a.Date = b.Date;                         "},
      {"ALTER TABLE quillon.ActReport ADD CONSTRAINT c_oneperday UNIQUE (ActId, Date);"},
      {"ALTER TABLE quillon.ActReport",
       "  ADD COLUMN ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;"},
      {"ALTER TABLE quillon.ActReport ADD CONSTRAINT c_oneperday_sc UNIQUE (ActId, Date, ScenarioId);",
       "ALTER TABLE quillon.ActReport DROP CONSTRAINT c_oneperday;"},
  };
  // SQLite cannot add or drop a constraint with ALTER TABLE, so the unique rule is part of the
  // create statement and the constraint steps are empty, keeping the version numbers level.
  TSteps demo = {
      create("", true),
      {},
      {},
      {"ALTER TABLE ActReport",
       "  ADD COLUMN ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;"},
      {},
  };
  return FixtureTable("ActReport", d, std::move(full), std::move(demo));
}

}  // namespace

PlanTestDatabase::PlanTestDatabase(db::Dialect dialect) : dialect_(dialect) {
  if (IsFull()) {
    pg_ = std::make_unique<TempPgDatabase>();
    // This session serves only to create the schema, which must exist before any step creates a
    // table in it. The search path is set later, on the session that OpenSession returns.
    auto server = pg_->Connect();
    server->ExecuteScript("CREATE SCHEMA IF NOT EXISTS quillon;");
  } else {
    sqlite_ = std::make_unique<TempSqliteFile>();
  }
  connection_ = OpenSession();
  mainQuery_ = std::make_unique<db::Query>(connection_);
  // Comes before the first table, because the runner records a row here for each step.
  NorvaneTableVersions_CreateTable(*mainQuery_, {});
  // Parents come before children: Persons names HourCost, and TempScenario names Persons. Each
  // table is copied out of the list because list elements are const and the runner takes a
  // non-const reference.
  for (FixtureTable table : {HourCost(dialect), Persons(dialect), Category(dialect), WorkType(dialect),
                             TempScenario(dialect)}) {
    NorvaneTableVersions_UpdateTable(table, 0, *mainQuery_);
  }
}

// The query goes before the connection it uses, and the session is closed before the temporary
// database members are destroyed.
PlanTestDatabase::~PlanTestDatabase() {
  mainQuery_.reset();
  if (connection_) connection_->Close();
}

std::shared_ptr<db::Connection> PlanTestDatabase::OpenSession() const {
  std::shared_ptr<db::Connection> connection = pg_ ? pg_->Connect() : sqlite_->Connect();
  connection->ExecuteScript(pg_ ? "SET search_path TO quillon,public;" : "PRAGMA foreign_keys = ON;");
  return connection;
}

std::shared_ptr<db::Connection> PlanTestDatabase::Connect() const { return OpenSession(); }

void PlanTestDatabase::CreateTable(INorvaneDataInterface& table) {
  NorvaneTableVersions_UpdateTable(table, 0, *mainQuery_);
}

// Call it after both Projects and Activities have been created, as each of these two tables refers
// to both.
void PlanTestDatabase::CreateReportTables() {
  ReportedWorkTable reported(dialect_);
  NorvaneTableVersions_UpdateTable(reported, 0, *mainQuery_);
  FixtureTable reports = ActReport(dialect_);
  NorvaneTableVersions_UpdateTable(reports, 0, *mainQuery_);
}

// Pass both statements without a closing ";", since the text is extended here. Values go in by
// position from 0, although the callers' texts name the first placeholder :P1.
int32_t PlanTestDatabase::InsertReturningId(const std::string& fullSql, const std::string& demoSql,
                                            const std::string& key, const std::vector<db::Value>& values) {
  db::Query q(connection_);
  if (IsFull()) {
    q.SetSQL(fullSql + " RETURNING " + key + ";");
    for (size_t i = 0; i < values.size(); ++i) q.SetParam(i, values[i]);
    // Opened rather than executed, because RETURNING makes the insert yield a row.
    q.Open();
  } else {
    q.SetSQL(demoSql + ";");
    for (size_t i = 0; i < values.size(); ++i) q.SetParam(i, values[i]);
    q.Execute();
    // last_insert_rowid belongs to the connection, so this must follow the insert on the same one.
    // The alias lets both branches read the id by the same field name.
    q.OpenSQL("SELECT last_insert_rowid() AS " + key + ";");
  }
  q.First();
  return q.FieldByName(key).AsInteger();
}

// Initials is the only column that must be given; the rest are nullable or have defaults. With the
// seed row at 1, the first person added gets id 2.
int32_t PlanTestDatabase::InsertPerson(const std::string& initials) {
  return InsertReturningId("INSERT INTO quillon.Persons(Initials) VALUES (:P1)", "INSERT INTO Persons(Initials) VALUES (:P1)",
                           "PersonId", {db::Value(initials)});
}

int32_t PlanTestDatabase::InsertCategory(const std::string& name) {
  return InsertReturningId("INSERT INTO quillon.Category(CategoryName) VALUES (:P1)",
                           "INSERT INTO Category(CategoryName) VALUES (:P1)", "CategoryId", {db::Value(name)});
}

int32_t PlanTestDatabase::InsertWorkType(const std::string& name) {
  return InsertReturningId("INSERT INTO quillon.WorkType(WorkTypeName) VALUES (:P1)",
                           "INSERT INTO WorkType(WorkTypeName) VALUES (:P1)", "WorkTypeId", {db::Value(name)});
}

// createdBy must be the id of an existing person, or the foreign key rejects the row.
int32_t PlanTestDatabase::InsertScenario(int32_t createdBy, const std::string& name) {
  return InsertReturningId("INSERT INTO quillon.TempScenario(CreatedBy, Name) VALUES (:P1, :P2)",
                           "INSERT INTO TempScenario(CreatedBy, Name) VALUES (:P1, :P2)", "TempScenarioId",
                           {db::Value(createdBy), db::Value(name)});
}

// Also removes the ActReport rows of that scenario through their cascade, if that table exists. An
// unknown id deletes nothing.
void PlanTestDatabase::DeleteScenario(int32_t scenarioId) {
  db::Query q(connection_);
  q.SetSQL("DELETE FROM " + Prefix() + "TempScenario WHERE TempScenarioId = :P0;");
  q.SetParam(0, db::Value(scenarioId));
  q.Execute();
}

void PlanTestDatabase::Exec(const std::string& sql) { connection_->ExecuteScript(sql); }

db::Value PlanTestDatabase::Scalar(const std::string& sql) {
  db::Query q(connection_);
  q.OpenSQL(sql);
  q.First();
  // Tells an empty result from a row before the field is read.
  if (q.Eof()) return db::Value();
  return q.Fields(0).AsValue();
}

// Pass the table without a prefix and the condition without WHERE; both go into the text as they
// are. Count("Persons", "PersonId = 1") reads from quillon.Persons in the full edition and from
// Persons in the demo.
int64_t PlanTestDatabase::Count(const std::string& table, const std::string& condition) {
  return Scalar("SELECT count(*) FROM " + Prefix() + table + " WHERE " + condition + ";").AsInt64();
}

std::vector<db::Dialect> PlanDialects() { return {db::Dialect::PostgreSQL, db::Dialect::SQLite}; }

// GoogleTest allows only letters, digits and underscores in these names, and they must differ
// within a suite.
std::string PlanDialectName(const ::testing::TestParamInfo<db::Dialect>& info) {
  return info.param == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

}  // namespace quillon::test
