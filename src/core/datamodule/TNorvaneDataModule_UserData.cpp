/*
 * Runs bulk changes and exports over the table objects registered with a data module, picking
 * those that offer the needed capability by dynamic cast. The person operations settle their
 * arguments on the calling thread, then hand a body to StartUserDataTask, which takes a pooled
 * query and runs the body on a detached thread. Reassignments and deletions share
 * RunStatementsInTransaction, which asks each capable table object for its statements and commits
 * them together, while the export writes one file per table. The scenario operations stay on the
 * calling thread and use the module's main query.
 */
#include "core/datamodule/TNorvaneDataModule_UserData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"

namespace quillon {

namespace {

// Builds the WHERE text shared by the update and the delete. A value of 0 or less adds no
// condition, so person 7 with project 12 and no date gives PersonId = 7 AND PrjId = 12. The check
// comes first because an empty list would leave nothing after WHERE.
std::string WorkHistoryConditions(int32_t fromUser, int32_t forProject, TDateTime beforeDate) {
  if (!NorvaneWorkHistoryHasCondition(fromUser, forProject, beforeDate)) {
    throw std::invalid_argument(
        "Refused to change all reported work: give a person, a project or a date to limit the change.");
  }
  std::vector<std::string> conditions;
  if (fromUser > 0) conditions.push_back("PersonId = " + std::to_string(fromUser));
  if (forProject > 0) conditions.push_back("PrjId = " + std::to_string(forProject));
  if (beforeDate > 0) conditions.push_back("Date < '" + FormatIsoDate(beforeDate) + "'");
  std::string joined;
  for (size_t i = 0; i < conditions.size(); ++i) joined += (i == 0 ? "" : " AND ") + conditions[i];
  return joined;
}

// A missing person becomes 0, which the work-history conditions treat as not given.
int32_t PersonId(const std::shared_ptr<INorvanePersonsItem>& person) { return person ? person->GetPersonID() : 0; }

// One statement per line; a line ends at a line feed, a carriage return or both, since table
// objects join their statements with either.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // Blank lines are dropped, so a carriage return followed by a line feed ends just one statement:
  // the second flush finds an empty line and adds nothing.
  auto flush = [&lines, &line] {
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
    line.clear();
  };
  for (const char c : text) {
    if (c == '\r' || c == '\n')
      flush();
    else
      line.push_back(c);
  }
  // The last statement may have no line break after it.
  flush();
  return lines;
}

// Calls the progress callback; what it throws is logged, never passed on.
void Report(const TNorvaneProgressCallback& callback, float progress, const std::string& name) noexcept {
  if (!callback) return;
  // Called from the catch handlers of the background thread, where an escaping exception would end
  // the program.
  try {
    callback(progress);
  } catch (...) {
    LogPrint("Exception in the progress callback of " + name, LogPrintLevel_Error);
  }
}

// A quoted cell. Text that a spreadsheet would run as a formula ("=", "+", "-" or "@" first) gets a
// leading apostrophe, which spreadsheets show as text; numbers are written as they are.
std::string CsvCell(const db::Value& value) {
  const std::string text = value.AsText();
  std::string cell = "\"";
  // The type decides, not the text: an Int32 of -5 gets no apostrophe, while a text of -5 becomes
  // '-5 inside the quotes.
  const bool number = value.Type() == db::FieldType::Int32 || value.Type() == db::FieldType::Int64 ||
                      value.Type() == db::FieldType::Double;
  if (!number && !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) {
    cell += '\'';
  }
  for (const char c : text) {
    cell += c;
    if (c == '"') cell += '"';
  }
  return cell + "\";";
}

// What a background operation's thread holds: the module, the pool and the taken query.
struct TUserDataTask {
  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<TNorvaneDataModule_ConnectionPool> Pool;
  std::shared_ptr<db::Query> Q;
  std::vector<std::shared_ptr<INorvaneDataInterface>> Tables;
  TNorvaneProgressCallback Progress;
  std::string Name;
};

// Takes a pooled query on the calling thread and runs Body(task) on a new thread; Body reports its
// own progress and throws on failure. The query always goes back to the pool.
void StartUserDataTask(const std::shared_ptr<TNorvaneDataModule>& module, std::string name,
                       TNorvaneProgressCallback progress, std::function<void(TUserDataTask&)> body) {
  auto task = std::make_shared<TUserDataTask>();
  task->Module = module;
  task->Pool = module->GetConnectionPool();
  // The thread walks this copy of the list, not the module's own.
  task->Tables = module->GetRegisteredData();
  task->Progress = std::move(progress);
  task->Name = std::move(name);
  // Any waiting happens here, so a timeout is thrown to the caller before a thread exists or work
  // is counted.
  task->Q = task->Pool->GetFreeQuery();
  // Held apart from the task, because Leave is called after the task has been released.
  const std::shared_ptr<TNorvaneBackgroundWork> work = task->Pool->BackgroundWork();
  auto run = [task, work, body = std::move(body)]() mutable {
    try {
      body(*task);
    } catch (const std::exception& e) {
      LogPrint("Exception in " + task->Name + ": " + e.what(), LogPrintLevel_Error);
      Report(task->Progress, -1.0f, task->Name);
    } catch (...) {
      LogPrint("Exception in " + task->Name, LogPrintLevel_Error);
      Report(task->Progress, -1.0f, task->Name);
    }
    // Has its own handlers so that a failing return still reaches Leave; otherwise the work would
    // stay counted.
    try {
      task->Pool->ReturnQuery(task->Q);
    } catch (...) {
      LogPrint("Exception returning the query of " + task->Name, LogPrintLevel_Error);
    }
    // The thread lets go of the task and of the body's captures before Leave, so an owner waiting
    // for the work does not go on while this thread still holds the module or the pool.
    task.reset();
    body = nullptr;
    work->Leave();
  };
  // Counted before the thread starts; otherwise an owner could look in between and find no work
  // pending.
  work->Enter();
  try {
    std::thread(std::move(run)).detach();
  } catch (const std::system_error&) {
    // The thread never ran, so its closing steps are done here and the caller gets the exception.
    work->Leave();
    task->Pool->ReturnQuery(task->Q);
    throw;
  }
}

// The body of the reassignments and the deletion: every capable table's lines in one transaction.
// Each table but the last reports its share; completion (1) is reported only after the commit, so
// whoever acts on it (the next step of an operation, a reader on another session) sees the change,
// and a failing commit reports -1 without a 1 before it.
template <class Capability>
void RunStatementsInTransaction(TUserDataTask& task,
                                const std::function<std::string(const Capability&)>& statementsOf) {
  std::vector<std::shared_ptr<Capability>> capable;
  for (const auto& table : task.Tables) {
    // Tables without the capability are left out of the count as well, so the progress fractions
    // refer to the tables that take part.
    if (auto c = std::dynamic_pointer_cast<Capability>(table)) capable.push_back(std::move(c));
  }
  const size_t count = capable.size();
  // The transaction is opened on the query's own connection, so the ExecSQL calls below fall
  // inside it.
  db::Connection& connection = task.Q->GetConnection();
  connection.StartTransaction();
  try {
    size_t done = 0;
    for (const auto& table : capable) {
      task.Q->Clear();
      // An empty text gives no lines, so such a table counts as done without running anything.
      for (const std::string& line : SplitLines(statementsOf(*table))) task.Q->ExecSQL(line);
      ++done;
      // With three capable tables this reports 1/3 and 2/3. The callback is called directly, not
      // through Report, so one that throws here rolls back every table.
      if (task.Progress && done < count) task.Progress(static_cast<float>(done) / static_cast<float>(count));
    }
    connection.Commit();
  } catch (...) {
    try {
      connection.Rollback();
    } catch (...) {
      // The query goes back to the pool, which rolls back once more.
    }
    throw;
  }
  if (task.Progress && count > 0) task.Progress(1.0f);
}

}  // namespace

