// The automatic work-type mapping of a template onto a real SQLite registry's work types.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/templates/TTemplateElementMapping.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// Builds a work type as a template would carry it, outside any registry. Its id belongs to the
// template and has nothing to do with registry ids; parent 0 marks a root.
std::shared_ptr<INorvaneWorkTypeItem> TemplateType(int32_t id, int32_t parent, const std::string& name) {
  auto w = std::make_shared<TNorvaneWorkTypeItem>(id);
  w->SetParent(parent);
  w->SetWorkTypeName(name);
  return w;
}

class ElementMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), RegistryTestWorkstation::TSchema::Create);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(false));
    // Start from no work type at all, so each case builds exactly the table it names.
    for (const auto& w : station_->Registry->GetWorkTypeList())
      if (!w->GetIsDeleted()) station_->Registry->DeleteWorkTypeItem(w);
  }
  // Creates a root when no parent is given. Nothing is saved, since the mapping reads the registry
  // in memory.
  std::shared_ptr<INorvaneWorkTypeItem> Add(const std::string& name, const std::shared_ptr<INorvaneWorkTypeItem>& parent = nullptr,
                                            const std::string& description = {}) {
    auto w = station_->Registry->NewWorkTypeItem(name, parent);
    w->SetDescription(description);
    return w;
  }
  // Declared before station_, so it is destroyed after it and the database file outlasts the
  // workstation using it.
  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  TTemplateElementMapping mapping_;
};

// Kind and id together form the key. The third call finds worktype 7 taken, so the list goes from
// worktype 1, act 50 to act 50, worktype 2: still two records, with the new one last.
TEST(ElementMappingRecords, OneRecordPerKindAndIdTheLaterWins) {
  TTemplateElementMapping m;
  m.AddRecord(NPTNODE_WORKTYPE, 7, 1, TEMS_DEFAULT);
  m.AddRecord(NPTNODE_ACT, 7, 50, TEMS_ASSIGNED);
  m.AddRecord(NPTNODE_WORKTYPE, 7, 2, TEMS_EQUAL);
  EXPECT_EQ(m.MappingList.size(), 2u);
  EXPECT_EQ(m.GetMapped(NPTNODE_WORKTYPE, 7), 2);
  EXPECT_EQ(m.GetStatus(NPTNODE_WORKTYPE, 7), TEMS_EQUAL);
  EXPECT_EQ(m.GetMapped(NPTNODE_ACT, 7), 50);
  // A pair without a record answers -1 and TEMS_NONE, so callers can ask without checking first.
  EXPECT_EQ(m.GetMapped(NPTNODE_MILESTONE, 7), -1);
  EXPECT_EQ(m.GetStatus(NPTNODE_MILESTONE, 7), TEMS_NONE);
  // The replaced record went to the end; the others keep their order.
  EXPECT_EQ(m.MappingList.back().EquivalentId, 2);
  EXPECT_EQ(m.MappingList.front().ElementType, NPTNODE_ACT);
  // A negative id is an id like any other.
  m.AddRecord(NPTNODE_ACT, -7, 51, TEMS_ASSIGNED);
  EXPECT_EQ(m.GetMapped(NPTNODE_ACT, -7), 51);
  // Drops both act records, 7 and -7, and leaves the single worktype record untouched.
  m.KeepOnly(NPTNODE_WORKTYPE);
  EXPECT_EQ(m.MappingList.size(), 1u);
  EXPECT_EQ(m.GetMapped(NPTNODE_ACT, 7), -1);
  EXPECT_EQ(m.GetMapped(NPTNODE_WORKTYPE, 7), 2);
}

TEST(ElementMappingNames, OnlyAsciiLettersFold) {
  EXPECT_TRUE(TemplateWorkTypeNamesEqual("design", "DESIGN"));
  // The two names are an accented e in small and capital form, as UTF-8. Their second bytes, A9
  // and 89, lie outside ASCII and are compared as they are. The line after shows that a trailing
  // blank counts as well.
  EXPECT_FALSE(TemplateWorkTypeNamesEqual("Caf\xC3\xA9", "CAF\xC3\x89"));
  EXPECT_FALSE(TemplateWorkTypeNamesEqual("Dev ", "Dev"));
}

// All three names are equal once case is ignored. The first live one in the registry's order must
// be taken, so the result does not hang on which spelling is closer.
TEST_F(ElementMappingTest, AnEqualRootIsFoundIgnoringCaseAndTheFirstOfTwoWins) {
  auto first = Add("Design");
  Add("DESIGN");
  auto deletedTwin = Add("design");
  station_->Registry->DeleteWorkTypeItem(deletedTwin);
  ASSERT_TRUE(MapWorkTypes(mapping_, {TemplateType(10, 0, "design")}, *station_->Registry));
  EXPECT_EQ(mapping_.GetMapped(NPTNODE_WORKTYPE, 10), first->GetWorkTypeId());
  EXPECT_EQ(mapping_.GetStatus(NPTNODE_WORKTYPE, 10), TEMS_EQUAL);
}

