#pragma once

// Table versions and schema set-up.
//
// In the full edition every table lives in the PostgreSQL schema "quillon". The table tableversions
// records, per table, the schema version the database holds; each table object knows the version
// this program writes (GetVersion) and gives, one step at a time, the SQL that brings its table from
// any older version to the next (GetCreateSQL). The operations below check the schema, create it
// (or move the older layout, whose tables lay in schema public, into it), create the tables of a
// new database, compare the stored versions with the program's and run the upgrade steps.
//
// Every operation takes q, the data module's own query on its main connection, and the registered
// table objects in registration order (every table a foreign key names comes first). The dialect of
// q's connection selects the full edition's statements (PostgreSQL) or the demo edition's (SQLite).
// No transaction surrounds anything: each statement takes effect when it runs.
//
// Threads: the login sequence's step on the main thread; one call at a time. Blocking.
// Failures: errors the database reports raise db::DatabaseError out of the operation, and the
// statements that ran before stay done.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Query.h"
#include "core/schema/TNorvaneTableVersionsState.h"
#include "core/schema/TNorvaneTableVersions_Result.h"

namespace quillon {

// The registered table objects in registration order.
using TNorvaneTableObjects = std::vector<std::shared_ptr<INorvaneDataInterface>>;

// Whether the schema "quillon" exists (column "exists" of the first row; false without a row).
// A statement that opens no result is logged ("NorvaneTableVersions_SchemaExists Q.OpenOrExecute
// ERROR") and reads as false. Full edition only.
bool NorvaneTableVersions_SchemaExists(db::Query& q);

// Whether a table tableversions exists in any schema. Logged like SchemaExists when no result
// opens. Full edition only.
bool NorvaneTableVersions_TableExists(db::Query& q);

// Whether the connected user holds CREATE on the database of that name (the name bound as a
// parameter). Logged like SchemaExists when no result opens. Full edition only.
bool NorvaneTableVersions_HasCreatePrivilege(db::Query& q, std::string_view databaseName);

// The full edition runs "SET search_path TO quillon,public; ", the demo edition
// "PRAGMA foreign_keys = ON; ". The data module runs the same on every new pooled query and after
// a restored connection.
void NorvaneTableVersions_SetSearchPath(db::Query& q);

// Creates the schema "quillon" and sets the search path. When public holds a tableversions (the
// older layout) it and every registered table are moved into quillon; a table missing there raises
// and leaves the ones moved before in quillon. On a new database only the schema is created.
// Full edition only.
void NorvaneTableVersions_MoveToSchema(db::Query& q, const TNorvaneTableObjects& tables);

// Creates tableversions and then every registered table, running each table's steps from version 0
// up to the program's version and recording each step. Returns false (the failure flag is never
// raised: a failing statement throws instead).
bool NorvaneTableVersions_CreateTable(db::Query& q, const TNorvaneTableObjects& tables);

// Lists the base tables of schema public (usePublicSchema) or quillon (the demo edition lists the
// file's tables whatever the flag says), reads tableversions into state and compares every
// registered table's version with the stored one:
// - no tableversions listed: NorvaneTV_MISSING;
// - the listing opens no result, or a tableversions row names a table that is not listed:
//   NorvaneTV_ERROR, without comparing versions;
// - otherwise NorvaneTV_NEWER when any table's stored version is above the program's, else
//   NorvaneTV_UPDATE when any is below (a table without a row counts as behind by its whole
//   version), else NorvaneTV_OK.
// Throws db::DatabaseError for a stored version that is not a decimal number.
TNorvaneTableVersions_Result NorvaneTableVersions_Read(
    db::Query& q, const TNorvaneTableObjects& tables, bool usePublicSchema,
    TNorvaneTableVersionsState& state = NorvaneTableVersions_DefaultState());

// Brings every registered table whose stored version (in state, as the last Read left it; 0 when it
// has none) is below the program's up to the program's version, in registration order. Tables at
// or above the program's version are left alone. Returns false (see CreateTable).
bool NorvaneTableVersions_UpgradeTables(db::Query& q, const TNorvaneTableObjects& tables,
                                        TNorvaneTableVersionsState& state = NorvaneTableVersions_DefaultState());

// Runs the steps of one table from fromVersion up to its version. Each step's script is split into
// statements (NorvaneTableVersions_SplitScript; the demo edition first rewrites it with
// NorvaneTableVersions_DemoRewrite), each run and logged, and then the version the step reached is
// upserted into tableversions, the table name bound as a parameter. A step whose script runs
// halfway and fails is not recorded, so the next upgrade runs it again from its start.
// A step that returns a negative version (a table newer than the program) ends the upgrade without
// recording it; a step that returns 0, or a version not above the one it started from, throws
// std::runtime_error naming the table and both versions, since the loop would never end.
void NorvaneTableVersions_UpdateTable(INorvaneDataInterface& table, int32_t fromVersion, db::Query& q);

// The statements a step's script runs as, in order: the script is cut at every "--SPLIT" when it
// holds one (case-sensitive; statements that contain semicolons, such as function bodies, keep
// them), otherwise at every ";". Pieces that are empty or white space only are dropped; every
// other piece gets ";" appended (a piece cut at "--SPLIT" then ends in an empty statement, which
// both servers accept). Pure.
std::vector<std::string> NorvaneTableVersions_SplitScript(std::string_view script);

// The demo edition's form of a script: every "GENERATED ALWAYS AS IDENTITY PRIMARY KEY" becomes
// "PRIMARY KEY AUTOINCREMENT", then every "DEFAULT NOW()" becomes "DEFAULT CURRENT_TIMESTAMP"
// (both case-sensitive). Pure.
std::string NorvaneTableVersions_DemoRewrite(std::string script);

}  // namespace quillon
