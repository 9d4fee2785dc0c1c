#pragma once

// A fixture for the dialog walks per role: a PostgreSQL database with a login per person
// (RoleLoginsDatabase, made in SetUp from the test's Seed and Logins), a scripted message service,
// and a workstation of the program on the login of the person a case is about, with that person as
// the current user. Its cases are every item (a dialog, a plan item) of a table opened by every role
// of another (EveryRoleOn). Skips without a server. Main thread only.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RoleLoginsDatabase.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon::test {

// One case of a walk: Item opened by Role.
template <class ItemT, class RoleT>
struct TRoleCase {
  const ItemT* Item;
  const RoleT* Role;
};

// Every item opened by every role, item by item.
template <class ItemT, size_t N, class RoleT, size_t M>
std::vector<TRoleCase<ItemT, RoleT>> EveryRoleOn(const ItemT (&items)[N], const RoleT (&roles)[M]) {
  std::vector<TRoleCase<ItemT, RoleT>> cases;
  for (const ItemT& item : items) {
    for (const RoleT& role : roles) cases.push_back({&item, &role});
  }
  return cases;
}

template <class ItemT, class RoleT>
class RoleLoginDialogFixture : public ::testing::TestWithParam<TRoleCase<ItemT, RoleT>> {
 protected:
  // Blocking.
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<RoleLoginsDatabase>(Seed(), Logins());
  }

  void TearDown() override {
    SetCurrentUser(nullptr);
    SetCurrentLogin("", "", false);
    station_.reset();
    database_.reset();
  }

  // The rows the test starts from (statements that name each table with its schema, "quillon.")
  // and a login for each person.
  virtual std::string Seed() const = 0;
  virtual std::vector<TRoleLogin> Logins() const = 0;

  // Blocking. A workstation on the user's own login with its registry read, the person personId as the
  // current user; answers that person (null, and a test failure, when the registry has none).
  std::shared_ptr<INorvanePersonsItem> LogIn(const std::string& user, int32_t personId) {
    station_ = database_->Workstation(user, personId);
    EXPECT_TRUE(station_->Registry->UpdateFromStorage(false));
    auto person = station_->Registry->GetPersonsItem(personId);
    EXPECT_NE(person, nullptr);
    SetCurrentLogin(user, database_->Name(), false);
    SetCurrentUser(person);
    return person;
  }

  // Fails the test for every message the dialogs showed.
  void ExpectNoMessages() const {
    for (const auto& shown : messages_->Shown()) ADD_FAILURE() << shown.Text.toStdString();
  }

  std::string Text(const std::string& sql) const { return database_->Text(sql); }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  DispatcherScope dispatcher_;
  std::unique_ptr<RoleLoginsDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> station_;
};

}  // namespace quillon::test
