#pragma once

// The data module's SQL trace file: every statement the data module and its pool run or hand to a
// table object is appended as one line (time, where it ran, the statement). Off until Enable.
// Shared by a data module, its clone and their pool.
//
// Thread-safe: lines from all workers are serialised by one mutex. Never throws: a line that cannot
// be written is dropped.

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace quillon {

class TNorvaneSqlTrace final {
 public:
  TNorvaneSqlTrace() = default;
  ~TNorvaneSqlTrace();
  TNorvaneSqlTrace(const TNorvaneSqlTrace&) = delete;
  TNorvaneSqlTrace& operator=(const TNorvaneSqlTrace&) = delete;

  // Opens (appending to) the file and starts tracing; a file already open is closed first. False,
  // and tracing off, when the file cannot be opened.
  bool Enable(const std::string& Filename);
  void Disable();
  bool IsEnabled() const { return enabled_.load(std::memory_order_acquire); }

  // Appends "<UTC time>\t<Where>\t<Sql>" as one line (line breaks of the statement become blanks),
  // followed by "\t[<Rows> rows]" when Rows is above 1. Does nothing while tracing is off or the
  // statement is empty. Costs one atomic test while tracing is off.
  void Write(std::string_view Where, std::string_view Sql, size_t Rows = 1) noexcept;

 private:
  std::atomic<bool> enabled_{false};
  std::mutex mutex_;
  std::FILE* file_ = nullptr;  // guarded by mutex_
};

}  // namespace quillon
