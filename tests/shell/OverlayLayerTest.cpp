// The window's overlay layer shows only where an overlay is, so the page stays usable around it.

#include <QTest>

#include <gtest/gtest.h>

#include "shell/TQuillonMainForm.h"

namespace quillon::test {
namespace {

TEST(OverlayLayer, ShowsOnlyWhileAndWhereAnOverlayIsShown)
{
    TQuillonMainForm window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* layer = window.OverlayLayout();
    EXPECT_FALSE(layer->isVisible());

    auto* overlay = new QWidget(layer);
    overlay->setGeometry(200, 100, 300, 200);
    overlay->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->isVisible(); }, 30000));
    EXPECT_TRUE(layer->mask().contains(QPoint(250, 150)));
    EXPECT_FALSE(layer->mask().contains(QPoint(20, 20)));
    EXPECT_EQ(layer->geometry(), window.rect());

    // An overlay that lets clicks through a hole of its own (the tour over the control it asks the
    // user to use): the layer follows its mask once told, and clicks there reach the window below.
    overlay->setMask(QRegion(overlay->rect()).subtracted(QRegion(100, 50, 60, 40)));
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(layer, &request);
    EXPECT_FALSE(layer->mask().contains(QPoint(330, 170)));
    EXPECT_TRUE(layer->mask().contains(QPoint(250, 150)));
    QWidget* under = window.childAt(QPoint(330, 170) + layer->pos());
    EXPECT_TRUE(under != overlay && under != layer);

    overlay->hide();
    EXPECT_FALSE(layer->isVisible());
}

}  // namespace
}  // namespace quillon::test
