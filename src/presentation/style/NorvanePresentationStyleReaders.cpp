/*
 * Turns loosely typed JSON properties into colours, texts, numbers, booleans and resource bytes.
 * Colour and string reading go through StyleValueText first, so a JSON literal and a string
 * holding it are treated alike, and then follow GlobalDefines for one level only. Failures are
 * handled in two ways: an unreadable colour quietly gives the caller's default, while a malformed
 * number or boolean throws.
 */
#include "presentation/style/NorvanePresentationStyleReaders.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon {

// "$FF102030" skips the prefix, switches to base 16 and gives 0xFF102030. The sign comes before
// the prefix, and a minus is accepted only for zero.
std::optional<std::uint32_t> ParseStyleColorNumber(const QString& Text) {
  qsizetype At = 0;
  while (At < Text.size() && Text[At] == u' ') ++At;
  bool Negative = false;
  if (At < Text.size() && (Text[At] == u'+' || Text[At] == u'-')) {
    Negative = Text[At] == u'-';
    ++At;
  }
  int Base = 10;
  // The two-character prefix must be tested first: "0x1F" starts with a decimal digit and would
  // otherwise be rejected at the "x".
  if (Text.mid(At, 2).compare(u"0x", Qt::CaseInsensitive) == 0) {
    Base = 16;
    At += 2;
  } else if (At < Text.size() && (Text[At] == u'$' || Text[At] == u'x' || Text[At] == u'X')) {
    Base = 16;
    At += 1;
  }
  const QString Digits = Text.mid(At);
  if (Digits.isEmpty()) return std::nullopt;
  // Checked by hand because toULongLong also takes leading white space and a sign of its own,
  // which would let "$ 10" or "++5" through.
  for (const QChar Digit : Digits) {
    // isDigit also accepts decimal digits of other scripts; the limit of 128 keeps ASCII only.
    const bool IsDigit = Base == 10 ? Digit.isDigit() && Digit.unicode() < 128
                                    : QStringLiteral("0123456789abcdefABCDEF").contains(Digit);
    if (!IsDigit) return std::nullopt;
  }
  bool Ok = false;
  const qulonglong Value = Digits.toULongLong(&Ok, Base);
  if (!Ok || Value > 0xFFFFFFFFull || (Negative && Value != 0)) return std::nullopt;
  return static_cast<std::uint32_t>(Value);
}

QString StyleValueText(const QJsonValue& Value) {
  if (Value.isString()) return Value.toString();
  if (Value.isBool()) return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  // Fifteen significant digits keep a colour written as a JSON number, such as 4278190080, free of
  // an exponent, which ParseStyleColorNumber would reject.
  if (Value.isDouble()) return QLocale::c().toString(Value.toDouble(), 'g', 15);
  return {};
}

std::uint32_t ReadStyleColor(const QString& Key, const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines,
                             std::uint32_t Default) {
  QString Text = StyleValueText(TypeEntry.value(Key));
  if (Text.isEmpty()) {
    if (const auto Defined = ParseStyleColorNumber(StyleValueText(GlobalDefines.value(Key)))) return *Defined;
    return Default;
  }
  // A literal number wins over a define of the same name. With "Accent" as the text, the number
  // test fails and the define "Accent" is read; if that holds yet another name, the result is
  // Default.
  if (const auto Number = ParseStyleColorNumber(Text)) return *Number;
  if (GlobalDefines.contains(Text)) {
    if (const auto Defined = ParseStyleColorNumber(StyleValueText(GlobalDefines.value(Text)))) return *Defined;
  }
  return Default;
}

QString ReadStyleString(const QString& Key, const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines,
                        const QString& Default) {
  QString Text = StyleValueText(TypeEntry.value(Key));
  // Unlike ReadStyleColor, a missing key is not looked up in GlobalDefines under its own name.
  if (Text.isEmpty()) return Default;
  if (GlobalDefines.contains(Text)) Text = StyleValueText(GlobalDefines.value(Text));
  return Text.isEmpty() ? Default : Text;
}

double ReadStyleNumber(const QString& Key, const QJsonObject& TypeEntry, double Default) {
  const QJsonValue Value = TypeEntry.value(Key);
  if (Value.isUndefined() || Value.isNull()) return Default;
  if (Value.isDouble() && std::isfinite(Value.toDouble())) return Value.toDouble();
  bool Ok = false;
  // Booleans, arrays and objects leave Ok false and so throw below, as does an empty string.
  const double Number = Value.isString() ? QLocale::c().toDouble(Value.toString().trimmed(), &Ok) : 0.0;
  // The invariant reader takes "nan" and "inf"; no style property means either.
  if (!Ok || !std::isfinite(Number)) {
    throw TNorvanePresentationStyleValueError(
        QStringLiteral("'%1' is not a valid floating point value").arg(StyleValueText(Value)).toStdString());
  }
  return Number;
}

int StyleWholeNumber(double Value) {
  if (std::isnan(Value)) return 0;
  // Converting an out-of-range double to int is undefined, so the clamp comes first: 5e9 gives
  // 1000000, and -2.9 gives -2.
  return static_cast<int>(std::clamp(Value, -double{kStyleWholeNumberLimit}, double{kStyleWholeNumberLimit}));
}

float StyleSingle(double Value) {
  if (std::isnan(Value)) return 0;
  constexpr double Largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(Value, -Largest, Largest));
}

bool ReadStyleBool(const QString& Key, const QJsonObject& TypeEntry, bool Default) {
  const QJsonValue Value = TypeEntry.value(Key);
  if (Value.isUndefined() || Value.isNull()) return Default;
  if (Value.isBool()) return Value.toBool();
  // A JSON number yields an empty text here, so 1 and 0 are not taken as booleans but throw.
  const QString Text = Value.toString().trimmed();
  if (Text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (Text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  throw TNorvanePresentationStyleValueError(
      QStringLiteral("'%1' is not a valid boolean value").arg(StyleValueText(Value)).toStdString());
}

QByteArray ReadPresentationResource(const QString& ResourceName) {
  // Only plain names: a name never reaches outside the library's own resources.
  static const QRegularExpression Plain(QStringLiteral("^([A-Za-z0-9]+)_([A-Za-z0-9]+)$"));
  // Exactly one underscore is allowed, the one that becomes the dot; "my_style_json" does not
  // match and throws.
  const QRegularExpressionMatch Match = Plain.match(ResourceName);
  QFile File;
  if (Match.hasMatch()) {
    File.setFileName(QStringLiteral(":/presentation/%1.%2").arg(Match.captured(1), Match.captured(2)));
  }
  if (!Match.hasMatch() || !File.open(QIODevice::ReadOnly)) {
    throw TNorvanePresentationResourceNotFound(
        QStringLiteral("Resource %1 not found").arg(ResourceName).toStdString());
  }
  return File.readAll();
}

}  // namespace quillon
