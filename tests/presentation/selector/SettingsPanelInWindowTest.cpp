// The "Presentation View Settings" panel as the P key opens it over the presentation window's
// priority list: a choice the other column bans is drawn dimmed and takes no click, the panel hides
// the list's figures behind it, and drawing it logs nothing.

#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/selector/TNorvanePresentationStyleSelector.h"
#include "presentation/selector/TNorvanePresentationStyleSelectorCheckBox.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"

namespace quillon::test {
namespace {

QStringList* LoggedMessages = nullptr;

// Keeps what Qt logs while it lives.
class QtLogCapture {
 public:
  QtLogCapture() {
    LoggedMessages = &Messages;
    Previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Text) {
      // The offscreen platform's notes on what it cannot do are no fault of the window's.
      if (Text.startsWith(QLatin1String("This plugin does not support"))) return;
      if (LoggedMessages != nullptr) LoggedMessages->append(Text);
    });
  }
  ~QtLogCapture() {
    qInstallMessageHandler(Previous);
    LoggedMessages = nullptr;
  }
  QStringList Messages;

 private:
  QtMessageHandler Previous = nullptr;
};

TNorvanePresentationStyleSelectorCheckBox* StyleBox(TNorvanePresentationStyleSelector& Panel, const QString& Name) {
  for (auto* Box : Panel.StyleBoxes())
    if (Box->Text() == Name) return Box;
  return nullptr;
}

// The brightest grey of the widget's place in the window's picture.
int Brightest(const QImage& Shot, QWidget* Window, QWidget* Part) {
  const QRect Place(Part->mapTo(Window, QPoint(0, 0)), Part->size());
  int Most = 0;
  for (int y = Place.top(); y <= Place.bottom(); ++y)
    for (int x = Place.left(); x <= Place.right(); ++x) Most = std::max(Most, qGray(Shot.pixel(x, y)));
  return Most;
}

using SettingsPanelInWindow = PresentationWindowFixture;

TEST_F(SettingsPanelInWindow, DrawsABannedChoiceDimmedOverAnOpaqueGroundAndLogsNothing) {
  QtLogCapture Log;
  Open(pvtPrioPoints);
  QTest::keyClick(Window(), Qt::Key_P);
  TNorvanePresentationStyleSelector* Panel = Ctrl().GetPresentationModeFrame()->SettingsPanel();
  ASSERT_NE(Panel, nullptr);
  ASSERT_TRUE(Panel->isVisible());
  // The window starts in "Green" over the shader "Aurora Night", which bans "Plain Bright".
  auto* Plain = StyleBox(*Panel, QStringLiteral("Plain Bright"));
  auto* Green = StyleBox(*Panel, QStringLiteral("Green"));
  ASSERT_TRUE(Plain && Green);
  ASSERT_TRUE(Plain->Disabled());
  ASSERT_FALSE(Green->Disabled());

  const QImage Shot = Window()->grab().toImage();
  const int Dimmed = Brightest(Shot, Window(), Plain->Label());
  const int Bright = Brightest(Shot, Window(), Green->Label());
  EXPECT_GT(Dimmed, 60) << "the banned choice is drawn";
  EXPECT_LT(Dimmed, Bright - 60) << "and dimmed";
  // The panel's own ground is opaque: nothing of the list shows through between its choices.
  const QImage Own = Panel->grab().toImage();
  const QPoint Blank(Panel->width() / 4, Panel->height() - 12);
  EXPECT_EQ(qAlpha(Own.pixel(Blank)), 255);

  QTest::mouseClick(Plain, Qt::LeftButton);
  EXPECT_FALSE(Plain->Checked());
  EXPECT_TRUE(Green->Checked());
  EXPECT_EQ(Panel->ChosenStyle(), QStringLiteral("Green"));
  Window()->grab();
  EXPECT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace quillon::test
