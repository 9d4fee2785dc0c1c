// The small widgets of time reporting: the labelled edit box, the time-text help, the activity
// picker and the day picker.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <string>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/time/entries/TNorvaneEditR.h"
#include "views/time/TQuillonChangeDayPanel.h"
#include "views/time/TQuillonFindActivityDialogFrame.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_TextToTimeHelper.h"
#include "views/time/support/TimeTestSupport.h"

namespace quillon {
namespace {

struct HelpCase {
  const char* Name;
  const char* Text;
  const char* Result;
  // True when the result lies outside the accepted range; the hint then names the value that will
  // be used instead.
  bool Red;
  const char* Hint;
  // Whether the help shows itself after the text is entered. This does not follow from Red: both
  // red cases below stay closed.
  bool Opens;
};

class TimeTextHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(TimeTextHelp, ShowsTheResultItsColourAndWhenItOpens)
{
  const HelpCase& c = GetParam();
  QWidget host;
  host.resize(600, 400);
  // A child widget counts as visible only when its parent is shown, so without this the isVisible
  // check would be false in every case.
  host.show();
  // The host is the parent and deletes the helper when it goes out of scope.
  auto* help = new TQuillon_TextToTimeHelper(&host);
  help->EnterText(QString::fromUtf8(c.Text));
  EXPECT_EQ(help->ResultText(), QString::fromUtf8(c.Result));
  // The colour is written as alpha, red, green, blue: an opaque dark red. The comparison covers
  // both directions, so a valid result must not have this colour.
  EXPECT_EQ(help->ResultColor() == QColor::fromRgba(0xFF800000u), c.Red);
  EXPECT_EQ(help->ResultHint(), QString::fromUtf8(c.Hint));
  EXPECT_EQ(help->isVisible(), c.Opens);
}

// 2:45 is 2 + 45/60 = 2.75. An invalid result is still shown as calculated, -1.00 or 1000.00, and
// only the hint tells of the replacement by zero or 999. The help opens for a longer text such as
// a clock span, and for a word it does not know, as in "2 x", where the rest still gives 2.00.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeTextHelp,
    ::testing::Values(
        HelpCase{"ClockTime", "2:45", "2.75", false, "This is what your text is evaluated to, as decimal hours.", false},
        HelpCase{"Empty", "", "0.00", false, "This is what your text is evaluated to, as decimal hours.", false},
        HelpCase{"Negative", "1 - 2", "-1.00", true, "The resulting value is invalid and will be replaced with zero.", false},
        HelpCase{"TooMany", "1000", "1000.00", true, "The resulting value is invalid and will be replaced with 999.", false},
        HelpCase{"LongTextOpens", "8:00-12:00", "4.00", false, "This is what your text is evaluated to, as decimal hours.", true},
        HelpCase{"UnknownWordOpens", "2 x", "2.00", false, "This is what your text is evaluated to, as decimal hours.", true}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.Name); });

