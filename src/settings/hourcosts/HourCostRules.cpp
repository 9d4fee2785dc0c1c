/*
 * Orders hour cost rows by amount and then designation, joins initials into one sorted text and
 * reads a typed amount.
 */
#include "settings/hourcosts/HourCostRules.h"

#include <algorithm>

namespace quillon {

namespace {

// Changes A to Z only; the bytes of other UTF-8 characters pass through.
char LowerAsciiLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HourCostRowLess(double AmountA, const std::string& DesignationA, double AmountB,
                     const std::string& DesignationB) {
  if (AmountA != AmountB) return AmountA < AmountB;
  return std::lexicographical_compare(DesignationA.begin(), DesignationA.end(), DesignationB.begin(),
                                      DesignationB.end(), [](char a, char b) {
                                        // Unsigned, so that bytes above 0x7F sort after ASCII on
                                        // every platform.
                                        return static_cast<unsigned char>(LowerAsciiLetter(a)) <
                                               static_cast<unsigned char>(LowerAsciiLetter(b));
                                      });
}

// Sorts its own copy: b, A, C gives "A ,b ,C".
QString JoinAssignedInitials(std::vector<QString> Initials) {
  std::stable_sort(Initials.begin(), Initials.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QStringList parts(Initials.begin(), Initials.end());
  return parts.join(QStringLiteral(" ,"));
}

double ParseHourCostAmount(const QString& Text, const QLocale& Locale) {
  const QString trimmed = Text.trimmed();
  bool ok = false;
  double value = Locale.toDouble(trimmed, &ok);
  // Text the locale rejects gets a second try with a point as decimal mark.
  if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
  if (!ok) return 0;
  // Negative amounts and NaN become 0, like unreadable text.
  return value > 0 ? value : 0;
}

}  // namespace quillon
