// The board's pictures are looked up by name at run time, so a missing, misspelt or mis-sized file
// only shows as an empty button. Every listed icon must load from the resources, keep the grid its
// button shows it at, draw something and leave its outermost pixel ring empty. With
// QUILLON_BOARD_SHOTS naming a folder, a contact sheet of all of them (1x and 2x, on the light page
// and on the dark board) is written there as board-icons.png.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>

namespace quillon::test {
namespace {

struct BoardIconCase {
  const char* Name;
  int Width;
  int Height;
};

constexpr BoardIconCase kBoardIcons[] = {
    // the page's top buttons
    {"new-project", 33, 33}, {"clone-project", 33, 33}, {"new-group", 33, 33}, {"edit-project", 33, 33},
    {"scenario-mode", 33, 33}, {"live-view", 33, 33}, {"print", 33, 33}, {"copy-image", 33, 33},
    {"run-scheduler", 33, 33}, {"reload", 33, 33},
    // the tree header's tools
    {"find", 16, 16}, {"filter", 16, 16}, {"striped", 16, 16}, {"columns", 16, 16}, {"plot-options", 16, 16},
    {"splitter-grip", 16, 16},
    // the canvas's view, colour and analysis buttons
    {"view-edit", 30, 29}, {"view-normal", 30, 29}, {"view-size", 30, 29}, {"view-uncertainty", 30, 29},
    {"view-remaining", 30, 29}, {"view-progress", 30, 29}, {"color-group", 30, 29}, {"color-person", 30, 29},
    {"color-time", 30, 29}, {"color-criticality", 30, 29}, {"color-bottleneck", 30, 29},
    {"critical-path", 29, 29}, {"key-person", 29, 29}, {"cost-distribution", 29, 29}, {"close", 29, 29},
    // the plus menu
    {"plus", 40, 40}, {"dark-mode", 66, 36}, {"style-toggle", 66, 36}, {"style-mind", 34, 36},
    {"style-wide", 34, 36}, {"snap", 34, 36}, {"center", 34, 36}, {"zoom-in", 34, 36}, {"zoom-out", 34, 36},
    {"zoom-reset", 34, 36},
};

void PrintTo(const BoardIconCase& icon, std::ostream* out)
{
  *out << icon.Name << " (" << icon.Width << " x " << icon.Height << ")";
}

std::string BoardIconRectText(const QRectF& rect)
{
  return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

QString BoardIconPath(const BoardIconCase& icon)
{
  return QStringLiteral(":/views/board/icons/%1.svg").arg(QLatin1String(icon.Name));
}

QImage RenderBoardIcon(QSvgRenderer& renderer, QSize size)
{
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

class BoardIconTest : public ::testing::TestWithParam<BoardIconCase> {};

TEST_P(BoardIconTest, LoadsOnItsGridAndDrawsInsideItsPadding) {
  const BoardIconCase& icon = GetParam();
  QSvgRenderer renderer(BoardIconPath(icon));
  ASSERT_TRUE(renderer.isValid()) << icon.Name;
  EXPECT_EQ(BoardIconRectText(renderer.viewBoxF()), BoardIconRectText(QRectF(0, 0, icon.Width, icon.Height)));
  EXPECT_EQ(BoardIconRectText(QRectF(QPointF(), renderer.defaultSize())),
            BoardIconRectText(QRectF(0, 0, icon.Width, icon.Height)));

  const QImage image = RenderBoardIcon(renderer, QSize(icon.Width, icon.Height));
  int painted = 0;
  int onEdge = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      ++painted;
      onEdge += x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
    }
  }
  EXPECT_GT(painted, icon.Width * icon.Height / 20);
  EXPECT_EQ(onEdge, 0);
}

INSTANTIATE_TEST_SUITE_P(Listed, BoardIconTest, ::testing::ValuesIn(kBoardIcons),
                         [](const ::testing::TestParamInfo<BoardIconCase>& info) {
                           std::string name = info.param.Name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A picture nobody asks for is a picture someone meant to use under another name.
TEST(BoardIconsTest, FolderHoldsExactlyTheListedIcons) {
  QStringList listed;
  for (const BoardIconCase& icon : kBoardIcons) listed << QStringLiteral("%1.svg").arg(QLatin1String(icon.Name));
  const QStringList present = QDir(QStringLiteral(":/views/board/icons")).entryList(QDir::Files, QDir::Name);
  QStringList missing, unlisted;
  for (const QString& file : listed)
    if (!present.contains(file)) missing << file;
  for (const QString& file : present)
    if (!listed.contains(file)) unlisted << file;
  EXPECT_EQ(missing.join(u' ').toStdString(), "");
  EXPECT_EQ(unlisted.join(u' ').toStdString(), "");
  EXPECT_EQ(present.size(), listed.size());
}

TEST(BoardIconsTest, ContactSheetOnRequest) {
  const char* folder = std::getenv("QUILLON_BOARD_SHOTS");
  if (!folder) GTEST_SKIP() << "QUILLON_BOARD_SHOTS names no folder";
  constexpr int kRow = 84;
  constexpr int kColumn = 160;
  const QColor backgrounds[] = {QColor(Qt::white), QColor(0x32, 0x32, 0x32)};
  QImage sheet(4 * kColumn, kRow * int(std::size(kBoardIcons)), QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int top = 0;
  for (const BoardIconCase& icon : kBoardIcons) {
    QSvgRenderer renderer(BoardIconPath(icon));
    for (int column = 0; column < 4; ++column) {
      const int scale = column % 2 + 1;
      const QRect cell(column * kColumn, top, kColumn, kRow);
      painter.fillRect(cell, backgrounds[column / 2]);
      const QImage image = RenderBoardIcon(renderer, QSize(icon.Width, icon.Height) * scale);
      painter.drawImage(cell.center() - image.rect().center(), image);
    }
    top += kRow;
  }
  painter.end();
  const QString file = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("board-icons.png"));
  EXPECT_TRUE(sheet.save(file)) << file.toStdString();
}

}  // namespace
}  // namespace quillon::test
