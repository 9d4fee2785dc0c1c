#pragma once

// What the login tests share: a main-thread dispatcher that queues on the Qt event loop, a login
// host that stands in for the main window (its own data module and registry, the schema step done
// as the program does it), a database prepared with the program's tables, group roles, one login
// account and its person, and a login form in a private home folder.

#include <QString>
#include <stdexcept>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/login/IQuillonLoginHost.h"
#include "support/TestDatabase.h"

namespace quillon {
class TNorvaneDataModule;
class TNorvaneDataRegistry;
class TQuillonLoginForm;
}  // namespace quillon

namespace quillon::test {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done`'s last value.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// Installs a dispatcher that posts to the Qt event loop, for one test.
class QtDispatcherScope {
 public:
  QtDispatcherScope();
  ~QtDispatcherScope();
  QtDispatcherScope(const QtDispatcherScope&) = delete;
  QtDispatcherScope& operator=(const QtDispatcherScope&) = delete;
};

// The main window as the login sees it: step one creates or moves the schema and the tables where
// the account may, as the program's first preparation step does; step three only counts.
class TLoginTestHost final : public IQuillonLoginHost {
 public:
  TLoginTestHost();
  ~TLoginTestHost() override;

  void PrepareDataModule(const db::ConnectionParams& params) override;
  std::shared_ptr<TNorvaneDataModule> LoginDataModule() override { return module_; }
  std::shared_ptr<TNorvaneDataRegistry> LoginDataRegistry() override { return registry_; }
  bool InitMainWindow(TQuillonMainInitStep step) override;
  void ShowMainWindow() override { ++shown; }

  int stepOneRuns = 0;
  int stepThreeRuns = 0;
  int shown = 0;

 private:
  std::shared_ptr<TNorvaneDataModule> module_;
  std::shared_ptr<TNorvaneDataRegistry> registry_;
};

// A fresh database with the program's schema, its group roles, the login account of `userName`
// with `password` (administrator level) and a person of that user name. Drops the roles it made.
class LoginTestDatabase {
 public:
  // With withSchema false the database is left empty (the first administrator's path).
  explicit LoginTestDatabase(bool withSchema = true);
  ~LoginTestDatabase();
  LoginTestDatabase(const LoginTestDatabase&) = delete;
  LoginTestDatabase& operator=(const LoginTestDatabase&) = delete;

  const std::string& Name() const { return database_.Name(); }
  // Adds a login account (administrator level) without a person.
  void AddAccount(const std::string& userName, const std::string& password);
  // Runs a statement as the cluster's superuser in this database.
  void Exec(const std::string& sql);

  static inline const std::string kUserName = "Alice";
  static inline const std::string kPassword = "correct horse";

 private:
  struct RoleCleanup {
    std::vector<std::string> roles;
    ~RoleCleanup();
  };
  RoleCleanup cleanup_;  // runs after the database is dropped
  TempPgDatabase database_;
};

// The cluster's address as the login form takes it: "127.0.0.1" and the PGPORT port.
QString TestServer();
QString TestPort();
// The cluster superuser's name and password (PGUSER, PGPASSWORD).
QString ServiceUser();
QString ServicePassword();
// A port on 127.0.0.1 where nothing listens.
QString ClosedPort();

}  // namespace quillon::test
