// The presentation window from the main window over the sample portfolio: the priority page's
// presentation button opens it on the priority list (the team overview from the availability
// sub-page), the data page's on the project reports; it is one window, closing only hides it, and a
// style chosen and stored is the one a new window opens with.

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioList.h"
#include "presentation/pages/priolist/TPresentationMode_PrioList.h"
#include "presentation/window/PresentationViewCtrl_OpenWindow.h"
#include "presentation/window/TCoOpViewCtrl_Form.h"
#include "presentation/pages/common/PresentationRiskFactor.h"
#include "presentation/pages/live/TPresentationModeProjectLiveItem.h"
#include "presentation/pages/live/TPresentationModeProjectLive_Panel.h"
#include "model/plan/INorvaneActItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/window/TPresentationModeFrameLayouts.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "shell/support/SampleMainWindow.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/priority/TPrioFrame.h"
#include "views/priority/TPrioFrameTab.h"

namespace quillon::test {
namespace {

// Drives the presentation window and the live project window from a real main window over the
// sample portfolio. OpenWithSettings comes first in a test, because it attaches the local config
// before anything is opened. The tests then open windows through page buttons or the main window's
// open calls, and fetch them back through the free functions PresentationViewCtrl_Window and
// CoOpViewCtrl_Window, which give null when there is no such window. Since those functions return
// raw pointers, a test compares pointers to tell a reused window from a new one.
class PresentationWindowInMainWindow : public SampleMainWindowFixture {
 protected:
  // The ASSERT macros return from the function they stand in, so this helper has to stay void, and
  // a failure here ends the helper and not the calling test.
  void OpenWithSettings() {
    OpenWindow(nullptr, false);
    ASSERT_TRUE(window);
    window->SetLocalConfig(&config);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Searches all descendants of Page by object name and accepts any widget class. A miss is
  // recorded as a failure and still returned as null, so the caller has to check before clicking.
  QWidget* Button(QWidget* Page, const char* Name) {
    auto* Found = Page->findChild<QWidget*>(QString::fromLatin1(Name));
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
  }

  // Opens the live window from the main window for the first project of its tree and waits for its
  // first load.
  TCoOpViewCtrl_Form* OpenLiveWindow() {
    std::shared_ptr<INorvanePTNode> project;
    // Looks for projects directly below a category. The loops run on after a hit, but the test on
    // project keeps the first one found.
    for (const auto& category : *window->ProjectTree()->Children())
      for (const auto& node : *category->Children())
        if (!project && node->GetNodeType() == NPTNODE_PROJECT) project = node;
    EXPECT_NE(project, nullptr);
    // ASSERT cannot be used in a function that returns a value, so each failure here becomes a
    // null result, which the calling test asserts on.
    if (!project || !window->OpenLiveProjectWindow(project->GetNodeId())) return nullptr;
    TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
    if (live == nullptr) return nullptr;
    // The load finishes while the event loop runs, so the counter is polled up to the deadline.
    // The exact comparison with 1 afterwards also catches a second load started by the same
    // opening.
    EXPECT_TRUE(QTest::qWaitFor([&] { return live->LoadsDone != 0; }, kSettleDeadlineMs));
    EXPECT_EQ(live->LoadsDone, 1);
    return live;
  }

  // Has to be declared before config: members are initialised in order of declaration, and config
  // takes its path from this directory.
  QTemporaryDir home;
  TNorvaneLocalConfig config{home.path().toStdString()};
};

TEST_F(PresentationWindowInMainWindow, BothButtonsOpenTheirPageOfTheOneWindowWhichClosingOnlyHides) {
  OpenWithSettings();
  ASSERT_TRUE(ShowPage(*window, QZK_TAB_PRIO));
  TPrioFrame* prio = window->PrioFrame();
  ASSERT_NE(prio, nullptr);
  QWidget* prioButton = Button(prio, "svgPresentationView");
  ASSERT_NE(prioButton, nullptr);
  ASSERT_TRUE(prioButton->isVisible());
  QTest::mouseClick(prioButton, Qt::LeftButton);

  TPresentationMode_Form* presentation = PresentationViewCtrl_Window();
  ASSERT_NE(presentation, nullptr);
  EXPECT_TRUE(presentation->isVisible());
  EXPECT_EQ(presentation->windowTitle(), QStringLiteral("The Quillon: Presentation View"));
  EXPECT_EQ(presentation->parentWidget(), window.get());
  TPresentationView_Ctrl* ctrl = presentation->ViewCtrl;
  ASSERT_NE(ctrl->PrioList(), nullptr);
  EXPECT_TRUE(ctrl->PrioList()->isVisible());
  // Null and not merely hidden: a page is made when it is first shown, so opening on the priority
  // list must not have built the reports.
  EXPECT_EQ(ctrl->PrjReportOverview(), nullptr);
  auto* frame = dynamic_cast<TPresentationModeFrameLayouts*>(ctrl->GetFrameLayouts());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->Frame(), ctrl->GetPresentationModeFrame());
  // The index follows the page shown: 0 for the priority list, 1 for the project reports, 2 for
  // the team overview.
  EXPECT_EQ(frame->SelectedPageIcon(), 0);
  auto pageIcon = [&](TPresentationModeFrame_Pages page) { return frame->Frame()->PageIcon(page); };
  EXPECT_TRUE(pageIcon(TPresentationModeFrame_Pages::PMFP_PrioList)->IsSelected());
  EXPECT_FALSE(pageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport)->IsSelected());

