/*
 * Draws one data table as a pie, bar, horizontal bar or cost distribution chart with Qt Charts,
 * under a toolbar that changes how it looks. The Make methods store the names, values, colours and
 * drawing options in fields, and Rebuild creates a complete new QChart from those fields. The
 * toolbar steps change an option field, call Rebuild and mostly announce the new state in a line
 * of text that fades out over the chart. The stored table also feeds the text copied to the
 * clipboard and the copy of the frame that opens in a window of its own. State belongs in the
 * fields, because a change made directly to the chart is lost at the next Rebuild.
 */
#include "widgets/charts/TQuillonDataChartFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QHorizontalPercentBarSeries>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QPercentBarSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/TQuillon_IconToolBar.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

namespace {

// The most category labels an axis names; with more categories every step-th is named.
constexpr qsizetype kMaxCategoryLabels = 16;

// Palette indexes start at 1. This one follows the 15 built-in lists and stands for the colours
// computed in PaletteColours; StepPalette wraps to 1 after it.
constexpr int kOwnPalette = 16;
constexpr int kMarkStyleCount = 8;
// Pixels of plot area width below which a newly made pie drops its slice labels.
constexpr int kPieMarksMinWidth = 20;
// Share of the reference window's or screen's width and height that a separate chart window takes.
constexpr double kWindowShare = 0.9;

// Looked up with the palette index minus 1. The leading colon is there because StepPalette appends
// the name to a number, giving "Use Palette 3: Pastels Palette".
const std::array<const char*, 16> kPaletteNames{
    ": Excel Palette",   ": Victorian Palette", ": Pastels Palette",      ": Solid Palette",
    ": Classic Palette", ": Web Palette",       ": Modern Palette",       ": Rainbow Palette",
    ": WindowsXP Palette", ": MacOS Palette",   ": WindowsVista Palette", ": GrayScale Palette",
    ": Opera Palette",   ": Warm Palette",      ": Cool Palette",         ": TheQuillon Palette"};

// The built-in palettes 1..15 (authored colour lists under the names the palette tool shows).
const std::array<std::vector<uint32_t>, 15> kPalettes{{
    {0xFF9999FF, 0xFF993366, 0xFFFFFFCC, 0xFFCCFFFF, 0xFF660066, 0xFFFF8080, 0xFF0066CC, 0xFFCCCCFF},
    {0xFFA05A2C, 0xFF8C7853, 0xFF5F3F2E, 0xFFC9A66B, 0xFF6B8E23, 0xFF8B0000, 0xFF2F4F4F, 0xFFDAA520},
    {0xFFFFD1DC, 0xFFB5EAD7, 0xFFC7CEEA, 0xFFFFDAC1, 0xFFE2F0CB, 0xFFFFB7B2, 0xFFB5D8EB, 0xFFF3E5AB},
    {0xFF0000FF, 0xFFFF0000, 0xFF00A000, 0xFFFFC000, 0xFF800080, 0xFF00C0C0, 0xFF808000, 0xFF000000},
    {0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFF800000, 0xFF008000},
    {0xFF336699, 0xFF99CC00, 0xFFFF9900, 0xFF993399, 0xFF009999, 0xFFCC3333, 0xFF666666, 0xFFFFCC00},
    {0xFF4F81BD, 0xFFC0504D, 0xFF9BBB59, 0xFF8064A2, 0xFF4BACC6, 0xFFF79646, 0xFF2C4D75, 0xFF772C2A},
    {0xFFE6194B, 0xFFF58231, 0xFFFFE119, 0xFF3CB44B, 0xFF4363D8, 0xFF911EB4, 0xFFF032E6, 0xFF42D4F4},
    {0xFF245EDC, 0xFF3A9E3A, 0xFFE8A33D, 0xFFC0392B, 0xFF7F8C8D, 0xFF16A085, 0xFF8E44AD, 0xFFD35400},
    {0xFF6EA3D8, 0xFFA3D86E, 0xFFD8A36E, 0xFFD86EA3, 0xFF6ED8D8, 0xFFA36ED8, 0xFFD8D86E, 0xFF8C8C8C},
    {0xFF1F77B4, 0xFF2CA02C, 0xFFFF7F0E, 0xFFD62728, 0xFF9467BD, 0xFF8C564B, 0xFFE377C2, 0xFF17BECF},
    {0xFF202020, 0xFF404040, 0xFF606060, 0xFF808080, 0xFFA0A0A0, 0xFFC0C0C0, 0xFFD8D8D8, 0xFFEEEEEE},
    {0xFFFF1B2D, 0xFFFF8C00, 0xFFFFD700, 0xFF7CFC00, 0xFF00CED1, 0xFF1E90FF, 0xFF9932CC, 0xFFFF69B4},
    {0xFFB22222, 0xFFFF4500, 0xFFFF8C00, 0xFFFFA500, 0xFFFFD700, 0xFFCD5C5C, 0xFFE9967A, 0xFFDC143C},
    {0xFF000080, 0xFF0000CD, 0xFF4169E1, 0xFF1E90FF, 0xFF00BFFF, 0xFF87CEEB, 0xFF20B2AA, 0xFF5F9EA0},
}};

// Indexed by markStyle_, so the order has to match the cases in MarkText; otherwise the message
// names another style than the one drawn.
const std::array<const char*, kMarkStyleCount> kMarkInfo{
    "Marks: Show Value",         "Marks: Show Percent",  "Marks: Show Name",          "Marks: Show Name and Percent",
    "Marks: Show Name and Value", "Marks: Show Legend", "Marks: Show Percent Total", "Marks: Show Name Percent Total"};

// "0 h" -> ("", " h"); "$ 0" -> ("$ ", ""); "" -> ("", "").
std::pair<QString, QString> SplitFormat(const QString& Format)
{
  // The first zero marks where the number goes. A format without any zero gives no prefix and no
  // suffix, whatever other text it holds.
  const qsizetype zero = Format.indexOf(QLatin1Char('0'));
  if (zero < 0) return {QString(), QString()};
  qsizetype end = zero;
  // Skips the whole number pattern, not just its first digit: "0.00 h" leaves " h" as the suffix.
  while (end < Format.size() && (Format[end] == QLatin1Char('0') || Format[end] == QLatin1Char('#') ||
                                 Format[end] == QLatin1Char('.') || Format[end] == QLatin1Char(',')))
    ++end;
  return {Format.left(zero), Format.mid(end)};
}

// The labels of QValueAxis take a printf-style format, in which a lone percent sign would start a
// conversion. The suffix of "0 %" therefore becomes " %%" and is shown as " %".
QString EscapePrintf(QString Text) { return Text.replace(QLatin1Char('%'), QStringLiteral("%%")); }

}  // namespace

