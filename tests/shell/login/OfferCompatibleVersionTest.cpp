// Before the main window's schema step refuses a database written by a newer program, the login
// offers the release that matches the database: the version-mismatch form over a real main window
// and database, the release asked of a web service on 127.0.0.1.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Query.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/login/TQuillonMainWindowLoginHost.h"
#include "shell/login/TVersionMismatch_Form.h"
#include "shell/support/LocalWebService.h"
#include "shell/support/MainWindowFixture.h"

namespace quillon {
namespace {

class OfferCompatibleVersion : public test::MainWindowFixture {
 protected:
  // The program does this at start-up.
  void SetUp() override {
    InitSystemConfigDefaults();
    MainWindowFixture::SetUp();
  }

  void SetDatabaseVersion(int tableStep, int dbVersion) {
    db::Query q(window->DataModule()->GetConnection());
    q.ExecSQL("UPDATE quillon.tableversions SET Version = Version + " + std::to_string(tableStep) +
              " WHERE lower(TableName) = 'persons';");
    // The setting as the newer program left it.
    q.ExecSQL("UPDATE quillon.ConfigurationSettings SET SettingValue = '" + std::to_string(dbVersion) +
              "' WHERE SettingName = 'DBVersion';");
    ASSERT_EQ(q.RowsAffected(), 1);
  }

  // Runs the offer; while the form is up, waits for the release search to end, notes the form's
  // texts and closes it.
  void RunOffer(TNorvaniaGetNewsAgent& news) {
    QTimer watcher;
    watcher.setInterval(50);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      auto* form = qobject_cast<TVersionMismatch_Form*>(QApplication::activeModalWidget());
      if (form == nullptr) return;
      const QString row5 = form->findChild<QLabel*>(QStringLiteral("lRow5"))->text();
      if (row5 == QStringLiteral("Searching for compatible version ...")) return;
      title = form->findChild<QLabel*>(QStringLiteral("lTitle"))->text();
      release = form->findChild<QLabel*>(QStringLiteral("lRow6"))->text();
      ++shown;
      form->close();
    });
    watcher.start();
    QTimer::singleShot(15000, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    quillon::OfferCompatibleVersion(*window, news);
  }

  test::LocalWebService server;
  QString title;
  QString release;
  int shown = 0;
};

TEST_F(OfferCompatibleVersion, ADatabaseOfANewerProgramGetsTheFormWithItsRelease) {
  OpenWindow(false);
  const int newer = TQuillonMainForm::GetProgramMinorVersion() + 1;
  SetDatabaseVersion(1, newer);
  server.Answer(QStringLiteral("/NorvaniaGetNews/getmatchingrelease.php"),
                "DBVersion=" + QByteArray::number(newer) + "\nVersionNumber=2." + QByteArray::number(newer) +
                    ".0.1\nDownloadLink=https://x/inst.pkg\n");
  TNorvaniaGetNewsAgent news(server.Settings());
  RunOffer(news);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(title, QStringLiteral("Upgrade Required"));
  EXPECT_EQ(release, QStringLiteral("Version 2.") + QString::number(newer) + QStringLiteral(".0.1"));
  ASSERT_EQ(server.Targets().size(), 1);
  EXPECT_TRUE(server.Targets().front().contains(QStringLiteral("DBVersion=") + QString::number(newer)));
}

TEST_F(OfferCompatibleVersion, AMatchingDatabaseGetsNothing) {
  OpenWindow(false);
  TNorvaniaGetNewsAgent news(server.Settings());
  RunOffer(news);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(server.Targets().isEmpty());
}

}  // namespace
}  // namespace quillon
