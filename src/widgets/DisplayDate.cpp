#include "widgets/DisplayDate.h"

#include <algorithm>

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOption>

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

void FitDateEditToItsText(QDateTimeEdit& Edit)
{
    const QFontMetrics metrics(Edit.font());
    int text = 0;
    // The 28th of every month of a leap year: every month name, two-digit days and a full year.
    for (int month = 1; month <= 12; ++month)
        text = std::max(text, metrics.horizontalAdvance(Edit.locale().toString(QDate(2028, month, 28), Edit.displayFormat())));
    // The inner edit's own margins (2 on each side) and its cursor.
    const QSize contents(text + 4 + 2, metrics.height());
    QSize whole;
    if (Edit.calendarPopup()) {
        // A field with a pop-up draws as a combo box: frame and arrow around the text.
        QStyleOptionComboBox option;
        option.initFrom(&Edit);
        option.editable = true;
        option.frame = true;
        whole = Edit.style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &Edit);
    } else {
        QStyleOptionSpinBox option;
        option.initFrom(&Edit);
        option.buttonSymbols = Edit.buttonSymbols();
        option.frame = true;
        whole = Edit.style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, &Edit);
    }
    Edit.setMinimumWidth(std::max(whole.width(), Edit.minimumSizeHint().width()));
}

}  // namespace quillon