// Builds the widgets once. Title, toolbar, divider and chart view sit in the layout; the info text
// and the flash rectangle are left out of it, so they can lie over the chart, and their geometry
// has to be set by hand.
TQuillonDataChartFrame::TQuillonDataChartFrame(QWidget* Owner) : QWidget(Owner)
{
  setObjectName(QStringLiteral("QuillonDataChartFrame"));
  setMinimumSize(240, 200);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);

  topLayout_ = new QWidget(this);
  topLayout_->setObjectName(QStringLiteral("TopLayout"));
  auto* top = new QVBoxLayout(topLayout_);
  top->setContentsMargins(10, 4, 2, 2);
  top->setSpacing(2);
  lTitle = new QLabel(topLayout_);
  lTitle->setObjectName(QStringLiteral("lTitle"));
  lTitle->setTextFormat(Qt::PlainText);  // an ampersand is shown as it is
  QFont titleFont = lTitle->font();
  titleFont.setPointSizeF(14);
  lTitle->setFont(titleFont);
  top->addWidget(lTitle);
  toolBar_ = new TQuillon_IconToolBar(topLayout_);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->SetImageList(QStringLiteral("Report10p"));
  toolBar_->SetFill(Qt::white);
  toolBar_->SetRightPadding(3);
  toolBar_->setFixedHeight(16);
  auto* toolRow = new QHBoxLayout();
  toolRow->setContentsMargins(0, 0, 0, 0);
  subTitleLabel_ = new QLabel(topLayout_);
  subTitleLabel_->setObjectName(QStringLiteral("lSubTitle"));
  subTitleLabel_->setTextFormat(Qt::PlainText);
  subTitleLabel_->setWordWrap(true);
  subTitleLabel_->setContentsMargins(16, 0, 4, 0);
  // Stays hidden while the frame is embedded; OpenInWindow fills and shows it.
  subTitleLabel_->hide();
  toolRow->addWidget(subTitleLabel_, 1);
  toolRow->addWidget(toolBar_, 0);
  top->addLayout(toolRow);
  layout->addWidget(topLayout_);

  auto* divider = new QWidget(this);
  divider->setObjectName(QStringLiteral("DividerLine"));
  divider->setFixedHeight(2);
  divider->setAutoFillBackground(true);
  QPalette dividerPalette = divider->palette();
  dividerPalette.setColor(QPalette::Window, QColor::fromRgba(style.ColorQZK_Green));
  divider->setPalette(dividerPalette);
  layout->addWidget(divider);

  // The empty chart is a placeholder until the first Rebuild replaces it, so Chart() has something
  // to return from the start.
  chartView_ = new QChartView(new QChart(), this);
  chartView_->setObjectName(QStringLiteral("Chart"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  chartView_->setMinimumSize(200, 150);
  chartView_->chart()->setBackgroundBrush(Qt::white);
  chartView_->chart()->setAnimationOptions(QChart::NoAnimation);
  // QChartView is a scroll area and paints on its viewport, so the paint events that eventFilter
  // waits for arrive there and not at the view itself.
  chartView_->viewport()->installEventFilter(this);
  layout->addWidget(chartView_, 1);

  lInfoText_ = new QLabel(this);
  lInfoText_->setObjectName(QStringLiteral("lInfoText"));
  lInfoText_->setTextFormat(Qt::PlainText);
  lInfoText_->setAlignment(Qt::AlignCenter);
  // Without this the text would take the mouse from the bars and slices beneath it, and their
  // hover signals would stop.
  lInfoText_->setAttribute(Qt::WA_TransparentForMouseEvents);
  lInfoText_->setStyleSheet(QStringLiteral("background: transparent;"));
  QFont infoFont = lInfoText_->font();
  infoFont.setPointSizeF(14);
  lInfoText_->setFont(infoFont);
  lInfoText_->hide();
  infoTextAni_ = new QVariantAnimation(lInfoText_);
  infoTextAni_->setDuration(1000);
  infoTextAni_->setStartValue(1.0);
  infoTextAni_->setEndValue(0.0);
  // The animated value is the text's opacity, and this handler alone shows the label: it is
  // visible above 0.01 and hidden again when the fade ends. ShowInfoText only starts the
  // animation.
  connect(infoTextAni_, &QVariantAnimation::valueChanged, lInfoText_, [this](const QVariant& Value) {
    const double opacity = Value.toDouble();
    QPalette infoPalette = lInfoText_->palette();
    QColor text = QColor::fromRgba(GlobalStyleConfig().ColorQZK_Text);
    text.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    infoPalette.setColor(QPalette::WindowText, text);
    lInfoText_->setPalette(infoPalette);
    lInfoText_->setVisible(opacity > 0.01);
  });

  // A white sheet over the chart that fades within 200 ms, as a sign that something was copied. It
  // ignores the mouse, like the info text.
  flashRectangle_ = new QWidget(this);
  flashRectangle_->setObjectName(QStringLiteral("FlashRectangle"));
  flashRectangle_->setAttribute(Qt::WA_TransparentForMouseEvents);
  flashRectangle_->hide();
  blinkAni_ = new QVariantAnimation(flashRectangle_);
  blinkAni_->setDuration(200);
  blinkAni_->setStartValue(1.0);
  blinkAni_->setEndValue(0.0);
  connect(blinkAni_, &QVariantAnimation::valueChanged, flashRectangle_, [this](const QVariant& Value) {
    const double opacity = Value.toDouble();
    // The style sheet gets alpha as a whole number from 0 to 255, so an opacity of 0.5 becomes
    // 127.
    flashRectangle_->setStyleSheet(QStringLiteral("background: rgba(255,255,255,%1);").arg(int(opacity * 255)));
    flashRectangle_->setVisible(opacity > 0.01);
  });
}

TQuillonDataChartFrame::~TQuillonDataChartFrame() = default;

// The pointer is good only until the next Rebuild, which deletes the chart; fetch it again instead
// of keeping it.
QChart* TQuillonDataChartFrame::Chart() const { return chartView_->chart(); }

// Takes the 1-based palette index and returns an empty string for anything outside 1 to 16.
QString TQuillonDataChartFrame::PaletteName(int Index)
{
  if (Index < 1 || Index > 16) return {};
  return QString::fromLatin1(kPaletteNames[static_cast<size_t>(Index - 1)]);
}

QString TQuillonDataChartFrame::InfoText() const { return infoText_; }

// The common path of the four public Make methods. It replaces the data and resets stacking,
// marks, legend visibility and tools to the defaults of the kind. Palette, label angle, legend
// side and the 3D switch are not touched, so they carry over from the previous chart.
void TQuillonDataChartFrame::Make(TQuillonDataChartKind Kind, const QStringList& ColumnNames,
                                  const QStringList& RowNames, const TValues& Values, const QString& Title,
                                  const QString& ValueFormat, const std::vector<uint32_t>& Colors)
{
  kind_ = Kind;
  columnNames_ = ColumnNames;
  rowNames_ = RowNames;
  values_ = Values;
  title_ = Title;
  valueFormat_ = ValueFormat;
  colors_ = Colors;
  multiBar_ = TQuillonChartMultiBar::Stacked;
  // Style 4 is name and value, for example "Design 12 h" with the format "0 h".
  markStyle_ = 4;
  if (Kind == TQuillonDataChartKind::Pie) {
    marksVisible_ = true;
    legendVisible_ = false;
    activeToolSet_ = Quillon_DataChartFrameToolSet()
                         .set(size_t(DCFTT_NEWWIN)).set(size_t(DCFTT_CPYIMAGE)).set(size_t(DCFTT_CPYTEXT))
                         .set(size_t(DCFTT_3D)).set(size_t(DCFTT_LEGEND)).set(size_t(DCFTT_MARK));
    // The first drawing hides the marks when the circle came out too small for them.
    AfterDrawCallback = [this] {
      auto* chart = Chart();
      if (chart->plotArea().width() < kPieMarksMinWidth && marksVisible_) {
        pieMarksSuppressed_ = true;
        marksVisible_ = false;
        // Deferred to the event loop, so the chart is not replaced while this callback is still
        // running.
        QTimer::singleShot(0, this, [this] { Rebuild(); });
      }
      // Makes the check run once per pie. The assignment destroys the closure that is being
      // executed, so it has to stay the last statement and nothing captured may be used after it.
      AfterDrawCallback = nullptr;
    };
  } else {
    marksVisible_ = false;
    // Two rows are drawn without a legend, three or more with one; the legend tool can still
    // switch it on.
    legendVisible_ = RowNames.size() > 2;
    activeToolSet_.reset();
    activeToolSet_.set(size_t(DCFTT_CPYIMAGE)).set(size_t(DCFTT_CPYTEXT)).set(size_t(DCFTT_LEGEND));
    // A distribution chart gets neither the window tool nor the 3D tool, and the two lines below
    // give it no stacking tool, so it keeps the stacked layout set above.
    if (Kind != TQuillonDataChartKind::HorizBarDistribution) activeToolSet_.set(size_t(DCFTT_NEWWIN)).set(size_t(DCFTT_3D));
    if (Kind == TQuillonDataChartKind::Bar) activeToolSet_.set(size_t(DCFTT_BAR));
    if (Kind == TQuillonDataChartKind::HorizBar) activeToolSet_.set(size_t(DCFTT_HORIZBAR));
  }
  // Colours passed by the caller win over the palette in Rebuild, so stepping through palettes is
  // offered only when there are none.
  if (Colors.empty()) activeToolSet_.set(size_t(DCFTT_PALETTE));
  Rebuild();
  AddToolSet(activeToolSet_);
}

// A pie has no row names and uses only the first row of Values, one value per column name. The
// colours apply to slices, not to rows.
void TQuillonDataChartFrame::MakePieChart(const QStringList& ColumnNames, const TValues& Values, const QString& Title,
                                          const QString& ValueFormat, const std::vector<uint32_t>& SliceColors)
{
  Make(TQuillonDataChartKind::Pie, ColumnNames, {}, Values, Title, ValueFormat, SliceColors);
}

// Values holds one inner vector per row name, with one value per column name. Each row becomes a
// bar set with its own colour, and the columns are the categories along the bottom.
void TQuillonDataChartFrame::MakeBarChart(const QStringList& ColumnNames, const QStringList& RowNames,
                                          const TValues& Values, const QString& Title, const QString& ValueFormat,
                                          const std::vector<uint32_t>& RowColors)
{
  Make(TQuillonDataChartKind::Bar, ColumnNames, RowNames, Values, Title, ValueFormat, RowColors);
}

void TQuillonDataChartFrame::MakeHorizBarChart(const QStringList& ColumnNames, const QStringList& RowNames,
                                               const TValues& Values, const QString& Title, const QString& ValueFormat,
                                               const std::vector<uint32_t>& RowColors)
{
  Make(TQuillonDataChartKind::HorizBar, ColumnNames, RowNames, Values, Title, ValueFormat, RowColors);
}

// Same data layout as the other bar charts, but Rebuild draws the bars without gaps, outlines them
// and gives both axes a title.
void TQuillonDataChartFrame::MakeHorizBarDitrChart(const QStringList& ColumnNames, const QStringList& RowNames,
                                                   const TValues& Values, const QString& Title,
                                                   const QString& ValueFormat, const std::vector<uint32_t>& RowColors)
{
  Make(TQuillonDataChartKind::HorizBarDistribution, ColumnNames, RowNames, Values, Title, ValueFormat, RowColors);
}

// Can be called before or after Make, which leaves the angle alone. The label angle tool continues
// from here, so its next step is 45 degrees.
void TQuillonDataChartFrame::TiltXAxisLabels()
{
  labelAngle_ = 30;
  Rebuild();
}

// Indexes 1 to 15 return a fixed list of eight colours; any other index, 16 included, returns 64
// computed ones. The result is never empty, which Rebuild needs because it takes an index modulo
// the size.
std::vector<uint32_t> TQuillonDataChartFrame::PaletteColours() const
{
  if (paletteIndex_ >= 1 && paletteIndex_ <= 15) return kPalettes[static_cast<size_t>(paletteIndex_ - 1)];
  std::vector<uint32_t> own;
  own.reserve(64);
  // The third argument shrinks as the index grows, from 0.5 at index 0 to about 0.03 at index 63.
  for (int i = 0; i < 64; ++i) own.push_back(ColorFromIndex(i, 4.21, 2.0 / (i + 4), 1.0));
  return own;
}

// Takes only the text around the number from the format and always rounds to a whole number
// without group separators: 12500.4 with "$ 0" gives "$ 12500".
QString TQuillonDataChartFrame::FormatValue(double Value) const
{
  const auto [prefix, suffix] = SplitFormat(valueFormat_);
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return prefix + locale.toString(Value, 'f', 0) + suffix;
}

// Builds the label of one pie slice; bar labels come from the series' own format instead. Value 30
// with a series total of 120 gives "25 %". Rebuild passes the same sum for both totals, so the two
// kinds of percentage agree for a pie. A total of zero gives 0 % instead of a division by zero.
QString TQuillonDataChartFrame::MarkText(const QString& Name, double Value, double Total, double SeriesTotal) const
{
  const double percent = SeriesTotal != 0 ? Value / SeriesTotal * 100.0 : 0.0;
  const double percentTotal = Total != 0 ? Value / Total * 100.0 : 0.0;
  const QString percentText = QLocale().toString(percent, 'f', 0) + QStringLiteral(" %");
  const QString percentTotalText = QLocale().toString(percentTotal, 'f', 0) + QStringLiteral(" %");
  switch (markStyle_) {
    case 0: return FormatValue(Value);
    case 1: return percentText;
    case 2: return Name;
    case 3: return Name + QLatin1Char(' ') + percentText;
    case 4: return Name + QLatin1Char(' ') + FormatValue(Value);
    case 5: return Name;
    case 6: return percentTotalText;
    default: return Name + QLatin1Char(' ') + percentTotalText;
  }
}

// Creates the chart from the stored fields and then swaps it in. It must not be called directly
// from a hover handler, because it deletes the slice or bar set that is sending the signal.
void TQuillonDataChartFrame::Rebuild()
{
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  auto* chart = new QChart();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundBrush(Qt::white);
  chart->setTitle(title_);
  chart->setTitleBrush(QColor::fromRgba(style.ColorQZK_Text));
  // The 3D option is drawn as a drop shadow.
  chart->setDropShadowEnabled(view3D_);
  const std::vector<uint32_t> palette = PaletteColours();
  // The caller's colours come first, and any index beyond them falls back to the palette. The
  // index is not restarted: with two own colours the third item takes the third palette entry.
  // Past the end the palette repeats.
  const auto colourOf = [&](size_t Index) {
    if (Index < colors_.size()) return QColor::fromRgba(colors_[Index]);
    return QColor::fromRgba(palette[Index % palette.size()]);
  };
  const auto [prefix, suffix] = SplitFormat(valueFormat_);

  if (kind_ == TQuillonDataChartKind::Pie) {
    auto* series = new QPieSeries();
    const std::vector<float> empty;
    const std::vector<float>& row = values_.empty() ? empty : values_.front();
    double total = 0;
    for (const float v : row) total += v;
    for (qsizetype i = 0; i < columnNames_.size(); ++i) {
      // A row shorter than the column list is filled with zeros, so every column still gets its
      // slice.
      const double value = static_cast<size_t>(i) < row.size() ? row[static_cast<size_t>(i)] : 0.0;
      auto* slice = series->append(columnNames_[i], value);
      slice->setColor(colourOf(static_cast<size_t>(i)));
      slice->setLabel(MarkText(columnNames_[i], value, total, total));
      slice->setLabelVisible(marksVisible_);
      connect(slice, &QPieSlice::hovered, this, [this, slice](bool State) {
        if (!State) return;
        // Reads the name from the property set below, because the slice's label may hold a value
        // or percentage instead, depending on the mark style. The number is rounded to two
        // decimals, so 12.3456 shows as 12.35.
        ShowInfoText(slice->property("Name").toString() + QStringLiteral(": ") +
                     QLocale().toString(std::round(slice->value() * 100.0) * 0.01, 'g', 7));
      });
      slice->setProperty("Name", columnNames_[i]);
    }
    chart->addSeries(series);
  } else if (kind_ != TQuillonDataChartKind::None) {
    // Pie and None are already excluded here, so everything except Bar lies horizontally.
    const bool horizontal = kind_ != TQuillonDataChartKind::Bar;
    QAbstractBarSeries* series = nullptr;
    switch (multiBar_) {
      case TQuillonChartMultiBar::Stacked:
        series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries())
                            : new QStackedBarSeries();
        break;
      case TQuillonChartMultiBar::Stacked100:
        series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries())
                            : new QPercentBarSeries();
        break;
      // Side and SideAll both end up here and are drawn alike, with the rows next to each other.
      default:
        series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries()) : new QBarSeries();
        break;
    }
    // A width of 1.0 fills the whole category, so neighbouring bars touch.
    if (kind_ == TQuillonDataChartKind::HorizBarDistribution) series->setBarWidth(1.0);
    // Only rows that have both a name and values are drawn: three names with two value rows give
    // two bar sets.
    const auto rows = std::min<qsizetype>(rowNames_.size(), static_cast<qsizetype>(values_.size()));
    for (qsizetype r = 0; r < rows; ++r) {
      auto* set = new QBarSet(rowNames_[r]);
      const auto& row = values_[static_cast<size_t>(r)];
      const auto valueAt = [&row](qsizetype c) {
        return static_cast<size_t>(c) < row.size() ? static_cast<double>(row[static_cast<size_t>(c)]) : 0.0;
      };
      // A vertical category axis counts upwards from the bottom. Appending the columns in reverse
      // puts the first one at the top: A, B, C are stored as C, B, A. The labels and the hover
      // text have to follow the same reversal.
      if (horizontal) {
        for (qsizetype c = columnNames_.size() - 1; c >= 0; --c) *set << valueAt(c);
      } else {
        for (qsizetype c = 0; c < columnNames_.size(); ++c) *set << valueAt(c);
      }
      const QColor colour = colourOf(static_cast<size_t>(r));
      set->setColor(colour);
      if (kind_ == TQuillonDataChartKind::HorizBarDistribution) set->setBorderColor(colour.darker(227));
      connect(set, &QBarSet::hovered, this, [this, set, horizontal](bool State, int Index) {
        if (!State || Index < 0) return;
        // Undoes the reversal above: with five columns, bar index 0 belongs to column 4.
        const qsizetype column = horizontal ? columnNames_.size() - 1 - Index : Index;
        const QString label = column >= 0 && column < columnNames_.size() ? columnNames_[column] : QString();
        ShowInfoText(set->label() + QStringLiteral(", ") + label + QStringLiteral(": ") +
                     QLocale().toString(std::round(set->at(Index) * 100.0) * 0.01, 'g', 7));
      });
      series->append(set);
    }
    series->setLabelsVisible(marksVisible_);
    series->setLabelsFormat(EscapePrintf(prefix) + QStringLiteral("@value") + EscapePrintf(suffix));
    chart->addSeries(series);

    QStringList labels;
    // Has to run in the same order as the values in the bar sets, or bars would carry the names of
    // other columns.
    if (horizontal) {
      for (qsizetype c = columnNames_.size() - 1; c >= 0; --c) labels << columnNames_[c];
    } else {
      labels = columnNames_;
    }
    // Many categories (the 49 confidence levels of a cost distribution) leave each too little room
    // for its label, and the axis would elide every one of them: only every step-th is named then,
    // on an axis that places the bars by their index.
    QAbstractAxis* categories = nullptr;
    // Division rounded up: 16 labels give step 1, 17 give 2, and 49 give 4, which names positions
    // 0, 4 and so on up to 48, 13 labels in all. No labels give 0 and take the plain axis below.
    const qsizetype step = (labels.size() + kMaxCategoryLabels - 1) / kMaxCategoryLabels;
    if (step > 1) {
      auto* sparse = new QCategoryAxis();
      sparse->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
      // Each bar is centred on its index, so half a unit is added at both ends to keep the first
      // and last bars from being cut.
      sparse->setRange(-0.5, static_cast<double>(labels.size()) - 0.5);
      for (qsizetype c = 0; c < labels.size(); c += step) sparse->append(labels[c], static_cast<double>(c));
      sparse->setGridLineVisible(false);
      categories = sparse;
    } else {
      auto* all = new QBarCategoryAxis();
      all->append(labels);
      categories = all;
    }
    auto* values = new QValueAxis();
    // Whole numbers between the prefix and suffix of the value format: "$ 0" becomes "$ %.0f".
    values->setLabelFormat(EscapePrintf(prefix) + QStringLiteral("%.0f") + EscapePrintf(suffix));
    if (kind_ == TQuillonDataChartKind::HorizBarDistribution) {
      categories->setTitleText(QStringLiteral("Confidence level"));
      values->setTitleText(QStringLiteral("Estimated cost for work"));
    }
    // Qt attaches an axis to a series only when both already belong to the chart, so addSeries and
    // addAxis have to come before attachAxis. The chart owns them from then on.
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    // The bottom axis carries the label angle.
    QAbstractAxis* bottom = horizontal ? static_cast<QAbstractAxis*>(values) : categories;
    // Negative because Qt turns labels clockwise for positive angles; a stored 30 tilts the text
    // so that it rises to the right.
    bottom->setLabelsAngle(-labelAngle_);
  }
  chart->legend()->setVisible(legendVisible_);
  chart->legend()->setAlignment(legendAlign_ == TQuillonChartLegendAlign::Right ? Qt::AlignRight : Qt::AlignTop);
  // setChart does not delete the chart it replaces but hands it back to the caller, so the old one
  // is kept here and deleted after the swap. Its series, axes and hover connections go with it.
  QChart* old = chartView_->chart();
  chartView_->setChart(chart);
  delete old;
}

