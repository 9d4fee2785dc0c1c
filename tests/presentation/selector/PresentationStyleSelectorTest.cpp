// The "Presentation View Settings" panel over the built-in registry: its two columns, its height,
// the banned pairs, radio behaviour under real mouse clicks, the picture choice (taken, cancelled,
// refused) and the stored choices.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/selector/TNorvanePresentationStyleSelector.h"
#include "presentation/selector/TNorvanePresentationStyleSelectorCheckBox.h"
#include "presentation/style/NorvaneStoredPresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {
namespace {

// Runs the settings panel with real clicks against settings kept in a temporary folder, so the
// stored choices can be checked in memory and on disk. A test first sets the stored choices or
// graphics switches, then calls MakeSelector, finds boxes by their text and compares the panel,
// the background and the settings. The file dialog is replaced by a function that returns
// NextPicture and notes in ChooserStarts where it was asked to start. Settings, style engine and
// background belong to the fixture and are shared by the panels a test makes one after another.
QStringList Names(const std::vector<TNorvanePresentationStyleSelectorCheckBox*>& Boxes) {
  QStringList Result;
  for (const auto* Box : Boxes) Result << Box->Text();
  return Result;
}

class PresentationStyleSelectorTest : public ::testing::Test {
 protected:
  // The switches are reset before the registry is read and the background is made, so each test
  // starts from the same graphics setup. If the settings fail to load, the fatal assertion keeps
  // the test body from running.
  void SetUp() override {
    SetGraphicsSwitches({});
    Settings = std::make_unique<TNorvaneLocalConfig>(Home.path().toStdString());
    // As at login: the load makes the settings folder.
    ASSERT_TRUE(Settings->Load().Ok);
    Registry.ReadPresentationStyleRegistryFromResource(QString::fromLatin1(kPresentationStyleRegistryResource));
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(kDefaultPresentationStyleResource));
    Window.resize(1200, 800);
    Background = new TNorvaneShaderBackground(&Window);
    Background->resize(1200, 800);
  }
  // Runs after a failed test too, so the raster switch set by one test does not carry over into
  // the next.
  void TearDown() override { SetGraphicsSwitches({}); }

  // Set the stored choices before calling this, as the panel takes its starting state from them.
  // The caller owns the panel and must let it go before the fixture, whose members it points to.
  std::unique_ptr<TNorvanePresentationStyleSelector> MakeSelector() {
    auto Selector = std::make_unique<TNorvanePresentationStyleSelector>(&Window, &Engine, Registry, Background,
                                                                        Settings.get());
    // The function captures the fixture and reads NextPicture only when it is called, so a test
    // may set the picture after making the panel.
    Selector->SetPictureChooser([this](QWidget*, const QString& Start, const QString&) {
      ChooserStarts << Start;
      return NextPicture;
    });
    // A child widget counts as visible only while its parent is shown, so the window has to be
    // shown as well as the panel.
    Window.show();
    Selector->show();
    return Selector;
  }

  // Matches the exact text. An unknown name is recorded as a failure and gives null, so pass only
  // names the panel lists under the current switches.
  TNorvanePresentationStyleSelectorCheckBox* Box(const std::vector<TNorvanePresentationStyleSelectorCheckBox*>& Boxes,
                                                 const QString& Name) {
    for (auto* Candidate : Boxes) {
      if (Candidate->Text() == Name) return Candidate;
    }
    ADD_FAILURE() << "no box " << Name.toStdString();
    return nullptr;
  }

