// The presentation's report overview over a real registry (SQLite): which reports are listed and in
// which order, which elements show, the info and milestone texts, single reports with keys, and
// that the queued refresh never outlives the page. The window's controller is a small fake that
// hands the page the registry, the style and a frame.

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QStackedBarSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/TPresentationMode_FilterSettingsPanel.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"
#include "presentation/style/NorvaneStoredPresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "reports/TQuillon_DataPrjReportsCharts.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"
#include "reports/TQuillon_DataPrjReportsMilestones.h"
#include "widgets/support/MouseSteps.h"

namespace quillon {
namespace {

// Reports are dated relative to this day, so kOverviewToday - 10 is 2 March 2025. The fixture's
// clock stands half a day later, at noon, which keeps a report dated kOverviewToday in the past
// for code that asks for the time.
const TDateTime kOverviewToday = EncodeDate(2025, 3, 12);

// Stands in for the window's controller. The tests set the public fields directly and the getters
// hand them out; the scheduler, the frame layouts and the shader background are null here, so a
// page driven by this fake has to work without them.
class FakeViewCtrl final : public IPresentationViewCtrlInterface {
 public:
  std::shared_ptr<INorvaneDataStore> GetDR() const override { return DR; }
  std::shared_ptr<INorvanePTNode> GetAPTree() const override { return Tree; }
  TNorvaneScheduler_SchedulerInstance* GetSchedulerInstance() const override { return nullptr; }
  TPresentationMode_Frame* GetPresentationModeFrame() const override { return Frame; }
  IPresentationFrameLayouts* GetFrameLayouts() const override { return nullptr; }
  TNorvaneShaderBackground* GetShaderBackground() const override { return nullptr; }
  TNorvanePresentationStyle* GetPresentationStyle() const override { return Engine; }
  TNVisualPlanModelStyle GetVisualStyleSettings() override { return {}; }
  // Keeps the node and counts the call, so a test can tell a request to show nothing (Shown null,
  // ShowCalls raised) from no request at all. GetShownProjectNode returns the same field, so the
  // page sees the effect of its own call.
  void ShowProject(const std::shared_ptr<INorvanePTNode>& Node) override {
    Shown = Node;
    ++ShowCalls;
  }
  void ProjectZoomToAll() override {}
  std::shared_ptr<INorvanePTNode> GetShownProjectNode() const override { return Shown; }
  // The result is a reference to the member, so it stays valid for as long as the fake does; the
  // bool makes no difference.
  const TNorvaneTimeDataReferenceArray& GetFutureArray(bool) override { return Future; }
  bool GetGPUAvailable() const override { return false; }
  std::int64_t GetShaderRendertime() const override { return 20; }
  void ShowAvailability(bool) override {}
  void HighlightProjectInAvailabilityPlot(int) override {}
  bool IsProjectAnimationRunning() const override { return false; }
  void SetAnimationEndCallback(std::function<void()>) override {}

  std::shared_ptr<INorvaneDataStore> DR;
  // Frame and Engine are borrowed: the fake never deletes them, and the fixture sets both before a
  // page is made.
  TPresentationMode_Frame* Frame = nullptr;
  TNorvanePresentationStyle* Engine = nullptr;
  std::shared_ptr<INorvanePTNode> Shown;
  // Null in most tests; the one that clicks the pictogram puts a built tree here before it creates
  // its page.
  std::shared_ptr<INorvanePTNode> Tree;
  int ShowCalls = 0;
  TNorvaneTimeDataReferenceArray Future;
};

// Gives each test an own database, registry, style and window. Tests fill the registry through the
// Add helpers, then create the page, then read its rows; the page is made late so that its first
// listing already finds the data.
class PrjReportOverviewTest : public ::testing::Test {
 protected:
  // The order matters: the clock is fixed before any item is created, the database exists before
  // the workstation asks for its parameters, and the style is read before the frame receives it.
  // If the assertion fails, GoogleTest skips the test body but still runs TearDown, where Page is
  // null and the delete does nothing.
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
    // The frame gets the addresses of Window and Engine, so both must live at least as long as it
    // does.
    Frame = new TPresentationMode_Frame(&Window, &Engine, Registry, nullptr, kAllPresentationPages);
    Ctrl.DR = Station->Registry;
    Ctrl.Frame = Frame;
    Ctrl.Engine = &Engine;
  }
  // The page goes first, while the controller, style and registry it was built with still exist.
  // Resetting the clock keeps the fixed noon from leaking into tests that run later in the same
  // process.
  void TearDown() override {
    delete Page;
    SetClock(nullptr);
  }

