// The presentation test window over the demo edition's sample portfolio in every colour style over
// every background (pairs the registry bans left out), chosen through the settings panel as a user
// chooses them: the report overview alone, and the sample projects drawn as board in the five size
// modes and both colour modes and as timeline. Each view is checked for its layout (the overview's
// rows stacked without overlap inside the column, the board's symbols inside the view, the
// timeline's name column leaving room for the days) and painted; with QUILLON_SHOT_DIR naming a
// folder the pictures are saved there to be looked at.
//
// Every style and background shows the overview and one project's board and timeline; the first pair
// shows every project in every board mode, and each later pair one more board mode in turn.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/selector/TNorvanePresentationStyleSelector.h"
#include "presentation/selector/TNorvanePresentationStyleSelectorCheckBox.h"
#include "support/PresentationTestWindow.h"

namespace quillon {
namespace {

using Mode = TPresentationDrawProject_Mode;
using SizeMode = TPresentationDrawProject_ZephraMode;
using ColorMode = TPresentationDrawProject_ColorMode;

constexpr SizeMode kSizeModes[] = {SizeMode::pdpNORMAL, SizeMode::pdpSIZE, SizeMode::pdpUNCERTAINTY,
                                   SizeMode::pdpWORKLEFT, SizeMode::pdpPIE};
constexpr const char* kSizeModeNames[] = {"normal", "size", "uncertainty", "workleft", "pie"};
constexpr ColorMode kColorModes[] = {ColorMode::pdpColorNORMAL, ColorMode::pdpColorUSER};
constexpr const char* kColorModeNames[] = {"colour", "user"};

QString FilePart(QString Text) { return Text.replace(' ', '_'); }

class PresentationTestWindowShots : public ::testing::Test {
 protected:
  void SetUp() override {
    Sample = std::make_unique<test::SampleDataWorkstation>();
    Settings = std::make_unique<TNorvaneLocalConfig>(Home.path().toStdString());
    ASSERT_TRUE(Settings->Load().Ok);
    if (const char* Folder = std::getenv("QUILLON_SHOT_DIR"); Folder && *Folder) {
      ShotDir = QString::fromLocal8Bit(Folder);
      QDir().mkpath(*ShotDir);
    }
    // A picture for the "Image File" background: a diagonal gradient with a few bands.
    Picture = Home.filePath("picture.png");
    QImage Image(960, 600, QImage::Format_RGB32);
    QPainter Painter(&Image);
    QLinearGradient Gradient(0, 0, 960, 600);
    Gradient.setColorAt(0, QColor(20, 40, 90));
    Gradient.setColorAt(1, QColor(120, 60, 30));
    Painter.fillRect(Image.rect(), Gradient);
    for (int Band = 0; Band < 6; ++Band) Painter.fillRect(0, Band * 100 + 40, 960, 12, QColor(255, 255, 255, 40));
    Painter.end();
    ASSERT_TRUE(Image.save(Picture));
    for (const auto& Row : Sample->Registry().GetProjectsList()) {
      if (!Row || Row->GetIsDeleted()) continue;
      std::shared_ptr<INorvanePTNode> Node;
      if (NorvaneProjectTree_Find(Row->GetPrjID(), NPTNODE_PROJECT, Sample->Tree().get(), Node)) {
        Projects.push_back(Node);
      }
    }
    ASSERT_FALSE(Projects.empty());
  }

  void Open() {
    Window = std::make_unique<test::PresentationTestWindow>(Sample->Station->Registry, *Settings);
    Window->resize(1600, 1000);
    Window->GetPresentationModeFrame()->SetPictureChooser(
        [this](QWidget*, const QString&, const QString&) { return Picture; });
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Window->GetPresentationModeFrame()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
    Panel = Window->GetPresentationModeFrame()->SettingsPanel();
    ASSERT_NE(Panel, nullptr);
  }

  TNorvanePresentationStyleSelectorCheckBox* Box(const std::vector<TNorvanePresentationStyleSelectorCheckBox*>& Boxes,
                                                 const QString& Text) const {
    for (auto* Found : Boxes) {
      if (Found->Text() == Text) return Found;
    }
    return nullptr;
  }

  // Clicks the boxes as a user does; false when the pair is banned (the style's box stays disabled).
  bool Choose(const QString& Style, const QString& Background) {
    QTest::mouseClick(Box(Panel->StyleBoxes(), Panel->StyleBoxes().front()->Text()), Qt::LeftButton);
    auto* BackgroundBox = Box(Panel->BackgroundBoxes(), Background);
    auto* StyleBox = Box(Panel->StyleBoxes(), Style);
    EXPECT_NE(BackgroundBox, nullptr);
    EXPECT_NE(StyleBox, nullptr);
    if (!BackgroundBox || !StyleBox) return false;
    QTest::mouseClick(BackgroundBox, Qt::LeftButton);
    if (StyleBox->Disabled()) return false;
    QTest::mouseClick(StyleBox, Qt::LeftButton);
    EXPECT_TRUE(StyleBox->Checked());
    EXPECT_TRUE(BackgroundBox->Checked());
    EXPECT_EQ(Panel->ChosenStyle(), Style);
    EXPECT_EQ(Panel->ChosenBackground(), Background);
    const bool Still = BackgroundBox->Background() && BackgroundBox->Background()->Type != QLatin1String("Shader");
    // A shader shows itself until a frame goes over its budget (then the still image); the curve art
    // and the picture always show the still image, which arrives from the worker by a queued call.
    if (!Still) { EXPECT_FALSE(Window->GetShaderBackground()->PreparedShaderText().isEmpty()); }
    if (Still) {
      EXPECT_TRUE(Window->GetShaderBackground()->IsShowingImage()) << Background.toStdString();
      // The worker's last image is drawn from the settings of the last choice: the one drawn here.
      const QImage Expected = Window->GetShaderBackground()->CurveArt().RenderNow();
      EXPECT_TRUE(QTest::qWaitFor([&] { return Window->GetShaderBackground()->StillImage() == Expected; }, 20000));
    }
    QTest::mouseClick(Panel->CloseIcon(), Qt::LeftButton);
    EXPECT_FALSE(Panel->isVisible());
    return true;
  }