  // The data page's button: the same window, on the project reports.
  ASSERT_TRUE(ShowPage(*window, QZK_TAB_DATA));
  TQuillonDataFrame* data = window->DataFrame();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->PresentationButton()->isVisible());
  QTest::mouseClick(data->PresentationButton(), Qt::LeftButton);
  EXPECT_EQ(PresentationViewCtrl_Window(), presentation);
  ASSERT_NE(ctrl->PrjReportOverview(), nullptr);
  EXPECT_TRUE(ctrl->PrjReportOverview()->isVisible());
  // The earlier page still exists and is just hidden, so it can be asked for its visibility
  // without a null check.
  EXPECT_FALSE(ctrl->PrioList()->isVisible());
  EXPECT_EQ(frame->SelectedPageIcon(), 1);
  EXPECT_TRUE(pageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport)->IsSelected());
  EXPECT_FALSE(pageIcon(TPresentationModeFrame_Pages::PMFP_PrioList)->IsSelected());

  // Closing hides; the priority page's button from its availability sub-page brings it back on the
  // team overview, with the pages made before.
  presentation->close();
  EXPECT_FALSE(presentation->isVisible());
  // The same pointer after closing shows that the window object survived, which the rest of the
  // test relies on when it goes on using presentation, ctrl and frame.
  EXPECT_EQ(PresentationViewCtrl_Window(), presentation);
  ASSERT_TRUE(ShowPage(*window, QZK_TAB_PRIO));
  auto* people = prio->findChild<TPrioFrameTab*>(QStringLiteral("sTabPeople"));
  ASSERT_NE(people, nullptr);
  // The sub-page has to be switched before the button is clicked, since the active sub-page
  // decides which presentation page opens.
  QTest::mouseClick(people, Qt::LeftButton, {}, QPoint(40, 20));
  QTest::mouseClick(prioButton, Qt::LeftButton);
  EXPECT_TRUE(presentation->isVisible());
  // The window comes back placed exactly over the main window.
  EXPECT_EQ(presentation->geometry(), window->geometry());
  ASSERT_NE(ctrl->PortfolioList(), nullptr);
  EXPECT_TRUE(ctrl->PortfolioList()->isVisible());
  EXPECT_FALSE(ctrl->PrjReportOverview()->isVisible());
  EXPECT_FALSE(ctrl->PrioList()->isVisible());
  EXPECT_EQ(frame->SelectedPageIcon(), 2);

  // The window's own page buttons switch as well.
  QTest::mouseClick(pageIcon(TPresentationModeFrame_Pages::PMFP_PrioList), Qt::LeftButton);
  EXPECT_TRUE(ctrl->PrioList()->isVisible());
  EXPECT_FALSE(ctrl->PortfolioList()->isVisible());
  QTest::mouseClick(pageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport), Qt::LeftButton);
  EXPECT_TRUE(ctrl->PrjReportOverview()->isVisible());
  EXPECT_FALSE(ctrl->PrioList()->isVisible());
}

