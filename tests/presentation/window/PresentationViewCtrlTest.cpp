// The presentation window's controller over the sample portfolio: the first opening's pages, the
// exclusive page switches, the two overlay pages, the render time before a measured frame, the
// cached planned work, and the stored style and background names.

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/pages/availability/TPresentationModeShowAvailability.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioList.h"
#include "presentation/pages/priolist/TPresentationMode_PrioList.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "widgets/PlatformQuirks.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "presentation/window/PresentationViewCtrl_OpenWindow.h"

namespace quillon::test {
namespace {

using PresentationViewCtrl = PresentationWindowFixture;

std::shared_ptr<INorvanePTNode> FirstProject(const SampleDataWorkstation& Sample) {
  for (const auto& category : *Sample.Tree()->Children())
    if (auto* projects = category->Children())
      for (const auto& project : *projects)
        if (project->GetNodeType() == NPTNODE_PROJECT) return project;
  return nullptr;
}

TEST_F(PresentationViewCtrl, TheFirstOpeningShowsTheProjectReportsAndALaterDefaultKeepsThePage) {
  EXPECT_TRUE(Open(pvtDefault));
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->geometry(), owner->geometry());
  ASSERT_NE(Ctrl().PrjReportOverview(), nullptr);
  EXPECT_TRUE(Ctrl().PrjReportOverview()->isVisible());
  EXPECT_EQ(Ctrl().GetShaderRendertime(), 20);
  EXPECT_TRUE(Ctrl().GetGPUAvailable());

