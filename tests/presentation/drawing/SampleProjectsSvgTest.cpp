// Every project of the demo edition's sample portfolio drawn by the presentation in both views, and
// its board written as SVG that rsvg-convert renders at the drawing's size (skipped with a message
// where rsvg-convert is not installed).

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/Clock.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "presentation/drawing/TPresentationDrawProject.h"

namespace quillon {
namespace {

TEST(SampleProjectsSvg, EveryProjectInBothViews) {
  test::SampleDataWorkstation Sample;
  TNorvaneTimeDataReferenceArray Future;
  if (const auto Data = Sample.Registry().GetFutureData()) Data->GetReferenceArray(0, Future);
  TNVisualPlanModelStyle Visual;
  Visual.ReadDefaults();
  Visual.ReadStyle("Wide");
  TPresentationDrawProject_StyleSettings Style;
  const QSizeF Size(1600, 1000);
  const QString Rsvg = QStandardPaths::findExecutable("rsvg-convert");
  QTemporaryDir Folder;
  int Projects = 0;
  for (const auto& Row : Sample.Registry().GetProjectsList()) {
    if (!Row || Row->GetIsDeleted()) continue;
    std::shared_ptr<INorvanePTNode> Node;
    if (!NorvaneProjectTree_Find(Row->GetPrjID(), NPTNODE_PROJECT, Sample.Tree().get(), Node)) continue;
    SCOPED_TRACE(Row->GetPrjName());
    TPresentationDrawProject Drawing(std::dynamic_pointer_cast<INorvanePTProjectNode>(Node), Sample.Registry(), Style,
                                     Size, Visual, [&] { return Future; }, Today());
    Drawing.ZoomToShowAll(true);
    ++Projects;
    for (const auto Mode : {TPresentationDrawProject_Mode::pdpZephra, TPresentationDrawProject_Mode::pdpLumio}) {
      QImage Image(Size.toSize(), QImage::Format_ARGB32_Premultiplied);
      Image.fill(Qt::black);
      QPainter Painter(&Image);
      Drawing.DrawProject(Mode, Painter, 1, Size, QPen(Qt::gray));
    }
    // Every element of the board is inside the fitted view.
    for (const auto& Element : Drawing.Elements()) {
      EXPECT_TRUE(QRectF(QPointF(0, 0), Size).contains(Element->CurrentPosition()));
    }
    if (Rsvg.isEmpty()) continue;
    for (const auto Mode : {TPresentationDrawProject_Mode::pdpZephra, TPresentationDrawProject_Mode::pdpLumio}) {
      QStringList Svg;
      Drawing.MakeSVG(Mode, Svg, Size);
      const QString Base = Folder.filePath(QStringLiteral("p%1_%2").arg(Row->GetPrjID()).arg(static_cast<int>(Mode)));
      QFile File(Base + ".svg");
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write(Svg.join('\n').toUtf8());
      File.close();
      QProcess Convert;
      Convert.start(Rsvg, {QStringLiteral("-o"), Base + ".png", File.fileName()});
      ASSERT_TRUE(Convert.waitForFinished(120000));
      EXPECT_EQ(Convert.exitCode(), 0) << Convert.readAllStandardError().toStdString();
      EXPECT_EQ(QImage(Base + ".png").size(), Size.toSize());
    }
  }
  EXPECT_GT(Projects, 0);
  if (Rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)";
}

}  // namespace
}  // namespace quillon
