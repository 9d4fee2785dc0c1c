// The presentation's report overview over a real registry (SQLite): which reports are listed and in
// which order, which elements show, the info and milestone texts, single reports with keys, and
// that the queued refresh never outlives the page. The window's controller is a small fake that
// hands the page the registry, the style and a frame.

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/TPresentationMode_FilterSettingsPanel.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"
#include "presentation/style/NorvaneStoredPresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"
#include "reports/TQuillon_DataPrjReportsMilestones.h"

namespace quillon {
namespace {

const TDateTime kOverviewToday = EncodeDate(2025, 3, 12);

class FakeViewCtrl final : public IPresentationViewCtrlInterface {
 public:
  std::shared_ptr<INorvaneDataStore> GetDR() const override { return DR; }
  std::shared_ptr<INorvanePTNode> GetAPTree() const override { return nullptr; }
  TNorvaneScheduler_SchedulerInstance* GetSchedulerInstance() const override { return nullptr; }
  TPresentationMode_Frame* GetPresentationModeFrame() const override { return Frame; }
  IPresentationFrameLayouts* GetFrameLayouts() const override { return nullptr; }
  TNorvaneShaderBackground* GetShaderBackground() const override { return nullptr; }
  TNorvanePresentationStyle* GetPresentationStyle() const override { return Engine; }
  TNVisualPlanModelStyle GetVisualStyleSettings() override { return {}; }
  void ShowProject(const std::shared_ptr<INorvanePTNode>& Node) override {
    Shown = Node;
    ++ShowCalls;
  }
  void ProjectZoomToAll() override {}
  std::shared_ptr<INorvanePTNode> GetShownProjectNode() const override { return Shown; }
  const TNorvaneTimeDataReferenceArray& GetFutureArray(bool) override { return Future; }
  bool GetGPUAvailable() const override { return false; }
  std::int64_t GetShaderRendertime() const override { return 20; }
  void ShowAvailability(bool) override {}
  void HighlightProjectInAvailabilityPlot(int) override {}
  bool IsProjectAnimationRunning() const override { return false; }
  void SetAnimationEndCallback(std::function<void()>) override {}

  std::shared_ptr<INorvaneDataStore> DR;
  TPresentationMode_Frame* Frame = nullptr;
  TNorvanePresentationStyle* Engine = nullptr;
  std::shared_ptr<INorvanePTNode> Shown;
  int ShowCalls = 0;
  TNorvaneTimeDataReferenceArray Future;
};

class PrjReportOverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(std::make_shared<FixedClock>(kOverviewToday + 0.5));
    Database = std::make_unique<test::RegistryDatabase>(db::Dialect::SQLite);
    Station = std::make_unique<test::RegistryTestWorkstation>(Database->Params(),
                                                              test::RegistryTestWorkstation::TSchema::Create);
    ASSERT_TRUE(Station->Registry->UpdateFromStorage(false));
    Author = Station->Registry->NewPersonsItem("RP");
    Registry.ReadPresentationStyleRegistryFromResource(QString::fromLatin1(kPresentationStyleRegistryResource));
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(kDefaultPresentationStyleResource));
    Window.resize(1200, 800);
    Frame = new TPresentationMode_Frame(&Window, &Engine, Registry, nullptr, kAllPresentationPages);
    Ctrl.DR = Station->Registry;
    Ctrl.Frame = Frame;
    Ctrl.Engine = &Engine;
  }
  void TearDown() override {
    delete Page;
    SetClock(nullptr);
  }

  std::shared_ptr<INorvaneProjectsItem> AddProject(const char* Name,
                                                   TNorvaneProjectStatus Status = TNorvaneProjectStatus::PRJSTATUS_ACTIVE) {
    auto Project = Station->Registry->NewProjectsItem(Author);
    Project->SetPrjName(Name);
    Project->SetPrjStatus(Status);
    return Project;
  }
  std::shared_ptr<INorvaneProjectReportItem> AddReport(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                       TDateTime Date, int Priority = 0) {
    auto Report = Station->Registry->NewProjectReportItem(Author, Project, Date);
    Report->SetPriority(Priority);
    Report->SetPriorityLow(Priority);
    Report->SetPrjStatus(static_cast<int>(TNorvaneProjectStatus::PRJSTATUS_ACTIVE));
    return Report;
  }
  std::shared_ptr<INorvaneProjectReportElementItem> AddElement(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                               int Kind, const std::string& Usage,
                                                               const std::string& Data, int Sort) {
    auto Element = Station->Registry->NewProjectReportElementItem(Report);
    Element->SetElementType(Kind);
    Element->SetUsageType(Usage);
    Element->SetData(Data);
    Element->SetSortOrder(Sort);
    return Element;
  }
  TPresentationMode_PrjReportOverview& MakePage() {
    Page = new TPresentationMode_PrjReportOverview(&Window, Ctrl, {});
    Window.show();
    return *Page;
  }
  template <typename T>
  QList<T*> RowsOf() const {
    QList<T*> Result;
    for (QWidget* Row : Page->Rows()) {
      if (auto* Typed = qobject_cast<T*>(Row)) Result << Typed;
    }
    return Result;
  }
  QStringList Texts() const {
    QStringList Result;
    for (QWidget* Row : Page->Rows()) {
      if (auto* Label = qobject_cast<QLabel*>(Row)) Result << Label->text();
    }
    return Result;
  }

  std::unique_ptr<test::RegistryDatabase> Database;
  std::unique_ptr<test::RegistryTestWorkstation> Station;
  std::shared_ptr<INorvanePersonsItem> Author;
  TNorvanePresentationStyleRegistry Registry;
  TNorvanePresentationStyle Engine;
  QWidget Window;
  TPresentationMode_Frame* Frame = nullptr;
  FakeViewCtrl Ctrl;
  TPresentationMode_PrjReportOverview* Page = nullptr;
};

