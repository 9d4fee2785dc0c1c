// The report list with real widgets: populating by project, category and status, sorting, the
// element selector, the "Notes" privacy rule, moving, deleting and adding elements with the edit
// right checked by each operation, the HTML overview, and a report of the sample portfolio built,
// saved, read back, shown and exported.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "reports/export/NorvaneODT.h"
#include "reports/TQuillonProjectReportAddElement.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"
#include "reports/TQuillon_DataPrjReportsPart.h"
#include "reports/TQuillon_DataPrjReportsPopulation.h"
#include "reports/TQuillon_DataPrjReportsText.h"
#include "reports/support/ReportTestPlan.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::ReportTestPlan;

// The deleter does nothing, so the list gets the shared pointer it takes while the registry stays
// with its real owner. That owner has to outlive every copy of the pointer.
std::shared_ptr<INorvaneDataStore> Borrow(INorvaneDataStore& Store) {
  return std::shared_ptr<INorvaneDataStore>(&Store, [](INorvaneDataStore*) {});
}

// Gives each test a fresh plan, the responsible person as current user and a list inside a scroll
// area. The tests call the list's handlers directly and read the outcome from Elements, while
// questions to the user are answered from a script instead of waiting for a click.
class ReportListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan_ = std::make_unique<ReportTestPlan>();
    // Login and current person are global, so they are set before the list is built and cleared
    // again in TearDown; otherwise one test's rights would leak into the next.
    SetCurrentLogin("rita", "", false);
    SetCurrentUser(plan_->Responsible);
    host_ = std::make_unique<QScrollArea>();
    host_->resize(700, 800);
    list_ = new TQuillon_DataPrjReportsPopulation(host_.get(), Borrow(R()));
  }
  void TearDown() override {
    // The widgets go first, while the registry they borrow and the login are still there. plan_
    // follows later, when the fixture's members are destroyed.
    host_.reset();
    ClearCurrentLogin();
  }
  TNorvaneDataRegistry& R() { return plan_->Registry(); }
  std::shared_ptr<INorvaneProjectReportItem> NewReport(const std::shared_ptr<INorvaneProjectsItem>& Project, TDateTime Date) {
    return NorvaneProjectReportFunctions_CreateNewReport(Project, plan_->Responsible, R(), TNorvaneReportSave::Yes, Date);
  }
  // "H:<report id>" for a header, else the part's display name; hidden elements in brackets.
  std::vector<std::string> Shown() const {
    // isHidden tells an element's own state, whether or not host_ is on screen. isVisible would be
    // false for each element in the tests that never show host_.
    std::vector<std::string> out;
    for (const auto& element : list_->Elements) {
      std::string name = element->IsHeader() ? "H" + std::to_string(element->ReportItem->GetPrjRepId())
                                              : element->GetTypeName().toStdString();
      out.push_back(element->isHidden() ? "(" + name + ")" : name);
    }
    return out;
  }
  // The cast is unchecked, so Index must be the place of a header, 0 for the first report. An
  // index past the end makes at() throw.
  TQuillon_DataPrjReportsHeader* HeaderAt(size_t Index) const {
    return static_cast<TQuillon_DataPrjReportsHeader*>(list_->Elements.at(Index).data());
  }
  // Headers are skipped before the cast, and with several reports listed the first part of that
  // name wins. Without a match the result is null, which the callers here dereference, so the part
  // has to be in the list.
  TQuillon_DataPrjReportsPart* PartNamed(const std::string& Name) const {
    for (const auto& element : list_->Elements) {
      if (!element->IsHeader() && element->GetTypeName().toStdString() == Name)
        return static_cast<TQuillon_DataPrjReportsPart*>(element.data());
    }
    return nullptr;
  }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  // Initialised from messages_ and therefore declared after it. Standing before plan_ and host_,
  // it is also destroyed after them, so the scripted service outlasts the widgets.
  TMessageServiceGuard guard_{messages_};
  std::unique_ptr<ReportTestPlan> plan_;
  std::unique_ptr<QScrollArea> host_;
  TQuillon_DataPrjReportsPopulation* list_ = nullptr;
};

