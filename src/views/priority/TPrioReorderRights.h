#pragma once

// Who may change the order of the priority points. The order is the scheduler's order for the whole
// portfolio, so only a service login, an administrator or a manager may change it. The demo edition
// lets anyone reorder by dragging rows (its sample has one user); that choice is made by the program
// that is built (the demo passes it to the page when it creates it), never by a setting.
//
// Pure functions; any thread.

#include <cstdint>

namespace quillon {

// The rights of the current login that matter for reordering.
struct TPrioReorderRights {
    bool ServiceLogin = false;
    bool Admin = false;
    bool Manager = false;
};

// How the user asks for a new order.
enum class TPrioReorderGesture : uint8_t {
    Drag,        // a row dropped on another row
    MoveUpClick  // the ring of a row scheduled by a dependent milestone
};

// Whether dragging reorders for everyone (the demo program) or needs the right like every gesture.
enum class TPrioDragReorder : uint8_t { NeedsRight, ForAnyone };

// The rights of the login of this process (NorvaneCurrentUser).
TPrioReorderRights CurrentPrioReorderRights();

bool MayReorderPriorities(const TPrioReorderRights& Rights, TPrioReorderGesture Gesture, TPrioDragReorder Policy);

}  // namespace quillon