// The starred row has the very name that is looked for, yet its status is TEMS_DEFAULT and not
// TEMS_EQUAL. That shows it was reached through its "*default" description, the name search having
// passed over it as deleted. The live "Other" is not chosen in its place.
TEST_F(ElementMappingTest, ADeletedRowIsNeverAMatchButAStarredOneIsTheDefault) {
  auto root = Add("Other");
  auto starred = Add("Testing", root, "*default");
  station_->Registry->DeleteWorkTypeItem(starred);
  ASSERT_TRUE(MapWorkTypes(mapping_, {TemplateType(10, 0, "Testing"), TemplateType(11, 10, "Unit")}, *station_->Registry));
  EXPECT_EQ(mapping_.GetMapped(NPTNODE_WORKTYPE, 10), starred->GetWorkTypeId());
  EXPECT_EQ(mapping_.GetStatus(NPTNODE_WORKTYPE, 10), TEMS_DEFAULT);
  // The sub work type looks among the default's children, finds none and takes the default itself,
  // never rating better than its parent.
  EXPECT_EQ(mapping_.GetMapped(NPTNODE_WORKTYPE, 11), starred->GetWorkTypeId());
  EXPECT_EQ(mapping_.GetStatus(NPTNODE_WORKTYPE, 11), TEMS_DEFAULT);
}

TEST_F(ElementMappingTest, ASubTypeWithoutAnEqualChildTakesItsParentsEquivalentAsClose) {
  auto dev = Add("Dev");
  auto review = Add("Review", dev);
  // Type 20 is listed before its parent 10 on purpose: a child's result depends on its parent's,
  // so the mapping must not rely on the order of the list. With 10 equal to Dev, 20 finds no
  // "Testing" below Dev and takes Dev as TEMS_CLOSE, while 21 finds Review.
  ASSERT_TRUE(MapWorkTypes(mapping_,
                           {TemplateType(20, 10, "Testing"), TemplateType(10, 0, "Dev"), TemplateType(21, 10, "review")},
                           *station_->Registry));
  EXPECT_EQ(mapping_.GetMapped(NPTNODE_WORKTYPE, 20), dev->GetWorkTypeId());
  EXPECT_EQ(mapping_.GetStatus(NPTNODE_WORKTYPE, 20), TEMS_CLOSE);
  EXPECT_EQ(mapping_.GetMapped(NPTNODE_WORKTYPE, 21), review->GetWorkTypeId());
  EXPECT_EQ(mapping_.GetStatus(NPTNODE_WORKTYPE, 21), TEMS_EQUAL);
}

TEST_F(ElementMappingTest, AHandMadeChoiceStays) {
  auto a = Add("A");
  Add("B");
  // Recorded before the mapping runs. The registry also holds a "B" that equals the template's
  // name, so the record would change if MapWorkTypes looked at ids already assigned by hand.
  mapping_.AddRecord(NPTNODE_WORKTYPE, 10, a->GetWorkTypeId(), TEMS_ASSIGNED);
  ASSERT_TRUE(MapWorkTypes(mapping_, {TemplateType(10, 0, "B")}, *station_->Registry));
  EXPECT_EQ(mapping_.GetMapped(NPTNODE_WORKTYPE, 10), a->GetWorkTypeId());
  EXPECT_EQ(mapping_.GetStatus(NPTNODE_WORKTYPE, 10), TEMS_ASSIGNED);
}

TEST(ElementMappingEmptyDatabase, NoWorkTypeAtAllIsAnErrorAndWritesNothing) {
  // Must be declared before the workstation, so that the file is removed after the workstation is
  // gone.
  test::TempSqliteFile file;
  RegistryTestWorkstation station(file.Params(), RegistryTestWorkstation::TSchema::Create);
  ASSERT_TRUE(station.Registry->UpdateFromStorage(false));
  for (const auto& w : station.Registry->GetWorkTypeList()) station.Registry->DeleteWorkTypeItem(w);
  // Deleted rows still count for the default; only a registry without rows has none.
  station.Registry->Clear();
  TTemplateElementMapping m;
  EXPECT_THROW(MapWorkTypes(m, {TemplateType(1, 0, "X")}, *station.Registry), std::runtime_error);
  // The failure must come before the first record is added, so a caller that catches it still has
  // the mapping it passed in.
  EXPECT_TRUE(m.MappingList.empty());
}

}  // namespace
}  // namespace quillon
