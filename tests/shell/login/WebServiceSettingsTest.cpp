// The web-service settings file: the web client's address and key material are read as written,
// and the database's secret key only from a file that neither the group nor others may read.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "shell/login/QuillonWebService.h"

namespace quillon {
namespace {

// One row of the test table: Permissions go onto the settings file before it is read, and
// SecretKept says whether the secret key must come through. Name ends up in the test's name, so it
// must be unique and made of letters and digits.
struct TFileCase {
  const char* Name;
  QFile::Permissions Permissions;
  bool SecretKept;
};

class WebServiceSettingsFile : public ::testing::TestWithParam<TFileCase> {};

TEST_P(WebServiceSettingsFile, ReadsTheWebClientPairAndKeepsTheSecretOnlyFromAPrivateFile) {
  const TFileCase& c = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString name = folder.filePath(QStringLiteral("WebService.ini"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[General]\nHost=www.example.org\nWebClientHost=https://web.example\nWebClientPublicKey=UFVCTElD\n"
             "WebClientDatabasePublicKey=REJQVUI=\nWebClientDatabaseSecretKey=U0VDUkVU\n"
             "VideoPage=https://video.example/norvania\n");
  // Closing writes out the buffered text, so the loader, which opens the file by name, finds all
  // of it.
  file.close();
  ASSERT_TRUE(file.setPermissions(c.Permissions));

  const TQuillonWebServiceSettings read = LoadQuillonWebServiceSettingsFrom(name);
  EXPECT_EQ(read.Host, QStringLiteral("www.example.org"));
  EXPECT_EQ(read.WebClientHost, QStringLiteral("https://web.example"));
  EXPECT_EQ(read.WebClientPublicKey, "UFVCTElD");
  EXPECT_EQ(read.WebClientDatabasePublicKey, "REJQVUI=");
  // Only this field depends on the permissions. The other values are expected in all three cases,
  // so a refused secret must not make the whole load fail.
  EXPECT_EQ(read.WebClientDatabaseSecretKey, c.SecretKept ? "U0VDUkVU" : "");
  EXPECT_EQ(read.VideoPage, QUrl(QStringLiteral("https://video.example/norvania")));
  // The file has no such key, which must give an empty value.
  EXPECT_TRUE(read.SocialNetworkPage.isEmpty());
}

// The second and third rows each add a single read bit to the first, so a loader that checked only
// the group or only the others would fail one of them.
INSTANTIATE_TEST_SUITE_P(
    Files, WebServiceSettingsFile,
    ::testing::Values(TFileCase{"OwnerOnly", QFile::ReadOwner | QFile::WriteOwner, true},
                      TFileCase{"GroupMayRead", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, false},
                      TFileCase{"OthersMayRead", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon
