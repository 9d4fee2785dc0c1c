/*
 * Turns an icon index into a path, pen and colour and paints it. Two neighbouring indexes share
 * one drawing: Index / 2 picks it, and the odd index of the pair stands for the selected colour. A
 * lookup goes from MainTabIconStyle through DrawingStyle to DrawingPath, which loads the resources
 * on first use and keeps them. TMainTabIcon holds one such style and hands it to PaintMainTabIcon
 * at each repaint.
 */
#include "shell/MainTabSVGIcons.h"

#include <QFile>
#include <QPainter>
#include <QPen>

#include <array>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

struct TDrawing {
  const char* File;
  bool Filled;
  double StrokeThickness;
};

// One drawing per pair of indexes.
constexpr std::array<TDrawing, kMainTabIconCount / 2> kDrawings{{
    {"house", false, 1.8},
    {"clock", true, 0.2},
    {"calendar", true, 0.2},
    {"board", true, 0.2},
    {"resources", true, 0.3},
    {"priority", true, 0.2},
    {"reports", true, 0.2},
    {"gear", false, 1.8},
    {"stopwatch", true, 0.1},
    {"scenario", false, 3.0},
}};

const QPainterPath& DrawingPath(int Pair)
{
    // All drawings are loaded together on the first call and kept for the rest of the program, so
    // the returned reference stays valid. A resource that can't be opened leaves an empty path,
    // which PaintMainTabIcon skips.
    static const std::array<QPainterPath, kDrawings.size()> paths = [] {
        std::array<QPainterPath, kDrawings.size()> loaded;
        for (size_t i = 0; i < kDrawings.size(); ++i) {
            QFile file(QStringLiteral(":/shell/tabicons/%1.path").arg(QLatin1String(kDrawings[i].File)));
            if (file.open(QIODevice::ReadOnly))
                loaded[i] = SvgPathToPainterPath(QString::fromUtf8(file.readAll()));
            loaded[i].setFillRule(Qt::OddEvenFill);
        }
        return loaded;
    }();
    return paths[Pair];
}

QColor FromArgb(uint32_t Argb)
{
    return QColor::fromRgba(Argb);
}

TMainTabIconStyle DrawingStyle(int Index)
{
    if (Index < 0 || Index >= kMainTabIconCount)
        Index = 0;
    const int pair = Index / 2;
    return {DrawingPath(pair), kDrawings[pair].Filled, kDrawings[pair].StrokeThickness,
            FromArgb(kMainTabIconBaseColour)};
}

}  // namespace

TMainTabIconStyle MainTabIconStyle(int Index)
{
    TMainTabIconStyle style = DrawingStyle(Index);
    TQuillon_StyleConfig& config = GlobalStyleConfig();
    config.CheckInit();
    // The range is tested again because DrawingStyle has already turned a bad index into 0: index
    // 21 gives the house in the front colour, while 17 gives the stopwatch in pink.
    const bool selected = Index >= 0 && Index < kMainTabIconCount && Index % 2 == 1;
    style.Colour = FromArgb(selected ? config.ColorQZK_Pink : config.ColorQZK_Front);
    return style;
}

TMainTabIconStyle ZephraTabIconStyle()
{
    return DrawingStyle(6);
}

TMainTabIconStyle LumioTabIconStyle()
{
    return DrawingStyle(8);
}

void PaintMainTabIcon(QPainter& Painter, const TMainTabIconStyle& Style, const QRectF& Target)
{
    if (Style.Path.isEmpty() || Target.isEmpty())
        return;
    // The smaller side decides: a 74 x 50 target gives 50 / 37, about 1.35. The pen width grows by
    // the same factor as the path.
    const double scale = std::min(Target.width(), Target.height()) / kMainTabIconBox;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.translate(Target.center().x() - kMainTabIconBox * scale / 2,
                      Target.center().y() - kMainTabIconBox * scale / 2);
    Painter.scale(scale, scale);
    QPen pen(Style.Colour, Style.StrokeThickness);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Style.Filled ? Qt::FlatCap : Qt::RoundCap);
    Painter.setPen(Style.StrokeThickness > 0 ? pen : QPen(Qt::NoPen));
    Painter.setBrush(Style.Filled ? QBrush(Style.Colour) : QBrush(Qt::NoBrush));
    Painter.drawPath(Style.Path);
    Painter.restore();
}

TMainTabIcon::TMainTabIcon(QWidget* Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(int(kMainTabIconBox), int(kMainTabIconBox));
}

void TMainTabIcon::SetMainTabIcon(int Index)
{
    style_ = DrawingStyle(Index);
    SetMainTabIconColours(Index);
}

void TMainTabIcon::SetMainTabIconColours(int Index)
{
    // The index follows the colours, so after this call IconIndex can belong to another drawing
    // than the one shown.
    index_ = Index;
    style_.Colour = MainTabIconStyle(Index).Colour;
    update();
}

void TMainTabIcon::SetStyle(const TMainTabIconStyle& Style)
{
    style_ = Style;
    update();
}

void TMainTabIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintMainTabIcon(painter, style_, rect());
}

}  // namespace quillon
