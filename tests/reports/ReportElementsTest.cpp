// The report elements with real widgets over a report of a small project in a SQLite registry:
// header (title, rights, export), part tools, info, text, milestones, charts, headline, keyword
// tool and the add-element dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtCharts/QChartView>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/FormatSettings.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "reports/export/NorvaneHTMLExport.h"
#include "reports/TQuillonProjectReportAddElement.h"
#include "reports/TQuillon_DataPrjReportsCharts.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"
#include "reports/TQuillon_DataPrjReportsHeadline.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"
#include "reports/TQuillon_DataPrjReportsKeywordSelectionTool.h"
#include "reports/TQuillon_DataPrjReportsMilestones.h"
#include "reports/TQuillon_DataPrjReportsText.h"
#include "widgets/SvgPicture.h"
#include "reports/support/ReportTestPlan.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::ReportTestPlan;

// Runs report elements as real widgets against a small project plan in a test registry. Each test
// gets its own plan, a report on the plan's project and an unshown host widget; it fills element
// rows, builds the matching widgets over them and checks labels, stored JSON or exported HTML
// lines. The current login and user are state shared with the widgets, so they are set before a
// test body starts and cleared after it. Elements live on the stack or in a unique_ptr although
// the host is their Qt parent, so they have to be gone before the host is.
class ReportElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan_ = std::make_unique<ReportTestPlan>();
    SetCurrentLogin("rita", "", false);
    SetCurrentUser(plan_->Responsible);
    report_ = NorvaneProjectReportFunctions_CreateNewReport(plan_->Project, plan_->Responsible, R(), TNorvaneReportSave::Yes, 0);
    host_ = std::make_unique<QWidget>();
    host_->resize(700, 600);
  }
  void TearDown() override {
    // The host goes while the plan and the report still exist, since a child widget left under it
    // may still refer to both. Elements held by a test are already destroyed by then and have left
    // the host's child list, so nothing is deleted twice.
    host_.reset();
    ClearCurrentLogin();
  }
  TNorvaneDataRegistry& R() { return plan_->Registry(); }
  // Makes a row of this test's report, not yet tied to a widget. The tests use kind 0 for info, 1
  // for text, 2 for milestones, 3 for the progress chart and 4 for the headline. Usage matters for
  // texts, where tags such as Summary or Notes decide height and export.
  std::shared_ptr<INorvaneProjectReportElementItem> Row(int32_t Kind, const std::string& Usage = "") {
    auto row = R().NewProjectReportElementItem(report_);
    row->SetElementType(Kind);
    row->SetUsageType(Usage);
    return row;
  }
  std::unique_ptr<TQuillon_DataPrjReportsHeader> Header() {
    auto header = std::make_unique<TQuillon_DataPrjReportsHeader>(host_.get(), report_, plan_->Project);
    // The registry belongs to plan_, so this shared_ptr has a deleter that does nothing. With the
    // default deleter the header would free the registry under the plan. The header must therefore
    // not outlive plan_.
    header->DR = std::shared_ptr<INorvaneDataStore>(&R(), [](INorvaneDataStore*) {});
    return header;
  }
  // Turns the body into standard strings so that whole documents compare with literal lists and a
  // failed comparison prints readable lines.
  static std::vector<std::string> Lines(const TNorvaneHTMLExport& Html) {
    std::vector<std::string> out;
    for (const QString& line : Html.BodyLines()) out.push_back(line.toStdString());
    return out;
  }

  // Must stay declared before guard_, which is initialised from it. The fake service records
  // messages in place of showing them, so a failing export cannot block the run on a message box.
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  std::unique_ptr<ReportTestPlan> plan_;
  // Declared after plan_ and so released before it, because the report comes out of the plan's
  // registry.
  std::shared_ptr<INorvaneProjectReportItem> report_;
  std::unique_ptr<QWidget> host_;
};

// --- Header ---

TEST_F(ReportElementsTest, TheHeaderShowsTheDateInTheShortFormatButProposesAnIsoFileName) {
  FormatSettings dotted;
  dotted.shortDateFormat = "dd.MM.yyyy";
  // The format is shared by the whole process, so it is put back before the test ends. The checks
  // in between are EXPECTs, which let the test go on to that reset even when one fails.
  SetFormatSettings(dotted);
  report_->SetReportDate(EncodeDate(2025, 1, 5));
  auto header = Header();
  EXPECT_EQ(header->Title->text().toStdString(), "05.01.2025 Alpha");
  // The name keeps year-month-day order whatever the display format: 5 January 2025 reads
  // 05.01.2025 in the title but 2025-01-05 in the file name.
  EXPECT_EQ(header->ProposedExportName().toStdString(), "Alpha_2025-01-05");
  ResetFormatSettings();
  // The overview writes the header as a level-1 heading whatever level is asked for.
  TNorvaneHTMLExport html;
  html.Open();
  header->AddContentToDocument(html, 2);
  EXPECT_EQ(Lines(html), std::vector<std::string>{"<h1>05.01.2025 Alpha</h1>"});
}

TEST_F(ReportElementsTest, TheEditRightIsAFlagOfTheResponsiblePersonAdministratorsAndServiceLogins) {
  // Login is a callable, not a value, because the global login has to change inside the loop,
  // after the common starting state is set.
  struct Case {
    const char* Name;
    std::function<void()> Login;
    bool MayEdit;
  };
  const Case cases[] = {
      {"responsible", [&] { SetCurrentUser(plan_->Responsible); }, true},
      {"other person", [&] { SetCurrentUser(plan_->Other); }, false},
      {"service login", [&] { SetCurrentLogin("postgres", "", true); SetCurrentUser(nullptr); }, true},
      {"nobody", [&] { ClearCurrentLogin(); }, false},
  };
  for (const Case& c : cases) {
    // Each case starts again from an ordinary login, so no right carries over from the case
    // before. The header is built after the case's login and thus shows the right of that login.
    ClearCurrentLogin();
    SetCurrentLogin("user", "", false);
    c.Login();
    auto header = Header();
    EXPECT_EQ(header->MayEdit(), c.MayEdit) << c.Name;
    EXPECT_EQ(header->rEdit->toolTip().toStdString(), c.MayEdit ? "Edit report" : "Not authorised to edit report.") << c.Name;
  }
}