TEST_F(ReportListTest, AProjectsReportsAreListedNewestFirstCollapsedToTheirHeaders) {
  // The dates are 1 December 2024 and 1 January 2025, so the report made second is the newer one
  // and has to come first.
  const auto march = NewReport(plan_->Project, EncodeDate(2024, 12, 1));
  const auto april = NewReport(plan_->Project, EncodeDate(2025, 1, 1));
  list_->PopulateProject(plan_->Project);
  // Two reports with one header and five parts each: 2 x 6 = 12.
  ASSERT_EQ(list_->GetElementCount(), 12);
  EXPECT_EQ(list_->GetFirstReport(), april);
  const std::string a = "H" + std::to_string(april->GetPrjRepId());
  const std::string m = "H" + std::to_string(march->GetPrjRepId());
  EXPECT_EQ(Shown(), (std::vector<std::string>{a, "(Info)", "(Summary)", "(Report)", "(Milestones)", "(Progress)", m, "(Info)",
                                               "(Summary)", "(Report)", "(Milestones)", "(Progress)"}));
  // Both reports belong to the same project, so their names tie and the newer one stays in front.
  list_->SetSortByName(true);
  EXPECT_EQ(list_->GetFirstReport(), april);
  // A click on the header expands it; the reports stand 14 pixels apart after a shown part.
  list_->HeaderClickHandler(HeaderAt(0));
  EXPECT_FALSE(list_->Elements[1]->isHidden());
  // The first report takes indexes 0 to 5, so 6 is the second header. It gets the wide gap because
  // the part above it is now shown; the other elements keep 4.
  EXPECT_EQ(list_->Elements[6]->TopMargin, 14);
  EXPECT_EQ(list_->Elements[0]->TopMargin, 4);
  EXPECT_EQ(list_->Elements[1]->TopMargin, 4);
  host_->show();
  test::SaveShotIfAsked(*host_, "report_list_browse");
}

TEST_F(ReportListTest, ReportsOfOneDayStayApartAndSortByNameIgnoresCaseOfLetters) {
  auto beta = R().NewProjectsItem(plan_->Responsible);
  beta->SetPrjName("beta");
  plan_->Project->SetPrjName("Alpha");
  // A date of 0 gives the report today's date from the plan's clock, so these three share 15
  // January 2025 and the date cannot tell them apart.
  const auto one = NewReport(plan_->Project, 0);
  const auto two = NewReport(plan_->Project, 0);
  const auto b = NewReport(beta, 0);
  list_->PopulateProject(plan_->Project);
  // Each header is followed by its own five parts.
  for (size_t h : {0u, 6u}) {
    ASSERT_TRUE(list_->Elements[h]->IsHeader());
    // Sorting by date alone could mix the parts of two reports of one day. Comparing each part's
    // ReportItem with its header's shows that the groups of six stay whole.
    for (size_t p = 1; p <= 5; ++p) EXPECT_EQ(list_->Elements[h + p]->ReportItem, list_->Elements[h]->ReportItem);
  }
  list_->PopulateByStatus(PRJSTATUS_ACTIVE);  // beta is an idea: not listed
  // Six elements are a single report: the status list takes one for each project, although Alpha
  // has two.
  EXPECT_EQ(list_->GetElementCount(), 6);
  beta->SetPrjStatus(PRJSTATUS_ACTIVE);
  // The list does not follow a status change by itself here, so it is populated again to take in
  // beta.
  list_->PopulateByStatus(PRJSTATUS_ACTIVE);
  list_->SetSortByName(true);
  EXPECT_EQ(list_->GetFirstReport()->GetPrjId(), plan_->Project->GetPrjID());
  // The latest report of a project; on a tie the one met first in the registry.
  EXPECT_EQ(list_->GetFirstReport(), one);
  (void)two;
  (void)b;

  // A project the user may not see stays out of the status list.
  const int32_t hidden = beta->GetPrjID();
  // The filter gets a project id and answers whether that project may be listed. It is consulted
  // while populating, hence the new call after setting it.
  list_->ProjectVisible = [hidden](int32_t PrjId) { return PrjId != hidden; };
  list_->PopulateByStatus(PRJSTATUS_ACTIVE);
  // With beta filtered out, Alpha's single report is left, again one header and five parts.
  EXPECT_EQ(list_->GetElementCount(), 6);
  for (int i = 0; i < list_->GetElementCount(); ++i)
    EXPECT_NE(list_->Elements[static_cast<size_t>(i)]->ReportItem->GetPrjId(), hidden);
}

