/*
 * Sets up a temporary PostgreSQL or SQLite database in which the reference tables can be created
 * from their own schema steps. The constructor goes only as far as tableversions; the caller then
 * adds tables with CreateTable or CreateAll. A small Activities table stands in front of the
 * favourites so that their foreign key has a target. The query helpers read and write through the
 * same connection as the main query.
 */
#include "model/support/ReferenceTestDatabase.h"

#include "core/schema/NorvaneTableVersions.h"

namespace quillon::test {

namespace {

// The activities the favourites' foreign key names: only what the favourite tests need.
class TestActivitiesTable final : public INorvaneDataInterface {
 public:
  explicit TestActivitiesTable(std::string prefix) : prefix_(std::move(prefix)) {}
  int32_t GetVersion() const override { return 1; }
  std::string GetTableName() const override { return "Activities"; }
  std::string GetPrivileges(TNorvaneDataRoles) const override { return {}; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  // There is a single step: 0 appends the create statement and returns 1. Version 1 and negative
  // numbers come back unchanged with nothing appended, and 2 or more gives -1.
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    if (fromVersion != 0) return fromVersion > 1 ? -1 : fromVersion;
    script.insert(script.end(), {"CREATE TABLE IF NOT EXISTS " + prefix_ + "Activities(",
                                 "\tActId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,", "\tActName\tTEXT", ");"});
    return 1;
  }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

 private:
  std::string prefix_;
};

}  // namespace

ReferenceTestDatabase::ReferenceTestDatabase(db::Dialect dialect) : dialect_(dialect) {
  if (IsFull()) {
    pg_ = std::make_unique<TempPgDatabase>();
    // The session is only needed for this statement; the schema must be there before tables are
    // created in it.
    pg_->Connect()->ExecuteScript("CREATE SCHEMA IF NOT EXISTS quillon;");
  } else {
    sqlite_ = std::make_unique<TempSqliteFile>();
  }
  // OpenSession looks at pg_ to choose the server, so one of the two temporary databases must be
  // set by now.
  connection_ = OpenSession();
  mainQuery_ = std::make_unique<db::Query>(connection_);
  NorvaneTableVersions_CreateTable(*mainQuery_, {});
}

// Releases the query before its connection and closes the session before the temporary database
// goes.
ReferenceTestDatabase::~ReferenceTestDatabase() {
  mainQuery_.reset();
  if (connection_) connection_->Close();
}

// Search path and foreign key enforcement are per session, so Connect also comes through here.
std::shared_ptr<db::Connection> ReferenceTestDatabase::OpenSession() const {
  std::shared_ptr<db::Connection> connection = pg_ ? pg_->Connect() : sqlite_->Connect();
  connection->ExecuteScript(pg_ ? "SET search_path TO quillon,public;" : "PRAGMA foreign_keys = ON;");
  return connection;
}

std::shared_ptr<db::Connection> ReferenceTestDatabase::Connect() const { return OpenSession(); }

// fromVersion is handed on as given and not compared with tableversions here; a caller who starts
// above 0 must know which version the table has.
void ReferenceTestDatabase::CreateTable(INorvaneDataInterface& table, int32_t fromVersion) {
  NorvaneTableVersions_UpdateTable(table, fromVersion, *mainQuery_);
}

// The order of the list is the order of creation, with Activities ahead of Favourites. The
// activities object may end with this call, as the table it created stays in the database.
void ReferenceTestDatabase::CreateAll(ReferenceTables& tables) {
  TestActivitiesTable activities(Prefix());
  for (INorvaneDataInterface* table : std::vector<INorvaneDataInterface*>{
           &tables.Category, &tables.HourCost, &tables.Persons, &tables.WorkType, &activities, &tables.Favourites,
           &tables.Settings, &tables.IntegrationDefs, &tables.IntegrationInstances}) {
    CreateTable(*table);
  }
}

void ReferenceTestDatabase::Exec(const std::string& sql) { connection_->ExecuteScript(sql); }

db::Value ReferenceTestDatabase::Scalar(const std::string& sql) {
  db::Query q(connection_);
  q.OpenSQL(sql);
  q.First();
  if (q.Eof()) return db::Value();
  return q.Fields(0).AsValue();
}

int64_t ReferenceTestDatabase::Count(const std::string& table, const std::string& condition) {
  return Scalar("SELECT count(*) FROM " + Prefix() + table + " WHERE " + condition + ";").AsInt64();
}

// Reads the version as text and converts it, so a stored value that does not start with a number
// would throw. The -1 keeps a missing row apart from version 0.
int32_t ReferenceTestDatabase::StoredVersion(const std::string& table) {
  db::Query q(connection_);
  q.SetSQL("SELECT Version FROM " + Prefix() + "tableversions WHERE TableName = :P0;");
  q.SetParam(0, db::Value(table));
  q.Open();
  q.First();
  if (q.Eof()) return -1;
  return std::stoi(q.Fields(0).AsString());
}

// Needs the Activities table from CreateAll. PostgreSQL returns the id from the insert itself;
// SQLite is asked afterwards on the same connection, before another insert can change the answer.
int32_t ReferenceTestDatabase::InsertActivity(const std::string& name) {
  db::Query q(connection_);
  if (IsFull()) {
    q.SetSQL("INSERT INTO quillon.Activities(ActName) VALUES (:P0) RETURNING ActId;");
    q.SetParam(0, db::Value(name));
    q.Open();
  } else {
    q.SetSQL("INSERT INTO Activities(ActName) VALUES (:P0);");
    q.SetParam(0, db::Value(name));
    q.Execute();
    q.OpenSQL("SELECT last_insert_rowid() AS ActId;");
  }
  q.First();
  return q.FieldByName("ActId").AsInteger();
}

std::vector<db::Dialect> ReferenceDialects() { return {db::Dialect::PostgreSQL, db::Dialect::SQLite}; }

std::string ReferenceDialectName(const ::testing::TestParamInfo<db::Dialect>& info) {
  return info.param == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

}  // namespace quillon::test
