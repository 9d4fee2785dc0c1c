// The activity's estimate editor with real widgets: every way of changing the pair (typed text,
// wheel, arrow keys, range bar, the "T" command) passes one clamping that follows the status, the
// texts show hours as the user reads them, and the row changes only when the dialog applies.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/activity/TNorvaneActivityDialogTimeEstimateEditElement.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "model/plan/TNorvaneActItem.h"
#include "widgets/TNorvane_TimeRangeTrackBar.h"
#include "support/SessionLocale.h"

namespace quillon {
namespace {

using test::TypeAndConfirm;

using TElement = TNorvaneActivityDialogTimeEstimateEditElement;

// Leaves P3 untouched, so the one test that cares about it sets its own value and can see whether
// Apply disturbs it.
std::shared_ptr<INorvaneActItem> MakeAct(TNorvaneActStatus status, double p1, double p2) {
  std::shared_ptr<INorvaneActItem> act = TNorvaneActItem::CreateDummy();
  act->SetStatus(status);
  act->SetTimeEst_P1(p1);
  act->SetTimeEst_P2(p2);
  return act;
}

// The event goes straight to the edit with sendEvent, so it needs neither focus nor a running
// event loop, and the new text can be read as soon as this returns. Only the vertical angle is
// filled in. In Qt's units 120 is one notch of a common mouse wheel, positive for turning it away
// from the user.
void Wheel(QLineEdit* edit, int delta) {
  QWheelEvent event(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(edit, &event);
}

enum class TField { Min, P70 };

// P1 and P2 are the activity's starting estimate. Field and Typed say what is entered where, and
// the last two are the texts expected in both edits, because confirming one edit can also move the
// other.
struct TTypingCase {
  const char* Name;
  TNorvaneActStatus Status;
  double P1;
  double P2;
  TField Field;
  const char* Typed;
  const char* MinText;
  const char* P70Text;
};

class TimeEstimateTypingTest : public ::testing::TestWithParam<TTypingCase> {};

// The activity is handed over as a temporary, since the test reads only the edits and nothing is
// applied. TInfo strings are plain Latin-1 literals, hence the conversion on both sides of the
// comparison.
TEST_P(TimeEstimateTypingTest, TypedTextIsClampedAndWrittenBack) {
  const TTypingCase& c = GetParam();
  TElement element(nullptr, MakeAct(c.Status, c.P1, c.P2), nullptr, true);
  TypeAndConfirm(c.Field == TField::Min ? element.eMin : element.eP70, QString::fromLatin1(c.Typed));
  EXPECT_EQ(element.eMin->text(), QString::fromLatin1(c.MinText));
  EXPECT_EQ(element.eP70->text(), QString::fromLatin1(c.P70Text));
}

// The 70 % value is held at least one hour above the minimum: with a minimum of 12, a typed 0
// becomes 13. The minimum stops at 998 so that 999 is left for its partner. A pair typed into one
// edit fills both, and "1d:1w" gives 8 and 40, so a day counts 8 hours and a week 40. An entry of
// 0.04 shows as "0.0", which keeps it apart from a true zero. Text that cannot be parsed stays on
// screen and leaves the other edit alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeEstimateTypingTest,
    ::testing::Values(
        TTypingCase{"P70ZeroWithMinZeroBecomesOne", ACTSTATUS_NORMAL, 0, 4, TField::P70, "0", "0", "1"},
        TTypingCase{"P70ZeroWithMinTwelveBecomesThirteen", ACTSTATUS_NORMAL, 12, 20, TField::P70, "0", "12", "13"},
        TTypingCase{"P70AboveRangeBecomes999", ACTSTATUS_NORMAL, 8, 16, TField::P70, "1500", "8", "999"},
        TTypingCase{"Min999Becomes998AndPushesP70", ACTSTATUS_NORMAL, 8, 16, TField::Min, "999", "998", "999"},
        TTypingCase{"NegativeMinBecomesZero", ACTSTATUS_NORMAL, 8, 16, TField::Min, "-5", "0", "16"},
        TTypingCase{"PairTypedIntoMin", ACTSTATUS_NORMAL, 8, 16, TField::Min, "1d:1w", "8", "40"},
        TTypingCase{"CompletedStaysZero", ACTSTATUS_COMPLETED, 0, 0, TField::P70, "20", "0", "0"},
        TTypingCase{"CompletedWithRiskKeepsMinZero", ACTSTATUS_COMPLEBUTRISK, 0, 5, TField::Min, "3", "0", "5"},
        TTypingCase{"CompletedWithRiskKeepsP70AtLeastOne", ACTSTATUS_COMPLEBUTRISK, 0, 5, TField::P70, "0", "0", "1"},
        TTypingCase{"HalfHourShowsOneDecimal", ACTSTATUS_NORMAL, 0, 4, TField::Min, "0.5", "0.5", "4"},
        TTypingCase{"TinyValueShowsZeroWithOneDecimal", ACTSTATUS_NORMAL, 0, 4, TField::Min, "0.04", "0.0", "4"},
        TTypingCase{"FractionAboveOneShowsRounded", ACTSTATUS_NORMAL, 0, 40, TField::Min, "12.6", "13", "40"},
        TTypingCase{"InvalidTextIsLeftAsTyped", ACTSTATUS_NORMAL, 8, 16, TField::P70, "12x", "8", "12x"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TimeEstimateEditTest, RowChangesOnlyOnApplyAndKeepsTheUnroundedValue) {
  auto act = MakeAct(ACTSTATUS_NORMAL, 8, 16);
  // The dialog has no edit for P3. The value is set here to prove that Apply writes the pair and
  // leaves P3 at 24.
  act->SetTimeEst_P3(24);
  TElement element(nullptr, act, nullptr, true);
  // On screen this entry reads "13", as the typing cases show, but the element has to keep the
  // 12.6 behind it.
  TypeAndConfirm(element.eMin, QStringLiteral("12.6"));
  TypeAndConfirm(element.eP70, QStringLiteral("30"));
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P1(), 8);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 16);
  element.Apply();
  // The tolerance leaves room for a value held in single precision, which misses 12.6 by less than
  // 1e-6. The whole numbers below are exact in either precision.
  EXPECT_NEAR(act->GetTimeEst_P1(), 12.6, 1e-5);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 30);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P3(), 24);

