#pragma once

// Drives a dialog that a Show procedure runs with exec(): the action runs inside the dialog's own
// event loop, once the dialog is shown and its values loaded, and must close it (a dialog it
// leaves open is cancelled so that the test never hangs).

#include <functional>

namespace quillon {
class TNorvaneObjectDialog;
}

namespace quillon::test {

// Arms the driver for the next modal object dialog. Returns at once.
void WhenDialogOpens(std::function<void(TNorvaneObjectDialog& Dialog)> Action);
// How many dialogs the driver met since the program started (a refused Show opens none).
int DialogsOpened();

}  // namespace quillon::test