TEST_F(ReportElementsTest, TheExportWritesTitleResponsiblePersonAndThePartsInSortOrderButNoNotes) {
  auto header = Header();
  auto summary = Row(1, "Summary");
  // Covers two steps of the export at once: the keyword becomes the reported work, 8 in this plan,
  // and then the markup characters are escaped, giving "Done: 8 h &amp; &lt;more&gt;".
  NorvaneProjectReportFunctions_SetElementDataString(summary, "PlainText", "Done: »ReportedWork« h & <more>");
  summary->SetSortOrder(1);
  auto notes = Row(1, "Notes");
  NorvaneProjectReportFunctions_SetElementDataString(notes, "PlainText", "secret");
  notes->SetSortOrder(0);
  auto headline = Row(4);
  NorvaneProjectReportFunctions_SetElementDataString(headline, "PlainText", "On track");
  headline->SetSortOrder(2);
  // This vector owns the parts; the header's own list only points at them. They are added as
  // headline, summary, notes, the reverse of their sort orders 2, 1, 0, so that a correct order
  // later can only come from sorting.
  std::vector<std::unique_ptr<TQuillon_DataPrjReportsPart>> parts;
  parts.push_back(std::make_unique<TQuillon_DataPrjReportsHeadline>(host_.get(), headline, report_, header.get(), plan_->Project));
  parts.push_back(std::make_unique<TQuillon_DataPrjReportsText>(host_.get(), summary, report_, header.get(), plan_->Project));
  parts.push_back(std::make_unique<TQuillon_DataPrjReportsText>(host_.get(), notes, report_, header.get(), plan_->Project));
  for (auto& part : parts) header->Parts.emplace_back(part.get());

  QTemporaryDir dir;
  const QString file = dir.filePath("Alpha.odt");
  // Stands in for the file dialog. It receives the proposed name and returns the path to write,
  // here one in the temporary directory, so the proposal can be checked without becoming the real
  // target.
  header->AskExportFileName = [&](const QString& proposed) {
    EXPECT_EQ(proposed.toStdString(), "Alpha_2025-01-15");
    return file;
  };
  auto progressRow = Row(3);
  // Fills the row's data before the chart is built over it; a new row would give the chart nothing
  // to draw.
  NorvaneProjectReportFunctions_UpdateElementContent(report_, progressRow, R(), {}, 0, TNorvaneReportSnapshotForce::No);
  progressRow->SetSortOrder(3);
  auto progress = std::make_unique<TQuillon_DataPrjReportsProgress>(host_.get(), progressRow, report_, header.get(), plan_->Project);
  progress->hide();  // a part of a collapsed report
  header->Parts.emplace_back(progress.get());
  ASSERT_TRUE(header->NorvaneExportProjectReportExec());
  ASSERT_TRUE(QFile::exists(file));
  // The hidden chart was laid out before it drew itself: a picture of the report's width.
  EXPECT_GE(progress->Chart->width(), 500);
  // Takes the chart out so that the lines compared below come from the text parts alone. This
  // relies on the export having sorted the list: with sort order 3 the chart is last.
  header->Parts.pop_back();
  // The parts wrote themselves in sort order; the notes nothing.
  ASSERT_EQ(header->Parts.size(), 3u);
  // The export sorts the header's own list in place. Notes has sort order 0 and is now first,
  // although it was added third.
  EXPECT_EQ(header->Parts[0]->ElementItem, notes);
  TNorvaneHTMLExport html;
  html.Open();
  for (const auto& part : header->Parts) part->AddContentToDocument(html, 1);
  EXPECT_EQ(Lines(html), (std::vector<std::string>{"<h1>Summary</h1>", "<p class = \"p\" >Done: 8 h &amp; &lt;more&gt;</p>",
                                                   "<h1>Headline</h1>", "<p class = \"ReportHeadlineText\" >On track</p>"}));

  // A file that cannot be written: the reason is shown, nothing is left under the name.
  header->AskExportFileName = [&](const QString&) { return dir.filePath("missing/Alpha.odt"); };
  EXPECT_FALSE(header->NorvaneExportProjectReportExec());
  // Exactly one message also proves that the successful export before it showed none.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_TRUE(messages_->Shown().front().Text.startsWith("The report could not be exported."));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/Alpha.odt")));
  // Cancelling writes nothing.
  header->AskExportFileName = [](const QString&) { return QString(); };
  // An empty file name stands for a cancelled dialog and gives the same false result as a failed
  // write.
  EXPECT_FALSE(header->NorvaneExportProjectReportExec());
}

// --- Part frame ---

