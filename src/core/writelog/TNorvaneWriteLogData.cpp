#include "core/writelog/TNorvaneWriteLogData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <utility>

#include "core/LogPrint.h"
#include "core/db/DatabaseError.h"
#include "core/writelog/SQLFieldAsDateTime.h"

namespace quillon {

namespace {

struct TCategoryColumn {
  TNorvaneWriteLogCategorie Category;
  const char* Column;
};

// The stamp columns in the order statements name them.
constexpr TCategoryColumn kCategoryColumns[] = {
    {NWLC_STRUCTURAL, "TSStructural"},
    {NWLC_SCHEDULE, "TSSchedule"},
    {NWLC_REPORTS, "TSReports"},
    {NWLC_WORK, "TSWork"},
};

constexpr std::string_view kLogSplitMark = "--SPLIT";

// The server's current time as the dialect writes it. SQLite has no NOW(): CURRENT_TIMESTAMP gives
// the local database's time (UTC) as "YYYY-MM-DD hh:mm:ss" text.
std::string_view ServerNow(db::Dialect dialect) {
  return dialect == db::Dialect::SQLite ? "CURRENT_TIMESTAMP" : "NOW()";
}

std::string_view SchemaPrefix(db::Dialect dialect) { return dialect == db::Dialect::SQLite ? "" : "quillon."; }

bool IsBlankLine(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// A whole decimal 32-bit integer with an optional sign; nothing for anything else.
std::optional<int32_t> ParseInt32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t number = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

TDateTime TNorvaneWriteLogStamps::Stamp(TNorvaneWriteLogCategorie category) const {
  switch (category) {
    case NWLC_STRUCTURAL:
      return TSStructural;
    case NWLC_SCHEDULE:
      return TSSchedule;
    case NWLC_REPORTS:
      return TSReports;
    case NWLC_WORK:
      return TSWork;
  }
  return 0;
}

// The callback the listener thread calls through; shared with that thread so that a notification
// being delivered while the callback is cleared never touches freed memory.
struct TNorvaneWriteLogData::TCallbackHolder {
  // Guards callback; held only to copy or replace it, never while it runs.
  std::mutex mutex;
  TNotifyCallback callback;

  void Set(TNotifyCallback value) {
    std::lock_guard lock(mutex);
    callback = std::move(value);
  }
  TNotifyCallback Get() {
    std::lock_guard lock(mutex);
    return callback;
  }
  // Listener thread.
  void Deliver(const db::Notification& notification) {
    const TNotifyCallback current = Get();
    if (!current) return;
    const std::optional<int32_t> personId =
        NorvaneWriteLog_NotifiedPersonId(notification.channel, notification.payload);
    if (personId) current(*personId);
  }
};

TNorvaneWriteLogData::TNorvaneWriteLogData(std::shared_ptr<db::Connection> connection)
    : connection_(std::move(connection)),
      dialect_(connection_->GetDialect()),
      callback_(std::make_shared<TCallbackHolder>()) {}

TNorvaneWriteLogData::~TNorvaneWriteLogData() {
  std::unique_ptr<db::NotificationListener> listener;
  {
    std::lock_guard lock(listenerMutex_);
    listener = std::move(listener_);
  }
  listener.reset();
}

std::string TNorvaneWriteLogData::GetPrivileges(TNorvaneDataRoles role) const {
  switch (role) {
    case NDROLE_READONLY:
      return "";
    case NDROLE_USER:
      return "SELECT, INSERT, UPDATE";
    case NDROLE_MANAGER:
      return "SELECT, INSERT, UPDATE, DELETE";
    case NDROLE_ADMIN:
      return "ALL PRIVILEGES";
  }
  return "";
}

TNorvanePendingSave TNorvaneWriteLogData::UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) { return {}; }

TNorvanePendingSave TNorvaneWriteLogData::UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) {
  return {};
}

const std::vector<std::string>& TNorvaneWriteLogData::TriggerScriptLines() {
  static const std::vector<std::string> lines = {
      "  --SPLIT",
      "  CREATE OR REPLACE FUNCTION notify_writelog_change()",
      "  RETURNS trigger AS $$",
      "  DECLARE",
      "    payload text;",
      "  BEGIN",
      "    IF TG_OP = 'INSERT' OR TG_OP = 'UPDATE' THEN",
      "      payload := 'PersonId=' || NEW.PersonId;",
      "",
      "    ELSIF TG_OP = 'DELETE' THEN",
      "      payload := 'PersonId=' || OLD.PersonId;",
      "    END IF;",
      "",
      "    PERFORM pg_notify('writelog_update', payload);",
      "",
      "    RETURN NEW;",
      "  END;",
      "  $$ LANGUAGE plpgsql;",
      "",
      "  --SPLIT",
      "  DROP TRIGGER IF EXISTS writelog_update_trigger ON WriteLog;",
      "",
      "  --SPLIT",
      "  CREATE TRIGGER writelog_update_trigger",
      "  AFTER INSERT OR UPDATE OR DELETE ON WriteLog",
      "  FOR EACH ROW EXECUTE PROCEDURE notify_writelog_change();",
  };
  return lines;
}

const std::vector<std::string>& TNorvaneWriteLogData::PinnedTriggerScriptLines() {
  // The notification of TriggerScriptLines in schema quillon with a fixed search path, so that no
  // session can put a function or operator of its own in the way of the trigger that every write of
  // the change log runs.
  static const std::vector<std::string> lines = {
      "  --SPLIT",
      "CREATE OR REPLACE FUNCTION quillon.notify_writelog_change() RETURNS trigger LANGUAGE plpgsql",
      "SET search_path = pg_catalog, pg_temp AS $notify$",
      "BEGIN",
      "  IF TG_OP = 'DELETE' THEN",
      "    PERFORM pg_catalog.pg_notify('writelog_update', 'PersonId=' || OLD.PersonId);",
      "  ELSE",
      "    PERFORM pg_catalog.pg_notify('writelog_update', 'PersonId=' || NEW.PersonId);",
      "  END IF;",
      "  RETURN NEW;",
      "END",
      "$notify$;",
      "",
      "  --SPLIT",
      "DROP TRIGGER IF EXISTS writelog_update_trigger ON quillon.WriteLog;",
      "",
      "  --SPLIT",
      "CREATE TRIGGER writelog_update_trigger AFTER INSERT OR UPDATE OR DELETE ON quillon.WriteLog",
      "  FOR EACH ROW EXECUTE FUNCTION quillon.notify_writelog_change();",
      "",
  };
  return lines;
}

const std::vector<std::string>& TNorvaneWriteLogData::StampGuardScriptLines() {
  // Sessions of the administrator level (member of the database's administrator role, or allowed to
  // create roles: the service login) pass unchanged. For everybody else:
  // - a stamp that is written at all is the server's clock: a new stamp on insert, a changed one on
  //   update becomes now() (the program's own stamps are NOW() of the same transaction already);
  // - the version may not exceed the highest version that only administrators can have written (the
  //   service login's row, person 0, and the rows of persons with administrator rights; the owner
  //   guard keeps everybody else off those rows). Above it, it becomes that version (0 when there
  //   is none), so a real upgrade is announced once a service login or administrator of the newer
  //   program has stamped, and a forged one never; NULL or a negative version becomes 0, the
  //   program's "no version", so the column always holds a version in the program's range.
  // The search path is fixed so that no session can put its own functions or operators in the way.
  static const std::vector<std::string> lines = {
      "  --SPLIT",
      "CREATE OR REPLACE FUNCTION quillon.qzk_guard_writelog_stamps() RETURNS trigger LANGUAGE plpgsql",
      "SET search_path = pg_catalog, pg_temp AS $guard$",
      "DECLARE",
      "  trusted_version integer;",
      "BEGIN",
      "  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND (rolsuper OR rolcreaterole))",
      "     OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = 'qzk_admin_' || lower(current_database())",
      "                AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER')) THEN",
      "    RETURN NEW;",
      "  END IF;",
      "  IF TG_OP = 'INSERT' THEN",
      "    IF NEW.TSStructural IS NOT NULL THEN NEW.TSStructural := now(); END IF;",
      "    IF NEW.TSSchedule IS NOT NULL THEN NEW.TSSchedule := now(); END IF;",
      "    IF NEW.TSReports IS NOT NULL THEN NEW.TSReports := now(); END IF;",
      "    IF NEW.TSWork IS NOT NULL THEN NEW.TSWork := now(); END IF;",
      "  ELSE",
      "    IF NEW.TSStructural IS DISTINCT FROM OLD.TSStructural THEN NEW.TSStructural := now(); END IF;",
      "    IF NEW.TSSchedule IS DISTINCT FROM OLD.TSSchedule THEN NEW.TSSchedule := now(); END IF;",
      "    IF NEW.TSReports IS DISTINCT FROM OLD.TSReports THEN NEW.TSReports := now(); END IF;",
      "    IF NEW.TSWork IS DISTINCT FROM OLD.TSWork THEN NEW.TSWork := now(); END IF;",
      "  END IF;",
      "  SELECT max(w.Version) INTO trusted_version FROM quillon.WriteLog w",
      "   WHERE w.PersonId = 0",
      "      OR EXISTS (SELECT 1 FROM quillon.Persons p WHERE p.PersonId = w.PersonId AND p.Admin);",
      "  IF NEW.Version IS NULL OR NEW.Version < 0 THEN",
      "    NEW.Version := 0;",
      "  END IF;",
      "  IF NEW.Version > COALESCE(trusted_version, 0) THEN",
      "    NEW.Version := COALESCE(trusted_version, 0);",
      "  END IF;",
      "  RETURN NEW;",
      "END",
      "$guard$;",
      "",
      "  --SPLIT",
      "DROP TRIGGER IF EXISTS qzk_guard_writelog_stamps ON quillon.WriteLog;",
      "",
      "  --SPLIT",
      "CREATE TRIGGER qzk_guard_writelog_stamps BEFORE INSERT OR UPDATE ON quillon.WriteLog",
      "  FOR EACH ROW EXECUTE FUNCTION quillon.qzk_guard_writelog_stamps();",
      "",
      // Rows forged before the guard existed: stamps in the future come back to now, and versions
      // above what administrators wrote to that version, by the same rule.
      "  --SPLIT",
      "DO $clean$",
      "BEGIN",
      "  UPDATE quillon.WriteLog SET",
      "    TSStructural = CASE WHEN TSStructural > now() THEN now() ELSE TSStructural END,",
      "    TSSchedule = CASE WHEN TSSchedule > now() THEN now() ELSE TSSchedule END,",
      "    TSReports = CASE WHEN TSReports > now() THEN now() ELSE TSReports END,",
      "    TSWork = CASE WHEN TSWork > now() THEN now() ELSE TSWork END",
      "   WHERE TSStructural > now() OR TSSchedule > now() OR TSReports > now() OR TSWork > now();",
      "  IF to_regclass('quillon.persons') IS NOT NULL THEN",
      "    WITH trusted AS (",
      "      SELECT w.PersonId FROM quillon.WriteLog w",
      "       WHERE w.PersonId = 0",
      "          OR EXISTS (SELECT 1 FROM quillon.Persons p WHERE p.PersonId = w.PersonId AND p.Admin)),",
      "    ceiling AS (",
      "      SELECT max(w.Version) AS Version FROM quillon.WriteLog w WHERE w.PersonId IN (SELECT PersonId FROM trusted))",
      "    UPDATE quillon.WriteLog w SET Version = LEAST(GREATEST(COALESCE(w.Version, 0), 0),",
      "                                                   COALESCE(ceiling.Version, 0)) FROM ceiling",
      "     WHERE w.PersonId NOT IN (SELECT PersonId FROM trusted)",
      "       AND (w.Version IS NULL OR w.Version < 0 OR w.Version > COALESCE(ceiling.Version, 0));",
      "  END IF;",
      "END",
      "$clean$;",
  };
  return lines;
}

int32_t TNorvaneWriteLogData::GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) {
  if (fromVersion < 0) return fromVersion;
  switch (fromVersion) {
    case 0:
      script.push_back(IsDemo() ? "CREATE TABLE IF NOT EXISTS WriteLog("
                                : "CREATE TABLE IF NOT EXISTS quillon.WriteLog(");
      script.push_back("  WriteLogId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ");
      script.push_back("  PersonId\t\t\tINTEGER UNIQUE, ");
      script.push_back("  TSStructural\t\ttimestamp with time zone, ");
      script.push_back("  TSSchedule\t\ttimestamp with time zone, ");
      script.push_back("  TSReports\t\t\ttimestamp with time zone, ");
      script.push_back("  TSWork\t\t\ttimestamp with time zone, ");
      script.push_back("  Version\t\t\tINTEGER");
      script.push_back(");");
      script.push_back("");
      return 1;
    case 1:
      // The trigger script as one entry; the demo edition has no trigger and no notification.
      if (!IsDemo()) {
        std::string text;
        for (const std::string& line : TriggerScriptLines()) text += line + "\n";
        script.push_back(text);
      }
      return 2;
    case 2:
      // The guard of the stamps; the demo edition has a single user and no roles.
      if (!IsDemo()) {
        std::string text;
        for (const std::string& line : StampGuardScriptLines()) text += line + "\n";
        script.push_back(text);
      }
      return 3;
    case 3:
      // The notification trigger and the stamp guard again, both with a fixed search path, and the
      // version kept within range from below too.
      if (!IsDemo()) {
        std::string text;
        for (const std::string& line : PinnedTriggerScriptLines()) text += line + "\n";
        for (const std::string& line : StampGuardScriptLines()) text += line + "\n";
        script.push_back(text);
      }
      return 4;
    case 4:
      return 4;
    default:
      return -1;
  }
}

