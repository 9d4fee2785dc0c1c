// The window's overlay layer shows only where an overlay is, so the page stays usable around it.

#include <QTest>

#include <gtest/gtest.h>

#include "shell/OverlayPassThrough.h"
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

    // A mask of the overlay's own changes nothing: the layer takes every click over it.
    overlay->setMask(QRegion(overlay->rect()).subtracted(QRegion(100, 50, 60, 40)));
    overlay->move(201, 100);
    overlay->move(200, 100);
    EXPECT_TRUE(layer->mask().contains(QPoint(330, 170)));
    overlay->clearMask();

    // An overlay that names a region to let clicks through (the tour over the control it asks the
    // user to use): clicks there reach the window below, until it takes the region back.
    overlay->setProperty(kOverlayPassThroughProperty, QVariant::fromValue(QRegion(100, 50, 60, 40)));
    EXPECT_FALSE(layer->mask().contains(QPoint(330, 170)));
    EXPECT_TRUE(layer->mask().contains(QPoint(250, 150)));
    QWidget* under = window.childAt(QPoint(330, 170) + layer->pos());
    EXPECT_TRUE(under != overlay && under != layer);
    overlay->setProperty(kOverlayPassThroughProperty, QVariant());
    EXPECT_TRUE(layer->mask().contains(QPoint(330, 170)));
    EXPECT_EQ(window.childAt(QPoint(330, 170) + layer->pos()), overlay);

    overlay->hide();
    EXPECT_FALSE(layer->isVisible());
}

}  // namespace
}  // namespace quillon::test
