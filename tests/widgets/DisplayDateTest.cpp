// Dates shown to people: labels and date edits write the same short-date text, from the format
// settings, whatever the locale's own default would be.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>

#include "core/FormatSettings.h"
#include "widgets/DisplayDate.h"

namespace quillon::test {
namespace {

// 2026-03-31, a Tuesday, as days since 1899-12-30.
const TDateTime kEndOfMarch = static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 31)));

struct DisplayDateCase {
    const char* Name;
    const char* Pattern;
    const char* Expected;
};

class DisplayDateText : public testing::TestWithParam<DisplayDateCase> {
 protected:
  ~DisplayDateText() override { ResetFormatSettings(); }
};

TEST_P(DisplayDateText, LabelsAndDateEditsAgree)
{
    FormatSettings settings;
    settings.shortDateFormat = GetParam().Pattern;
    SetFormatSettings(settings);

    EXPECT_EQ(DisplayDate(kEndOfMarch), QString::fromLatin1(GetParam().Expected));
    EXPECT_EQ(DisplayDateFormat(), QString::fromLatin1(GetParam().Pattern));

    QDateEdit edit;
    UseDisplayDateFormat(edit);
    edit.setDate(QDate(2026, 3, 31));
    EXPECT_EQ(edit.text(), DisplayDate(kEndOfMarch));
}

// A fitted date field with its pop-up, squeezed to its least width, still shows the widest date of
// its pattern (a long month name, two-digit days) whole beside the arrow.
TEST_P(DisplayDateText, AFittedDateFieldShowsItsWidestDateWholeAtItsLeastWidth)
{
    FormatSettings settings;
    settings.shortDateFormat = GetParam().Pattern;
    SetFormatSettings(settings);

    QDateEdit edit;
    UseCalendarPopup(edit);
    UseDisplayDateFormat(edit);
    FitDateEditToItsText(edit);
    edit.show();
    for (const QDate date : {QDate(2026, 12, 18), QDate(2028, 9, 28), QDate(2026, 5, 31)}) {
        edit.setDate(date);
        edit.resize(edit.minimumWidth(), edit.sizeHint().height());
        QApplication::processEvents();
        const auto* field = edit.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(edit.text()) + 1, field->width() - 4)
            << edit.text().toStdString() << " in " << edit.width();
        EXPECT_LT(field->geometry().right(), edit.width());
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, DisplayDateText,
                         testing::Values(DisplayDateCase{"Iso", "yyyy-MM-dd", "2026-03-31"},
                                         DisplayDateCase{"British", "dd/MM/yyyy", "31/03/2026"},
                                         DisplayDateCase{"American", "M/d/yy", "3/31/26"},
                                         DisplayDateCase{"WithMonthName", "d MMM yyyy", "31 Mar 2026"}),
                         [](const testing::TestParamInfo<DisplayDateCase>& info) { return std::string(info.param.Name); });

// Values that are no dates read as such; what is stored is never touched, only the text differs.
struct NoDateCase {
    const char* Name;
    TDateTime Value;
    TNoDateText NoDate;
    const char* Expected;
};

class DatesThatAreNoDates : public testing::TestWithParam<NoDateCase> {
 protected:
  ~DatesThatAreNoDates() override { ResetFormatSettings(); }
};

TEST_P(DatesThatAreNoDates, ReadAsNothingNeverOrBeyondTheHorizon)
{
    FormatSettings settings;
    settings.shortDateFormat = "d MMM yyyy";
    SetFormatSettings(settings);
    EXPECT_EQ(DisplayDate(GetParam().Value, GetParam().NoDate), QString::fromLatin1(GetParam().Expected));
    EXPECT_EQ(FormatDisplayDate(GetParam().Value, settings, GetParam().NoDate), GetParam().Expected);
}

// 2026-03-31 plus the passes' never-finished day 100000 falls on 2300-01-14.
INSTANTIATE_TEST_SUITE_P(
    Values, DatesThatAreNoDates,
    testing::Values(NoDateCase{"ZeroInACell", 0, TNoDateText::Empty, ""},
                    NoDateCase{"ZeroAfterACaption", 0, TNoDateText::Never, "never"},
                    NoDateCase{"NegativeIsNoDateEither", -3, TNoDateText::Empty, ""},
                    NoDateCase{"FirstDayIsADate", 1, TNoDateText::Never, "31 Dec 1899"},
                    NoDateCase{"APlanDate", kEndOfMarch, TNoDateText::Empty, "31 Mar 2026"},
                    NoDateCase{"LastDayBeforeTheMarker", kDisplayDateBeyondHorizon - 1, TNoDateText::Empty,
                               "31 Dec 2199"},
                    NoDateCase{"FromTheMarkerOn", kDisplayDateBeyondHorizon, TNoDateText::Empty,
                               "not within the plan's horizon"},
                    NoDateCase{"NeverFinishedInAPass", kEndOfMarch + 100000, TNoDateText::Never,
                               "not within the plan's horizon"}),
    [](const testing::TestParamInfo<NoDateCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
