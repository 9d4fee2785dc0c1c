#pragma once

// Writes the tour state file in the background, one writer at a time: a write hands over a snapshot
// of the text and returns at once; one worker thread writes the latest snapshot handed over (older
// ones not yet written are dropped, so the latest always wins) to a temporary file beside the target
// and renames it over the target, so a reader never sees half a file and a failed write leaves the old
// file as it was. Failures are not reported (the tour goes on without its memory).
//
// Threads: Post, WriteNow and Flush from any thread (the tour calls them on the main thread). The
// worker starts with the first Post; the destructor writes what is pending and joins it.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quillon {

class TWuboStateFileWriter final {
 public:
  TWuboStateFileWriter() = default;
  ~TWuboStateFileWriter();
  TWuboStateFileWriter(const TWuboStateFileWriter&) = delete;
  TWuboStateFileWriter& operator=(const TWuboStateFileWriter&) = delete;

  // Queues Text for FileName, replacing a snapshot still waiting. Does not block on the disk.
  void Post(std::string FileName, std::string Text);
  // Writes Text at once (after a write in progress ends); true when the file was replaced. Blocking.
  // A snapshot still waiting is not dropped: it is written later and wins.
  bool WriteNow(const std::string& FileName, const std::string& Text);
  // Blocks until every snapshot handed over has been written or has failed.
  void Flush();

 private:
  struct Snapshot {
    std::string FileName;
    std::string Text;
  };
  void Run();
  // Replaces FileName through a temporary file; callers hold diskMutex_.
  static bool WriteReplacing(const std::string& FileName, const std::string& Text);

  // Guarded by queueMutex_ (main thread and the worker): the waiting snapshot and the worker's state.
  std::mutex queueMutex_;
  std::condition_variable changed_;
  std::optional<Snapshot> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  // Held while a file is being written, by the worker or WriteNow: one writer at a time.
  std::mutex diskMutex_;
  std::thread worker_;
};

}  // namespace quillon