TEST_F(ReportElementsTest, MoveToolsAskForTheNeighbouringPlaceAndDeleteIsQueued) {
  auto row = Row(4);
  row->SetSortOrder(0);
  // The part has no header, so it must work with a null one.
  TQuillon_DataPrjReportsHeadline part(host_.get(), row, report_, nullptr, plan_->Project);
  std::vector<int32_t> asked;
  int deletes = 0;
  part.OnChangeSortOrderRequest = [&](TQuillon_DataPrjReportsPart*, int32_t order) { asked.push_back(order); };
  part.OnDeleteRequest = [&](TQuillon_DataPrjReportsPart*) { ++deletes; };
  // Edit mode comes first because moving and deleting belong to editing.
  part.SetEditMode(true);
  ASSERT_TRUE(part.ToolBar->Trigger("Move up"));
  ASSERT_TRUE(part.ToolBar->Trigger("Move down"));
  // Both requests count from the row's order 0, giving -1 and then 1. The part only asks and
  // leaves its row alone: had "Move up" changed the order itself, the second request would be 0.
  EXPECT_EQ(asked, (std::vector<int32_t>{-1, 1}));
  ASSERT_TRUE(part.ToolBar->Trigger("Delete report element"));
  // The delete request waits for the event loop. The click has then returned before a handler
  // runs, so the handler can free the part without the button's code still being active inside it.
  EXPECT_EQ(deletes, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(deletes, 1);
}

TEST_F(ReportElementsTest, APartWhoseRowIsDeletedHidesItself) {
  auto row = Row(4);
  TQuillon_DataPrjReportsHeadline part(host_.get(), row, report_, nullptr, plan_->Project);
  // Clears the hidden flag first. The host is never shown here, so isVisible would be false in any
  // case; isHidden tells an explicit hide apart from that.
  part.show();
  R().DeleteProjectReportElementItem(row);
  part.UpdateVisual();
  EXPECT_TRUE(part.isHidden());
}

// --- Info ---

TEST_F(ReportElementsTest, InfoTilesShowFiguresWithTheirChangesAndThePriority) {
  // Work left is the estimate minus the reported work: 300 - 112.4 = 187.6, shown as 188. The P50
  // tile uses 310 and gets 197.6, shown as 198 in all cases, since neither status, priority nor
  // row data enters it.
  report_->SetReportedWork(112.4f);
  report_->SetEstimatedTotal(300);
  report_->SetEstimatedTotal50(310);
  report_->SetPriority(3);
  report_->SetPriorityLow(7);
  auto row = Row(0);
  struct Case {
    const char* Name;
    std::string Data;
    int32_t Status;
    int32_t Priority;
    const char* Done;
    const char* Left;
    const char* Prio;
    const char* DoneHint;
  };
  // Changes are taken before rounding. With 100 of 296 last time, work done rose by 12.4, "+ 12",
  // and work left went from 196 to 187.6, "-8". Damaged figures count as 0, so the whole of 112
  // and 188 appears as change. Status 3 shows "Paused" even where a priority is set, and both 0
  // and 99999 mean no priority.
  const Case cases[] = {
      {"first report", "", 2, 3, "112", "188", "3 ... 7", "Reported work"},
      {"gain and drop", R"({"FromDate":"2025-01-08","LastReportId":1,"LastWork":100,"LastEstTotal":296})", 2, 3,
       "112 (+ 12)", "188 (-8)", "3 ... 7", "Reported work (change since last report 2025-01-08)"},
      {"same figures", R"({"FromDate":"2025-01-08","LastReportId":1,"LastWork":112.4,"LastEstTotal":300})", 2, 3,
       "112 (± 0)", "188 (± 0)", "3 ... 7", "Reported work (change since last report 2025-01-08)"},
      {"no priority point", "", 2, 0, "112", "188", "none", "Reported work"},
      {"old sentinel", "", 5, 99999, "112", "188", "none", "Reported work"},
      {"paused", "", 3, 3, "112", "188", "Paused", "Reported work"},
      {"unparsable", "{nope", 2, 3, "112", "188", "3 ... 7", "Reported work"},
      // Damaged figures read as none rather than as whatever a conversion makes of them.
      {"damaged figures", R"({"FromDate":"2025-01-08","LastReportId":4294967299,"LastWork":1e300,"LastEstTotal":true})", 2, 3,
       "112 (+ 112)", "188 (+ 188)", "3 ... 7", "Reported work (change since last report 2025-01-08)"},
  };
  for (const Case& c : cases) {
    // The row and the report are shared by the cases, so each field a case depends on is set again
    // before a new tile widget reads it.
    row->SetData(c.Data);
    report_->SetPrjStatus(c.Status);
    report_->SetPriority(c.Priority);
    TQuillon_DataPrjReportsInfo info(host_.get(), row, report_, nullptr, plan_->Project);
    EXPECT_EQ(info.lWorkDoneVal->text().toStdString(), c.Done) << c.Name;
    EXPECT_EQ(info.lWorkLeftVal->text().toStdString(), c.Left) << c.Name;
    EXPECT_EQ(info.lPrioVal->text().toStdString(), c.Prio) << c.Name;
    EXPECT_EQ(info.WorkDoneLayout->toolTip().toStdString(), c.DoneHint) << c.Name;
    EXPECT_EQ(info.lStatP50Val->text().toStdString(), "198") << c.Name;
  }
  report_->SetPriority(3);
  // With both ends of the range equal, the tile shows one number instead of "3 ... 3".
  report_->SetPriorityLow(3);
  report_->SetPrjStatus(2);
  TQuillon_DataPrjReportsInfo single(host_.get(), row, report_, nullptr, plan_->Project);
  EXPECT_EQ(single.lPrioVal->text().toStdString(), "3");
  EXPECT_EQ(single.PrioLayout->toolTip().toStdString(), "Priority of project PrioPoint");
}

// The priority tile at the width a report gets on the page: its value shows whole beside the
// priority-point symbol, never under it.
TEST_F(ReportElementsTest, ThePriorityShowsWholeBesideItsSymbol) {
  struct Case {
    const char* Name;
    int32_t Status;
    int32_t Priority;
    int32_t PriorityLow;
    const char* Prio;
  };
  const Case cases[] = {
      {"NoPriorityPoint", 2, 0, 0, "none"},
      {"OnePoint", 2, 3, 3, "3"},
      {"ARange", 2, 3, 7, "3 ... 7"},
      {"Paused", 3, 3, 3, "Paused"},
  };
  // The report column of the page at the window's first size.
  host_->resize(410, 600);
  // Positions are measured below, so the host has to be shown; layouts of hidden widgets are not
  // reliably worked out.
  host_->show();
  auto row = Row(0);
  for (const Case& c : cases) {
    report_->SetPrjStatus(c.Status);
    report_->SetPriority(c.Priority);
    report_->SetPriorityLow(c.PriorityLow);
    TQuillon_DataPrjReportsInfo info(host_.get(), row, report_, nullptr, plan_->Project);
    info.setFixedWidth(host_->width() - 10);
    info.show();
    // Lets the pending layout and resize events run. Without this the rectangles below could still
    // be the ones from before the layout.
    QApplication::processEvents();
    ASSERT_EQ(info.lPrioVal->text().toStdString(), c.Prio) << c.Name;
    const QLabel* value = info.lPrioVal;
    const int text = value->fontMetrics().horizontalAdvance(value->text());
    // Works out where the text itself lies inside the label. The label may be wider than its text
    // and reach beneath the symbol without harm, so comparing the label's own rectangle would fail
    // a correct tile.
    const QRect shown = QStyle::alignedRect(Qt::LeftToRight, value->alignment() & Qt::AlignHorizontal_Mask,
                                            QSize(text, value->height()), value->contentsRect());
    // Moves the rectangle into the tile's coordinates, the ones the symbol's geometry is compared
    // in.
    const QRect inTile(value->mapTo(info.PrioLayout, shown.topLeft()), shown.size());
    const QRect symbol = info.PrioPointSymbol()->geometry();
    EXPECT_GE(inTile.left(), 0) << c.Name;
    // QRect::right() is the last column inside the rectangle, so a strict "less than" means that
    // text and symbol share no column.
    EXPECT_LT(inTile.right(), symbol.left()) << c.Name << ": the value runs under the symbol";
    EXPECT_LE(symbol.right(), info.PrioLayout->width()) << c.Name;
    EXPECT_GE(symbol.right(), info.PrioLayout->width() - 6) << c.Name << ": the symbol sits at the right end";
  }
}

// --- Text ---

TEST_F(ReportElementsTest, TextHeightsFollowTheUsageTagAndTheStoredHeight) {
  // Columns are usage tag, display height, row data and expected height. Without a stored height
  // the result is the caption of 14 plus the text area: 60 for Summary, 100 for Risks, 180 for
  // Report and Notes, or the display height, 14 + 100 = 114. A stored height already includes the
  // caption and is used as it is from 60 upwards, so 59 falls back to 74. 4294967396 is 2^32 + 100
  // and would read as 100 if it wrapped.
  const std::tuple<const char*, int32_t, const char*, int> cases[] = {
      {"Summary", 0, "", 74},   {"Report", 0, "", 194},         {"Notes", 0, "", 194},
      {"Risks", 0, "", 114},    {"Summary", 100, "", 114},       {"Summary", 0, R"({"Height":59})", 74},
      {"Summary", 0, R"({"Height":60})", 60},
      // A stored height that is no integer in range is no height at all, never a wrapped one.
      {"Summary", 0, R"({"Height":4294967396})", 74}, {"Summary", 0, R"({"Height":100.5})", 74},
      {"Summary", 0, R"({"Height":true})", 74}};
  for (const auto& [usage, displayHeight, data, height] : cases) {
    auto row = Row(1, usage);
    row->SetDisplayHeight(displayHeight);
    row->SetData(data);
    TQuillon_DataPrjReportsText text(host_.get(), row, report_, nullptr, plan_->Project);
    EXPECT_EQ(text.ElementHeight(), height) << usage << " " << displayHeight << " " << data;
  }
}

TEST_F(ReportElementsTest, ATextShowsFiguresInViewAndStoresRawTextWhileEdited) {
  report_->SetReportedWork(100);
  auto row = Row(1, "Summary");
  NorvaneProjectReportFunctions_SetElementDataString(row, "PlainText", "Worked »ReportedWork« h");
  TQuillon_DataPrjReportsText text(host_.get(), row, report_, nullptr, plan_->Project);
  EXPECT_TRUE(text.Memo->isReadOnly());
  EXPECT_EQ(text.Memo->toPlainText().toStdString(), "Worked 100 h");
  text.Memo->setPlainText("typed in view");  // read-only view: nothing is stored
  // The row must keep the keyword. If the view wrote its text back, "100" would replace it for
  // good and the text would no longer follow the figures.
  EXPECT_EQ(nlohmann::json::parse(row->GetData())["PlainText"], "Worked »ReportedWork« h");
  // Loads the memo from the row again, which drops the text typed in view before editing starts.
  text.UpdateVisual();
  text.SetEditMode(true);
  EXPECT_FALSE(text.Memo->isReadOnly());
  EXPECT_EQ(text.Memo->toPlainText().toStdString(), "Worked »ReportedWork« h");
  // The limit applies to the memo and to the stored text alike. The letters are ASCII, so the byte
  // count of the stored string equals the number of characters.
  text.Memo->setPlainText(QString(40000, u'x'));
  EXPECT_EQ(text.Memo->toPlainText().size(), 32000);
  EXPECT_EQ(nlohmann::json::parse(row->GetData())["PlainText"].get<std::string>().size(), 32000u);
  // Settings: monospace and copy flags are stored as texts.
  text.cbMonoSpace->setChecked(true);
  text.cbCopyText->setChecked(true);
  const auto stored = nlohmann::json::parse(row->GetData());
  EXPECT_EQ(stored["Monospaced"], "true");
  EXPECT_EQ(stored["CopyText"], "true");
  // Larger stops at caption + 510, smaller at caption + 60, in steps of 17.
  for (int i = 0; i < 40; ++i) text.ToolBar->Trigger("Make text area larger");
  EXPECT_EQ(text.ElementHeight(), 14 + 510);
  for (int i = 0; i < 40; ++i) text.ToolBar->Trigger("Make text area smaller");
  EXPECT_EQ(text.ElementHeight(), 14 + 60);
  // The stored height includes the caption, so it equals ElementHeight and needs no conversion
  // when it is read back.
  EXPECT_EQ(nlohmann::json::parse(row->GetData())["Height"], 74);
}

TEST_F(ReportElementsTest, ATooLongTextIsCutAtACharacterBoundary) {
  // U+1F600 is two UTF-16 units; the cut must never keep half of it.
  const QString face = QString::fromUcs4(U"\U0001F600");
  struct Case {
    const char* Name;
    QString Typed;
    qsizetype Kept;
  };
  // The limit counts UTF-16 units. After 31999 letters a face would take units 32000 and 32001, so
  // it is dropped whole and 31999 remain. After 31998 letters the first face ends exactly at 32000
  // and stays.
  const Case cases[] = {
      {"pair straddles the limit", QString(31999, u'x') + face + face, 31999},
      {"pair ends at the limit", QString(31998, u'x') + face + face, 32000},
      {"plain letters", QString(32005, u'y'), 32000},
  };
  for (const Case& c : cases) {
    auto row = Row(1, "Summary");
    TQuillon_DataPrjReportsText text(host_.get(), row, report_, nullptr, plan_->Project);
    text.SetEditMode(true);
    text.Memo->setPlainText(c.Typed);
    // Compared inside EXPECT_TRUE so that a failure prints the length and not two texts of 32000
    // characters.
    EXPECT_TRUE(text.Memo->toPlainText() == c.Typed.left(c.Kept)) << c.Name << ": " << text.Memo->toPlainText().size();
    const std::string stored = nlohmann::json::parse(row->GetData())["PlainText"].get<std::string>();
    // The row holds UTF-8, which cannot carry half a pair, so a wrong cut would come back as a
    // different character here even if the memo looked right.
    EXPECT_TRUE(QString::fromStdString(stored) == c.Typed.left(c.Kept)) << c.Name;
  }
}

TEST_F(ReportElementsTest, ATextIsExportedLineByLineAndNotesNeverAre) {
  // One empty line only separates paragraphs and is not written, while two in a row leave one
  // empty paragraph. An empty line before the first text is dropped.
  const std::tuple<const char*, const char*, std::vector<std::string>> cases[] = {
      {"runs of empty lines", "a\n\n\nb",
       {"<h1>Summary</h1>", "<p class = \"p\" >a</p>", "<p class = \"p\" ></p>", "<p class = \"p\" >b</p>"}},
      {"one empty line", "a\n\nb", {"<h1>Summary</h1>", "<p class = \"p\" >a</p>", "<p class = \"p\" >b</p>"}},
      {"leading empty line", "\na", {"<h1>Summary</h1>", "<p class = \"p\" >a</p>"}},
  };
  for (const auto& [name, body, expected] : cases) {
    auto row = Row(1, "Summary");
    NorvaneProjectReportFunctions_SetElementDataString(row, "PlainText", body);
    TQuillon_DataPrjReportsText text(host_.get(), row, report_, nullptr, plan_->Project);
    TNorvaneHTMLExport html;
    html.Open();
    text.AddContentToDocument(html, 1);
    EXPECT_EQ(Lines(html), expected) << name;
  }
  auto mono = Row(1, "Summary");
  mono->SetData(R"({"PlainText":"x","Monospaced":"true"})");
  TQuillon_DataPrjReportsText monoText(host_.get(), mono, report_, nullptr, plan_->Project);
  TNorvaneHTMLExport html;
  html.Open();
  monoText.AddContentToDocument(html, 2);
  EXPECT_EQ(Lines(html).back(), "<p class = \"monospaced\" >x</p>");
  auto notes = Row(1, "Notes");
  NorvaneProjectReportFunctions_SetElementDataString(notes, "PlainText", "private");
  TQuillon_DataPrjReportsText notesText(host_.get(), notes, report_, nullptr, plan_->Project);
  // Opening the same document again starts an empty body; otherwise the lines of the monospaced
  // text would still be there and the check below would fail.
  html.Open();
  notesText.AddContentToDocument(html, 1);
  // Notes leave out their heading too, so an exported report does not even show that there are
  // any.
  EXPECT_TRUE(html.BodyLines().isEmpty());
}

// --- Milestones ---

std::string MilestoneJson(const std::string& Name, const std::string& P50, bool Reached, const std::string& Extra = "") {
  // Name and P50 are pasted in unescaped, so they must hold no quotes or backslashes. Extra comes
  // after the fixed keys and has to begin with a comma. It may repeat a key such as "Deadline";
  // the tests count on the later value being the one that is used.
  return R"({"Name":")" + Name + R"(","Priopoint":false,"Tollgate":false,"Deadline":false,"MilestoneReached":)" +
         (Reached ? "true" : "false") + R"(,"IsConnectedToBeScheduled":true,"DateDone_P50":")" + P50 +
         R"(","DateDone_P25":"2025-02-01","DateDone_P75":"2025-04-01","DeadlineDate":"2025-05-01","ReachedDate":"1899-12-30")" +
         Extra + "}";
}