TEST_F(ReportListTest, TheSelectorShowsCheckedKindsOfCollapsedReportsButNotesOnlyToTheResponsiblePerson) {
  const auto report = NewReport(plan_->Project, 0);
  auto notes = NorvaneProjectReportFunctions_NewReportElement(report, 1, "Notes", R(), {});
  // The standard parts hold sort orders 0 to 4, so 5 puts the notes at the end.
  notes->SetSortOrder(5);
  list_->PopulateProject(plan_->Project);
  // One box for each kind present: the five standard parts and Notes.
  EXPECT_EQ(list_->Checkboxes.size(), 6u);
  // Each box adds 28 pixels to a fixed 25, so six boxes give 193.
  EXPECT_EQ(list_->ShowElementSelector->height(), 28 * 6 + 25);
  std::vector<bool> changes;
  // The callback receives whether at least one box is checked, and runs once for each box that
  // changes.
  list_->OnShowAllElementChange = [&](bool any) { changes.push_back(any); };
  for (QCheckBox* box : list_->Checkboxes) {
    if (box->text() == "Notes" || box->text() == "Summary") box->setChecked(true);
  }
  // The report is still collapsed at this point; the checked box alone brings the part into view.
  EXPECT_FALSE(PartNamed("Summary")->isHidden());
  EXPECT_FALSE(PartNamed("Notes")->isHidden());
  EXPECT_TRUE(PartNamed("Report")->isHidden());
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));

  // The current user is looked at when the list is built or a part is shown, so populating again
  // applies the rule to the other person.
  SetCurrentUser(plan_->Other);
  list_->PopulateProject(plan_->Project);
  EXPECT_TRUE(PartNamed("Notes")->isHidden());
  list_->HeaderClickHandler(HeaderAt(0));
  EXPECT_TRUE(PartNamed("Notes")->isHidden());  // also when the report is expanded
  NorvaneProjectReportFunctions_SetElementDataString(notes, "PlainText", "private note");
  // Hiding the part is not enough if its text still leaves through the clipboard, so the copied
  // overview is searched as well.
  EXPECT_EQ(list_->CopyReportOverviewToClipBoard().find("private note"), std::string::npos);

  ClearCurrentLogin();
  // This login sees the notes without being made the responsible person: SetCurrentUser is not
  // called for it, so the right comes from the login itself.
  SetCurrentLogin("postgres", "", true);
  list_->PopulateProject(plan_->Project);
  list_->HeaderClickHandler(HeaderAt(0));
  EXPECT_FALSE(PartNamed("Notes")->isHidden());

  // Once the last checked box is cleared, the callback has to report false.
  for (QCheckBox* box : list_->Checkboxes) box->setChecked(false);
  EXPECT_FALSE(changes.back());
}