std::optional<TDateTime> TNorvaneWriteLogData::ReadServerTime(db::Query& q) const {
  q.SetSQL(IsDemo() ? "SELECT CURRENT_TIMESTAMP AS LastRead;" : "SELECT NOW() AS LastRead;");
  q.Open();
  if (!q.Active()) return std::nullopt;
  q.First();
  if (q.Eof()) return std::nullopt;
  // Time stamps reach us rounded to the millisecond: a stamp written within the same millisecond as
  // this reading would compare equal and never count as newer. Kept one millisecond early, such a
  // stamp is reported (at worst once too often) instead of missed.
  return IncMilliseconds(SQLFieldAsDateTime(q, "LastRead"), -1);
}

void TNorvaneWriteLogData::BeginFullRead() {
  std::lock_guard lock(mutex_);
  fullReadOpen_ = true;
  fullReadTime_.reset();
  dropLateRead_ = false;
}

void TNorvaneWriteLogData::MarkReadStart(db::Query& q) {
  const std::optional<TDateTime> now = ReadServerTime(q);
  std::lock_guard lock(mutex_);
  markedReadStart_ = now;
}

void TNorvaneWriteLogData::FinishFullRead(bool success) {
  bool commit = false;
  {
    std::lock_guard lock(mutex_);
    if (!fullReadOpen_) return;
    fullReadOpen_ = false;
    markedReadStart_.reset();
    if (success && fullReadTime_) {
      lastRead_ = *fullReadTime_;
      commit = true;
    }
    dropLateRead_ = !success && !fullReadTime_;
    fullReadTime_.reset();
  }
  if (commit) currentUpdatedCategories_.store(0);
}

