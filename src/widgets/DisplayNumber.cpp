#include "widgets/DisplayNumber.h"

#include <cmath>

namespace quillon {

QString DisplayWholeNumber(double Value)
{
  double rounded = std::isfinite(Value) ? std::round(Value) : Value;
  if (rounded == 0) rounded = 0;  // no "-0"
  // A whole number has no decimal separator: the format settings cannot change it.
  return QString::fromStdString(FormatFloat(rounded, 0, DigitGrouping::None, DefaultFormatSettings()));
}

QString DisplayHours(double Hours, const FormatSettings& Format)
{
  if (Hours > 0 && Hours < 1) return QString::fromStdString(FormatFloat(Hours, 1, DigitGrouping::None, Format));
  return DisplayWholeNumber(Hours);
}

QString DisplayHours(double Hours) { return DisplayHours(Hours, *GetFormatSettings()); }

}  // namespace quillon
