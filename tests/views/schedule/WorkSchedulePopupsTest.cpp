// The rule-type picker and the clean-up frame: which types are offered and how high the picker
// grows, one answer per opening (the type or -1), the count of outdated rules and its wording, the
// delete button, the date that may not lie in the future, and the confirmation before deleting.

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "views/schedule/TQuillonWorkScheduleCleanupFrame.h"
#include "views/schedule/TQuillonWorkScheduleSelectTypeFrame.h"
#include "views/schedule/WorkScheduleDates.h"
#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

// Runs the two popups on a bare page, without the schedule page around them, and reads their
// outcome from the callbacks given to ShowDialog. The picker reports a type or -1; the clean-up
// frame reports a date or a cancel and leaves the deleting to its caller. The picker's size
// changes are animated, so the tests bring the animation to its end before they check a size or
// that the popup is gone. Rules for the clean-up come from the sample registry, and its question
// is answered by the scripted message service.
void Finish(QVariantAnimation* Animation)
{
    // Setting the time to the full duration makes Qt stop a running animation and signal its end
    // at once, so no event loop has to wait for it.
    if (Animation->state() == QAbstractAnimation::Running)
        Animation->setCurrentTime(Animation->duration());
}

struct PickerCase {
    const char* Name;
    bool Personal;
    // The number of rows visible in this list, not of all the rows the picker holds.
    int Rows;
    int FirstType;
    // The height of the whole picker once it has finished growing.
    int Height;
};

class WorkScheduleTypePicker : public ::testing::TestWithParam<PickerCase> {};

TEST_P(WorkScheduleTypePicker, OffersTheListsTypesAndGrowsToTheirHeight)
{
    const PickerCase& c = GetParam();
    QWidget page;
    page.resize(800, 700);
    // Declared after its parent page, so it is destroyed first and the page does not delete it a
    // second time.
    TQuillonWorkScheduleSelectTypeFrame picker(&page);
    // The page is shown so that the last check means something: a child of a hidden page would
    // count as invisible anyway.
    page.show();
    // Collects every answer and not just the last, so that a second one would be noticed.
    std::vector<int> answers;
    picker.ShowDialog(c.Personal, [&](int Type) { answers.push_back(Type); });
    Finish(picker.SizeAnimation());
    EXPECT_EQ(picker.size(), QSize(400, c.Height));
    std::vector<int> shown;
    for (const auto* row : picker.RuleTypeRows()) {
        // Asks whether the row is hidden within the picker, as rows belonging only to the other
        // list are.
        if (row->isVisibleTo(&picker))
            shown.push_back(int(row->WorkScheduleRuleType()));
    }
    ASSERT_EQ(int(shown.size()), c.Rows);
    EXPECT_EQ(shown.front(), c.FirstType);
    for (int type : shown)
        EXPECT_NE(type, int(TNWS_WORKFROMHOME));
    EXPECT_TRUE(picker.CancelButton()->isVisibleTo(&picker));
    QTest::mouseClick(picker.CancelButton(), Qt::LeftButton);
    picker.bCancelClick();  // a second cancel while closing answers nothing more
    // The picker is hidden only when its closing animation has ended, whereas the answer is given
    // once for the whole opening.
    Finish(picker.SizeAnimation());
    EXPECT_EQ(answers, std::vector<int>{-1});
    EXPECT_FALSE(picker.isVisible());
}

// Both heights fit the same sum of 34 per row plus 4, on top of 80: 12 * 34 + 4 = 412 and 7 * 34 +
// 4 = 242. A type added to a list changes Rows and Height together. The names become part of the
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, WorkScheduleTypePicker,
                         ::testing::Values(PickerCase{"Person", true, 12, 8, 80 + 412},
                                           PickerCase{"General", false, 7, 1, 80 + 242}),
                         [](const ::testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.Name); });

TEST(WorkScheduleTypePickerAnswer, AClickedRowAnswersItsType)
{
    QWidget page;
    page.resize(800, 700);
    TQuillonWorkScheduleSelectTypeFrame picker(&page);
    page.show();
    int answer = 0;
    picker.ShowDialog(true, [&](int Type) { answer = Type; });
    Finish(picker.SizeAnimation());
    for (auto* row : picker.RuleTypeRows()) {
        if (row->WorkScheduleRuleType() == TNWS_LEAVE_VACATION)
            QTest::mouseClick(row, Qt::LeftButton);
    }
    // Checked without finishing the closing animation: the answer comes with the click.
    EXPECT_EQ(answer, int(TNWS_LEAVE_VACATION));
}