TEST_F(ReportElementsTest, MilestoneRowsAreSortedAndShowTheirState) {
  auto row = Row(2);
  row->SetData(R"({"Height":200,"Milestones":[)" + MilestoneJson("Bravo", "2025-03-01", false) + "," +
               MilestoneJson("alpha", "2025-03-01", false) + "," + MilestoneJson("Done", "2025-01-01", true) + "," +
               MilestoneJson("Later", "2025-06-01", false,
                             R"(,"Deadline":true,"DeadlineDate":"2025-01-15","DeadlineProbability":0.73)") +
               "," +
               MilestoneJson("Overdue", "2025-02-01", false,
                             R"(,"Deadline":true,"DeadlineDate":"2025-01-14","Priopoint":true,"Priority":4)") +
               "]}");
  // The report's day is 2025-01-15, and the two deadlines are chosen around it: Later's falls on
  // that day, Overdue's one day before.
  TQuillon_DataPrjReportsMilestones milestones(host_.get(), row, report_, nullptr, plan_->Project);
  EXPECT_EQ(milestones.ElementHeight(), 200);
  {
    // A height or priority beyond int32_t is ignored, not wrapped round into range (2^32 + 200, 2^32 + 4).
    auto damaged = Row(2);
    damaged->SetData(R"({"Height":4294967496,"Milestones":[)" +
                     MilestoneJson("X", "2025-02-01", false, R"(,"Priopoint":true,"Priority":4294967300)") + "]}");
    TQuillon_DataPrjReportsMilestones other(host_.get(), damaged, report_, nullptr, plan_->Project);
    EXPECT_NE(other.ElementHeight(), 200);
    ASSERT_EQ(other.MPanelList.size(), 1u);
    EXPECT_EQ(other.MPanelList[0]->MilestoneData().Priority, 0);
  }
  std::vector<std::string> names;
  for (const auto* panel : milestones.MPanelList) names.push_back(panel->MilestoneData().MilestoneName);
  // The latest P50 date comes first, from June down to January. alpha and Bravo share 1 March and
  // are ordered by name without regard to case; a plain byte comparison would put "B" before "a".
  EXPECT_EQ(names, (std::vector<std::string>{"Later", "alpha", "Bravo", "Overdue", "Done"}));
  // A deadline on the report's own day is not yet late and still shows its probability, 0.73 as 73
  // %. The one a day earlier, at index 3, shows "late".
  EXPECT_TRUE(milestones.MPanelList[0]->Texts().contains("probability 73 %"));
  EXPECT_TRUE(milestones.MPanelList[3]->Texts().contains("late"));
  EXPECT_TRUE(milestones.MPanelList[3]->Texts().contains("4"));
  EXPECT_EQ(milestones.MPanelList[4]->Texts(), (QStringList{"Done", "Milestone Reached"}));

  // In a paused project every open milestone is "Not Scheduled".
  report_->SetPrjStatus(static_cast<int32_t>(PRJSTATUS_PAUSED));
  // The panels show the new status only after this update. Pausing also takes away the deadline
  // text that Later had before.
  milestones.UpdateVisual();
  EXPECT_EQ(milestones.MPanelList[0]->Texts(), (QStringList{"Later", "Not Scheduled"}));

  // Exported as a heading and one picture per milestone with consecutive counts.
  TNorvaneHTMLExport html;
  html.Open();
  // Puts a line in front of the milestones, so the picture count is seen to start at 1 whatever
  // the document already holds.
  html.AddParagraph("before", "");
  milestones.AddContentToDocument(html, 2);
  const auto lines = Lines(html);
  // One paragraph, one heading and five pictures. Unlike the report header, this part keeps to the
  // heading level it is given.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "<h2>Milestones</h2>");
  EXPECT_NE(lines[2].find("alt=\"Milestone_1\""), std::string::npos);
}

