#include "widgets/QuillonServerString.h"

#include <QStringList>

namespace quillon {

namespace {
const QString kLongPrefix = QStringLiteral("thequillon://");
const QString kShortPrefix = QStringLiteral("thequillon:");
const QString kProduct = QStringLiteral("TheQuillon");
const QString kService = QStringLiteral("Service");
const QString kEscapedSeparator = QStringLiteral("%3B");
const QString kEscapedPercent = QStringLiteral("%25");

// The escape that begins at `at` ("%3B", "%3b" or "%25"): the character it stands for, or nothing.
std::optional<QChar> EscapeAt(const QString& text, qsizetype at) {
  if (at + 2 >= text.size() || text[at] != QLatin1Char('%')) return std::nullopt;
  const QStringView code = QStringView(text).mid(at + 1, 2);
  if (code.compare(QLatin1String("3B"), Qt::CaseInsensitive) == 0) return QLatin1Char(';');
  if (code == QLatin1String("25")) return QLatin1Char('%');
  return std::nullopt;
}

// A field as it goes into the string: ";" as "%3B", and a "%" that would otherwise read as the
// start of an escape as "%25". Every other character, any other "%" included, stays as it is, so a
// field without either is written exactly as older versions wrote it (and they read it back).
QString EscapeField(const QString& field) {
  QString text;
  text.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == QLatin1Char(';')) {
      text += kEscapedSeparator;
    } else if (EscapeAt(field, i)) {
      text += kEscapedPercent;
    } else {
      text += field[i];
    }
  }
  return text;
}

// The inverse of EscapeField, read from the left; a "%" that begins no escape is an ordinary
// character, so strings of older versions read as they always did.
QString UnescapeField(const QString& text) {
  QString field;
  field.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (const std::optional<QChar> escaped = EscapeAt(text, i)) {
      field += *escaped;
      i += 2;
    } else {
      field += text[i];
    }
  }
  return field;
}
}  // namespace

std::optional<TQuillonServerSetting> ParseQuillonServerString(const QString& text) {
  QString rest = text;
  if (rest.startsWith(kLongPrefix)) {
    rest.remove(0, kLongPrefix.size());
  } else if (rest.startsWith(kShortPrefix)) {
    rest.remove(0, kShortPrefix.size());
  }
  const QStringList parts = rest.split(QLatin1Char(';'), Qt::KeepEmptyParts);
  if (parts.size() < 5 || parts[0] != kProduct) return std::nullopt;
  TQuillonServerSetting setting;
  setting.Server = UnescapeField(parts[1]);
  setting.Port = UnescapeField(parts[2]);
  setting.DatabaseName = UnescapeField(parts[3]);
  setting.UserName = UnescapeField(parts[4]);
  setting.Service = parts.size() > 5 && parts[5] == kService;
  return setting;
}

QString MakeQuillonServerString(const TQuillonServerSetting& setting) {
  QString text = kShortPrefix + kProduct + QLatin1Char(';') + EscapeField(setting.Server) + QLatin1Char(';') +
                 EscapeField(setting.Port) + QLatin1Char(';') + EscapeField(setting.DatabaseName) + QLatin1Char(';') +
                 EscapeField(setting.UserName) + QLatin1Char(';');
  if (setting.Service) text += kService + QLatin1Char(';');
  return text;
}

}  // namespace quillon
