#pragma once

// The settings tabs' tests: a registry over a fresh database of either dialect, a login of a chosen
// kind, a scripted message service and page services whose dialogs are recorded instead of shown.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/db/Connection.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/page/TSettingsPageServices.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon::test {

// The kinds of login the rights table walks.
enum class TSettingsLogin { Administrator, Manager, User, Service };

class SettingsPageTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override;
  void TearDown() override;

  TNorvaneDataRegistry& Registry() { return *station_->Registry; }
  std::shared_ptr<INorvaneDataStore> Store() { return station_->Registry; }
  // Logs in as that kind; the person (none for a service login) is made on first use.
  std::shared_ptr<INorvanePersonsItem> LoginAs(TSettingsLogin Login);
  // A person with initials, names and flags.
  std::shared_ptr<INorvanePersonsItem> AddPerson(const std::string& Initials, const std::string& First,
                                                 const std::string& Last, bool Developer = true);
  // Removes the rows a new database starts with (its category and hour cost), so that a test sees
  // only its own.
  void RemoveSeedRows();
  // Runs queued calls until Done or the time is up (a safety net, not a timing).
  static bool SpinUntil(const std::function<bool()>& Done, int LimitMs = 20000);
  static void Spin();
  // A second session's view of the database: reads a registry anew.
  std::shared_ptr<TNorvaneDataRegistry> ReadAgain();

  std::unique_ptr<RegistryDatabase> db_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::unique_ptr<RegistryTestWorkstation> second_;
  std::shared_ptr<TScriptedMessageService> messages_;
  TSettingsPageServices services_;
  // What the recorded dialogs were asked.
  std::vector<std::string> calls_;
  std::shared_ptr<INorvanePersonsItem> admin_, manager_, user_;
};

std::string LoginName(TSettingsLogin Login);

}  // namespace quillon::test