bool NorvaneWorkHistoryHasCondition(int32_t fromUser, int32_t forProject, TDateTime beforeDate) {
  return fromUser > 0 || forProject > 0 || beforeDate > 0;
}

std::string MakeReassignWorkSQL(const std::string& qualifiedTable, int32_t fromUser, int32_t forProject,
                                int32_t toUser, TDateTime beforeDate) {
  // Person 7, project 12, no date and target 9 on quillon.reportedwork give: UPDATE
  // quillon.reportedwork SET PersonId = 9 WHERE PersonId = 7 AND PrjId = 12;
  return "UPDATE " + qualifiedTable + " SET PersonId = " + std::to_string(toUser) + " WHERE " +
         WorkHistoryConditions(fromUser, forProject, beforeDate) + ";";
}

std::string MakeDeleteWorkSQL(const std::string& qualifiedTable, int32_t fromUser, int32_t forProject,
                              TDateTime beforeDate) {
  // The table name is written into the text as given, unquoted, so callers must pass a name fixed
  // by the program. The other values are numbers and a formatted date.
  return "DELETE FROM " + qualifiedTable + " WHERE " + WorkHistoryConditions(fromUser, forProject, beforeDate) + ";";
}

TNorvaneDataModule_UserData::TNorvaneDataModule_UserData(std::shared_ptr<TNorvaneDataModule> Module)
    : module_(std::move(Module)) {
  // Tests the member, since the parameter has already been moved from.
  if (!module_) throw std::invalid_argument("TNorvaneDataModule_UserData needs a data module");
}

