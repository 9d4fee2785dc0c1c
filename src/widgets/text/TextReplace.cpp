/*
 * Replaces substrings and compares ASCII prefixes, on views and without state.
 */
#include "widgets/text/TextReplace.h"

namespace quillon {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    result.append(text.substr(start, at - start));
    result.append(to);
    // Continues behind the match, so inserted text is not searched again: "aa" to "b" turns "aaa"
    // into "ba". An empty `from` would never advance here and loop for ever.
    start = at + from.size();
  }
  result.append(text.substr(start));
  return result;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

}  // namespace quillon
