/*
 * Checks a table that maps names to callbacks taking one integer and fires them by name. The
 * fixture gives each test its own table and a list to which the recording callbacks append, so a
 * test compares that list with the calls it expects. The last test goes through the free
 * functions, whose table is shared by the whole program, and therefore uses a name of its own.
 */
#include "core/GlobalCallbacks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillon {
namespace {

using Calls = std::vector<std::string>;

class GlobalCallbacksTest : public ::testing::Test {
 protected:
  // The callback writes one entry of name and argument, such as "act 4711". It holds a pointer to
  // the fixture, so it may be stored in events_ but not in a table that outlives the test.
  TNorvaneGlobalCallbacks_IntArg Recorder(const std::string& name) {
    return [this, name](int32_t argument) { calls_.push_back(name + " " + std::to_string(argument)); };
  }

  TNorvaneGlobalCallbacks events_;
  Calls calls_;
};

TEST_F(GlobalCallbacksTest, FiringCallsTheRegisteredCallbackWithTheArgument) {
  events_.RegisterGlobalCallback("JumpToZephraActivity", Recorder("act"));
  events_.RegisterGlobalCallback("JumpToZephraMilestone", Recorder("ms"));

  events_.CallGlobalCallback("JumpToZephraActivity", 4711);
  events_.CallGlobalCallback("JumpToZephraMilestone", -3);

  EXPECT_TRUE(events_.GlobalCallbackExists("JumpToZephraActivity"));
  EXPECT_EQ(calls_, (Calls{"act 4711", "ms -3"}));
}

TEST_F(GlobalCallbacksTest, SecondRegistrationUnderATakenNameKeepsTheFirst) {
  events_.RegisterGlobalCallback("CategoriesSettingsFrame.RefreshCallback", Recorder("first"));
  events_.RegisterGlobalCallback("CategoriesSettingsFrame.RefreshCallback", Recorder("second"));

  events_.CallGlobalCallback("CategoriesSettingsFrame.RefreshCallback", 0);

  EXPECT_EQ(calls_, (Calls{"first 0"}));
}

TEST_F(GlobalCallbacksTest, EmptyCallbackIsNotRegisteredAndLeavesTheNameFree) {
  // An empty callback must not take the name: since the first registration wins, the real one
  // below would otherwise be ignored.
  events_.RegisterGlobalCallback("HelpIconClicked", nullptr);
  EXPECT_FALSE(events_.GlobalCallbackExists("HelpIconClicked"));

  events_.RegisterGlobalCallback("HelpIconClicked", Recorder("help"));
  events_.CallGlobalCallback("HelpIconClicked", 1);
  EXPECT_EQ(calls_, (Calls{"help 1"}));
}

TEST_F(GlobalCallbacksTest, CallbackRegisteringEventsWhileItRunsStaysValid) {
  events_.RegisterGlobalCallback("ActCompleted", [this](int32_t argument) {
    // Enough registrations to move every entry of a contiguous container.
    for (int i = 0; i < 64; ++i) events_.RegisterGlobalCallback("Extra" + std::to_string(i), Recorder("extra"));
    // Reads the captured this after the registrations. If they had moved or freed the running
    // callback, that capture would be dangling.
    calls_.push_back("done " + std::to_string(argument));
  });

  events_.CallGlobalCallback("ActCompleted", 8);
  // Extra63 is the last name registered from inside the callback, so this shows the nested
  // registrations took effect.
  events_.CallGlobalCallback("Extra63", 9);

  EXPECT_EQ(calls_, (Calls{"done 8", "extra 9"}));
}

class UnmatchedNameTest : public GlobalCallbacksTest, public ::testing::WithParamInterface<const char*> {};

// Names match exactly: a different case, a trailing space, a prefix, a longer name or the empty
// string finds nothing.
TEST_P(UnmatchedNameTest, FiringDoesNothing) {
  events_.RegisterGlobalCallback("JumpToZephraActivity", Recorder("act"));

  EXPECT_FALSE(events_.GlobalCallbackExists(GetParam()));
  events_.CallGlobalCallback(GetParam(), 5);

  EXPECT_TRUE(calls_.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, UnmatchedNameTest,
                         ::testing::Values("jumptozephraactivity", "JUMPTOZEPHRAACTIVITY", "JumpToZephraActivity ",
                                           "JumpToZephra", "JumpToZephraActivityX", "", "JumpToReportTime"),
                         [](const auto& info) {
                           // GoogleTest refuses spaces in names, so other characters become
                           // underscores, and the index keeps names distinct: the entry with the
                           // trailing space becomes Case2_JumpToZephraActivity_, the empty one
                           // Case5_.
                           std::string name;
                           for (char ch : std::string(info.param)) {
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return "Case" + std::to_string(info.index) + "_" + name;
                         });

TEST(ProgramWideGlobalCallbacksTest, RegisterAndFireByName) {
  // Shared ownership lets the callback stay registered after this test returns without pointing at
  // a dead local.
  auto received = std::make_shared<int32_t>(0);
  RegisterGlobalCallback("GlobalCallbacksTest.ProgramWide", [received](int32_t argument) { *received = argument; });

  EXPECT_TRUE(GlobalCallbackExists("GlobalCallbacksTest.ProgramWide"));
  CallGlobalCallback("GlobalCallbacksTest.ProgramWide", 77);
  EXPECT_EQ(*received, 77);
}

}  // namespace
}  // namespace quillon
