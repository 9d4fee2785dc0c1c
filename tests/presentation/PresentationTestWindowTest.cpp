// The presentation test window over a real registry (SQLite) with one reported project: keys reach
// the tool frame, the text scale follows them, a chosen colour style is the style of the next
// window, and a report's icon shows the report with its project drawn beside it until Escape.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/Clock.h"
#include "model/reference/NorvaneCategory.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/support/RegistryTestWorkstation.h"
#include <QToolButton>

#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"
#include "presentation/selector/TNorvanePresentationStyleSelector.h"
#include "presentation/selector/TNorvanePresentationStyleSelectorCheckBox.h"
#include "support/PresentationTestWindow.h"

namespace quillon {
namespace {

// Drives a whole presentation window by simulated keys and mouse clicks and checks what its frame,
// overview and drawing report afterwards. The fixture builds the registry, one project with three
// activities, one report on it and a settings store in a temporary folder. Each test then opens
// its own window over that shared registry and settings, so a second window in the same test sees
// what the first one left behind. Key clicks go to the application's focus widget, which is why a
// window has to be shown, activated and focused before input is sent.
const TDateTime kWindowToday = EncodeDate(2025, 3, 12);

class PresentationTestWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A TDateTime counts days, so adding 0.5 sets the clock to noon of the chosen day. It is set
    // before the registry is built, so the report dated kWindowToday below falls on the clock's
    // current day however late the test runs.
    SetClock(std::make_shared<FixedClock>(kWindowToday + 0.5));
    Database = std::make_unique<test::RegistryDatabase>(db::Dialect::SQLite);
    Station = std::make_unique<test::RegistryTestWorkstation>(Database->Params(),
                                                              test::RegistryTestWorkstation::TSchema::Create);
    ASSERT_TRUE(Station->Registry->UpdateFromStorage(false));
    auto& R = *Station->Registry;
    const auto Author = R.NewPersonsItem("RP");
    Project = R.NewProjectsItem(Author);
    Project->SetPrjName("Alpha");
    Project->SetCategory(R.NewCategoryItem("Products")->GetCategoryId());
    Project->SetPrjStatus(TNorvaneProjectStatus::PRJSTATUS_ACTIVE);
    const auto WorkType = R.GetWorkTypeItem(1);
    for (const char* Name : {"Design", "Build", "Test"}) {
      auto Act = R.NewActItem(Project, Name, Author, WorkType, nullptr);
      // Spreads the activities along the x axis by their ids: ids 1, 2 and 3 would give 150, 300
      // and 450, so no two share a position.
      Act->SetPositionX(Act->GetActId() * 150.0);
    }
    auto Report = R.NewProjectReportItem(Author, Project, kWindowToday);
    Report->SetPriority(1);
    Report->SetPriorityLow(1);
    Report->SetPrjStatus(static_cast<int>(TNorvaneProjectStatus::PRJSTATUS_ACTIVE));
    Settings = std::make_unique<TNorvaneLocalConfig>(Home.path().toStdString());
    ASSERT_TRUE(Settings->Load().Ok);
  }
  // The clock is global to the process; without this reset the fixed day would leak into tests
  // that run later.
  void TearDown() override { SetClock(nullptr); }

  std::unique_ptr<test::PresentationTestWindow> Open() {
    auto Window = std::make_unique<test::PresentationTestWindow>(Station->Registry, *Settings);
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Window->GetPresentationModeFrame()->setFocus();
    return Window;
  }

  // Members are destroyed in reverse order, so the station goes before the database whose
  // parameters it was built from, and the settings before their folder.
  std::unique_ptr<test::RegistryDatabase> Database;
  std::unique_ptr<test::RegistryTestWorkstation> Station;
  std::shared_ptr<INorvaneProjectsItem> Project;
  QTemporaryDir Home;
  std::unique_ptr<TNorvaneLocalConfig> Settings;
};