// Replaces the whole toolbar with the tools in ToolSet, in the order of the lines below. It does
// not store the set; callers that want to keep it change activeToolSet_ themselves.
void TQuillonDataChartFrame::AddToolSet(Quillon_DataChartFrameToolSet ToolSet)
{
  toolBar_->ClearTools();
  const auto add = [this](int Image, const QString& Hint, std::function<void()> Step) {
    toolBar_->AddTool(Image, Hint, Qt::AlignRight, [Step = std::move(Step)](int) { Step(); }, 0, 6, 2, 2, 14, 10);
  };
  const auto has = [&ToolSet](Quillon_DataChartFrameToolType Type) { return ToolSet.test(static_cast<size_t>(Type)); };
  if (has(DCFTT_PALETTE)) add(13, QStringLiteral("Change Color Palette"), [this] { StepPalette(); });
  // One flag brings two buttons, visibility and content of the marks. In the same way either bar
  // flag brings both stacking and label rotation.
  if (has(DCFTT_MARK)) {
    add(16, QStringLiteral("Toggle Marks"), [this] { StepMarks(); });
    add(12, QStringLiteral("Change Mark Information"), [this] { StepMarkStyle(); });
  }
  if (has(DCFTT_BAR) || has(DCFTT_HORIZBAR)) {
    add(11, QStringLiteral("Change Bar Stacking"), [this] { StepStacking(); });
    add(14, QStringLiteral("Rotate bottom axis labels"), [this] { StepLabelAngle(); });
  }
  if (has(DCFTT_LEGEND)) add(15, QStringLiteral("Toggle Legend"), [this] { StepLegend(); });
  if (has(DCFTT_3D)) add(9, QStringLiteral("Toggle 3D"), [this] { Step3D(); });
  if (has(DCFTT_CPYTEXT)) add(1, QStringLiteral("Copy data to clippboard as text"), [this] { CopyAsText(); });
  if (has(DCFTT_CPYIMAGE)) add(0, QStringLiteral("Copy image to clipboard"), [this] { CopyImage(); });
  if (has(DCFTT_NEWWIN))
    add(2, QStringLiteral("Open in new window"), [this] {
      // Postponed so that the toolbar finishes handling the click before the new window opens and
      // can become active.
      QTimer::singleShot(0, this, [this] { OpenCopyInWindow(); });
    });
}