void TNorvaneDataModule_UserData::ReassignResponsibilities(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                                           int32_t ForProject,
                                                           const std::shared_ptr<INorvanePersonsItem>& ToUser,
                                                           TNorvaneProgressCallback ProgressCallback) {
  if (!ToUser) throw std::invalid_argument("ReassignResponsibilities needs the person to reassign to");
  // Only plain ids go to the thread, so it does not touch the person objects after this call has
  // returned.
  const int32_t from = PersonId(FromUser);
  const int32_t to = ToUser->GetPersonID();
  StartUserDataTask(module_, "ReassignResponsibilities", std::move(ProgressCallback),
                    [from, ForProject, to](TUserDataTask& task) {
                      RunStatementsInTransaction<INorvaneUserResponsability>(
                          task, [&](const INorvaneUserResponsability& table) {
                            return table.GetReassignResponsibilitiesSQL(from, ForProject, to);
                          });
                    });
}

void TNorvaneDataModule_UserData::ReassignWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                                      int32_t ForProject, TDateTime BeforeDate,
                                                      const std::shared_ptr<INorvanePersonsItem>& ToUser,
                                                      TNorvaneProgressCallback ProgressCallback) {
  if (!ToUser) throw std::invalid_argument("ReassignWorkHistory needs the person to reassign to");
  const int32_t from = PersonId(FromUser);
  // Negative project ids are folded into 0, so the table objects see one value for every project.
  const int32_t project = ForProject > 0 ? ForProject : 0;
  // Checked here although the SQL builders check too: the caller gets the exception at once,
  // whereas on the thread it would show only as a log line and a progress of -1.
  if (!NorvaneWorkHistoryHasCondition(from, project, BeforeDate)) {
    throw std::invalid_argument(
        "Refused to reassign all reported work: give a person, a project or a date to limit the change.");
  }
  const int32_t to = ToUser->GetPersonID();
  StartUserDataTask(module_, "ReassignWorkHistory", std::move(ProgressCallback),
                    [from, project, BeforeDate, to](TUserDataTask& task) {
                      RunStatementsInTransaction<INorvaneWorkHistory>(task, [&](const INorvaneWorkHistory& table) {
                        return table.GetReassignWorkSQL(from, project, to, BeforeDate);
                      });
                    });
}

void TNorvaneDataModule_UserData::DeleteWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                                    int32_t ForProject, TDateTime BeforeDate,
                                                    TNorvaneProgressCallback ProgressCallback) {
  const int32_t from = PersonId(FromUser);
  const int32_t project = ForProject > 0 ? ForProject : 0;
  // The refusal comes before StartUserDataTask, so no query is taken from the pool and no thread
  // starts.
  if (!NorvaneWorkHistoryHasCondition(from, project, BeforeDate)) {
    throw std::invalid_argument(
        "Refused to delete all reported work: give a person, a project or a date to limit the deletion.");
  }
  StartUserDataTask(module_, "DeleteWorkHistory", std::move(ProgressCallback),
                    [from, project, BeforeDate](TUserDataTask& task) {
                      RunStatementsInTransaction<INorvaneWorkHistory>(task, [&](const INorvaneWorkHistory& table) {
                        return table.GetDeleteWorkSQL(from, project, BeforeDate);
                      });
                    });
}

