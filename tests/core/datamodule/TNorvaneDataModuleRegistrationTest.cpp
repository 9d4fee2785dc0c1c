// Changing the registered table objects after registration: one object unregistered, a set of
// objects put in the places of others (a table set read elsewhere taking over). No database.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataModuleTestSupport.h"
#include "core/datamodule/TNorvaneDataModule.h"

namespace quillon::test {
namespace {

// Probe objects named by one letter; the registration list as the string of their names.
class Registrations {
 public:
  // Every test starts from the list "abc". Object() can be used in the body because objects_ is
  // already constructed by then.
  Registrations() : module_(TNorvaneDataModule::Create()) {
    for (const char* name : {"a", "b", "c"}) module_->RegisterData(Object(name));
  }
  // The same name gives the same object each time, so "a" in a case's Old is the very object the
  // constructor registered. "-" gives null.
  std::shared_ptr<INorvaneDataInterface> Object(const std::string& name) {
    if (name == "-") return nullptr;
    auto& object = objects_[name];
    if (!object) object = std::make_shared<TProbeData>(name);
    return object;
  }
  std::vector<std::shared_ptr<INorvaneDataInterface>> Objects(const std::string& names) {
    std::vector<std::shared_ptr<INorvaneDataInterface>> list;
    for (const char name : names) list.push_back(Object(std::string(1, name)));
    return list;
  }
  // Joins the names in list order, so a comparison checks the places as well as the members.
  std::string Registered() const {
    std::string names;
    for (const auto& object : module_->GetRegisteredData()) names += object->GetTableName();
    return names;
  }
  TNorvaneDataModule& Module() { return *module_; }

 private:
  std::shared_ptr<TNorvaneDataModule> module_;
  std::map<std::string, std::shared_ptr<INorvaneDataInterface>> objects_;
};

// Old and New hold one letter per object, paired by position; After is the whole list expected
// afterwards.
struct ReplaceCase {
  std::string Name;
  std::string Old;
  std::string New;  // "-" is an empty entry
  bool Replaced;
  std::string After;
};

class ReplaceRegisteredDataTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceRegisteredDataTest, PutsEachNewObjectInTheOldOnesPlaceOrChangesNothing) {
  const ReplaceCase& c = GetParam();
  Registrations r;
  EXPECT_EQ(r.Module().ReplaceRegisteredData(r.Objects(c.Old), r.Objects(c.New)), c.Replaced);
  EXPECT_EQ(r.Registered(), c.After);
}

// Places are those of the list before the call. Swapping "ab" for "ba" in "abc" gives "bac";
// replacing one by one in the changing list would give "bbc" and then, at the first b, "abc"
// again. Likewise "ax" for "xy" is refused since x is not registered beforehand, though it would
// be found once a had become x. A refused call leaves "abc" whole, even where the first pair alone
// would fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceRegisteredDataTest,
    ::testing::Values(ReplaceCase{"EachInItsPlace", "ac", "xy", true, "xby"},
                      ReplaceCase{"TheWholeList", "abc", "xyz", true, "xyz"},
                      ReplaceCase{"TwoSwapped", "ab", "ba", true, "bac"},
                      ReplaceCase{"NothingForNothing", "", "", true, "abc"},
                      ReplaceCase{"ListsOfDifferentLength", "a", "xy", false, "abc"},
                      ReplaceCase{"AnOldOneNotRegisteredChangesNothing", "az", "xy", false, "abc"},
                      ReplaceCase{"AnEmptyNewOne", "a", "-", false, "abc"},
                      ReplaceCase{"ANewOneIsNotTakenForAnOldOne", "ax", "xy", false, "abc"}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return info.param.Name; });

TEST(UnregisterDataTest, RemovesEveryRegistrationOfTheObjectAndSaysWhetherThereWasOne) {
  Registrations r;
  // Registering an object again is accepted and adds a second entry at the end.
  r.Module().RegisterData(r.Object("b"));
  EXPECT_EQ(r.Registered(), "abcb");
  EXPECT_TRUE(r.Module().UnregisterData(r.Object("b")));
  EXPECT_EQ(r.Registered(), "ac");
  // With both entries gone the object counts as unknown; null is answered with false in the same
  // way.
  EXPECT_FALSE(r.Module().UnregisterData(r.Object("b")));
  EXPECT_FALSE(r.Module().UnregisterData(nullptr));
  EXPECT_EQ(r.Registered(), "ac");
}

}  // namespace
}  // namespace quillon::test
