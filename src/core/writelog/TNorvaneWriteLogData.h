#pragma once

// The change log: one row per user in the table WriteLog holding, per change category, the server
// time of that user's last save touching it and the version number of the program that user runs.
// Other workstations compare those stamps with the server time of their own last full read to learn
// that newer data exists; in the full edition a trigger turns every write of the table into a
// notification on the channel "writelog_update", which a listener here hands to a callback.
//
// TNorvaneWriteLogData is both the table object of WriteLog (registered with the data module like
// every table object) and the holder of the user's pending change categories and of the listener.
//
// Dialects: the connection given at construction selects the full edition's statements
// (PostgreSQL, schema "quillon", trigger and notifications) or the demo edition's (SQLite: no schema,
// no trigger, no notification, CheckForUpdates always false). SQLite has no NOW(), so the demo
// edition's statements read the local clock with CURRENT_TIMESTAMP where the full edition's say NOW().
//
// Threads: the data module's updater threads call AddUpdatedCategories at the same time; a reader
// thread calls ReadData; a background thread runs the new-data check; the main thread does the rest.
// Every member may be called from any thread; state shared between them is atomic or behind mutex_.
// Each call uses only the query it is given, which belongs to the calling thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/TNorvaneWriteLogCategories.h"
#include "core/db/Connection.h"
#include "core/db/NotificationListener.h"
#include "core/db/Query.h"

namespace quillon {

// The notification channel the trigger sends on.
inline constexpr std::string_view kNorvaneWriteLogChannel = "writelog_update";

// The other users' latest stamps per category and their highest program version, as the last
// check read them (0 where no other user has a stamp).
struct TNorvaneWriteLogStamps {
  TDateTime TSStructural = 0;
  TDateTime TSSchedule = 0;
  TDateTime TSReports = 0;
  TDateTime TSWork = 0;
  int32_t Version = 0;

  // The stamp of the category's column.
  TDateTime Stamp(TNorvaneWriteLogCategorie category) const;
  bool operator==(const TNorvaneWriteLogStamps&) const = default;
};

class TNorvaneWriteLogData final : public INorvaneDataInterface {
 public:
  // Receives the person id of a notification; runs on the listener thread (see SetOnNotifyCallback).
  using TNotifyCallback = std::function<void(int32_t personId)>;

  // connection: the data module's main connection; its parameters open the listener's own session.
  // No listener runs until a callback is set.
  explicit TNorvaneWriteLogData(std::shared_ptr<db::Connection> connection);
  // Stops the listener (blocks until its thread has ended).
  ~TNorvaneWriteLogData() override;
  TNorvaneWriteLogData(const TNorvaneWriteLogData&) = delete;
  TNorvaneWriteLogData& operator=(const TNorvaneWriteLogData&) = delete;

  // --- INorvaneDataInterface ---

  // 4: version 3 adds the guard of the stamps (StampGuardScriptLines), version 4 fixes the search
  // path of the notification trigger (PinnedTriggerScriptLines) and keeps the version from below.
  int32_t GetVersion() const override { return 4; }
  // "WriteLog".
  std::string GetTableName() const override { return "WriteLog"; }
  // Read-only: "" (nothing beyond the schema-wide grants); user: "SELECT, INSERT, UPDATE";
  // manager: "SELECT, INSERT, UPDATE, DELETE"; administrator: "ALL PRIVILEGES".
  std::string GetPrivileges(TNorvaneDataRoles role) const override;
  // The change log is written by WriteUpdate only: both do nothing.
  TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;
  TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                          TNorvaneWriteLogCategories& categories) override;
  // 0: the CREATE TABLE, returns 1. 1: the trigger script as one entry (demo edition: nothing),
  // returns 2. 2: the stamp guard as one entry (demo edition: nothing), returns 3. 3: nothing,
  // returns 3. 4 or more: nothing, returns -1. A negative version: nothing, returned unchanged.
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override;
  // Records the server time of this full read as LastRead and empties the pending categories;
  // returns 1 (0 when the time statement returned no row). The time is the one MarkReadStart took
  // for this read when it was called; otherwise ReadData reads it now. Within a full read opened by
  // BeginFullRead, both wait for FinishFullRead and happen only when the whole read succeeded.
  int32_t ReadData(db::Query& q) override;
  // Does nothing.
  void ShiftTime(db::Query& q, int32_t days) override;

  // --- Read time ---

  // Takes the server time for the full read that is about to start; the next ReadData uses it as
  // LastRead instead of the time at which it runs itself. Call it on the reading side before the
  // first table object of a full read is read: a save that another user commits while the tables
  // are being read is then stamped after LastRead and reported by the next check, where a LastRead
  // taken at the end of the read would hide it. Blocking (one statement on q); throws
  // db::DatabaseError, after which ReadData takes the time itself.
  void MarkReadStart(db::Query& q);
  // Opens a full read (before MarkReadStart); FinishFullRead ends it. Only between the two does
  // ReadData hold its results back.
  void BeginFullRead();
  // Ends the full read BeginFullRead opened. Only when every table was read (success) do LastRead
  // and the emptied pending categories of this read's ReadData take effect; after a failed read
  // both stay as they were, so another workstation's save that the read did not bring in is still
  // reported by the next check. A ReadData of the failed read that comes late is dropped too.
  void FinishFullRead(bool success);

