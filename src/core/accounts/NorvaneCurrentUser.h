#pragma once

// Who is logged in, for the whole process: the user name as typed at login, whether the login is
// a service login, and the person row the login was matched to. Nearly every page and dialog asks
// it for the rights tests and the user's own rows. No database access of its own.
//
// A service login (a database account used as typed) has no person: it counts as administrator
// and manager, never as developer, and no row is its own.
//
// Threads: written on the main thread at login; read from the main thread and from background
// refreshes. The state sits behind one mutex, so a reader always sees a whole login.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/accounts/NorvaneRights.h"
#include "core/data/INorvanePersonsItem.h"

namespace quillon {

std::shared_ptr<INorvanePersonsItem> GetCurrentUser();
// Replaces the current person (empty allowed); the previous reference is released.
void SetCurrentUser(std::shared_ptr<INorvanePersonsItem> person);
bool IsServiceLogin();
// Stores the user name as typed and the service-login flag; the database name is not used.
void SetCurrentLogin(std::string_view userName, std::string_view databaseName, bool serviceLogin);
std::string GetCurrentUserName();
// False for a service login or without a person; else whether the person's id equals personId.
bool IsCurrentUser(int32_t personId);
// True for a service login; false without a person; else the person's flag.
bool CurrentUserIsAdmin();
bool CurrentUserIsManager();
// False for a service login or without a person; else the person's flag.
bool CurrentUserIsDeveloper();
// The person's id, 0 without a person (the service flag is not looked at).
int32_t GetCurrentUserId();
// The session as the rights table (NorvaneRights.h) sees it: a service login is an administrator
// without a person; a person's login carries the person's id and flags; nobody logged in has no
// right.
TRightsPerson CurrentRightsPerson();

// Empties the state as at program start (a new login attempt replaces it anyway; tests start clean).
void ClearCurrentLogin();

}  // namespace quillon
