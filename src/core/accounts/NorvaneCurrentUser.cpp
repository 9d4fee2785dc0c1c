/*
 * Holds the process's login state in one struct behind one mutex and answers the identity and
 * rights questions from it. Plain getters read a single field under the lock. The rights tests
 * instead copy the whole struct first and evaluate the copy, so the service flag and the person
 * come from the same moment and the person's methods run without the mutex held.
 */
#include "core/accounts/NorvaneCurrentUser.h"

#include <mutex>

namespace quillon {

namespace {

struct TCurrentLogin {
  std::shared_ptr<INorvanePersonsItem> Person;
  std::string UserName;
  bool ServiceLogin = false;
};

std::mutex loginMutex;
TCurrentLogin currentLogin;  // guarded by loginMutex

// The copy shares ownership of the person, so the caller can go on using it even if another thread
// replaces the login meanwhile.
TCurrentLogin Snapshot() {
  std::lock_guard lock(loginMutex);
  return currentLogin;
}

}  // namespace

std::shared_ptr<INorvanePersonsItem> GetCurrentUser() {
  std::lock_guard lock(loginMutex);
  return currentLogin.Person;
}

void SetCurrentUser(std::shared_ptr<INorvanePersonsItem> person) {
  // Declared before the locked block so that it outlives the lock: if this was the last reference,
  // the person's destructor runs with the mutex free and cannot deadlock by calling back into this
  // file.
  std::shared_ptr<INorvanePersonsItem> previous;
  {
    std::lock_guard lock(loginMutex);
    previous = std::move(currentLogin.Person);
    currentLogin.Person = std::move(person);
  }
  // previous is released here, outside the lock.
}

bool IsServiceLogin() {
  std::lock_guard lock(loginMutex);
  return currentLogin.ServiceLogin;
}

void SetCurrentLogin(std::string_view userName, std::string_view /*databaseName*/, bool serviceLogin) {
  std::lock_guard lock(loginMutex);
  currentLogin.UserName = std::string(userName);
  currentLogin.ServiceLogin = serviceLogin;
}

std::string GetCurrentUserName() {
  std::lock_guard lock(loginMutex);
  return currentLogin.UserName;
}

bool IsCurrentUser(int32_t personId) {
  const TCurrentLogin login = Snapshot();
  if (login.ServiceLogin || !login.Person) return false;
  return login.Person->GetPersonID() == personId;
}

bool CurrentUserIsAdmin() {
  const TCurrentLogin login = Snapshot();
  if (login.ServiceLogin) return true;
  return login.Person && login.Person->GetAdmin();
}

bool CurrentUserIsManager() {
  const TCurrentLogin login = Snapshot();
  if (login.ServiceLogin) return true;
  return login.Person && login.Person->GetManager();
}

bool CurrentUserIsDeveloper() {
  const TCurrentLogin login = Snapshot();
  if (login.ServiceLogin) return false;
  return login.Person && login.Person->GetDeveloper();
}

int32_t GetCurrentUserId() {
  const TCurrentLogin login = Snapshot();
  return login.Person ? login.Person->GetPersonID() : 0;
}

TRightsPerson CurrentRightsPerson() {
  const TCurrentLogin login = Snapshot();
  if (login.ServiceLogin) return {0, true, true};
  if (!login.Person) return {};
  return {login.Person->GetPersonID(), login.Person->GetAdmin(), login.Person->GetManager()};
}

void ClearCurrentLogin() {
  TCurrentLogin previous;
  {
    std::lock_guard lock(loginMutex);
    previous = std::move(currentLogin);
    // Needed after the move: moving a bool only copies it, so ServiceLogin would otherwise stay
    // true.
    currentLogin = TCurrentLogin{};
  }
}

}  // namespace quillon
