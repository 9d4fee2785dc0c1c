// The templates reached from the planning board in the main window: the clone dialog offers
// "Export" and the create-project dialog "Import", because the shell hands the board both.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/tree/NorvaneProjectTree.h"
#include "shell/support/SampleMainWindow.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraPageController.h"

namespace quillon::test {
namespace {

using TStd = TNorvaneObjectDialogStdButtons;

// Checks the wiring from the shell down to the dialogs: the board's services must hold both
// template functions, and each dialog must then show the matching button. The dialogs are modal,
// so each callback is registered before its dialog opens, notes whether the button exists and
// aborts the dialog so that the test can go on.
class TemplatesFromMainWindow : public SampleMainWindowFixture {
 protected:
  TZephraFrame* OpenBoard() {
    OpenWindow();
    PressPageKey(*window, Qt::Key_4);
    return window->ZephraFrame();
  }
};

TEST_F(TemplatesFromMainWindow, TheCloneDialogOffersExportAndTheCreateDialogImport) {
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  const auto project = board->ActiveProject();
  ASSERT_NE(project, nullptr);
  const auto& services = board->Controller()->Services();
  // An empty function here would explain a missing button below, so the wiring is checked first.
  ASSERT_TRUE(services.ExportTemplate);
  ASSERT_TRUE(services.ImportTemplate);

  bool exportOffered = false;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    exportOffered = dialog.StdButton(TStd::NODStdButton_EXPORT) != nullptr;
    dialog.CloseAbort();
  });
  board->TopButtonClick(ZephraTopButtons_CLONEPROJECT);
  EXPECT_TRUE(exportOffered);

  bool importOffered = false;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    importOffered = dialog.StdButton(TStd::NODStdButton_IMPORT) != nullptr;
    dialog.CloseAbort();
  });
  const auto category = TZephraPageController::ClimbToCategory(project);
  ASSERT_NE(category, nullptr);
  // Opens the create dialog directly through the service, with the project's category as its
  // place; 0 is the result expected after the abort.
  EXPECT_EQ(services.CreateProjectDialog(category, services.ImportTemplate), 0);
  EXPECT_TRUE(importOffered);
}

}  // namespace
}  // namespace quillon::test