class WorkScheduleCleanup : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages_ = std::make_shared<TScriptedMessageService>();
        TQuillonMessageService::Install(messages_);
        page_.resize(900, 700);
        // The page owns the frame as its Qt parent, so the raw pointer is not deleted here.
        frame_ = new TQuillonWorkScheduleCleanupFrame(&page_);
        page_.show();
    }
    void TearDown() override { TQuillonMessageService::Install(nullptr); }
    // Makes a general rule, as no person is given, valid from A to B.
    std::shared_ptr<INorvaneScheduleRuleItem> Rule(int Type, TDateTime A, TDateTime B)
    {
        auto rule = station_.Registry().NewScheduleRuleItem(nullptr, Type);
        rule->SetConditionDateA(A);
        rule->SetConditionDateB(B);
        return rule;
    }

    SampleDataWorkstation station_;
    std::shared_ptr<TScriptedMessageService> messages_;
    QWidget page_;
    TQuillonWorkScheduleCleanupFrame* frame_ = nullptr;
};

TEST_F(WorkScheduleCleanup, CountsTheOutdatedCandidatesWithTheRightWording)
{
    // Taken from today's year so that the expected default date holds in whatever year the test
    // runs.
    const QDate jan1(WorkScheduleQDate(Today()).year(), 1, 1);
    const TDateTime newYear = WorkScheduleDateOf(jan1);
    const auto old = Rule(int(TNWS_HOLIDAY), newYear - 10, newYear - 10);
    const auto current = Rule(int(TNWS_HOLIDAY), Today() + 10, Today() + 10);
    int cancelled = 0;
    // The frame counts among the candidates handed in here and does not look into the registry for
    // more. The first callback receives the deletion date, the second a cancel.
    frame_->ShowDialog(QStringLiteral("General Work Schedule"), {old, current}, [](TDateTime) {}, [&] { ++cancelled; });
    EXPECT_EQ(frame_->DateEdit()->date(), jan1);
    EXPECT_EQ(frame_->EntryCountLabel()->text(), QStringLiteral("1 entry"));
    EXPECT_TRUE(frame_->DeleteButton()->isEnabled());
    EXPECT_EQ(frame_->UserLabel()->text(), QStringLiteral("for General Work Schedule"));

    // The old rule lies on 22 December of last year, ten days before New Year. It is outdated
    // against this 1 January but not against the one a year earlier, so the count drops to 0 and
    // there is nothing to delete.
    frame_->DateEdit()->setDate(jan1.addYears(-1));
    EXPECT_EQ(frame_->EntryCountLabel()->text(), QStringLiteral("0 entries"));
    EXPECT_FALSE(frame_->DeleteButton()->isEnabled());

    frame_->bCancelClick();
    EXPECT_EQ(cancelled, 1);
}

TEST_F(WorkScheduleCleanup, AFutureDateIsPutBackToToday)
{
    frame_->ShowDialog(QStringLiteral("x"), {}, [](TDateTime) {}, [] {});
    // One day beyond the limit; the frame corrects it while setDate is still running, so the next
    // line already sees today.
    frame_->DateEdit()->setDate(WorkScheduleQDate(Today() + 1));
    EXPECT_EQ(frame_->DateEdit()->date(), WorkScheduleQDate(Today()));
}

TEST_F(WorkScheduleCleanup, DeletesOnlyAfterTheUserConfirmed)
{
    // 400 days is more than a year, so the rule lies before the proposed 1 January on any day the
    // test runs.
    const auto old = Rule(int(TNWS_FREEDAY), Today() - 400, Today() - 400);
    std::vector<TDateTime> deleted;
    frame_->ShowDialog(QStringLiteral("x"), {old}, [&](TDateTime D) { deleted.push_back(D); }, [] {});
    messages_->Answer(TQuillonMessageButton::No);
    frame_->bDeleteClick();
    // After a No the frame keeps its candidates and its date, which lets the second click below
    // ask again.
    EXPECT_TRUE(deleted.empty());
    ASSERT_EQ(messages_->Shown().size(), 1U);
    EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("Are you sure you want to permanently delete schedule entries?"));
    messages_->Answer(TQuillonMessageButton::Yes);
    frame_->bDeleteClick();
    ASSERT_EQ(deleted.size(), 1U);
    // The callback gets the date shown in the editor, not the rules; the caller decides by that
    // date what to delete.
    EXPECT_EQ(deleted[0], WorkScheduleDateOf(frame_->DateEdit()->date()));
}

}  // namespace
}  // namespace quillon::test