TEST_F(ReportElementsTest, MilestoneAreaGrowsAndShrinksWithinItsBounds) {
  auto row = Row(2);
  row->SetData(R"({"Height":90,"Milestones":[]})");
  TQuillon_DataPrjReportsMilestones milestones(host_.get(), row, report_, nullptr, plan_->Project);
  milestones.SetEditMode(true);
  // More presses than the range needs, so the height has to stop at the bound itself; the same
  // holds for the way down.
  for (int i = 0; i < 60; ++i) milestones.ToolBar->Trigger("Make area larger");
  EXPECT_EQ(milestones.ElementHeight(), 14 + 510);
  for (int i = 0; i < 60; ++i) milestones.ToolBar->Trigger("Make area smaller");
  EXPECT_EQ(milestones.ElementHeight(), 14 + 60);
  EXPECT_EQ(nlohmann::json::parse(row->GetData())["Height"], 74);
  // Unparsable content: no rows.
  row->SetData("[1,2]");
  // An array holds no Milestones list and must give no rows instead of an error.
  milestones.UpdateVisual();
  EXPECT_TRUE(milestones.MPanelList.empty());
}

// --- Charts ---

TEST_F(ReportElementsTest, ProgressBarsStackToTheP90TotalEarliestDateFirst) {
  // Each bar is work done, then estimate minus work, then P90 minus estimate, so the three add up
  // to P90: 50 + 100 + 50 = 200. Work above the estimate makes the middle part negative, 90 - 100
  // = -10, and the sum still holds: 100 - 10 + 40 = 130. Missing figures count as 0. The two
  // entries of 8 January keep their input order.
  const auto data = NorvaneProjectReports_ProgressChartData(
      R"([{"Date":"2025-01-15","LastWork":100,"LastEstTotal":90,"LastP90":130},)"
      R"({"Date":"2025-01-08","LastWork":50,"LastEstTotal":150,"LastP90":200},)"
      R"({"Date":"2025-01-08","LastWork":60}])");
  ASSERT_EQ(data.Labels, (QStringList{"2025-01-08", "2025-01-08", "2025-01-15"}));
  EXPECT_EQ(data.Series[0].Values, (std::vector<double>{50, 60, 100}));
  EXPECT_EQ(data.Series[1].Values, (std::vector<double>{100, -60, -10}));
  EXPECT_EQ(data.Series[2].Values, (std::vector<double>{50, 0, 40}));
  const QStringList lines = NorvaneProjectReports_ChartDataLines(NorvaneProjectReports_ProgressChartData(
      R"([{"Date":"2025-01-08","LastWork":50,"LastEstTotal":150,"LastP90":200},{"Date":"2025-01-15","LastWork":1}])"),
                                                                 "Progress");
  // Cells are separated by tabs, and the label line starts with an empty cell so that the dates
  // stand above their values. The second entry has work only, hence -1.00 and 0.00.
  EXPECT_EQ(lines, (QStringList{"Progress", "\t2025-01-08\t2025-01-15\t", "Work done\t50.00\t1.00\t",
                                "Expected work left\t100.00\t-1.00\t", "p90 work left\t50.00\t0.00\t"}));
  EXPECT_TRUE(NorvaneProjectReports_ProgressChartData("not json").Labels.isEmpty());
}

