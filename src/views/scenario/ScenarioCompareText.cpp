#include "views/scenario/ScenarioCompareText.h"

#include <algorithm>

namespace quillon {

int ScenarioCompareText(std::string_view A, std::string_view B)
{
  const auto upper = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c; };
  // UTF-8 bytes above 0x7F keep their code point order byte by byte.
  const size_t common = std::min(A.size(), B.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned char a = upper(static_cast<unsigned char>(A[i]));
    const unsigned char b = upper(static_cast<unsigned char>(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

}  // namespace quillon
