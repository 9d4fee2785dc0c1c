// Dates shown to people: labels and date edits write the same short-date text, from the format
// settings, whatever the locale's own default would be.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>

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

INSTANTIATE_TEST_SUITE_P(Patterns, DisplayDateText,
                         testing::Values(DisplayDateCase{"Iso", "yyyy-MM-dd", "2026-03-31"},
                                         DisplayDateCase{"British", "dd/MM/yyyy", "31/03/2026"},
                                         DisplayDateCase{"American", "M/d/yy", "3/31/26"},
                                         DisplayDateCase{"WithMonthName", "d MMM yyyy", "31 Mar 2026"}),
                         [](const testing::TestParamInfo<DisplayDateCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