  // The project gets no category, which the list does not need; a test that looks the project up
  // in the tree has to set one itself.
  std::shared_ptr<INorvaneProjectsItem> AddProject(const char* Name,
                                                   TNorvaneProjectStatus Status = TNorvaneProjectStatus::PRJSTATUS_ACTIVE) {
    auto Project = Station->Registry->NewProjectsItem(Author);
    Project->SetPrjName(Name);
    Project->SetPrjStatus(Status);
    return Project;
  }
  // Both ends of the priority range get the same value, so the info tile shows one number unless a
  // test changes the low end. The report's status is its own, separate from the project's: a
  // report of an idea project is still marked active here.
  std::shared_ptr<INorvaneProjectReportItem> AddReport(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                       TDateTime Date, int Priority = 0) {
    auto Report = Station->Registry->NewProjectReportItem(Author, Project, Date);
    Report->SetPriority(Priority);
    Report->SetPriorityLow(Priority);
    Report->SetPrjStatus(static_cast<int>(TNorvaneProjectStatus::PRJSTATUS_ACTIVE));
    return Report;
  }
  // Data is stored as given, so malformed JSON can be passed on purpose. As the tests use them,
  // kind 0 gives the info tiles, 1 a text titled by Usage, 2 milestones, 3 the progress chart, 4
  // the headline and 5 the developer pie.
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
  // Overwrites Page without deleting an earlier one, so a test that needs a second page must
  // delete the first itself. The empty last argument means there is no callback for opening a
  // description card. Tests read the list directly afterwards, without running the event loop, so
  // the first listing has to be complete when the constructor returns.
  TPresentationMode_PrjReportOverview& MakePage() {
    Page = new TPresentationMode_PrjReportOverview(&Window, Ctrl, {});
    Window.show();
    return *Page;
  }
  // Picks rows by their real class and keeps their order on the page. The pointers belong to the
  // page: after a change that rebuilds the list, call this again instead of using the old result.
  template <typename T>
  QList<T*> RowsOf() const {
    QList<T*> Result;
    for (QWidget* Row : Page->Rows()) {
      if (auto* Typed = qobject_cast<T*>(Row)) Result << Typed;
    }
    return Result;
  }
  // Looks only at rows that are labels themselves; labels nested in headers or info tiles are left
  // out. A text element's heading and body are rows of their own, so the body is the entry right
  // after the heading.
  QStringList Texts() const {
    QStringList Result;
    for (QWidget* Row : Page->Rows()) {
      if (auto* Label = qobject_cast<QLabel*>(Row)) Result << Label->text();
    }
    return Result;
  }

