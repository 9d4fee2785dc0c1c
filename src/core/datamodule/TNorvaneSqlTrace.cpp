/*
 * Appends statements as lines to a file that can be switched on and off while workers write. The
 * atomic flag lets a call leave early without the lock, while the mutex guards the file pointer,
 * which decides whether a line is still written.
 */
#include "core/datamodule/TNorvaneSqlTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace quillon {

namespace {

// "YYYY-MM-DD hh:mm:ss.zzz" in UTC.
std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same clock reading as the seconds, so the two parts belong together.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

TNorvaneSqlTrace::~TNorvaneSqlTrace() { Disable(); }

bool TNorvaneSqlTrace::Enable(const std::string& Filename) {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fclose(file_);
  // Readable by the user only: the trace holds statements with the plan's data.
  const int fd = ::open(Filename.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  // fchmod narrows a file that existed before, whose mode open leaves alone.
  if (fd >= 0 && ::fchmod(fd, 0600) == 0) {
    // From here the stream owns the descriptor, and fclose closes both.
    file_ = ::fdopen(fd, "a");
    if (file_ == nullptr) ::close(fd);
  } else {
    if (fd >= 0) ::close(fd);
    file_ = nullptr;
  }
  enabled_.store(file_ != nullptr, std::memory_order_release);
  return file_ != nullptr;
}

void TNorvaneSqlTrace::Disable() {
  std::lock_guard lock(mutex_);
  enabled_.store(false, std::memory_order_release);
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void TNorvaneSqlTrace::Write(std::string_view Where, std::string_view Sql, size_t Rows) noexcept {
  if (!IsEnabled() || Sql.empty()) return;
  try {
    std::string line = UtcNow();
    line += '\t';
    line += Where;
    line += '\t';
    for (const char c : Sql) line += (c == '\n' || c == '\r') ? ' ' : c;
    if (Rows > 1) line += "\t[" + std::to_string(Rows) + " rows]";
    line += '\n';
    std::lock_guard lock(mutex_);
    // Tested again under the lock, since Disable may have closed the file after the first test.
    if (file_ == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed per line, so lines already written survive if the program ends abruptly.
    std::fflush(file_);
  } catch (...) {
    // A line that cannot be made or written is dropped.
  }
}

}  // namespace quillon
