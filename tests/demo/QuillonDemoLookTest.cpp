// The demo edition's start form as a planner first sees it: centred, its whole text readable, its
// logo in proportion at any width, Return pressing "Start Demo", and the started window's caption.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <memory>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "demo/QuillonDemo.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "shell/TQuillonMainForm.h"
#include "support/SampleDatabase.h"
#include "widgets/MessageService.h"
#include "widgets/QtMainThreadDispatcher.h"
#include "widgets/SvgPicture.h"

namespace quillon::test {
namespace {

// Shows the start form on a fresh folder for each test. The form reports a started main window
// through its Started signal, and the fixture takes ownership of that window.
class DemoStartFormLook : public testing::Test {
 protected:
  void SetUp() override {
    InstallQtMainThreadDispatcher();
    // Set before the form is made, so that a start sees a date 13.4 days after the sample's base
    // date and does not depend on the day the test runs.
    SetClock(std::make_shared<FixedClock>(IncDay(sample::SampleBaseDate(), 13) + 0.4));
    std::filesystem::copy_file(SampleTemplate(), folder_.Path() / "TheQuillonDemo.db");
    TQuillonDemoPlaces places;
    places.TemplateFile = QString::fromStdString((folder_.Path() / "TheQuillonDemo.db").string());
    places.PersonalFolder = QString::fromStdString((folder_.Path() / "data" / "TheQuillon").string());
    places.HomeFolder = QString::fromStdString((folder_.Path() / "home").string());
    form_ = std::make_unique<TForm1>(places, QStringList{});
    // The form is also the context object, so the connection ends with it and the lambda cannot be
    // called later for a fixture that is gone.
    QObject::connect(form_.get(), &TForm1::Started, form_.get(),
                     [this](TQuillonMainForm* window) { started_.reset(window); });
    form_->show();
    // Sizes and positions are settled only once the window is on screen. A failed assertion in
    // SetUp makes googletest skip the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  // The windows go first, while the clock and the dispatcher they may use are still installed; the
  // process-wide state is reset after them so that it does not leak into the next test.
  void TearDown() override {
    started_.reset();
    form_.reset();
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
    SetClock(nullptr);
    MainThreadDispatcher::Install(nullptr);
  }

  // Declared first and so destroyed last, after the members that may hold files in it open.
  TempFolder folder_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TQuillonMainForm> started_;
};

TEST_F(DemoStartFormLook, OpensCentredWithTheWholeTextShown) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QPoint offset = form_->geometry().center() - screen->availableGeometry().center();
  // Centred within the few pixels a window frame may shift it.
  EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << "," << offset.y();
  EXPECT_GE(form_->width(), 640);
  EXPECT_GE(form_->height(), 480);

  auto* scroll = form_->findChild<QScrollArea*>(QStringLiteral("VertScrollBox1"));
  ASSERT_NE(scroll, nullptr);
  // A scroll bar with a maximum of 0 has nothing to scroll to.
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "the text does not fit";
  const QList<QLabel*> labels = scroll->widget()->findChildren<QLabel*>();
  // The loop below would pass on an empty list, so the number of labels is fixed here and must
  // follow a change of the form's text.
  ASSERT_EQ(labels.size(), 5);
  for (const QLabel* label : labels) {
    // A label lower than its wrapped text needs at its present width would cut off lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().left(30).toStdString();
    // Maps the label into viewport coordinates, because its own position is relative to its
    // parent.
    const QRect inView(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << label->text().left(30).toStdString();
  }
}

TEST_F(DemoStartFormLook, TheLogoKeepsItsProportionsAtAnyWidth) {
  auto* title = form_->findChild<TSvgPicture*>(QStringLiteral("SkSvgTitleImage"));
  ASSERT_NE(title, nullptr);
  for (const int width : {640, 900, 1400}) {
    form_->resize(width, form_->height());
    // Lets the pending layout and resize events run before the picture is measured.
    QTest::qWait(0);
    const QRectF drawn = title->PictureRect();
    ASSERT_FALSE(drawn.isEmpty()) << width;
    // The logo is 600 by 150, four to one: drawn 400 wide it has to be 100 high, and 101 would
    // already give 3.96 and fail.
    EXPECT_NEAR(drawn.width() / drawn.height(), 600.0 / 150.0, 0.01) << width;
  }
}

TEST_F(DemoStartFormLook, ReturnPressesStartDemoAndTheCaptionNamesTheDatabase) {
  auto* start = form_->findChild<QPushButton*>(QStringLiteral("bStart"));
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isDefault());
  // The key goes to the form and not to the button, so it works only through the default button.
  // The events are delivered during this call, which is why started_ can be checked right after
  // it.
  QTest::keyClick(form_.get(), Qt::Key_Return);
  ASSERT_TRUE(started_) << "Return did not start the demo";
  started_->show();
  EXPECT_TRUE(started_->windowTitle().endsWith(QStringLiteral("Demo User @ demo")))
      << started_->windowTitle().toStdString();
  // The shown window checks for new data in the background; waiting for that to end keeps TearDown
  // from destroying it halfway.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !started_->IsCheckingForNewData(); }, 10000));
}

}  // namespace
}  // namespace quillon::test