int32_t TNorvaneWriteLogData::ReadData(db::Query& q) {
  std::optional<TDateTime> readTime;
  {
    std::lock_guard lock(mutex_);
    if (dropLateRead_) {
      dropLateRead_ = false;
      return 0;
    }
    readTime.swap(markedReadStart_);
  }
  if (!readTime) readTime = ReadServerTime(q);
  if (!readTime) return 0;
  {
    std::lock_guard lock(mutex_);
    if (fullReadOpen_) {
      fullReadTime_ = readTime;
      return 1;
    }
    lastRead_ = *readTime;
  }
  currentUpdatedCategories_.store(0);
  return 1;
}

void TNorvaneWriteLogData::ShiftTime(db::Query&, int32_t) {}

TDateTime TNorvaneWriteLogData::GetLastRead() const {
  std::lock_guard lock(mutex_);
  return lastRead_;
}

TNorvaneWriteLogStamps TNorvaneWriteLogData::GetCheckedStamps() const {
  std::lock_guard lock(mutex_);
  return stamps_;
}

void TNorvaneWriteLogData::PrepareUpdate(int32_t userID, int32_t dbVersion) {
  currentUserID_.store(userID);
  currentDBVersion_.store(dbVersion);
}

void TNorvaneWriteLogData::PrepareUpdatedCategories(TNorvaneWriteLogCategories categories) {
  currentUpdatedCategories_.store(categories.Bits());
}