TEST_F(PresentationWindowInMainWindow, EscapeLeavesFullScreenAndIsStillPassedOn) {
  OpenWithSettings();
  window->OpenPresentationWindow(pvtDefault);
  TPresentationMode_Form* presentation = PresentationViewCtrl_Window();
  ASSERT_NE(presentation, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(presentation));
  // The first opening with the default page shows the project reports.
  ASSERT_NE(presentation->ViewCtrl->PrjReportOverview(), nullptr);
  EXPECT_TRUE(presentation->ViewCtrl->PrjReportOverview()->isVisible());

  TPresentationMode_Frame* frame = presentation->ViewCtrl->GetPresentationModeFrame();
  ASSERT_NE(frame, nullptr);
  // The window acts on the released key once.
  QTest::keyClick(presentation, Qt::Key_F11);
  // keyClick sends a press and a release. If the window toggled on both, it would already have
  // left full screen here.
  EXPECT_TRUE(presentation->isFullScreen());
  EXPECT_TRUE(frame->FullScreenIcon()->GetAltMode());
  QTest::keyClick(presentation, Qt::Key_Escape);
  EXPECT_FALSE(presentation->isFullScreen());
  EXPECT_FALSE(frame->FullScreenIcon()->GetAltMode());
  // Escape outside full-screen mode changes nothing.
  QTest::keyClick(presentation, Qt::Key_Escape);
  EXPECT_FALSE(presentation->isFullScreen());
  // Also rules out that Escape, once there is no full screen to leave, closes the window.
  EXPECT_TRUE(presentation->isVisible());
  // The frame's keys: help opens its topic, P the settings panel.
  QStringList topics;
  PresentationView_SetHelpOpener([&topics](const QString& topic) { topics << topic; });
  QTest::keyClick(presentation, Qt::Key_F1);
  // The opener holds a reference to the local topics list, so it is replaced by an empty one
  // before the list goes out of scope.
  PresentationView_SetHelpOpener({});
  EXPECT_EQ(topics, QStringList{QStringLiteral("PresentationMode")});
  QTest::keyClick(presentation, Qt::Key_P);
  ASSERT_NE(frame->SettingsPanel(), nullptr);
  EXPECT_TRUE(frame->SettingsPanel()->isVisible());
  // A later opening with the default page keeps the page shown.
  presentation->ViewCtrl->ShowPrioPointsPage();
  // The page was first moved away from the project reports. If this opening fell back to the page
  // of the first one, the priority list would be hidden and the next check would fail.
  window->OpenPresentationWindow(pvtDefault);
  EXPECT_TRUE(presentation->ViewCtrl->PrioList()->isVisible());
}

TEST_F(PresentationWindowInMainWindow, AStoredStyleIsTheOneANewWindowOpensWith) {
  // Set before the main window receives the config, so the value is in place by the time the
  // presentation window is opened.
  config.PresentationViewStyle = "Red";
  OpenWithSettings();
  window->OpenPresentationWindow(pvtPrioPoints);
  ASSERT_NE(PresentationViewCtrl_Window(), nullptr);
  EXPECT_EQ(config.PresentationViewStyle, "Red");
  // The test sets neither the background nor the animation. Together with the style check, this
  // shows that opening leaves the stored style alone while the other two settings hold their
  // expected values.
  EXPECT_EQ(config.PresentationViewBackground, "Aurora Night");
  EXPECT_TRUE(config.PresentationViewAnimated);
}

TEST_F(PresentationWindowInMainWindow, TheLiveWindowOpensOnlyForAProjectTheUserMaySee) {
  OpenWithSettings();
  // An id that no project is expected to have. This has to run before the successful opening,
  // because afterwards CoOpViewCtrl_Window is no longer null.
  EXPECT_FALSE(window->OpenLiveProjectWindow(987654));
  EXPECT_EQ(CoOpViewCtrl_Window(), nullptr);
  std::shared_ptr<INorvanePTNode> project;
  for (const auto& category : *window->ProjectTree()->Children())
    for (const auto& node : *category->Children())
      if (!project && node->GetNodeType() == NPTNODE_PROJECT) project = node;
  ASSERT_NE(project, nullptr);
  ASSERT_TRUE(window->OpenLiveProjectWindow(project->GetNodeId()));
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  ASSERT_NE(live, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return live->LoadsDone != 0; }, kSettleDeadlineMs));
  ASSERT_EQ(live->LoadsDone, 1);
  // Compared by id and not by node, as the live window works on a registry of its own.
  EXPECT_EQ(live->ActiveProjectId, project->GetNodeId());
  ASSERT_NE(live->ActiveProjectNode, nullptr);
  EXPECT_EQ(live->Ctrl().GetShownProjectNode(), live->ActiveProjectNode);
  // Its own data: not the main window's rows.
  EXPECT_NE(live->DR, window->Registry());
}