  // The declaration order is also a lifetime rule. Members are destroyed from the last to the
  // first, so the window and its children go before the style and the registry, and the
  // workstation goes before its database. Moving Engine below Window would leave the frame with a
  // dead style while it is being destroyed.
  std::unique_ptr<test::RegistryDatabase> Database;
  std::unique_ptr<test::RegistryTestWorkstation> Station;
  std::shared_ptr<INorvanePersonsItem> Author;
  TNorvanePresentationStyleRegistry Registry;
  TNorvanePresentationStyle Engine;
  QWidget Window;
  TPresentationMode_Frame* Frame = nullptr;
  FakeViewCtrl Ctrl;
  // Owned by the fixture and deleted in TearDown; a test that deletes it early must set it to
  // null.
  TPresentationMode_PrjReportOverview* Page = nullptr;
};

// Priorities ascend, but 0 counts as having none and goes to the end: 1, 2, 4, 5, 0 gives One,
// Two, Late, Five, Zero.
TEST_F(PrjReportOverviewTest, ListsTheLatestReportPerProjectInPriorityOrder) {
  struct Row {
    const char* Name;
    int Priority;
  };
  // Created out of order, so neither creation order nor its reverse gives the expected list.
  for (const Row& R : {Row{"Two", 2}, Row{"One", 1}, Row{"Zero", 0}, Row{"Five", 5}}) {
    const auto Project = AddProject(R.Name);
    AddReport(Project, kOverviewToday - 10, R.Priority);
  }
  // A later report replaces the earlier one; a deleted report and a deleted project never show.
  const auto Late = AddProject("Late");
  AddReport(Late, kOverviewToday - 20, 3);
  const auto Latest = AddReport(Late, kOverviewToday - 5, 4);
  // The newest report of the project, yet deleted. If it counted, Late would have priority 1 and
  // move up next to One.
  AddReport(Late, kOverviewToday - 1, 1)->SetIsDeleted(true);
  const auto Gone = AddProject("Gone");
  AddReport(Gone, kOverviewToday, 1);
  // Only the project is marked deleted; its report is not, so the project's flag alone must keep
  // it off the list.
  Gone->SetIsDeleted(true);
  // AddReport marks this report active, so what keeps it out at first is the status of the
  // project, not that of the report.
  AddReport(AddProject("Idea", TNorvaneProjectStatus::PRJSTATUS_IDEA), kOverviewToday, 1);

  auto& Overview = MakePage();
  QStringList Names;
  for (const auto& Report : Overview.PrjReportList()) {
    Names << QString::fromStdString(Station->Registry->GetProjectsItem(Report->GetPrjId())->GetPrjName());
  }
  EXPECT_EQ(Names, (QStringList{"One", "Two", "Late", "Five", "Zero"}));
  // The names alone cannot tell which of Late's reports was chosen, since priority 3 and priority
  // 4 both put it third. Comparing the item itself settles it.
  EXPECT_EQ(Overview.PrjReportList()[2], Latest);
  const auto Headers = RowsOf<TPresentationMode_PrjReportOverviewHeaderElement>();
  ASSERT_EQ(Headers.size(), 5);
  // The style's header entry: project names at size 18, and the text scale on top.
  EXPECT_DOUBLE_EQ(Headers[0]->NameFontSize(), 18);
  EXPECT_EQ(Headers[0]->ProjectNameText(), "One");
  // The header has to grow within this call: no events are processed before the height is read.
  Engine.SetTextScale(2);
  EXPECT_EQ(Headers[0]->minimumHeight(), 92);
  Engine.SetTextScale(1);

  // "Idea" ticked in the filter panel lists that project too.
  QTest::mouseClick(Overview.FilterSettingsPanel()->StateBoxes()[0], Qt::LeftButton);
  // The five from before plus Idea; the deleted project stays out whatever states are ticked.
  EXPECT_EQ(Overview.PrjReportList().size(), 6u);
}

// The name after the report's date is the project's administrator's, whoever wrote the report; a
// project whose administrator is no person shows the date alone.
TEST_F(PrjReportOverviewTest, TheHeaderNamesTheProjectsAdministratorAfterTheReportDate) {
  auto Admin = Station->Registry->NewPersonsItem("AA");
  Admin->SetFirstName("Ada");
  Admin->SetLastName("Admin");
  // The author gets a distinctive last name so that a header naming the report's writer instead of
  // the administrator is caught by the search for "Reporter".
  Author->SetFirstName("Rob");
  Author->SetLastName("Reporter");
  struct Case {
    const char* Project;
    int32_t Administrator;
    const char* Name;
  };
  // The leading space is the gap between the date and the name, so the check also covers the
  // separator. The second id belongs to no person in the registry.
  const Case Cases[] = {{"Administered", Admin->GetPersonID(), " Ada Admin"}, {"Unadministered", 987654, ""}};
  for (const Case& C : Cases) {
    const auto Project = AddProject(C.Project);
    Project->SetAdministrator(C.Administrator);
    AddReport(Project, kOverviewToday - 3, 1);
  }
  MakePage();
  const auto Headers = RowsOf<TPresentationMode_PrjReportOverviewHeaderElement>();
  ASSERT_EQ(Headers.size(), 2);
  for (const auto* Header : Headers) {
    const Case* C = nullptr;
    // Both reports have priority 1 and the same date, so their order is left open and each header
    // is matched to its case by project name.
    for (const Case& Each : Cases)
      if (Header->ProjectNameText() == QLatin1String(Each.Project)) C = &Each;
    ASSERT_NE(C, nullptr) << Header->ProjectNameText().toStdString();
    const QString Info = Header->InfoText();
    EXPECT_FALSE(Info.contains(QStringLiteral("Reporter"))) << C->Project;
    EXPECT_TRUE(Info.endsWith(QLatin1String(C->Name))) << C->Project << ": " << Info.toStdString();
    EXPECT_FALSE(Info.isEmpty()) << C->Project;
  }
}

// Usage types are compared with their case: "Notes" is kept back even in a single report, while
// "notes" is an ordinary text.
TEST_F(PrjReportOverviewTest, ElementsShownByKindNotesNeverAndBadDataAlone) {
  const auto Project = AddProject("Alpha");
  const auto Report = AddReport(Project, kOverviewToday, 1);
  AddElement(Report, 1, "Notes", R"({"PlainText":"secret"})", 1);
  AddElement(Report, 1, "notes", R"({"PlainText":"lower notes"})", 2);
  AddElement(Report, 1, "Summary", "{not json", 3);
  AddElement(Report, 4, "", R"({"PlainText":"Headline text"})", 4);
  AddElement(Report, 1, "Report", R"({"PlainText":"gone"})", 5)->SetIsDeleted(true);
  // Added last but with the lowest sort order, and with empty data, which an info element must
  // accept.
  AddElement(Report, 0, "", "", 0);

  auto& Overview = MakePage();
  // Only "Info" at first.
  EXPECT_EQ(RowsOf<TQuillon_DataPrjReportsInfo>().size(), 1);
  EXPECT_FALSE(Texts().contains("lower notes"));
  // Lists what the report contains, not what is ticked: Headline, Summary and notes are in it
  // although only Info shows. The hidden "Notes" and the deleted "Report" element are absent.
  EXPECT_EQ(Overview.UsedElementTypeSet(), (std::set<QString>{"Headline", "Info", "Summary", "notes"}));

  // A single report shows its elements regardless of the selection, which is why texts missing a
  // moment ago appear now and why the selector icon is hidden further down.
  Overview.ShowSingleReport(Report);
  const QStringList All = Texts();
  EXPECT_FALSE(All.contains("secret"));
  EXPECT_TRUE(All.contains("lower notes"));
  EXPECT_TRUE(All.contains("Headline text"));
  EXPECT_FALSE(All.contains("gone"));
  // The malformed summary still shows its heading, with an empty body.
  const int Summary = All.indexOf("Summary");
  // Stops here if the heading is missing: indexOf would give -1, and the next check would then
  // read row 0, which is some other text.
  ASSERT_GE(Summary, 0);
  EXPECT_EQ(All.value(Summary + 1), QString());
  EXPECT_FALSE(Overview.SelectElementsIcon()->isVisible());
}

// The fixed names serve only when there is nothing to list. With reports present the choices come
// from their elements, as in the layout test, where six boxes appear and "Report" is not among
// them.
TEST_F(PrjReportOverviewTest, ElementSelectorWithNoProjectsOffersTheFixedFive) {
  auto& Overview = MakePage();
  EXPECT_TRUE(Overview.PrjReportList().empty());
  QStringList Names;
  for (auto* Box : Overview.SelectorCheckboxes()) Names << Box->Text();
  EXPECT_EQ(Names, (QStringList{"Headline", "Info", "Milestones", "Report", "Summary"}));
}

TEST_F(PrjReportOverviewTest, InfoTextsShowChangesAndPriorities) {
  // Remaining work is the total minus the reported work, and each change is measured against the
  // same figures of the previous report.
  struct Case {
    const char* Name;
    float Reported, Total, LastWork, LastEstTotal;
    int Priority, PriorityLow;
    bool FromDate;
    const char* Done;
    const char* Left;
    const char* Prio;
  };
  // First row: done 120 against 100 gives + 20; left 200 - 120 = 80 against 190 - 100 = 90 gives
  // -10. A change of 0.004 shows as ± 0, and so does reported work that fell from 125 to 120.
  // Priority 99999 at both ends reads "none", and equal ends collapse into one number.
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
    // Replaces the low end that AddReport set equal to the priority, so that "3 ... 7" can occur.
    Report->SetPriorityLow(Row.PriorityLow);
    Report->SetReportedWork(Row.Reported);
    Report->SetEstimatedTotal(Row.Total);
    // std::to_string writes six decimals, so the 0.004 of the tiny change survives into the JSON.
    // Without a previous report the data is empty, and the row's LastWork and LastEstTotal go
    // unused.
    const std::string Data = Row.FromDate ? R"({"FromDate":"2025-03-01","LastWork":)" + std::to_string(Row.LastWork) +
                                                R"(,"LastEstTotal":)" + std::to_string(Row.LastEstTotal) + "}"
                                          : std::string();
    AddElement(Report, 0, "", Data, 0);
    // MakePage would otherwise drop the old pointer. The projects of earlier rows stay in the
    // registry, so ShowSingleReport is what narrows the new page to this row's report.
    delete Page;
    Page = nullptr;
    auto& Overview = MakePage();
    Overview.ShowSingleReport(Report);
    const auto Infos = RowsOf<TQuillon_DataPrjReportsInfo>();
    ASSERT_EQ(Infos.size(), 1);
    // The expected texts contain the ± sign, so they are converted as UTF-8.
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
  // The milestones are given as A, B, C, D, so the expected order cannot come from leaving the
  // input as it is.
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
    // The first text of a line is the milestone's name, which is how C's line is found wherever it
    // was sorted.
    if (Line->Texts().front() == "C") CTexts = Line->Texts();
  }
  // Open milestones come before reached ones, and within each pair the later date is first: C
  // (June, deadline July) before D (April), then B (May) before A (March).
  EXPECT_EQ(Order, (QStringList{"C", "D", "B", "A"}));
  // This looks for a whole entry of the list, not part of one: 0.874 has to appear as exactly
  // "probability 87 %".
  EXPECT_TRUE(CTexts.contains("probability 87 %")) << CTexts.join('|').toStdString();
}

