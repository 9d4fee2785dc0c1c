/*
 * Runs the table-version functions against real databases and checks the versions, tables and
 * errors they leave behind. The usual path is create, read, upgrade: creating writes rows to
 * tableversions, reading compares these with the program's table objects and fills a state, and
 * upgrading takes that state to bring tables up. A parameterised fixture repeats its tests in
 * PostgreSQL and SQLite; the suites after it cover behaviour of one dialect. The table objects log
 * the versions they are asked to step from, which shows what the runner requested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SchemaTestSupport.h"
#include "core/db/DatabaseError.h"
#include "core/schema/NorvaneTableVersions.h"

namespace quillon {
namespace {

using test::SchemaTestDatabase;
using test::TTestTable;

// The behaviour both editions share, run on a PostgreSQL database with the schema "quillon" and on
// a SQLite file. Each test keeps its own module state.
class NorvaneTableVersionsTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The server check comes before the database is built, because building the PostgreSQL one
  // already connects to the server.
  void SetUp() override {
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<SchemaTestDatabase>(GetParam());
  }

  // Each call makes a separate object with its own AskedFrom log, so two objects of one name can
  // stand for an older and a newer program. The shared pointer lets a test inspect the log after
  // the runner has used the object.
  std::shared_ptr<TTestTable> Table(const std::string& name, int32_t version) {
    return std::make_shared<TTestTable>(name, version, GetParam());
  }
  // Passes false for the schema flag, which reads the schema "quillon" in PostgreSQL, and refills
  // state_, so a later upgrade works from the latest read.
  TNorvaneTableVersions_Result Read(const TNorvaneTableObjects& tables) {
    return NorvaneTableVersions_Read(database_->Q(), tables, false, state_);
  }
  // Stores a version by hand, as another program would have left it.
  void Store(const std::string& table, int32_t version) {
    // This is an UPDATE, so the table must already have a row, and the name must match the stored
    // spelling exactly.
    database_->Exec("UPDATE " + database_->Prefix() + "tableversions SET Version = " + std::to_string(version) +
                    " WHERE TableName = '" + table + "';");
  }

  std::unique_ptr<SchemaTestDatabase> database_;
  TNorvaneTableVersionsState state_;
};

TEST_P(NorvaneTableVersionsTest, MissingWhenTheSchemaHasNoTableVersionsEvenWithOtherTables) {
  database_->Exec("CREATE TABLE " + database_->Prefix() + "Projects (PrjId INTEGER);");
  EXPECT_EQ(Read({Table("Projects", 1)}), NorvaneTV_MISSING);
  // The list of existing tables is filled in even though the result is MISSING.
  EXPECT_TRUE(state_.HasTable("Projects"));
}

TEST_P(NorvaneTableVersionsTest, CreateTableCreatesEveryTableAndRecordsTheProgramsVersions) {
  auto alpha = Table("Alpha", 1);
  auto beta = Table("Beta", 3);
  EXPECT_FALSE(NorvaneTableVersions_CreateTable(database_->Q(), {alpha, beta}));

  EXPECT_EQ(database_->StoredVersion("Alpha"), 1);
  EXPECT_EQ(database_->StoredVersion("Beta"), 3);
  // Going from 0 to 3 takes three requests: 0 gives 1, 1 gives 2, 2 gives 3. The runner stops on
  // reaching the program's version and does not ask from 3.
  EXPECT_EQ(beta->AskedFrom, (std::vector<int32_t>{0, 1, 2}));
  // Every step ran: the columns of steps 1 -> 2 and 2 -> 3 are there.
  database_->Exec("INSERT INTO " + database_->Prefix() + "Beta (Label, C2, C3) VALUES ('x', 2, 3);");
  EXPECT_EQ(Read({alpha, beta}), NorvaneTV_OK);
  // The state holds the version as text, unlike the database helper above, which returns a number.
  EXPECT_EQ(state_.StoredVersion("Beta"), "3");
}

TEST_P(NorvaneTableVersionsTest, IdentityKeyAndNowDefaultWorkInEitherDialect) {
  auto alpha = Table("Alpha", 1);
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha});
  database_->Exec("INSERT INTO " + database_->Prefix() + "Alpha (Label) VALUES ('a');");
  database_->Exec("INSERT INTO " + database_->Prefix() + "Alpha (Label) VALUES ('b');");
  // Both inserts leave out the key, so a largest key of 2 means the database numbered the rows 1
  // and 2 itself.
  EXPECT_EQ(database_->Scalar("SELECT MAX(AlphaId) FROM " + database_->Prefix() + "Alpha;").AsInt32(), 2);
  EXPECT_EQ(database_->Scalar("SELECT COUNT(*) FROM " + database_->Prefix() + "Alpha WHERE Created IS NULL;").AsInt32(),
            0);
  // SQLite keeps the text of each CREATE statement in sqlite_master, so the rewritten key and
  // default can be read back directly.
  if (GetParam() == db::Dialect::SQLite) {
    const std::string ddl = database_->Scalar("SELECT sql FROM sqlite_master WHERE name = 'Alpha';").AsText();
    EXPECT_NE(ddl.find("AlphaId INTEGER PRIMARY KEY AUTOINCREMENT"), std::string::npos) << ddl;
    EXPECT_NE(ddl.find("Created TIMESTAMP DEFAULT CURRENT_TIMESTAMP"), std::string::npos) << ddl;
  }
}

TEST_P(NorvaneTableVersionsTest, UpdateWhenOneTableIsBehindAndUpgradeBringsItUp) {
  auto alpha = Table("Alpha", 2);
  auto beta = Table("Beta", 3);
  // A temporary object of version 2 plays the older program and leaves Beta stored at 2, while the
  // outer beta already asks for 3.
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha, Table("Beta", 2)});
  // Asserted, not just expected, because the upgrade below takes the state this read fills in.
  ASSERT_EQ(Read({alpha, beta}), NorvaneTV_UPDATE);

  beta->AskedFrom.clear();
  EXPECT_FALSE(NorvaneTableVersions_UpgradeTables(database_->Q(), {alpha, beta}, state_));
  EXPECT_EQ(beta->AskedFrom, (std::vector<int32_t>{2}));
  // The entries 0 and 1 come from the creation above; the upgrade adds none.
  EXPECT_EQ(alpha->AskedFrom, (std::vector<int32_t>{0, 1})) << "Alpha is at the program's version: left alone";
  EXPECT_EQ(database_->StoredVersion("Beta"), 3);
  EXPECT_EQ(Read({alpha, beta}), NorvaneTV_OK);
}

TEST_P(NorvaneTableVersionsTest, TableWithoutRowCountsBehindByItsWholeVersionAndIsCreatedFromZero) {
  auto alpha = Table("Alpha", 1);
  auto gamma = Table("Gamma", 2);
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha});
  // Gamma has neither a table nor a row in tableversions, as when a program gains a new table.
  // That counts as an update, not as an error or a missing schema.
  ASSERT_EQ(Read({alpha, gamma}), NorvaneTV_UPDATE);

  NorvaneTableVersions_UpgradeTables(database_->Q(), {alpha, gamma}, state_);
  // With no stored version the upgrade starts at 0, so the first step creates the table and the
  // second adds its column.
  EXPECT_EQ(gamma->AskedFrom, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(database_->StoredVersion("Gamma"), 2);
  EXPECT_EQ(Read({alpha, gamma}), NorvaneTV_OK);
}

TEST_P(NorvaneTableVersionsTest, OneNewerTableMakesTheResultNewerWhateverTheOthersAre) {
  auto alpha = Table("Alpha", 1);
  auto beta = Table("Beta", 3);
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha, beta});
  Store("Alpha", 2);  // newer than the program
  Store("Beta", 1);   // behind
  // Alpha is one version ahead and Beta two behind, so adding up the differences would point to an
  // update. The list is read in both orders to show that the position of the newer table does not
  // matter either.
  EXPECT_EQ(Read({alpha, beta}), NorvaneTV_NEWER);
  EXPECT_EQ(Read({beta, alpha}), NorvaneTV_NEWER);
}

TEST_P(NorvaneTableVersionsTest, RowNamingATableThatDoesNotExistIsAnError) {
  auto alpha = Table("Alpha", 1);
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha});
  // Ghost gets a version row but no table in the database, and it is not in the program's list
  // either.
  database_->Exec("INSERT INTO " + database_->Prefix() + "tableversions (TableName, Version) VALUES ('Ghost', 1);");
  EXPECT_EQ(Read({alpha}), NorvaneTV_ERROR);
  // The bad row is not taken into the state, so a lookup finds no version for it.
  EXPECT_FALSE(state_.StoredVersion("Ghost").has_value());
}

TEST_P(NorvaneTableVersionsTest, NamesCompareWithoutRegardToCase) {
  auto alpha = Table("Alpha", 2);
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha});
  // No WHERE is needed, since Alpha's row is the only one. The stored name is now "ALPHA", the
  // object says "Alpha", and the lookup below uses "alpha".
  database_->Exec("UPDATE " + database_->Prefix() + "tableversions SET TableName = 'ALPHA', Version = 1;");
  // The row matches the listed table and its version is found for the table object "Alpha".
  EXPECT_EQ(Read({alpha}), NorvaneTV_UPDATE);
  EXPECT_EQ(state_.StoredVersion("alpha"), "1");
}

TEST_P(NorvaneTableVersionsTest, ScriptWithoutSplitMarksRunsEveryStatementAndSkipsBlankPieces) {
  auto alpha = Table("Alpha", 2);
  const std::string p = database_->Prefix();
  // The outer index is the version a step starts from, so the empty first entry leaves creation
  // alone and the second extends step 1 -> 2. Its last line holds two statements, the second
  // without a semicolon; both must run for the sum 1 + 2 = 3.
  alpha->ExtraLines = {{},
                       {"CREATE TABLE " + p + "Extra (x INTEGER);", "  ;", "\t;",
                        "INSERT INTO " + p + "Extra VALUES (1);INSERT INTO " + p + "Extra VALUES (2)"}};
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha});
  EXPECT_EQ(database_->Scalar("SELECT SUM(x) FROM " + p + "Extra;").AsInt32(), 3);
  EXPECT_EQ(database_->StoredVersion("Alpha"), 2);
}

TEST_P(NorvaneTableVersionsTest, ScriptWithSplitMarksKeepsStatementsWithInnerSemicolonsWhole) {
  auto alpha = Table("Alpha", 2);
  const std::string p = database_->Prefix();
  // Step 1 -> 2: a trigger whose body holds two statements, so it only runs when not cut at ";".
  if (GetParam() == db::Dialect::PostgreSQL) {
    // The override replaces the normal answer completely, so it has to supply the creating step
    // from 0 as well. It gets p by copy and so does not depend on the local variable.
    alpha->Override = [p](int32_t from, std::vector<std::string>& script) -> int32_t {
      if (from == 0) {
        script = {"CREATE TABLE IF NOT EXISTS " + p + "Alpha(AlphaId INTEGER, Label TEXT);",
                  "CREATE TABLE IF NOT EXISTS " + p + "Audit(Label TEXT);"};
        return 1;
      }
      // Follows the test table's own rule: asked from its current version it returns that version,
      // and for other unexpected versions -1.
      if (from != 1) return from == 2 ? 2 : -1;
      // The marks keep the function body in one piece despite its semicolons. The white space
      // after the last mark forms a blank piece, which is skipped. Audit has no schema in the
      // body, so it is found through the session's search path, which the test database puts on
      // "quillon".
      script = {"--SPLIT",
                "CREATE OR REPLACE FUNCTION audit_alpha() RETURNS trigger AS $$",
                "BEGIN",
                "  INSERT INTO Audit VALUES (NEW.Label);",
                "  INSERT INTO Audit VALUES (NEW.Label || '!');",
                "  RETURN NEW;",
                "END;",
                "$$ LANGUAGE plpgsql;",
                "--SPLIT",
                "CREATE TRIGGER alpha_audit AFTER INSERT ON Alpha FOR EACH ROW EXECUTE PROCEDURE audit_alpha();",
                "--SPLIT",
                "   "};
      return 2;
    };
  } else {
    alpha->Override = [](int32_t from, std::vector<std::string>& script) -> int32_t {
      if (from == 0) {
        script = {"CREATE TABLE IF NOT EXISTS Alpha(AlphaId INTEGER, Label TEXT);",
                  "CREATE TABLE IF NOT EXISTS Audit(Label TEXT);"};
        return 1;
      }
      if (from != 1) return from == 2 ? 2 : -1;
      // Cut at its first semicolon, this trigger would lose its END and be incomplete SQL. The
      // marks send it as one statement.
      script = {"--SPLIT",
                "CREATE TRIGGER alpha_audit AFTER INSERT ON Alpha BEGIN",
                "  INSERT INTO Audit VALUES (NEW.Label);",
                "  INSERT INTO Audit VALUES (NEW.Label || '!');",
                "END;",
                "--SPLIT",
                "   "};
      return 2;
    };
  }
  NorvaneTableVersions_CreateTable(database_->Q(), {alpha});
  database_->Exec("INSERT INTO " + p + "Alpha (AlphaId, Label) VALUES (1, 'a');");
  // One inserted label gives two audit rows only if both statements of the trigger body were kept.
  EXPECT_EQ(database_->Column("SELECT Label FROM " + p + "Audit ORDER BY Label;"),
            (std::vector<std::string>{"a", "a!"}));
  EXPECT_EQ(database_->StoredVersion("Alpha"), 2);
}

TEST_P(NorvaneTableVersionsTest, UpgradeFromTwoToFiveRecordsEachStepAndKeepsTheCreationTime) {
  const std::string p = database_->Prefix();
  NorvaneTableVersions_CreateTable(database_->Q(), {Table("Gamma", 2)});
  database_->Exec("CREATE TABLE " + p + "Probe (Seen INTEGER);");
  // Both times are set to a fixed past value, so a later write shows up without waiting for the
  // clock to move.
  database_->Exec("UPDATE " + p +
                  "tableversions SET CreationTimestamp = '2001-02-03 04:05:06', "
                  "VersionTimestamp = '2001-02-03 04:05:06';");

  auto gamma = Table("Gamma", 5);
  // Every step first notes the version recorded when it starts: the record after the step before.
  const std::string probe =
      "INSERT INTO " + p + "Probe (Seen) SELECT Version FROM " + p + "tableversions WHERE TableName = 'Gamma';";
  // Entries 2, 3 and 4 belong to the steps 2 -> 3, 3 -> 4 and 4 -> 5; the steps from 0 and 1 are
  // not run again.
  gamma->ExtraLines = {{}, {}, {probe}, {probe}, {probe}};
  ASSERT_EQ(Read({gamma}), NorvaneTV_UPDATE);
  NorvaneTableVersions_UpgradeTables(database_->Q(), {gamma}, state_);

  // Seeing 2, 3, 4 means each version was recorded before the next step ran. Recording only at the
  // end would give 2, 2, 2.
  EXPECT_EQ(database_->Column("SELECT Seen FROM " + p + "Probe ORDER BY Seen;"),
            (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(database_->StoredVersion("Gamma"), 5);
  // Gamma's row is the only one in tableversions, so the query needs no filter. An upgrade keeps
  // the creation time and changes only the version time.
  EXPECT_EQ(FormatIsoDateTime(database_->Scalar("SELECT CreationTimestamp FROM " + p + "tableversions;").AsDateTime()),
            "2001-02-03 04:05:06");
  EXPECT_NE(FormatIsoDateTime(database_->Scalar("SELECT VersionTimestamp FROM " + p + "tableversions;").AsDateTime()),
            "2001-02-03 04:05:06");
}

TEST_P(NorvaneTableVersionsTest, StepThatDoesNotGoUpStopsWithAnErrorNamingTableAndVersions) {
  auto delta = Table("Delta", 5);
  // The normal steps come from a second Delta object held by the lambda. Calling delta itself
  // would enter the override again and never end. Only the step from 3 misbehaves, by returning
  // the version it started from.
  delta->Override = [base = Table("Delta", 5)](int32_t from, std::vector<std::string>& script) {
    return from == 3 ? 3 : base->GetCreateSQL(from, script);
  };
  // An empty list still sets up tableversions, which the single-table update below needs for
  // recording its steps.
  NorvaneTableVersions_CreateTable(database_->Q(), {});
  try {
    NorvaneTableVersions_UpdateTable(*delta, 0, database_->Q());
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("\"Delta\""), std::string::npos) << message;
    EXPECT_NE(message.find("from version 3 returned version 3"), std::string::npos) << message;
  }
  // The steps before it stay done and recorded.
  EXPECT_EQ(database_->StoredVersion("Delta"), 3);

  auto epsilon = Table("Epsilon", 2);
  // The very first step fails to go up, so no row is written, and the helper reports that as -1.
  epsilon->Override = [](int32_t, std::vector<std::string>&) { return 0; };
  EXPECT_THROW(NorvaneTableVersions_UpdateTable(*epsilon, 0, database_->Q()), std::runtime_error);
  EXPECT_EQ(database_->StoredVersion("Epsilon"), -1);
}

TEST_P(NorvaneTableVersionsTest, NegativeStepEndsTheUpgradeWithoutRecording) {
  auto zeta = Table("Zeta", 4);
  // A negative answer is a quiet stop, unlike the zero or unchanged version in the test above,
  // which raises. Creation returns normally and the version stays at 2, neither 4 nor -1.
  zeta->Override = [base = Table("Zeta", 4)](int32_t from, std::vector<std::string>& script) {
    return from == 2 ? -1 : base->GetCreateSQL(from, script);
  };
  NorvaneTableVersions_CreateTable(database_->Q(), {zeta});
  EXPECT_EQ(zeta->AskedFrom, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(database_->StoredVersion("Zeta"), 2);
}

TEST_P(NorvaneTableVersionsTest, FailingStatementRaisesAndLeavesTheStepUnrecorded) {
  auto eta = Table("Eta", 2);
  // The bad line follows the step's own ALTER TABLE, so step 1 -> 2 fails partway. The stored
  // version stays 1, the last step that finished.
  eta->ExtraLines = {{}, {"THIS IS NO SQL;"}};
  EXPECT_THROW(NorvaneTableVersions_CreateTable(database_->Q(), {eta}), db::DatabaseError);
  EXPECT_EQ(database_->StoredVersion("Eta"), 1);
}

TEST_P(NorvaneTableVersionsTest, SetSearchPathPreparesTheSession) {
  NorvaneTableVersions_SetSearchPath(database_->Q());
  if (GetParam() == db::Dialect::PostgreSQL) {
    EXPECT_EQ(database_->Scalar("SHOW search_path;").AsText(), "quillon, public");
  } else {
    // SQLite keeps the foreign-key setting per connection, so the check has to use the connection
    // that was prepared.
    db::Query q(database_->Connection());
    q.OpenSQL("PRAGMA foreign_keys;");
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Dialects, NorvaneTableVersionsTest,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite), test::DialectName);

// ---- Full edition only ----

class NorvaneTableVersionsPgTest : public ::testing::Test {
 protected:
  // These tests build their own databases, because some of them must start without the schema
  // "quillon".
  void SetUp() override { QUILLON_SKIP_WITHOUT_POSTGRES(); }
};

TEST_F(NorvaneTableVersionsPgTest, ExistenceAndPrivilegeTests) {
  // With false the schema is not created and the search path is left alone, so names without a
  // schema go to public.
  SchemaTestDatabase database(db::Dialect::PostgreSQL, false);
  db::Query& q = database.Q();
  EXPECT_FALSE(NorvaneTableVersions_SchemaExists(q));
  EXPECT_FALSE(NorvaneTableVersions_TableExists(q));
  EXPECT_TRUE(NorvaneTableVersions_HasCreatePrivilege(q, database.Name()));

  database.Exec("CREATE TABLE tableversions (TableName TEXT);");  // in public: any schema counts
  EXPECT_TRUE(NorvaneTableVersions_TableExists(q));
  database.Exec("CREATE SCHEMA quillon;");
  EXPECT_TRUE(NorvaneTableVersions_SchemaExists(q));

  // A role without CREATE on the database; the name is bound, so quotes in it are harmless.
  const std::string role = "nocreate_" + database.Name();
  // PostgreSQL roles belong to the whole server, not to one database. The database name in the
  // role name keeps it distinct, and dropping it first clears one left by an interrupted run.
  database.Exec("DROP ROLE IF EXISTS " + database.Connection()->QuoteIdentifier(role) + ";");
  database.Exec("CREATE ROLE " + database.Connection()->QuoteIdentifier(role) + " NOLOGIN;");
  database.Exec("SET ROLE " + database.Connection()->QuoteIdentifier(role) + ";");
  // Runs while the session acts as the limited role; the answer is kept and checked once the role
  // is gone.
  const bool roleMayCreate = NorvaneTableVersions_HasCreatePrivilege(q, database.Name());
  // An unknown database name raises an error and does not count as a missing privilege.
  EXPECT_THROW(NorvaneTableVersions_HasCreatePrivilege(q, "no such database'; --"), db::DatabaseError);
  // The session has to leave the role first, since PostgreSQL refuses to drop the current one.
  database.Exec("RESET ROLE;");
  database.Exec("DROP ROLE " + database.Connection()->QuoteIdentifier(role) + ";");
  EXPECT_FALSE(roleMayCreate);
}

TEST_F(NorvaneTableVersionsPgTest, ReadListsTheChosenSchema) {
  SchemaTestDatabase database(db::Dialect::PostgreSQL);
  auto alpha = std::make_shared<TTestTable>("Alpha", 1, db::Dialect::PostgreSQL);
  NorvaneTableVersions_CreateTable(database.Q(), {alpha});
  TNorvaneTableVersionsState state;
  EXPECT_EQ(NorvaneTableVersions_Read(database.Q(), {alpha}, false, state), NorvaneTV_OK);
  // The tables were created in "quillon" only, so with the flag set the same database reads as
  // MISSING.
  EXPECT_EQ(NorvaneTableVersions_Read(database.Q(), {alpha}, true, state), NorvaneTV_MISSING);
}

TEST_F(NorvaneTableVersionsPgTest, MoveToSchemaOnANewDatabaseCreatesOnlyTheSchema) {
  SchemaTestDatabase database(db::Dialect::PostgreSQL, false);
  auto alpha = std::make_shared<TTestTable>("Alpha", 1, db::Dialect::PostgreSQL);
  NorvaneTableVersions_MoveToSchema(database.Q(), {alpha});
  EXPECT_TRUE(NorvaneTableVersions_SchemaExists(database.Q()));
  // Alpha is in the list passed in, yet no table is made for it: creating tables stays a separate
  // call.
  EXPECT_EQ(database.Scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'quillon';").AsInt32(), 0);
  EXPECT_EQ(database.Scalar("SHOW search_path;").AsText(), "quillon, public");
}

TEST_F(NorvaneTableVersionsPgTest, MoveToSchemaMovesTheOlderLayoutOutOfPublic) {
  SchemaTestDatabase database(db::Dialect::PostgreSQL, false);
  // Builds the old layout in public. Beta's foreign key to Alpha has to survive the move, and the
  // row 7 later shows that the table was moved with its data and not created afresh.
  database.Exec(
      "CREATE TABLE tableversions (TableName TEXT UNIQUE, Version INTEGER DEFAULT 0);"
      "CREATE TABLE Alpha (AlphaId INTEGER PRIMARY KEY);"
      "CREATE TABLE Beta (BetaId INTEGER REFERENCES Alpha (AlphaId));"
      "INSERT INTO tableversions VALUES ('Alpha', 1), ('Beta', 1);"
      "INSERT INTO Alpha VALUES (7);");
  auto alpha = std::make_shared<TTestTable>("Alpha", 1, db::Dialect::PostgreSQL);
  auto beta = std::make_shared<TTestTable>("Beta", 1, db::Dialect::PostgreSQL);

  NorvaneTableVersions_MoveToSchema(database.Q(), {alpha, beta});

  // PostgreSQL folds unquoted names to lower case, so Alpha is listed as "alpha".
  EXPECT_EQ(database.Column("SELECT tablename FROM pg_tables WHERE schemaname = 'quillon' ORDER BY tablename;"),
            (std::vector<std::string>{"alpha", "beta", "tableversions"}));
  EXPECT_EQ(database.Scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public';").AsInt32(), 0);
  EXPECT_EQ(database.Scalar("SELECT AlphaId FROM quillon.Alpha;").AsInt32(), 7);
  TNorvaneTableVersionsState state;
  EXPECT_EQ(NorvaneTableVersions_Read(database.Q(), {alpha, beta}, false, state), NorvaneTV_OK);
}

TEST_F(NorvaneTableVersionsPgTest, MoveToSchemaRaisesForARegisteredTableMissingFromPublic) {
  SchemaTestDatabase database(db::Dialect::PostgreSQL, false);
  database.Exec("CREATE TABLE tableversions (TableName TEXT UNIQUE, Version INTEGER);");
  auto missing = std::make_shared<TTestTable>("Missing", 1, db::Dialect::PostgreSQL);
  EXPECT_THROW(NorvaneTableVersions_MoveToSchema(database.Q(), {missing}), db::DatabaseError);
  // The one table found is tableversions, the only one that existed: it had already moved when the
  // missing table raised the error, and the move is not undone.
  EXPECT_EQ(database.Scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'quillon';").AsInt32(), 1);
}

// ---- Demo edition only ----

TEST(NorvaneTableVersionsSqliteTest, StoredVersionThatIsNoNumberRaises) {
  SchemaTestDatabase database(db::Dialect::SQLite);
  auto alpha = std::make_shared<TTestTable>("Alpha", 1, db::Dialect::SQLite);
  NorvaneTableVersions_CreateTable(database.Q(), {alpha});
  // SQLite accepts text in a numeric column, so this state can arise there. Reading it has to
  // raise and not treat the text as some version.
  database.Exec("UPDATE tableversions SET Version = 'one';");
  TNorvaneTableVersionsState state;
  EXPECT_THROW(NorvaneTableVersions_Read(database.Q(), {alpha}, false, state), db::DatabaseError);
}

TEST(NorvaneTableVersionsSqliteTest, ListsTheFilesTablesWhateverTheSchemaFlagSays) {
  SchemaTestDatabase database(db::Dialect::SQLite);
  auto alpha = std::make_shared<TTestTable>("Alpha", 1, db::Dialect::SQLite);
  NorvaneTableVersions_CreateTable(database.Q(), {alpha});
  TNorvaneTableVersionsState state;
  // Unlike the PostgreSQL test of the same flag, both values give OK here, because the file's
  // tables are listed either way.
  EXPECT_EQ(NorvaneTableVersions_Read(database.Q(), {alpha}, true, state), NorvaneTV_OK);
  EXPECT_EQ(NorvaneTableVersions_Read(database.Q(), {alpha}, false, state), NorvaneTV_OK);
}

}  // namespace
}  // namespace quillon
