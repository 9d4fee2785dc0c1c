// A save the server refuses for want of a right, through the registry on a person's own login: the
// refusal is told apart from other failures, the refused change is taken back in memory (values as
// stored, no change marks), what the server allowed in the same save is stored, and the next save
// goes through. A failure that is no refusal keeps its rows marked for the next save.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneRoles.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/support/RoleLoginsDatabase.h"
#include "support/TestDatabase.h"

namespace quillon::registry_refusal {
namespace {

using test::RegistryTestWorkstation;

// Persons (after the imaginary person of every new database): Mia manages project 1, where Cleo, a
// developer without project rights, develops activity 1 and Mia activity 2.
enum TPerson { kMia = 2, kCleo = 3 };
constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, Initials, UserName, Admin, Manager, Developer) VALUES"
    " ('Mia', 'MI', 'Mia', false, true, true), ('Cleo', 'CL', 'Cleo', false, false, true);"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators) VALUES ('Portal', 2, '[]');"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, WorkTypeId, TimeEst_P1, TimeEst_P2)"
    " SELECT 1, v.DeveloperId, v.ActName, (SELECT min(WorkTypeId) FROM quillon.WorkType), 8, 16"
    "   FROM (VALUES (3, 'Design'), (2, 'Review')) AS v(DeveloperId, ActName);"
    "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, Effect, Name) VALUES"
    " (NULL, 1, 8, 'Normal work day'), (3, 12, 0, 'Holiday');";

enum class TSave { Blocking, Parallel };

class RegistryRefusalTest : public ::testing::TestWithParam<TSave> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::RoleLoginsDatabase>(
        kSeed, std::vector<test::TRoleLogin>{{"Mia", NDROLE_MANAGER}, {"Cleo", NDROLE_USER}});
    service_ = &database_->Service();
  }

  std::unique_ptr<RegistryTestWorkstation> Workstation(const char* user, int32_t personId) const {
    auto station = database_->Workstation(user, personId);
    EXPECT_TRUE(station->Registry->UpdateFromStorage(true));
    return station;
  }

  bool Save(RegistryTestWorkstation& station) const {
    const bool saved = GetParam() == TSave::Blocking ? station.Registry->SaveToStorageBlocking()
                                                     : station.Registry->SaveToStorage();
    station.WaitForBackgroundWork();
    return saved;
  }

  std::string Text(const std::string& sql) const { return database_->Text(sql); }

 public:
  std::string StoredText(const std::string& sql) const { return Text(sql); }

 protected:
  std::unique_ptr<test::RoleLoginsDatabase> database_;
  RegistryTestWorkstation* service_ = nullptr;
};

struct TRefusedEdit {
  const char* Name;
  // Makes the refused edit on Cleo's registry.
  std::function<void(TNorvaneDataRegistry&)> Edit;
  // The edited value in memory and in the database, as text.
  std::function<std::string(TNorvaneDataRegistry&)> InMemory;
  const char* Stored;
  std::function<bool(TNorvaneDataRegistry&)> Marked;
};

const TRefusedEdit kRefusedEdits[] = {
    {"NameOfTheirOwnActivity", [](TNorvaneDataRegistry& r) { r.GetActItem(1)->SetActName("Renamed"); },
     [](TNorvaneDataRegistry& r) { return r.GetActItem(1)->GetActName(); },
     "SELECT ActName FROM quillon.Activities WHERE ActId = 1;",
     [](TNorvaneDataRegistry& r) { return r.GetActItem(1)->GetIsUpdated(); }},
    {"EstimateOfAnothersActivity", [](TNorvaneDataRegistry& r) { r.GetActItem(2)->SetTimeEst_P1(1); },
     [](TNorvaneDataRegistry& r) { return std::to_string(static_cast<int>(r.GetActItem(2)->GetTimeEst_P1())); },
     "SELECT TimeEst_P1::int FROM quillon.Activities WHERE ActId = 2;",
     [](TNorvaneDataRegistry& r) { return r.GetActItem(2)->GetIsUpdated(); }},
    {"NameOfTheProject", [](TNorvaneDataRegistry& r) { r.GetProjectsItem(1)->SetPrjName("Mine"); },
     [](TNorvaneDataRegistry& r) { return r.GetProjectsItem(1)->GetPrjName(); },
     "SELECT PrjName FROM quillon.Projects WHERE PrjId = 1;",
     [](TNorvaneDataRegistry& r) { return r.GetProjectsItem(1)->GetIsUpdated(); }},
};

