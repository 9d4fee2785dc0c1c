#include "core/LogPrint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace quillon {

namespace {

sockaddr_in MakeTarget(in_addr address, uint16_t port) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_addr = address;
  target.sin_port = htons(port);
  return target;
}

// Process-wide log state, created on first use and never destroyed: workers may still log while
// the program ends.
struct LogState {
  // Read on every LogPrint without the lock; set only after the socket exists.
  std::atomic<bool> enabled{false};
  // Guards `socket` and `target`, and serialises the sends.
  std::mutex mutex;
  int socket = -1;
  sockaddr_in target = MakeTarget(in_addr{htonl(INADDR_BROADCAST)}, kLogPrintPort);
};

LogState& State() {
  static auto* state = new LogState;
  return *state;
}

// Caller holds the state's mutex. Leaves the socket at -1 when the system refuses one.
void OpenSocket(LogState& state) {
  if (state.socket >= 0) return;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  const int on = 1;
  // Without broadcast permission a send to the broadcast address fails; that send is then dropped.
  ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  state.socket = fd;
}

}  // namespace

void EnableLogPrint(bool enable, std::string_view /*host*/) {
  LogState& state = State();
  if (enable) {
    std::lock_guard lock(state.mutex);
    OpenSocket(state);
  }
  state.enabled.store(enable, std::memory_order_release);
}

void EnableLogPrintFromSwitch() {
  EnableLogPrint(true, "");
  LogPrint(kLogPrintEnabledLine, LogPrintLevel_Verbose);
}

void LogPrint(std::string_view line, TLogPrintLevel /*level*/) noexcept {
  LogState& state = State();
  if (!state.enabled.load(std::memory_order_acquire)) return;
  try {
    std::lock_guard lock(state.mutex);
    if (state.socket < 0) return;
    // One datagram per call; a failure (EMSGSIZE, ENETUNREACH, EACCES, ...) drops the line.
    ::sendto(state.socket, line.data(), line.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&state.target),
             sizeof state.target);
  } catch (...) {
    // Locking failed: the line is dropped, the caller never sees it.
  }
}

bool SetLogPrintTarget(std::string_view address, uint16_t port) {
  const std::string text(address);
  in_addr parsed{};
  if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.target = MakeTarget(parsed, port);
  return true;
}

bool IsLogPrintEnabled() { return State().enabled.load(std::memory_order_acquire); }

}  // namespace quillon
