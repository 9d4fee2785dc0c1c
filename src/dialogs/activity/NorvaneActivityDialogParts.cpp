/*
 * Builds the bold section heading with its separator line for the dialog's elements, and turns an
 * hour count into text in the user's number format.
 */
#include "dialogs/activity/NorvaneActivityDialogParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/FormatSettings.h"

namespace quillon {

TNorvaneActivityDialogSectionTitle NorvaneActivityDialog_AddSectionTitle(QWidget* Parent, QVBoxLayout* Layout,
                                                                         const QString& Text) {
  TNorvaneActivityDialogSectionTitle result;
  result.Title = new QLabel(Text, Parent);
  result.Title->setObjectName(QStringLiteral("lTitle"));
  QFont bold = result.Title->font();
  bold.setBold(true);
  result.Title->setFont(bold);
  result.Title->setContentsMargins(10, 0, 0, 0);
  result.Line = new QFrame(Parent);
  result.Line->setObjectName(QStringLiteral("Line"));
  result.Line->setFrameShape(QFrame::HLine);
  result.Line->setFrameShadow(QFrame::Plain);
  result.Line->setFixedHeight(2);
  // The line sits in a row layout of its own so that the 10-pixel margin on both sides applies to
  // it alone and leaves the title's left margin as it is.
  auto* lineRow = new QHBoxLayout();
  lineRow->setContentsMargins(10, 0, 10, 0);
  lineRow->addWidget(result.Line);
  Layout->addWidget(result.Title);
  Layout->addLayout(lineRow);
  return result;
}

// The caller decides on the precision: 0.5 with OneDecimal keeps its decimal, without it the value
// is written in whole hours.
QString NorvaneActivityDialog_HoursText(double Hours, bool OneDecimal) {
  return QString::fromStdString(FormatFloat(Hours, OneDecimal ? 1 : 0, DigitGrouping::None, *GetFormatSettings()));
}

}  // namespace quillon
