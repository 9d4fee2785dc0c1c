// Deleting a person through the registry on PostgreSQL: the login goes first, only that person's
// row is written, and the progress reaches the callback.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/support/RegistryTestWorkstation.h"
#include "core/accounts/NorvaneRoles.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

// Collects the progress values; Final() waits for the last one (1 or -1).
class ProgressLog {
 public:
  // The returned function keeps a pointer to this log, so the log must outlive the deletion. A
  // promise can be fulfilled only once: a second closing value, exactly 1 or below 0, would throw.
  std::function<void(float)> Callback() {
    return [this](float value) {
      std::lock_guard lock(mutex_);
      values_.push_back(value);
      if (value == 1.0f || value < 0) done_.set_value();
    };
  }
  // May be called once per log, since a promise hands out its future a single time. If no closing
  // value comes within 30 seconds the result is empty, which equals none of the expected lists, so
  // a hang shows as a failure.
  std::vector<float> Final() {
    auto future = done_.get_future();
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return {};
    std::lock_guard lock(mutex_);
    return values_;
  }

 private:
  std::mutex mutex_;
  std::vector<float> values_;
  std::promise<void> done_;
};

class DeleteUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::TempPgDatabase>();
    station_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(true));
  }
  // The statement must name its result column n. It runs on a connection taken from the database,
  // not through the registry, so it shows what is stored and not what the registry holds.
  int64_t Count(const std::string& sql) {
    db::Query q(database_->Connect());
    q.OpenSQL(sql);
    q.First();
    return q.FieldByName("n").AsLargeInt();
  }

  // Declared before the workstation and therefore destroyed after it, so the sessions are gone
  // before the database is.
  std::unique_ptr<test::TempPgDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> station_;
};

TEST_F(DeleteUserTest, APersonWithoutLoginIsDeletedAndOtherPendingEditsStayPending) {
  auto& r = *station_->Registry;
  auto leaving = r.NewPersonsItem("LV");
  auto staying = r.NewPersonsItem("ST");
  // This edit stays unsaved on purpose: the deletion must neither write it nor clear its mark.
  staying->SetFirstName("Edited but not saved");
  ProgressLog progress;
  r.DeleteUser(leaving, nullptr, progress.Callback());
  // No user name was set, so there is no login to drop and the only value reported is the closing
  // 1.
  EXPECT_EQ(progress.Final(), std::vector<float>{1.0f});
  EXPECT_EQ(Count("SELECT count(*) AS n FROM quillon.Persons WHERE PersonId = " +
                  std::to_string(leaving->GetPersonID())),
            0);
  EXPECT_TRUE(leaving->GetIsDeleted());
  EXPECT_TRUE(staying->GetIsUpdated());
  EXPECT_EQ(Count("SELECT count(*) AS n FROM quillon.Persons WHERE FirstName = 'Edited but not saved'"), 0);
}

TEST_F(DeleteUserTest, WithoutACallbackNothingHappens) {
  auto& r = *station_->Registry;
  auto person = r.NewPersonsItem("NC");
  r.DeleteUser(person, nullptr, nullptr);
  station_->WaitForBackgroundWork();
  EXPECT_FALSE(person->GetIsDeleted());
  // The row is there although the test never saved: NewPersonsItem has already stored it.
  EXPECT_EQ(Count("SELECT count(*) AS n FROM quillon.Persons WHERE PersonId = " +
                  std::to_string(person->GetPersonID())),
            1);
}

TEST_F(DeleteUserTest, ThePersonsLoginIsDroppedUnderTheAdministratorRoleWhateverItsName) {
  auto& r = *station_->Registry;
  const std::string database = database_->Name();
  db::Query& q = station_->Module->GetQuery();
  CreateDatabaseRoles(q, database, station_->Module->GetRegisteredData());
  // The quotes, the space and the semicolon would break a statement that took the name in without
  // quoting it.
  const std::string userName = "o'Neil \"x\"; DROP";
  const std::string login = MakeDatabaseUserName(userName, database);
  CreateDatabaseUser(q, database, login, "secret-derived", NDROLE_USER);
  auto admin = r.NewPersonsItem("AD");
  auto leaving = r.NewPersonsItem("ON");
  leaving->SetUserName(userName);
  ASSERT_TRUE(r.SaveToStorage());
  station_->WaitForBackgroundWork();
  // Makes sure the login exists, since the check after the deletion would otherwise pass without
  // anything having been dropped.
  ASSERT_TRUE(PgRoleExists(q, login));

  ProgressLog progress;
  r.DeleteUser(leaving, admin, progress.Callback());
  EXPECT_EQ(progress.Final(), (std::vector<float>{0.2f, 0.6f, 1.0f}));
  EXPECT_FALSE(PgRoleExists(q, login));
  EXPECT_EQ(Count("SELECT count(*) AS n FROM quillon.Persons WHERE PersonId = " +
                  std::to_string(leaving->GetPersonID())),
            0);
  // Every pooled session is back under its own login.
  for (int i = 0; i < station_->Module->GetConnectionPool()->GetTotalConnectionCount(); ++i) {
    const auto pooled = station_->Module->GetConnectionPool()->GetFreeQuery();
    // In PostgreSQL, SET ROLE changes current_user but not session_user, so the two differ on a
    // session still working under another role.
    pooled->OpenSQL("SELECT (current_user = session_user) AS same;");
    pooled->First();
    EXPECT_TRUE(pooled->FieldByName("same").AsBoolean());
    station_->Module->GetConnectionPool()->ReturnQuery(pooled);
  }
}

TEST_F(DeleteUserTest, ALoginThatCannotBeDroppedKeepsThePerson) {
  auto& r = *station_->Registry;
  auto leaving = r.NewPersonsItem("NL");
  // No such login was created, so the drop fails; the person's row must then stay and -1 must be
  // the only value reported.
  leaving->SetUserName("nobody-has-this-login");
  ASSERT_TRUE(r.SaveToStorage());
  station_->WaitForBackgroundWork();
  ProgressLog progress;
  r.DeleteUser(leaving, nullptr, progress.Callback());
  EXPECT_EQ(progress.Final(), std::vector<float>{-1.0f});
  EXPECT_FALSE(leaving->GetIsDeleted());
  EXPECT_EQ(Count("SELECT count(*) AS n FROM quillon.Persons WHERE PersonId = " +
                  std::to_string(leaving->GetPersonID())),
            1);
}

}  // namespace
}  // namespace quillon