  EXPECT_FALSE(Open(pvtTeamOverview));
  EXPECT_FALSE(Open(pvtDefault));
  ASSERT_NE(Ctrl().PortfolioList(), nullptr);
  EXPECT_TRUE(Ctrl().PortfolioList()->isVisible());
  EXPECT_FALSE(Ctrl().PrjReportOverview()->isVisible());
}

// Each switch shows its page and hides the two others that exist.
TEST_F(PresentationViewCtrl, TheThreePagesExcludeEachOther) {
  Open(pvtPrioPoints);
  Open(pvtPrjReports);
  Open(pvtTeamOverview);
  struct Step {
    TPresentationViewTab Page;
    bool Prio, Reports, Portfolio;
  };
  for (const Step& step : {Step{pvtPrjReports, false, true, false}, Step{pvtTeamOverview, false, false, true},
                           Step{pvtPrioPoints, true, false, false}, Step{pvtTeamOverview, false, false, true},
                           Step{pvtPrjReports, false, true, false}}) {
    Open(step.Page);
    EXPECT_EQ(Ctrl().PrioList()->isVisible(), step.Prio) << int(step.Page);
    EXPECT_EQ(Ctrl().PrjReportOverview()->isVisible(), step.Reports) << int(step.Page);
    EXPECT_EQ(Ctrl().PortfolioList()->isVisible(), step.Portfolio) << int(step.Page);
    // A list page shown again has its own width, not the width the other list page left.
    if (step.Prio) {
      EXPECT_EQ(Ctrl().GetFrameLayouts()->LayoutLeft()->width(), TPresentationMode_PrioList::kListWidth);
    }
    if (step.Portfolio) {
      EXPECT_EQ(Ctrl().GetFrameLayouts()->LayoutLeft()->width(), TPresentationMode_PortfolioList::kListWidth);
    }
  }
  // The project reports are rebuilt on every switch: a single report shown is left for the overview.
  auto* reports = Ctrl().PrjReportOverview();
  ASSERT_FALSE(reports->PrjReportList().empty());
  const auto first = reports->PrjReportList().front();  // the page relists while it shows it
  reports->ShowSingleReport(first);
  ASSERT_TRUE(reports->IsSingleReport());
  Open(pvtTeamOverview);
  Open(pvtPrjReports);
  EXPECT_FALSE(reports->IsSingleReport());
}

TEST_F(PresentationViewCtrl, TheProjectAndTheAvailabilityPagesExcludeEachOther) {
  Open(pvtPrioPoints);
  TPresentationView_Ctrl& ctrl = Ctrl();
  // Asking to hide a page that was never made makes none.
  ctrl.ShowAvailability(false);
  EXPECT_EQ(ctrl.ShowAvailabilityFrame(), nullptr);
  ctrl.ProjectZoomToAll();
  ctrl.HighlightProjectInAvailabilityPlot(3);
  EXPECT_FALSE(ctrl.IsProjectAnimationRunning());
  ctrl.SetAnimationEndCallback([] {});

  const auto project = FirstProject(*sample);
  ASSERT_NE(project, nullptr);
  ctrl.ShowProject(project);
  ASSERT_NE(ctrl.ShowProjectFrame(), nullptr);
  EXPECT_TRUE(ctrl.ShowProjectFrame()->isVisible());
  EXPECT_EQ(ctrl.GetShownProjectNode(), project);

  ctrl.ShowAvailability(true);
  ASSERT_NE(ctrl.ShowAvailabilityFrame(), nullptr);
  EXPECT_TRUE(ctrl.ShowAvailabilityFrame()->isVisible());
  EXPECT_FALSE(ctrl.ShowProjectFrame()->isVisible());
  EXPECT_EQ(ctrl.GetShownProjectNode(), nullptr);
  ctrl.HighlightProjectInAvailabilityPlot(project->GetNodeId());
  EXPECT_EQ(ctrl.ShowAvailabilityFrame()->HighlightPrjId(), project->GetNodeId());

  // A project hides the availability; no project hides the project page and keeps it.
  auto* page = ctrl.ShowProjectFrame();
  ctrl.ShowProject(project);
  EXPECT_FALSE(ctrl.ShowAvailabilityFrame()->isVisible());
  ctrl.ShowProject(nullptr);
  EXPECT_FALSE(page->isVisible());
  ctrl.ShowProject(project);
  EXPECT_EQ(ctrl.ShowProjectFrame(), page);

  // The animation-end callback reaches the project page once it exists: the fit re-lays the
  // drawing out, and the callback runs when that has ended.
  int ends = 0;
  ctrl.SetAnimationEndCallback([&ends] { ++ends; });
  ctrl.ProjectZoomToAll();
  EXPECT_TRUE(ctrl.IsProjectAnimationRunning());
  EXPECT_EQ(ends, 0);
  page->FinishAnimation();
  EXPECT_FALSE(ctrl.IsProjectAnimationRunning());
  EXPECT_EQ(ends, 1);
}

TEST_F(PresentationViewCtrl, ThePlannedWorkIsReadOnceUntilAReloadIsAskedFor) {
  Open(pvtPrioPoints);
  const TNorvaneTimeDataReferenceArray first = Ctrl().GetFutureArray(false);
  const auto future = sample->Registry().GetFutureData();
  TNorvaneTimeDataReferenceArray stored;
  ASSERT_TRUE(future->GetReferenceArray(0, stored));
  EXPECT_EQ(first.size(), stored.size());

  // One more planned entry in the database.
  auto entries = future->GetNewEntryList();
  const auto person = sample->Registry().GetPersonsList().front();
  const auto act = sample->Registry().GetActList().front();
  auto entry = future->GetNewEntry(person->GetPersonID(), act->GetActId(), 0, Today() + 3);
  entry->SetTime(2);
  entry->SetPrjId(act->GetPrjId());
  entries->push_back(entry);
  ASSERT_TRUE(future->SaveEntries(entries, false));

  EXPECT_EQ(Ctrl().GetFutureArray(false).size(), first.size());
  EXPECT_EQ(&Ctrl().GetFutureArray(false), &Ctrl().GetFutureArray(false));
  EXPECT_EQ(Ctrl().GetFutureArray(true).size(), first.size() + 1);
}

TEST_F(PresentationViewCtrl, TheFramesTextSizeKeysScaleEveryPage) {
  Open(pvtPrioPoints);
  TNorvanePresentationStyle& style = *Ctrl().GetPresentationStyle();
  ASSERT_FLOAT_EQ(style.TextScale(), 1.0f);
  QTest::keyClick(Window(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(style.TextScale(), 1.0f);
  QTest::keyClick(Window(), Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(Window(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_LT(style.TextScale(), 1.0f);
  QTest::keyClick(Window(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(style.TextScale(), 1.0f);
}

// Only with "-yesvulkan" does a resize start the re-layout timer, and a maximised window is not
// nudged by it.
TEST_F(PresentationViewCtrl, ResizesRelayOutOnlyWithTheVulkanSwitch) {
  Open(pvtPrioPoints);
  const TGraphicsSwitches before = GraphicsSwitches();
  TPresentationMode_Form& window = *Window();
  window.resize(900, 700);
  EXPECT_FALSE(window.ResizeTimer->isActive());
  SetGraphicsSwitches({.RasterSwitch = false, .VulkanSwitch = true});
  window.resize(920, 700);
  EXPECT_TRUE(window.ResizeTimer->isActive());
  window.ResizeTimerTimer();
  EXPECT_FALSE(window.ResizeTimer->isActive());
  EXPECT_EQ(window.width(), 920);
  window.showMaximized();
  const QSize maximised = window.size();
  window.ResizeTimerTimer();
  EXPECT_EQ(window.size(), maximised);
  SetGraphicsSwitches(before);
}

struct StoredNames {
  const char* Name;
  std::string Style;
  std::string Background;
  std::string StyleAfter;
  std::string BackgroundAfter;
  bool AnimatedAfter;
  // Curve art shows as a still picture; a shader (or the built-in one for an unknown name) runs.
  bool StillPicture;
};

class PresentationStoredNames : public PresentationWindowFixture, public ::testing::WithParamInterface<StoredNames> {};

TEST_P(PresentationStoredNames, AreReadAsTheWindowOpens) {
  const StoredNames& names = GetParam();
  config->PresentationViewStyle = names.Style;
  config->PresentationViewBackground = names.Background;
  config->PresentationViewAnimated = false;
  Open(pvtPrioPoints);
  EXPECT_EQ(config->PresentationViewStyle, names.StyleAfter);
  EXPECT_EQ(config->PresentationViewBackground, names.BackgroundAfter);
  EXPECT_EQ(config->PresentationViewAnimated, names.AnimatedAfter);
  ASSERT_NE(Ctrl().GetShaderBackground(), nullptr);
  EXPECT_EQ(Ctrl().GetShaderBackground()->IsShowingImage(), names.StillPicture);
  if (names.StillPicture) {
    EXPECT_FALSE(Ctrl().GetShaderBackground()->StillImage().isNull());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentationStoredNames,
    ::testing::Values(StoredNames{"NothingStoredGivesGreenAndAnimatedAurora", "", "", "Green", "Aurora Night", true, false},
                      StoredNames{"AKnownStyleStays", "Red", "Aurora Night", "Red", "Aurora Night", false, false},
                      StoredNames{"AnUnknownStyleIsCleared", "Purple", "Nexus", "", "Nexus", false, true},
                      StoredNames{"AnUnknownBackgroundStays", "Dark", "Gone", "Dark", "Gone", false, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The stored picture is read off the main thread under the settings panel's bounds (9000 pixels
// wide: more than the window once took, no more than the panel takes): the window opens at once,
// the picture shows when decoded, and a later redraw of the background (a new window size) draws
// the picture again, not the curve art.
TEST_F(PresentationViewCtrl, AStoredPictureShowsOnceReadAndStays) {
  QTemporaryDir Folder;
  const QString Good = Folder.filePath(QStringLiteral("good.png"));
  QImage Picture(9000, 8, QImage::Format_RGB32);
  Picture.fill(Qt::darkCyan);
  ASSERT_TRUE(Picture.save(Good, "PNG"));
  config->PresentationViewBackground = "Image File";
  config->PresentationViewImageFile = Good.toStdString();
  Open(pvtPrioPoints);
  TNorvaneShaderBackground* Background = Ctrl().GetShaderBackground();
  ASSERT_NE(Background, nullptr);
  const auto showsPicture = [&] {
    const QImage& Still = Background->StillImage();
    return Background->IsShowingImage() && Background->CurveArt().IsPictureMode() && !Still.isNull() &&
           Still.pixelColor(Still.width() / 2, Still.height() / 2) == QColor(Qt::darkCyan);
  };
  EXPECT_TRUE(QTest::qWaitFor(showsPicture, 20000));
  EXPECT_EQ(Background->CurveArt().PictureFile(), Good);
  const QSize Before = Background->StillImage().size();
  Window()->resize(Window()->width() - 60, Window()->height() - 40);
  EXPECT_TRUE(QTest::qWaitFor([&] { return showsPicture() && Background->StillImage().size() != Before; }, 20000));
}

}  // namespace
}  // namespace quillon::test