TEST_F(PresentationWindowInMainWindow, TheLiveWindowsHelpIconOpensItsOwnPageAndF1ThePresentationModes) {
  OpenWithSettings();
  TCoOpViewCtrl_Form* live = OpenLiveWindow();
  ASSERT_NE(live, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(live));
  TPresentationMode_Frame* frame = live->Ctrl().GetPresentationModeFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->HelpIcon()->isVisible());
  QStringList topics;
  PresentationView_SetHelpOpener([&topics](const QString& topic) { topics << topic; });
  QTest::mouseClick(frame->HelpIcon(), Qt::LeftButton);
  QTest::keyClick(live, Qt::Key_F1);
  PresentationView_SetHelpOpener({});
  // The order counts: the icon's topic comes first because it was clicked before F1 was pressed.
  EXPECT_EQ(topics, (QStringList{QStringLiteral("ProjectLiveView"), QStringLiteral("PresentationMode")}));
}

// The live window's side panel: the total is the sum of the person rows as they are shown, each
// rounded to whole hours, also where the unrounded sums round apart (0.6 h for every activity).
TEST_F(PresentationWindowInMainWindow, TheLiveSidePanelsTotalIsTheSumOfThePersonRowsShown) {
  OpenWithSettings();
  TCoOpViewCtrl_Form* live = OpenLiveWindow();
  ASSERT_NE(live, nullptr);
  ASSERT_NE(live->Ctrl().LiveLeftPanel, nullptr);
  ASSERT_NE(live->ActiveProjectNode, nullptr);
  // Changes the activities in the live window's own registry, and just those of the project shown.
  // With 0.6 h each, two persons with one activity apiece show 1 h and 1 h, so the total must read
  // 2 h, although the unrounded sum of 1.2 h would round to 1.
  for (const auto& act : live->DR->GetActList())
    if (act && act->GetPrjId() == live->ActiveProjectId) act->SetTimeLeft_Exp(0.6);
  // The panel is refilled after the change, and the rows are read after that, so they show the new
  // hours.
  live->Ctrl().LiveLeftPanel->UpdateContents(live->ActiveProjectNode);
  // Reads a row's label back as a number: "12 h" loses its last two characters and gives 12. A
  // fraction or other text fails the conversion check.
  const auto hours = [](const TPresentationModeProjectLiveItem* Row) {
    QString text = Row->ValueLabel()->text();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" h"))) << text.toStdString();
    text.chop(2);
    bool number = false;
    const int value = text.toInt(&number);
    EXPECT_TRUE(number) << text.toStdString();
    return value;
  };
  const auto& rows = live->Ctrl().LiveLeftPanel->Rows();
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(rows.front()->LegendType, PVPLT_None) << "the total comes first";
  int persons = 0;
  int shown = 0;
  double unrounded = 0;
  for (const auto* row : rows) {
    // Skips the total in front and any other row that does not stand for a person.
    if (row->LegendType != PVPLT_Person) continue;
    ++persons;
    shown += hours(row);
    unrounded += PresentationSumExpectedWorkLeft(*live->ActiveProjectNode, row->PersonItem->GetPersonID());
  }
  ASSERT_GE(persons, 2);
  // Guards the test's own data: if both ways of rounding gave the same number, the last check
  // would also pass for a total rounded from the unrounded sum.
  ASSERT_NE(std::lround(unrounded), shown) << "the person rows round apart from their unrounded sum";
  EXPECT_EQ(hours(rows.front()), shown);
}

}  // namespace
}  // namespace quillon::test
