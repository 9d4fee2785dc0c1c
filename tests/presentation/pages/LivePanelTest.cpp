// The live window's side panel over the sample portfolio: the total first, then the people
// responsible for the project's activities, then its top-level groups, each with its expected
// remaining work.

#include <QLabel>

#include <gtest/gtest.h>

#include "core/data/INorvanePersonsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/pages/common/PresentationRiskFactor.h"
#include "presentation/pages/live/TPresentationModeProjectLiveItem.h"
#include "presentation/pages/live/TPresentationModeProjectLive_Panel.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"

namespace quillon::test {
namespace {

using LivePanel = PresentationWindowFixture;

TEST_F(LivePanel, ListsTheTotalThenPeopleThenTopGroupsWithTheirWorkLeft) {
  Open(pvtPrioPoints);
  auto* panel = new TPresentationModeProjectLive_Panel(Ctrl(), {});
  int projects = 0;
  for (const auto& category : *sample->Tree()->Children())
    for (const auto& node : *category->Children()) {
      if (node->GetNodeType() != NPTNODE_PROJECT) continue;
      ++projects;
      panel->UpdateContents(node);
      const auto& rows = panel->Rows();
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0]->LegendType, PVPLT_None);
      EXPECT_EQ(rows[0]->Text()->text(), QStringLiteral("Total expected remaining work:"));
      EXPECT_EQ(rows[0]->ValueLabel()->text(),
                QString::number(static_cast<double>(PresentationSumExpectedWorkLeft(*node, 0)), 'f', 0) + " h");
      for (size_t i = 2; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]->LegendType, rows[i]->LegendType) << i;
      for (const auto* row : rows)
        if (row->LegendType == PVPLT_Person) {
          EXPECT_EQ(row->ValueLabel()->text(),
                    QString::number(static_cast<double>(PresentationSumExpectedWorkLeft(*node, row->PersonItem->GetPersonID())), 'f', 0) + " h");
        }
    }
  EXPECT_GT(projects, 0);
  // Nothing shown for something that is no project.
  panel->UpdateContents(nullptr);
  EXPECT_TRUE(panel->Rows().empty());
}

}  // namespace
}  // namespace quillon::test
