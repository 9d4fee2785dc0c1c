// Named parameters: any statement text, both dialects. Each name is taken once (compared without
// letter case) and never empty, and every name's placeholder is in the text.

#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string_view sql = fuzz::AsText(data, size);
  for (const db::Dialect dialect : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
    const db::ParsedSql parsed = db::ParseNamedParameters(sql, dialect);
    for (size_t i = 0; i < parsed.paramNames.size(); ++i) {
      if (parsed.paramNames[i].empty()) std::abort();
      for (size_t j = 0; j < i; ++j) {
        if (parsed.paramNames[j].size() != parsed.paramNames[i].size()) continue;
        bool same = true;
        for (size_t k = 0; k < parsed.paramNames[i].size() && same; ++k)
          same = std::tolower(static_cast<unsigned char>(parsed.paramNames[i][k])) ==
                 std::tolower(static_cast<unsigned char>(parsed.paramNames[j][k]));
        if (same) std::abort();
      }
      if (parsed.nativeSql.find(db::Placeholder(dialect, i)) == std::string::npos) std::abort();
    }
  }
  return 0;
}
