// The work-entry grid: default columns, selection by click, Ctrl and Shift, removing and keeping
// rows with their totals, sorting as a strict order, and the copy with only a header.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>

#include "views/data/TQuillonExploreReportedWorkGridFrame.h"

namespace quillon::test {
namespace {

// Works the grid frame through its public calls and reads back the order, selection and totals.
// SetUp stores the same four entries in the frame before opening its window, in the order 3, 1, 2,
// 9, which matches none of the sorted orders expected below. Ids() reads the frame's own array, so
// sorting and removal show as changes to that data.
TNorvaneExtendedTimeEntryReference GridEntry(int32_t Id, TDateTime Date, float Work, bool Future = false)
{
  TNorvaneExtendedTimeEntryReference entry;
  entry.EntryID = Id;
  entry.Date = Date;
  entry.Work = Work;
  entry.Cost = Work * 100;
  entry.IsFuture = Future;
  return entry;
}

class ExploreReportedWorkGridTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = new TQuillonExploreReportedWorkGridFrame();
    frame->DataReferenceArray = {GridEntry(3, EncodeDate(2025, 3, 3), 2), GridEntry(1, EncodeDate(2025, 3, 1), 4),
                                 GridEntry(2, EncodeDate(2025, 3, 1), 4), GridEntry(9, EncodeDate(2025, 3, 20), 8, true)};
    // Counts the entries in front of the future one: 3, 1 and 2 are past, 9 is future. Removal has
    // to keep it in step with the array.
    frame->PastReferenceCount = 3;
    frame->TimeDataComments = {{1, "b"}, {2, "a"}, {3, "c"}};
    window = frame->OpenInNewWindow({});
  }
  void TearDown() override { delete window; }
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const auto& entry : frame->DataReferenceArray) ids.push_back(entry.EntryID);
    return ids;
  }
  TQuillonExploreReportedWorkGridFrame* frame = nullptr;
  QWidget* window = nullptr;
};

TEST_F(ExploreReportedWorkGridTest, OpensWithTheFiveDefaultColumns) {
  const TQuillonExploreReportedWorkColumnSet expected =
      TQuillonExploreReportedWorkColumnSet().set(size_t(ERWC_Date)).set(size_t(ERWC_Work)).set(size_t(ERWC_Activity))
          .set(size_t(ERWC_Developer)).set(size_t(ERWC_Comment));
  EXPECT_EQ(frame->ActiveColumnSet(), expected);
  EXPECT_EQ(frame->Grid()->model()->columnCount(), 5);
  EXPECT_EQ(frame->findChild<QPushButton*>(QStringLiteral("bAddColumn"))->text(), QStringLiteral("Add Column"))
      << "the combo box selects Cost, the first kind not shown";
  // Comments are keyed by entry ID and 9 has none in the map; this text comes from the entry being
  // future.
  EXPECT_EQ(frame->CellValue(3, ERWC_Comment).toString(), QStringLiteral("FUTURE PLAN"));
  EXPECT_EQ(frame->CellValue(0, ERWC_Comment).toString(), QStringLiteral("c"));
  // Probability is not a shown column, so CellValue goes by column kind and not by grid position.
  EXPECT_EQ(frame->CellValue(3, ERWC_Probability).toString(), QString());
}

TEST_F(ExploreReportedWorkGridTest, SelectionAndRemovalKeepTheTotalsRight) {
  frame->CellClick(1, Qt::ShiftModifier);  // no earlier click: only this row
  EXPECT_EQ(frame->Totals().SelectedCount, 1);
  frame->CellClick(3, Qt::ShiftModifier);
  EXPECT_EQ(frame->Totals().SelectedCount, 3);
  // Rows 1 to 3 are selected; Ctrl takes row 2 out again, leaving entries 1 and 9 with 4 + 8 = 12
  // hours.
  frame->CellClick(2, Qt::ControlModifier);
  EXPECT_EQ(frame->Totals().SelectedCount, 2);
  EXPECT_DOUBLE_EQ(frame->Totals().SelectedWork, 12);
  frame->RemoveEntries(false);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(frame->Totals().Count, 2);
  // Of the two removed entries only 1 was past, so the count falls from 3 to 2.
  EXPECT_EQ(frame->PastReferenceCount, 2);
  frame->RemoveEntries(true);  // nothing selected now: everything goes
  EXPECT_EQ(frame->Totals().Count, 0);
  EXPECT_DOUBLE_EQ(frame->Totals().Work, 0);
  EXPECT_EQ(frame->GridText(), QStringLiteral("Date\tWork\tActivity\tDeveloper\tComment\n"));
}

struct TSortCase {
  const char* Name;
  TQuillonExploreReportedWorkColumnTypes Column;
  std::vector<int32_t> Order;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base.
class ExploreReportedWorkSortTest : public ExploreReportedWorkGridTest, public testing::WithParamInterface<TSortCase> {};

TEST_P(ExploreReportedWorkSortTest, SortsByTheColumnThenByDateAndEntry) {
  frame->SortBy(GetParam().Column);
  EXPECT_EQ(Ids(), GetParam().Order);
  frame->SortBy(GetParam().Column);
  EXPECT_EQ(Ids(), GetParam().Order) << "a second click sorts the same way";
}

// Entries 1 and 2 share date and work, so the ID decides, except by comment, where "a" puts 2
// first. Plain character order would place the capital F of the future text before "a", yet that
// row comes last.
INSTANTIATE_TEST_SUITE_P(
    Columns, ExploreReportedWorkSortTest,
    testing::Values(TSortCase{"DateThenWorkThenId", ERWC_Date, {1, 2, 3, 9}},
                    TSortCase{"WorkDown", ERWC_Work, {9, 1, 2, 3}},
                    TSortCase{"CommentFutureLast", ERWC_Comment, {2, 1, 3, 9}},
                    // No store: every name is missing, so the tie falls to the date and the entry.
                    TSortCase{"MissingNamesTieByDate", ERWC_DeveloperName, {1, 2, 3, 9}}),
    [](const testing::TestParamInfo<TSortCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
