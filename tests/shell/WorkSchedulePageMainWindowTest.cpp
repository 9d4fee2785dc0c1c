// The work-schedule page in the main window over the sample portfolio: Ctrl+3 opens it, a rule
// edited on the page is saved when the user switches tabs (the leave check), and the saved rule is
// in the database. Dates typed into a rule's date fields land where they were typed. Hours typed
// into a one-line row stay whole beside the save button that the typing brings up.

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "shell/TMainTabSelect.h"
#include "shell/support/SampleMainWindow.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/schedule/WorkScheduleDates.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon::test {
namespace {

using WorkSchedulePageInMainWindow = SampleMainWindowFixture;

TEST_F(WorkSchedulePageInMainWindow, CtrlThreeOpensThePageAndLeavingItSavesAnEditedRule)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_3);
    TWorkScheduleFrame* page = window->WorkScheduleFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    ASSERT_NE(page->RuleList(), nullptr);
    page->ShowGeneralSchedule();
    const auto& rows = page->RuleList()->PopulationElements();
    ASSERT_FALSE(rows.empty());
    const auto rule = rows.front()->RuleItem();
    const int32_t id = rule->GetScheduleRuleId();
    rule->SetComment("Changed on the page");
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    bool changed = false;
    EXPECT_FALSE(page->IsItOkToLeave(changed));

    ShowPage(*window, QZK_TAB_LUMIO, PageChangeBy::Click);
    EXPECT_FALSE(rule->GetIsUpdated()) << "the main window saved on leaving";
    EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RECALC));
    EXPECT_TRUE(page->IsItOkToLeave(changed));
    ASSERT_TRUE(window->Registry()->UpdateFromStorage(false));
    const auto read = window->Registry()->GetScheduleRuleItem(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetComment(), "Changed on the page");
    SetGlobalState(NorvaneGlobalState_RECALC, false);
}