// Places the text in a 22 pixel band at the top of the chart. The stored copy stays readable
// through InfoText after the label has faded.
void TQuillonDataChartFrame::ShowInfoText(const QString& Text)
{
  infoText_ = Text;
  lInfoText_->setText(Text);
  lInfoText_->setGeometry(0, chartView_->y(), width(), 22);
  lInfoText_->raise();
  // Starting an animation that is already running does nothing, so without the stop a second
  // message would inherit what is left of the first one's fade.
  infoTextAni_->stop();
  infoTextAni_->start();
}

// Runs through 1 to 16 and back to 1.
void TQuillonDataChartFrame::StepPalette()
{
  ++paletteIndex_;
  if (paletteIndex_ > kOwnPalette) paletteIndex_ = 1;
  Rebuild();
  ShowInfoText(QStringLiteral("Use Palette ") + QString::number(paletteIndex_) + PaletteName(paletteIndex_));
}

void TQuillonDataChartFrame::StepMarks()
{
  marksVisible_ = !marksVisible_;
  Rebuild();
  ShowInfoText(marksVisible_ ? QStringLiteral("Show Marks") : QStringLiteral("Hide Marks"));
}

// Cycles through styles 0 to 7. The style also advances while the marks are hidden and shows once
// they are switched on again.
void TQuillonDataChartFrame::StepMarkStyle()
{
  markStyle_ = markStyle_ >= kMarkStyleCount - 1 ? 0 : markStyle_ + 1;
  Rebuild();
  ShowInfoText(QString::fromLatin1(kMarkInfo[static_cast<size_t>(markStyle_)]));
}

