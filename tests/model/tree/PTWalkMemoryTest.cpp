// The walks' node set and node map: what they answer must not depend on how large they started or
// how often they grew.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/tree/NorvanePTWalk.h"

namespace quillon::ptwalk {
namespace {

// Addresses spread as nodes are: eight bytes apart, plus keys offset by a small tag (as the done-date
// walk keys a node together with its filter).
std::vector<const void*> Keys(const std::vector<int64_t>& Cells, int Tags) {
  std::vector<const void*> keys;
  for (const int64_t& cell : Cells) {
    for (int tag = 0; tag < Tags; ++tag) keys.push_back(reinterpret_cast<const char*>(&cell) + tag);
  }
  return keys;
}

TEST(PTWalkMemoryTest, TheSetAnswersEachNodeOnceWhateverItsStartingSize) {
  const std::vector<int64_t> cells(5000);
  const auto keys = Keys(cells, 1);
  for (const size_t expected : {size_t{0}, size_t{100}, keys.size(), keys.size() * 4}) {
    SCOPED_TRACE(expected);
    TNorvanePTNodeSet seen(expected);
    for (const void* key : keys) ASSERT_TRUE(seen.Insert(key));
    for (const void* key : keys) ASSERT_FALSE(seen.Insert(key));
    EXPECT_TRUE(seen.Insert(&cells));  // an address not yet met
  }
}

TEST(PTWalkMemoryTest, TheMapKeepsTheLastValueOfEveryKeyAcrossGrowth) {
  const std::vector<int64_t> cells(3000);
  const auto keys = Keys(cells, 4);
  for (const size_t expected : {size_t{0}, keys.size()}) {
    SCOPED_TRACE(expected);
    TNorvanePTNodeMap<int32_t> map(expected);
    for (size_t i = 0; i < keys.size(); ++i) map.Set(keys[i], static_cast<int32_t>(i));
    // Every second key replaced after the table has grown.
    for (size_t i = 0; i < keys.size(); i += 2) map.Set(keys[i], -static_cast<int32_t>(i) - 1);
    for (size_t i = 0; i < keys.size(); ++i) {
      const int32_t* value = map.Find(keys[i]);
      ASSERT_NE(value, nullptr) << i;
      EXPECT_EQ(*value, i % 2 == 0 ? -static_cast<int32_t>(i) - 1 : static_cast<int32_t>(i));
    }
    EXPECT_EQ(map.Find(&cells), nullptr);
  }
}

}  // namespace
}  // namespace quillon::ptwalk
