/*
 * Runs SQL over one libpq session and turns its text results into typed values. Statements pass
 * through WithReconnect, which may replace a lost session and repeat the attempt; inside it Run
 * picks RunOnce or RunPipeline by the number of rows. Parameters go out through TypeOid and
 * ParamBuffer, and results come back through CheckedResult-free helpers such as ColumnType,
 * CellValue and ReadRows. inTransaction_ decides whether a retry is allowed, so it is refreshed
 * from libpq after round trips. Commit and Rollback stay outside WithReconnect, since a
 * transaction cannot move to a new session.
 */
#include "core/db/PgConnection.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "core/db/DatabaseError.h"
#include "core/db/PgSession.h"

namespace quillon::db {

namespace {

using ResultPtr = std::unique_ptr<PGresult, pg::ResultDeleter>;

// SQLSTATE given to a lost session when libpq itself reports it (no server message).
constexpr const char* kConnectionFailure = "08006";

// Type OIDs from pg_type.
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kTextOid = 25;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kDateOid = 1082;
constexpr Oid kTimestampOid = 1114;
constexpr Oid kTimestampTzOid = 1184;
constexpr Oid kNumericOid = 1700;

// A DateTime goes out as timestamp without time zone. Unknown gives 0, and ParamText then formats
// by the value's own type.
Oid TypeOid(FieldType type) {
  switch (type) {
    case FieldType::Int32:
      return kInt4Oid;
    case FieldType::Int64:
      return kInt8Oid;
    case FieldType::Double:
      return kFloat8Oid;
    case FieldType::Bool:
      return kBoolOid;
    case FieldType::Text:
      return kTextOid;
    case FieldType::DateTime:
      return kTimestampOid;
    case FieldType::Unknown:
      break;
  }
  return 0;
}

// Several server types share one FieldType: int2 widens to Int32, float4 and numeric become
// Double. A type not listed, such as uuid, stays text.
FieldType ColumnType(Oid oid) {
  switch (oid) {
    case kInt2Oid:
    case kInt4Oid:
      return FieldType::Int32;
    case kInt8Oid:
      return FieldType::Int64;
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
      return FieldType::Double;
    case kBoolOid:
      return FieldType::Bool;
    case kDateOid:
    case kTimestampOid:
    case kTimestampTzOid:
      return FieldType::DateTime;
    default:
      return FieldType::Text;
  }
}

// NaN and the infinities get the server's spelling. For finite numbers to_chars ignores the locale
// and writes the fewest digits that read back to the same double, so 0.1 stays 0.1.
std::string DoubleText(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);  // shortest round trip
  return std::string(buffer, result.ptr);
}

// The text the server reads for the value as a parameter of the type; false for NULL.
bool ParamText(const Value& value, FieldType type, std::string& text) {
  if (value.IsNull()) return false;
  switch (type == FieldType::Unknown ? value.Type() : type) {
    case FieldType::Int32:
    case FieldType::Int64:
      text = std::to_string(value.AsInt64());
      break;
    case FieldType::Double:
      text = DoubleText(value.AsDouble());
      break;
    case FieldType::Bool:
      text = value.AsBool() ? "true" : "false";
      break;
    case FieldType::DateTime:
      text = FormatIsoDateTime(value.AsDateTime());
      break;
    default:
      text = value.AsText();
      break;
  }
  return true;
}

// One row of parameter values as libpq takes them.
class ParamBuffer {
 public:
  // Keeps a reference, so the types must outlive the buffer. texts_ gets its final size here,
  // which keeps its strings in place while values_ points into them.
  explicit ParamBuffer(const std::vector<FieldType>& types) : types_(types), texts_(types.size()), values_(types.size()) {}

  const char* const* Fill(const std::vector<Value>& row) {
    // A shorter row would leave pointers of an earlier row in values_, and a longer one would
    // write past its end.
    if (row.size() != types_.size()) {
      throw DatabaseError("The statement has " + std::to_string(types_.size()) + " parameters but a row holds " +
                          std::to_string(row.size()) + " values");
    }
    for (size_t i = 0; i < row.size(); ++i) {
      values_[i] = ParamText(row[i], types_[i], texts_[i]) ? texts_[i].c_str() : nullptr;
    }
    return values_.data();
  }