void TQuillonDataChartFrame::StepStacking()
{
  // Without rows the stacking mode stays as it is, and only the message appears.
  if (rowNames_.isEmpty() || values_.empty()) {
    ShowInfoText(QStringLiteral("No Data"));
    return;
  }
  // Steps by the numeric order of the enum, so reordering TQuillonChartMultiBar changes the cycle.
  // Anything beyond Stacked100 wraps to Side.
  if (multiBar_ > TQuillonChartMultiBar::Stacked100)
    multiBar_ = TQuillonChartMultiBar::Side;
  else
    multiBar_ = static_cast<TQuillonChartMultiBar>(static_cast<int>(multiBar_) + 1);
  // With a single row the cycle skips SideAll and goes on with Stacked.
  if (rowNames_.size() == 1 && multiBar_ == TQuillonChartMultiBar::SideAll) multiBar_ = TQuillonChartMultiBar::Stacked;
  Rebuild();
  switch (multiBar_) {
    case TQuillonChartMultiBar::Side: ShowInfoText(QStringLiteral("Multibar type: Side")); break;
    case TQuillonChartMultiBar::Stacked: ShowInfoText(QStringLiteral("Multibar type: Stacked")); break;
    case TQuillonChartMultiBar::Stacked100: ShowInfoText(QStringLiteral("Multibar type: Stacked 100")); break;
    case TQuillonChartMultiBar::SideAll: ShowInfoText(QStringLiteral("Multibar type: Side All")); break;
    default: break;
  }
}

