#pragma once

// Change notifications from PostgreSQL (full edition only).
//
// A listener keeps a session of its own (opened with the given parameters) that runs LISTEN on its
// channels, and a thread that waits on that session's socket and hands every notification to the
// callback, on the listener thread; the owner queues the work to the main thread.
//
// When the session is lost the thread reconnects (with a back-off growing from 250 ms to 5 s) and
// LISTENs again; notifications sent meanwhile are lost, which the re-subscribed callback reports.
// Nothing is thrown out of the thread: an exception from a callback is logged and dropped.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/db/Connection.h"

namespace quillon::db {

struct Notification {
  std::string channel;
  std::string payload;
};

class NotificationListener {
 public:
  // Runs on the listener thread, once per notification, in the order the server sent them.
  using NotifyCallback = std::function<void(const Notification&)>;
  // Runs on the listener thread after a lost session was replaced and LISTEN runs again.
  using ResubscribedCallback = std::function<void()>;

  NotificationListener(ConnectionParams params, std::vector<std::string> channels, NotifyCallback onNotify,
                       ResubscribedCallback onResubscribed = {});
  // Stops and joins the thread.
  ~NotificationListener();
  NotificationListener(const NotificationListener&) = delete;
  NotificationListener& operator=(const NotificationListener&) = delete;

  // Blocking: opens the session and runs LISTEN on every channel, then starts the thread. Every
  // notification committed after Start returns reaches the callback. Does nothing when running.
  // Throws DatabaseError when the parameters are not PostgreSQL's or the session cannot be opened.
  void Start();
  // Blocks until the thread has ended (at once when it waits; at most the time a callback that is
  // running takes). Called from a callback, it only asks the thread to end. Idempotent.
  void Stop();
  bool IsRunning() const { return thread_.joinable(); }

 private:
  struct State;

  ConnectionParams params_;
  std::vector<std::string> channels_;
  NotifyCallback onNotify_;
  ResubscribedCallback onResubscribed_;
  // Shared with the thread, which keeps it alive while it runs.
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace quillon::db