  // The row is changed behind the element's back. Restore has to read the row again and drop the
  // 12.6 and 30 that the element still holds.
  act->SetTimeEst_P1(2);
  act->SetTimeEst_P2(3);
  element.Restore();
  EXPECT_EQ(element.eMin->text(), QStringLiteral("2"));
  EXPECT_EQ(element.eP70->text(), QStringLiteral("3"));
}

TEST(TimeEstimateEditTest, TextTypedButNotConfirmedIsReadByApply) {
  auto act = MakeAct(ACTSTATUS_NORMAL, 8, 16);
  TElement element(nullptr, act, nullptr, true);
  element.eP70->setText(QStringLiteral("3d"));  // no Return, no focus change before OK
  element.Apply();
  // Three days of 8 hours make 24. Apply has to parse the pending text itself, because no
  // confirming signal has been sent for it.
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 24);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P1(), 8);
}

// The lambda reads a local variable by reference, so the test can switch the status at will while
// the row keeps its own. That is the situation of a user who has picked another status but not yet
// applied it.
TEST(TimeEstimateEditTest, ClampingFollowsTheStatusSourceNotTheRow) {
  auto act = MakeAct(ACTSTATUS_NORMAL, 8, 16);
  TNorvaneActStatus chosen = ACTSTATUS_NORMAL;
  TElement element(nullptr, act, nullptr, true);
  element.StatusSource = [&chosen] { return chosen; };
  // The element is not told about the change, so the clamping is asked for explicitly after each
  // switch.
  chosen = ACTSTATUS_COMPLETED;
  element.VerifyAndUpdateEstimate();
  EXPECT_EQ(element.eMin->text(), QStringLiteral("0"));
  EXPECT_EQ(element.eP70->text(), QStringLiteral("0"));
  chosen = ACTSTATUS_NORMAL;
  element.VerifyAndUpdateEstimate();
  // The earlier 16 does not come back. The completed status has overwritten the pair with 0 and 0,
  // and the normal rule then lifts the 70 % value to the minimum plus one.
  EXPECT_EQ(element.eP70->text(), QStringLiteral("1"));
  EXPECT_EQ(act->GetStatus(), ACTSTATUS_NORMAL);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 16);
}