TEST_F(PrjReportOverviewTest, ListsTheLatestReportPerProjectInPriorityOrder) {
  struct Row {
    const char* Name;
    int Priority;
  };
  for (const Row& R : {Row{"Two", 2}, Row{"One", 1}, Row{"Zero", 0}, Row{"Five", 5}}) {
    const auto Project = AddProject(R.Name);
    AddReport(Project, kOverviewToday - 10, R.Priority);
  }
  // A later report replaces the earlier one; a deleted report and a deleted project never show.
  const auto Late = AddProject("Late");
  AddReport(Late, kOverviewToday - 20, 3);
  const auto Latest = AddReport(Late, kOverviewToday - 5, 4);
  AddReport(Late, kOverviewToday - 1, 1)->SetIsDeleted(true);
  const auto Gone = AddProject("Gone");
  AddReport(Gone, kOverviewToday, 1);
  Gone->SetIsDeleted(true);
  AddReport(AddProject("Idea", TNorvaneProjectStatus::PRJSTATUS_IDEA), kOverviewToday, 1);

  auto& Overview = MakePage();
  QStringList Names;
  for (const auto& Report : Overview.PrjReportList()) {
    Names << QString::fromStdString(Station->Registry->GetProjectsItem(Report->GetPrjId())->GetPrjName());
  }
  EXPECT_EQ(Names, (QStringList{"One", "Two", "Late", "Five", "Zero"}));
  EXPECT_EQ(Overview.PrjReportList()[2], Latest);
  const auto Headers = RowsOf<TPresentationMode_PrjReportOverviewHeaderElement>();
  ASSERT_EQ(Headers.size(), 5);
  // The style's header entry: project names at size 18, and the text scale on top.
  EXPECT_DOUBLE_EQ(Headers[0]->NameFontSize(), 18);
  EXPECT_EQ(Headers[0]->ProjectNameText(), "One");
  Engine.SetTextScale(2);
  EXPECT_EQ(Headers[0]->minimumHeight(), 92);
  Engine.SetTextScale(1);

  // "Idea" ticked in the filter panel lists that project too.
  QTest::mouseClick(Overview.FilterSettingsPanel()->StateBoxes()[0], Qt::LeftButton);
  EXPECT_EQ(Overview.PrjReportList().size(), 6u);
}