 private:
  const std::vector<FieldType>& types_;
  std::vector<std::string> texts_;
  std::vector<const char*> values_;
};

// Accepts only text that is a number to its last character and fits the type: 42 passes, 42x does
// not, and 3000000000 overflows an int32_t.
template <typename Number>
bool ParseNumber(const char* text, size_t length, Number& out) {
  const auto [ptr, ec] = std::from_chars(text, text + length, out);
  return ec == std::errc() && ptr == text + length;
}

// A conversion that fails falls through to the server's own text, so a cell can hold Text in a
// column that ColumnType calls a number or a date.
Value CellValue(const PGresult* result, int row, int column, FieldType type) {
  if (PQgetisnull(result, row, column)) return Value::Null(type);
  const char* text = PQgetvalue(result, row, column);
  const auto length = static_cast<size_t>(PQgetlength(result, row, column));
  switch (type) {
    case FieldType::Int32: {
      int32_t number = 0;
      if (ParseNumber(text, length, number)) return Value(number);
      break;
    }
    case FieldType::Int64: {
      int64_t number = 0;
      if (ParseNumber(text, length, number)) return Value(number);
      break;
    }
    case FieldType::Double: {
      double number = 0;
      if (ParseNumber(text, length, number)) return Value(number);
      break;
    }
    case FieldType::Bool:
      return Value(text[0] == 't');
    case FieldType::DateTime: {
      const std::optional<TDateTime> parsed = ParseIsoDateTime(std::string_view(text, length));
      if (parsed) return Value::FromDateTime(*parsed);
      break;  // "infinity", dates BC: kept as text
    }
    default:
      break;
  }
  return Value(std::string(text, length));
}

// PQcmdTuples gives an empty string for commands that count no rows, such as CREATE TABLE; these
// yield 0.
int64_t AffectedRows(const PGresult* result) {
  const char* tuples = PQcmdTuples(const_cast<PGresult*>(result));
  return tuples != nullptr && *tuples != '\0' ? std::strtoll(tuples, nullptr, 10) : 0;
}

// Leaves rowsAffected alone, so RunPipeline can sum it beforehand. Cells lie row after row: with 3
// columns, row 1 column 2 is at index 1 * 3 + 2 = 5. A command without a result set gives no
// columns and no rows.
void ReadRows(const PGresult* result, ResultSet& into) {
  const int columns = PQnfields(result);
  const int rows = PQntuples(result);
  into.columnNames.clear();
  into.cells.clear();
  std::vector<FieldType> types(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    into.columnNames.emplace_back(PQfname(result, c));
    types[static_cast<size_t>(c)] = ColumnType(PQftype(result, c));
  }
  into.cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) into.cells.push_back(CellValue(result, r, c, types[static_cast<size_t>(c)]));
  }
  into.rowCount = static_cast<size_t>(rows);
}

bool Succeeded(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

// Takes the result's message, then the connection's, then a fixed text. The server's SQLSTATE
// wins; without one a lost session gets 08006 and other failures an empty state.
DatabaseError ResultError(const PGresult* result, PGconn* conn) {
  const bool lost = PQstatus(conn) == CONNECTION_BAD;
  std::string message = pg::Trimmed(result != nullptr ? PQresultErrorMessage(result) : "");
  if (message.empty()) message = pg::Trimmed(PQerrorMessage(conn));
  if (message.empty()) message = "The statement failed";
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  return DatabaseError(message, state != nullptr ? state : (lost ? kConnectionFailure : ""));
}

// The error of a connection attempt the server or the network refused, with the server's SQLSTATE
// where it gave one (28P01 wrong password, 3D000 no such database, ...). A refusal for lack of
// connection slots (the server's limit, the slots reserved for superusers, a role's or a database's
// connection limit) is said plainly, with SQLSTATE 53300 also where only the server's English text
// tells it.
DatabaseError ConnectError(const std::string& message, const std::string& sqlState) {
  static constexpr std::string_view kNoSlots[] = {"too many clients already", "remaining connection slots are reserved",
                                                  "too many connections for role",
                                                  "too many connections for database"};
  bool full = sqlState == kServerFullState;
  for (const std::string_view text : kNoSlots) full = full || message.find(text) != std::string::npos;
  if (full) return DatabaseError("The server has no free connections (" + message + ")", kServerFullState);
  return DatabaseError(message, sqlState.empty() ? "08001" : sqlState);
}

}  // namespace

PgConnection::PgConnection(ConnectionParams params) : Connection(std::move(params)) {}

PgConnection::~PgConnection() { Close(); }

