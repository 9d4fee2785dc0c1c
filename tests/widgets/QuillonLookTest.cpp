// The program's look with real Fusion widgets: the selection colours, the default button's frame
// and the slider's fill come from the accent, never from Fusion's blue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "widgets/QuillonLook.h"

namespace quillon::test {
namespace {

// Counts the clearly coloured pixels of Image whose hue lies in [From, To] degrees.
int PixelsOfHue(const QImage& Image, int From, int To)
{
    int count = 0;
    for (int y = 0; y < Image.height(); ++y) {
        for (int x = 0; x < Image.width(); ++x) {
            const QColor colour = Image.pixelColor(x, y);
            // Greys, whites and very dark pixels have no dependable hue. Without this filter a
            // faint tint in the background could count as a colour.
            if (colour.hsvSaturationF() < 0.2 || colour.valueF() < 0.3)
                continue;
            const int hue = colour.hsvHue();
            if (hue >= From && hue <= To)
                ++count;
        }
    }
    return count;
}

// Applies the look before a test and puts the application back afterwards, because style, palette
// and style sheet belong to the one shared QApplication. The initializers record the old state
// before the constructor body changes it. The style is kept by name, since QApplication owns its
// style object and deletes it when another is set.
class QuillonLook : public testing::Test {
 protected:
  QuillonLook()
      : style_(QApplication::style()->name()), palette_(QApplication::palette()), sheet_(qApp->styleSheet())
  {
      ApplyQuillonLook(*qApp, QString());
  }
  ~QuillonLook() override
  {
      // The palette goes back last because switching the style can replace the application's
      // palette.
      qApp->setStyleSheet(sheet_);
      QApplication::setStyle(style_);
      QApplication::setPalette(palette_);
  }

  const QString style_;
  const QPalette palette_;
  const QString sheet_;
};

TEST_F(QuillonLook, SelectionsAndLinksTakeTheAccent)
{
    const QPalette palette = QuillonPalette();
    // The disabled group is left out because it must not carry the accent, which a separate check
    // below covers.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(palette.color(group, QPalette::Highlight).rgba(), kQuillonAccent) << group;
        EXPECT_EQ(palette.color(group, QPalette::HighlightedText), QColor(Qt::white)) << group;
    }
    EXPECT_EQ(palette.color(QPalette::Link).rgba(), kQuillonDarkAccent);
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Highlight).rgba(), kQuillonAccent)
        << "a disabled selection stays grey";
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), kQuillonAccent);
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
}

// Make is called inside the test and not at registration, because a QWidget can only be created
// once the QApplication exists.
struct LookControlCase {
    const char* Name;
    std::function<QWidget*(QWidget*)> Make;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one inherited through QuillonLook.
class QuillonLookControls : public QuillonLook, public testing::WithParamInterface<LookControlCase> {};

// Fusion's blue lies near 210 degrees; the accent near 285.
TEST_P(QuillonLookControls, DrawInTheAccentAndNeverInFusionBlue)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(GetParam().Make(&window));
    window.resize(240, 120);
    window.show();
    const QImage image = window.grab().toImage();
    // The ranges leave room around 285 and 210 for shading and smoothed edges. They do not
    // overlap, so no pixel can count for both.
    EXPECT_GT(PixelsOfHue(image, 265, 305), 0) << "no accent drawn";
    EXPECT_EQ(PixelsOfHue(image, 195, 230), 0) << "Fusion blue drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Fusion, QuillonLookControls,
    testing::Values(LookControlCase{"DefaultButton",
                                [](QWidget* parent) -> QWidget* {
                                    auto* button = new QPushButton(QStringLiteral("Start Demo"), parent);
                                    // The frame under test belongs to the default button, so the
                                    // flag must be set before the window is grabbed.
                                    button->setDefault(true);
                                    return button;
                                }},
                    LookControlCase{"Slider",
                                [](QWidget* parent) -> QWidget* {
                                    auto* slider = new QSlider(Qt::Horizontal, parent);
                                    slider->setRange(0, 100);
                                    // At 60 of 100 the handle stands away from both ends, which
                                    // leaves a filled stretch of groove to look at.
                                    slider->setValue(60);
                                    return slider;
                                }},
                    LookControlCase{"Selection",
                                [](QWidget* parent) -> QWidget* {
                                    auto* list = new QListWidget(parent);
                                    list->addItems({QStringLiteral("Fence"), QStringLiteral("Gate")});
                                    // In the list's default single-selection mode the current row
                                    // is also selected, which gives a highlight to look for.
                                    list->setCurrentRow(0);
                                    return list;
                                }}),
    [](const testing::TestParamInfo<LookControlCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