// The box shows a label while it has no focus and its line edit while it has. The label carries
// the prompt at half opacity as long as the text is empty, and the typed text at full opacity
// afterwards.
TEST(NorvaneEditBox, ShowsItsPromptAtHalfOpacityAndATypedTextInFull)
{
  QWidget host;
  auto* other = new QLineEdit(&host);  // first in the tab order: it takes the focus on activation
  other->move(0, 40);
  auto* box = new TNorvaneEdit(&host);
  box->resize(120, 22);
  box->SetTextPrompt(QStringLiteral("Write here"));
  host.show();
  host.activateWindow();
  // Focus changes reach a widget only in the active window, so going on without one would make the
  // focus checks below meaningless.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  EXPECT_DOUBLE_EQ(box->LabelOpacity(), 0.5);
  EXPECT_EQ(box->LabelText(), QStringLiteral("Write here"));
  EXPECT_FALSE(box->EditShown());
  box->SetFocus();
  EXPECT_TRUE(box->EditShown());
  QTest::keyClicks(box->Edit(), QStringLiteral("abc"));
  // Focus has to go to another widget for the box to switch back from its edit to its label.
  other->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(box->EditShown());
  EXPECT_EQ(box->LabelText(), QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(box->LabelOpacity(), 1.0);
}

// Fixture for the picker tests: SetUp fills one list of names from the project tree, and each test
// hands it to ShowDialog together with the activity to preselect.
class FindActivity : public test::TimeFixture {
 protected:
  void SetUp() override
  {
    test::TimeFixture::SetUp();
    TQuillon_ReportTimeEntriesPopulation::AddActStringsToList(names_, std::static_pointer_cast<INorvanePTNode>(station_.Tree()),
                                                              {1, 2, 3, 4, 5}, {});
    host_.resize(800, 600);
    picker_ = new TQuillonFindActivityDialogFrame(&host_);
    host_.show();
  }
  // The picker gets the address of this list, not a copy in the call. Being declared before host_,
  // the list is destroyed after the host and the picker in it.
  TQuillon_ActStringList names_;
  QWidget host_;
  TQuillonFindActivityDialogFrame* picker_ = nullptr;
};

TEST_F(FindActivity, NamesCarryTheirPathAndASearchInCapitalsFindsThemAnywhere)
{
  ASSERT_FALSE(names_.empty());
  // rfind with position 0 tests for a prefix: each name begins with the activity itself, followed
  // by " / " and its path.
  const auto wire = std::find_if(names_.begin(), names_.end(),
                                 [](const auto& R) { return R.Name.rfind("Wireframes / ", 0) == 0; });
  ASSERT_NE(wire, names_.end());
  // The last argument is the id of the activity to preselect; 0 asks for none.
  picker_->ShowDialog(nullptr, &names_, {}, 0);
  EXPECT_EQ(picker_->List()->count(), int(names_.size())) << "an empty search shows all";
  QTest::keyClicks(picker_->SearchEdit(), QStringLiteral("WIREFR"));
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_GE(picker_->List()->count(), 1);
  for (int i = 0; i < picker_->List()->count(); ++i)
    EXPECT_TRUE(picker_->List()->item(i)->text().toLower().contains(QStringLiteral("wirefr")));
  // The first match is selected after each search, so Enter can be pressed without using the
  // arrows.
  EXPECT_EQ(picker_->List()->currentRow(), 0);
}

TEST_F(FindActivity, ArrowsStopAtTheEndsAndEnterChoosesTheSelectedActivity)
{
  std::shared_ptr<INorvanePTNode> chosen;
  picker_->ChangeNode = [&](const std::shared_ptr<INorvanePTNode>& Node, QObject*) { chosen = Node; };
  picker_->ShowDialog(nullptr, &names_, {}, 0);
  // A short search that leaves several rows. At least two are needed to tell stopping at an end
  // from not moving at all.
  QTest::keyClicks(picker_->SearchEdit(), QStringLiteral("e"));
  const int count = picker_->List()->count();
  ASSERT_GE(count, 2);
  // The keys are sent to the search box, which has to pass the arrows on to the list. The
  // selection is already on row 0, so Up must leave it there and not wrap to the last row.
  QTest::keyClick(picker_->SearchEdit(), Qt::Key_Up);
  EXPECT_EQ(picker_->List()->currentRow(), 0);
  // Three presses more than there are rows, so the selection would wrap round or run out if it did
  // not stop at the last one.
  for (int i = 0; i < count + 3; ++i) QTest::keyClick(picker_->SearchEdit(), Qt::Key_Down);
  EXPECT_EQ(picker_->List()->currentRow(), count - 1);
  // Read before Return, because choosing closes the picker.
  const QString expected = picker_->List()->currentItem()->text();
  QTest::keyClick(picker_->SearchEdit(), Qt::Key_Return);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(expected.startsWith(QString::fromStdString(GetNodeDisplayName(chosen.get()))));
  EXPECT_FALSE(picker_->isVisible());
}

TEST_F(FindActivity, OkWithoutAMatchChangesNothingAndLeavesThePickerOpen)
{
  bool called = false;
  picker_->ChangeNode = [&](const std::shared_ptr<INorvanePTNode>&, QObject*) { called = true; };
  picker_->ShowDialog(nullptr, &names_, {}, 0);
  QTest::keyClicks(picker_->SearchEdit(), QStringLiteral("no such activity anywhere"));
  EXPECT_EQ(picker_->List()->count(), 0);
  // With no row selected there is nothing to report, so the callback stays silent and the picker
  // remains open for another search.
  picker_->OKClick();
  EXPECT_FALSE(called);
  EXPECT_TRUE(picker_->isVisible());
}

TEST_F(FindActivity, ThePreselectedActivityIsSelected)
{
  const auto act = ActItem("Wireframes");
  // The id goes in as the last argument. The list is not filtered by it; the matching row becomes
  // the current one.
  picker_->ShowDialog(nullptr, &names_, {}, act->GetActId());
  ASSERT_NE(picker_->List()->currentItem(), nullptr);
  EXPECT_TRUE(picker_->List()->currentItem()->text().startsWith(QStringLiteral("Wireframes / ")));
}

TEST(ChangeDayPanel, TheEntrysOwnDayClosesWithoutAReportAndAnotherDayIsReported)
{
  QWidget host;
  host.resize(400, 400);
  auto* panel = new TQuillonChangeDayPanel(&host);
  host.show();
  int calls = 0;
  TDateTime reported = 0;
  // The first date is the entry's day, the second the start of the week. ChooseDay counts from
  // that start, so 2 is 9 + 2 = 11 March, the entry's own day.
  panel->SetDay(EncodeDate(2026, 3, 11), EncodeDate(2026, 3, 9));
  panel->ShowDialog(nullptr, [&](QObject*, TDateTime Date) {
    ++calls;
    reported = Date;
  });
  panel->ChooseDay(2);  // Wednesday, the entry's day
  EXPECT_EQ(calls, 0);
  // Shown again because choosing the entry's own day closed the panel, even though nothing was
  // reported.
  panel->ShowDialog(nullptr, [&](QObject*, TDateTime Date) {
    ++calls;
    reported = Date;
  });
  // 9 + 4 = 13 March, a Friday. As it differs from the entry's day it is reported, once.
  panel->ChooseDay(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported, EncodeDate(2026, 3, 13));
  // The reported day becomes the panel's original date, the one later choices are compared with.
  EXPECT_EQ(panel->OriginalDate(), EncodeDate(2026, 3, 13));
}

TEST(ChangeDayPanel, WithSundayWeeksTheSundayBarComesFirstWithItsColourAndNoTurn)
{
  TQuillonChangeDayPanel panel;
  // The second date is now Sunday 8 March, which makes Sunday index 0 and Monday index 1. Colour
  // and turn must follow the weekday and not the position of the bar.
  panel.SetDay(EncodeDate(2026, 3, 11), EncodeDate(2026, 3, 8));
  EXPECT_EQ(panel.DayDate(0), EncodeDate(2026, 3, 8));
  EXPECT_DOUBLE_EQ(panel.DayRotation(0), 0);
  EXPECT_EQ(panel.DayColor(0), 0xFFC33A5Bu);
  EXPECT_DOUBLE_EQ(panel.DayRotation(1), -90) << "Monday points up";
}

}  // namespace
}  // namespace quillon