// conn_ is set only once the session stands, so after a failed Open the object is still closed and
// Open can be called again.
void PgConnection::Open() {
  if (conn_ != nullptr) return;
  std::string message;
  std::string sqlState;
  PGconn* conn = pg::Connect(Params(), message, sqlState);
  if (conn == nullptr) throw ConnectError(message, sqlState);
  pg::PrepareSession(conn);
  conn_ = conn;
  inTransaction_ = false;
}

void PgConnection::Close() {
  if (conn_ != nullptr) PQfinish(conn_);
  conn_ = nullptr;
  inTransaction_ = false;
}

// The clone has its own session and shares no transaction with this one. It gets the hook before
// it opens, and NotifyRestored then applies it to the new session.
std::shared_ptr<Connection> PgConnection::Clone() const {
  auto clone = std::make_shared<PgConnection>(Params());
  clone->SetOnRestored(RestoredHook());
  if (IsOpen()) {
    clone->Open();
    clone->NotifyRestored();
  }
  return clone;
}

void PgConnection::RequireOpen() const {
  if (conn_ == nullptr) throw DatabaseError("The connection is not open", "08003");
}

// libpq notices a broken session only when it uses the socket, so false may be out of date.
// WithReconnect therefore asks before and after the attempt.
bool PgConnection::SessionLost() const { return conn_ != nullptr && PQstatus(conn_) == CONNECTION_BAD; }

// Needs an open connection. Asking libpq also catches a BEGIN or COMMIT inside a script. A failed
// transaction still counts as open, because it needs a ROLLBACK.
void PgConnection::UpdateTransactionState() {
  if (SessionLost()) return;  // remembered as it was until Rollback
  const PGTransactionStatusType status = PQtransactionStatus(conn_);
  inTransaction_ = status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

// Connects before dropping the old session, so a failure leaves conn_ as it was. The hook runs
// last, when conn_ and the flag already describe the new session.
void PgConnection::Reconnect() {
  std::string message;
  std::string sqlState;
  PGconn* fresh = pg::Connect(Params(), message, sqlState);
  if (fresh == nullptr) throw ConnectError(message, sqlState);
  pg::PrepareSession(fresh);
  PQfinish(conn_);
  conn_ = fresh;
  inTransaction_ = false;
  NotifyRestored();
}

// The attempt can run twice, so it must start from scratch and read conn_ anew each time. An error
// of the second run reaches the caller.
template <typename Attempt>
auto PgConnection::WithReconnect(Attempt&& attempt) -> decltype(attempt()) {
  RequireOpen();
  if (SessionLost()) {
    if (inTransaction_) {
      throw DatabaseError("The connection was lost inside a transaction; roll it back first", kConnectionFailure);
    }
    Reconnect();
  }
  const bool inTransaction = inTransaction_;
  try {
    return attempt();
  } catch (const DatabaseError&) {
    // An SQL error on a living session goes to the caller, and so does a loss inside a
    // transaction, whose earlier statements a repeat could not restore.
    if (inTransaction || !SessionLost()) throw;
  }
  Reconnect();
  return attempt();
}

void PgConnection::Check(const PGresult* result) const {
  if (result == nullptr || !Succeeded(result)) throw ResultError(result, conn_);
}

// Reports by bool and turns exceptions into false. Inside a transaction it does not reconnect, as
// that would silently drop the transaction.
bool PgConnection::Ping() {
  try {
    if (conn_ == nullptr) return false;
    const auto ask = [this] {
      ResultPtr result(PQexec(conn_, "SELECT 1"));
      UpdateTransactionState();
      // An error result also counts as an answer: a failed transaction refuses SELECT 1, yet the
      // session is alive.
      return result != nullptr && !SessionLost();
    };
    if (SessionLost()) {
      if (inTransaction_) return false;
      Reconnect();
    }
    if (ask()) return true;
    if (inTransaction_ || !SessionLost()) return false;
    Reconnect();
    return ask();
  } catch (...) {
    return false;
  }
}

void PgConnection::StartTransaction() {
  RequireOpen();
  if (inTransaction_) throw DatabaseError("A transaction is already active", "25001");
  WithReconnect([this] {
    ResultPtr result(PQexec(conn_, "BEGIN"));
    Check(result.get());
    UpdateTransactionState();
  });
}

void PgConnection::Commit() {
  RequireOpen();
  if (!inTransaction_) throw DatabaseError("No transaction is active", "25P01");
  if (SessionLost()) {
    // Cleared before the throw; with the flag still set, WithReconnect would refuse further
    // statements until a Rollback.
    inTransaction_ = false;
    throw DatabaseError("The connection was lost inside a transaction; nothing was committed", kConnectionFailure);
  }
  ResultPtr result(PQexec(conn_, "COMMIT"));
  // UpdateTransactionState keeps the old flag for a lost session, so a loss during COMMIT has to
  // clear it here.
  if (SessionLost()) inTransaction_ = false;
  UpdateTransactionState();
  Check(result.get());
  // COMMIT of a transaction whose statement failed answers "ROLLBACK" without an error.
  if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0) {
    throw DatabaseError("The transaction was rolled back because a statement in it failed", "25P02");
  }
}