TEST_F(ReportListTest, EditingMovesDeletesAndAddsElementsAndSavesEachChange) {
  const auto report = NewReport(plan_->Project, 0);
  std::vector<TQuillon_DataPrjReportsHeader*> started;
  // The edit click merely hands the header to this callback. The list enters edit mode through
  // EditReport, which the test calls itself further down.
  list_->StartEditCallback = [&](TQuillon_DataPrjReportsHeader* h) { started.push_back(h); };
  list_->PopulateProject(plan_->Project);
  list_->EditClickHandler(HeaderAt(0));
  ASSERT_EQ(started.size(), 1u);

  ASSERT_TRUE(list_->EditReport(report, nullptr));
  EXPECT_EQ(Shown().front(), "H" + std::to_string(report->GetPrjRepId()));
  EXPECT_TRUE(HeaderAt(0)->EditMode());
  EXPECT_FALSE(HeaderAt(0)->ExpandClicks);
  list_->HeaderClickHandler(HeaderAt(0));  // the edited report cannot be collapsed
  EXPECT_TRUE(HeaderAt(0)->Expanded);

  // Moving the first part up or the last down does nothing; the second up swaps 0 and 1.
  auto* info = PartNamed("Info");
  auto* summary = PartNamed("Summary");
  // The second argument is the wanted position. Five parts occupy 0 to 4, so -1 and 5 both lie
  // outside and are ignored.
  list_->ChangeSortOrderRequestHandler(info, -1);
  list_->ChangeSortOrderRequestHandler(PartNamed("Progress"), 5);
  EXPECT_EQ(info->ElementItem->GetSortOrder(), 0);
  // Goes through the part's own tool bar, from position 1 to 0. The checks follow directly, so a
  // move has to be finished when Trigger returns, unlike a deletion, which is queued.
  summary->ToolBar->Trigger("Move up");
  EXPECT_EQ(summary->ElementItem->GetSortOrder(), 0);
  EXPECT_EQ(info->ElementItem->GetSortOrder(), 1);
  // Index 0 is the header, so the first part stands at 1.
  EXPECT_EQ(Shown()[1], "Summary");
  EXPECT_FALSE(summary->ElementItem->GetIsUpdated());  // saved at once

  // Deleting asks first; No keeps the part, Yes deletes it and renumbers the others.
  auto* report2 = PartNamed("Report");
  // The answer is laid ready before the handler runs, because the question is asked and answered
  // inside that call.
  messages_->Answer(TQuillonMessageButton::No);
  list_->DeleteRequestHandler(report2);
  EXPECT_EQ(list_->GetElementCount(), 6);
  messages_->Answer(TQuillonMessageButton::Yes);
  // Keeps the data row reachable after the deletion has taken the part out of the list. report2
  // must not be used from then on.
  const auto deletedRow = report2->ElementItem;
  list_->DeleteRequestHandler(report2);
  EXPECT_TRUE(deletedRow->GetIsDeleted());
  EXPECT_EQ(list_->GetElementCount(), 5);
  std::vector<int32_t> orders;
  for (size_t i = 1; i < list_->Elements.size(); ++i) orders.push_back(list_->Elements[i]->ElementItem->GetSortOrder());
  // Deleting position 2 leaves 0, 1, 3 and 4, and renumbering closes the gap to 0 to 3.
  EXPECT_EQ(orders, (std::vector<int32_t>{0, 1, 2, 3}));

  // Adding through the dialog puts the new element last, in edit mode.
  TQuillonProjectReportAddElement dialog;
  // Takes the place of the dialog's modal loop: it presses the button for a headline and returns,
  // so the test does not wait for input.
  dialog.ExecHook = [&dialog] {
    dialog.Button(5)->click();
    return 0;
  };
  list_->AddElementDialog = &dialog;
  list_->ShowAddNewItemDialog();
  EXPECT_EQ(list_->GetElementCount(), 6);
  EXPECT_EQ(Shown().back(), "Headline");
  EXPECT_TRUE(list_->Elements.back()->EditMode());
  // The four remaining parts hold 0 to 3, so the new one gets 4.
  EXPECT_EQ(list_->Elements.back()->ElementItem->GetSortOrder(), 4);
  // The dialog is a local variable and the list lives until TearDown, so the pointer is taken back
  // before the dialog is gone.
  list_->AddElementDialog = nullptr;
}