// Goes from 0 to 90 in steps of 15 and then back to 0.
void TQuillonDataChartFrame::StepLabelAngle()
{
  labelAngle_ = labelAngle_ >= 90 ? 0 : labelAngle_ + 15;
  Rebuild();
  ShowInfoText(QStringLiteral("Bottom axis labels at ") + QString::number(labelAngle_) + QStringLiteral(" degrees"));
}

// The side changes while hiding, so the legend comes back on the other one. Starting from a legend
// on the right, the clicks give hidden, top, hidden, right.
void TQuillonDataChartFrame::StepLegend()
{
  if (legendVisible_) {
    legendAlign_ = legendAlign_ == TQuillonChartLegendAlign::Right ? TQuillonChartLegendAlign::Top
                                                                   : TQuillonChartLegendAlign::Right;
  }
  legendVisible_ = !legendVisible_;
  Rebuild();
  if (!legendVisible_)
    ShowInfoText(QStringLiteral("Hide Legend"));
  else
    ShowInfoText(legendAlign_ == TQuillonChartLegendAlign::Right ? QStringLiteral("Show Legend Right")
                                                                 : QStringLiteral("Show Legend Top"));
}

void TQuillonDataChartFrame::Step3D()
{
  view3D_ = !view3D_;
  Rebuild();
  ShowInfoText(view3D_ ? QStringLiteral("Show 3D: Active") : QStringLiteral("Show 3D: Disabled"));
}