TEST_F(PrjReportOverviewTest, KeysScrollAndEscapeLeavesASingleReport) {
  const auto Project = AddProject("Alpha");
  const auto Report = AddReport(Project, kOverviewToday, 1);
  for (int I = 0; I < 100; ++I) AddElement(Report, 4, "", R"({"PlainText":"Line )" + std::to_string(I) + "\"}", I);
  auto& Overview = MakePage();
  Frame->resize(1200, 300);
  Overview.ShowSingleReport(Report);
  // Lets the pending layout run; before that the scroll bar's maximum would not yet reflect the
  // new rows and the smaller frame.
  QApplication::processEvents();
  QScrollBar* Bar = Overview.ScrollBox()->verticalScrollBar();
  // Each key starts from 100 and moves by at most 64, so positions stay between 36 and 164. With a
  // maximum above 200 no move is cut off at either end and the differences are exact.
  ASSERT_GT(Bar->maximum(), 200);
  struct Case {
    const char* Name;
    int Key;
    QChar Char;
    Qt::KeyboardModifiers Shift;
    int Move;
  };
  // Page keys move by 64; the letter S and an arrow with Shift move by 32. An arrow without Shift
  // leaves the position as it is.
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
    // The handler is called directly, so the result does not depend on which widget has the
    // keyboard focus.
    Overview.HandleKeyUp(Row.Key, Row.Char, Row.Shift);
    EXPECT_EQ(Bar->value(), 100 + Row.Move);
  }
  // Escape with no project drawn does nothing; with one it returns to the overview.
  Overview.HandleKeyUp(Qt::Key_Escape, QChar(), Qt::NoModifier);
  EXPECT_TRUE(Overview.IsSingleReport());
  // Any node that is not null counts as a drawn project, so an unbuilt tree's root is enough.
  Ctrl.Shown = TNorvaneProjectTree::Create(Station->Registry);
  Overview.HandleKeyUp(Qt::Key_Escape, QChar(), Qt::NoModifier);
  EXPECT_FALSE(Overview.IsSingleReport());
  EXPECT_FALSE(Ctrl.Shown);
  // One call over both Escapes: the first, with no project drawn, must not reach the controller,
  // and the second asks it to show nothing.
  EXPECT_EQ(Ctrl.ShowCalls, 1);
}

