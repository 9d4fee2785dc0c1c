#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "widgets/support/WidgetGallery.h"

namespace quillon {
namespace {

// Builds and draws the gallery of icons and controls. With QUILLON_GALLERY_PNG set, the picture
// is also written to that file, and with QUILLON_GALLERY_HOLD_MS the window stays up that long,
// to be looked at (or captured) on a real display.
TEST(WidgetGalleryTest, DrawsEveryIconAndControl) {
  std::unique_ptr<QWidget> gallery(testing_support::MakeWidgetGallery());
  gallery->resize(1560, 960);
  gallery->show();
  QTest::qWait(50);
  const QImage image = gallery->grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), gallery->size() * gallery->devicePixelRatio());
  const QString file = qEnvironmentVariable("QUILLON_GALLERY_PNG");
  if (!file.isEmpty()) {
    EXPECT_TRUE(image.save(file));
  }
  const int hold = qEnvironmentVariableIntValue("QUILLON_GALLERY_HOLD_MS");
  if (hold > 0) QTest::qWait(hold);
}

}  // namespace
}  // namespace quillon