TEST_F(ReportListTest, EveryListSharesOneAddElementDialogThatKnowsTheEditedReportsCustomTags) {
  const auto report = NewReport(plan_->Project, 0);
  // The element is built by hand as text of type 1 with its own tag. Its sort order 9 places it
  // behind the standard parts and need not follow on from 4.
  auto risks = R().NewProjectReportElementItem(report);
  risks->SetElementType(1);
  risks->SetUsageType("Risks");
  risks->SetSortOrder(9);
  NorvaneProjectReportFunctions_SetElementDataString(risks, "PlainText", "Late supplier");
  TQuillonProjectReportAddElement& dialog = NorvaneProjectReports_SharedAddElementDialog(host_.get());
  ASSERT_TRUE(list_->EditReport(report, nullptr));
  EXPECT_EQ(list_->AddElementDialog, &dialog) << "the edited report's tags reach the program's one dialog";
  EXPECT_TRUE(dialog.ActiveUsageTags().contains(QStringLiteral("Risks")));
  QScrollArea otherHost;
  otherHost.resize(700, 800);
  // A second list on its own scroll area, over the same registry, shows that the dialog belongs to
  // neither list.
  auto* other = new TQuillon_DataPrjReportsPopulation(&otherHost, Borrow(R()));
  other->PopulateProject(plan_->Project);
  EXPECT_EQ(other->AddElementDialog, &dialog) << "one dialog for every list";
  // Buttons of custom tags are numbered from 200 by their place in ActiveUsageTags: the tag at
  // index 0 has button 200, the next 201. The hook below looks the index up again when it clicks.
  ASSERT_NE(dialog.Button(200 + static_cast<int>(dialog.ActiveUsageTags().indexOf(QStringLiteral("Risks")))), nullptr);
  // Added through the dialog and written out, the custom text is exported under its tag.
  dialog.ExecHook = [&dialog] {
    dialog.Button(200 + static_cast<int>(dialog.ActiveUsageTags().indexOf(QStringLiteral("Risks"))))->click();
    return 0;
  };
  list_->ShowAddNewItemDialog();
  // The dialog is shared, so a hook left on it would press the button again whenever another list
  // showed it.
  dialog.ExecHook = nullptr;
  int customTexts = 0;
  for (const auto& element : list_->Elements)
    if (!element->IsHeader() && element->GetTypeName() == QStringLiteral("Risks")) ++customTexts;
  // One is the element built by hand above, the other came from the dialog.
  EXPECT_EQ(customTexts, 2);
  const std::string overview = list_->CopyReportOverviewToClipBoard();
  // Matches the end of a heading of whatever level, so the check does not depend on the level used
  // for custom texts.
  EXPECT_NE(overview.find("Risks</h"), std::string::npos);
  EXPECT_NE(overview.find("Late supplier"), std::string::npos);
}

TEST_F(ReportListTest, EveryEditingOperationChecksTheRightItself) {
  const auto report = NewReport(plan_->Project, 0);
  SetCurrentUser(plan_->Other);
  bool started = false;
  list_->StartEditCallback = [&](TQuillon_DataPrjReportsHeader*) { started = true; };
  // The list was not populated before this call. EditReport refuses to edit but still lists the
  // report, which is why the header can be read in the next check.
  EXPECT_FALSE(list_->EditReport(report, plan_->Project));
  EXPECT_FALSE(HeaderAt(0)->EditMode());
  list_->EditClickHandler(HeaderAt(0));
  EXPECT_FALSE(started);
  auto* summary = PartNamed("Summary");
  list_->ChangeSortOrderRequestHandler(summary, 0);
  // Summary starts at 1, so an unchanged 1 means that the move to 0 was refused.
  EXPECT_EQ(summary->ElementItem->GetSortOrder(), 1);
  // With a Yes waiting, a handler that asked before checking the right would go on to delete. The
  // empty message list below shows that the question never came up.
  messages_->Answer(TQuillonMessageButton::Yes);
  list_->DeleteRequestHandler(summary);
  EXPECT_FALSE(summary->ElementItem->GetIsDeleted());
  EXPECT_TRUE(messages_->Shown().empty());
  list_->ShowAddNewItemDialog();
  EXPECT_EQ(list_->GetElementCount(), 6);
}