void TNorvaneWriteLogData::AddUpdatedCategories(TNorvaneWriteLogCategories categories) {
  currentUpdatedCategories_.fetch_or(categories.Bits());
}

TNorvaneWriteLogCategories TNorvaneWriteLogData::GetCurrentUpdatedCategories() const {
  return TNorvaneWriteLogCategories::FromBits(currentUpdatedCategories_.load());
}

int32_t TNorvaneWriteLogData::WriteUpdate(db::Query& q, TNorvaneWriteLogCategories updatedCategories, int32_t userID,
                                          int32_t dbVersion, bool execute) {
  q.SetSQL(NorvaneWriteLog_UpsertSQL(dialect_, updatedCategories, userID, dbVersion));
  if (execute) q.Execute();
  return 1;
}

TNorvanePendingSave TNorvaneWriteLogData::WritePreparedUpdate(db::Query& q, bool doExecute,
                                                             TNorvaneWriteLogCategories* sent) {
  const TNorvaneWriteLogCategories categories =
      TNorvaneWriteLogCategories::FromBits(currentUpdatedCategories_.load() | unstampedCategories_.load());
  if (sent != nullptr) *sent = categories;
  if (!doExecute) {
    WriteUpdate(q, categories, currentUserID_.load(), currentDBVersion_.load(), false);
    return {};
  }
  try {
    WriteUpdate(q, categories, currentUserID_.load(), currentDBVersion_.load(), true);
  } catch (...) {
    StampFinished(categories, false);
    throw;
  }
  StampFinished(categories, true);
  return {};
}

