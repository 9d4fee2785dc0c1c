// The pages at the window's least size and at a large one, reached as a user reaches them (Ctrl+digit
// and the page's tab buttons): their captions, titles and date fields show their whole text inside
// their parents, whatever room the page leaves them.

#include <QAbstractAnimation>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/support/SampleMainWindow.h"
#include "shell/support/TextFits.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/priority/TPrioFrame.h"
#include "views/resources/TLumioFrame.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/time/TTimeFrame.h"

namespace quillon::test {
namespace {

struct PageTextsCase {
  const char* Name;
  Qt::Key PageKey;
  QWidget* (*Page)(const TQuillonMainForm&);
  // The page's tab button (or tab) to click first, or null.
  const char* TabButton;
  // Labels and date fields, by object name, whose text must show whole.
  std::vector<const char*> Widgets;
  bool Least;
  // A button on the page to click after the tab button (to open details), or null.
  const char* ThenButton = nullptr;
};

// Names the case in a failure message.
void PrintTo(const PageTextsCase& Case, std::ostream* Out) { *Out << Case.Name; }

QWidget* HomePage(const TQuillonMainForm& Window) { return Window.HomeFrame(); }
QWidget* DataPage(const TQuillonMainForm& Window) { return Window.DataFrame(); }
QWidget* PrioPage(const TQuillonMainForm& Window) { return Window.PrioFrame(); }
QWidget* TimePage(const TQuillonMainForm& Window) { return Window.TimeFrame(); }
QWidget* WorkSchedulePage(const TQuillonMainForm& Window) { return Window.WorkScheduleFrame(); }
QWidget* ResourcePage(const TQuillonMainForm& Window) { return Window.LumioFrame(); }
QWidget* SettingsPage(const TQuillonMainForm& Window) { return Window.SettingsFrame(); }

class PageTextsAtSize : public SampleMainWindowFixture, public ::testing::WithParamInterface<PageTextsCase> {};

TEST_P(PageTextsAtSize, ShowWholeInsideTheirParents)
{
  const PageTextsCase& c = GetParam();
  OpenWindow();
  ASSERT_TRUE(window);
  window->resize(c.Least ? window->minimumSize() : QSize(1600, 1000));
  PressPageKey(*window, c.PageKey);
  QWidget* page = c.Page(*window);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isVisible());
  if (c.TabButton != nullptr) {
    auto* tab = page->findChild<QWidget*>(QLatin1String(c.TabButton));
    ASSERT_NE(tab, nullptr) << c.TabButton;
    QTest::mouseClick(tab, Qt::LeftButton);
  }
  if (c.ThenButton != nullptr) {
    auto* button = page->findChild<QPushButton*>(QLatin1String(c.ThenButton));
    ASSERT_NE(button, nullptr) << c.ThenButton;
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, kSettleDeadlineMs)) << c.ThenButton;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  ASSERT_TRUE(WaitForLoadEnd());
  // The page's animations (a panel's height or width) come to rest; a glow that pulses while a signal
  // is set loops on.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const QAbstractAnimation* animation : page->findChildren<QAbstractAnimation*>())
          if (animation->state() == QAbstractAnimation::Running && animation->loopCount() == 1)
            return false;
        return true;
      },
      kSettleDeadlineMs));
  // What is cut, of the named widgets shown; the layouts the last animation step asked for may still
  // be on their way, so the test waits for nothing to be cut before it asserts.
  const auto cuts = [&] {
    std::string found;
    for (const char* name : c.Widgets) {
      const auto widgets = page->findChildren<QWidget*>(QLatin1String(name));
      if (widgets.isEmpty())
        found += std::string(name) + " is missing; ";
      for (QWidget* widget : widgets) {
        if (!widget->isVisible())
          continue;
        std::string cut;
        if (auto* label = qobject_cast<QLabel*>(widget))
          cut += LabelCut(*label);
        if (auto* edit = qobject_cast<QDateTimeEdit*>(widget))
          cut += DateEditCut(*edit);
        cut += OutsideParent(*widget);
        if (!cut.empty())
          found += std::string(name) + ": " + cut + "; ";
      }
    }
    return found;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return cuts().empty(); }, kSettleDeadlineMs)) << cuts();
}

