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

    overlay->hide();
    EXPECT_FALSE(layer->isVisible());
}

}  // namespace
}  // namespace quillon::test
