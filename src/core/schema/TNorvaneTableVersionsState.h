#pragma once

// What the last NorvaneTableVersions_Read found, for NorvaneTableVersions_UpgradeTables to work
// from: the tables of the listed schema and the versions tableversions stores. Table names compare
// without regard to ASCII case (PostgreSQL lists them in lower case, table objects spell them in
// mixed case).
//
// Main thread only; not locked. Read and UpgradeTables must not run at the same time on one state.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillon {

// ASCII case-insensitive ordering of table names.
struct TNorvaneTableNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class TNorvaneTableVersionsState {
 public:
  // Tables found in the listed schema, tableversions itself excluded.
  std::set<std::string, TNorvaneTableNameLess> FoundTables;
  // Stored version of each table as decimal text, keyed by TableName as tableversions spells it.
  std::map<std::string, std::string, TNorvaneTableNameLess> StoredVersions;

  void Clear() {
    FoundTables.clear();
    StoredVersions.clear();
  }
  bool HasTable(std::string_view name) const { return FoundTables.find(name) != FoundTables.end(); }
  // The stored version text of the table, or nothing when tableversions has no row for it.
  std::optional<std::string> StoredVersion(std::string_view name) const {
    const auto it = StoredVersions.find(name);
    if (it == StoredVersions.end()) return std::nullopt;
    return it->second;
  }
};

// The program's own state, created on first use and kept until the program ends: the login
// sequence's Read and UpgradeTables meet here.
TNorvaneTableVersionsState& NorvaneTableVersions_DefaultState();

}  // namespace quillon