TEST_F(PrjReportOverviewTest, ElementsShownByKindNotesNeverAndBadDataAlone) {
  const auto Project = AddProject("Alpha");
  const auto Report = AddReport(Project, kOverviewToday, 1);
  AddElement(Report, 1, "Notes", R"({"PlainText":"secret"})", 1);
  AddElement(Report, 1, "notes", R"({"PlainText":"lower notes"})", 2);
  AddElement(Report, 1, "Summary", "{not json", 3);
  AddElement(Report, 4, "", R"({"PlainText":"Headline text"})", 4);
  AddElement(Report, 1, "Report", R"({"PlainText":"gone"})", 5)->SetIsDeleted(true);
  AddElement(Report, 0, "", "", 0);

  auto& Overview = MakePage();
  // Only "Info" at first.
  EXPECT_EQ(RowsOf<TQuillon_DataPrjReportsInfo>().size(), 1);
  EXPECT_FALSE(Texts().contains("lower notes"));
  EXPECT_EQ(Overview.UsedElementTypeSet(), (std::set<QString>{"Headline", "Info", "Summary", "notes"}));

  Overview.ShowSingleReport(Report);
  const QStringList All = Texts();
  EXPECT_FALSE(All.contains("secret"));
  EXPECT_TRUE(All.contains("lower notes"));
  EXPECT_TRUE(All.contains("Headline text"));
  EXPECT_FALSE(All.contains("gone"));
  // The malformed summary still shows its heading, with an empty body.
  const int Summary = All.indexOf("Summary");
  ASSERT_GE(Summary, 0);
  EXPECT_EQ(All.value(Summary + 1), QString());
  EXPECT_FALSE(Overview.SelectElementsIcon()->isVisible());
}

TEST_F(PrjReportOverviewTest, ElementSelectorWithNoProjectsOffersTheFixedFive) {
  auto& Overview = MakePage();
  EXPECT_TRUE(Overview.PrjReportList().empty());
  QStringList Names;
  for (auto* Box : Overview.SelectorCheckboxes()) Names << Box->Text();
  EXPECT_EQ(Names, (QStringList{"Headline", "Info", "Milestones", "Report", "Summary"}));
}

TEST_F(PrjReportOverviewTest, InfoTextsShowChangesAndPriorities) {
  struct Case {
    const char* Name;
    float Reported, Total, LastWork, LastEstTotal;
    int Priority, PriorityLow;
    bool FromDate;
    const char* Done;
    const char* Left;
    const char* Prio;
  };
  const Case Rows[] = {
      {"less remaining", 120, 200, 100, 190, 3, 7, true, "120 (+ 20)", "80 (-10)", "3 ... 7"},
      {"tiny change", 120, 200, 120.004f, 200.004f, 2, 2, true, "120 (± 0)", "80 (± 0)", "2"},
      {"less work now", 120, 200, 125, 205, 99999, 99999, true, "120 (± 0)", "80 (± 0)", "none"},
      {"no previous report", 120, 200, 100, 190, 4, 4, false, "120", "80", "4"},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    const auto Project = AddProject(Row.Name);
    const auto Report = AddReport(Project, kOverviewToday, Row.Priority);
    Report->SetPriorityLow(Row.PriorityLow);
    Report->SetReportedWork(Row.Reported);
    Report->SetEstimatedTotal(Row.Total);
    const std::string Data = Row.FromDate ? R"({"FromDate":"2025-03-01","LastWork":)" + std::to_string(Row.LastWork) +
                                                R"(,"LastEstTotal":)" + std::to_string(Row.LastEstTotal) + "}"
                                          : std::string();
    AddElement(Report, 0, "", Data, 0);
    delete Page;
    Page = nullptr;
    auto& Overview = MakePage();
    Overview.ShowSingleReport(Report);
    const auto Infos = RowsOf<TQuillon_DataPrjReportsInfo>();
    ASSERT_EQ(Infos.size(), 1);
    EXPECT_EQ(Infos[0]->lWorkDoneVal->text(), QString::fromUtf8(Row.Done));
    EXPECT_EQ(Infos[0]->lWorkLeftVal->text(), QString::fromUtf8(Row.Left));
    EXPECT_EQ(Infos[0]->lPrioVal->text(), QString::fromUtf8(Row.Prio));
    // No caption strip over the figures.
    EXPECT_TRUE(Infos[0]->rTitle->isHidden());
  }
}

