/*
 * Hands text from callers to a worker thread that saves it. queueMutex_ covers the handover and
 * diskMutex_ the writing, and the worker holds one at a time, so posting does not wait for the
 * disk.
 */
#include "demo/tour/TWuboStateFileWriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace quillon {

TWuboStateFileWriter::~TWuboStateFileWriter() {
  {
    std::lock_guard lock(queueMutex_);
    // Set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep.
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void TWuboStateFileWriter::Post(std::string FileName, std::string Text) {
  {
    std::lock_guard lock(queueMutex_);
    pending_ = Snapshot{std::move(FileName), std::move(Text)};
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  // Flush and the worker wait on the same condition, so waking just one could wake the wrong one.
  changed_.notify_all();
}

bool TWuboStateFileWriter::WriteNow(const std::string& FileName, const std::string& Text) {
  std::lock_guard disk(diskMutex_);
  return WriteReplacing(FileName, Text);
}

void TWuboStateFileWriter::Flush() {
  std::unique_lock lock(queueMutex_);
  // The worker empties pending_ before it writes, so busy_ is needed to cover the write itself.
  changed_.wait(lock, [this] { return !pending_ && !busy_; });
}

void TWuboStateFileWriter::Run() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stopping_; });
    // Pending text is tested before stopping, so the last snapshot is still written.
    if (!pending_) return;  // stopping with nothing left to write
    Snapshot snapshot = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    lock.unlock();
    {
      std::lock_guard disk(diskMutex_);
      WriteReplacing(snapshot.FileName, snapshot.Text);
    }
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

bool TWuboStateFileWriter::WriteReplacing(const std::string& FileName, const std::string& Text) {
  if (FileName.empty()) return false;
  const std::filesystem::path target(FileName);
  std::filesystem::path temporary = target;
  // The process id keeps two processes from sharing a temporary file.
  temporary += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    // Pushes buffered text out so that a failed write shows in the check below.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace quillon
