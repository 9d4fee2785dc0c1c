/*
 * Covers how rows remember unsaved changes and how a finished save clears that memory. Setters
 * raise marks, a snapshot is taken when a statement is filled, and after the save the marks are
 * cleared only if nothing touched the row since that snapshot. Positioned rows also track data and
 * position apart. The last tests cover the pending save, which runs its confirming action once,
 * and the small bit set of write-log categories.
 */
#include "core/data/TNorvaneDataItem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "WidgetTables.h"
#include "core/data/TNorvanePendingSave.h"
#include "core/data/TNorvaneWriteLogCategories.h"

namespace quillon::test {
namespace {

TEST(TNorvaneDataItem, ANewRowIsNeitherChangedNorDeleted) {
  TNorvaneSprocketItem plain(1);
  EXPECT_FALSE(plain.GetIsUpdated());
  EXPECT_FALSE(plain.GetIsDeleted());
  TNorvaneWidgetItem positioned(2);
  EXPECT_FALSE(positioned.GetIsUpdated());
  EXPECT_FALSE(positioned.GetIsUpdatedData());
  EXPECT_FALSE(positioned.GetIsUpdatedPosition());
}

TEST(TNorvanePositionedDataItem, SetIsUpdatedFalseClearsDataAndPositionTrueLeavesThem) {
  TNorvaneWidgetItem row(1);
  row.SetName("moved and renamed");
  row.SetPositionX(10);
  // Without all three flags raised, the checks after clearing would pass without proving anything,
  // so the test stops here if one is missing.
  ASSERT_TRUE(row.GetIsUpdated() && row.GetIsUpdatedData() && row.GetIsUpdatedPosition());

  row.SetIsUpdated(false);
  EXPECT_FALSE(row.GetIsUpdated());
  EXPECT_FALSE(row.GetIsUpdatedData());
  EXPECT_FALSE(row.GetIsUpdatedPosition());

  // The call is lopsided: false lowers all three flags, true raises only the general one. Code
  // that wants a data or position mark has to set it by itself.
  row.SetIsUpdated(true);
  EXPECT_TRUE(row.GetIsUpdated());
  EXPECT_FALSE(row.GetIsUpdatedData()) << "true does not raise the data flag";
  EXPECT_FALSE(row.GetIsUpdatedPosition()) << "true does not raise the position flag";

  row.SetIsUpdatedPosition(true);
  row.SetIsUpdated(true);
  EXPECT_TRUE(row.GetIsUpdatedPosition()) << "true leaves a raised flag raised";
}

TEST(TNorvanePositionedDataItem, DataSettersMarkDataPositionSettersMarkPosition) {
  TNorvaneWidgetItem dataOnly(1);
  dataOnly.SetWeight(2.5);
  EXPECT_TRUE(dataOnly.GetIsUpdated());
  EXPECT_TRUE(dataOnly.GetIsUpdatedData());
  EXPECT_FALSE(dataOnly.GetIsUpdatedPosition());

  TNorvaneWidgetItem positionOnly(2);
  positionOnly.SetPositionY(-4);
  EXPECT_TRUE(positionOnly.GetIsUpdated());
  EXPECT_FALSE(positionOnly.GetIsUpdatedData());
  EXPECT_TRUE(positionOnly.GetIsUpdatedPosition());

  // Callers that change one of these two fields and want the row saved must mark it themselves.
  TNorvaneWidgetItem unmarked(3);
  unmarked.SetScenarioId(4);
  unmarked.SetReplacesId(9);
  EXPECT_FALSE(unmarked.GetIsUpdated()) << "ScenarioId and ReplacesId setters of this row do not mark";
}

TEST(TNorvaneDataItem, ClearingAfterASaveKeepsTheMarksOfARowChangedSinceItWasFilled) {
  TNorvaneWidgetItem row(1);
  row.SetName("first");
  // Take the snapshot after the edits that the statement carries. An edit made later makes it
  // stale, as the second half of this test shows with "third".
  const uint64_t filled = row.ChangeMarksSnapshot();
  EXPECT_TRUE(row.ClearChangeMarksIfUnchanged(filled));
  EXPECT_FALSE(row.GetIsUpdated());

  row.SetName("second");
  const uint64_t filledAgain = row.ChangeMarksSnapshot();
  row.SetName("third, after the statement was filled");
  EXPECT_FALSE(row.ClearChangeMarksIfUnchanged(filledAgain));
  EXPECT_TRUE(row.GetIsUpdated());
  EXPECT_TRUE(row.GetIsUpdatedData());

  // The same value marked again is a change too: the setter ran after the row was filled.
  row.SetIsUpdated(false);
  row.SetPositionX(1);
  const uint64_t positionFilled = row.ChangeMarksSnapshot();
  // Writes the value the row already holds, so comparing values would miss it; the setter call
  // itself counts as a change.
  row.SetPositionX(1);
  EXPECT_FALSE(row.ClearChangeMarksIfUnchanged(positionFilled));
  EXPECT_TRUE(row.GetIsUpdatedPosition());
}

TEST(TNorvaneDataItem, AReadBetweenFillingAndConfirmationIsNotUndone) {
  TNorvaneSprocketItem row(1);
  row.SetLabel("edited");
  const uint64_t filled = row.ChangeMarksSnapshot();
  row.SetIsUpdated(false);  // a read overwrote the row in between
  EXPECT_FALSE(row.ClearChangeMarksIfUnchanged(filled));
  row.SetLabel("edited after the read");
  // The row is marked as updated again, just as when the snapshot was taken, so a comparison of
  // flags alone would match and drop the new edit. A stale snapshot must stay stale even when the
  // flags return to their earlier state.
  EXPECT_FALSE(row.ClearChangeMarksIfUnchanged(filled));
  EXPECT_TRUE(row.GetIsUpdated());
}

TEST(TNorvaneDataItem, MarksRaisedWhileAnotherThreadConfirmsAreNeverLost) {
  // The main thread edits while a pool thread confirms an older save: every edit after the
  // snapshot must survive, whatever the interleaving.
  for (int round = 0; round < 200; ++round) {
    // A new row for each round, so marks left by one interleaving cannot hide a loss in the next.
    TNorvaneWidgetItem row(1);
    row.SetName("saved");
    const uint64_t filled = row.ChangeMarksSnapshot();
    std::atomic<bool> go{false};
    std::thread confirmer([&] {
      // Spins so that the thread is already running when the edit starts, which makes the two
      // calls more likely to overlap.
      while (!go.load()) {
      }
      // The result is ignored because both answers are valid. If this runs first, it clears the
      // marks and the edit raises new ones; if the edit runs first, the snapshot is stale and
      // nothing is cleared.
      row.ClearChangeMarksIfUnchanged(filled);
    });
    go.store(true);
    row.SetPositionX(round);
    // Must come before the checks and before the row goes out of scope, as the thread holds
    // references to it. The data flag is not checked, since it depends on which side ran first.
    confirmer.join();
    EXPECT_TRUE(row.GetIsUpdated()) << "round " << round;
    EXPECT_TRUE(row.GetIsUpdatedPosition()) << "round " << round;
  }
}

TEST(TNorvanePendingSave, RunsItsActionOnceAcrossCopies) {
  int runs = 0;
  TNorvanePendingSave pending(2, [&runs] { ++runs; });
  // The copy shares the record of whether the action has run: confirming the copy first turns the
  // later Confirm on the original into a no-op.
  const TNorvanePendingSave copy = pending;
  EXPECT_FALSE(pending.IsEmpty());
  EXPECT_EQ(copy.RowCount(), 2u);
  copy.Confirm();
  pending.Confirm();
  EXPECT_EQ(runs, 1);

  TNorvanePendingSave none;
  EXPECT_TRUE(none.IsEmpty());
  // Confirming a pending save without an action must be harmless, so callers need not test IsEmpty
  // first.
  none.Confirm();
}

TEST(TNorvaneWriteLogCategories, OneByteBitZeroStructuralToBitThreeWork) {
  EXPECT_EQ(TNorvaneWriteLogCategories{NWLC_STRUCTURAL}.Bits(), 0x01);
  EXPECT_EQ(TNorvaneWriteLogCategories{NWLC_SCHEDULE}.Bits(), 0x02);
  EXPECT_EQ(TNorvaneWriteLogCategories{NWLC_REPORTS}.Bits(), 0x04);
  EXPECT_EQ(TNorvaneWriteLogCategories{NWLC_WORK}.Bits(), 0x08);
  EXPECT_EQ((TNorvaneWriteLogCategories{NWLC_STRUCTURAL} | TNorvaneWriteLogCategories{NWLC_WORK}).Bits(), 0x09);
  // 0xF5 is 1111 0101 in binary; keeping the low four bits leaves 0101, which is 0x05.
  EXPECT_EQ(TNorvaneWriteLogCategories::FromBits(0xF5).Bits(), 0x05) << "bits above bit 3 are dropped";
  static_assert(sizeof(TNorvaneWriteLogCategories) == 1);

  TNorvaneWriteLogCategories set{NWLC_SCHEDULE, NWLC_REPORTS};
  EXPECT_TRUE(set.Contains(NWLC_REPORTS));
  EXPECT_FALSE(set.Contains(NWLC_WORK));
  // The set goes from 0x02 | 0x04 = 0x06 back to 0x02, so excluding one category leaves the other
  // in place.
  set.Exclude(NWLC_REPORTS);
  EXPECT_EQ(set, TNorvaneWriteLogCategories{NWLC_SCHEDULE});
  EXPECT_TRUE(TNorvaneWriteLogCategories{}.IsEmpty());
}

}  // namespace
}  // namespace quillon::test