  // The overview's rows lie one under the other inside the column.
  void ExpectOverviewLaidOut() const {
    auto* Overview = Window->Overview();
    ASSERT_TRUE(Overview->isVisible());
    const int ColumnWidth = Overview->ScrollBox()->viewport()->width();
    EXPECT_GT(ColumnWidth, 200);
    int Bottom = std::numeric_limits<int>::min();
    for (QWidget* Row : Overview->Rows()) {
      if (!Row->isVisible()) continue;
      EXPECT_GE(Row->y(), Bottom) << Row->metaObject()->className();
      EXPECT_LE(Row->geometry().right(), ColumnWidth) << Row->metaObject()->className();
      Bottom = Row->geometry().bottom();
    }
  }

  void ExpectBoardInView() const {
    const QRectF View(QPointF(0, 0), QSizeF(Window->ProjectView()->size()));
    for (const auto& Element : Window->Drawing()->Elements()) {
      EXPECT_TRUE(View.contains(Element->CurrentPosition()));
    }
  }

  void Shot(const QString& Name) {
    const QImage Image = Window->grab().toImage();
    ASSERT_EQ(Image.size(), QSize(1600, 1000) * Image.devicePixelRatio());
    if (ShotDir) { EXPECT_TRUE(Image.save(QDir(*ShotDir).filePath(Name + ".png"))) << Name.toStdString(); }
  }

  void ShowBoard(std::size_t Project, SizeMode Size, ColorMode Color) {
    Window->ShowProject(Projects[Project]);
    ASSERT_NE(Window->Drawing(), nullptr);
    Window->SetProjectViewMode(Mode::pdpZephra);
    Window->Drawing()->ColorMode = Color;
    Window->Drawing()->SetZephraViewMode(Size);
  }

  std::unique_ptr<test::SampleDataWorkstation> Sample;
  QTemporaryDir Home;
  std::unique_ptr<TNorvaneLocalConfig> Settings;
  std::optional<QString> ShotDir;
  QString Picture;
  std::vector<std::shared_ptr<INorvanePTNode>> Projects;
  std::unique_ptr<test::PresentationTestWindow> Window;
  TNorvanePresentationStyleSelector* Panel = nullptr;
};

TEST_F(PresentationTestWindowShots, EveryStyleOverEveryBackground) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<QString> Styles;
  for (auto* Found : Panel->StyleBoxes()) Styles.push_back(Found->Text());
  std::vector<QString> Backgrounds;
  for (auto* Found : Panel->BackgroundBoxes()) Backgrounds.push_back(Found->Text());
  ASSERT_EQ(Backgrounds.back(), TNorvanePresentationStyleSelector::kImageFileName);
  int Pair = 0;
  int Banned = 0;
  for (const QString& Background : Backgrounds) {
    for (const QString& Style : Styles) {
      SCOPED_TRACE((Style + " over " + Background).toStdString());
      if (Pair > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
      if (!Choose(Style, Background)) {
        ++Banned;
        QTest::mouseClick(Panel->CloseIcon(), Qt::LeftButton);
        continue;
      }
      const QString Prefix = FilePart(Style) + "-" + FilePart(Background) + "-";
      Window->ShowProject(nullptr);
      ExpectOverviewLaidOut();
      Shot(Prefix + "overview");

      if (Pair == 0) {
        for (std::size_t Project = 0; Project < Projects.size(); ++Project) {
          for (std::size_t Color = 0; Color < std::size(kColorModes); ++Color) {
            for (std::size_t Size = 0; Size < std::size(kSizeModes); ++Size) {
              ShowBoard(Project, kSizeModes[Size], kColorModes[Color]);
              ExpectBoardInView();
              Shot(Prefix + QString("p%1-board-%2-%3").arg(Project).arg(kSizeModeNames[Size], kColorModeNames[Color]));
            }
          }
          Window->SetProjectViewMode(Mode::pdpLumio);
          EXPECT_LT(Window->Drawing()->Timeline().ColumnWidth, Window->ProjectView()->width() / 2);
          Shot(Prefix + QString("p%1-timeline").arg(Project));
        }
      } else {
        const std::size_t Project = Pair % Projects.size();
        const std::size_t Size = Pair % std::size(kSizeModes);
        const std::size_t Color = (Pair / std::size(kSizeModes)) % std::size(kColorModes);
        ShowBoard(Project, kSizeModes[Size], kColorModes[Color]);
        ExpectBoardInView();
        Shot(Prefix + QString("p%1-board-%2-%3").arg(Project).arg(kSizeModeNames[Size], kColorModeNames[Color]));
        Window->SetProjectViewMode(Mode::pdpLumio);
        Shot(Prefix + QString("p%1-timeline").arg(Project));
      }
      ++Pair;
    }
  }
  // Plain Bright is not offered over the two shaders.
  EXPECT_EQ(Banned, 2);
  EXPECT_EQ(Pair + Banned, static_cast<int>(Styles.size() * Backgrounds.size()));
}

}  // namespace
}  // namespace quillon
