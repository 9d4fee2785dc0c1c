/*
 * Checks two text transformations that need no database: cutting a schema script into statements,
 * and turning PostgreSQL column definitions into the form SQLite takes. Each suite feeds a table
 * of scripts to one function and compares the exact text that comes back, white space included.
 * The suites are independent, so neither relies on the other function's result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/schema/NorvaneTableVersions.h"

namespace quillon {
namespace {

struct SplitCase {
  const char* Name;
  std::string Script;
  // The expected pieces in order, byte for byte: leading white space stays in a kept piece, and
  // the closing semicolon belongs to it.
  std::vector<std::string> Statements;
};

class NorvaneTableVersionsSplitScriptTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(NorvaneTableVersionsSplitScriptTest, CutsIntoTheStatementsTheRunnerExecutes) {
  EXPECT_EQ(NorvaneTableVersions_SplitScript(GetParam().Script), GetParam().Statements);
}

// Without a mark the script is cut at semicolons and each kept piece gets one back, so "A;B" gives
// "A;" and "B;". With "--SPLIT" only the marks cut: a piece keeps its own semicolons and still
// gets one more, so "DROP z;" becomes "DROP z;;". Lower-case "--split" is no mark and stays as
// text in the first piece.
INSTANTIATE_TEST_SUITE_P(
    Scripts, NorvaneTableVersionsSplitScriptTest,
    ::testing::Values(SplitCase{"SemicolonsWithoutSplitMarks",
                                "CREATE TABLE a(x INT);\nCREATE TABLE b(y INT);\n",
                                {"CREATE TABLE a(x INT);", "\nCREATE TABLE b(y INT);"}},
                      SplitCase{"LastStatementWithoutSemicolon", "A;B", {"A;", "B;"}},
                      SplitCase{"BlankPiecesAreSkipped", "A;  ;\n\t;B;\r\n", {"A;", "B;"}},
                      SplitCase{"SplitMarksKeepInnerSemicolons",
                                "  --SPLIT\n  CREATE FUNCTION f() AS $$ BEGIN x; y; END; $$;\n\n  --SPLIT\n  DROP z;",
                                {"\n  CREATE FUNCTION f() AS $$ BEGIN x; y; END; $$;\n\n  ;", "\n  DROP z;;"}},
                      SplitCase{"SplitMarkIsCaseSensitive", "--split\nA;B", {"--split\nA;", "B;"}},
                      SplitCase{"EmptyScript", "", {}}, SplitCase{"OnlyWhiteSpaceAndSeparators", " ;\n; \t", {}},
                      SplitCase{"OnlySplitMarks", "--SPLIT\n--SPLIT  ", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.Name); });

struct RewriteCase {
  const char* Name;
  std::string Script;
  std::string Demo;
};

class NorvaneTableVersionsDemoRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(NorvaneTableVersionsDemoRewriteTest, RewritesIdentityKeyAndTimeStampDefault) {
  EXPECT_EQ(NorvaneTableVersions_DemoRewrite(GetParam().Script), GetParam().Demo);
}

// The match is literal and case-sensitive: the lower-case script comes back unchanged, while the
// script holding both phrases twice has all four places replaced.
INSTANTIATE_TEST_SUITE_P(
    Scripts, NorvaneTableVersionsDemoRewriteTest,
    ::testing::Values(RewriteCase{"IdentityKey", "  Id INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
                                  "  Id INTEGER PRIMARY KEY AUTOINCREMENT,"},
                      RewriteCase{"DefaultNow", "  Stamp TIMESTAMP DEFAULT NOW(),",
                                  "  Stamp TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"},
                      RewriteCase{"EveryOccurrence",
                                  "A GENERATED ALWAYS AS IDENTITY PRIMARY KEY DEFAULT NOW() B DEFAULT NOW() "
                                  "GENERATED ALWAYS AS IDENTITY PRIMARY KEY",
                                  "A PRIMARY KEY AUTOINCREMENT DEFAULT CURRENT_TIMESTAMP B DEFAULT CURRENT_TIMESTAMP "
                                  "PRIMARY KEY AUTOINCREMENT"},
                      RewriteCase{"CaseSensitive", "id generated always as identity primary key DEFAULT now()",
                                  "id generated always as identity primary key DEFAULT now()"},
                      RewriteCase{"OtherDefaultsUntouched", "Stamp TIMESTAMP DEFAULT current_timestamp",
                                  "Stamp TIMESTAMP DEFAULT current_timestamp"}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