// The "General" entry of the people column switches to the general rules by its caption as well
// as by its icon.
TEST_F(WorkSchedulePageInMainWindow, TheGeneralCaptionShowsTheGeneralRulesAsItsIconDoes)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_3);
    TWorkScheduleFrame* page = window->WorkScheduleFrame();
    ASSERT_NE(page, nullptr);
    auto* caption = page->findChild<QLabel*>(QStringLiteral("BaseScheduleLabel"));
    auto* icon = page->findChild<TNorvanePathIcon*>(QStringLiteral("BaseScheduleIcon"));
    auto* marker = page->findChild<QWidget*>(QStringLiteral("BaseScheduleFrame"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(marker, nullptr);
    // The people column shows its "General" entry once the page has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption->isVisible() && icon->isVisible(); }, 10000));
    int32_t personId = 0;
    for (const auto& person : window->Registry()->GetPersonsList())
        if (person && !person->GetIsDeleted() && personId == 0) personId = person->GetPersonID();
    ASSERT_GT(personId, 0);
    for (QWidget* target : {static_cast<QWidget*>(caption), static_cast<QWidget*>(icon)}) {
        page->SelectPerson(personId);
        ASSERT_EQ(page->RuleList()->PopulatedPersonId(), personId);
        ASSERT_FALSE(marker->isVisible()) << target->objectName().toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        EXPECT_EQ(page->RuleList()->PopulatedPersonId(), 0) << target->objectName().toStdString();
        EXPECT_TRUE(marker->isVisible()) << target->objectName().toStdString();
    }
}

// Types Date into the date field as a user does: all of the field selected, the date in the
// field's own format, then Tab.
void TypeDate(QDateEdit& Edit, const QDate& Date)
{
    QTest::mouseClick(&Edit, Qt::LeftButton, {}, QPoint(6, Edit.height() / 2));
    QTest::keySequence(&Edit, QKeySequence::SelectAll);
    QTest::keyClicks(&Edit, Date.toString(Edit.displayFormat()));
    QTest::keyClick(&Edit, Qt::Key_Tab);
    QApplication::processEvents();
}

TEST_F(WorkSchedulePageInMainWindow, TypedDatesOfARuleLandWhereTheyWereTyped)
{
    OpenWindow();
    ASSERT_TRUE(window);
    // The sample's user is a manager; other persons' schedules are changed by an administrator.
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, Qt::Key_3);
    TWorkScheduleFrame* page = window->WorkScheduleFrame();
    ASSERT_NE(page, nullptr);
    // A rule with a from-date and a to-date (a vacation) of somebody.
    TQuillon_WorkScheduleElement* row = nullptr;
    for (const auto& person : window->Registry()->GetPersonsList()) {
        if (person == nullptr || person->GetIsDeleted())
            continue;
        page->SelectPerson(person->GetPersonID());
        for (auto* candidate : page->RuleList()->PopulationElements())
            if (!candidate->NoEdit() && candidate->RuleItem()->GetRuleType() == 12 &&
                candidate->DateEditA()->isVisibleTo(page) && candidate->DateEditB()->isVisibleTo(page) &&
                candidate->DateEditA()->date() < candidate->DateEditB()->date() &&
                candidate->DateEditA()->date().year() == candidate->DateEditB()->date().year())
                row = candidate;
        if (row != nullptr)
            break;
    }
    ASSERT_NE(row, nullptr) << "the sample has a vacation within one year";
    const auto rule = row->RuleItem();
    const QDate from = row->DateEditA()->date();
    ASSERT_EQ(WorkScheduleShownDate(rule->GetConditionDateA()), from);
    // Another day of the to-date's month, not before the from-date.
    const QDate oldTo = row->DateEditB()->date();
    const QDate to(oldTo.year(), oldTo.month(), oldTo.day() == 28 ? 27 : 28);
    ASSERT_LT(from, to);
    TypeDate(*row->DateEditB(), to);
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateB()), to) << "the to-date changed";
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateA()), from) << "the from-date stayed";
    // The first of the from-date's month (or the second), still before the to-date.
    const QDate laterFrom(from.year(), from.month(), from.day() == 1 ? 2 : 1);
    TypeDate(*row->DateEditA(), laterFrom);
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateA()), laterFrom);
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateB()), to);
    EXPECT_EQ(row->DateEditA()->date(), laterFrom);
    EXPECT_EQ(row->DateEditB()->date(), to);

    // The arrow still opens the calendar, and the click into the text moved no date.
    QDateEdit* edit = row->DateEditB();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->calendarWidget()->isVisible(); }, 30000));
    QTest::keyClick(edit->calendarWidget(), Qt::Key_Escape);
    EXPECT_EQ(edit->date(), to);
}

// A rule type whose row carries hours on its first line, after the dates, at the window's least
// size or a large one.
struct THoursRowCase {
    const char* Name;
    int32_t RuleType;
    bool Least;
};

// Whether Field can be brought into the rule list's view as a user scrolls to it: whole, or as
// much of it as the view is wide.
bool ReachableInTheList(QScrollArea& List, QWidget& Field)
{
    const QPoint centre = Field.mapTo(List.widget(), QPoint(Field.width() / 2, Field.height() / 2));
    const int viewWidth = List.viewport()->width();
    List.ensureVisible(centre.x(), centre.y(), std::min(Field.width() / 2 + 4, viewWidth / 2), Field.height() / 2 + 4);
    QApplication::processEvents();
    const QRect shown(Field.mapTo(List.viewport(), QPoint(0, 0)), Field.size());
    const QRect visible = shown.intersected(List.viewport()->rect());
    return visible.height() == Field.height() && visible.width() >= std::min(Field.width(), viewWidth - 8);
}

class HoursTypedIntoAOneLineRow : public SampleMainWindowFixture,
                                  public ::testing::WithParamInterface<THoursRowCase> {};

