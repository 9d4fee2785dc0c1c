#include "presentation/overview/PresentationReportPartLooks.h"

#include <QAbstractAxis>
#include <QBoxLayout>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <cmath>
#include <memory>

#include "core/config/TQuillon_StyleConfig.h"
#include "presentation/overview/TPresentationStyleEntryProbe.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "reports/TQuillon_DataPrjReportsCharts.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"
#include "reports/TQuillon_DataPrjReportsMilestones.h"

namespace quillon {
namespace {

QColor StyleColor(const char* Key, const QJsonObject& Entry, const QJsonObject& Defines, std::uint32_t Default) {
  return QColor::fromRgba(ReadStyleColor(QLatin1String(Key), Entry, Defines, Default));
}

double StyleNumber(const char* Key, const QJsonObject& Entry, double Default) {
  return ReadStyleNumber(QLatin1String(Key), Entry, Default);
}

int Scaled(double Value, float Scale) { return std::max(1, StyleWholeNumber(std::round(Value * Scale))); }

// Sizes are pixels: the parts' fixed geometry (150-pixel tiles, 60-pixel milestone rows) was laid
// out for pixel fonts.
QFont PixelFont(QFont Font, double Size, float Scale) {
  Font.setPixelSize(Scaled(Size, Scale));
  return Font;
}

void StyleLabel(QLabel* Label, const QColor& Color, double Size, float Scale) {
  if (!Label) return;
  Label->setFont(PixelFont(Label->font(), Size, Scale));
  QPalette Colors = Label->palette();
  Colors.setColor(QPalette::WindowText, Color);
  Label->setPalette(Colors);
}

int LineHeight(const QLabel* Label) { return Label ? QFontMetrics(Label->font()).height() : 0; }
// A label's line at the style's size (a tile label's font may be smaller while its tile is narrow).
int LineHeight(const QLabel* Label, double Size, float Scale) {
  return Label ? QFontMetrics(PixelFont(Label->font(), Size, Scale)).height() : 0;
}

// Keeps a tile label's one line whole: when its tile is narrower than the text at the style's size
// (a large text scale in a narrow column), the font shrinks until the text fits the label's width,
// and grows back to the style's size when the room returns. It follows the label's resizes; the
// label owns it.
class TFitLabelText final : public QObject {
 public:
  static constexpr const char* kName = "FitLabelText";

  // Lets Label's font be at most PixelSize pixels, smaller where its width needs it.
  static void Apply(QLabel* Label, int PixelSize) {
    if (!Label) return;
    auto* Fit = static_cast<TFitLabelText*>(Label->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    if (!Fit) {
      Fit = new TFitLabelText(Label);
      Label->installEventFilter(Fit);
    }
    Fit->PixelSize_ = PixelSize;
    Fit->Fit();
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == parent() && Event->type() == QEvent::Resize) Fit();
    return false;
  }

 private:
  explicit TFitLabelText(QLabel* Label) : QObject(Label) { setObjectName(QLatin1String(kName)); }

  void Fit() {
    auto* Label = static_cast<QLabel*>(parent());
    QFont Font = Label->font();
    Font.setPixelSize(PixelSize_);
    const int Text = QFontMetrics(Font).horizontalAdvance(Label->text());
    const int Room = Label->contentsRect().width();
    if (Text > Room && Room > 0) Font.setPixelSize(std::max(1, PixelSize_ * Room / Text));
    if (Font.pixelSize() != Label->font().pixelSize()) Label->setFont(Font);
  }

