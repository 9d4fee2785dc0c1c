// The data page's Explore tab opened for the first time on a data page that has settled (shown, laid
// out and painted on Project Reports), at the window's least size and at a large one: its extra rows
// open at their least height, the filter panel closed, and the filter details, opened, show their
// buttons and titles whole inside their parents at their size hints.

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/support/PageChange.h"
#include "shell/support/SampleMainWindow.h"
#include "shell/support/TextFits.h"
#include "views/data/TQuillonDataExploreFrame.h"
#include "views/data/TQuillonDataFrame.h"

namespace quillon::test {
namespace {

struct ExploreFirstShowCase {
  const char* Name;
  bool Least;
};

void PrintTo(const ExploreFirstShowCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Empty when Widget has at least its size hint (within its least and most size), else a description.
std::string BelowSizeHint(const QWidget& Widget)
{
  const QSize wanted = Widget.sizeHint().expandedTo(Widget.minimumSize()).boundedTo(Widget.maximumSize());
  if (Widget.width() >= wanted.width() && Widget.height() >= wanted.height()) return {};
  return Widget.objectName().toStdString() + " is " + std::to_string(Widget.width()) + "x" +
         std::to_string(Widget.height()) + ", below its size hint " + std::to_string(wanted.width()) + "x" +
         std::to_string(wanted.height());
}

class ExploreFirstShow : public SampleMainWindowFixture, public ::testing::WithParamInterface<ExploreFirstShowCase> {};

TEST_P(ExploreFirstShow, OpensClosedWithWholeFilterDetails)
{
  OpenWindow();
  ASSERT_TRUE(window);
  if (GetParam().Least) window->resize(window->minimumSize());
  else window->resize(1600, 1000);
  ASSERT_TRUE(ShowPage(*window, QZK_TAB_DATA));
  TQuillonDataFrame* page = window->DataFrame();
  ASSERT_NE(page, nullptr);
  auto* tab = page->findChild<QPushButton*>(QStringLiteral("rTabExplore"));
  ASSERT_NE(tab, nullptr);
  QTest::mouseClick(tab, Qt::LeftButton);
  TQuillonDataExploreFrame* explore = page->ExploreFrame();
  ASSERT_NE(explore, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return explore->isVisible(); }, kSettleDeadlineMs));
  ASSERT_TRUE(WaitForAnimationsToEnd(*explore));

  // The extra rows at their least height beside trees with room, the filter panel closed.
  for (const TExploreSide side : {TExploreSide::Rows, TExploreSide::Columns}) {
    EXPECT_EQ(explore->ExtraRowsHeight(side), TQuillonDataExploreFrame::kExtraRowsLessHeight);
    EXPECT_GE(explore->Tree(side)->height(), 14);
  }
  QWidget* panel = explore->GlobalPanel();
  auto* arrow = panel->findChild<QPushButton*>(QStringLiteral("GlobalFilterArrow"));
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(explore->GlobalDetailsShown());
  EXPECT_EQ(arrow->text(), QStringLiteral("Show filter details"));
  EXPECT_EQ(panel->height(), explore->MinimumGlobalHeight());

  // The details opened by their arrow: every button and title shows whole.
  QTest::mouseClick(arrow, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return explore->GlobalDetailsShown(); }, kSettleDeadlineMs));
  ASSERT_TRUE(WaitForAnimationsToEnd(*explore));
  EXPECT_EQ(arrow->text(), QStringLiteral("Hide filter details"));
  QWidget* details = panel->findChild<QWidget*>(QStringLiteral("GlobalDetails"));
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->isVisible());
  // The properties' boxes scroll in a box of their own; the buttons around them do not. At the least
  // size the layout may give a button or a title less than it asks for, never less than its text.
  const auto scrolls = [details](const QWidget* Widget) {
    for (const QWidget* w = Widget->parentWidget(); w != nullptr && w != details; w = w->parentWidget())
      if (qobject_cast<const QScrollArea*>(w) != nullptr) return true;
    return false;
  };
  int buttons = 0;
  for (QAbstractButton* button : details->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || scrolls(button)) continue;
    ++buttons;
    EXPECT_EQ(OutsideParent(*button), "") << button->objectName().toStdString();
    if (!GetParam().Least) EXPECT_EQ(BelowSizeHint(*button), "");
  }
  EXPECT_GE(buttons, 5) << "the selection's four type glyphs and Clear";
  for (const char* name : {"lGlobalPropertiesTitle", "GlobalFilterArrow"}) {
    auto* widget = panel->findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_EQ(OutsideParent(*widget), "") << name;
    if (!GetParam().Least) EXPECT_EQ(BelowSizeHint(*widget), "") << name;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) EXPECT_EQ(LabelCut(*label), "") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExploreFirstShow,
                         ::testing::Values(ExploreFirstShowCase{"Least", true}, ExploreFirstShowCase{"Large", false}),
                         [](const ::testing::TestParamInfo<ExploreFirstShowCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