TEST_P(HoursTypedIntoAOneLineRow, StayWholeBesideTheSaveButton)
{
    OpenWindow();
    ASSERT_TRUE(window);
    window->resize(GetParam().Least ? window->minimumSize() : QSize(1600, 1000));
    QApplication::processEvents();
    const auto me = GetCurrentUser();
    ASSERT_NE(me, nullptr);
    const auto rule = window->Registry()->NewScheduleRuleItem(me, GetParam().RuleType);
    ASSERT_NE(rule, nullptr);
    rule->SetName("Tandläkare");
    rule->SetConditionDateA(std::floor(Now()) + 3);
    rule->SetConditionDateB(std::floor(Now()) + 7);
    rule->SetEffect(2);
    ASSERT_TRUE(window->Registry()->SaveToStorageBlocking());
    PressPageKey(*window, Qt::Key_3);
    TWorkScheduleFrame* page = window->WorkScheduleFrame();
    ASSERT_NE(page, nullptr);
    page->SelectPerson(me->GetPersonID());
    TQuillon_WorkScheduleElement* row = nullptr;
    for (auto* candidate : page->RuleList()->PopulationElements())
        if (candidate->RuleItem()->GetScheduleRuleId() == rule->GetScheduleRuleId())
            row = candidate;
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->RowHeight(), kWorkScheduleRowCollapsed);

    auto* list = page->findChild<QScrollArea*>(QStringLiteral("RuleListScrollBox"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ReachableInTheList(*list, *row->DateEditB())) << "the to-date";
    EXPECT_TRUE(ReachableInTheList(*list, *row->EffectEdit())) << "the hours";
    // Hours as the session writes them (5,25 under a decimal comma), then Tab.
    QLineEdit* hours = row->EffectEdit();
    QTest::mouseClick(hours, Qt::LeftButton);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
    QTest::keyClicks(QApplication::focusWidget(),
                     QString::fromStdString(FormatFloat(5.25, 2, DigitGrouping::None, *GetFormatSettings())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(rule->GetEffect(), 5.25F);
    ASSERT_EQ(row->CurrentButtonRole(), TQuillon_WorkScheduleElement::ButtonRole::Save);
    ASSERT_TRUE(row->ActionButton()->isVisible());
    EXPECT_EQ(row->RowHeight(), kWorkScheduleRowCollapsed) << "the row is still one line";

    const QRect button = row->ActionButton()->geometry();
    const QLabel* unit = row->EffectUnitLabel();
    const int unitTextRight = unit->x() + unit->fontMetrics().horizontalAdvance(unit->text());
    EXPECT_LT(hours->geometry().right(), button.left()) << "the hours edit ends before the button";
    EXPECT_LT(unitTextRight, button.left()) << "the unit \"" << unit->text().toStdString() << "\" ends before the button";
    EXPECT_GT(unit->x(), hours->geometry().right());
    // The joining word before the hours is still whole.
    const QLabel* joining = row->EffectLabel();
    EXPECT_GE(joining->width(), joining->fontMetrics().horizontalAdvance(joining->text()));
    EXPECT_LT(joining->geometry().right(), hours->x());
    EXPECT_GT(joining->x(), row->DateEditB()->geometry().right());

    // Opened to its second line, the button keeps off the comment field.
    row->AnimateHeightTo(kWorkScheduleRowExpanded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->RowHeight() == kWorkScheduleRowExpanded; }, 10000));
    QApplication::processEvents();
    EXPECT_FALSE(row->ActionButton()->geometry().intersects(row->CommentEdit()->geometry()))
        << "the button covers the comment field";
    EXPECT_TRUE(ReachableInTheList(*list, *row->CommentEdit())) << "the comment";
}

INSTANTIATE_TEST_SUITE_P(OnThePage, HoursTypedIntoAOneLineRow,
                         ::testing::Values(THoursRowCase{"PartDay", 16, false}, THoursRowCase{"Overtime", 17, false},
                                           THoursRowCase{"PartDayLeast", 16, true},
                                           THoursRowCase{"OvertimeLeast", 17, true}),
                         [](const ::testing::TestParamInfo<THoursRowCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test