  // Qt picks the image format from the file's suffix, so the name needs one, as in "red.png".
  QString WritePicture(const char* Name) {
    QImage Picture(40, 20, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    const QString Path = Home.filePath(QLatin1String(Name));
    Picture.save(Path);
    return Path;
  }

  // Members are destroyed in reverse order, so the window goes before the engine, registry and
  // settings, and the folder is removed last.
  QTemporaryDir Home;
  std::unique_ptr<TNorvaneLocalConfig> Settings;
  TNorvanePresentationStyleRegistry Registry;
  TNorvanePresentationStyle Engine;
  QWidget Window;
  // Owned by Window as its child; this pointer must not be deleted.
  TNorvaneShaderBackground* Background = nullptr;
  // The path the next picture choice returns; an empty one means the viewer cancelled.
  QString NextPicture;
  QStringList ChooserStarts;
};

TEST_F(PresentationStyleSelectorTest, ListsTheRegistryWithAndWithoutShaders) {
  struct Case {
    const char* Name;
    bool Raster;
    QStringList Backgrounds;
  };
  const Case Rows[] = {
      {"shaders offered", false,
       {"Weave of the Norns", "Aurora Night", "Nexus", "Flow", "Image File"}},
      {"-yesraster", true, {"Nexus", "Flow", "Image File"}},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // Has to come before MakeSelector, since the list of backgrounds is compared right after the
    // panel is made. With raster on, the first two backgrounds drop out and the other three keep
    // their order.
    SetGraphicsSwitches({Row.Raster, false});
    auto Selector = MakeSelector();
    EXPECT_EQ(Names(Selector->StyleBoxes()), (QStringList{"Blue", "Red", "Green", "Dark", "Plain Bright"}));
    EXPECT_EQ(Names(Selector->BackgroundBoxes()), Row.Backgrounds);
    // The size is the same for five backgrounds and for three; the style column has five boxes in
    // both cases.
    EXPECT_EQ(Selector->height(), 222);
    EXPECT_EQ(Selector->width(), 650);
  }
}

TEST_F(PresentationStyleSelectorTest, StartsFromTheStoredChoices) {
  Settings->PresentationViewStyle = "Plain Bright";
  Settings->PresentationViewBackground = "Flow";
  auto Selector = MakeSelector();
  EXPECT_TRUE(Box(Selector->StyleBoxes(), "Plain Bright")->Checked());
  EXPECT_FALSE(Box(Selector->StyleBoxes(), "Blue")->Checked());
  EXPECT_TRUE(Box(Selector->BackgroundBoxes(), "Flow")->Checked());
  // The ban already holds for a stored style, before any click.
  EXPECT_TRUE(Box(Selector->BackgroundBoxes(), "Weave of the Norns")->Disabled());
  EXPECT_TRUE(Box(Selector->BackgroundBoxes(), "Aurora Night")->Disabled());
  EXPECT_FALSE(Box(Selector->BackgroundBoxes(), "Image File")->Disabled());
}

TEST_F(PresentationStyleSelectorTest, BannedPairsAreDisabledInTheOtherColumn) {
  // Starts from a style other than Plain Bright, so that the click below is what brings the bans
  // about.
  Settings->PresentationViewStyle = "Blue";
  Settings->PresentationViewBackground = "Flow";
  auto Selector = MakeSelector();
  QTest::mouseClick(Box(Selector->StyleBoxes(), "Plain Bright"), Qt::LeftButton);
  EXPECT_TRUE(Box(Selector->BackgroundBoxes(), "Weave of the Norns")->Disabled());
  EXPECT_TRUE(Box(Selector->BackgroundBoxes(), "Aurora Night")->Disabled());
  EXPECT_FALSE(Box(Selector->BackgroundBoxes(), "Nexus")->Disabled());
  EXPECT_FALSE(Box(Selector->StyleBoxes(), "Blue")->Checked());
  EXPECT_EQ(Selector->ChosenStyle(), "Plain Bright");
  // The panel itself took the new style's font colour; the background choice stayed.
  EXPECT_EQ(Selector->TitleColor(), QColor(Qt::black));
  EXPECT_EQ(Selector->ChosenBackground(), "Flow");

  // Green has to come first: under Plain Bright the Aurora Night box is disabled and would ignore
  // the click. The ban is then seen from the other side, with the background disabling the style.
  QTest::mouseClick(Box(Selector->StyleBoxes(), "Green"), Qt::LeftButton);
  QTest::mouseClick(Box(Selector->BackgroundBoxes(), "Aurora Night"), Qt::LeftButton);
  EXPECT_TRUE(Box(Selector->StyleBoxes(), "Plain Bright")->Disabled());
  EXPECT_TRUE(Box(Selector->BackgroundBoxes(), "Aurora Night")->Checked());
  EXPECT_FALSE(Box(Selector->BackgroundBoxes(), "Flow")->Checked());
  EXPECT_FALSE(Background->IsShowingImage());
}

TEST_F(PresentationStyleSelectorTest, CheckedAndDisabledBoxesIgnoreClicks) {
  Settings->PresentationViewStyle = "Plain Bright";
  Settings->PresentationViewBackground = "Nexus";
  auto Selector = MakeSelector();
  auto* Nexus = Box(Selector->BackgroundBoxes(), "Nexus");
  // The boxes act like radio buttons: a click on the checked one leaves it checked instead of
  // clearing the column.
  QTest::mouseClick(Nexus, Qt::LeftButton);
  EXPECT_TRUE(Nexus->Checked());
  auto* Weave = Box(Selector->BackgroundBoxes(), "Weave of the Norns");
  // Without this the ignored click below would prove nothing about disabled boxes.
  ASSERT_TRUE(Weave->Disabled());
  QTest::mouseClick(Weave, Qt::LeftButton);
  EXPECT_FALSE(Weave->Checked());
  EXPECT_TRUE(Nexus->Checked());
  EXPECT_EQ(Selector->ChosenBackground(), "Nexus");
}

TEST_F(PresentationStyleSelectorTest, PictureChoiceTakenCancelledOrRefused) {
  struct Case {
    const char* Name;
    const char* Picture;  // written as a real picture; "" cancels; "bad" is not a picture
    const char* ExpectedBackground;
    bool PictureShown;
  };
  const Case Rows[] = {
      {"taken", "red.png", "Image File", true},
      {"cancelled", "", "Flow", false},
      {"not a picture", "bad", "Flow", false},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // Set again for each row, because the "taken" row leaves its own background and picture path
    // in the shared settings. Starting from Nexus also shows that a cancelled or refused choice
    // ends on Flow rather than on the previous background.
    Settings->PresentationViewBackground = "Nexus";
    Settings->PresentationViewImageFile = "/old/picture.png";
    auto Selector = MakeSelector();
    const QString Name = QLatin1String(Row.Picture);
    // The file has a .png name but holds plain text, so it is the content that gets it refused.
    if (Name == QLatin1String("bad")) {
      QFile Bad(Home.filePath(QStringLiteral("bad.png")));
      ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
      Bad.write("not a picture");
      Bad.close();
      NextPicture = Bad.fileName();
    } else {
      NextPicture = Name.isEmpty() ? QString() : WritePicture(Row.Picture);
    }
    ChooserStarts.clear();
    QTest::mouseClick(Box(Selector->BackgroundBoxes(), "Image File"), Qt::LeftButton);
    // One entry means the chooser was asked exactly once, starting from the stored picture.
    EXPECT_EQ(ChooserStarts, QStringList{"/old/picture.png"});
    EXPECT_EQ(Selector->ChosenBackground(), QLatin1String(Row.ExpectedBackground));
    EXPECT_TRUE(Box(Selector->BackgroundBoxes(), QLatin1String(Row.ExpectedBackground))->Checked());
    EXPECT_EQ(Background->CurveArt().IsPictureMode(), Row.PictureShown);
    // True in all three rows, since Flow counts as an image too; only IsPictureMode above tells
    // the viewer's own picture from it.
    EXPECT_TRUE(Background->IsShowingImage());
    // The stored path changes only when the picture is taken; after a cancel or a refusal the old
    // one remains.
    EXPECT_EQ(QString::fromStdString(Settings->PresentationViewImageFile),
              Row.PictureShown ? NextPicture : QStringLiteral("/old/picture.png"));
    EXPECT_FALSE(Box(Selector->BackgroundBoxes(), "Nexus")->Checked());
  }
}

TEST_F(PresentationStyleSelectorTest, ClosingHidesSavesAndTells) {
  auto Selector = MakeSelector();
  int Closed = 0;
  QObject::connect(Selector.get(), &TNorvanePresentationStyleSelector::OnClose, [&] { ++Closed; });
  QTest::mouseClick(Box(Selector->StyleBoxes(), "Red"), Qt::LeftButton);
  QTest::mouseClick(Box(Selector->BackgroundBoxes(), "Nexus"), Qt::LeftButton);
  QTest::mouseClick(Selector->CloseIcon(), Qt::LeftButton);
  EXPECT_FALSE(Selector->isVisible());
  EXPECT_EQ(Closed, 1);
  // A second config reads the same folder from disk, so the choices must really have been saved
  // and not just set in memory.
  TNorvaneLocalConfig Reread(Home.path().toStdString());
  ASSERT_TRUE(Reread.Load().Ok);
  EXPECT_EQ(Reread.PresentationViewStyle, "Red");
  EXPECT_EQ(Reread.PresentationViewBackground, "Nexus");
}

}  // namespace
}  // namespace quillon
