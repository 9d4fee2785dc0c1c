#pragma once

// A main window logged in to a fresh PostgreSQL database as a service user, the way the login
// leads into it: the schema step (the tables are created: the scripted message service answers the
// question with its default, Yes), the synchronous load, the start-up step, then shown. Messages
// are scripted, the program's end is recorded instead of quitting the test program, and the Qt
// main-thread dispatcher is installed so queued results arrive in the event loop. A Qt font
// warning fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "shell/TQuillonMainForm.h"
#include "shell/support/PageChange.h"
#include "shell/support/QtFontWarningCheck.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon::test {

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window over the database and runs the steps; Show also shows it. With a Person id,
  // that person of the loaded rows becomes the current user before the start-up step, as the login
  // makes the person of a user login (call SetCurrentLogin for that login first).
  void OpenWindow(bool Show = true, int32_t Person = 0);
  // The same over Params (a person's own login); AfterLoad runs between the load and the start-up
  // step, where the login form picks the person whose user name the login is.
  void OpenWindowOn(const db::ConnectionParams& Params, bool Show, const std::function<void()>& AfterLoad);
  // Runs the event loop until the window's completed checks reach Count (at most 20 s).
  bool WaitForChecks(int Count);

  std::unique_ptr<TempPgDatabase> database;
  std::shared_ptr<TScriptedMessageService> messages = std::make_shared<TScriptedMessageService>();
  std::unique_ptr<TMessageServiceGuard> messageGuard;
  std::unique_ptr<TQuillonMainForm> window;
  int terminateCalls = 0;
  // Times the window started the program again (the database moved past its version).
  int restartCalls = 0;
  // Fails the test on a Qt font warning; from SetUp to the end of TearDown.
  std::unique_ptr<TQtFontWarningCheck> fontWarnings;
};

}  // namespace quillon::test