TEST_F(PrjReportOverviewTest, HeaderPicturesAreStyledDrawingsThatFollowThePointer) {
  const auto Paused = AddProject("Paused");
  // Only the report is paused; the project stays active and so passes the default state filter.
  // The symbol and tooltip checked below therefore come from the report's status. Priority 1 makes
  // this header the first one.
  AddReport(Paused, kOverviewToday, 1)->SetPrjStatus(static_cast<int>(TNorvaneProjectStatus::PRJSTATUS_PAUSED));
  AddReport(AddProject("Active"), kOverviewToday, 2);
  auto& Overview = MakePage();
  const auto Headers = RowsOf<TPresentationMode_PrjReportOverviewHeaderElement>();
  ASSERT_EQ(Headers.size(), 2);
  for (auto* Header : Headers) {
    SCOPED_TRACE(Header->ProjectNameText().toStdString());
    for (auto* Picture : {Header->ReportIcon(), Header->ShowHideIcon(), Header->PictogramBase(),
                          Header->PictogramBaseFill(), Header->PictogramState()}) {
      ASSERT_NE(Picture, nullptr);
      EXPECT_TRUE(Picture->IsValidDrawing());
    }
  }
  // Only a project that is not active carries a state symbol.
  EXPECT_FALSE(Headers[0]->PictogramState()->isHidden());
  EXPECT_TRUE(Headers[1]->PictogramState()->isHidden());
  EXPECT_EQ(Headers[0]->Pictogram()->toolTip(), "Paused");

  // Blue's header entry: report icon in the border colour, brightening to white under the pointer.
  auto* Report = Headers[0]->ReportIcon();
  EXPECT_EQ(Report->PathColor().rgba(), 0xE26186FDu);
  EXPECT_EQ(Headers[0]->ShowHideIcon()->PathColor().rgba(), 0x40C0C0FFu);
  // (QTRY_COMPARE here used to end the test early and unseen, after 15 s: a failed Qt check only
  // returns from a GoogleTest body. The offscreen platform tells the window, not the icons, of a move
  // from one icon to the next; the pointer's enter and leave are handed to them.)
  auto* Eye = Headers[0]->ShowHideIcon();
  testing_support::SendEnter(Report);
  // The colour changes over time, so the test waits for the final value. The wait ends as soon as
  // the condition holds; 30 seconds is just the limit for a slow machine.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Report->PathColor().rgba() == 0xFFFFFFFFu; }, 30000));
  testing_support::SendLeave(Report);
  testing_support::SendEnter(Eye);
  // Both icons are tested in one condition because both are changing at once: the report icon goes
  // back to its resting colour while the eye brightens.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Report->PathColor().rgba() == 0xE26186FDu && Eye->PathColor().rgba() == 0xFFFFFFFFu; }, 30000));

  // The eye hides the project; with "Show hidden reports" it comes back with the crossed eye, and
  // "click to unhide all" shows it again.
  QTest::mouseClick(Headers[0]->ShowHideIcon(), Qt::LeftButton);
  EXPECT_EQ(Overview.PrjReportList().size(), 1u);
  QTest::mouseClick(Overview.FilterSettingsPanel()->ShowHiddenBox(), Qt::LeftButton);
  // Fetched anew because the list has changed twice since Headers was read. The hidden project is
  // back in first place, so hiding does not affect the order.
  const auto Again = RowsOf<TPresentationMode_PrjReportOverviewHeaderElement>();
  ASSERT_EQ(Again.size(), 2);
  EXPECT_FALSE(Again[0]->Shown());
  EXPECT_EQ(Again[0]->ShowHideIcon()->toolTip(), "Click to show");
  // Unticking the box removes the project again, which shows that listing hidden reports did not
  // unhide them.
  QTest::mouseClick(Overview.FilterSettingsPanel()->ShowHiddenBox(), Qt::LeftButton);
  EXPECT_EQ(Overview.PrjReportList().size(), 1u);
  Overview.FilterSettingsPanel()->show();
  QTest::mouseClick(Overview.FilterSettingsPanel()->UnhideAllText(), Qt::LeftButton);
  EXPECT_EQ(Overview.PrjReportList().size(), 2u);

  // A single report has the back arrow and no eye.
  Overview.ShowSingleReport(Overview.PrjReportList().front());
  const auto Single = RowsOf<TPresentationMode_PrjReportOverviewHeaderElement>();
  ASSERT_EQ(Single.size(), 1);
  // The icon is absent here, not merely hidden, so code that handles headers of both views must
  // check this pointer for null.
  EXPECT_EQ(Single[0]->ShowHideIcon(), nullptr);
  EXPECT_EQ(Single[0]->ReportIcon()->toolTip(), "Back to overview");
}

TEST_F(PrjReportOverviewTest, ThePictogramOpensTheProjectsDescriptionCard) {
  const auto Project = AddProject("Alpha");
  // The tree holds projects under their category.
  Project->SetCategory(Station->Registry->NewCategoryItem("Products")->GetCategoryId());
  AddReport(Project, kOverviewToday, 1);
  auto Tree = TNorvaneProjectTree::Create(Station->Registry);
  Tree->BuildFullTree();
  Ctrl.Tree = Tree;
  std::shared_ptr<INorvanePTNode> InTree;
  // Makes sure the project is in the tree before the page is involved, so a failure further down
  // points at the page and not at the setup.
  ASSERT_TRUE(NorvaneProjectTree_Find(Project->GetPrjID(), NPTNODE_PROJECT, Tree.get(), InTree));
  std::shared_ptr<INorvanePTNode> Opened;
  QPointF At;
  // Created directly because MakePage passes no callback. The lambda holds references to Opened
  // and At, so it may only run while this test body is active; here the click below triggers it.
  Page = new TPresentationMode_PrjReportOverview(
      &Window, Ctrl, [&](const std::shared_ptr<INorvanePTNode>& Node, float X, float Y, std::function<void()>) {
        Opened = Node;
        At = QPointF(X, Y);
      });
  Window.show();
  const auto Headers = RowsOf<TPresentationMode_PrjReportOverviewHeaderElement>();
  ASSERT_EQ(Headers.size(), 1);
  QWidget* Pictogram = Headers[0]->Pictogram();
  QTest::mouseClick(Pictogram, Qt::LeftButton);
  ASSERT_TRUE(Opened);
  EXPECT_EQ(Opened->GetNodeId(), Project->GetPrjID());
  // The card opens at the pictogram, in window coordinates.
  EXPECT_EQ(At, QPointF(Pictogram->mapTo(&Window, QPoint(0, 0))));
}

