#pragma once

// The exact text of a template's "template.json": one compact JSON value, pure ASCII. In strings
// the quotation mark, the reverse solidus and the solidus are escaped with a reverse solidus,
// backspace, tab, line feed, form feed and carriage return take their short escapes, and every
// other character below 32 or above 127 is written as \uXXXX of its UTF-16 code unit(s). Input
// text is UTF-8; a malformed byte is written as U+FFFD. Nothing follows the root value.
//
// Plain value type; not shared between threads.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace quillon {

class TTemplateJsonWriter final {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Starts a member of the object being written; its value follows.
  void Key(std::string_view key);

  void String(std::string_view value);
  void Int(int64_t value);
  // Shortest text that reads back to the same double; NaN and infinities (not JSON) as 0.
  void Number(double value);
  void Bool(bool value);
  // "YYYY-MM-DDTHH:MM:SS.mmmZ" of the stored value, without any time-zone conversion.
  void Date(TDateTime value);

  const std::string& Text() const { return text_; }

 private:
  void Separate();
  std::string text_;
  bool needComma_ = false;
};

// "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string TemplateIsoDate(TDateTime value);

}  // namespace quillon
