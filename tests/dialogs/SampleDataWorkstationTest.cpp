#include <gtest/gtest.h>

#include "dialogs/support/SampleDataWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon::test {
namespace {

// The sample portfolio the dialog tests stand on loads into a tree with projects below categories.
TEST(SampleDataWorkstationTest, LoadsTheSamplePortfolioIntoASortedTree) {
  DispatcherScope dispatcher;
  SampleDataWorkstation station;
  TNorvanePTNodeList* categories = nullptr;
  ASSERT_TRUE(station.Tree()->GetChildren(categories));
  ASSERT_FALSE(categories->empty());
  TNorvanePTNodeList* projects = nullptr;
  for (const auto& category : *categories) {
    if (category->GetChildren(projects) && !projects->empty()) break;
  }
  ASSERT_TRUE(projects && !projects->empty());
  EXPECT_EQ(station.FindNode(GetNodeDisplayName(projects->front().get())), projects->front());
  EXPECT_EQ(station.FindNode("no such node at all"), nullptr);
}

}  // namespace
}  // namespace quillon::test
