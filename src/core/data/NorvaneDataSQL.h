#pragma once

// Small pure helpers shared by the table objects: statement choice of positioned tables, text
// conversions of reads, the conditions of the reassignment statements and the schema prefix of
// the two dialects.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/Connection.h"

namespace quillon {

// The schema every table of the full edition lives in, as statements write it before a table name.
inline constexpr std::string_view kNorvaneSchemaPrefix = "quillon.";

// "quillon." for the full edition (PostgreSQL), "" for the demo edition (SQLite).
std::string_view NorvaneSchemaPrefix(db::Dialect dialect);

// The text with every "quillon." removed: the demo edition's form of a full-edition statement.
std::string NorvaneWithoutSchemaPrefix(std::string_view sql);

// Multi-line text as the program holds it: every U+2029 (paragraph separator) and then every
// U+2028 (line separator) becomes a line feed.
std::string NorvaneReplaceLineSeparators(std::string text);

// Which UPDATE a save of a positioned table sends.
enum class TNorvaneUpdateStatement : uint8_t {
  Full,      // every column, the position included
  Data,      // every column but PositionX and PositionY
  Position,  // PositionX and PositionY only
};

// dataCount and positionCount count the rows (not deleted) whose IsUpdatedData, respectively
// IsUpdatedPosition, is set. Both above 0, or equal (0 and 0 included): Full; otherwise dataCount 0:
// Position; otherwise Data.
TNorvaneUpdateStatement NorvaneChooseUpdateStatement(size_t dataCount, size_t positionCount);

// An UPDATE cut where a save that writes only some columns needs it: Head is "UPDATE <table> SET ",
// Assignments the SET list's items as written (casts and expressions kept, split at the commas
// outside parentheses and quotes, blanks trimmed), Tail the rest from the WHERE outside
// parentheses on. Head + the assignments joined by ", " + " " + Tail is the same statement.
struct TNorvaneUpdateParts {
  std::string Head;
  std::vector<std::string> Assignments;
  std::string Tail;
};
// Empty when the text is no "UPDATE … SET … WHERE …" statement.
std::optional<TNorvaneUpdateParts> NorvaneSplitUpdate(std::string_view sql);

// The conditions joined by " AND "; empty for none.
std::string NorvaneJoinConditions(const std::vector<std::string>& conditions);

// "UPDATE <table> SET <column> = <to> WHERE <column> = <from> AND <projectColumn> = <project>;"
// where the condition on the column is present when fromUser > 0 and the one on the project when
// forProject > 0. With neither the result is empty: an UPDATE without condition would hand every
// row to toUser, and one with an empty WHERE cannot run, so nothing is produced at all.
std::string NorvaneReassignResponsibilitiesSQL(std::string_view qualifiedTable, std::string_view column,
                                               int32_t fromUser, int32_t forProject, int32_t toUser,
                                               std::string_view projectColumn = "PrjId");

// The demo edition's date shift of one column: "UPDATE <table> SET <column> = datetime(<column>,
// '+N DAY') WHERE ..." moving every real date of the column by days (negative days move back). NULL
// and the zero date (1899-12-30, "no date") stay as they are; dates are compared as dates, since
// the zero date is stored as "1899-12-30 00:00:00", which sorts after "1899-12-30" as text. The
// condition, when given, is added with AND.
std::string NorvaneShiftDateColumnSQL(std::string_view table, std::string_view column, int32_t days,
                                      std::string_view condition = {});

// ASCII case-insensitive equality, as field names are compared.
bool NorvaneSameName(std::string_view a, std::string_view b);

}  // namespace quillon
