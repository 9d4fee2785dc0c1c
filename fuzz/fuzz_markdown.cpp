// Flat markdown: any text parses into elements that lie in order inside the escaped text, and a
// click on a to-do box changes exactly that box: the source keeps every other character, and the
// box then holds the new symbol.
//
// Input: the first byte chooses the to-do ordinal, the second the new symbol, the rest is the
// text, one UTF-16 unit a byte; bytes from 0xF5 stand for the private-use units U+E000.. that the
// escapes use.

#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "widgets/text/FlatMarkDown.h"

namespace {

char16_t Unit(uint8_t byte) { return byte >= 0xF5 ? static_cast<char16_t>(0xE000 + (byte - 0xF5)) : byte; }

bool IsOrdinary(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u' ';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  if (size < 2) return 0;
  const int32_t ordinal = data[0] % 8;
  const std::u16string symbol(1, Unit(data[1]));
  std::u16string text;
  for (size_t i = 2; i < size; ++i) text += Unit(data[i]);

  TFlatMarkDownElements list;
  ParseFlatMarkDown(text, list);
  int32_t previousStart = 0;
  int32_t toDos = 0;
  const TFlatMarkDownElement* box = nullptr;
  for (const TFlatMarkDownElement& element : list) {
    if (element.StringIndex < previousStart || element.StringIndex > static_cast<int32_t>(text.size())) std::abort();
    previousStart = element.StringIndex;
    if (element.ElementType == MDE_TodoItem && toDos++ == ordinal) box = &element;
  }
  const int32_t escapes = CountEscapesBefore(text, static_cast<int32_t>(text.size()));
  if (escapes < 0 || 2 * escapes > static_cast<int32_t>(text.size())) std::abort();

  std::u16string changed = text;
  const bool replaced = ReplaceToDoSymbol(changed, ordinal, symbol);
  const bool writable = symbol != u"\\";
  if (replaced != (box != nullptr && writable)) std::abort();
  if (!replaced) {
    if (changed != text) std::abort();
    return 0;
  }
  // Only the box's character (one unit, or a backslash escape of two) differs.
  size_t prefix = 0;
  while (prefix < text.size() && prefix < changed.size() && text[prefix] == changed[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < text.size() - prefix && suffix < changed.size() - prefix &&
         text[text.size() - 1 - suffix] == changed[changed.size() - 1 - suffix]) {
    ++suffix;
  }
  if (text.size() - prefix - suffix > 2 || changed.size() - prefix - suffix > 2) std::abort();
  // With ordinary characters on both sides of the change, the box is still there with its symbol.
  if (IsOrdinary(box->Data.front()) && IsOrdinary(symbol.front())) {
    TFlatMarkDownElements again;
    ParseFlatMarkDown(changed, again);
    int32_t count = 0;
    bool found = false;
    for (const TFlatMarkDownElement& element : again) {
      if (element.ElementType != MDE_TodoItem) continue;
      if (count++ == ordinal) found = element.Data == symbol;
    }
    if (count != toDos || !found) std::abort();
  }
  return 0;
}
