/*
 * Collects the rights of the current login and decides from them, the gesture and the drag policy
 * whether the order may change.
 */
#include "views/priority/TPrioReorderRights.h"

#include "core/accounts/NorvaneCurrentUser.h"

namespace quillon {

TPrioReorderRights CurrentPrioReorderRights()
{
    TPrioReorderRights rights;
    rights.ServiceLogin = IsServiceLogin();
    // Without a current user both flags stay false, and only a service login still grants the
    // right.
    if (const auto user = GetCurrentUser()) {
        rights.Admin = user->GetAdmin();
        rights.Manager = user->GetManager();
    }
    return rights;
}

bool MayReorderPriorities(const TPrioReorderRights& Rights, TPrioReorderGesture Gesture, TPrioDragReorder Policy)
{
    // The policy frees drags only; a MoveUpClick needs one of the three rights even under
    // ForAnyone.
    if (Gesture == TPrioReorderGesture::Drag && Policy == TPrioDragReorder::ForAnyone)
        return true;
    return Rights.ServiceLogin || Rights.Admin || Rights.Manager;
}

}  // namespace quillon
