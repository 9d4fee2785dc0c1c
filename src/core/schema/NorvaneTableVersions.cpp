#include "core/schema/NorvaneTableVersions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "core/LogPrint.h"
#include "core/db/DatabaseError.h"

namespace quillon {

namespace {

constexpr std::string_view kSplitMark = "--SPLIT";

bool IsDemo(const db::Query& q) { return q.GetConnection().GetDialect() == db::Dialect::SQLite; }

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

// Opens a statement that answers one boolean in the column "exists" (or the named column); false
// without a row. A statement that opens no result is logged with the text given.
bool OpenBoolean(db::Query& q, std::string_view errorLine, std::string_view column) {
  q.Open();
  if (!q.Active()) {
    LogPrint(errorLine, LogPrintLevel_Error);
    return false;
  }
  q.First();
  if (q.Eof()) return false;
  return q.FieldByName(column).AsBoolean();
}

// A stored version as tableversions gave it; a text that is no decimal number raises.
int32_t StoredVersionNumber(const std::string& tableName, const std::string& text) {
  int32_t number = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, number);
  if (first == last || ec != std::errc() || ptr != last) {
    throw db::DatabaseError("NorvaneTableVersions: the stored version \"" + text + "\" of table \"" + tableName +
                            "\" is not a decimal number");
  }
  return number;
}

// Table names are written into ALTER TABLE unquoted, so that PostgreSQL folds them to lower case
// as it did when the table was created; only plain identifiers may go there.
void RequirePlainIdentifier(const std::string& name) {
  const bool plain = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) != 0 || name[0] == '_') &&
                     std::all_of(name.begin(), name.end(),
                                 [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
  if (!plain) throw std::invalid_argument("NorvaneTableVersions: \"" + name + "\" is no plain table name");
}

void RecordVersion(db::Query& q, const std::string& tableName, int32_t version) {
  const std::string head = IsDemo(q)
                               ? "INSERT INTO tableversions (TableName, Version, VersionTimeStamp) VALUES ("
                               : "INSERT INTO quillon.tableversions (TableName, Version, VersionTimeStamp) VALUES (";
  q.SetSQL(JoinLines({head, "  :P0,", std::to_string(version) + ",", "  current_timestamp", ")",
                      "ON CONFLICT (TableName) DO UPDATE SET", "  Version = EXCLUDED.Version,",
                      "  VersionTimeStamp = current_timestamp;"}));
  q.SetParam(0, db::Value(tableName));
  q.Execute();
}

}  // namespace

bool TNorvaneTableNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

TNorvaneTableVersionsState& NorvaneTableVersions_DefaultState() {
  static TNorvaneTableVersionsState state;
  return state;
}

bool NorvaneTableVersions_SchemaExists(db::Query& q) {
  q.SetSQL("SELECT EXISTS( SELECT 1 FROM information_schema.schemata WHERE schema_name = 'quillon');");
  return OpenBoolean(q, "NorvaneTableVersions_SchemaExists Q.OpenOrExecute ERROR", "exists");
}

bool NorvaneTableVersions_TableExists(db::Query& q) {
  q.SetSQL("SELECT EXISTS( SELECT 1 FROM information_schema.tables  WHERE table_name  = 'tableversions');");
  return OpenBoolean(q, "NorvaneTableVersions_TableExists Q.OpenOrExecute ERROR", "exists");
}

bool NorvaneTableVersions_HasCreatePrivilege(db::Query& q, std::string_view databaseName) {
  q.SetSQL("SELECT has_database_privilege(:P0, 'CREATE');");
  q.SetParam(0, db::Value(databaseName));
  return OpenBoolean(q, "NorvaneTableVersions_HasCreatePrivilege Q.OpenOrExecute ERROR", "has_database_privilege");
}

void NorvaneTableVersions_SetSearchPath(db::Query& q) {
  q.ExecSQL(IsDemo(q) ? "PRAGMA foreign_keys = ON; " : "SET search_path TO quillon,public; ");
}

void NorvaneTableVersions_MoveToSchema(db::Query& q, const TNorvaneTableObjects& tables) {
  q.ExecSQL("CREATE SCHEMA quillon;");
  q.ExecSQL("SET search_path TO quillon,public; ");
  q.SetSQL("SELECT EXISTS (SELECT 1 FROM pg_tables WHERE tablename = 'tableversions');");
  q.Open();
  bool olderLayout = false;
  if (q.Active()) {
    q.First();
    if (!q.Eof()) olderLayout = q.FieldByName("exists").AsBoolean();
  }
  if (!olderLayout) return;
  // The new schema is still empty, so the unqualified names resolve to the tables in public.
  q.ExecSQL("ALTER TABLE tableversions SET SCHEMA quillon;");
  for (const auto& table : tables) {
    const std::string name = table->GetTableName();
    RequirePlainIdentifier(name);
    q.ExecSQL("ALTER TABLE " + name + " SET SCHEMA " + "quillon" + ";");
  }
}

bool NorvaneTableVersions_CreateTable(db::Query& q, const TNorvaneTableObjects& tables) {
  const std::string head =
      IsDemo(q) ? "CREATE TABLE IF NOT EXISTS tableversions (" : "CREATE TABLE IF NOT EXISTS quillon.tableversions (";
  q.ExecSQL(JoinLines({head, "  TableName TEXT UNIQUE, ", "  Version INTEGER DEFAULT 0,",
                       "  VersionTimestamp  TIMESTAMP DEFAULT current_timestamp,",
                       "  CreationTimestamp TIMESTAMP DEFAULT current_timestamp", ");"}));
  for (const auto& table : tables) NorvaneTableVersions_UpdateTable(*table, 0, q);
  return false;
}