void TNorvaneDataModule_UserData::ExportUserData(int32_t UserId, const std::string& FileName,
                                                 TNorvaneProgressCallback ProgressCallback) {
  StartUserDataTask(module_, "ExportUserData", std::move(ProgressCallback), [UserId, FileName](TUserDataTask& task) {
    // Each pair holds two views of one object: the exporter supplies the SQL, the table interface
    // the name for the file.
    std::vector<std::pair<std::shared_ptr<INorvaneDataInterface>, std::shared_ptr<INorvaneExportUserData>>> capable;
    for (const auto& table : task.Tables) {
      if (auto c = std::dynamic_pointer_cast<INorvaneExportUserData>(table)) capable.emplace_back(table, std::move(c));
    }
    const size_t count = capable.size();
    size_t done = 0;
    for (const auto& [table, exporter] : capable) {
      task.Q->Clear();
      // Run on the query's session directly: the result keeps its column names also when it has
      // no row, so the header is written for an empty export too.
      db::BoundStatement statement;
      statement.sql = exporter->GetExportUserDataSQL(UserId);
      const db::ResultSet result = task.Q->GetConnection().Run(statement);
      const std::string path = FileName + "_" + table->GetTableName() + ".csv";
      // Readable by the user only: the files hold a person's data.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      // The mode passed to open counts only when the file is created. fchmod also narrows a file
      // left by an earlier export, before any data is written to it.
      if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("Cannot create " + path);
      }
      std::string text;
      for (const std::string& column : result.columnNames) text += "\"" + column + "\";";
      text += '\n';
      for (size_t row = 0; row < result.rowCount; ++row) {
        for (size_t column = 0; column < result.ColumnCount(); ++column) {
          const db::Value& value = result.Cell(row, column);
          // NULL is written as an empty pair of quotes, the same as an empty text, so the two
          // cannot be told apart in the file.
          text += value.IsNull() ? std::string("\"\";") : CsvCell(value);
        }
        text += '\n';
      }
      bool written = true;
      // One write may take only part of the text: if it accepts 6 of 10 bytes, the next turn sends
      // the other 4. An interrupted call is repeated, and a result of 0 counts as a failure, so
      // the loop cannot spin without progress.
      for (std::string_view rest = text; written && !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) rest.remove_prefix(static_cast<size_t>(n));
      }
      // close stands first in the condition so that the descriptor is released after a failed
      // write too, and an error that shows only on closing still fails the export.
      if (::close(fd) != 0 || !written) throw std::runtime_error("Cannot write " + path);
      ++done;
      if (task.Progress) task.Progress(static_cast<float>(done) / static_cast<float>(count));
    }
  });
}

void TNorvaneDataModule_UserData::RemoveScenarioShadow(const INorvaneCascadedItemInterface& Item) {
  if (!IsScenarioMode()) return;
  db::Query& q = module_->GetQuery();
  db::Connection& connection = q.GetConnection();
  const std::string tableName = Item.GetTableName();
  const int32_t scenario = GetScenarioLevel();
  // Stands outside the try: when a transaction is already open this throws, and the rollback below
  // must not undo that outer one.
  connection.StartTransaction();
  try {
    for (const auto& table : module_->GetRegisteredData()) {
      auto scenarioTable = std::dynamic_pointer_cast<INorvaneScenarioDataInterfacedItem>(table);
      // A table takes part only if it has the scenario capability and the item's table name; the
      // primary id then selects the row.
      if (!scenarioTable || table->GetTableName() != tableName) continue;
      scenarioTable->RemoveScenarioShadow(q, scenario, Item.GetPrimaryId());
    }
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    throw;
  }
}

void TNorvaneDataModule_UserData::CloneScenario(int32_t SourceScenarioID, int32_t TargetScenarioID) {
  if (!IsScenarioMode()) return;
  db::Query& q = module_->GetQuery();
  db::Connection& connection = q.GetConnection();
  q.Clear();
  connection.StartTransaction();
  try {
    for (const auto& table : module_->GetRegisteredData()) {
      if (auto scenarioTable = std::dynamic_pointer_cast<INorvaneScenarioDataInterfacedItem>(table)) {
        // The table objects run their own statements through the shared query, so a failure in one
        // also undoes the copies made by those before it.
        scenarioTable->CloneScenario(q, SourceScenarioID, TargetScenarioID);
      }
    }
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    throw;
  }
}

}  // namespace quillon
