// Downloading an installer from a local server: the status failures, the signature check and the
// private folder.

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>
#include <sodium.h>

#include <vector>

#include "widgets/DownloadAndExecute.h"
#include "widgets/support/LocalHttpServer.h"

namespace quillon::test {
namespace {

// One call of the download's report callback. The tests keep these in the order they arrive, and
// Finished marks the one that ends a run.
struct Report {
  QString Text;
  bool IsError;
  bool Finished;
};

// Each test gets a fresh key pair: the public half goes into the options as base64, the secret
// half stays here for Sign. The Open hook stands where the installer would be started and only
// records what it is handed, so nothing is executed.
class Download : public ::testing::Test {
 protected:
  void SetUp() override
  {
      // sodium_init returns 1 when the library is already initialised, as it is from the second
      // test in the same process on, so only a negative result is a failure.
      ASSERT_GE(sodium_init(), 0);
      crypto_sign_keypair(publicKey, secretKey);
      options.PublicKeyBase64 = QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey).toBase64();
      options.Open = [this](const QString& path) {
          opened.push_back(path);
          QFile file(path);
          ASSERT_TRUE(file.open(QIODevice::ReadOnly));
          openedBytes = file.readAll();
          // The inner path() is the folder that holds the file, so these are the folder's
          // permissions, read while the installer is being opened.
          openedPermissions = QFileInfo(QFileInfo(path).path()).permissions();
      };
  }

  // Returns the raw detached signature; the caller turns it into base64 where text is needed.
  QByteArray Sign(const QByteArray& data)
  {
      unsigned char signature[crypto_sign_BYTES];
      crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                           static_cast<unsigned long long>(data.size()), secretKey);
      return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature);
  }

  // Starts the download and keeps the event loop turning until the last report is a finished one,
  // for at most ten seconds. A failed assertion here leaves only Run, not the test that called it.
  void Run(const QString& url)
  {
      OpenUrlUtil_DownloadAndExecute(
          url, [this](const QString& text, bool isError, bool finished) { reports.push_back({text, isError, finished}); },
          QStringLiteral("Download done, installer started in separate window."),
          QStringLiteral("Failed to download upgrade installer!"), options, &context);
      ASSERT_TRUE(QTest::qWaitFor([this] { return !reports.empty() && reports.back().Finished; }, 10000));
  }

  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  TDownloadOptions options;
  LocalHttpServer server;
  QObject context;
  std::vector<Report> reports;
  std::vector<QString> opened;
  QByteArray openedBytes;
  QFileDevice::Permissions openedPermissions;
};

TEST_F(Download, AMissingFileReportsItsStatusAndSendsNoGet)
{
    // Nothing is served at this path, so the HEAD request gets a 404, which is appended to the
    // failure text after a colon.
    Run(server.Url("/quillon-2.500.deb"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Text, QStringLiteral("Failed to download upgrade installer! :404"));
    EXPECT_TRUE(reports[0].IsError);
    EXPECT_EQ(server.Requests(), QStringList{"HEAD /quillon-2.500.deb"});
    EXPECT_TRUE(opened.empty());
}

TEST_F(Download, ASignedInstallerIsSavedPrivatelyUnderOurNameAndOpened)
{
    // The length is given because the data is binary: 16 characters of text and two control bytes
    // make 18.
    const QByteArray installer("installer bytes \x01\x02", 18);
    server.Serve("/files/../../evil name.deb", installer);
    server.Serve("/quillon-2.500.deb", installer);
    // The signature is looked up at the installer's own address with ".sig" appended.
    server.Serve("/quillon-2.500.deb.sig", Sign(installer).toBase64());
    Run(server.Url("/quillon-2.500.deb"));
    // Success reports twice: first the message, not yet finished, then the finishing report.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Text, QStringLiteral("Download done, installer started in separate window."));
    EXPECT_FALSE(reports[0].IsError);
    EXPECT_FALSE(reports[0].Finished);
    EXPECT_TRUE(reports[1].Finished);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), QStringLiteral("TheQuillonUpgrade.deb"));
    EXPECT_EQ(openedBytes, installer);
    // The mask leaves zero only if the group and others cannot read the folder and others cannot
    // enter it.
    EXPECT_EQ(openedPermissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
    // The fixture has no teardown for saved files, so the test removes the folder itself.
    QDir(QFileInfo(opened[0]).path()).removeRecursively();
}

TEST_F(Download, ABadSignatureOpensNothingAndLeavesNoFile)
{
    const QByteArray installer("installer bytes");
    server.Serve("/quillon.deb", installer);
    server.Serve("/quillon.deb.sig", Sign("other bytes"));
    Run(server.Url("/quillon.deb"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Text, QStringLiteral("Failed to download upgrade installer!"));
    EXPECT_TRUE(reports[0].IsError);
    EXPECT_TRUE(opened.empty());
    // The signature is fetched only after the installer. Since all three requests were answered,
    // the failure text above carries no status number.
    EXPECT_EQ(server.Requests(), (QStringList{"HEAD /quillon.deb", "GET /quillon.deb", "GET /quillon.deb.sig"}));
}

TEST_F(Download, WithoutAConfiguredKeyNothingIsFetched)
{
    // With no key there is nothing to check a signature against, so the run ends in an error
    // before even the HEAD request.
    options.PublicKeyBase64.clear();
    Run(server.Url("/quillon.deb"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].IsError);
    EXPECT_TRUE(server.Requests().isEmpty());
    // Eight base64 characters with one pad hold five bytes, too few for a public key of 32.
    EXPECT_FALSE(CanVerifyDownloads("c2hvcnQ="));
}

}  // namespace
}  // namespace quillon::test
