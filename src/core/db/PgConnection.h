#pragma once

// A PostgreSQL session over libpq (full edition).
//
// Statements run with PQexecParams in text format, each parameter sent with the type OID of its
// FieldType (0 lets the server infer it). More than one row of values runs in libpq's pipeline
// mode: one prepare, one execution per row, one sync, all inside a transaction.
//
// Lost sessions: when a statement fails because the session is gone (server restart,
// pg_terminate_backend) and no transaction is open, the connection is made anew, the restored
// hook runs and the statement runs once more. Inside a transaction the failure is thrown; the
// transaction is gone, Rollback then succeeds and the next statement reconnects.

#include <string>
#include <string_view>

#include "core/db/Connection.h"

struct pg_conn;
struct pg_result;

namespace quillon::db {

class PgConnection final : public Connection {
 public:
  explicit PgConnection(ConnectionParams params);
  ~PgConnection() override;

  void Open() override;
  void Close() override;
  bool IsOpen() const override { return conn_ != nullptr; }
  std::shared_ptr<Connection> Clone() const override;
  bool Ping() override;

  void StartTransaction() override;
  // Throws DatabaseError when the commit fails, also when the server rolled the transaction back
  // because a statement in it had failed.
  void Commit() override;
  // Does nothing outside a transaction; a lost session counts as rolled back.
  void Rollback() override;
  bool InTransaction() const override { return inTransaction_; }

  void ExecuteScript(const std::string& script) override;
  std::string QuoteIdentifier(std::string_view name) override;
  ResultSet Run(const BoundStatement& statement) override;

  // The text as a string literal quoted by libpq (PQescapeLiteral), for the few statements that take
  // no parameters (CREATE/ALTER ROLE ... PASSWORD). Everything else binds values.
  std::string QuoteLiteral(std::string_view text);

  // The password encrypted by libpq for the user, in the algorithm the server's
  // password_encryption names (normally SCRAM-SHA-256), ready for CREATE/ALTER ROLE ... PASSWORD.
  // Blocking (asks the server for the setting). Throws DatabaseError.
  std::string EncryptPassword(std::string_view password, std::string_view user);

 private:
  void RequireOpen() const;
  // Runs the attempt; when it fails because the session was lost outside a transaction,
  // reconnects and runs it once more.
  template <typename Attempt>
  auto WithReconnect(Attempt&& attempt) -> decltype(attempt());
  // Replaces the session with a new one and runs the restored hook. Throws DatabaseError when the
  // server cannot be reached (the broken session is kept, so the next statement tries again).
  void Reconnect();
  bool SessionLost() const;
  void UpdateTransactionState();
  // Throws DatabaseError for a failed result (nullptr included).
  void Check(const pg_result* result) const;
  ResultSet RunOnce(const BoundStatement& statement);
  ResultSet RunPipeline(const BoundStatement& statement);

  pg_conn* conn_ = nullptr;
  // Whether an explicit transaction is open: kept from the server's transaction status after every
  // round trip, and remembered when the session is lost.
  bool inTransaction_ = false;
};

}  // namespace quillon::db
