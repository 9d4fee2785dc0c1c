/*
 * Pins down the helpers that choose or build SQL text and tidy stored text. They work on plain
 * values, so no database is opened and results are compared directly, for statements down to the
 * last space and semicolon. Tables of cases cover the statement choice, the line separators and
 * the reassignment statement; short single tests cover joining conditions and the schema prefix.
 */
#include "core/data/NorvaneDataSQL.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

// --- Statement choice of positioned tables ---

struct StatementChoiceCase {
  const char* name;
  // Number of rows with changed data, and below it the number with a changed position. A row
  // changed in both ways can count in each, so the two numbers do not add up to a number of rows.
  size_t dataRows;
  size_t positionRows;
  TNorvaneUpdateStatement expected;
};

class NorvaneChooseUpdateStatementTest : public ::testing::TestWithParam<StatementChoiceCase> {};

// The narrow statements need one count to be zero and the other above zero: 0 and 3 give Position,
// 2 and 0 give Data. Every other pairing listed gives Full, equal counts included, since equal
// numbers do not show that the same rows are meant.
TEST_P(NorvaneChooseUpdateStatementTest, PicksTheStatementFromTheDataAndPositionCounts) {
  const StatementChoiceCase& c = GetParam();
  EXPECT_EQ(NorvaneChooseUpdateStatement(c.dataRows, c.positionRows), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NorvaneChooseUpdateStatementTest,
    ::testing::Values(
        // Rows marked only through SetIsUpdated(true) count in neither: D = P = 0 is the full statement.
        StatementChoiceCase{"OnlyIsUpdatedNoDataNoPosition", 0, 0, TNorvaneUpdateStatement::Full},
        StatementChoiceCase{"OnlyPositions", 0, 3, TNorvaneUpdateStatement::Position},
        StatementChoiceCase{"OnlyData", 2, 0, TNorvaneUpdateStatement::Data},
        StatementChoiceCase{"BothKindsOnDifferentRows", 1, 1, TNorvaneUpdateStatement::Full},
        StatementChoiceCase{"BothKindsUnequalCounts", 5, 2, TNorvaneUpdateStatement::Full},
        StatementChoiceCase{"EqualCountsAboveZero", 4, 4, TNorvaneUpdateStatement::Full}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Multi-line text ---

struct LineSeparatorCase {
  const char* name;
  // Text as it comes from storage; the field below is the same text as the program keeps it in
  // memory.
  std::string stored;
  std::string held;
};

class NorvaneReplaceLineSeparatorsTest : public ::testing::TestWithParam<LineSeparatorCase> {};

TEST_P(NorvaneReplaceLineSeparatorsTest, TurnsParagraphAndLineSeparatorsIntoLineFeeds) {
  EXPECT_EQ(NorvaneReplaceLineSeparators(GetParam().stored), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NorvaneReplaceLineSeparatorsTest,
    ::testing::Values(
        LineSeparatorCase{"ParagraphSeparator", "one\u2029two", "one\ntwo"},
        LineSeparatorCase{"LineSeparator", "one\u2028two", "one\ntwo"},
        LineSeparatorCase{"BothInARow", "a\u2029\u2028b", "a\n\nb"},
        LineSeparatorCase{"AtBothEnds", "\u2028mid\u2029", "\nmid\n"},
        // Other characters sharing the lead bytes E2 80 stay (U+2026 ellipsis, U+2030 per mille).
        LineSeparatorCase{"NeighboursUntouched", "x\u2026y\u2030z", "x\u2026y\u2030z"},
        LineSeparatorCase{"LineFeedsAndCarriageReturnsKept", "a\r\nb\nc", "a\r\nb\nc"},
        LineSeparatorCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reassignment statements ---

struct ReassignCase {
  const char* name;
  // This and forProject are the optional filters; zero or a negative number leaves the filter out.
  // toUser is the new value and never appears in the WHERE part.
  int32_t fromUser;
  int32_t forProject;
  int32_t toUser;
  std::string expected;
};

class NorvaneReassignResponsibilitiesSQLTest : public ::testing::TestWithParam<ReassignCase> {};

// With 5, 12 and 7 both filters are present and are joined by AND. With 0 in place of 5 only the
// project filter remains, so the rows of that project change hands whoever held them.
TEST_P(NorvaneReassignResponsibilitiesSQLTest, JoinsThePresentConditionsWithAnd) {
  const ReassignCase& c = GetParam();
  EXPECT_EQ(NorvaneReassignResponsibilitiesSQL("quillon.Projects", "Administrator", c.fromUser, c.forProject, c.toUser),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NorvaneReassignResponsibilitiesSQLTest,
    ::testing::Values(
        ReassignCase{"PersonAndProject", 5, 12, 7,
                     "UPDATE quillon.Projects SET Administrator = 7 WHERE Administrator = 5 AND PrjId = 12;"},
        ReassignCase{"PersonOnly", 5, 0, 7, "UPDATE quillon.Projects SET Administrator = 7 WHERE Administrator = 5;"},
        ReassignCase{"ProjectOnly", 0, 12, 7, "UPDATE quillon.Projects SET Administrator = 7 WHERE PrjId = 12;"},
        ReassignCase{"NegativeIdsCountAsAbsent", -1, 12, 7,
                     "UPDATE quillon.Projects SET Administrator = 7 WHERE PrjId = 12;"},
        // Never an UPDATE of every row, and never a statement with an empty WHERE.
        ReassignCase{"NeitherGivesNoStatement", 0, 0, 7, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The last argument names the project column. The cases above omit it and get PrjId; a table that
// calls the column something else must pass its name.
TEST(NorvaneReassignResponsibilitiesSQL, TakesTheProjectColumnOfTheTable) {
  EXPECT_EQ(NorvaneReassignResponsibilitiesSQL("reportedwork", "AssignedTo", 3, 4, 9, "ProjectId"),
            "UPDATE reportedwork SET AssignedTo = 9 WHERE AssignedTo = 3 AND ProjectId = 4;");
}

// Three conditions give two ANDs, one gives none, and an empty list gives empty text. The word
// WHERE is not part of the result, so a caller has to deal with the empty case before writing it.
TEST(NorvaneJoinConditions, JoinsWithAndOnlyBetweenConditions) {
  EXPECT_EQ(NorvaneJoinConditions({}), "");
  EXPECT_EQ(NorvaneJoinConditions({"A = 1"}), "A = 1");
  EXPECT_EQ(NorvaneJoinConditions({"A = 1", "B = 2", "C < '2024-01-31'"}), "A = 1 AND B = 2 AND C < '2024-01-31'");
}

TEST(NorvaneSchemaPrefix, FullEditionNamesTheSchemaDemoEditionDoesNot) {
  EXPECT_EQ(NorvaneSchemaPrefix(db::Dialect::PostgreSQL), "quillon.");
  EXPECT_EQ(NorvaneSchemaPrefix(db::Dialect::SQLite), "");
  // Each of the three prefixes goes, including the one before a qualified column, where
  // quillon.Activities.ActId keeps its table name and becomes Activities.ActId.
  EXPECT_EQ(NorvaneWithoutSchemaPrefix("SELECT * FROM quillon.Activities JOIN quillon.reportedwork ON quillon.Activities.ActId = 1;"),
            "SELECT * FROM Activities JOIN reportedwork ON Activities.ActId = 1;");
}

}  // namespace
}  // namespace quillon
