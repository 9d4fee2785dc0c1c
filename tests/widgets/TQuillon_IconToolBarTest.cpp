// The icon tool bar: indexes, default size, disabled tools, and the enable range.

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "widgets/TQuillon_IconToolBar.h"

namespace quillon::test {
namespace {

// A width and height of 0 ask for the default size. AddTool returns the index of the new tool, and
// clearing the list starts the count at 0 again.
TEST(TQuillon_IconToolBarTest, IndexesCountFromZeroAgainAfterClearing) {
  TQuillon_IconToolBar bar;
  bar.SetImageList(QStringLiteral("Report10p"));
  EXPECT_EQ(bar.AddTool(0, QStringLiteral("a"), Qt::AlignRight, {}, 0, 6, 2, 2, 14, 10), 0);
  EXPECT_EQ(bar.AddTool(1, QStringLiteral("b"), Qt::AlignRight, {}, 0, 6, 2, 2, 0, 0), 1);
  EXPECT_EQ(bar.Tool(0)->size(), QSize(14, 10));
  EXPECT_EQ(bar.Tool(1)->size(), QSize(TQuillon_IconTool::kDefaultSize, TQuillon_IconTool::kDefaultSize));
  bar.ClearTools();
  EXPECT_TRUE(bar.ToolIcons().empty());
  EXPECT_EQ(bar.AddTool(2, QStringLiteral("c"), Qt::AlignLeft, {}, 0, 0, 0, 0, 0, 0), 0);
}

// Each tool passes its own index to its callback, so the recorded list shows which tools ran and
// in which order.
TEST(TQuillon_IconToolBarTest, ADisabledToolIgnoresClicksAndOutOfRangeIndexesAreIgnored) {
  TQuillon_IconToolBar bar;
  std::vector<int> calls;
  bar.AddTool(0, QStringLiteral("a"), Qt::AlignRight, [&calls](int Index) { calls.push_back(Index); }, 0, 0, 0, 0, 20, 20);
  bar.AddTool(1, QStringLiteral("b"), Qt::AlignRight, [&calls](int Index) { calls.push_back(Index); }, 0, 0, 0, 0, 20, 20);
  bar.resize(100, 24);
  bar.show();
  QTest::mouseClick(bar.Tool(1), Qt::LeftButton);
  bar.EnableTool(1, false);
  EXPECT_FALSE(bar.Tool(1)->ActionEnabled());
  // This click must add nothing: the 1 in the expected list comes from the click made before
  // disabling.
  QTest::mouseClick(bar.Tool(1), Qt::LeftButton);
  bar.EnableTool(2, false);  // one past the end: nothing
  EXPECT_TRUE(bar.Tool(0)->ActionEnabled());
  // The space key triggers a tool just as a click does, which adds the final 0.
  QTest::keyClick(bar.Tool(0), Qt::Key_Space);
  EXPECT_EQ(calls, (std::vector<int>{1, 0}));
  // The text given to AddTool also serves as the tool's accessible name.
  EXPECT_EQ(bar.Tool(0)->accessibleName(), QStringLiteral("a"));
}

}  // namespace
}  // namespace quillon::test
