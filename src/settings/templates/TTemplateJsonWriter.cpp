/*
 * Builds a template's JSON text piece by piece in one string, text_, with no value tree in
 * between. Each value passes through Separate, which puts the comma where one is due, and strings
 * are decoded from UTF-8 one code point at a time and then escaped. The caller has to pair the
 * Begin and End calls and give each Key exactly one value, since nothing here checks the nesting.
 */
#include "settings/templates/TTemplateJsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quillon {

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input gives U+FFFD and one byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  auto cont = [&](size_t k) {
    return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
  };
  auto byte = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k]) & 0x3F); };
  if (b0 < 0x80) { ++i; return b0; }
  if ((b0 & 0xE0) == 0xC0 && cont(1)) {
    char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | byte(1);
    // The lower bound refuses overlong forms: C0 AF would give 2F, below 80, and falls through to
    // U+FFFD, while C3 A9 gives E9.
    if (c >= 0x80) { i += 2; return c; }
  } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (byte(1) << 6) | byte(2);
    if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) { i += 3; return c; }
  } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    char32_t c = (static_cast<char32_t>(b0 & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    if (c >= 0x10000 && c <= 0x10FFFF) { i += 4; return c; }
  }
  // One byte is consumed even on failure; without that the loop in String would never end.
  ++i;
  return 0xFFFD;
}

void AppendUnit(std::string& out, unsigned unit) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04X", unit & 0xFFFFu);
  out += buf;
}

}  // namespace

std::string TemplateIsoDate(TDateTime value) {
  const auto f = DecodeDateTime(value);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", f.year, f.month, f.day, f.hour, f.minute,
                f.second, f.millisecond);
  return buf;
}

// needComma_ is true once a value or closing bracket has been written; an opening bracket or a Key
// clears it, so {"a":1,"b":2} gets its single comma before "b".
void TTemplateJsonWriter::Separate() {
  if (needComma_) text_ += ',';
  needComma_ = true;
}

void TTemplateJsonWriter::BeginObject() { Separate(); text_ += '{'; needComma_ = false; }
void TTemplateJsonWriter::EndObject() { text_ += '}'; needComma_ = true; }
void TTemplateJsonWriter::BeginArray() { Separate(); text_ += '['; needComma_ = false; }
void TTemplateJsonWriter::EndArray() { text_ += ']'; needComma_ = true; }

void TTemplateJsonWriter::Key(std::string_view key) {
  String(key);
  text_ += ':';
  needComma_ = false;
}

void TTemplateJsonWriter::String(std::string_view value) {
  Separate();
  text_ += '"';
  for (size_t i = 0; i < value.size();) {
    const char32_t c = NextCodePoint(value, i);
    switch (c) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '/': text_ += "\\/"; break;
      case '\b': text_ += "\\b"; break;
      case '\t': text_ += "\\t"; break;
      case '\n': text_ += "\\n"; break;
      case '\f': text_ += "\\f"; break;
      case '\r': text_ += "\\r"; break;
      default:
        if (c < 32 || (c > 127 && c < 0x10000)) {
          AppendUnit(text_, static_cast<unsigned>(c));
        } else if (c >= 0x10000) {
          const auto v = static_cast<unsigned>(c - 0x10000);
          AppendUnit(text_, 0xD800u + (v >> 10));
          AppendUnit(text_, 0xDC00u + (v & 0x3FFu));
        } else {
          text_ += static_cast<char>(c);
        }
    }
  }
  text_ += '"';
}

void TTemplateJsonWriter::Int(int64_t value) {
  Separate();
  text_ += std::to_string(value);
}

void TTemplateJsonWriter::Number(double value) {
  Separate();
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  // to_chars ignores the locale, so the decimal separator is a point; it writes no terminating
  // null, hence the view.
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string_view t(buf, static_cast<size_t>(res.ptr - buf));
  text_ += t;
}

void TTemplateJsonWriter::Bool(bool value) {
  Separate();
  text_ += value ? "true" : "false";
}

void TTemplateJsonWriter::Date(TDateTime value) { String(TemplateIsoDate(value)); }

}  // namespace quillon
