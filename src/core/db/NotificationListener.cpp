#include "core/db/NotificationListener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>

#include "core/LogPrint.h"
#include "core/db/DatabaseError.h"
#include "core/db/PgSession.h"

namespace quillon::db {

namespace {

using ResultPtr = std::unique_ptr<PGresult, pg::ResultDeleter>;
using Clock = std::chrono::steady_clock;

constexpr int kFirstBackOffMs = 250;
constexpr int kLastBackOffMs = 5000;
// Used when the parameters set no connect time-out.
constexpr int kDefaultConnectTimeoutMs = 30'000;

// The LISTEN statements of the channels, each name quoted as an identifier. Throws DatabaseError.
void Listen(PGconn* conn, const std::vector<std::string>& channels) {
  std::string sql;
  for (const std::string& channel : channels) {
    char* quoted = PQescapeIdentifier(conn, channel.data(), channel.size());
    if (quoted == nullptr) throw DatabaseError(pg::Trimmed(PQerrorMessage(conn)));
    sql += "LISTEN ";
    sql += quoted;
    sql += ";";
    PQfreemem(quoted);
  }
  if (sql.empty()) return;
  ResultPtr result(PQexec(conn, sql.c_str()));
  if (result == nullptr || PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
    const char* message = result != nullptr ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn);
    throw DatabaseError(pg::Trimmed(message));
  }
}

}  // namespace

struct NotificationListener::State {
  ConnectionParams params;
  std::vector<std::string> channels;
  NotifyCallback onNotify;
  ResubscribedCallback onResubscribed;
  std::atomic<bool> stopping{false};
  // Written by Stop to wake the thread from poll; read only by the thread.
  int wakeFd = -1;
  // The listening session: set up by Start, then used only by the listener thread.
  PGconn* conn = nullptr;

  ~State() {
    if (conn != nullptr) PQfinish(conn);
    if (wakeFd >= 0) ::close(wakeFd);
  }

  // Waits up to the time (ms, -1 for ever) for the socket (-1 for none) to be ready for the
  // events. Returns false when woken to stop.
  bool Wait(int socket, short events, int timeoutMs, bool& ready) const {
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {socket, events, 0}};
    ready = false;
    for (;;) {
      if (stopping.load()) return false;
      const int rc = ::poll(fds, socket >= 0 ? 2 : 1, timeoutMs);
      if (rc < 0 && errno == EINTR) continue;
      if (stopping.load() || (rc > 0 && fds[0].revents != 0)) return false;
      ready = rc > 0 && fds[1].revents != 0;
      return true;
    }
  }

  // Opens a session without blocking Stop: the connection is polled together with the wake fd.
  // Returns nullptr when it fails, times out or the listener stops.
  PGconn* Connect() const {
    const pg::ConnectKeywords keywords(params);
    PGconn* fresh = PQconnectStartParams(keywords.Keys(), keywords.Values(), 0);
    if (fresh == nullptr) return nullptr;
    const int timeoutMs = params.connectTimeoutSeconds > 0 ? params.connectTimeoutSeconds * 1000 : kDefaultConnectTimeoutMs;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    PostgresPollingStatusType status = PQstatus(fresh) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      bool ready = false;
      if (left <= 0 || !Wait(PQsocket(fresh), status == PGRES_POLLING_READING ? POLLIN : POLLOUT,
                             static_cast<int>(left), ready)) {
        status = PGRES_POLLING_FAILED;
        break;
      }
      if (ready) status = PQconnectPoll(fresh);
    }
    if (status != PGRES_POLLING_OK) {
      PQfinish(fresh);
      return nullptr;
    }
    pg::PrepareSession(fresh);
    return fresh;
  }

  void Deliver() {
    while (PGnotify* raw = PQnotifies(conn)) {
      Notification notification{raw->relname != nullptr ? raw->relname : "", raw->extra != nullptr ? raw->extra : ""};
      PQfreemem(raw);
      try {
        if (onNotify) onNotify(notification);
      } catch (const std::exception& error) {
        LogPrint(std::string("NotificationListener callback ERROR ") + error.what(), LogPrintLevel_Error);
      } catch (...) {
        LogPrint("NotificationListener callback ERROR", LogPrintLevel_Error);
      }
    }
  }

  // The listener thread's loop; returns when stopping. A lost session is replaced at once; failed
  // attempts wait a growing back-off.
  void Run() {
    int backOffMs = 0;
    while (!stopping.load()) {
      if (conn == nullptr || PQstatus(conn) == CONNECTION_BAD) {
        if (conn != nullptr) PQfinish(conn);
        conn = nullptr;
        bool ignored = false;
        if (backOffMs > 0 && !Wait(-1, 0, backOffMs, ignored)) return;
        backOffMs = std::clamp(backOffMs * 2, kFirstBackOffMs, kLastBackOffMs);
        conn = Connect();
        if (conn == nullptr) continue;
        try {
          Listen(conn, channels);
        } catch (const DatabaseError& error) {
          LogPrint(std::string("NotificationListener LISTEN ERROR ") + error.what(), LogPrintLevel_Error);
          PQfinish(conn);
          conn = nullptr;
          continue;
        }
        backOffMs = 0;
        try {
          if (onResubscribed) onResubscribed();
        } catch (...) {
          LogPrint("NotificationListener resubscribed callback ERROR", LogPrintLevel_Error);
        }
      }
      Deliver();
      bool readable = false;
      if (!Wait(PQsocket(conn), POLLIN, -1, readable)) return;
      if (readable && PQconsumeInput(conn) == 0) {
        // The session is gone: the loop replaces it.
        PQfinish(conn);
        conn = nullptr;
      }
    }
  }
};

NotificationListener::NotificationListener(ConnectionParams params, std::vector<std::string> channels,
                                           NotifyCallback onNotify, ResubscribedCallback onResubscribed)
    : params_(std::move(params)),
      channels_(std::move(channels)),
      onNotify_(std::move(onNotify)),
      onResubscribed_(std::move(onResubscribed)) {}

NotificationListener::~NotificationListener() { Stop(); }

void NotificationListener::Start() {
  if (thread_.joinable()) return;
  if (params_.dialect != Dialect::PostgreSQL) throw DatabaseError("Notifications need a PostgreSQL connection");
  auto state = std::make_shared<State>();
  state->params = params_;
  state->channels = channels_;
  state->onNotify = onNotify_;
  state->onResubscribed = onResubscribed_;
  state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (state->wakeFd < 0) throw DatabaseError("Cannot create the listener's wake-up event");

  const pg::ConnectKeywords keywords(params_);
  state->conn = PQconnectdbParams(keywords.Keys(), keywords.Values(), 0);
  if (state->conn == nullptr) throw DatabaseError("Out of memory while connecting", "08006");
  if (PQstatus(state->conn) != CONNECTION_OK) throw DatabaseError(pg::Trimmed(PQerrorMessage(state->conn)), "08001");
  pg::PrepareSession(state->conn);
  Listen(state->conn, state->channels);

  state_ = state;
  thread_ = std::thread([state] {
    try {
      state->Run();
    } catch (...) {
      LogPrint("NotificationListener ERROR: the listener thread ended", LogPrintLevel_Error);
    }
  });
}

void NotificationListener::Stop() {
  if (!thread_.joinable()) return;
  state_->stopping.store(true);
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(state_->wakeFd, &one, sizeof one);
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // called from a callback: the thread ends on its own, keeping its state alive
  } else {
    thread_.join();
  }
  state_.reset();
}

}  // namespace quillon::db