void TNorvaneWriteLogData::StampFinished(TNorvaneWriteLogCategories sent, bool success) {
  if (success) {
    unstampedCategories_.fetch_and(static_cast<uint8_t>(~sent.Bits()));
    return;
  }
  unstampedCategories_.fetch_or(sent.Bits());
  LogPrint("TNorvaneWriteLogData: the change-log stamp failed; it is sent again with the next save or check",
           LogPrintLevel_Error);
}

TNorvaneWriteLogCategories TNorvaneWriteLogData::GetUnstampedCategories() const {
  return TNorvaneWriteLogCategories::FromBits(unstampedCategories_.load());
}

bool TNorvaneWriteLogData::SendUnstamped(db::Query& q) {
  const TNorvaneWriteLogCategories unstamped = GetUnstampedCategories();
  if (unstamped.Bits() == 0) return true;
  try {
    WriteUpdate(q, unstamped, currentUserID_.load(), currentDBVersion_.load(), true);
  } catch (const std::exception& error) {
    LogPrint(std::string("TNorvaneWriteLogData: sending the failed change-log stamp again failed: ") + error.what(),
             LogPrintLevel_Error);
    StampFinished(unstamped, false);
    return false;
  }
  StampFinished(unstamped, true);
  return GetUnstampedCategories().Bits() == 0;
}