void PgConnection::Rollback() {
  if (conn_ == nullptr || !inTransaction_) return;
  // Nothing needs sending, as the server ends the transaction with its session. The loss may also
  // show only during ROLLBACK, hence the second test below.
  if (SessionLost()) {
    inTransaction_ = false;
    return;
  }
  ResultPtr result(PQexec(conn_, "ROLLBACK"));
  if (SessionLost()) {
    inTransaction_ = false;
    return;
  }
  UpdateTransactionState();
  Check(result.get());
}

void PgConnection::ExecuteScript(const std::string& script) {
  WithReconnect([&] {
    ResultPtr result(PQexec(conn_, script.c_str()));
    // Comes before Check, which may throw: a script failing after its own BEGIN leaves a
    // transaction open, and the flag must show it.
    UpdateTransactionState();
    Check(result.get());
  });
}

std::string PgConnection::QuoteIdentifier(std::string_view name) {
  RequireOpen();
  char* quoted = PQescapeIdentifier(conn_, name.data(), name.size());
  if (quoted == nullptr) throw DatabaseError(pg::Trimmed(PQerrorMessage(conn_)));
  std::string text(quoted);
  PQfreemem(quoted);
  return text;
}

std::string PgConnection::QuoteLiteral(std::string_view text) {
  RequireOpen();
  // The result includes its quotes: it's becomes 'it''s'. A text with a backslash comes back in
  // the E'...' form.
  char* quoted = PQescapeLiteral(conn_, text.data(), text.size());
  if (quoted == nullptr) throw DatabaseError(pg::Trimmed(PQerrorMessage(conn_)));
  std::string literal(quoted);
  PQfreemem(quoted);
  return literal;
}

std::string PgConnection::EncryptPassword(std::string_view password, std::string_view user) {
  const std::string passwordText(password);
  const std::string userText(user);
  return WithReconnect([&] {
    // Asked for by name: left to the server's password_encryption, one still set to md5 would get
    // md5 verifiers.
    char* encrypted = PQencryptPasswordConn(conn_, passwordText.c_str(), userText.c_str(), "scram-sha-256");
    if (encrypted == nullptr) {
      const bool lost = SessionLost();
      throw DatabaseError(pg::Trimmed(PQerrorMessage(conn_)), lost ? kConnectionFailure : "");
    }
    std::string text(encrypted);
    PQfreemem(encrypted);
    return text;
  });
}

ResultSet PgConnection::Run(const BoundStatement& statement) {
  // No row or a single one goes to RunOnce. A retry sends the whole array again.
  return WithReconnect([&] { return statement.rows.size() > 1 ? RunPipeline(statement) : RunOnce(statement); });
}

ResultSet PgConnection::RunOnce(const BoundStatement& statement) {
  std::vector<Oid> types;
  types.reserve(statement.paramTypes.size());
  for (const FieldType type : statement.paramTypes) types.push_back(TypeOid(type));
  ParamBuffer buffer(statement.paramTypes);
  const char* const* values = statement.rows.empty() ? nullptr : buffer.Fill(statement.rows.front());
  ResultPtr result(PQexecParams(conn_, statement.sql.c_str(), static_cast<int>(types.size()), types.data(), values,
                                nullptr, nullptr, 0));
  UpdateTransactionState();
  Check(result.get());
  ResultSet set;
  set.rowsAffected = AffectedRows(result.get());
  ReadRows(result.get(), set);
  return set;
}