// Expected holds the text after each notch, so its length also decides how many notches are sent.
struct TWheelCase {
  const char* Name;
  double Start;
  std::vector<const char*> Expected;
};

class TimeEstimateWheelTest : public ::testing::TestWithParam<TWheelCase> {};

// Below 40 a notch adds one hour, and from 40 it goes to the next even number. From 100 on, a
// value that is a multiple of five moves by five, while others continue over even numbers until
// they meet one: 101 passes 102, 104, 106 and 108 to 110, then jumps to 115. A fraction first goes
// to a whole hour, so 1.5 becomes 2.
TEST_P(TimeEstimateWheelTest, WheelUpSnapsToEvenAndFiveHourSteps) {
  const TWheelCase& c = GetParam();
  TElement element(nullptr, MakeAct(ACTSTATUS_NORMAL, 0, c.Start), nullptr, true);
  std::vector<QString> seen;
  for (size_t i = 0; i < c.Expected.size(); ++i) {
    Wheel(element.eP70, 120);
    seen.push_back(element.eP70->text());
  }
  std::vector<QString> expected;
  for (const char* e : c.Expected) expected.push_back(QString::fromLatin1(e));
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeEstimateWheelTest,
                         ::testing::Values(TWheelCase{"From38", 38, {"39", "40", "42", "44"}},
                                           TWheelCase{"From98", 98, {"100", "105", "110"}},
                                           TWheelCase{"From101", 101, {"102", "104", "106", "108", "110", "115"}},
                                           TWheelCase{"FromAFraction", 1.5, {"2", "3"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TimeEstimateEditTest, WheelDownAndArrowKeysStepTheirOwnEdit) {
  TElement element(nullptr, MakeAct(ACTSTATUS_NORMAL, 10, 44), nullptr, true);
  Wheel(element.eP70, -120);
  EXPECT_EQ(element.eP70->text(), QStringLiteral("42"));
  QTest::keyClick(element.eMin, Qt::Key_Up);
  EXPECT_EQ(element.eMin->text(), QStringLiteral("11"));
  EXPECT_EQ(element.eP70->text(), QStringLiteral("42"));
  QTest::keyClick(element.eMin, Qt::Key_Down);
  QTest::keyClick(element.eMin, Qt::Key_Down);
  EXPECT_EQ(element.eMin->text(), QStringLiteral("9"));
  // Stepping the minimum past the 70 % value pushes it along.
  for (int i = 0; i < 35; ++i) QTest::keyClick(element.eMin, Qt::Key_Up);
  // The 35 key presses start at 9: 31 single steps reach 40, and the remaining 4 steps of two
  // hours reach 48. The 70 % value was overtaken at 42 and ends one hour above the minimum.
  EXPECT_EQ(element.eMin->text(), QStringLiteral("48"));
  EXPECT_EQ(element.eP70->text(), QStringLiteral("49"));
}

struct TTranslationCase {
  const char* Name;
  double P1;
  double P2;
  const char* MinText;
  const char* P70Text;
};

class TimeEstimateTranslationTest : public ::testing::TestWithParam<TTranslationCase> {};

// Both labels share one unit. In the case of 60 and 100 the minimum is shown as 1.5 weeks although
// 60 hours alone lies below the limit of 80. Values divide by 8 for days and 40 for weeks with one
// decimal, so 30 hours give 3.75 and show as 3.8.
TEST_P(TimeEstimateTranslationTest, DaysBelowEightyHoursWeeksFromThere) {
  const TTranslationCase& c = GetParam();
  TElement element(nullptr, MakeAct(ACTSTATUS_NORMAL, c.P1, c.P2), nullptr, true);
  element.EnableDayWeekTranslation(true);
  EXPECT_EQ(element.lMinScaled->text(), QString::fromLatin1(c.MinText));
  EXPECT_EQ(element.lP70Scaled->text(), QString::fromLatin1(c.P70Text));
  // The element is not shown in this test, so isVisible would be false in any case. isHidden tells
  // whether the label itself was hidden. It stays unhidden even when its text is empty.
  EXPECT_FALSE(element.lMinScaled->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeEstimateTranslationTest,
                         ::testing::Values(TTranslationCase{"WholeDays", 16, 24, "= 2 d", "= 3 d"},
                                           TTranslationCase{"PartDays", 20, 30, "= 2.5 d", "= 3.8 d"},
                                           TTranslationCase{"Weeks", 60, 100, "= 1.5 w", "= 2.5 w"},
                                           TTranslationCase{"BelowTenHours", 0.5, 9.5, "", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TimeEstimateEditTest, TranslationsAreHiddenUnlessSwitchedOn) {
  TElement element(nullptr, MakeAct(ACTSTATUS_NORMAL, 16, 24), nullptr, true);
  EXPECT_TRUE(element.lMinScaled->isHidden());
  EXPECT_TRUE(element.lP70Scaled->isHidden());
}

// The letter is accepted in either case. A single number sets the minimum and leaves the 70 %
// value at 16. Text without a readable time and commands with another letter are reported as not
// handled.
TEST(TimeEstimateEditTest, EstimateCommandSetsBothValuesUnlessReadOnly) {
  TElement element(nullptr, MakeAct(ACTSTATUS_NORMAL, 1, 2), nullptr, true);
  EXPECT_TRUE(element.HandleCommand(QStringLiteral("T 8:16")));
  EXPECT_EQ(element.eMin->text(), QStringLiteral("8"));
  EXPECT_EQ(element.eP70->text(), QStringLiteral("16"));
  EXPECT_TRUE(element.HandleCommand(QStringLiteral("t 12")));
  EXPECT_EQ(element.eMin->text(), QStringLiteral("12"));
  EXPECT_EQ(element.eP70->text(), QStringLiteral("16"));
  EXPECT_FALSE(element.HandleCommand(QStringLiteral("T soon")));
  EXPECT_FALSE(element.HandleCommand(QStringLiteral("N 8")));

  // The last constructor argument makes the element read-only. The command is then refused and the
  // edit keeps its text.
  TElement readOnly(nullptr, MakeAct(ACTSTATUS_NORMAL, 1, 2), nullptr, false);
  EXPECT_FALSE(readOnly.HandleCommand(QStringLiteral("T 8:16")));
  EXPECT_EQ(readOnly.eMin->text(), QStringLiteral("1"));
  EXPECT_FALSE(readOnly.eMin->isEnabled());
}

TEST(TimeEstimateEditTest, RangeBarFollowsTheValuesAndMovesThem) {
  TElement element(nullptr, MakeAct(ACTSTATUS_NORMAL, 8, 16), nullptr, true);
  EXPECT_FLOAT_EQ(element.RangeTrackBar->LowValue(), 8);
  EXPECT_FLOAT_EQ(element.RangeTrackBar->HighValue(), 16);
  element.RangeTrackBar->SetHighValue(30.5f);
  element.RangeTrackBar->SetLowValue(4.4f);
  // The handler is called directly, so the test needs no mouse drag. It takes both ends from the
  // bar and rounds them to whole hours: 4.4 gives 4 and 30.5 gives 30.
  element.TrackBarChangeHandler();
  EXPECT_EQ(element.eMin->text(), QStringLiteral("4"));
  EXPECT_EQ(element.eP70->text(), QStringLiteral("30"));  // half to even
  // The stored value is the rounded one too, so a later Apply would not write the bar's 30.5.
  EXPECT_FLOAT_EQ(element.NewP70Time, 30);
}

// With no activity, typing and applying have to pass without touching a row. The other edit stays
// empty, so no clamped value is written into it.
TEST(TimeEstimateEditTest, WithoutActivityNothingIsShownOrWritten) {
  TElement element(nullptr, nullptr, nullptr, true);
  TypeAndConfirm(element.eMin, QStringLiteral("5"));
  element.Apply();
  EXPECT_EQ(element.eP70->text(), QString());
}

}  // namespace
}  // namespace quillon
