#pragma once

// Readers of the presentation style documents, shared by every styled control.
//
// Colours are 32-bit ARGB written as text: "$" and eight hexadecimal digits, a decimal number, or the
// name of an entry of the document's "GlobalDefines" holding such text. Numbers and booleans may be
// JSON literals or strings holding them ("2.5", "True"). Pure functions; any thread.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace quillon {

// A property that cannot be read as the type asked for ("abc" where a number is read).
class TNorvanePresentationStyleValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A named embedded resource that does not exist.
class TNorvanePresentationResourceNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value of Text when it reads as an unsigned 32-bit number: optional leading blanks, an optional
// sign, then decimal digits or a prefix "$", "x", "X", "0x", "0X" and hexadecimal digits, nothing
// after them, the value within 0 … 4294967295. Otherwise nothing ("D0000000" is not a number).
std::optional<std::uint32_t> ParseStyleColorNumber(const QString& Text);

// A JSON value as text: strings as they are, numbers in invariant notation, booleans "True" or
// "False"; "" for anything else.
QString StyleValueText(const QJsonValue& Value);

// The colour of Key in TypeEntry, resolved through GlobalDefines; a missing key is also looked up as
// a name of GlobalDefines; Default when neither gives a number.
std::uint32_t ReadStyleColor(const QString& Key, const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines,
                             std::uint32_t Default);

// The text of Key in TypeEntry, or the text of the GlobalDefines entry it names; Default when the key
// is missing or empty.
QString ReadStyleString(const QString& Key, const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines,
                        const QString& Default);

// A number property (JSON number or string in invariant notation); Default when missing. Always
// finite: throws TNorvanePresentationStyleValueError for a value that is not a number, "nan",
// "inf" and a number too large for a double included.
double ReadStyleNumber(const QString& Key, const QJsonObject& TypeEntry, double Default);

// Style numbers used as whole numbers (pixels, milliseconds, counts, font weights) are clamped to
// ±kStyleWholeNumberLimit before they are converted, so no style file makes an int overflow.
inline constexpr int kStyleWholeNumberLimit = 1000000;
// Value clamped to ±kStyleWholeNumberLimit and cut toward zero; NaN gives 0.
int StyleWholeNumber(double Value);
// Value clamped to what a float holds; NaN gives 0.
float StyleSingle(double Value);

// A boolean property (JSON boolean or "True"/"False", letter case ignored); Default when missing.
// Throws TNorvanePresentationStyleValueError for any other value.
bool ReadStyleBool(const QString& Key, const QJsonObject& TypeEntry, bool Default);

// The embedded resource of the presentation library named like "DefaultStyle_json" or "aurora_sksl"
// (the file ":/presentation/DefaultStyle.json", ":/presentation/aurora.sksl"). Throws
// TNorvanePresentationResourceNotFound for a name that names no resource.
QByteArray ReadPresentationResource(const QString& ResourceName);

}  // namespace quillon
