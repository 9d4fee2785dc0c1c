/*
 * Runs a NotificationListener against a real PostgreSQL server and checks what its callbacks
 * deliver. A second session sends the notifications; the listener's callbacks store them in a
 * mutex-guarded inbox, and the test thread waits there on a condition variable. The tests cover
 * normal delivery, recovery after the listening session is killed, and a start with no server to
 * reach.
 */
#include "core/db/NotificationListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "support/TestDatabase.h"

namespace quillon::db {
namespace {

// An upper limit for a wait, not a delay: wait_for returns as soon as its condition holds, and
// false if the time runs out first.
constexpr auto kPatience = std::chrono::seconds(60);

// What the listener thread delivered, read by the test thread. Guarded by mutex.
struct Inbox {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Notification> notifications;
  int resubscribed = 0;

  void Add(const Notification& notification) {
    std::lock_guard lock(mutex);
    notifications.push_back(notification);
    changed.notify_all();
  }
  void Resubscribed() {
    std::lock_guard lock(mutex);
    ++resubscribed;
    changed.notify_all();
  }
  bool WaitForNotifications(size_t count) {
    std::unique_lock lock(mutex);
    // The predicate is checked under the lock before sleeping, so a notification that arrived
    // before this call is counted and not missed.
    return changed.wait_for(lock, kPatience, [&] { return notifications.size() >= count; });
  }
  bool WaitForResubscribed(int count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kPatience, [&] { return resubscribed >= count; });
  }
};

class NotificationListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::TempPgDatabase>();
    sender_ = database_->Connect();
  }

  std::unique_ptr<NotificationListener> MakeListener(std::vector<std::string> channels) {
    // Both callbacks capture the fixture, so the listener must not outlive it. The tests keep it
    // in a local variable, which is destroyed before the fixture.
    return std::make_unique<NotificationListener>(
        database_->Params(), std::move(channels), [this](const Notification& n) { inbox_.Add(n); },
        [this] { inbox_.Resubscribed(); });
  }

  void Notify(const std::string& channel, const std::string& payload) {
    Query notify(sender_);
    notify.SetSQL("SELECT pg_notify(:P0, :P1)");
    notify.SetParam("P0", channel);
    notify.SetParam("P1", payload);
    notify.Open();
  }

  std::unique_ptr<test::TempPgDatabase> database_;
  std::shared_ptr<Connection> sender_;
  Inbox inbox_;
};

TEST_F(NotificationListenerTest, NotifyFromAnotherSessionReachesTheCallbackWithItsPayload) {
  // The second name has capitals, a space and quotes, so it works only if LISTEN receives it as a
  // properly quoted identifier; pg_notify takes it as plain text.
  auto listener = MakeListener({"quillon_changes", "Mixed Case \"Channel\""});
  listener->Start();
  EXPECT_TRUE(listener->IsRunning());

  Notify("quillon_changes", "tasks 42");
  Notify("Mixed Case \"Channel\"", "it's ünïcode");
  Notify("not_listened", "ignored");
  ASSERT_TRUE(inbox_.WaitForNotifications(2));

  listener->Stop();
  EXPECT_FALSE(listener->IsRunning());
  // Locked after Stop, not before: Add needs the same mutex, and a callback blocked on it could
  // keep the listener thread from ending.
  std::lock_guard lock(inbox_.mutex);
  ASSERT_EQ(inbox_.notifications.size(), 2u);
  EXPECT_EQ(inbox_.notifications[0].channel, "quillon_changes");
  EXPECT_EQ(inbox_.notifications[0].payload, "tasks 42");
  EXPECT_EQ(inbox_.notifications[1].channel, "Mixed Case \"Channel\"");
  EXPECT_EQ(inbox_.notifications[1].payload, "it's ünïcode");
  EXPECT_EQ(inbox_.resubscribed, 0);
}

TEST_F(NotificationListenerTest, ListensAgainAfterTheSessionIsLost) {
  auto listener = MakeListener({"quillon_changes"});
  listener->Start();

  // An idle session still shows its last statement in pg_stat_activity, which is how the listener
  // is found. This query begins with SELECT and so does not match itself.
  Query terminate(sender_);
  terminate.SetSQL(
      "SELECT pg_terminate_backend(pid, 30000) FROM pg_stat_activity "
      "WHERE datname = :P0 AND query LIKE 'LISTEN%'");
  terminate.SetParam("P0", database_->Name());
  terminate.Open();
  ASSERT_EQ(terminate.RecordCount(), 1u);
  ASSERT_TRUE(terminate.Fields(0).AsBoolean());

  // PostgreSQL does not keep notifications for a session that is not listening yet, so sending
  // before the new subscription would lose the message.
  ASSERT_TRUE(inbox_.WaitForResubscribed(1));
  Notify("quillon_changes", "after the loss");
  ASSERT_TRUE(inbox_.WaitForNotifications(1));
  std::lock_guard lock(inbox_.mutex);
  EXPECT_EQ(inbox_.notifications.back().payload, "after the loss");
}

TEST_F(NotificationListenerTest, StartFailsClearlyWithoutAServer) {
  ConnectionParams params = database_->Params();
  params.host = "127.0.0.1";
  params.port = "1";
  NotificationListener listener(params, {"quillon_changes"}, [](const Notification&) {});
  EXPECT_THROW(listener.Start(), DatabaseError);
  EXPECT_FALSE(listener.IsRunning());
}

}  // namespace
}  // namespace quillon::db
