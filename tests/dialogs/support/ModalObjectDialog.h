#pragma once

// Driving the modal object dialogs that a show procedure runs with exec(): the test arms a driver,
// then calls the procedure; the driver waits for the dialog and for its deferred load, acts on it
// and closes it (it must close it, or the procedure never returns).

#include <functional>

namespace quillon {
class TNorvaneObjectDialog;
}

namespace quillon::test {

// Runs Drive on the next modal object dialog once its values are loaded.
void DriveNextDialog(std::function<void(TNorvaneObjectDialog&)> Drive);

}  // namespace quillon::test