TNorvaneTableVersions_Result NorvaneTableVersions_Read(db::Query& q, const TNorvaneTableObjects& tables,
                                                       bool usePublicSchema, TNorvaneTableVersionsState& state) {
  TNorvaneTableVersions_Result result = NorvaneTV_OK;
  bool versionsTableFound = false;

  if (IsDemo(q)) {
    q.SetSQL("SELECT name AS table_name FROM sqlite_master WHERE type = 'table';\t");
  } else {
    q.SetSQL(JoinLines({"SELECT table_name", "  FROM information_schema.tables",
                        usePublicSchema ? "WHERE table_schema='public'" : "WHERE table_schema='quillon'",
                        "  AND table_type='BASE TABLE';"}));
  }
  q.Open();
  if (!q.Active()) {
    LogPrint("NorvaneTableVersions_Read Q.OpenOrExecute ERROR", LogPrintLevel_Error);
    return NorvaneTV_ERROR;
  }

  state.Clear();
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string name = q.FieldByName("table_name").AsString();
    if (Lower(name) == "tableversions") {
      versionsTableFound = true;
    } else {
      state.FoundTables.insert(name);
      LogPrint("Found Table: " + name, LogPrintLevel_Verbose);
    }
  }
  if (!versionsTableFound) return NorvaneTV_MISSING;

  q.OpenSQL("SELECT * FROM tableversions;");
  std::string names;
  for (const std::string& name : state.FoundTables) names += (names.empty() ? "" : ",") + name;
  LogPrint("TableNames " + names, LogPrintLevel_Verbose);
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string name = q.FieldByName("TableName").AsString();
    if (!state.HasTable(name)) {
      result = NorvaneTV_ERROR;
      LogPrint("NorvaneTableVersions_Read - NorvaneTV_ERROR Registered table does not exist: \"" + name + "\"",
               LogPrintLevel_Verbose);
      continue;
    }
    const std::string version = q.FieldByName("Version").AsString();
    if (!version.empty()) state.StoredVersions[name] = version;
  }

  if (result != NorvaneTV_OK) return result;
  for (const auto& table : tables) {
    const std::string name = table->GetTableName();
    const std::optional<std::string> stored = state.StoredVersion(name);
    const int32_t difference = table->GetVersion() - (stored ? StoredVersionNumber(name, *stored) : 0);
    LogPrint("NorvaneTableVersions_Read VersionDiff " + name + " = " + std::to_string(difference),
             LogPrintLevel_Verbose);
    if (difference > 0 && result < NorvaneTV_UPDATE) result = NorvaneTV_UPDATE;
    if (difference < 0) result = NorvaneTV_NEWER;
  }
  return result;
}

bool NorvaneTableVersions_UpgradeTables(db::Query& q, const TNorvaneTableObjects& tables,
                                        TNorvaneTableVersionsState& state) {
  for (const auto& table : tables) {
    const std::string name = table->GetTableName();
    const std::optional<std::string> stored = state.StoredVersion(name);
    const int32_t version = stored ? StoredVersionNumber(name, *stored) : 0;
    if (version < table->GetVersion()) NorvaneTableVersions_UpdateTable(*table, version, q);
  }
  return false;
}

void NorvaneTableVersions_UpdateTable(INorvaneDataInterface& table, int32_t fromVersion, db::Query& q) {
  const bool demo = IsDemo(q);
  if (demo) q.ExecSQL("PRAGMA foreign_keys = ON");
  const std::string name = table.GetTableName();
  const int32_t target = table.GetVersion();
  int32_t current = fromVersion;
  std::vector<std::string> script;
  while (current < target && current >= 0) {
    script.clear();
    const int32_t reached = table.GetCreateSQL(current, script);
    // A negative version: the table is newer than the program; nothing runs, nothing is recorded.
    if (reached < 0) break;
    if (reached <= current) {
      const std::string message = "NorvaneTableVersions_UpdateTable: the step of table \"" + name + "\" from version " +
                                  std::to_string(current) + " returned version " + std::to_string(reached) +
                                  ", which is not higher; the upgrade of \"" + name + "\" stopped";
      LogPrint(message, LogPrintLevel_Error);
      throw std::runtime_error(message);
    }
    std::string text = JoinLines(script);
    if (demo) text = NorvaneTableVersions_DemoRewrite(std::move(text));
    for (const std::string& statement : NorvaneTableVersions_SplitScript(text)) {
      LogPrint(statement, LogPrintLevel_Verbose);
      q.ExecSQL(statement);
    }
    RecordVersion(q, name, reached);
    current = reached;
  }
}

std::vector<std::string> NorvaneTableVersions_SplitScript(std::string_view script) {
  const std::string_view separator = script.find(kSplitMark) != std::string_view::npos ? kSplitMark : ";";
  std::vector<std::string> statements;
  size_t start = 0;
  for (;;) {
    const size_t end = script.find(separator, start);
    const std::string_view piece =
        script.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!IsBlank(piece)) statements.push_back(std::string(piece) + ";");
    if (end == std::string_view::npos) break;
    start = end + separator.size();
  }
  return statements;
}

std::string NorvaneTableVersions_DemoRewrite(std::string script) {
  script = ReplaceAll(std::move(script), "GENERATED ALWAYS AS IDENTITY PRIMARY KEY", "PRIMARY KEY AUTOINCREMENT");
  return ReplaceAll(std::move(script), "DEFAULT NOW()", "DEFAULT CURRENT_TIMESTAMP");
}

}  // namespace quillon
