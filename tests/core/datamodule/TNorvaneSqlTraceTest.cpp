#include "core/datamodule/TNorvaneSqlTrace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestDatabase.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// The trace holds the plan's data in its statements: only the user may read it, also when the file
// was there before with wider rights.
TEST(TNorvaneSqlTraceTest, TheTraceFileIsPrivateAndEachStatementIsOneLine) {
  test::TempSqliteFile folder;
  const fs::path path = folder.Folder() / "trace.txt";
  std::ofstream(path) << "earlier\n";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  TNorvaneSqlTrace trace;
  ASSERT_TRUE(trace.Enable(path.string()));
  trace.Write("Acts.ReadData", "SELECT 1\nFROM t", 3);
  trace.Disable();
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  EXPECT_EQ(content.rfind("earlier\n", 0), 0u);
  EXPECT_NE(content.find("\tActs.ReadData\tSELECT 1 FROM t\t[3 rows]\n"), std::string::npos) << content;

  const fs::path fresh = folder.Folder() / "fresh.txt";
  ASSERT_TRUE(trace.Enable(fresh.string()));
  trace.Disable();
  EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace quillon
