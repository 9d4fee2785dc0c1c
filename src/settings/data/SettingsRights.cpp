/*
 * Takes a snapshot of the login and derives every right from it, falling back to a comparison of
 * person ids where full access is missing.
 */
#include "settings/data/SettingsRights.h"

#include "core/accounts/NorvaneCurrentUser.h"

namespace quillon {

TSettingsViewer CurrentSettingsViewer() {
  TSettingsViewer viewer;
  viewer.Service = IsServiceLogin();
  // Without a person the defaults stay, no administrator and id 0, which gives ReadOnly.
  if (!viewer.Service) {
    if (const auto person = GetCurrentUser()) {
      viewer.Admin = person->GetAdmin();
      viewer.PersonId = person->GetPersonID();
    }
  }
  return viewer;
}

TSettingsAccess SettingsAccess(const TSettingsViewer& Viewer) {
  return Viewer.Service || Viewer.Admin ? TSettingsAccess::Change : TSettingsAccess::ReadOnly;
}

TSettingsAccess CurrentSettingsAccess() { return SettingsAccess(CurrentSettingsViewer()); }

bool MayExportUserData(const TSettingsViewer& Viewer, int32_t PersonId) {
  if (MayChangeSettings(Viewer)) return true;
  // Before login the viewer's id is 0; requiring an id above 0 keeps two zeros from matching.
  return PersonId > 0 && PersonId == Viewer.PersonId;
}

bool MayEditPerson(const TSettingsViewer& Viewer, int32_t PersonId) { return MayExportUserData(Viewer, PersonId); }

}  // namespace quillon