TEST_F(ReportListTest, ARequestQueuedByAPartNeverReachesAListThatIsGone) {
  const auto report = NewReport(plan_->Project, 0);
  list_->EditReport(report, nullptr);
  auto* summary = PartNamed("Summary");
  // Trigger returning true means the request was accepted; the deletion itself waits in the event
  // queue, so the list can be destroyed before it is delivered.
  ASSERT_TRUE(summary->ToolBar->Trigger("Delete report element"));  // queued
  // The page shows the selector in its own layout and frees it with its widgets first.
  auto page = std::make_unique<QWidget>();
  list_->ShowElementSelector->setParent(page.get());
  page.reset();
  // The selector is already gone with its page, so the list's destructor must not delete it a
  // second time. Qt takes a deleted child out of its parent, which keeps TearDown valid.
  delete list_;
  list_ = nullptr;
  QCoreApplication::processEvents();  // the queued request finds no list: nothing happens
  // A delivered delete request would have asked its question here, so an empty message list proves
  // that it was dropped.
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(ReportListTest, TheOverviewIsHtmlOfEverythingShownWithTheTextsEscaped) {
  const auto report = NewReport(plan_->Project, 0);
  plan_->Project->SetPrjName("R&D <Alpha>");
  list_->EditReport(report, nullptr);
  auto* summary = static_cast<TQuillon_DataPrjReportsText*>(PartNamed("Summary"));
  // The text is put into the editor without saving it, so the overview has to pick up what is on
  // screen.
  summary->Memo->setPlainText("Line with <b>markup</b> & \"quotes\"");
  const std::string html = list_->CopyReportOverviewToClipBoard();
  // The heading joins the report's date, today on the plan's clock, with the project name. Its
  // ampersand and angle brackets must arrive as entities.
  EXPECT_NE(html.find("<h1>2025-01-15 R&amp;D &lt;Alpha&gt;</h1>"), std::string::npos) << html.substr(0, 600);
  EXPECT_NE(html.find("<h2>Summary</h2>"), std::string::npos);
  EXPECT_NE(html.find("Line with &lt;b&gt;markup&lt;/b&gt; &amp; &quot;quotes&quot;"), std::string::npos);
  EXPECT_NE(html.find("p.monospaced {   font-family: \"Courier New\", Sans-serif; }"), std::string::npos);
  // The escaped form was found above; this makes sure that no raw copy of the text is in the page
  // as well.
  EXPECT_EQ(html.find("<b>markup"), std::string::npos);
}

TEST_F(ReportListTest, UpdatingTheDataRefreshesFiguresAndGeneratedContents) {
  const auto report = NewReport(plan_->Project, 0);
  list_->PopulateProject(plan_->Project);
  TNorvaneModelInterfaceDistArray dist{};
  dist[0] = 500;
  plan_->Project->SetTimeLeftDist(dist);
  list_->UpdateData(plan_->Responsible);
  list_->UpdateVisual();
  // 508 fits the new 500 hours left plus the 8 hours reported on 10 January, without the 4 hours
  // of the report's own day.
  EXPECT_FLOAT_EQ(report->GetEstimatedTotal(), 508);
  report->SetPrjId(report->GetPrjId() + 1000);  // a broken row is reported, not thrown into the event loop
  list_->UpdateData(plan_->Responsible);
  // The mismatch must end up as one message to the user, which also shows that the first update
  // went through without one.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_TRUE(messages_->Shown().front().Text.contains("Report / Project missmatch"));
}

// A report with every element kind on the sample portfolio: built, saved, read back by a second
// workstation, listed, and exported as OpenDocument text and HTML.
TEST(ReportSamplePortfolioTest, AReportWithEveryKindIsSavedReadBackAndExported) {
  test::DispatcherScope dispatcher;
  test::SampleDataWorkstation station;
  auto& registry = station.Registry();
  std::shared_ptr<INorvaneProjectsItem> project;
  for (const auto& p : registry.GetProjectsList()) {
    // Takes the first active project that is not deleted, so the test depends on no particular id.
    if (!p->GetIsDeleted() && p->GetPrjStatus() == PRJSTATUS_ACTIVE) {
      project = p;
      break;
    }
  }
  ASSERT_NE(project, nullptr);
  SetCurrentLogin("postgres", "", true);
  auto report = NorvaneProjectReportFunctions_CreateNewReport(project, nullptr, registry, TNorvaneReportSave::Yes, 0);
  ASSERT_NE(report, nullptr);
  const auto older = NorvaneProjectReportFunctions_MakeReportListForProject(project, registry, report->GetReportDate());
  // Sort orders 5 and 6 put the two extra elements behind the five standard ones.
  auto headline = NorvaneProjectReportFunctions_NewReportElement(report, 4, "", registry, older);
  NorvaneProjectReportFunctions_SetElementDataString(headline, "PlainText", "»EstimatedLeft« h left & <going>");
  headline->SetSortOrder(5);
  auto developers = NorvaneProjectReportFunctions_NewReportElement(report, 5, "", registry, older);
  developers->SetSortOrder(6);
  // The reader sees what is in the database, so saving has to come before it connects.
  ASSERT_TRUE(registry.SaveToStorage());

  // Opens the same database without creating the schema again, so what it reads went through
  // storage and not through shared objects.
  test::RegistryTestWorkstation reader(station.File->Params(), test::RegistryTestWorkstation::TSchema::Existing, 2);
  ASSERT_TRUE(reader.Registry->UpdateFromStorage(false));
  auto readReport = reader.Registry->GetProjectReportItem(report->GetPrjRepId());
  ASSERT_NE(readReport, nullptr);
  EXPECT_FLOAT_EQ(readReport->GetEstimatedTotal(), report->GetEstimatedTotal());
  auto readHeadline = reader.Registry->GetProjectReportElementItem(headline->GetPrjRepElementId());
  ASSERT_NE(readHeadline, nullptr);
  EXPECT_EQ(readHeadline->GetData(), headline->GetData());

  QScrollArea host;
  host.resize(800, 1000);
  // reader is declared before host and therefore destroyed after it, so the borrowed registry
  // outlasts the widgets.
  auto* list = new TQuillon_DataPrjReportsPopulation(&host, Borrow(*reader.Registry));
  list->EditReport(readReport, nullptr);
  // One header, five standard parts and the two added here.
  ASSERT_EQ(list->GetElementCount(), 8);
  host.show();
  test::SaveShotIfAsked(host, "report_every_kind");

  QTemporaryDir dir;
  auto* header = static_cast<TQuillon_DataPrjReportsHeader*>(list->Elements.front().data());
  ASSERT_TRUE(header->ExportToFile(dir.filePath("report.odt")));
  // A rough lower bound that rules out an empty file or a bare stub; the contents are not looked
  // at.
  EXPECT_GT(QFile(dir.filePath("report.odt")).size(), 1000);
  const std::string html = list->CopyReportOverviewToClipBoard();
  // Searches from "h left" on, so the check does not depend on what stands for »EstimatedLeft« in
  // the output.
  EXPECT_NE(html.find("h left &amp; &lt;going&gt;"), std::string::npos);
  EXPECT_NE(html.find("<h2>Scheduled developers</h2>"), std::string::npos);
  // The temporary folder is deleted with dir, so copies to look at are written to the folder named
  // by this variable, if it is set.
  if (const char* keep = std::getenv("QUILLON_REPORT_EXPORT_DIR")) {
    header->ExportToFile(QString::fromLocal8Bit(keep) + "/report_every_kind.odt");
    QFile out(QString::fromLocal8Bit(keep) + "/report_every_kind.html");
    if (out.open(QIODevice::WriteOnly)) out.write(html.data(), static_cast<qint64>(html.size()));
  }
  // There is no fixture here to clear the global login, so the test does it itself.
  ClearCurrentLogin();
}

}  // namespace
}  // namespace quillon
