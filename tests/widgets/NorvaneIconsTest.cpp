/*
 * Checks the icon setters by drawing them in TNorvanePathIcon widgets and reading back sizes,
 * colours and grabbed pixels, and checks the icon store by counting and loading its pictures. The
 * first test walks the setters by index, so the expected count has to hold before the loop proves
 * anything. Later tests pin single icons, the recolouring of SVG text, and what the store gives
 * for known and unknown entries.
 */
#include "widgets/NorvaneIcons.h"

#include <QSvgRenderer>

#include <gtest/gtest.h>

#include "widgets/TNorvaneIconStore.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// Every icon procedure gives a picture that loads and draws something inside its size.
TEST(NorvaneIconsTest, EveryIconDrawsInsideItsSize) {
  ASSERT_EQ(NorvaneIconCount(), 38);  // and the two controls of SetDeleteOldEntriesIcons
  for (int i = 0; i < NorvaneIconCount(); ++i) {
    TNorvanePathIcon icon;
    SetNorvaneIcon(i, &icon);
    const QImage image = icon.grab().toImage();
    int painted = 0;
    // A pixel counts as painted when its alpha is above zero. This works because grab() leaves a
    // widget that is not opaque transparent wherever nothing was drawn.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(painted, 4) << NorvaneIconName(i);
    EXPECT_EQ(icon.size(), icon.sizeHint()) << NorvaneIconName(i);
  }
  TNorvanePathIcon cross, bars;
  SetDeleteOldEntriesIcons(&cross, &bars);
  EXPECT_EQ(cross.size(), QSize(27, 27));
  EXPECT_TRUE(bars.Picture().endsWith(QStringLiteral("DeleteOldEntriesBars.svg")));
}

TEST(NorvaneIconsTest, SizesColoursAndWrapModes) {
  TNorvanePathIcon house, pin, chevron;
  SetHouseIcon(&house);
  SetLargePinIcon(&pin);
  SetChevronRightIcon(&chevron);
  EXPECT_EQ(house.size(), QSize(14, 12));
  EXPECT_EQ(house.FillColor(), QColor(Qt::black));
  EXPECT_EQ(pin.size(), QSize(60, 60));
  EXPECT_EQ(pin.WrapMode(), TPathIconWrapMode::Fit);
  EXPECT_EQ(chevron.StrokeColor(), QColor::fromRgba(0xFF7C7C84));
  EXPECT_EQ(chevron.WrapMode(), TPathIconWrapMode::Original);
}

TEST(NorvaneIconsTest, RecolouringRedrawsInTheNewColour) {
  TNorvanePathIcon icon;
  SetStopIcon(&icon);  // a black square outline from (3,3) to (13,13)
  // (3,8) lies on the left edge of the square, halfway between y 3 and 13, so it shows the stroke
  // and not the empty middle.
  EXPECT_EQ(icon.grab().toImage().pixelColor(3, 8).rgb(), QColor(Qt::black).rgb());
  icon.SetStrokeColor(QColor(255, 0, 0));
  EXPECT_EQ(icon.grab().toImage().pixelColor(3, 8).rgb(), QColor(255, 0, 0).rgb());
  // The valid colour turns the fill #111 into #0000ff, while the invalid QColor() leaves the
  // stroke at #000. A fill of none has to survive, or an outline would become a solid shape.
  const QByteArray recoloured =
      RecolouredSvg("<path fill=\"none\" stroke=\"#000\"/><path fill=\"#111\"/>", QColor(0, 0, 255), QColor());
  EXPECT_EQ(recoloured, QByteArray("<path fill=\"none\" stroke=\"#000\"/><path fill=\"#0000ff\"/>"));
}

TEST(NorvaneIconStoreTest, ListsHoldTheirPictures) {
  TNorvaneIconStore& store = TNorvaneIconStore::Instance();
  const std::vector<std::pair<const char*, int>> lists{{"ButtonIcons", 3}, {"HomeIcons24p", 2},
                                                       {"LatestUpdates24p", 6}, {"Report28", 3},
                                                       {"Report10p", 17}, {"Report24p", 3},
                                                       {"ScenarioIcons16", 3}, {"DialogIcons", 1},
                                                       {"TreeViewIcons", 47}, {"WorkTypeIcons", 21},
                                                       {"Explore12p", 5}, {"DataButtons24", 8}};
  for (const auto& [list, count] : lists) {
    EXPECT_EQ(store.Count(QLatin1String(list)), count) << list;
    for (int i = 0; i < count; ++i) {
      EXPECT_FALSE(store.Icon(QLatin1String(list), i).isNull()) << list << i;
      EXPECT_TRUE(QSvgRenderer(QStringLiteral(":/widgets/iconstore/%1/%2.svg").arg(QLatin1String(list)).arg(i)).isValid());
    }
  }
  // An index past the end and an unknown list name both give a null icon.
  EXPECT_TRUE(store.Icon(QStringLiteral("Report10p"), 99).isNull());
  EXPECT_TRUE(store.Icon(QStringLiteral("NoSuchList"), 0).isNull());
  // 16 x 16 at a ratio of 2 gives 32 x 32 device pixels.
  EXPECT_EQ(store.Pixmap(QStringLiteral("DialogIcons"), 0, QSize(16, 16), 2).size(), QSize(32, 32));
}

}  // namespace
}  // namespace quillon