// Tab-separated text for pasting into a table: the first line of the title, a header that starts
// with an empty cell, then one line per row. A pie has a single data line, also starting with an
// empty cell because it has no row name. Each cell ends with a tab, the last one too.
QString TQuillonDataChartFrame::ChartText() const
{
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // Single-precision values carry 7 significant digits; more would only show noise.
  const auto number = [&locale](double Value) {
    // A stored 1234567.875 is first cut to 1234568 and then written with two decimals as
    // 1234568.00, using the locale's decimal sign.
    const double rounded = QString::number(Value, 'g', 7).toDouble();
    return locale.toString(rounded, 'f', 2);
  };
  QStringList lines;
  lines << title_.section(QLatin1Char('\n'), 0, 0);
  const bool horizontal = kind_ == TQuillonDataChartKind::HorizBar || kind_ == TQuillonDataChartKind::HorizBarDistribution;
  QString header = QStringLiteral("\t");
  std::vector<qsizetype> order;
  // Horizontal charts list their columns in reverse, the order in which Rebuild appends them to
  // the bar sets. Header and values both run through this list, so they stay aligned.
  for (qsizetype c = 0; c < columnNames_.size(); ++c) order.push_back(horizontal ? columnNames_.size() - 1 - c : c);
  for (const qsizetype c : order) header += columnNames_[c] + QLatin1Char('\t');
  lines << header;
  if (kind_ == TQuillonDataChartKind::Pie) {
    QString line = QStringLiteral("\t");
    const std::vector<float> empty;
    const auto& row = values_.empty() ? empty : values_.front();
    for (const qsizetype c : order) line += number(static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : 0.0) + QLatin1Char('\t');
    lines << line;
  } else {
    const auto rows = std::min<qsizetype>(rowNames_.size(), static_cast<qsizetype>(values_.size()));
    for (qsizetype r = 0; r < rows; ++r) {
      const auto& row = values_[static_cast<size_t>(r)];
      QString line = rowNames_[r] + QLatin1Char('\t');
      for (const qsizetype c : order) line += number(static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : 0.0) + QLatin1Char('\t');
      lines << line;
    }
  }
  return lines.join(QLatin1Char('\n'));
}

