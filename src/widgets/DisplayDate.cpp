#include "widgets/DisplayDate.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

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

int DisplayDateWholeWidth(const QDateTimeEdit& Edit)
{
    // The widest digits and month names stand in for every date: 28 September of a year of eights.
    const QString widest = QLocale(QLocale::C).toString(QDate(8888, 9, 28), Edit.displayFormat());
    const QString shown = Edit.locale().toString(QDate(8888, 9, 28), Edit.displayFormat());
    const QFontMetrics metrics = Edit.fontMetrics();
    const int text = std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(shown));
    // What the style draws around the edit field of a combo box of the edit's size.
    QStyleOptionComboBox option;
    option.initFrom(&Edit);
    option.editable = true;
    option.frame = true;
    option.rect = QRect(0, 0, 400, std::max(Edit.height(), 20));
    const QRect field = Edit.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &Edit);
    const int around = option.rect.width() - field.width();
    // The line edit's own margins and the cursor.
    constexpr int kTextMargins = 8;
    return text + kTextMargins + around;
}

}  // namespace quillon
