#include "widgets/DisplayDate.h"

#include <QDateTimeEdit>

#include "core/FormatSettings.h"

namespace quillon {

QString DisplayDate(TDateTime Value, TNoDateText NoDate)
{
    return QString::fromStdString(FormatDisplayDate(Value, *GetFormatSettings(), NoDate));
}

QString DisplayDateFormat()
{
    return QString::fromStdString(GetFormatSettings()->shortDateFormat);
}

void UseDisplayDateFormat(QDateTimeEdit& Edit)
{
    Edit.setDisplayFormat(DisplayDateFormat());
}

void UseCalendarPopup(QDateTimeEdit& Edit)
{
    Edit.setCalendarPopup(true);
    Edit.setButtonSymbols(QAbstractSpinBox::NoButtons);
}

}  // namespace quillon