  // Server time of the last full read, kept one millisecond early: time stamps arrive rounded to the
  // millisecond, and a stamp within the read's own millisecond must count as newer, not be missed.
  // 0 before the first read.
  TDateTime GetLastRead() const;
  // The stamps the last check read.
  TNorvaneWriteLogStamps GetCheckedStamps() const;

  // --- Stamping ---

  // Sets CurrentUserID (the logged-in person, 0 for a service login) and CurrentDBVersion (this
  // program's version number, NorvaneWriteLog_DBVersion). Called when the main window is shown.
  void PrepareUpdate(int32_t userID, int32_t dbVersion);
  int32_t GetCurrentUserID() const { return currentUserID_.load(); }
  int32_t GetCurrentDBVersion() const { return currentDBVersion_.load(); }

  // Replaces the pending categories.
  void PrepareUpdatedCategories(TNorvaneWriteLogCategories categories);
  // Adds to the pending categories (an atomic union: concurrent callers lose nothing). The data
  // module's updater threads call it through AddWriteLogCategorty.
  void AddUpdatedCategories(TNorvaneWriteLogCategories categories);
  TNorvaneWriteLogCategories GetCurrentUpdatedCategories() const;

  // Puts into q the upsert of userID's row (NorvaneWriteLog_UpsertSQL) that stamps the server time
  // into the columns of the categories and sets Version to dbVersion, and executes it when execute
  // is true (throws db::DatabaseError then). Returns 1.
  int32_t WriteUpdate(db::Query& q, TNorvaneWriteLogCategories updatedCategories, int32_t userID, int32_t dbVersion,
                      bool execute);
  // WriteUpdate with the pending categories as they are now, CurrentUserID and CurrentDBVersion;
  // the statement keeps the set it was built with, whatever is added later. The shape of the data
  // module's update procedure (TNorvaneDataUpdateProcedure): the registry hands it to DoAsync
  // (doExecute false) or runs it on the main query (doExecute true). The stamp writes no marked
  // rows, so the result is always empty. The categories of stamps that failed (see StampFinished)
  // go along, so a failed stamp is sent again with the next one; `sent`, when given, receives the
  // categories of the statement. With doExecute the outcome is recorded here.
  TNorvanePendingSave WritePreparedUpdate(db::Query& q, bool doExecute, TNorvaneWriteLogCategories* sent = nullptr);
  // Records the outcome of a stamp of `sent` run elsewhere (the pool's execution of the statement
  // WritePreparedUpdate built). A failure is logged at error level and its categories are kept for
  // the next stamp or check; a success forgets them.
  void StampFinished(TNorvaneWriteLogCategories sent, bool success);
  // Categories whose stamp failed and has not been sent again successfully.
  TNorvaneWriteLogCategories GetUnstampedCategories() const;
  // Sends the stamp of the categories whose stamp failed (GetUnstampedCategories) on q, at once and
  // blocking, and records the outcome as StampFinished does. True when nothing is left unsent (also
  // when nothing was to send); a failure is logged and gives false, never thrown.
  bool SendUnstamped(db::Query& q);

  // --- New-data check ---

  // Reads the latest stamps of every person but userID and their highest version, keeps them
  // (GetCheckedStamps) and answers NorvaneWriteLog_HasNewerData with LastRead and the stored
  // CurrentDBVersion (dbVersion is accepted and not used: a check compares with the version this
  // program runs). The demo edition answers false without a statement. A stamp that failed before
  // is sent again first (a failure is logged and the check goes on). Throws db::DatabaseError.
  bool CheckForUpdates(db::Query& q, TNorvaneWriteLogCategories inCategories, int32_t userID, int32_t dbVersion);
  // The same with CurrentUserID and CurrentDBVersion: the data module's new-data check.
  bool CheckForUpdates(db::Query& q, TNorvaneWriteLogCategories inCategories);

  // --- Notifications (full edition) ---

  // Setting a callback stores it and, when no listener runs, starts one on a session of its own that
  // LISTENs on "writelog_update" (blocking until LISTEN is in place; throws db::DatabaseError when
  // it cannot, and the callback stays set without a listener). Setting it again only replaces the
  // callback. An empty callback stops and destroys the listener (blocking until its thread ended)
  // and clears the callback. The demo edition stores the callback and never starts a listener.
  //
  // The callback runs on the listener thread, never on the main thread: the receiver queues its
  // work to the main thread (MainThreadDispatcher). It is called only for a notification on
  // "writelog_update" whose payload names a person (NorvaneWriteLog_NotifiedPersonId). It must not
  // clear the callback or destroy this object.
  void SetOnNotifyCallback(TNotifyCallback callback);
  bool HasNotifyCallback() const;
  // 0: no listener; 1: listening (started again when its thread had ended); -1: starting it again
  // failed (the listener stays inactive). The listener replaces a lost session by itself.
  int32_t CheckAndReconnectNotifyConnection();

