/*
 * Checks typed text and marks the edit when it does not pass. The edit sits inside an error frame,
 * and that frame is what fills the value column. Both Verify versions set the frame's state on
 * every call, so a passing or silent check also takes back an earlier mark. The number variant
 * additionally stores what it parsed.
 */
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

#include "core/FormatSettings.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"

namespace quillon {

namespace {

// A real number in the user's notation: the configured decimal separator and nothing else, no
// digit grouping, no exponent letters beyond what a number needs.
bool ParseUserFloat(QString text, double& value) {
  // With a comma configured, "1,5" is rewritten to "1.5" and parses as 1.5, while a typed "1.5" is
  // refused.
  const QString separator = QString::fromStdString(GetFormatSettings()->decimalSeparator);
  if (separator != QStringLiteral(".")) {
    if (text.contains(QLatin1Char('.'))) return false;
    text.replace(separator, QStringLiteral("."));
  }
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double parsed = c.toDouble(text, &ok);
  if (!ok || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

TNorvaneObjectDialogStringEditElement::TNorvaneObjectDialogStringEditElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TextLabel->setText(QStringLiteral("Empty String Edit"));
  Edit = new QLineEdit(this);
  Edit->setObjectName(QStringLiteral("Edit"));
  ErrorFrame = new TNorvaneObjectDialogErrorFrame(Edit, this);
  AddValueControl(ErrorFrame);
  TextLabel->setBuddy(Edit);
}

bool TNorvaneObjectDialogStringEditElement::Verify(bool IndicateError) {
  const bool valid = !Edit->text().isEmpty();
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  return valid;
}

void TNorvaneObjectDialogStringEditElement::DoFocus() {
  if (!FocusAndSelectAll) return;
  Edit->setFocus(Qt::OtherFocusReason);
  const QString text = Edit->text();
  if (!SelectDefaultText.isEmpty() && text.endsWith(SelectDefaultText)) {
    const int from = static_cast<int>(text.indexOf(SelectDefaultText));
    Edit->setSelection(from, std::min(255, static_cast<int>(text.size()) - from));
  } else {
    Edit->selectAll();
  }
}

TNorvaneObjectDialogNumberEditElement::TNorvaneObjectDialogNumberEditElement(QWidget* AOwner)
    : TNorvaneObjectDialogStringEditElement(AOwner) {}

// Parses first and tests the limits afterwards. With limits 1 to 10, "12" sets IntValue to 12 and
// still fails, and text that does not parse leaves the previous number in place, so the stored
// value counts only after a true result.
bool TNorvaneObjectDialogNumberEditElement::Verify(bool IndicateError) {
  double value = 0;
  bool valid = false;
  if (IntegerOnly) {
    // Empty text, fractions and numbers beyond the int range all leave valid false.
    const int32_t parsed = Edit->text().toInt(&valid);
    if (valid) {
      IntValue = parsed;
      value = parsed;
    }
  } else {
    valid = ParseUserFloat(Edit->text(), value);
    if (valid) FloatValue = value;
  }
  if (valid && UseLimits) valid = MinValue <= value && value <= MaxValue;
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  return valid;
}

}  // namespace quillon