bool TNorvaneWriteLogData::CheckForUpdates(db::Query& q, TNorvaneWriteLogCategories inCategories, int32_t userID,
                                           int32_t /*dbVersion*/) {
  if (IsDemo()) return false;
  if (GetUnstampedCategories().Bits() != 0) {
    SendUnstamped(q);
    q.Clear();
  }
  q.SetSQL(std::string("SELECT ") + "  MAX(TSStructural) AS Structural, " + "  MAX(TSSchedule) AS Schedule, " +
           "  MAX(TSReports) AS Reports, " + "  MAX(TSWork) AS Work, " + "  MAX(Version) AS Version " + "FROM " +
           "quillon." + "WriteLog" + " WHERE PersonId != " + std::to_string(userID) + "; ");
  q.Open();
  std::optional<TNorvaneWriteLogStamps> read;
  if (q.Active()) {
    q.First();
    if (!q.Eof()) {
      TNorvaneWriteLogStamps stamps;
      stamps.TSStructural = SQLFieldAsDateTime(q, "Structural");
      stamps.TSSchedule = SQLFieldAsDateTime(q, "Schedule");
      stamps.TSReports = SQLFieldAsDateTime(q, "Reports");
      stamps.TSWork = SQLFieldAsDateTime(q, "Work");
      stamps.Version = q.FieldByName("Version").AsInteger();
      read = stamps;
    }
  }
  std::lock_guard lock(mutex_);
  if (read) stamps_ = *read;
  return NorvaneWriteLog_HasNewerData(lastRead_, stamps_, currentDBVersion_.load(), inCategories);
}

bool TNorvaneWriteLogData::CheckForUpdates(db::Query& q, TNorvaneWriteLogCategories inCategories) {
  return CheckForUpdates(q, inCategories, currentUserID_.load(), currentDBVersion_.load());
}

void TNorvaneWriteLogData::SetOnNotifyCallback(TNotifyCallback callback) {
  if (!callback) {
    std::unique_ptr<db::NotificationListener> listener;
    {
      std::lock_guard lock(listenerMutex_);
      listener = std::move(listener_);
    }
    listener.reset();  // stops and joins the listener thread
    callback_->Set(nullptr);
    return;
  }
  callback_->Set(std::move(callback));
  if (IsDemo()) return;
  std::lock_guard lock(listenerMutex_);
  if (!listener_) {
    listener_ = std::make_unique<db::NotificationListener>(
        connection_->Params(), std::vector<std::string>{std::string(kNorvaneWriteLogChannel)},
        [holder = callback_](const db::Notification& notification) { holder->Deliver(notification); });
  }
  listener_->Start();
}

bool TNorvaneWriteLogData::HasNotifyCallback() const { return static_cast<bool>(callback_->Get()); }

int32_t TNorvaneWriteLogData::CheckAndReconnectNotifyConnection() {
  std::lock_guard lock(listenerMutex_);
  if (!listener_) return 0;
  if (listener_->IsRunning()) return 1;
  try {
    listener_->Start();
    return 1;
  } catch (const std::exception& error) {
    LogPrint(std::string("CheckAndReconnectNotifyConnection ERROR ") + error.what(), LogPrintLevel_Error);
    return -1;
  }
}

bool TNorvaneWriteLogData::TriggerFunctionExist(db::Query& q) {
  if (IsDemo()) return false;
  q.OpenSQL(
      "SELECT EXISTS (  SELECT 1 FROM pg_proc p   JOIN pg_namespace n ON n.oid = p.pronamespace   WHERE p.proname = "
      "'notify_writelog_change'     AND n.nspname = 'quillon'     AND pg_get_function_identity_arguments(p.oid) = '' "
      ") AS exists;");
  q.First();
  const bool exists = q.Active() && !q.Eof() && q.FieldByName("exists").AsBoolean();
  q.Close();
  return exists;
}