TEST_F(PresentationTestWindowTest, KeysReachTheFrameAndScaleTheText) {
  auto Window = Open();
  QWidget* Focused = QApplication::focusWidget();
  ASSERT_NE(Focused, nullptr);
  QTest::keyClick(Focused, Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(Focused, Qt::Key_Plus, Qt::ControlModifier);
  // Each Ctrl+Plus divides the scale by 0.9, so two presses give 1 / 0.81, about 1.2346.
  EXPECT_NEAR(Window->GetPresentationStyle()->TextScale(), 1 / (0.9 * 0.9), 1e-5);
  QTest::keyClick(Focused, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(Window->GetPresentationStyle()->TextScale(), 1);
  QTest::keyClick(Focused, Qt::Key_P);
  ASSERT_NE(Window->GetPresentationModeFrame()->SettingsPanel(), nullptr);
  EXPECT_TRUE(Window->GetPresentationModeFrame()->SettingsPanel()->isVisible());
}

// The inner block destroys the first window before the settings file is read again, so the second
// window can only know the choice through what was saved.
TEST_F(PresentationTestWindowTest, TheChosenStyleIsTheNextWindowsStyle) {
  {
    auto Window = Open();
    EXPECT_EQ(Window->OpenedStyle(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
    auto* Panel = Window->GetPresentationModeFrame()->SettingsPanel();
    ASSERT_NE(Panel, nullptr);
    for (auto* Box : Panel->StyleBoxes()) {
      if (Box->Text() == "Green") QTest::mouseClick(Box, Qt::LeftButton);
    }
    for (auto* Box : Panel->BackgroundBoxes()) {
      if (Box->Text() == "Nexus") QTest::mouseClick(Box, Qt::LeftButton);
    }
    QTest::mouseClick(Panel->CloseIcon(), Qt::LeftButton);
  }
  // Loading into a fresh object proves the choice reached the disk, not just the settings in
  // memory.
  TNorvaneLocalConfig Reread(Home.path().toStdString());
  ASSERT_TRUE(Reread.Load().Ok);
  *Settings = Reread;
  auto Again = Open();
  EXPECT_EQ(Again->OpenedStyle(), "Green");
  EXPECT_TRUE(Again->GetShaderBackground()->IsShowingImage());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
  for (auto* Box : Again->GetPresentationModeFrame()->SettingsPanel()->StyleBoxes()) {
    // Checks both directions: Green is ticked and every other style box is clear.
    EXPECT_EQ(Box->Checked(), Box->Text() == "Green") << Box->Text().toStdString();
  }
}

TEST_F(PresentationTestWindowTest, AReportShowsWithItsProjectUntilEscape) {
  auto Window = Open();
  TPresentationMode_PrjReportOverview* Overview = Window->Overview();
  ASSERT_EQ(Overview->PrjReportList().size(), 1u);
  TPresentationMode_PrjReportOverviewHeaderElement* Header = nullptr;
  for (QWidget* Row : Overview->Rows()) {
    // The cast yields null for rows of other types, so only a header row is kept; the single
    // report asserted above makes the choice unambiguous.
    if (auto* Found = qobject_cast<TPresentationMode_PrjReportOverviewHeaderElement*>(Row)) Header = Found;
  }
  ASSERT_NE(Header, nullptr);
  EXPECT_EQ(Header->ProjectNameText(), "Alpha");
  QTest::mouseClick(Header->ReportIcon(), Qt::LeftButton);
  EXPECT_TRUE(Overview->IsSingleReport());
  ASSERT_NE(Window->Drawing(), nullptr);
  // One element for each activity made in SetUp: Design, Build and Test.
  EXPECT_EQ(Window->Drawing()->Elements().size(), 3u);
  EXPECT_GT(Window->ProjectView()->width(), 0);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(Overview->IsSingleReport());
  EXPECT_EQ(Window->Drawing(), nullptr);
}

}  // namespace
}  // namespace quillon
