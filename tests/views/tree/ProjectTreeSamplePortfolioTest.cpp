// Rows over the demo edition's sample portfolio, mirrored one row per node as the tree view shows
// them: every row gets a name, a list icon and its texts; containers add up what their rows show;
// every row paints.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>
#include <set>

#include "dialogs/support/SampleDataWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/tree/QuillonProjectTreeRowPainter.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"

namespace quillon {
namespace {

void MirrorTreeNodes(INorvanePTNode& Node, TQuillon_ProjectTreeViewItem& Row) {
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return;
  for (const auto& child : *children) MirrorTreeNodes(*child, Row.AddChild(child));
}

void WalkTreeRows(const TQuillon_ProjectTreeViewItem& Row,
                  const std::function<void(const TQuillon_ProjectTreeViewItem&)>& Visit) {
  Visit(Row);
  for (const auto& child : Row.Children()) WalkTreeRows(*child, Visit);
}

// The work done of the visible activity rows at or below Row.
double TreeVisibleActivityWork(const TQuillon_ProjectTreeViewItem& Row) {
  double sum = 0;
  WalkTreeRows(Row, [&sum](const TQuillon_ProjectTreeViewItem& r) {
    if (r.NodeType() == NPTNODE_ACT && r.Visible) sum += r.AlreadyDone;
  });
  return sum;
}

TEST(ProjectTreeSamplePortfolio, EveryRowHasItsNameIconAndTextsAndContainersAddUp) {
  test::SampleDataWorkstation station;
  TQuillon_ProjectTreeRowContext context;
  context.DR = &station.Registry();
  context.Now = EncodeDate(2026, 3, 4) + 0.5;
  context.Format = &DefaultFormatSettings();

  std::vector<std::unique_ptr<TQuillon_ProjectTreeViewItem>> categories;
  for (const auto& category : *station.Tree()->Children()) {
    categories.push_back(std::make_unique<TQuillon_ProjectTreeViewItem>(category));
    MirrorTreeNodes(*category, *categories.back());
    categories.back()->UpdateTextsAndChildren(context);
  }
  ASSERT_FALSE(categories.empty());

  const std::set<TNorvane_TreeViewIcons> neverChosen{
      TVI_OLD_EXTACT,   TVI_OLD_EXTACT_STARTED, TVI_OLD_EXTACT_DONE, TVI_DEPENDENCY, TVI_CALENDAR,
      TVI_OLD_DISCRISK, TVI_OLD_DISKRISKFAILED, TVI_OLD_DISKRISKOK,  TVI_END};
  int projects = 0;
  int activities = 0;
  TQuillon_ProjectTreeSymbolShapes shapes = TQuillon_ProjectTreeSymbolShapes::FromStyle();
  TQuillon_ProjectTreeRowPaintOptions options;
  options.Shapes = &shapes;
  TQuillon_ProjectTreePlotState plot;
  QImage image(900, 20, QImage::Format_ARGB32);
  QPainter painter(&image);
  for (const auto& category : categories) {
    WalkTreeRows(*category, [&](const TQuillon_ProjectTreeViewItem& row) {
      if (!row.Visible) return;
      EXPECT_FALSE(row.NodeName.empty());
      EXPECT_NE(row.ImageIndex, TVI_NONE) << row.NodeName;
      EXPECT_EQ(neverChosen.count(row.ImageIndex), 0u) << row.NodeName;
      for (int c = 0; c < QuillonProjectTreeColumnTypeCount; ++c)
        (void)row.HintText(static_cast<TQuillon_ProjectTreeColumnType>(c), context);
      PaintProjectTreeRow(painter, QRectF(0, 0, 900, 20), row, options, plot);
      if (row.NodeType() == NPTNODE_PROJECT) {
        ++projects;
        // Risks' rows have no children here, so a project's done work is that of its activities.
        EXPECT_NEAR(row.AlreadyDone, TreeVisibleActivityWork(row), 0.01) << row.NodeName;
        EXPECT_NE(row.ColumnText[1].find(" / "), std::string::npos) << row.NodeName;  // Done / Total
      }
      if (row.NodeType() == NPTNODE_ACT) {
        ++activities;
        EXPECT_NE(row.ColumnText[3], "") << row.NodeName;  // every activity has a status caption
      }
    });
  }
  painter.end();
  EXPECT_GT(projects, 0);
  EXPECT_GT(activities, 0);

  // A picture of the first rows, to look at (QUILLON_DIALOG_SHOTS names the folder).
  if (const char* folder = std::getenv("QUILLON_DIALOG_SHOTS")) {
    std::vector<const TQuillon_ProjectTreeViewItem*> shown;
    for (const auto& category : categories)
      WalkTreeRows(*category, [&shown](const TQuillon_ProjectTreeViewItem& row) {
        if (row.Visible && shown.size() < 40) shown.push_back(&row);
      });
    QImage sheet(1300, static_cast<int>(shown.size()) * 22, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    plot.PlotShowWorkDone = true;
    for (size_t i = 0; i < shown.size(); ++i)
      PaintProjectTreeRow(sheetPainter, QRectF(0, static_cast<double>(i) * 22, 1300, 22), *shown[i], options, plot);
    sheetPainter.end();
    sheet.save(QString::fromLocal8Bit(folder) + "/project-tree-rows.png");
  }
}

}  // namespace
}  // namespace quillon
