#pragma once

// The tab bar's icons: ten drawings in a 37-unit box (resources under ":/shell/tabicons/"), each in
// a normal (even index) and a selected (odd index) colour. The presentation mode draws the
// planning-board and resource-view drawings for its own buttons.
//
// Main thread only (the colours come from the style record).

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace quillon {

inline constexpr int kMainTabIconCount = 20;
inline constexpr double kMainTabIconBox = 37.0;
// The colour every icon has before SetMainTabIconColours (ARGB).
inline constexpr uint32_t kMainTabIconBaseColour = 0xFF767063;

// How one icon index is drawn.
struct TMainTabIconStyle {
  QPainterPath Path;  // in the 37-unit box
  bool Filled = false;
  double StrokeThickness = 0;
  QColor Colour;
};

// The drawing of the index in its colour (style record's ColorQZK_Front for an even index,
// ColorQZK_Pink for an odd one). Any index outside 0..19 gives the home icon.
TMainTabIconStyle MainTabIconStyle(int Index);
// The drawing alone, in the base colour: indexes 6 and 8 (presentation mode).
TMainTabIconStyle ZephraTabIconStyle();
TMainTabIconStyle LumioTabIconStyle();

// Paints the style scaled into Target (keeping the aspect ratio, centred), antialiased.
void PaintMainTabIcon(QPainter& Painter, const TMainTabIconStyle& Style, const QRectF& Target);

// A path control: a widget of 37 × 37 that paints one icon and lets mouse events through.
class TMainTabIcon final : public QWidget {
    Q_OBJECT

public:
    explicit TMainTabIcon(QWidget* Parent = nullptr);

    // Sets the drawing and the colours of the index.
    void SetMainTabIcon(int Index);
    // Sets only the colours of the index, keeping the drawing.
    void SetMainTabIconColours(int Index);
    // Shows the drawing in the base colour (presentation mode).
    void SetStyle(const TMainTabIconStyle& Style);

    int IconIndex() const { return index_; }
    QColor FillColour() const { return style_.Colour; }
    const TMainTabIconStyle& Style() const { return style_; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int index_ = -1;
    TMainTabIconStyle style_;
};

}  // namespace quillon
