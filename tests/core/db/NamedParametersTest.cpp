/*
 * Feeds one SQL text to ParseNamedParameters for PostgreSQL and again for SQLite, and compares the
 * rewritten text and the ordered parameter names with what the case expects. The cases are plain
 * data, so covering another piece of syntax means adding a row, not a test body. Together they pin
 * down where a colon starts a parameter and where it belongs to a literal, quoted identifier,
 * comment, cast or slice. No database is opened; only the text transformation is checked.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/db/Connection.h"
#include "core/db/Query.h"

namespace quillon::db {
namespace {

struct ParseCase {
  const char* name;
  const char* sql;
  const char* pgSql;
  // Entry i names position i + 1. A repeated name is listed once, in the spelling met first:
  // ":Sid" followed by ":SID" gives one entry, "Sid", and both places become $1.
  std::vector<std::string> pgNames;
  const char* sqliteSql;
  std::vector<std::string> sqliteNames;
};

// GoogleTest finds this through the namespace of ParseCase and shows the case name when a test
// fails, instead of dumping the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class NamedParametersTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NamedParametersTest, ParsesIntoTheDialectsPositionalForm) {
  const ParseCase& c = GetParam();
  const ParsedSql pg = ParseNamedParameters(c.sql, Dialect::PostgreSQL);
  EXPECT_EQ(pg.nativeSql, c.pgSql);
  EXPECT_EQ(pg.paramNames, c.pgNames);
  const ParsedSql sqlite = ParseNamedParameters(c.sql, Dialect::SQLite);
  EXPECT_EQ(sqlite.nativeSql, c.sqliteSql);
  EXPECT_EQ(sqlite.paramNames, c.sqliteNames);
}

// Expected names when nothing gets bound, either because the text has no marker or because an
// unterminated literal swallows it up to the end.
const std::vector<std::string> kNone;

// PostgreSQL output gains a space where a marker directly follows a word: "THEN:P0" becomes "THEN
// $1", since "THEN$1" would read as one identifier, just as a$b$c does. SQLite's "?1" cannot
// continue a word and needs none. Inside a subscript "lo:hi" stays a slice, yet "x:P0" after the
// closing bracket is a parameter again. The lambda at the end turns the case name into the test
// name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParametersTest,
    ::testing::Values(
        ParseCase{"NoParameters", "SELECT 1", "SELECT 1", kNone, "SELECT 1", kNone},
        ParseCase{"OrderOfFirstAppearance", "UPDATE t SET a = :P1 WHERE id = :P0", "UPDATE t SET a = $1 WHERE id = $2",
                  {"P1", "P0"}, "UPDATE t SET a = ?1 WHERE id = ?2", {"P1", "P0"}},
        ParseCase{"RepeatedNameSharesItsPosition", "SELECT :P0, :P1, :P0", "SELECT $1, $2, $1", {"P0", "P1"},
                  "SELECT ?1, ?2, ?1", {"P0", "P1"}},
        ParseCase{"RepeatedNameIgnoresCase", "WHERE a = :Sid OR b = :SID", "WHERE a = $1 OR b = $1", {"Sid"},
                  "WHERE a = ?1 OR b = ?1", {"Sid"}},
        ParseCase{"DigitAndLetterNames", "WHERE a = :47 AND b = :SID AND c = :S1 AND d = :S",
                  "WHERE a = $1 AND b = $2 AND c = $3 AND d = $4", {"47", "SID", "S1", "S"},
                  "WHERE a = ?1 AND b = ?2 AND c = ?3 AND d = ?4", {"47", "SID", "S1", "S"}},
        ParseCase{"AdjacentToPunctuation", "VALUES(:P0,:P1);", "VALUES($1,$2);", {"P0", "P1"}, "VALUES(?1,?2);",
                  {"P0", "P1"}},
        ParseCase{"CastIsNotAParameter", "SELECT :P0::integer, x::text", "SELECT $1::integer, x::text", {"P0"},
                  "SELECT ?1::integer, x::text", {"P0"}},
        ParseCase{"StringLiteralWithEscapedQuote", "SELECT ':P0', 'it''s :P1', :P2", "SELECT ':P0', 'it''s :P1', $1",
                  {"P2"}, "SELECT ':P0', 'it''s :P1', ?1", {"P2"}},
        ParseCase{"EscapeStringLiteral", "SELECT E'it\\'s :P0', :P1", "SELECT E'it\\'s :P0', $1", {"P1"},
                  "SELECT E'it\\'s :P0', ?1", {"P1"}},
        ParseCase{"UnterminatedLiteral", "SELECT ':P0", "SELECT ':P0", kNone, "SELECT ':P0", kNone},
        ParseCase{"QuotedIdentifier", "SELECT \"a:P0\"\"b:P1\" FROM t WHERE c = :P2",
                  "SELECT \"a:P0\"\"b:P1\" FROM t WHERE c = $1", {"P2"},
                  "SELECT \"a:P0\"\"b:P1\" FROM t WHERE c = ?1", {"P2"}},
        ParseCase{"DollarQuotedBody", "AS $$ SELECT :P0 $$ LANGUAGE sql; SELECT :P1",
                  "AS $$ SELECT :P0 $$ LANGUAGE sql; SELECT $1", {"P1"},
                  "AS $$ SELECT :P0 $$ LANGUAGE sql; SELECT ?1", {"P1"}},
        ParseCase{"TaggedDollarQuoteHoldsPlainDollarQuotes", "AS $body$ x := $$:a$$; y := :b; $body$ WHERE z = :P0",
                  "AS $body$ x := $$:a$$; y := :b; $body$ WHERE z = $1", {"P0"},
                  "AS $body$ x := $$:a$$; y := :b; $body$ WHERE z = ?1", {"P0"}},
        ParseCase{"DollarInsideIdentifier", "SELECT a$b$c, :P0", "SELECT a$b$c, $1", {"P0"}, "SELECT a$b$c, ?1",
                  {"P0"}},
        ParseCase{"LineComment", "SELECT 1 -- :P0 at 12:30\n, :P1", "SELECT 1 -- :P0 at 12:30\n, $1", {"P1"},
                  "SELECT 1 -- :P0 at 12:30\n, ?1", {"P1"}},
        ParseCase{"BlockComment", "SELECT /* :P0 */ :P1", "SELECT /* :P0 */ $1", {"P1"}, "SELECT /* :P0 */ ?1",
                  {"P1"}},
        // PostgreSQL nests block comments; SQLite ends a comment at the first "*/".
        ParseCase{"NestedBlockComment", "SELECT /* a /* :P0 */ :P1 */ :P2", "SELECT /* a /* :P0 */ :P1 */ $1", {"P2"},
                  "SELECT /* a /* :P0 */ ?1 */ ?2", {"P1", "P2"}},
        ParseCase{"ArraySlice", "SELECT a[1:2], b[lo:hi] FROM t WHERE c = :P0",
                  "SELECT a[1:2], b[lo:hi] FROM t WHERE c = $1", {"P0"},
                  "SELECT a[1:2], b[lo:hi] FROM t WHERE c = ?1", {"P0"}},
        // SQLite's own tokenizer takes ":name" right after a keyword; so must ours, or the two number apart.
        ParseCase{"ParameterRightAfterAWord", "SELECT CASE WHEN b THEN:P0 ELSE :P1 END WHERE n LIKE:P2",
                  "SELECT CASE WHEN b THEN $1 ELSE $2 END WHERE n LIKE $3", {"P0", "P1", "P2"},
                  "SELECT CASE WHEN b THEN?1 ELSE ?2 END WHERE n LIKE?3", {"P0", "P1", "P2"}},
        ParseCase{"SubscriptAfterAParameterWord", "SELECT a[lo:hi], x:P0 FROM t", "SELECT a[lo:hi], x $1 FROM t",
                  {"P0"}, "SELECT a[lo:hi], x?1 FROM t", {"P0"}},
        ParseCase{"NonAsciiNameCharacters", "SELECT :Pr\xC3\xA4is, :P\xC3\xA4", "SELECT $1, $2",
                  {"Pr\xC3\xA4is", "P\xC3\xA4"}, "SELECT ?1, ?2", {"Pr\xC3\xA4is", "P\xC3\xA4"}},
        ParseCase{"SqliteBracketIdentifier", "SELECT [x :P0] FROM t WHERE b = :P1", "SELECT [x $1] FROM t WHERE b = $2",
                  {"P0", "P1"}, "SELECT [x :P0] FROM t WHERE b = ?1", {"P1"}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon::db
