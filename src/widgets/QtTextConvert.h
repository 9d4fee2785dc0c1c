#pragma once

// Conversions between the plain C++ text helpers (UTF-8 std::string, UTF-16 std::u16string, ARGB
// colours) and Qt.

#include <QString>

#include <cstdint>
#include <string>

namespace quillon {

inline QString FromStd(const std::string& text) { return QString::fromStdString(text); }

inline QString FromU16(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// A 32-bit ARGB colour as a rich-text style value, "rgba(r,g,b,a)".
QString CssRgba(uint32_t argb);

}  // namespace quillon