TEST_F(ReportElementsTest, DeveloperSlicesAreRoundedSortedAndSkipNoWork) {
  // Only work of exactly 0 is skipped, and that is decided before rounding: AB with 0.4 stays as a
  // slice of value 0, while CD is left out. The largest share comes first.
  const auto data = NorvaneProjectReports_DeveloperChartData(
      R"([{"Developer":"AB","ScheduledWork":0.4,"Color":"0"},{"Developer":"ZZ","ScheduledWork":12.6,"Color":"4281558681"},)"
      R"({"Developer":"CD","ScheduledWork":0},{"Developer":"MM","ScheduledWork":3}])");
  EXPECT_EQ(data.Labels, (QStringList{"ZZ", "MM", "AB"}));
  EXPECT_EQ(data.Series[0].Values, (std::vector<double>{13, 3, 0}));
  // Colours move with their slices when these are sorted, and a missing one reads as 0. The value
  // 4281558681 is above the signed 32-bit maximum of 2147483647, so it has to be read as unsigned.
  EXPECT_EQ(data.SliceColors, (std::vector<uint32_t>{4281558681u, 0u, 0u}));
}

TEST_F(ReportElementsTest, AChartWindowIsAnIndependentCopyFreedWhenClosed) {
  auto row = Row(3);
  NorvaneProjectReportFunctions_UpdateElementContent(report_, row, R(), {}, 0, TNorvaneReportSnapshotForce::No);
  TQuillon_DataPrjReportsProgress progress(host_.get(), row, report_, nullptr, plan_->Project);
  EXPECT_EQ(progress.ElementHeight(), 250);
  ASSERT_NE(progress.ToolBar->ToolByHint("Open graph in new window."), nullptr);
  // A QPointer becomes null when its widget is destroyed, which is how the test sees below that
  // the closed window was really freed.
  QPointer<QWidget> window = progress.OpenInWindow();
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(window->windowTitle().toStdString(), "Progress graph for Alpha from project report 2025-01-15");
  window->close();
  // Deferred deletions are not carried out by a plain processEvents call outside a running event
  // loop, so they are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  // The data copy puts the title, the labels and three series on the clipboard and flashes.
  progress.ToolBar->Trigger("Copy data to clippboard as text");
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Progress\n\t2025-01-15\t\nWork done\t8.00\t"));
  EXPECT_EQ(progress.AnimationCount(), 1);
  // While editing the window tool is not offered.
  progress.SetEditMode(true);
  EXPECT_EQ(progress.ToolBar->ToolByHint("Open graph in new window."), nullptr);
  EXPECT_NE(progress.ToolBar->ToolByHint("Delete report element"), nullptr);
}