// Queues the commands, sends one sync, then reads the results in the same order. For 3 rows
// without a caller's transaction the steps are Begin, Prepare, Row, Row, Row, Commit. If row 2
// fails, its error is kept, row 3 and COMMIT come back as aborted, and ROLLBACK ends the
// transaction.
ResultSet PgConnection::RunPipeline(const BoundStatement& statement) {
  // What each queued command is, to read its result in order.
  enum class Step : uint8_t { Begin, Prepare, Row, Commit };
  std::vector<Step> steps;
  steps.reserve(statement.rows.size() + 3);

  std::vector<Oid> types;
  types.reserve(statement.paramTypes.size());
  for (const FieldType type : statement.paramTypes) types.push_back(TypeOid(type));
  const int paramCount = static_cast<int>(types.size());
  ParamBuffer buffer(statement.paramTypes);
  // Our own transaction unless the caller has one: nothing of the array is committed on failure.
  const bool ownTransaction = !inTransaction_;

  // Values are checked before anything is sent, so a bad value leaves the session untouched.
  for (const std::vector<Value>& row : statement.rows) buffer.Fill(row);

  if (PQenterPipelineMode(conn_) != 1) throw ResultError(nullptr, conn_);
  // Blocking sends: when the socket is full libpq reads incoming results into memory while it
  // waits, so a long pipeline cannot deadlock against the server.
  bool sent = true;
  if (ownTransaction) {
    sent = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    if (sent) steps.push_back(Step::Begin);
  }
  if (sent) {
    // The unnamed statement: replaced by the next prepare, nothing to deallocate.
    sent = PQsendPrepare(conn_, "", statement.sql.c_str(), paramCount, types.data()) == 1;
    // Recorded only when the command was queued, so that the reading loop finds one set of results
    // per step.
    if (sent) steps.push_back(Step::Prepare);
  }
  for (size_t i = 0; sent && i < statement.rows.size(); ++i) {
    // One buffer serves all rows because libpq copies the values before the send call returns.
    const char* const* values = buffer.Fill(statement.rows[i]);
    sent = PQsendQueryPrepared(conn_, "", paramCount, values, nullptr, nullptr, 0) == 1;
    if (sent) steps.push_back(Step::Row);
  }
  if (sent && ownTransaction) {
    sent = PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    if (sent) steps.push_back(Step::Commit);
  }
  std::optional<DatabaseError> error;
  if (!sent) error = ResultError(nullptr, conn_);
  const bool synced = PQpipelineSync(conn_) == 1;
  if (!synced && !error) error = ResultError(nullptr, conn_);

  ResultSet set;
  ResultPtr lastRows;
  size_t rowsRead = 0;
  for (const Step step : steps) {
    // Without a sync the server may hold its replies back, and waiting for them could block for
    // ever.
    if (!synced || SessionLost()) break;
    // PQgetResult returns nullptr after each command's results; reading up to it moves on to the
    // next queued command.
    while (PGresult* raw = PQgetResult(conn_)) {
      ResultPtr result(raw);
      const ExecStatusType status = PQresultStatus(raw);
      if (status == PGRES_PIPELINE_ABORTED) continue;
      if (!Succeeded(raw)) {
        if (!error) error = ResultError(raw, conn_);
        continue;
      }
      if (step == Step::Row) {
        set.rowsAffected += AffectedRows(raw);
        // Only the last row's result is kept for its cells. When a row fails, the count falls
        // short and lastRows stays empty.
        if (++rowsRead == statement.rows.size()) lastRows = std::move(result);
      }
    }
  }
  if (synced && !SessionLost()) {
    // The sync point closes the pipeline.
    while (PGresult* raw = PQgetResult(conn_)) {
      const bool isSync = PQresultStatus(raw) == PGRES_PIPELINE_SYNC;
      PQclear(raw);
      if (isSync) break;
    }
  }
  // Works only after the pending results are read, and must precede the PQexec below, which
  // pipeline mode forbids.
  PQexitPipelineMode(conn_);

  if (SessionLost()) {
    // An error stored before the loss showed may lack an SQLSTATE; built again, it carries 08006.
    if (!error || error->SqlState().empty()) error = ResultError(nullptr, conn_);
    throw *error;
  }
  if (error) {
    // Our transaction is aborted on the server: end it. The caller's stays for the caller to roll back.
    if (ownTransaction) PQclear(PQexec(conn_, "ROLLBACK"));
    UpdateTransactionState();
    throw *error;
  }
  UpdateTransactionState();
  // Adds the columns and cells of the last row only, while rowsAffected is the sum: updates of 2,
  // 0 and 1 rows give 3.
  if (lastRows) ReadRows(lastRows.get(), set);
  return set;
}

}  // namespace quillon::db
