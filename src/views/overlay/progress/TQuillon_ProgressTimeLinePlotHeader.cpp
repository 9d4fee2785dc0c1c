/*
 * Builds a fixed-height row of colour-keyed legend cells and icon buttons, and turns button clicks
 * into calls on a plot it does not own. The constructor does all the layout work through
 * AddLegendItem and AddIconButton, then connects each button to a lambda. Each lambda asks Plot()
 * for the target at the moment of the click, so a plot that has been destroyed turns the click
 * into a no-op. The widgets are parented to the header or to its legend strip, so Qt deletes them
 * with it.
 */
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlotHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "core/config/TQuillon_StyleConfig.h"
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlot.h"

namespace quillon {

// A null PlotThing is accepted: plotObject_ then stays null and the buttons do nothing.
// ThingObject() is called here, so PlotThing must already be fully constructed.
TQuillon_ProgressTimeLinePlotHeader::TQuillon_ProgressTimeLinePlotHeader(QWidget* parent,
                                                                         IQuillon_ProgressTimeLinePlotThing* PlotThing)
    : QWidget(parent), timeLinePlot_(PlotThing), plotObject_(PlotThing ? PlotThing->ThingObject() : nullptr) {
  setObjectName(QStringLiteral("PlotHeader"));
  setFixedHeight(16);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  lAtLeast = new QLabel(QStringLiteral("Estimate legend:"), this);
  lAtLeast->setObjectName(QStringLiteral("lAtLeast"));
  lAtLeast->setFixedWidth(90);
  QFont font = lAtLeast->font();
  font.setPixelSize(11);
  lAtLeast->setFont(font);
  layout->addWidget(lAtLeast);

  auto* legend = new QWidget(this);
  legend->setObjectName(QStringLiteral("EstimateLegend"));
  legend->setFixedWidth(150);
  // The white fill matters because the cells are translucent: their colours blend with this
  // background and would look different over another one.
  legend->setAutoFillBackground(true);
  QPalette white = legend->palette();
  white.setColor(QPalette::Window, Qt::white);
  legend->setPalette(white);
  // This layout must exist before the first AddLegendItem call, which adds its cell through
  // Host->layout().
  auto* legendLayout = new QHBoxLayout(legend);
  legendLayout->setContentsMargins(0, 0, 0, 0);
  legendLayout->setSpacing(0);
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  // The AND leaves red, green and blue alone and masks only the top alpha byte: an opaque FF
  // becomes 80, about half opacity. The four orange masks then fade from B2 (70 %) to 26 (15 %).
  // The cell widths, 50 + 4 x 25, add up to the legend's fixed 150, so change them together.
  AddLegendItem(legend, QStringLiteral("At least"), 50, style.ColorQZK_Green & 0x80FFFFFF);
  AddLegendItem(legend, QStringLiteral("P25"), 25, style.ColorQZK_Orange & 0xB2FFFFFF);
  AddLegendItem(legend, QStringLiteral("P50"), 25, style.ColorQZK_Orange & 0x99FFFFFF);
  AddLegendItem(legend, QStringLiteral("P70"), 25, style.ColorQZK_Orange & 0x66FFFFFF);
  AddLegendItem(legend, QStringLiteral("P90"), 25, style.ColorQZK_Orange & 0x26FFFFFF);
  layout->addWidget(legend);
  layout->addStretch(1);

  // The three axis buttons, then the camera on their right.
  auto* start = AddIconButton("iPanToStart", "pan-start.svg", QStringLiteral("Pan to first update"));
  auto* reset = AddIconButton("iZoomDefault", "zoom-reset.svg", QStringLiteral("Reset zoom and pan"));
  auto* pastEnd = AddIconButton("iPanToEnd", "pan-end.svg", QStringLiteral("Pan to last update"));
  auto* copy = AddIconButton("iCopyImage", "copy-image.svg", QStringLiteral("Copy image to clippboard"));
  layout->addWidget(start);
  layout->addSpacing(2);
  layout->addWidget(reset);
  layout->addSpacing(2);
  layout->addWidget(pastEnd);
  layout->addSpacing(16);
  layout->addWidget(copy);
  layout->addSpacing(16);
  connect(copy, &QToolButton::clicked, this, [this] {
    if (auto* plot = Plot()) plot->CopyImageToClippboard(this);
  });
  connect(start, &QToolButton::clicked, this, [this] {
    if (auto* plot = Plot()) plot->PanToStart(this);
  });
  connect(reset, &QToolButton::clicked, this, [this] {
    if (auto* plot = Plot()) plot->ZoomDefault(this);
  });
  connect(pastEnd, &QToolButton::clicked, this, [this] {
    if (auto* plot = Plot()) plot->PanToEnd(this);
  });
}

// The QPointer becomes null when the plot object is destroyed, while the raw interface pointer
// would dangle. Call the plot only through this check, never through timeLinePlot_ directly.
IQuillon_ProgressTimeLinePlotThing* TQuillon_ProgressTimeLinePlotHeader::Plot() const {
  return plotObject_ ? timeLinePlot_ : nullptr;
}

QToolButton* TQuillon_ProgressTimeLinePlotHeader::AddIconButton(const char* Name, const char* Icon,
                                                                 const QString& Hint) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(Name));
  button->setIcon(QIcon(QStringLiteral(":/views/overlay/progress/") + QString::fromLatin1(Icon)));
  button->setIconSize(QSize(14, 14));
  button->setAutoRaise(true);
  button->setFixedSize(16, 16);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  return button;
}

// Colour is ARGB and its alpha counts. The text also becomes part of the object name, so changing
// a label changes the name by which the cell can be found.
void TQuillon_ProgressTimeLinePlotHeader::AddLegendItem(QWidget* Host, const QString& Text, int Width,
                                                        uint32_t Colour) {
  auto* cell = new QLabel(Text, Host);
  cell->setObjectName(QStringLiteral("Legend") + Text);
  cell->setFixedWidth(Width);
  cell->setAlignment(Qt::AlignCenter);
  cell->setAutoFillBackground(true);
  QPalette palette = cell->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(Colour));
  cell->setPalette(palette);
  QFont font = cell->font();
  font.setPixelSize(10);
  cell->setFont(font);
  Host->layout()->addWidget(cell);
}

}  // namespace quillon
