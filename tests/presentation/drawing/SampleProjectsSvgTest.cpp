// Every project of the demo edition's sample portfolio drawn by the presentation in both views, and
// its timeline written as SVG that rsvg-convert renders at the drawing's size (skipped with a
// message where rsvg-convert is not installed). The rendered SVG of each board, in every size mode,
// looks like the drawing: both over black, scaled down, differ in few pixels (with QUILLON_SHOT_DIR
// naming a folder, both pictures are saved there). The SVG is rendered at half its size, which is
// all the comparison at a quarter needs and halves rsvg-convert's time.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Clock.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "presentation/drawing/TPresentationDrawProject.h"

namespace quillon {
namespace {

// The sample portfolio with its planned work and the board's wide look, as both tests draw it.
struct TSampleBoards {
  TSampleBoards() {
    if (const auto Data = Sample.Registry().GetFutureData()) Data->GetReferenceArray(0, Future);
    Visual.ReadDefaults();
    Visual.ReadStyle("Wide");
  }
  test::SampleDataWorkstation Sample;
  TNorvaneTimeDataReferenceArray Future;
  TNVisualPlanModelStyle Visual;
  TPresentationDrawProject_StyleSettings Style;
};

// Renders Svg with rsvg-convert at its size divided by Divisor into Base.png and reads it back; a
// null image when that failed.
QImage RenderSvg(const QString& Rsvg, const QStringList& Svg, const QString& Base, int Divisor) {
  QFile File(Base + ".svg");
  if (!File.open(QIODevice::WriteOnly)) return {};
  File.write(Svg.join('\n').toUtf8());
  File.close();
  QProcess Convert;
  Convert.start(Rsvg, {QStringLiteral("-z"), QString::number(1.0 / Divisor), QStringLiteral("-o"), Base + ".png",
                       File.fileName()});
  if (!Convert.waitForFinished(120000) || Convert.exitCode() != 0) {
    ADD_FAILURE() << Convert.readAllStandardError().toStdString();
    return {};
  }
  return QImage(Base + ".png");
}

// The picture laid over black and scaled down by Factor, as opaque RGB.
QImage OverBlackScaled(const QImage& Picture, int Factor) {
  QImage Flat(Picture.size(), QImage::Format_RGB32);
  Flat.fill(Qt::black);
  QPainter Painter(&Flat);
  Painter.drawImage(0, 0, Picture);
  Painter.end();
  return Flat.scaled(Picture.size() / Factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

struct TPictureDifference {
  double Differing = 0;  // share of pixels whose largest channel difference is over the tolerance
  double Lit = 0;        // share of pixels of A that are not black
};

TPictureDifference Compare(const QImage& A, const QImage& B, int Tolerance) {
  TPictureDifference Result;
  const double Pixels = static_cast<double>(A.width()) * A.height();
  for (int Y = 0; Y < A.height(); ++Y) {
    for (int X = 0; X < A.width(); ++X) {
      const QRgb P = A.pixel(X, Y);
      const QRgb Q = B.pixel(X, Y);
      const int Difference = std::max({std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)),
                                       std::abs(qBlue(P) - qBlue(Q))});
      if (Difference > Tolerance) Result.Differing += 1 / Pixels;
      if (qRed(P) + qGreen(P) + qBlue(P) > 30) Result.Lit += 1 / Pixels;
    }
  }
  return Result;
}

TEST(SampleProjectsSvg, EveryProjectInBothViews) {
  TSampleBoards Drawn;
  test::SampleDataWorkstation& Sample = Drawn.Sample;
  TNorvaneTimeDataReferenceArray& Future = Drawn.Future;
  TNVisualPlanModelStyle& Visual = Drawn.Visual;
  TPresentationDrawProject_StyleSettings& Style = Drawn.Style;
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
    // The board's SVG is rendered and compared with the drawing by TheSvgOfEachBoardLooksLikeTheBoard.
    if (Rsvg.isEmpty()) continue;
    QStringList Svg;
    Drawing.MakeSVG(TPresentationDrawProject_Mode::pdpLumio, Svg, Size);
    EXPECT_EQ(RenderSvg(Rsvg, Svg, Folder.filePath(QStringLiteral("p%1").arg(Row->GetPrjID())), 1).size(), Size.toSize());
  }
  EXPECT_GT(Projects, 0);
  if (Rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)";
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(SampleProjectsSvg, TheSvgOfEachBoardLooksLikeTheBoard) {
  const QString Rsvg = QStandardPaths::findExecutable("rsvg-convert");
  if (Rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)";
  TSampleBoards Drawn;
  test::SampleDataWorkstation& Sample = Drawn.Sample;
  TNorvaneTimeDataReferenceArray& Future = Drawn.Future;
  TNVisualPlanModelStyle& Visual = Drawn.Visual;
  TPresentationDrawProject_StyleSettings& Style = Drawn.Style;
  const QSizeF Size(1600, 1000);
  QTemporaryDir Folder;
  const auto SizeModes = {TPresentationDrawProject_ZephraMode::pdpNORMAL, TPresentationDrawProject_ZephraMode::pdpSIZE,
                          TPresentationDrawProject_ZephraMode::pdpUNCERTAINTY,
                          TPresentationDrawProject_ZephraMode::pdpWORKLEFT, TPresentationDrawProject_ZephraMode::pdpPIE};
  int Boards = 0;
  for (const auto& Row : Sample.Registry().GetProjectsList()) {
    if (!Row || Row->GetIsDeleted()) continue;
    std::shared_ptr<INorvanePTNode> Node;
    if (!NorvaneProjectTree_Find(Row->GetPrjID(), NPTNODE_PROJECT, Sample.Tree().get(), Node)) continue;
    TPresentationDrawProject Drawing(std::dynamic_pointer_cast<INorvanePTProjectNode>(Node), Sample.Registry(), Style,
                                     Size, Visual, [&] { return Future; }, Today());
    Drawing.ZoomToShowAll(true);
    for (const auto SizeMode : SizeModes) {
      SCOPED_TRACE(Row->GetPrjName() + " size mode " + std::to_string(static_cast<int>(SizeMode)));
      Drawing.SetZephraViewMode(SizeMode);
      QImage Drawn(Size.toSize(), QImage::Format_ARGB32_Premultiplied);
      Drawn.fill(Qt::transparent);
      QPainter Painter(&Drawn);
      Drawing.DrawProject(TPresentationDrawProject_Mode::pdpZephra, Painter, 1, Size);
      Painter.end();
      QStringList Svg;
      Drawing.MakeSVG(TPresentationDrawProject_Mode::pdpZephra, Svg, Size);
      const QImage Rendered = RenderSvg(
          Rsvg, Svg, Folder.filePath(QStringLiteral("b%1_%2").arg(Row->GetPrjID()).arg(static_cast<int>(SizeMode))), 2);
      ASSERT_EQ(Rendered.size(), Size.toSize() / 2);
      const QImage A = OverBlackScaled(Drawn, 4);
      const QImage B = OverBlackScaled(Rendered, 2);
      if (const char* Shots = std::getenv("QUILLON_SHOT_DIR"); Shots && *Shots) {
        const QString Name = QStringLiteral("%1/svg-p%2-mode%3-").arg(QString::fromLocal8Bit(Shots)).arg(Row->GetPrjID()).arg(static_cast<int>(SizeMode));
        OverBlackScaled(Drawn, 1).save(Name + "drawn.png");
        OverBlackScaled(Rendered, 1).save(Name + "svg.png");
      }
      const TPictureDifference Difference = Compare(A, B, 40);
      EXPECT_GT(Difference.Lit, 0.002);
      EXPECT_LT(Difference.Differing, 0.01) << "lit " << Difference.Lit;
      ++Boards;
    }
  }
  EXPECT_GT(Boards, 0);
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// The rows of pixels that Draw marks in a band of the picture from Top, Height pixels high (the rest
// of the drawing is translated away): the first and last marked, or none.
std::optional<std::pair<int, int>> MarkedRows(const QSizeF& Size, double Top, int Height,
                                              const std::function<void(QPainter&)>& Draw) {
  QImage Band(static_cast<int>(Size.width()), Height, QImage::Format_ARGB32_Premultiplied);
  Band.fill(Qt::transparent);
  {
    QPainter Painter(&Band);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.translate(0, -Top);
    Draw(Painter);
  }
  std::optional<std::pair<int, int>> Rows;
  for (int Y = 0; Y < Band.height(); ++Y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Band.constScanLine(Y));
    // Faint anti-aliasing fringes (under a tenth) do not count.
    if (std::any_of(Line, Line + Band.width(), [](QRgb P) { return qAlpha(P) > 25; })) {
      if (!Rows) Rows = std::pair(Y, Y);
      Rows->second = Y;
    }
  }
  return Rows;
}

// In the timeline every element keeps to its own row, in the name column (its symbol and name) and
// in the days (bars, marks, milestones at their dates), at the usual text size and at twice it:
// nothing reaches into the row above or below.
TEST(SampleProjectsSvg, EveryTimelineElementStaysInItsRow) {
  TSampleBoards Drawn;
  const QSizeF Size(1600, 1000);
  int Checked = 0;
  for (const float Scale : {1.0f, 2.0f}) {
    Drawn.Style.TextScale = Scale;
    for (const auto& Row : Drawn.Sample.Registry().GetProjectsList()) {
      if (!Row || Row->GetIsDeleted()) continue;
      std::shared_ptr<INorvanePTNode> Node;
      if (!NorvaneProjectTree_Find(Row->GetPrjID(), NPTNODE_PROJECT, Drawn.Sample.Tree().get(), Node)) continue;
      TPresentationDrawProject Drawing(std::dynamic_pointer_cast<INorvanePTProjectNode>(Node), Drawn.Sample.Registry(),
                                       Drawn.Style, Size, Drawn.Visual, [&] { return Drawn.Future; }, Today());
      Drawing.ZoomToShowAll(true);
      Drawing.ViewMode = TPresentationDrawProject_Mode::pdpLumio;
      Drawing.Update(false);
      const TPresentationDrawTimeline& Axis = Drawing.Timeline();
      const double Line = Axis.LineHeight();
      for (const auto& Element : Drawing.Elements()) {
        const int Number = Element->GetLumioLineNumber();
        const double RowTop = Line * (Number + 2) + Axis.Offset.y();
        if (RowTop + Line > Size.height()) continue;
        // The band holds the row and one row either side of it.
        const double BandTop = RowTop - Line;
        const int BandHeight = static_cast<int>(std::ceil(3 * Line));
        for (const auto Mode : {TPresentationDrawProject_Mode::pdpLumio, TPresentationDrawProject_Mode::pdpLumioColumn}) {
          SCOPED_TRACE(Row->GetPrjName() + " row " + std::to_string(Number) + " scale " + std::to_string(Scale) +
                       (Mode == TPresentationDrawProject_Mode::pdpLumio ? " days" : " name column"));
          const auto Marked = MarkedRows(Size, BandTop, BandHeight,
                                         [&](QPainter& Painter) { Element->DrawElement(Mode, Painter, 1); });
          if (!Marked) continue;
          ++Checked;
          // Rows of the band: the element's own row runs from Line to 2 × Line.
          EXPECT_GE(Marked->first, std::floor(Line));
          EXPECT_LE(Marked->second, std::ceil(2 * Line) - 1);
        }
      }
    }
  }
  EXPECT_GT(Checked, 0);
}

}  // namespace
}  // namespace quillon
