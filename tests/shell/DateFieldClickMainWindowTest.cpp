// The calendar date fields of the pages, reached from the main window over the sample portfolio: a
// click into a field's text leaves the date as it was (the field hit-tests
// as a combo box, and a step button under the text would step the date back a day).

#include <QApplication>
#include <QDateEdit>
#include <QTest>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "settings/managedata/TQuillonSettingsManageDataFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "shell/support/SampleMainWindow.h"
#include "views/data/TQuillonDataFrame.h"

namespace quillon::test {
namespace {

struct TDateFieldCase {
    const char* Name;
    Qt::Key PageKey;  // with Ctrl
    const char* Field;  // the field's object name
    // Shows the sub-page that holds the field; the page is the current one.
    std::function<void(TQuillonMainForm& Window)> ShowSubPage;
};

class DateFieldClick : public SampleMainWindowFixture, public ::testing::WithParamInterface<TDateFieldCase> {};

TEST_P(DateFieldClick, IntoTheTextLeavesTheDate)
{
    OpenWindow();
    ASSERT_TRUE(window);
    // The sample's user is a manager; the data tools of the settings are an administrator's.
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, GetParam().PageKey);
    if (GetParam().ShowSubPage)
        GetParam().ShowSubPage(*window);
    // A page shows its fields once its own load has ended.
    QDateEdit* edit = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (auto* candidate : window->findChildren<QDateEdit*>(QString::fromLatin1(GetParam().Field)))
                if (candidate->isVisible())
                    edit = candidate;
            return edit != nullptr && !GetGlobalState(NorvaneGlobalState_LOADING);
        },
        60000))
        << "a visible field " << GetParam().Field;
    const QDate before = edit->date();
    // Into the day, the month and the year of the text, left to right.
    for (const int x : {6, edit->width() / 2, edit->width() - 8}) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(edit->date(), before) << "a click at x " << x;
    }
}

const TDateFieldCase kDateFieldCases[] = {
    {"ExploreFrom", Qt::Key_7, "AfterDateEdit",
     [](TQuillonMainForm& Window) { Window.DataFrame()->ShowTab(DataFrameTabs_Explore); }},
    {"ExploreTo", Qt::Key_7, "BeforeDateEdit",
     [](TQuillonMainForm& Window) { Window.DataFrame()->ShowTab(DataFrameTabs_Explore); }},
    {"FollowUpFrom", Qt::Key_7, "deFromDate",
     [](TQuillonMainForm& Window) { Window.DataFrame()->ShowTab(DataFrameTabs_FollowUp); }},
    {"ManageDataTimeReports", Qt::Key_8, "deTimeReportsBefore",
     [](TQuillonMainForm& Window) {
         Window.SettingsFrame()->SelectTab(TQuillonSettingsFrame::TTab::ManageData);
         Window.SettingsFrame()->ManageDataPage()->lProjectsHeaderClick(1);
     }},
    {"ReportTimeWeek", Qt::Key_2, "WeekDateEditStart", {}},
};

INSTANTIATE_TEST_SUITE_P(Fields, DateFieldClick, ::testing::ValuesIn(kDateFieldCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