TEST_F(PrjReportOverviewTest, ReusedReportPartsTakeTheStyleColoursFontsAndTextScale) {
  const auto Project = AddProject("Alpha");
  const auto Report = AddReport(Project, kOverviewToday, 1);
  AddElement(Report, 0, "", "", 0);
  AddElement(Report, 3, "",
             R"([{"Date":"2025-02-01","LastWork":40,"LastEstTotal":100,"LastP90":130},
                 {"Date":"2025-03-01","LastWork":60,"LastEstTotal":110,"LastP90":140}])",
             1);
  AddElement(Report, 5, "", R"([{"Developer":"AB","ScheduledWork":30},{"Developer":"CD","ScheduledWork":12}])", 2);
  AddElement(Report, 2, "", R"({"Milestones":[{"Name":"Done","MilestoneReached":true,"DeadlineDate":"2025-03-01"}]})", 3);
  auto& Overview = MakePage();
  Overview.ShowSingleReport(Report);
  // The rows are fetched once and used through every style change below. Switching the style or
  // the text scale must therefore update the existing widgets; rebuilding them would leave these
  // pointers dangling.
  const auto Infos = RowsOf<TQuillon_DataPrjReportsInfo>();
  const auto Progress = RowsOf<TQuillon_DataPrjReportsProgress>();
  const auto Pies = RowsOf<TQuillon_DataPrjReportsPieDeveloper>();
  const auto Lines = RowsOf<TQuillon_DataPrjReportsMilestonePanel>();
  ASSERT_EQ(Infos.size(), 1);
  ASSERT_EQ(Progress.size(), 1);
  ASSERT_EQ(Pies.size(), 1);
  ASSERT_EQ(Lines.size(), 1);
  // The colour a label draws its text in, once its style sheets have been applied.
  auto TextColor = [](QLabel* Label) {
    // Qt applies a style sheet to the palette when the widget is polished. Without this call the
    // palette of a label not yet drawn could still hold its old colour.
    Label->ensurePolished();
    return Label->palette().color(QPalette::WindowText).rgba();
  };

  struct Case {
    const char* Resource;
    QRgb Value, Desc, WorkDone, Axis, ChartText, Muted, PrioPoint;
    int DoneAlpha;
  };
  // Blue is dark with white texts; Plain Bright is white with black ones.
  const Case Rows[] = {
      {"DefaultStyle_json", 0xFFFFFFFF, 0x80FFFFFF, 0x40A7EB9B, 0xE26186FD, 0xFFFFFFFF, 0x80FFFFFF, 0xB340A3B0, 0xCC},
      {"PlainStyle_json", 0xFF000000, 0x80000000, 0xFFB8D3B3, 0xFFB8D3B3, 0xFF000000, 0x80000000, 0xB440A3B0, 0x6F},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Resource);
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(Row.Resource));
    Engine.SetTextScale(1);
    // Info tiles: value and description texts, the tile grounds, sizes in points.
    auto* Info = Infos[0];
    EXPECT_EQ(TextColor(Info->lWorkDoneVal), Row.Value);
    EXPECT_EQ(TextColor(Info->lPrioVal), Row.Value);
    EXPECT_EQ(TextColor(Info->lWorkDoneDesc), Row.Desc);
    EXPECT_EQ(Info->lWorkDoneVal->font().pixelSize(), 18);
    EXPECT_EQ(Info->lWorkDoneDesc->font().pixelSize(), 9);
    // QColor::name writes lower case, so the first row searches for "#40a7eb9b"; the style sheet
    // has to spell the colour, alpha included, in the same form.
    EXPECT_TRUE(Info->WorkDoneLayout->styleSheet().contains(QColor::fromRgba(Row.WorkDone).name(QColor::HexArgb)))
        << Info->WorkDoneLayout->styleSheet().toStdString();
    EXPECT_TRUE(Info->rTitle->isHidden());
    // The priority point in the style's milestone colour.
    EXPECT_EQ(Info->PrioPointSymbolColor().rgba(), Row.PrioPoint);
    // Progress chart: title, clear ground, axis pens, texts and the three series.
    auto* Chart = Progress[0];
    EXPECT_EQ(TextColor(Chart->lTitle), Row.Value);
    EXPECT_EQ(Chart->lTitle->font().pixelSize(), 16);
    // The title's line height depends on the fonts installed, so the expected value is computed
    // from the label's own font and not fixed.
    EXPECT_TRUE(Chart->lTitle->font().bold());
    // The style's 20, or the title's line when that is higher.
    EXPECT_EQ(Chart->rTitle->height(), std::max(20, QFontMetrics(Chart->lTitle->font()).height()));
    EXPECT_TRUE(Chart->ToolBar == nullptr || Chart->ToolBar->isHidden());
    QChart* Plot = Chart->Chart->chart();
    EXPECT_FALSE(Plot->isBackgroundVisible());
    EXPECT_EQ(Plot->legend()->labelColor().rgba(), Row.ChartText);
    ASSERT_FALSE(Plot->axes().isEmpty());
    for (QAbstractAxis* Axis : Plot->axes()) {
      EXPECT_EQ(Axis->gridLinePen().color().rgba(), Row.Axis);
      EXPECT_EQ(Axis->labelsBrush().color().rgba(), Row.ChartText);
    }
    auto* Bars = qobject_cast<QStackedBarSeries*>(Plot->series().front());
    ASSERT_NE(Bars, nullptr);
    ASSERT_EQ(Bars->barSets().size(), 3);
    // The series colours are the same in both styles, so they are written here and not in the
    // table.
    EXPECT_EQ(Bars->barSets()[0]->color().rgba(), 0xFF608759u);
    EXPECT_EQ(Bars->barSets()[1]->color().rgba(), 0xA0F0C000u);
    EXPECT_EQ(Bars->barSets()[2]->color().rgba(), 0x40F0C000u);
    // The developer pie's labels in the style's text colour.
    EXPECT_EQ(TextColor(Pies[0]->lTitle), Row.Value);
    // Milestone line: the text classes and the reached pictogram at its opacity.
    const auto& Look = Lines[0]->Look();
    EXPECT_EQ(Look.MainText.rgba(), Row.Value);
    EXPECT_EQ(Look.LabelText.rgba(), Row.Muted);
    EXPECT_EQ(Look.Background.alpha(), 0);
    // rgb() ignores the alpha and reports it as FF, so the colour is compared here and the opacity
    // separately. The tolerance of 1 allows for rounding an opacity to eight bits: 0.8 of 255 is
    // 204, or 0xCC.
    EXPECT_EQ(Look.DoneFill.rgb(), 0xFF608759u);
    EXPECT_NEAR(Look.DoneFill.alpha(), Row.DoneAlpha, 1);
  }

  // The text scale enlarges fonts and the parts with them.
  Engine.SetTextScale(2);
  EXPECT_EQ(Infos[0]->lWorkDoneVal->font().pixelSize(), 36);
  EXPECT_EQ(Progress[0]->height(), 500);
  EXPECT_EQ(Lines[0]->height(), 120);
  EXPECT_EQ(Infos[0]->WorkDoneLayout->maximumWidth(), 300);
  Engine.SetTextScale(1);
  EXPECT_EQ(Lines[0]->height(), 60);
}