bool TNorvaneWriteLogData::TriggerExist(db::Query& q) {
  if (IsDemo()) return false;
  q.OpenSQL(
      "SELECT EXISTS (  SELECT 1 FROM pg_trigger t   JOIN pg_class c ON c.oid = t.tgrelid   JOIN pg_namespace n ON "
      "n.oid = c.relnamespace   WHERE t.tgname = 'writelog_update_trigger'     AND c.relname = 'writelog'     AND "
      "n.nspname = 'quillon'     AND NOT t.tgisinternal ) AS exists;");
  q.First();
  const bool exists = q.Active() && !q.Eof() && q.FieldByName("exists").AsBoolean();
  q.Close();
  return exists;
}

bool TNorvaneWriteLogData::CreateFunctionsAndTrigger(db::Query& q) {
  if (IsDemo()) return false;
  std::string text;
  for (const std::string& line : PinnedTriggerScriptLines()) text += line + "\n";
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(kLogSplitMark, start);
    const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!IsBlankLine(piece)) {
      LogPrint(piece, LogPrintLevel_Verbose);
      q.ExecSQL(piece);
    }
    if (end == std::string::npos) break;
    start = end + kLogSplitMark.size();
  }
  return true;
}

std::string NorvaneWriteLog_UpsertSQL(db::Dialect dialect, TNorvaneWriteLogCategories categories, int32_t userID,
                                      int32_t dbVersion) {
  const std::string schema(SchemaPrefix(dialect));
  const std::string now(ServerNow(dialect));
  const std::string user = std::to_string(userID);
  const std::string version = std::to_string(dbVersion);

  std::string sql = "INSERT INTO " + schema + "WriteLog (PersonID";
  for (const TCategoryColumn& c : kCategoryColumns) {
    if (categories.Contains(c.Category)) sql += std::string(", ") + c.Column;
  }
  sql += ", Version) ";
  sql += " VALUES (" + user + ", ";
  for (const TCategoryColumn& c : kCategoryColumns) {
    if (categories.Contains(c.Category)) sql += " " + now + ", ";
  }
  sql += version + ") ";
  sql += "ON CONFLICT (PersonID) DO ";
  sql += "UPDATE ";
  sql += "SET ";
  for (const TCategoryColumn& c : kCategoryColumns) {
    if (categories.Contains(c.Category)) sql += std::string(c.Column) + " = " + now + ", ";
  }
  sql += " Version = " + version + " ";
  sql += " WHERE " + schema + "WriteLog" + ".PersonID = " + user + ";";
  return sql;
}

bool NorvaneWriteLog_HasNewerData(TDateTime lastRead, const TNorvaneWriteLogStamps& stamps, int32_t currentDBVersion,
                                  TNorvaneWriteLogCategories inCategories) {
  if (lastRead > 0) {
    for (const TCategoryColumn& c : kCategoryColumns) {
      if (inCategories.Contains(c.Category) && lastRead < stamps.Stamp(c.Category)) return true;
    }
  }
  return currentDBVersion > 0 && stamps.Version > currentDBVersion;
}

std::optional<int32_t> NorvaneWriteLog_NotifiedPersonId(std::string_view channel, std::string_view payload) {
  // Exactly the trigger's form: a longer key that merely begins with "PersonId" ("PersonId4=7")
  // names nobody, and neither does a number with a sign, a blank or anything after it.
  constexpr std::string_view kKey = "PersonId=";
  if (channel != kNorvaneWriteLogChannel) return std::nullopt;
  if (!payload.starts_with(kKey)) return std::nullopt;
  const std::string_view digits = payload.substr(kKey.size());
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return ParseInt32(digits);
}

int32_t NorvaneWriteLog_DBVersion(std::string_view appVersion) {
  const size_t firstDot = appVersion.find('.');
  if (firstDot == std::string_view::npos) return 0;
  std::string_view second = appVersion.substr(firstDot + 1);
  const size_t nextDot = second.find('.');
  if (nextDot != std::string_view::npos) second = second.substr(0, nextDot);
  return ParseInt32(second).value_or(0);
}

}  // namespace quillon
