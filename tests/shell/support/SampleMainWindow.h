#pragma once

// The full edition's main window over a copy of the demo edition's sample portfolio (a SQLite
// file), started the way the login leads into it: the schema step, the synchronous load and the
// start-up step, with the sample's "Demo User" (a manager) logged in as a person. The news and help
// agent, when a test hands one over, is joined before the start-up step as the program does it.
// Messages are scripted, the program's end is recorded, and the Qt main-thread dispatcher is
// installed so queued results arrive in the event loop. A Qt font warning fails the test.

#include <gtest/gtest.h>

#include <memory>

#include "shell/TQuillonMainForm.h"
#include "shell/support/PageChange.h"
#include "shell/support/QtFontWarningCheck.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon {
class TNorvaniaGetNewsAgent;
}

namespace quillon::test {

class SampleMainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window over a fresh copy of the sample and runs the steps; Agent (not owned, may be
  // null) becomes its news and help agent first. Show also shows the window.
  void OpenWindow(TNorvaniaGetNewsAgent* Agent = nullptr, bool Show = true);

  std::unique_ptr<TempSqliteFile> file;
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
