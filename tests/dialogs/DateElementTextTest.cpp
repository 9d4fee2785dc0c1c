// Every date edit of the object dialogs writes its date as the rest of the program does: the short
// date of the format settings, not the locale's own default, and a click into it leaves the date.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>
#include <QTest>

#include "core/FormatSettings.h"
#include "dialogs/framework/TNorvaneObjectDialogDateDropDownElement.h"
#include "widgets/DisplayDate.h"

namespace quillon::test {
namespace {

struct DateElementCase {
  const char* Name;
  const char* Pattern;
  const char* Expected;
};

class DateElementText : public testing::TestWithParam<DateElementCase> {
 protected:
  ~DateElementText() override { ResetFormatSettings(); }
};

TEST_P(DateElementText, ShowsTheShortDateOfTheFormatSettings) {
  FormatSettings settings;
  settings.shortDateFormat = GetParam().Pattern;
  SetFormatSettings(settings);
  TNorvaneObjectDialogDateDropDownElement element(nullptr);
  element.DateEdit->setDate(QDate(2026, 1, 30));
  EXPECT_EQ(element.DateEdit->text(), QString::fromLatin1(GetParam().Expected));
  const TDateTime day = static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 30)));
  EXPECT_EQ(element.DateEdit->text(), DisplayDate(day)) << "a label would show the same date differently";
}

INSTANTIATE_TEST_SUITE_P(Patterns, DateElementText,
                         testing::Values(DateElementCase{"Iso", "yyyy-MM-dd", "2026-01-30"},
                                         DateElementCase{"German", "dd.MM.yyyy", "30.01.2026"},
                                         DateElementCase{"MonthName", "d MMM yyyy", "30 Jan 2026"}),
                         [](const testing::TestParamInfo<DateElementCase>& info) { return std::string(info.param.Name); });

// A click into the text of the element's calendar field puts the caret there; the date stays.
TEST(DateElementClick, IntoTheTextLeavesTheDate) {
  TNorvaneObjectDialogDateDropDownElement element(nullptr);
  element.resize(320, 48);
  element.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&element));
  QDateEdit* edit = element.DateEdit;
  edit->setDate(QDate(2026, 3, 18));
  for (const int x : {6, edit->width() / 2, edit->width() - 8}) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    EXPECT_EQ(edit->date(), QDate(2026, 3, 18)) << "a click at x " << x;
  }
}

}  // namespace
}  // namespace quillon::test