// Runs one page through every style and checks geometry and contrast instead of exact values, so
// it holds for different fonts and for styles with different sizes.
TEST_F(PrjReportOverviewTest, EveryStyleLaysTheOverviewOutWithoutOverlapOrCuts) {
  // A sample report set: three projects, every element kind, milestones in each state.
  struct Sample {
    const char* Name;
    TNorvaneProjectStatus Status;
    int Priority;
  };
  for (const Sample& Row : {Sample{"Harbour Crane Retrofit", TNorvaneProjectStatus::PRJSTATUS_ACTIVE, 1},
                            Sample{"Customer Portal with a rather long name that must not push the icons out",
                                   TNorvaneProjectStatus::PRJSTATUS_ACTIVE, 2},
                            Sample{"Warehouse Robots", TNorvaneProjectStatus::PRJSTATUS_ACTIVE, 3}}) {
    const auto Project = AddProject(Row.Name, Row.Status);
    // The priority doubles as the report's age in days: 11, 10 and 9 March for the three projects.
    // The third is also marked paused below, so that one header carries a state symbol.
    const auto Report = AddReport(Project, kOverviewToday - Row.Priority, Row.Priority);
    Report->SetReportedWork(120);
    Report->SetEstimatedTotal(260);
    Report->SetEstimatedTotal50(250);
    Report->SetEstimatedTotal75(290);
    Report->SetEstimatedTotal90(330);
    if (Row.Priority == 3) Report->SetPrjStatus(static_cast<int>(TNorvaneProjectStatus::PRJSTATUS_PAUSED));
    AddElement(Report, 4, "", R"({"PlainText":"On track for the spring release"})", 0);
    AddElement(Report, 0, "", R"({"FromDate":"2025-02-01","LastWork":100,"LastEstTotal":250})", 1);
    AddElement(Report, 1, "Summary", R"({"PlainText":"The second crane is converted; the third waits for parts."})", 2);
    AddElement(Report, 2, "", R"({"Milestones":[
      {"Name":"Design approved","MilestoneReached":true,"ReachedDate":"2025-01-20","DeadlineDate":"2025-01-31"},
      {"Name":"Pilot line","IsConnectedToBeScheduled":true,"Deadline":true,"DeadlineDate":"2025-06-30",
       "DeadlineProbability":0.874,"DateDone_P25":"2025-05-20","DateDone_P50":"2025-06-02","DateDone_P75":"2025-06-20",
       "Priopoint":true,"Priority":2},
      {"Name":"Handover","IsConnectedToBeScheduled":true,"Tollgate":true,"DateDone_P25":"2025-08-01",
       "DateDone_P50":"2025-08-12","DateDone_P75":"2025-09-01"},
      {"Name":"Extension","IsConnectedToBeScheduled":false}]})",
               3);
    AddElement(Report, 3, "",
               R"([{"Date":"2025-01-01","LastWork":40,"LastEstTotal":240,"LastP90":300},
                   {"Date":"2025-02-01","LastWork":100,"LastEstTotal":250,"LastP90":320},
                   {"Date":"2025-03-01","LastWork":120,"LastEstTotal":260,"LastP90":330}])",
               4);
    AddElement(Report, 5, "", R"([{"Developer":"RP","ScheduledWork":60},{"Developer":"KL","ScheduledWork":45}])", 5);
  }
  Window.resize(1000, 1400);
  Frame->resize(Window.size());
  // First without a style document: every control shows its own defaults.
  Engine.ParsePresentationStyle("{}");
  auto& Overview = MakePage();
  // Info is shown from the start; together with these five, every kind of element in the sample is
  // on the page.
  for (const char* Kind : {"Headline", "Summary", "Milestones", "Progress", "Scheduled developers"}) {
    Overview.SetElementTypeShown(QString::fromLatin1(Kind), true);
  }
  // The controls' own defaults, then each built-in style.
  std::vector<QString> Styles{QString()};
  for (const auto& Source : Registry.StyleSources()) Styles.push_back(Source->Name);
  ASSERT_EQ(Styles.size(), 6u);
  // Rows follow each other down the column and stay inside its width (at a large text scale a row
  // too wide is cut at its own end, the others keep theirs); texts are as high as their lines need;
  // a long name gives way to the header's icons.
  auto CheckRows = [&] {
    // Geometry is only valid after the pending layout events have run.
    QApplication::processEvents();
    QWidget* Column = Overview.ScrollBox()->widget();
    const int ColumnWidth = Overview.ScrollBox()->viewport()->width();
    int Bottom = 0;
    for (QWidget* Row : Overview.Rows()) {
      SCOPED_TRACE(Row->metaObject()->className());
      // QRect's bottom is the last pixel row inside, so a row at 0 with height 40 ends at 39 and a
      // neighbour starting at 40 passes.
      EXPECT_GE(Row->y(), Bottom);
      Bottom = Row->geometry().bottom();
      EXPECT_LE(Row->geometry().right(), ColumnWidth);
      for (QLabel* Label : Row->findChildren<QLabel*>()) {
        // Wrapped labels are left out because the height they need depends on their width.
        // Visibility is judged relative to the row, so parts a row hides on purpose are not
        // measured.
        if (Label->isVisibleTo(Row) && !Label->text().isEmpty() && !Label->wordWrap()) {
          EXPECT_GE(Label->height(), QFontMetrics(Label->font()).height() - 1) << Label->text().toStdString();
        }
      }
      if (auto* Header = qobject_cast<TPresentationMode_PrjReportOverviewHeaderElement*>(Row)) {
        EXPECT_LE(Header->ReportIcon()->geometry().right(), Header->width());
        // Only the overview's headers come through here, so the eye icon exists; a single report's
        // header would return null.
        EXPECT_GE(Header->ShowHideIcon()->x(), Header->Pictogram()->geometry().right());
      }
    }
    EXPECT_GE(Column->height(), Bottom);
  };
  for (const QString& Style : Styles) {
    SCOPED_TRACE(Style.toStdString());
    if (!Style.isEmpty()) Engine.ReadPresentationStyleFromResource(Registry.GetStyleSource(Style)->Resource);
    // The window's own ground stands in for the background art: the style's dark or bright colour.
    QPalette Ground = Window.palette();
    Ground.setColor(QPalette::Window, Style.isEmpty() ? QColor(Qt::black)
                                                      : QColor::fromRgba(Registry.GetStyleSource(Style)->IconBackgroundGradient));
    Window.setPalette(Ground);
    Window.setAutoFillBackground(true);
    QApplication::processEvents();
    CheckRows();
    const std::string Name = Style.isEmpty() ? std::string("no-style") : Style.toLower().replace(' ', '-').toStdString();
    test::SaveShotIfAsked(Window, "presentation-overview-" + Name);

    // The filter panel and the element selector, opened from their tool icons: their texts stand out
    // from the panel's ground in every style.
    auto Luma = [](const QColor& C) { return 0.2126 * C.redF() + 0.7152 * C.greenF() + 0.0722 * C.blueF(); };
    // The panel may be partly transparent, so the text is compared with the fill blended over the
    // window's ground. A black fill at 0.75 over white comes out at 0.25; white text then differs
    // by 0.75 and passes the limit of 0.4.
    auto Readable = [&](const QColor& Text, const TNorvanePresentationStyledFrameRectangle& Panel) {
      const QColor Fill = Panel.FillColor();
      const QColor Under = Ground.color(QPalette::Window);
      const double A = Fill.alphaF();
      const QColor Shown = QColor::fromRgbF(Fill.redF() * A + Under.redF() * (1 - A), Fill.greenF() * A + Under.greenF() * (1 - A),
                                            Fill.blueF() * A + Under.blueF() * (1 - A));
      return std::abs(Luma(Text) - Luma(Shown)) > 0.4;
    };
    // Each pass starts with both panels closed: opening the selector closes this one, and the
    // selector is hidden at the end of the loop.
    QTest::mouseClick(Overview.FilterReportsIcon(), Qt::LeftButton);
    QApplication::processEvents();
    auto* Filter = Overview.FilterSettingsPanel();
    ASSERT_TRUE(Filter->isVisible());
    for (const auto* Text : {Filter->Title(), Filter->Heading(), Filter->UnhideAllText()}) {
      EXPECT_TRUE(Readable(Text->FontColor(), *Filter)) << Text->text().toStdString();
    }
    EXPECT_TRUE(Filter->UnhideAll()->IsValidDrawing());
    // Dense enough that the column behind does not show through (the styles' "D0000000" is no colour).
    EXPECT_GE(Filter->FillColor().alpha(), 0xC0);
    EXPECT_GE(Overview.ElementSelector()->FillColor().alpha(), 0xC0);
    // Every check box has its height and lies inside the panel; the title has room for its words.
    for (auto* Box : Filter->StateBoxes()) {
      EXPECT_GE(Box->height(), 20);
      EXPECT_LE(Box->geometry().bottom(), Filter->height());
    }
    EXPECT_GE(Filter->Title()->width(), Filter->Title()->sizeHint().width());
    test::SaveShotIfAsked(Window, "presentation-overview-filter-" + Name);
    QTest::mouseClick(Overview.SelectElementsIcon(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(Overview.ElementSelector()->isVisible());
    EXPECT_FALSE(Filter->isVisible());
    // Found by its object name, so renaming the title in the page makes this null and ends the
    // test at the next line.
    auto* SelectorTitle = Overview.ElementSelector()->findChild<TNorvanePresentationStyledBaseText*>("ElementSelectorTitle");
    ASSERT_NE(SelectorTitle, nullptr);
    EXPECT_TRUE(Readable(SelectorTitle->FontColor(), *Overview.ElementSelector()));
    EXPECT_GE(SelectorTitle->width(), SelectorTitle->sizeHint().width())
        << Overview.ElementSelector()->width() << " " << Overview.ElementSelector()->layout()->sizeHint().width() << " "
        << SelectorTitle->font().pointSizeF() << " " << SelectorTitle->font().bold();
    // One box for each kind in the sample: Headline, Info, Summary, Milestones, Progress and
    // Scheduled developers. The count is the same in every style.
    ASSERT_EQ(Overview.SelectorCheckboxes().size(), 6u);
    for (auto* Box : Overview.SelectorCheckboxes()) {
      EXPECT_GE(Box->height(), 20);
      EXPECT_LE(Box->geometry().bottom(), Overview.ElementSelector()->height());
    }
    test::SaveShotIfAsked(Window, "presentation-overview-selector-" + Name);
    Overview.ElementSelector()->hide();
  }

  // A larger text scale grows the rows with their texts.
  Engine.SetTextScale(1.6f);
  CheckRows();
  test::SaveShotIfAsked(Window, "presentation-overview-text-scale");
  Engine.SetTextScale(1);
}

TEST_F(PrjReportOverviewTest, TheQueuedRefreshDiesWithThePage) {
  AddReport(AddProject("Alpha"), kOverviewToday, 1);
  MakePage();
  // No events have been processed since the page was made, so its refresh is still waiting at this
  // point.
  delete Page;
  Page = nullptr;
  // The refresh was queued for 10 ms; a timer of the same length started after it fires after it
  // would have, and until then nothing of the page may be touched.
  bool past = false;
  // The lambda writes to a local by reference, so the wait below also keeps that variable alive
  // until the timer has fired. There is no check on the page itself; a refresh that outlived it
  // would run on freed memory during this wait.
  QTimer::singleShot(10, [&past] { past = true; });
  EXPECT_TRUE(QTest::qWaitFor([&past] { return past; }, 30000));
}

}  // namespace
}  // namespace quillon
