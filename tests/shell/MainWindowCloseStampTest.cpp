// Closing the main window after a save whose change-log stamp failed: the stamp is sent once more on
// close (over sessions the server has dropped meanwhile, too), and when it still cannot be sent the
// user is told that the other workstations may not see the last changes.

#include <QTest>

#include <gtest/gtest.h>

#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/support/MainWindowFixture.h"

namespace quillon::test {
namespace {

const QString kUnsentWarning = QStringLiteral(
    "The change log could not be updated: other workstations may not see your last changes until you save again.");

struct CloseCase {
  const char* Name;
  // Whether the database takes stamps again before the window closes.
  bool StampsPossibleAgain;
};

class MainWindowCloseStamp : public MainWindowFixture, public ::testing::WithParamInterface<CloseCase> {
 protected:
  void Exec(const std::string& sql) const
  {
      auto session = database->Connect();
      session->ExecuteScript(sql);
  }
  // The service login's stamp of the plan structure, or "" when there is none.
  std::string StructuralStamp() const
  {
      auto session = database->Connect();
      db::Query q(session);
      q.OpenSQL("SELECT COALESCE(CAST(TSStructural AS text), '') FROM quillon.WriteLog WHERE PersonId = 0;");
      return q.Eof() ? std::string() : q.Fields(0).AsString();
  }
};

TEST_P(MainWindowCloseStamp, AStampThatFailedIsSentOnCloseOrTheUserIsTold)
{
    OpenWindow();
    // Whatever the start-up saved has been stamped; every stamp is refused from now on.
    ASSERT_TRUE(window->DataModule()->GetConnectionPool()->WaitForBackgroundWork(30000));
    const std::string before = StructuralStamp();
    Exec("ALTER TABLE quillon.WriteLog ADD CONSTRAINT refuse_stamps CHECK (false) NOT VALID;");
    ASSERT_TRUE(window->Registry()->UpdateWriteLog({NWLC_STRUCTURAL}));
    ASSERT_TRUE(window->DataModule()->GetConnectionPool()->WaitForBackgroundWork(30000));
    ASSERT_TRUE(window->Registry()->Tables().NorvaneWriteLogData->GetUnstampedCategories().Contains(NWLC_STRUCTURAL));
    ASSERT_EQ(StructuralStamp(), before);

    if (GetParam().StampsPossibleAgain) {
        // The obstacle goes, and so do the program's sessions: the retry opens new ones.
        Exec("ALTER TABLE quillon.WriteLog DROP CONSTRAINT refuse_stamps;"
             "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database()"
             " AND pid <> pg_backend_pid();");
    }
    messages->ClearShown();
    window->close();

    if (GetParam().StampsPossibleAgain) {
        EXPECT_NE(StructuralStamp(), before);
        EXPECT_NE(StructuralStamp(), "");
        EXPECT_TRUE(messages->Shown().empty());
    } else {
        EXPECT_EQ(StructuralStamp(), before);
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_EQ(messages->Shown()[0].Kind, TQuillonMessageKind::Warning);
        EXPECT_EQ(messages->Shown()[0].Text, kUnsentWarning);
    }
    // A second close tells nothing more.
    messages->ClearShown();
    window->close();
    EXPECT_TRUE(messages->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowCloseStamp,
                         ::testing::Values(CloseCase{"SentOnClose", true}, CloseCase{"StillRefused", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