// --- Headline and keyword tool ---

TEST_F(ReportElementsTest, AHeadlineShowsFiguresInViewKeywordsWhileEditedAndKeeps128Characters) {
  report_->SetReportedWork(42);
  auto row = Row(4);
  NorvaneProjectReportFunctions_SetElementDataString(row, "PlainText", "Spent »ReportedWork« hours");
  TQuillon_DataPrjReportsHeadline headline(host_.get(), row, report_, nullptr, plan_->Project);
  EXPECT_EQ(headline.Edit->text().toStdString(), "Spent 42 hours");
  EXPECT_TRUE(headline.Edit->isReadOnly());
  headline.SetEditMode(true);
  EXPECT_EQ(headline.Edit->text().toStdString(), "Spent »ReportedWork« hours");
  TNorvaneHTMLExport html;
  html.Open();
  // Exported while still in edit mode, so the field's keyword text goes out as it stands, without
  // the figure.
  headline.AddContentToDocument(html, 2);
  EXPECT_EQ(Lines(html).back(), "<p class = \"ReportHeadlineText\" >Spent »ReportedWork« hours</p>");
  // One character over the limit. Both the field and the row must stop at 128, or the stored
  // headline would differ from the one shown.
  headline.Edit->setText(QString(129, u'h'));
  EXPECT_EQ(headline.Edit->text().size(), 128);
  EXPECT_EQ(nlohmann::json::parse(row->GetData())["PlainText"].get<std::string>().size(), 128u);
}

TEST_F(ReportElementsTest, TheKeywordToolListsThirtyKeywordsAndInsertsAtTheCaret) {
  report_->SetReportedWork(8);
  auto first = Row(1, "Summary");
  auto second = Row(1, "Report");
  TQuillon_DataPrjReportsText one(host_.get(), first, report_, nullptr, plan_->Project);
  TQuillon_DataPrjReportsText two(host_.get(), second, report_, nullptr, plan_->Project);
  one.SetEditMode(true);
  // Declared after both texts so that it is destroyed first. The tool becomes a child of their
  // layout widgets, and a parent destroyed earlier would try to delete this stack object.
  TQuillon_DataPrjReportsKeywordSelectionTool tool;
  tool.AssignToElement(&one);
  EXPECT_EQ(tool.cbKeyWords->count(), 30);
  EXPECT_EQ(tool.cbKeyWords->currentIndex(), 0);
  // An entry shows the keyword with its present value, so the figure set above has to be there
  // before the tool is assigned.
  EXPECT_EQ(tool.cbKeyWords->currentText().toStdString(), "»ReportedWork« = 8");
  EXPECT_TRUE(tool.bInsert->toolTip().startsWith("Insert Value Keyword for \"Total amount"));
  one.Memo->setPlainText("Done:  h");
  QTextCursor caret = one.Memo->textCursor();
  // Position 6 lies between the two spaces of "Done:  h", so the inserted keyword ends up with one
  // space on each side.
  caret.setPosition(6);
  // textCursor() returns a copy; without setting it back, the memo's own caret would stay where it
  // was.
  one.Memo->setTextCursor(caret);
  tool.cbKeyWords->setCurrentIndex(7);
  tool.bInsert->click();
  // The insertion goes through the memo as typing does, so it reaches the row without a separate
  // save.
  EXPECT_EQ(nlohmann::json::parse(first->GetData())["PlainText"], "Done: »EstimatedLeft« h");
  EXPECT_EQ(tool.parentWidget(), one.MainLayout);
  // One tool serves several texts: assigning it to the next one moves it out of the first.
  tool.AssignToElement(&two);
  EXPECT_EQ(tool.parentWidget(), two.MainLayout);
  tool.HideTool();
  EXPECT_TRUE(tool.isHidden());
  EXPECT_EQ(tool.Element(), nullptr);
}