const std::vector<const char*> kExploreTexts{"AfterDateEdit",   "BeforeDateEdit",     "lPeriodTo",
                                             "lRowsAdditional", "lColumnsAdditional", "lRowsTitle",
                                             "lColumnsTitle"};

const std::vector<const char*> kExploreDetailsTexts{"lGlobalPropertiesTitle"};

const std::vector<const char*> kFollowUpTexts{"deFromDate",           "lListTitle",        "lBotttomSumTitle",
                                              "lBottomEntryCountTitle", "lBottomEntryCount", "lBottomReportCountTitle",
                                              "lBottomReportCountVal"};

// The panels' titles and the notes' heading.
const std::vector<const char*> kHomeTexts{"lAttentionTitle", "lProjectsTitle", "lNotesHeader"};

// The heading and the two sub-page tabs' captions.
const std::vector<const char*> kTimeTexts{"Text_Title", "lTabCaption"};

INSTANTIATE_TEST_SUITE_P(
    Pages, PageTextsAtSize,
    ::testing::Values(PageTextsCase{"HomeLeast", Qt::Key_1, HomePage, nullptr, kHomeTexts, true},
                      PageTextsCase{"HomeLarge", Qt::Key_1, HomePage, nullptr, kHomeTexts, false},
                      PageTextsCase{"ExploreLeast", Qt::Key_7, DataPage, "rTabExplore", kExploreTexts, true},
                      PageTextsCase{"ExploreLarge", Qt::Key_7, DataPage, "rTabExplore", kExploreTexts, false},
                      PageTextsCase{"ExploreDetailsLeast", Qt::Key_7, DataPage, "rTabExplore", kExploreDetailsTexts,
                                    true, "GlobalFilterArrow"},
                      PageTextsCase{"ExploreDetailsLarge", Qt::Key_7, DataPage, "rTabExplore", kExploreDetailsTexts,
                                    false, "GlobalFilterArrow"},
                      PageTextsCase{"FollowUpLeast", Qt::Key_7, DataPage, "rFollowUp", kFollowUpTexts, true},
                      PageTextsCase{"FollowUpLarge", Qt::Key_7, DataPage, "rFollowUp", kFollowUpTexts, false},
                      PageTextsCase{"PriorityLeast", Qt::Key_6, PrioPage, nullptr, {"Text_Title"}, true},
                      PageTextsCase{"PriorityLarge", Qt::Key_6, PrioPage, nullptr, {"Text_Title"}, false},
                      PageTextsCase{"TimeLeast", Qt::Key_2, TimePage, "rTabReportTime", kTimeTexts, true},
                      PageTextsCase{"TimeLarge", Qt::Key_2, TimePage, "rTabReportTime", kTimeTexts, false},
                      PageTextsCase{"ActivityStatusLeast", Qt::Key_2, TimePage, "rTabActivityReport", kTimeTexts, true},
                      PageTextsCase{"ActivityStatusLarge", Qt::Key_2, TimePage, "rTabActivityReport", kTimeTexts, false},
                      PageTextsCase{"WorkScheduleLeast", Qt::Key_3, WorkSchedulePage, nullptr, {"Text_Title"}, true},
                      PageTextsCase{"WorkScheduleLarge", Qt::Key_3, WorkSchedulePage, nullptr, {"Text_Title"}, false},
                      PageTextsCase{"ResourcesLeast", Qt::Key_5, ResourcePage, nullptr, {"Text_Title"}, true},
                      PageTextsCase{"ResourcesLarge", Qt::Key_5, ResourcePage, nullptr, {"Text_Title"}, false},
                      PageTextsCase{"SettingsLeast", Qt::Key_8, SettingsPage, nullptr, {"Text_Header"}, true},
                      PageTextsCase{"SettingsLarge", Qt::Key_8, SettingsPage, nullptr, {"Text_Header"}, false}),
    [](const ::testing::TestParamInfo<PageTextsCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