  // --- Trigger checks (the table-version upgrade installs the trigger) ---

  // Whether the function quillon.notify_writelog_change() exists. Demo edition: false, no statement.
  bool TriggerFunctionExist(db::Query& q);
  // Whether the trigger writelog_update_trigger exists on quillon.writelog. Demo edition: false.
  bool TriggerExist(db::Query& q);
  // Runs the pinned trigger script (split at "--SPLIT", blank pieces skipped, each piece logged) and
  // returns true. Demo edition: runs nothing and returns false (there is no trigger to install).
  bool CreateFunctionsAndTrigger(db::Query& q);

  // The trigger script's lines, the full edition's step from version 1 to 2.
  static const std::vector<std::string>& TriggerScriptLines();
  // The full edition's step from version 2 to 3: a trigger before every insert and update of the
  // change log that, for every session below the administrator level, sets each stamp written to
  // the server's clock and keeps Version to what administrators' programs have written; then the
  // same rule applied once to the rows already there. It works alongside the owner guard that the
  // group-role set-up installs (a user writes only the row of their own person), so that nobody
  // below that level can make other workstations reload on every check or ask to restart.
  static const std::vector<std::string>& StampGuardScriptLines();
  // The full edition's step from version 3 to 4, before the stamp guard again: the notification
  // trigger's function made anew in schema quillon with a fixed search path, and the trigger on it.
  static const std::vector<std::string>& PinnedTriggerScriptLines();

 private:
  struct TCallbackHolder;

  bool IsDemo() const { return dialect_ == db::Dialect::SQLite; }
  // The server time read on q, one millisecond early; nothing when no row came back.
  std::optional<TDateTime> ReadServerTime(db::Query& q) const;

  const std::shared_ptr<db::Connection> connection_;
  const db::Dialect dialect_;

  std::atomic<int32_t> currentUserID_{0};
  std::atomic<int32_t> currentDBVersion_{0};
  // TNorvaneWriteLogCategories bits.
  std::atomic<uint8_t> currentUpdatedCategories_{0};
  // Bits of the categories whose stamp failed (saving threads, the pool's executor, the check thread).
  std::atomic<uint8_t> unstampedCategories_{0};

  // Guards lastRead_, markedReadStart_ and stamps_; taken by ReadData (reader thread), MarkReadStart
  // (the reading thread), CheckForUpdates (check thread) and the getters (any thread).
  mutable std::mutex mutex_;
  TDateTime lastRead_ = 0;
  // The time MarkReadStart took for the coming read; consumed by the next ReadData.
  std::optional<TDateTime> markedReadStart_;
  // A full read is open (MarkReadStart to FinishFullRead): ReadData leaves its time here.
  bool fullReadOpen_ = false;
  std::optional<TDateTime> fullReadTime_;
  // A failed full read ended before its ReadData ran: that ReadData, arriving late, is dropped.
  bool dropLateRead_ = false;
  TNorvaneWriteLogStamps stamps_;

  // The callback shared with the listener thread, which keeps it alive while it runs.
  const std::shared_ptr<TCallbackHolder> callback_;
  // Guards listener_; the main thread's.
  std::mutex listenerMutex_;
  std::unique_ptr<db::NotificationListener> listener_;
};

// The change-log upsert: for the full edition
// "INSERT INTO quillon.WriteLog (PersonID, TSStructural, TSWork, Version)  VALUES (5,  NOW(),  NOW(), 12)
// ON CONFLICT (PersonID) DO UPDATE SET TSStructural = NOW(), TSWork = NOW(),  Version = 12  WHERE
// quillon.WriteLog.PersonID = 5;" (one line; user 5, version 12, structural and work); the demo
// edition names the table without the schema and writes CURRENT_TIMESTAMP for NOW(). Columns in the
// order structural, schedule, reports, work. Pure.
std::string NorvaneWriteLog_UpsertSQL(db::Dialect dialect, TNorvaneWriteLogCategories categories, int32_t userID,
                                      int32_t dbVersion);

// The new-data rule: true when lastRead > 0 and the stamp of at least one category in inCategories
// is later than lastRead, or when stamps.Version > currentDBVersion > 0 (a newer program has
// written). Pure.
bool NorvaneWriteLog_HasNewerData(TDateTime lastRead, const TNorvaneWriteLogStamps& stamps, int32_t currentDBVersion,
                                  TNorvaneWriteLogCategories inCategories);

// The person id a notification names: only for the channel "writelog_update" exactly and a payload
// that is exactly "PersonId=" (case-sensitive) followed by decimal digits that fit a 32-bit id;
// nothing for anything else (another key such as "PersonId4=7", a sign, a blank, a tail). Pure.
std::optional<int32_t> NorvaneWriteLog_NotifiedPersonId(std::string_view channel, std::string_view payload);

// The program's version number as the change log stores it: the second dot-separated number of the
// version text ("2.417" gives 417), 0 when it is no number ("?" gives 0). Pure.
int32_t NorvaneWriteLog_DBVersion(std::string_view appVersion);

}  // namespace quillon