  int PixelSize_ = 1;
};

// A tile's label: styled as every label, its text kept whole in the tile's width.
void StyleTileLabel(QLabel* Label, const QColor& Color, double Size, float Scale) {
  StyleLabel(Label, Color, Size, Scale);
  TFitLabelText::Apply(Label, Scaled(Size, Scale));
}

// The tiles draw their ground from a style sheet naming the tile, which also decides their labels'
// text colour (a style sheet overrides the labels' palettes): the same rules with other colours.
void StyleTile(QFrame* Tile, const QColor& Fill, const QColor& Stroke,
               std::initializer_list<std::pair<const QLabel*, QColor>> Texts) {
  if (!Tile) return;
  QString Sheet = QStringLiteral("#%1 { background-color: %2; border-radius: 5px; ")
                      .arg(Tile->objectName(), Fill.name(QColor::HexArgb));
  if (Stroke.isValid()) Sheet += QStringLiteral("border: 2px solid %1; ").arg(Stroke.name(QColor::HexArgb));
  Sheet += u'}';
  for (const auto& [Label, Color] : Texts) {
    if (Label) Sheet += QStringLiteral(" #%1 { color: %2; }").arg(Label->objectName(), Color.name(QColor::HexArgb));
  }
  Tile->setStyleSheet(Sheet);
}

void ApplyInfoLook(TQuillon_DataPrjReportsInfo& Info, const QJsonObject& Entry, const QJsonObject& Defines,
                   float Scale) {
  const auto& Record = GlobalStyleConfig();
  // The presentation's info element has no caption strip.
  Info.rTitle->hide();
  const QColor Desc = StyleColor("DescFontColor", Entry, Defines, 0xFFFFFFFF);
  const QColor Value = StyleColor("ValueFontColor", Entry, Defines, 0xFFFFFFFF);
  const double DescSize = StyleNumber("DescFontSize", Entry, 10);
  const double ValueSize = StyleNumber("ValueFontSize", Entry, 16);
  const double StatValSize = StyleNumber("StatValFontSize", Entry, 12);
  const double StatDescSize = StyleNumber("StatDescFontSize", Entry, 12);
  for (QLabel* Label : {Info.lWorkDoneDesc, Info.lWorkLeftDesc, Info.lPrioDesc}) StyleTileLabel(Label, Desc, DescSize, Scale);
  for (QLabel* Label : {Info.lWorkDoneVal, Info.lWorkLeftVal, Info.lPrioVal}) StyleTileLabel(Label, Value, ValueSize, Scale);
  const std::array<QLabel*, 3> StatNames{Info.findChild<QLabel*>(QStringLiteral("Statp50")),
                                         Info.findChild<QLabel*>(QStringLiteral("Statp75")),
                                         Info.findChild<QLabel*>(QStringLiteral("Statp90"))};
  for (QLabel* Label : StatNames) StyleTileLabel(Label, Desc, StatDescSize, Scale);
  const std::array<QLabel*, 3> StatValues{Info.lStatP50Val, Info.lStatP75Val, Info.lStatP90Val};
  // Each percentile line is as high as its texts need.
  const int StatLine = std::max(
      {Scaled(17, Scale), LineHeight(StatValues[0], StatValSize, Scale), LineHeight(StatNames[0], StatDescSize, Scale)});
  for (QLabel* Label : StatValues) {
    StyleTileLabel(Label, Value, StatValSize, Scale);
    if (QWidget* Line = Label->parentWidget()) Line->setFixedHeight(StatLine);
  }
  const QColor WorkLeft = StyleColor("WorkLeftBGColor", Entry, Defines, Record.ColorQZK_Orange & 0x40FFFFFFu);
  StyleTile(Info.WorkDoneLayout, StyleColor("WorkDoneBGColor", Entry, Defines, Record.ColorQZK_Green & 0x40FFFFFFu),
            QColor(), {{Info.lWorkDoneVal, Value}, {Info.lWorkDoneDesc, Desc}});
  StyleTile(Info.WorkLeftLayout, WorkLeft, QColor(), {{Info.lWorkLeftVal, Value}, {Info.lWorkLeftDesc, Desc}});
  StyleTile(Info.StatLayout, WorkLeft, QColor(),
            {{StatNames[0], Desc}, {StatNames[1], Desc}, {StatNames[2], Desc}, {StatValues[0], Value},
             {StatValues[1], Value}, {StatValues[2], Value}});
  StyleTile(Info.PrioLayout, StyleColor("PrioBGColor", Entry, Defines, Record.ColorQZK_BG & 0x40FFFFFFu),
            StyleColor("PrioFrameColor", Entry, Defines, Record.MilestoneShapeColor),
            {{Info.lPrioVal, Value}, {Info.lPrioDesc, Desc}});
  Info.SetPrioPointSymbolColor(StyleColor("PrioPointSymbolColor", Entry, Defines, Record.MilestoneShapeColor));
  // Their widths at most: in a column too narrow at a large text scale the tiles narrow together
  // (their texts shrinking to the tile's width) instead of lying over each other.
  const std::array<std::pair<QFrame*, int>, 3> Widths{
      {{Info.WorkDoneLayout, 150}, {Info.WorkLeftLayout, 150}, {Info.StatLayout, 76}}};
  for (const auto& [Tile, Width] : Widths) {
    Tile->setMinimumWidth(0);
    Tile->setMaximumWidth(Scaled(Width, Scale));
    Tile->setSizePolicy(QSizePolicy::Expanding, Tile->sizePolicy().verticalPolicy());
  }
  Info.PrioLayout->setMinimumWidth(std::min(Scaled(106, Scale), Scaled(106, 1)));
  // Room is shared in proportion to the tiles' widths; the priority tile takes what is left.
  if (auto* Row = qobject_cast<QBoxLayout*>(Info.MainLayout->layout())) {
    for (const auto& [Tile, Width] : Widths) Row->setStretchFactor(Tile, Width);
    Row->setStretchFactor(Info.PrioLayout, 106);
  }
  // The style's height, or what the texts need when they are larger: a value and its description
  // with the tiles' margins (4 above and below), or three percentile lines below 3.
  const int Texts = std::max(
      LineHeight(Info.lWorkDoneVal, ValueSize, Scale) + LineHeight(Info.lWorkDoneDesc, DescSize, Scale) + 8, 3 * StatLine + 3);
  // The row's own margins (2 above and below) around the tiles.
  Info.SetElementHeight(std::max(Scaled(StyleNumber("Height", Entry, 46), Scale), Texts) + 4);
}

void ApplyChartLook(TQuillon_DataPrjReportsChartPart& Part, TPresentationReportChartKind Kind, const QJsonObject& Entry,
                    const QJsonObject& Defines, float Scale) {
  const auto& Record = GlobalStyleConfig();
  if (Part.ToolBar) Part.ToolBar->hide();
  Part.setAutoFillBackground(false);
  StyleLabel(Part.lTitle, StyleColor("TitleFontColor", Entry, Defines, 0xFFFFFFFF), StyleNumber("TitleFontSize", Entry, 14),
             Scale);
  QFont Title = Part.lTitle->font();
  Title.setBold(ReadStyleBool(QStringLiteral("FontBold"), Entry, false));
  Part.lTitle->setFont(Title);
  // The style's title height, or the title's line when that is higher.
  Part.rTitle->setFixedHeight(std::max(Scaled(StyleNumber("TitleHeight", Entry, 24), Scale), LineHeight(Part.lTitle)));
  Part.SetElementHeight(Scaled(250, Scale));
  Part.setMaximumWidth(Scaled(476, Scale));
  if (!Part.Chart) return;
  // The view, its scene and the chart let the panel behind them show.
  Part.Chart->setStyleSheet(QStringLiteral("background: transparent;"));
  Part.Chart->setBackgroundBrush(Qt::NoBrush);
  QChart* Chart = Part.Chart->chart();
  const QColor Ground = StyleColor("ChartBGColor", Entry, Defines, 0);
  Chart->setBackgroundBrush(Ground);
  Chart->setBackgroundPen(Qt::NoPen);
  Chart->setBackgroundVisible(Ground.alpha() > 0);
  Chart->setPlotAreaBackgroundVisible(false);
  // White by default would vanish on a bright style's panel: without a ChartFontColor the style's
  // FontColor is taken, which is white in the dark styles.
  const QColor Text = StyleColor("ChartFontColor", Entry, Defines,
                                 ReadStyleColor(QStringLiteral("FontColor"), QJsonObject(), Defines, 0xFFFFFFFF));
  const QFont Font = PixelFont(Chart->font(), 11, Scale);
  Chart->setFont(Font);
  Chart->legend()->setLabelColor(Text);
  Chart->legend()->setFont(Font);
  if (Kind == TPresentationReportChartKind::PieDeveloper) {
    for (QAbstractSeries* Series : Chart->series()) {
      if (auto* Pie = qobject_cast<QPieSeries*>(Series)) {
        for (QPieSlice* Slice : Pie->slices()) {
          Slice->setLabelColor(Text);
          Slice->setLabelFont(Font);
        }
      }
    }
    return;
  }
  const QColor Axis = StyleColor("ChartAxisColor", Entry, Defines, 0xFF00FFFF);
  for (QAbstractAxis* Each : Chart->axes()) {
    Each->setLabelsBrush(Text);
    Each->setLabelsFont(Font);
    Each->setGridLinePen(QPen(Axis, 0.5));
    Each->setLinePen(QPen(Axis, 1));
  }
  const std::array<QColor, 3> SeriesColors{
      StyleColor("SeriesWorkDoneColor", Entry, Defines, Record.ColorQZK_Green),
      StyleColor("SeriesWorkExpWorkLeftColor", Entry, Defines, Record.ColorQZK_Orange),
      StyleColor("SeriesP90WorkLeftColor", Entry, Defines, Record.ColorQZK_Orange & 0x80FFFFFFu)};
  for (QAbstractSeries* Series : Chart->series()) {
    auto* Bars = qobject_cast<QStackedBarSeries*>(Series);
    if (!Bars) continue;
    const QList<QBarSet*> Sets = Bars->barSets();
    // Only the series the chart has get a colour.
    for (qsizetype I = 0; I < Sets.size() && I < static_cast<qsizetype>(SeriesColors.size()); ++I) {
      Sets[I]->setColor(SeriesColors[static_cast<std::size_t>(I)]);
      Sets[I]->setBorderColor(SeriesColors[static_cast<std::size_t>(I)]);
    }
  }
}

}  // namespace

void PresentationStyleReportInfo(TQuillon_DataPrjReportsInfo& Info, TNorvanePresentationStyle* Engine) {
  new TPresentationStyleEntryProbe(&Info, Engine, QStringLiteral("TPresentationMode_PrjReportOverviewInfoElement"),
                                   QStringLiteral("PrjReportOverview"),
                                   [&Info](const QJsonObject& Entry, const QJsonObject& Defines, float Scale) {
                                     ApplyInfoLook(Info, Entry, Defines, Scale);
                                   });
}

void PresentationStyleReportChart(TQuillon_DataPrjReportsChartPart& Chart, TPresentationReportChartKind Kind,
                                  TNorvanePresentationStyle* Engine) {
  new TPresentationStyleEntryProbe(&Chart, Engine,
                                   Kind == TPresentationReportChartKind::Progress
                                       ? QStringLiteral("TPresentationMode_PrjReportsProgressPanel")
                                       : QStringLiteral("TPresentationMode_PrjReportsPieDeveloperPanel"),
                                   QStringLiteral("Chart"),
                                   [&Chart, Kind](const QJsonObject& Entry, const QJsonObject& Defines, float Scale) {
                                     ApplyChartLook(Chart, Kind, Entry, Defines, Scale);
                                   });
}

void PresentationStyleMilestoneRow(TQuillon_DataPrjReportsMilestonePanel& Row, TNorvanePresentationStyle* Engine) {
  const auto& Record = GlobalStyleConfig();
  Row.SetSymbols(&NorvaneProjectReports_MilestoneSymbols());
  TQuillon_DataPrjReportsMilestoneLook Start = Row.Look();
  Start.Background = Qt::transparent;
  Start.PrioPointFill = QColor::fromRgba(Record.MilestonePrioPointColor);
  Row.SetLook(Start);
  const QString Text = QStringLiteral("TNorvanePresentationStyledBaseText");
  const QString Icon = QStringLiteral("TNorvanePresentationStyledPathIcon");
  // Each probe changes its part of the row's look.
  auto Probe = [&Row, Engine](const QString& Type, const char* StyleClass,
                              std::function<void(TQuillon_DataPrjReportsMilestoneLook&, const QJsonObject&,
                                                 const QJsonObject&)> Change) {
    new TPresentationStyleEntryProbe(
        &Row, Engine, Type, QLatin1String(StyleClass),
        [&Row, Change = std::move(Change)](const QJsonObject& Entry, const QJsonObject& Defines, float Scale) {
          TQuillon_DataPrjReportsMilestoneLook Look = Row.Look();
          Change(Look, Entry, Defines);
          Look.Scale = Scale;
          Row.SetLook(Look);
          // The column keeps the page's width; a row too wide for it is cut at its right end.
          Row.setMinimumWidth(0);
        });
  };
  auto TextProbe = [&](const char* StyleClass, double DefaultSize, QColor TQuillon_DataPrjReportsMilestoneLook::*Color,
                       double TQuillon_DataPrjReportsMilestoneLook::*Size) {
    Probe(Text, StyleClass, [DefaultSize, Color, Size](auto& Look, const QJsonObject& Entry, const QJsonObject& Defines) {
      Look.*Color = StyleColor("FontColor", Entry, Defines, 0xFFFFFFFF);
      Look.*Size = StyleNumber("FontSize", Entry, DefaultSize);
    });
  };
  using TLook = TQuillon_DataPrjReportsMilestoneLook;
  TextProbe("MilestoneMainText", 12, &TLook::MainText, &TLook::MainSize);
  TextProbe("MilestoneLabelText", 9, &TLook::LabelText, &TLook::LabelSize);
  TextProbe("MilestoneMinorText", 10, &TLook::MinorText, &TLook::MinorSize);
  TextProbe("MilestonePriority", 14, &TLook::PriorityText, &TLook::PrioritySize);
  Probe(QStringLiteral("TNorvanePresentationStyledFrameRectangle"), "MilestonePriority",
        [Green = Record.ColorQZK_Green](auto& Look, const QJsonObject& Entry, const QJsonObject& Defines) {
          Look.PriorityRing = StyleColor("BorderColor", Entry, Defines, Green);
          Look.PriorityFill = StyleColor("FillColor", Entry, Defines, Green & 0x40FFFFFFu);
        });
  auto SymbolProbe = [&](const char* StyleClass, std::uint32_t Default, QColor TLook::*Fill) {
    Probe(Icon, StyleClass, [Default, Fill](auto& Look, const QJsonObject& Entry, const QJsonObject& Defines) {
      QColor Color = StyleColor("FillColor", Entry, Defines, Default);
      Color.setAlphaF(Color.alphaF() * std::clamp(StyleNumber("Opacity", Entry, 0.5), 0.0, 1.0));
      Look.*Fill = Color;
    });
  };
  SymbolProbe("MilestoneDone", Record.ColorQZK_Green, &TLook::DoneFill);
  SymbolProbe("MilestoneUnsheduled", Record.ColorQZK_Grey, &TLook::UnscheduledFill);
  SymbolProbe("MilestoneDeadline", Record.DeadlineColor, &TLook::DeadlineFill);
  SymbolProbe("MilestoneCheckpoint", Record.TollgateColor, &TLook::CheckpointFill);
  SymbolProbe("MilestoneRegular", Record.MilestoneShapeColor, &TLook::RegularFill);
}

}  // namespace quillon