TEST_P(RegistryRefusalTest, ARefusedChangeIsTakenBackAndTheNextSaveGoesThrough) {
  for (const TRefusedEdit& edit : kRefusedEdits) {
    SCOPED_TRACE(edit.Name);
    auto cleo = Workstation("Cleo", kCleo);
    TNorvaneDataRegistry& r = *cleo->Registry;
    const std::string stored = Text(edit.Stored);
    ASSERT_EQ(edit.InMemory(r), stored);
    edit.Edit(r);
    ASSERT_NE(edit.InMemory(r), stored);

    EXPECT_FALSE(Save(*cleo));
    EXPECT_NE(r.LastSaveRefusal().find("Not authorised"), std::string::npos) << r.LastSaveRefusal();
    EXPECT_EQ(edit.InMemory(r), stored);
    EXPECT_FALSE(edit.Marked(r));
    EXPECT_EQ(Text(edit.Stored), stored);

    // Her status report on her own activity is hers to store, and nothing refused is in its way.
    r.GetActItem(1)->SetTimeEst_P1(5);
    r.GetActItem(1)->SetStatus(ACTSTATUS_COMPLEBUTRISK);
    EXPECT_TRUE(Save(*cleo));
    EXPECT_EQ(r.LastSaveRefusal(), "");
    EXPECT_EQ(Text("SELECT TimeEst_P1::int FROM quillon.Activities WHERE ActId = 1;"), "5");
    service_->Exec("UPDATE quillon.Activities SET TimeEst_P1 = 8, Status = 0 WHERE ActId = 1;", "");
  }
}

// One save with an allowed change in one table and a refused one in another: the allowed one is
// stored, only the refused one is taken back.
TEST_P(RegistryRefusalTest, WhatTheServerAllowedInTheSameSaveIsStored) {
  auto cleo = Workstation("Cleo", kCleo);
  TNorvaneDataRegistry& r = *cleo->Registry;
  r.GetProjectsItem(1)->SetPrjName("Mine");
  r.GetActItem(1)->SetTimeEst_P2(30);
  EXPECT_FALSE(Save(*cleo));
  EXPECT_FALSE(r.LastSaveRefusal().empty());
  EXPECT_EQ(r.GetProjectsItem(1)->GetPrjName(), "Portal");
  EXPECT_EQ(Text("SELECT TimeEst_P2::int FROM quillon.Activities WHERE ActId = 1;"), "30");
  EXPECT_EQ(r.GetActItem(1)->GetTimeEst_P2(), 30);
  EXPECT_FALSE(r.GetActItem(1)->GetIsUpdated());
}

// Two pending changes in one table, one of them refused: the table's statement is refused as a
// whole, yet only the refused row is taken back; the other is stored by the same save, and the next
// save has nothing refused in its way.
struct TOneOfTwoRefused {
  const char* Name;
  std::function<void(TNorvaneDataRegistry&, RegistryRefusalTest&)> Edit;
  // Both rows as stored, as text: what the database must hold after the save.
  const char* Stored;
  const char* Expected;
  // Both rows in memory, the same way, and whether either is still marked.
  std::function<std::string(TNorvaneDataRegistry&, RegistryRefusalTest&)> InMemory;
  std::function<bool(TNorvaneDataRegistry&, RegistryRefusalTest&)> Marked;
};

int32_t RuleId(const RegistryRefusalTest& test, const char* where);