// --- Add-element dialog ---

class AddElementDialogTest : public ReportElementsTest {
 protected:
  // Runs the dialog once without blocking. The hook takes the place of the modal loop, notes which
  // buttons are enabled and clicks the one for Code. The element comes from that click, not from
  // the hook's return value, and a code without a button, such as -1, leaves the dialog with
  // nothing chosen.
  std::shared_ptr<INorvaneProjectReportElementItem> Choose(int Code,
                                                           const std::vector<std::shared_ptr<INorvaneProjectReportElementItem>>& Existing = {}) {
    dialog_.ExecHook = [this, Code] {
      enabled_.clear();
      // These nine buttons must always exist, as they are used without a null check. Their state
      // is taken before the click, as a person would see it.
      for (int code : {1, 101, 102, 103, 2, 3, 4, 5, 6}) enabled_[code] = dialog_.Button(code)->isEnabled();
      if (QPushButton* button = dialog_.Button(Code)) button->click();
      return 0;
    };
    return dialog_.ShowDialog(report_, plan_->Project, 7, R(), {}, Existing);
  }
  // One dialog serves all Choose calls of a test, so the tests also show that its buttons are
  // worked out anew on each call.
  TQuillonProjectReportAddElement dialog_;
  std::map<int, bool> enabled_;
};

TEST_F(AddElementDialogTest, EachKindOncePerReportAndDatedKindsOnlyOnTheReportsDay) {
  auto element = Choose(5);
  ASSERT_NE(element, nullptr);
  // Button codes are not element types: button 5 makes a headline, which is type 4. The 7 below is
  // the sort order that Choose passes to the dialog.
  EXPECT_EQ(element->GetElementType(), 4);
  EXPECT_EQ(element->GetSortOrder(), 7);
  for (const auto& [code, enabled] : enabled_) EXPECT_TRUE(enabled) << code;

  auto summary = Row(1, "Summary");
  auto reportText = Row(1, "Report");
  auto notes = Row(1, "Notes");
  // Summary, Report and Notes are already in the report, so their buttons are disabled. Clicking a
  // disabled Qt button does nothing, hence no element.
  EXPECT_EQ(Choose(101, {summary, reportText, notes}), nullptr);
  EXPECT_FALSE(enabled_[101]);
  EXPECT_FALSE(enabled_[102]);
  EXPECT_FALSE(enabled_[103]);
  EXPECT_TRUE(enabled_[2]);
  // Called without existing rows, so the earlier block must be lifted again.
  Choose(-1);
  EXPECT_TRUE(enabled_[101]);

  // One day off is enough: the kinds behind buttons 3 and 6 can be added only while the report
  // carries today's date.
  report_->SetReportDate(IncDay(ReportTestPlan::Today(), -1));
  EXPECT_EQ(Choose(3), nullptr);
  EXPECT_FALSE(enabled_[3]);
  EXPECT_FALSE(enabled_[6]);
}

TEST_F(AddElementDialogTest, NotesOnlyForTheResponsiblePersonAndNothingWithoutTheRight) {
  ASSERT_NE(Choose(103), nullptr);
  SetCurrentUser(plan_->Other);
  EXPECT_EQ(Choose(103), nullptr);  // not even through a scripted click
  ClearCurrentLogin();
  SetCurrentLogin("postgres", "", true);
  // The service login may edit the report, as button 1 shows below, yet it is not the responsible
  // person and so gets no notes.
  EXPECT_EQ(Choose(103), nullptr);
  EXPECT_FALSE(enabled_[103]);
  EXPECT_NE(Choose(1), nullptr);
}

TEST_F(AddElementDialogTest, EveryCardShowsThePictureOfItsKind) {
  const auto pictures = dialog_.findChildren<TSvgPicture*>(QStringLiteral("Picture"));
  // Checks the count first, because the loop below would pass without testing anything if no
  // picture were found.
  ASSERT_EQ(pictures.size(), 7);
  for (const TSvgPicture* picture : pictures) EXPECT_TRUE(picture->IsValid()) << picture->parentWidget()->objectName().toStdString();
}

TEST_F(AddElementDialogTest, CustomTagsGetOneButtonEachAndANewTagIsAskedFor) {
  dialog_.AddTextElementUsageTag("Risks");
  dialog_.AddTextElementUsageTag("Risks");
  dialog_.AddTextElementUsageTag("Notes");
  dialog_.AddTextElementUsageTag("");
  // A repeated tag, a built-in one such as Notes and an empty one add no button, so one tag is
  // left out of four calls.
  EXPECT_EQ(dialog_.ActiveUsageTags(), QStringList{"Risks"});
  // Buttons of custom tags are numbered from 200, apart from the built-in codes.
  ASSERT_NE(dialog_.Button(200), nullptr);
  EXPECT_EQ(dialog_.Button(200)->text().toStdString(), "Add Risks");
  auto risks = Choose(200);
  ASSERT_NE(risks, nullptr);
  EXPECT_EQ(risks->GetUsageType(), "Risks");
  // An empty optional means that the question for a name was cancelled; no element may be made
  // then.
  dialog_.AskName = [] { return std::optional<QString>(); };
  EXPECT_EQ(Choose(2), nullptr);
  dialog_.AskName = [] { return std::optional<QString>(QStringLiteral("Budget")); };
  auto budget = Choose(2);
  ASSERT_NE(budget, nullptr);
  EXPECT_EQ(budget->GetUsageType(), "Budget");
  // Closing without a choice must give null and not the Budget element left from the call before.
  EXPECT_EQ(Choose(-1), nullptr);
}

}  // namespace
}  // namespace quillon
