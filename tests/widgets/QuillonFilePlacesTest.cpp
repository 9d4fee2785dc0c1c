// Where the programs find their files: the data folder beside the program folder (the same rule in
// the build tree and under any installation prefix), the demo program beside the running one, and
// the demo's personal copy in the per-user data folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "widgets/QuillonFilePlaces.h"

namespace quillon {
namespace {

struct ProgramFolderCase {
  const char* name;
  const char* programFolder;
  const char* dataFolder;
  const char* demoProgram;
};

class QuillonFilePlacesOfProgram : public ::testing::TestWithParam<ProgramFolderCase> {};

// Both paths follow from the text of the program folder: its last part gives way to
// share/thequillon, and the demo program's name is appended to the folder itself. A trailing slash
// and ".." are resolved on the way, so /home/u/app/lib/../bin counts as /home/u/app/bin. The
// folders need not exist.
TEST_P(QuillonFilePlacesOfProgram, DataFolderIsShareTheQuillonBesideTheProgramFolder) {
  const QString folder = QString::fromUtf8(GetParam().programFolder);
  EXPECT_EQ(QuillonDataFolderOf(folder), QString::fromUtf8(GetParam().dataFolder));
  EXPECT_EQ(QuillonDemoProgramOf(folder), QString::fromUtf8(GetParam().demoProgram));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuillonFilePlacesOfProgram,
    ::testing::Values(
        ProgramFolderCase{"BuildTree", "/work/build/bin", "/work/build/share/thequillon", "/work/build/bin/TheQuillonDemo"},
        ProgramFolderCase{"SystemPrefix", "/usr/bin", "/usr/share/thequillon", "/usr/bin/TheQuillonDemo"},
        ProgramFolderCase{"PrefixWithBlank", "/opt/The Quillon/bin", "/opt/The Quillon/share/thequillon",
                          "/opt/The Quillon/bin/TheQuillonDemo"},
        ProgramFolderCase{"TrailingSeparator", "/usr/local/bin/", "/usr/local/share/thequillon",
                          "/usr/local/bin/TheQuillonDemo"},
        ProgramFolderCase{"FolderReachedThroughDotDot", "/home/u/app/lib/../bin", "/home/u/app/share/thequillon",
                          "/home/u/app/bin/TheQuillonDemo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuillonFilePlaces, DemoPersonalCopyLivesInThePerUserDataFolder) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  // An unset variable and an empty one both read as an empty QByteArray, so this flag is needed to
  // restore the right one of the two.
  const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  const QByteArray previous = qgetenv("XDG_DATA_HOME");
  // This changes the environment of the whole process. The two paths are therefore read at once
  // and the old state is put back before anything is compared.
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  const QString folder = QuillonDemoPersonalFolder();
  const QString database = QuillonDemoPersonalDatabase();
  if (hadDataHome) qputenv("XDG_DATA_HOME", previous);
  else qunsetenv("XDG_DATA_HOME");

  EXPECT_EQ(folder, data.path() + QStringLiteral("/TheQuillon"));
  EXPECT_EQ(database, data.path() + QStringLiteral("/TheQuillon/TheQuillonDemo.db"));
  // The fixed file name is joined to whatever folder is passed in, independent of the environment.
  EXPECT_EQ(QuillonDemoDatabaseFile(QStringLiteral("/a/b")), QStringLiteral("/a/b/TheQuillonDemo.db"));
}

}  // namespace
}  // namespace quillon
