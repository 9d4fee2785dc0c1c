/*
 * Answers one account look-up per call by handing it to a detached worker thread and polling a
 * future for the result. The worker takes the idle session out of the shared context, or opens a
 * new one, runs the role query and puts the session back before it fulfils the promise. The asking
 * thread meanwhile alternates short waits with the caller's callback until the answer or the
 * deadline comes.
 */
#include "dialogs/people/TNorvaneAccountNameProbe.h"

#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "core/LogPrint.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/Query.h"

namespace quillon {

namespace {
constexpr std::chrono::milliseconds kPollStep{10};
}  // namespace

struct TNorvaneAccountNameProbe::TContext {
  explicit TContext(db::ConnectionParams params) : Params(std::move(params)) {}

  const db::ConnectionParams Params;
  // Guards IdleSession; taken by the asking thread and the workers.
  std::mutex Mutex;
  // A session that answered its last question, ready for the next one; null when none is.
  std::shared_ptr<db::Connection> IdleSession;

  // Empties the slot, so two overlapping questions never use one connection: the second finds null
  // and opens its own.
  std::shared_ptr<db::Connection> TakeSession() {
    std::lock_guard lock(Mutex);
    return std::exchange(IdleSession, nullptr);
  }
  void GiveBack(std::shared_ptr<db::Connection> session) {
    std::lock_guard lock(Mutex);
    if (!IdleSession) IdleSession = std::move(session);
  }
};

TNorvaneAccountNameProbe::TNorvaneAccountNameProbe(db::ConnectionParams Params)
    : context_(std::make_shared<TContext>(std::move(Params))) {}

TNorvaneAccountNameProbe::~TNorvaneAccountNameProbe() = default;

TNorvaneAccountNameProbe::TResult TNorvaneAccountNameProbe::Ask(const std::string& Account,
                                                              std::chrono::milliseconds Wait,
                                                              const std::function<void()>& WhileWaiting) {
  auto promise = std::make_shared<std::promise<TResult>>();
  std::future<TResult> answer = promise->get_future();
  try {
    std::thread([context = context_, promise, Account] {
      TResult result;
      try {
        std::shared_ptr<db::Connection> session = context->TakeSession();
        if (!session) {
          session = db::Connection::Create(context->Params);
          session->Open();
        }
        db::Query query(session);
        result.Answer = PgRoleExists(query, Account) ? TAnswer::Taken : TAnswer::Free;
        // Skipped when the query throws, so a failed session is released during unwinding and the
        // next question opens a fresh one.
        context->GiveBack(std::move(session));
      } catch (const std::exception& e) {
        result.Answer = TAnswer::Unknown;
        result.Error = e.what();
      }
      promise->set_value(std::move(result));
    }).detach();
  } catch (const std::system_error& e) {
    return {TAnswer::Unknown, std::string("no thread for the account look-up: ") + e.what()};
  }

  // The deadline is checked after a poll, so even a Wait of 0 gives the worker one 10 ms step to
  // answer.
  const auto deadline = std::chrono::steady_clock::now() + Wait;
  while (answer.wait_for(kPollStep) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() >= deadline) {
      LogPrint("Account look-up: no answer within " + std::to_string(Wait.count()) + " ms", LogPrintLevel_Error);
      return {TAnswer::Unknown, "The database did not answer within " + std::to_string(Wait.count()) + " ms."};
    }
    if (WhileWaiting) WhileWaiting();
  }
  return answer.get();
}

}  // namespace quillon
