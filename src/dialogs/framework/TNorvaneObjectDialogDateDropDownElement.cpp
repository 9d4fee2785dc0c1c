/*
 * Builds a caption row with a date edit as its value control; shared widget helpers set up its
 * calendar popup and date format before it joins the row.
 */
#include "dialogs/framework/TNorvaneObjectDialogDateDropDownElement.h"

#include <QDateEdit>
#include <QLabel>

#include "widgets/DisplayDate.h"

namespace quillon {

TNorvaneObjectDialogDateDropDownElement::TNorvaneObjectDialogDateDropDownElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TextLabel->setText(QStringLiteral("Empty Date Edit"));
  DateEdit = new QDateEdit(this);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  UseCalendarPopup(*DateEdit);
  UseDisplayDateFormat(*DateEdit);
  AddValueControl(DateEdit);
}

}  // namespace quillon
