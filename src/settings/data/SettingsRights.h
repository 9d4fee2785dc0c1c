#pragma once

// Who may do what on the settings page. One answer for every tab and every operation: a service
// login, or a logged-in person with the administrator flag, may change categories, work types,
// hour costs and their assignments, the database-wide settings, import templates and run the
// data-management operations; everybody else reads and exports; everybody sets their own
// preferences. A regular user exports only their own data.
//
// The tabs ask when they fill themselves (buttons, read-only boxes); every operation asks again
// when it runs, so a control that stayed enabled, a shortcut or a direct call grants nothing more.
//
// Pure functions over a snapshot of the login; CurrentSettingsViewer reads the process-wide login
// (core/accounts/NorvaneCurrentUser.h). Main thread.

#include <cstdint>

namespace quillon {

// The login as the settings rights see it.
struct TSettingsViewer {
  // A database service account: counts as administrator and has no person.
  bool Service = false;
  // The logged-in person's administrator flag (false without a person).
  bool Admin = false;
  // The logged-in person's id; 0 for a service login or before login.
  int32_t PersonId = 0;
};

// What the settings page lets the viewer do.
enum class TSettingsAccess : uint8_t {
  ReadOnly,  // see and export
  Change,    // change, import, run data management
};

TSettingsViewer CurrentSettingsViewer();

// Change for a service login or an administrator, ReadOnly otherwise.
TSettingsAccess SettingsAccess(const TSettingsViewer& Viewer);
// The same for the login of this moment.
TSettingsAccess CurrentSettingsAccess();
inline bool MayChangeSettings(const TSettingsViewer& Viewer) {
  return SettingsAccess(Viewer) == TSettingsAccess::Change;
}
inline bool MayChangeSettings() { return CurrentSettingsAccess() == TSettingsAccess::Change; }

// Whether the viewer may export the data of that person: an administrator or service login any
// person's, a regular user only their own (PersonId above 0 and equal to theirs).
bool MayExportUserData(const TSettingsViewer& Viewer, int32_t PersonId);
// Whether the viewer may open that person for editing or change their password: an administrator
// or service login anybody, others only themselves.
bool MayEditPerson(const TSettingsViewer& Viewer, int32_t PersonId);

}  // namespace quillon
