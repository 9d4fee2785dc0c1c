// Presentation style numbers: any text, and any double a JSON document can carry, either reads as a
// finite number or is refused with the style value error; whatever is read converts to an int and a
// float within their ranges. The colour and boolean readers take the same text without undefined
// behaviour.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <cstdlib>

#include "FuzzInput.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"

namespace {

using namespace quillon;

void RequireFiniteOrRefused(const QJsonValue& value) {
  const QJsonObject entry{{QStringLiteral("N"), value}};
  try {
    const double number = ReadStyleNumber(QStringLiteral("N"), entry, 0);
    if (!std::isfinite(number)) std::abort();
    const int whole = StyleWholeNumber(number * 1000);
    if (whole < -kStyleWholeNumberLimit || whole > kStyleWholeNumberLimit) std::abort();
    if (!std::isfinite(StyleSingle(number))) std::abort();
  } catch (const TNorvanePresentationStyleValueError&) {
  }
  try {
    ReadStyleBool(QStringLiteral("N"), entry, false);
  } catch (const TNorvanePresentationStyleValueError&) {
  }
  ReadStyleColor(QStringLiteral("N"), entry, QJsonObject{{StyleValueText(value), value}}, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  RequireFiniteOrRefused(QJsonValue(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
  RequireFiniteOrRefused(QJsonValue(fuzz::AsDouble(text)));
  return 0;
}
