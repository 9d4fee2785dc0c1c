/*
 * Checks typed text against a strict number grammar while copying it into a plain string, then
 * lets from_chars convert that copy. With a comma as separator, " +1,5e3 " becomes "1.5e3" and
 * gives 1500. The output is written only after both steps succeed.
 */
#include "widgets/text/DecimalText.h"

#include <charconv>
#include <string>

namespace quillon {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool TryReadDecimal(std::string_view text, std::string_view decimalSeparator, double& value) {
  text = TrimBlanks(text);
  // Rebuilt with a period and read by from_chars, which ignores the process locale.
  std::string plain;
  plain.reserve(text.size());
  size_t i = 0;
  // from_chars accepts a leading minus but no plus, so the plus is dropped.
  if (i < text.size() && text[i] == '-') plain += text[i++];
  else if (i < text.size() && text[i] == '+') ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    plain += text[i++];
    ++digits;
  }
  // An empty separator allows no fraction; a longer one must match whole.
  if (!decimalSeparator.empty() && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
    plain += '.';
    i += decimalSeparator.size();
    while (i < text.size() && IsDigit(text[i])) {
      plain += text[i++];
      ++digits;
    }
  }
  // One digit on either side is enough: ".5" and "3." pass, "." does not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      plain += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  double read = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), read);
  // A number too large for a double, such as "1e999", fails here.
  if (error != std::errc() || end != plain.data() + plain.size()) return false;
  value = read;
  return true;
}

}  // namespace quillon