void TQuillonDataChartFrame::Flash()
{
  // The rectangle is in no layout, so it takes the chart's current place each time it flashes.
  flashRectangle_->setGeometry(chartView_->geometry());
  flashRectangle_->raise();
  blinkAni_->stop();
  blinkAni_->start();
}

void TQuillonDataChartFrame::CopyAsText()
{
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboard->setText(ChartText());
  Flash();
}

void TQuillonDataChartFrame::CopyImage()
{
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  // Captures the chart view and its children only. Title, toolbar, info text and flash rectangle
  // are outside it and do not appear in the image.
  clipboard->setPixmap(chartView_->grab());
  Flash();
}

// Copies data and options but draws nothing; call Rebuild afterwards. The pending after-draw
// callback is not copied.
void TQuillonDataChartFrame::CopyStateFrom(const TQuillonDataChartFrame& Source)
{
  kind_ = Source.kind_;
  columnNames_ = Source.columnNames_;
  rowNames_ = Source.rowNames_;
  values_ = Source.values_;
  title_ = Source.title_;
  valueFormat_ = Source.valueFormat_;
  colors_ = Source.colors_;
  activeToolSet_ = Source.activeToolSet_;
  paletteIndex_ = Source.paletteIndex_;
  // A pie's marks are switched on in the copy even if the source hides them, for example because
  // its circle was too narrow.
  marksVisible_ = Source.kind_ == TQuillonDataChartKind::Pie ? true : Source.marksVisible_;
  markStyle_ = Source.markStyle_;
  multiBar_ = Source.multiBar_;
  labelAngle_ = Source.labelAngle_;
  legendVisible_ = Source.legendVisible_;
  legendAlign_ = Source.legendAlign_;
  view3D_ = Source.view3D_;
  SubTitle = Source.SubTitle;
  lTitle->setText(Source.lTitle->text());
}

// Leaves this frame where it is and opens a second one with the same state. The copy has no parent
// until OpenInWindow puts it into the window, which then owns it.
QWidget* TQuillonDataChartFrame::OpenCopyInWindow(QWidget* Reference)
{
  auto* copy = new TQuillonDataChartFrame(nullptr);
  copy->CopyStateFrom(*this);
  copy->Rebuild();
  return copy->OpenInWindow(Reference);
}

// Moves this very frame out of its present place into a new window. Closing that window deletes
// the frame too, so callers must not use it afterwards. Without a Reference the active window is
// taken, if there is one.
QWidget* TQuillonDataChartFrame::OpenInWindow(QWidget* Reference)
{
  if (Reference == nullptr) Reference = QApplication::activeWindow();
  if (Reference != nullptr) Reference = Reference->window();
  // A window of its own that belongs to the window it was opened from: it closes and goes with it.
  auto* window = new QWidget(Reference, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("QuillonDataChartWindow"));
  window->setWindowTitle(QStringLiteral("The Quillon: Diagram"));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  setParent(window);
  layout->addWidget(this);
  // The frame now has its own window, so the tool that opens one is dropped before the toolbar is
  // rebuilt.
  activeToolSet_.reset(static_cast<size_t>(DCFTT_NEWWIN));
  AddToolSet(activeToolSet_);
  subTitleLabel_->setText(SubTitle);
  subTitleLabel_->setVisible(!SubTitle.isEmpty());
  // Falls back from the reference window to the primary screen and then to a fixed rectangle, so
  // the size is never taken from nothing.
  const QRect area = Reference != nullptr ? Reference->frameGeometry()
                     : QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                    : QRect(0, 0, 1000, 700);
  // An area of 1000 by 700 gives a window of 900 by 630, centred on that area by the move below.
  const QSize size(static_cast<int>(std::lround(area.width() * kWindowShare)),
                   static_cast<int>(std::lround(area.height() * kWindowShare)));
  window->resize(size);
  window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  // setParent hides a widget, so the frame has to be shown again explicitly.
  show();
  window->show();
  // Passing the window as the timer's context drops the call if the window is deleted before the
  // timer fires.
  QTimer::singleShot(0, window, [window, size] { window->resize(size); });
  return window;
}

// Only observes the viewport and never consumes an event. While a callback is pending, each paint
// queues a call.
bool TQuillonDataChartFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == chartView_->viewport() && Event->type() == QEvent::Paint && AfterDrawCallback) {
    // After this paint has finished: the callback may rebuild the chart.
    QTimer::singleShot(0, this, [this] {
      // Several paints may have been queued before the first call ran and cleared the callback, so
      // it is tested again here.
      if (AfterDrawCallback) AfterDrawCallback();
    });
  }
  return QWidget::eventFilter(Watched, Event);
}

void TQuillonDataChartFrame::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  // The text is outside the layout and would keep its old width. A hidden one needs nothing, since
  // ShowInfoText sets the geometry anew.
  if (lInfoText_->isVisible()) lInfoText_->setGeometry(0, chartView_->y(), width(), 22);
}

}  // namespace quillon