TEST_F(PrjReportOverviewTest, MilestoneLinesInOrderWithTheirProbability) {
  const auto Project = AddProject("Alpha");
  const auto Report = AddReport(Project, kOverviewToday, 1);
  AddElement(Report, 2, "", R"({"Milestones":[
    {"Name":"A","MilestoneReached":true,"DeadlineDate":"2025-03-01"},
    {"Name":"B","MilestoneReached":true,"DeadlineDate":"2025-05-01"},
    {"Name":"C","IsConnectedToBeScheduled":true,"Deadline":true,"DeadlineDate":"2025-07-01",
     "DeadlineProbability":0.874,"DateDone_P50":"2025-06-10"},
    {"Name":"D","IsConnectedToBeScheduled":true,"DateDone_P50":"2025-04-01"}]})",
             0);
  auto& Overview = MakePage();
  Overview.ShowSingleReport(Report);
  QStringList Order;
  QStringList CTexts;
  for (auto* Line : RowsOf<TQuillon_DataPrjReportsMilestonePanel>()) {
    Order << Line->Texts().front();
    if (Line->Texts().front() == "C") CTexts = Line->Texts();
  }
  EXPECT_EQ(Order, (QStringList{"C", "D", "B", "A"}));
  EXPECT_TRUE(CTexts.contains("probability 87 %")) << CTexts.join('|').toStdString();
}

TEST_F(PrjReportOverviewTest, KeysScrollAndEscapeLeavesASingleReport) {
  const auto Project = AddProject("Alpha");
  const auto Report = AddReport(Project, kOverviewToday, 1);
  for (int I = 0; I < 100; ++I) AddElement(Report, 4, "", R"({"PlainText":"Line )" + std::to_string(I) + "\"}", I);
  auto& Overview = MakePage();
  Frame->resize(1200, 300);
  Overview.ShowSingleReport(Report);
  QApplication::processEvents();
  QScrollBar* Bar = Overview.ScrollBox()->verticalScrollBar();
  ASSERT_GT(Bar->maximum(), 200);
  struct Case {
    const char* Name;
    int Key;
    QChar Char;
    Qt::KeyboardModifiers Shift;
    int Move;
  };
  const Case Rows[] = {
      {"page down", Qt::Key_PageDown, QChar(), Qt::NoModifier, 64},
      {"page up", Qt::Key_PageUp, QChar(), Qt::NoModifier, -64},
      {"S", Qt::Key_S, u'S', Qt::NoModifier, 32},
      {"shift up", Qt::Key_Up, QChar(), Qt::ShiftModifier, -32},
      {"up alone", Qt::Key_Up, QChar(), Qt::NoModifier, 0},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    Bar->setValue(100);
    Overview.HandleKeyUp(Row.Key, Row.Char, Row.Shift);
    EXPECT_EQ(Bar->value(), 100 + Row.Move);
  }
  // Escape with no project drawn does nothing; with one it returns to the overview.
  Overview.HandleKeyUp(Qt::Key_Escape, QChar(), Qt::NoModifier);
  EXPECT_TRUE(Overview.IsSingleReport());
  Ctrl.Shown = TNorvaneProjectTree::Create(Station->Registry);
  Overview.HandleKeyUp(Qt::Key_Escape, QChar(), Qt::NoModifier);
  EXPECT_FALSE(Overview.IsSingleReport());
  EXPECT_FALSE(Ctrl.Shown);
  EXPECT_EQ(Ctrl.ShowCalls, 1);
}

TEST_F(PrjReportOverviewTest, TheQueuedRefreshDiesWithThePage) {
  AddReport(AddProject("Alpha"), kOverviewToday, 1);
  MakePage();
  delete Page;
  Page = nullptr;
  // The refresh was queued for 10 ms; waiting past it must touch nothing of the page.
  QTest::qWait(30);
  SUCCEED();
}

}  // namespace
}  // namespace quillon