const TOneOfTwoRefused kOneOfTwoRefused[] = {
    {"ActivitiesAnothersNameAndHerOwnEstimate",
     [](TNorvaneDataRegistry& r, RegistryRefusalTest&) {
       r.GetActItem(2)->SetActName("Taken");
       r.GetActItem(1)->SetTimeEst_P2(30);
     },
     "SELECT string_agg(ActName || ':' || TimeEst_P2::int, ',' ORDER BY ActId) FROM quillon.Activities;",
     "Design:30,Review:16",
     [](TNorvaneDataRegistry& r, RegistryRefusalTest&) {
       return r.GetActItem(1)->GetActName() + ":" + std::to_string(static_cast<int>(r.GetActItem(1)->GetTimeEst_P2())) +
              "," + r.GetActItem(2)->GetActName() + ":" +
              std::to_string(static_cast<int>(r.GetActItem(2)->GetTimeEst_P2()));
     },
     [](TNorvaneDataRegistry& r, RegistryRefusalTest&) {
       return r.GetActItem(1)->GetIsUpdated() || r.GetActItem(2)->GetIsUpdated();
     }},
    {"ScheduleRulesTheGeneralOneAndHerOwn",
     [](TNorvaneDataRegistry& r, RegistryRefusalTest& t) {
       r.GetScheduleRuleItem(RuleId(t, "PersonId IS NULL"))->SetEffect(2);
       r.GetScheduleRuleItem(RuleId(t, "PersonId = 3"))->SetName("Sea trip");
     },
     "SELECT string_agg(Name || ':' || Effect::int, ',' ORDER BY PersonId NULLS FIRST) FROM quillon.ScheduleRule;",
     "Normal work day:8,Sea trip:0",
     [](TNorvaneDataRegistry& r, RegistryRefusalTest& t) {
       const auto general = r.GetScheduleRuleItem(RuleId(t, "PersonId IS NULL"));
       const auto own = r.GetScheduleRuleItem(RuleId(t, "PersonId = 3"));
       return general->GetName() + ":" + std::to_string(static_cast<int>(general->GetEffect())) + "," +
              own->GetName() + ":" + std::to_string(static_cast<int>(own->GetEffect()));
     },
     [](TNorvaneDataRegistry& r, RegistryRefusalTest& t) {
       return r.GetScheduleRuleItem(RuleId(t, "PersonId IS NULL"))->GetIsUpdated() ||
              r.GetScheduleRuleItem(RuleId(t, "PersonId = 3"))->GetIsUpdated();
     }},
};

int32_t RuleId(const RegistryRefusalTest& test, const char* where) {
  return std::stoi(test.StoredText(std::string("SELECT ScheduleRuleId FROM quillon.ScheduleRule WHERE ") + where + ";"));
}

TEST_P(RegistryRefusalTest, ARefusalTakesBackOnlyTheRefusedRowOfItsTable) {
  for (const TOneOfTwoRefused& edit : kOneOfTwoRefused) {
    SCOPED_TRACE(edit.Name);
    auto cleo = Workstation("Cleo", kCleo);
    TNorvaneDataRegistry& r = *cleo->Registry;
    edit.Edit(r, *this);
    EXPECT_FALSE(Save(*cleo));
    EXPECT_NE(r.LastSaveRefusal().find("Not authorised"), std::string::npos) << r.LastSaveRefusal();
    EXPECT_EQ(Text(edit.Stored), edit.Expected);
    EXPECT_EQ(edit.InMemory(r, *this), edit.Expected);
    EXPECT_FALSE(edit.Marked(r, *this));

    // The next save goes through.
    r.GetActItem(1)->SetTimeEst_P1(4);
    EXPECT_TRUE(Save(*cleo));
    EXPECT_EQ(r.LastSaveRefusal(), "");
    EXPECT_EQ(Text("SELECT TimeEst_P1::int FROM quillon.Activities WHERE ActId = 1;"), "4");
  }
}

// A failure that is not a refusal (here a constraint of the table) is no refusal: the change stays
// in memory, marked, and goes out with the next save once the cause is gone.
TEST_P(RegistryRefusalTest, AFailureThatIsNoRefusalKeepsTheChangeForTheNextSave) {
  service_->Exec("ALTER TABLE quillon.Activities ADD CONSTRAINT no_draft CHECK (ActName <> 'Draft');", "");
  auto mia = Workstation("Mia", kMia);
  TNorvaneDataRegistry& r = *mia->Registry;
  r.GetActItem(2)->SetActName("Draft");
  EXPECT_FALSE(Save(*mia));
  EXPECT_EQ(r.LastSaveRefusal(), "");
  EXPECT_EQ(r.GetActItem(2)->GetActName(), "Draft");
  EXPECT_TRUE(r.GetActItem(2)->GetIsUpdated());

  service_->Exec("ALTER TABLE quillon.Activities DROP CONSTRAINT no_draft;", "");
  EXPECT_TRUE(Save(*mia));
  EXPECT_EQ(Text("SELECT ActName FROM quillon.Activities WHERE ActId = 2;"), "Draft");
}

INSTANTIATE_TEST_SUITE_P(Saves, RegistryRefusalTest, ::testing::Values(TSave::Blocking, TSave::Parallel),
                         [](const ::testing::TestParamInfo<TSave>& info) {
                           return std::string(info.param == TSave::Blocking ? "Blocking" : "Parallel");
                         });

}  // namespace
}  // namespace quillon::registry_refusal
