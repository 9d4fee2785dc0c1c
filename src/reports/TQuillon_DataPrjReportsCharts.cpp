/*
 * Turns the JSON stored in a report element into chart data and shows it as stacked bars or a pie.
 * Each kind's ChartData parses its row's content afresh; the drawn chart, the text copy and the
 * separate window are all built from that result. The kinds' constructors call Construct, and
 * UpdateVisual later replaces the chart with a new one. Labels, values and slice colours are
 * matched by position only, so they must stay in the same order.
 */
#include "reports/TQuillon_DataPrjReportsCharts.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/DisplayDate.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

// A missing field or one that is not a JSON number counts as 0, so one damaged entry does not stop
// the chart; a number stored as text, such as "12", also gives 0.
double ChartNumber(const nlohmann::json& Object, const char* Name) {
  const auto it = Object.find(Name);
  return it != Object.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

// One entry gives one stacked bar. With LastWork 40, LastEstTotal 100 and LastP90 130 the parts
// are 40 done, 60 left and 130 - 40 - 60 = 30 beyond it, which add up to 130.
TQuillon_ReportChartData NorvaneProjectReports_ProgressChartData(const std::string& Content) {
  const auto& style = GlobalStyleConfig();
  TQuillon_ReportChartData data;
  data.Title = QStringLiteral("Progress");
  // The series exist before parsing, so unreadable content still gives a chart with its legend
  // names. The loop at the end fills them by index, so their order is fixed. The mask turns an
  // opaque alpha of 0xFF into 0x4F, a pale shade of the same orange.
  data.Series = {{QStringLiteral("Work done"), {}, style.ColorQZK_Green},
                 {QStringLiteral("Expected work left"), {}, style.ColorQZK_Orange},
                 {QStringLiteral("p90 work left"), {}, style.ColorQZK_Orange & 0x4FFFFFFFu}};
  const auto json = nlohmann::json::parse(Content, nullptr, false);
  if (!json.is_array()) return data;
  struct TPoint {
    TDateTime Date;
    double Done, Left, P90Left;
  };
  std::vector<TPoint> points;
  for (const auto& entry : json) {
    if (!entry.is_object()) continue;
    // An entry without a readable date is kept with date 0 and so sorts ahead of all positive
    // dates.
    TDateTime date = 0;
    if (const auto it = entry.find("Date"); it != entry.end() && it->is_string())
      date = ParseIsoDateTime(it->get<std::string>()).value_or(0);
    const double work = ChartNumber(entry, "LastWork");
    const double total = ChartNumber(entry, "LastEstTotal");
    const double p90 = ChartNumber(entry, "LastP90");
    const double left = total - work;
    points.push_back({date, work, left, p90 - work - left});
  }
  std::stable_sort(points.begin(), points.end(), [](const TPoint& a, const TPoint& b) { return a.Date < b.Date; });
  for (const TPoint& point : points) {
    data.Labels << DisplayDate(point.Date);
    data.Series[0].Values.push_back(point.Done);
    data.Series[1].Values.push_back(point.Left);
    data.Series[2].Values.push_back(point.P90Left);
  }
  return data;
}

TQuillon_ReportChartData NorvaneProjectReports_DeveloperChartData(const std::string& Content) {
  TQuillon_ReportChartData data;
  data.Title = QStringLiteral("Scheduled work");
  data.Bars = false;
  // The pie branch of NorvaneProjectReports_MakeChartView reads Series.front(), so this one series
  // must exist even when there are no slices.
  data.Series = {{QStringLiteral("Scheduled work"), {}, 0}};
  const auto json = nlohmann::json::parse(Content, nullptr, false);
  if (!json.is_array()) return data;
  struct TSlice {
    QString Label;
    double Work;
    uint32_t Color;
  };
  std::vector<TSlice> slices;
  for (const auto& entry : json) {
    if (!entry.is_object()) continue;
    const double work = ChartNumber(entry, "ScheduledWork");
    // Zero and negative work gets no slice. The test looks at the unrounded value, so 0.3 passes
    // and is then stored as 0.
    if (!(work > 0)) continue;
    QString label;
    if (const auto it = entry.find("Developer"); it != entry.end() && it->is_string())
      label = QString::fromStdString(it->get<std::string>());
    int64_t color = 0;
    // The colour index may be stored as text or as an integer: "12" and 12 both give 12. Other
    // text, a fraction or any other type leaves 0.
    if (const auto it = entry.find("Color"); it != entry.end()) {
      if (it->is_string()) {
        bool ok = false;
        color = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        if (!ok) color = 0;
      } else if (it->is_number_integer()) {
        color = it->get<int64_t>();
      }
    }
    // Halves are rounded away from zero, so 7.5 becomes 8. Index 0 is not passed to ColorFromIndex
    // but stored as 0, which leaves the slice in the chart's own colour.
    slices.push_back({label, std::round(work), color != 0 ? ColorFromIndex(color, 0, 0.3, 0.5) : 0u});
  }
  // Whole slices are sorted, not the separate lists, so label, value and colour of a person stay
  // together; "CD" comes before "AB".
  std::stable_sort(slices.begin(), slices.end(), [](const TSlice& a, const TSlice& b) { return a.Label > b.Label; });
  for (const TSlice& slice : slices) {
    data.Labels << slice.Label;
    data.Series[0].Values.push_back(slice.Work);
  }
  for (const TSlice& slice : slices) data.SliceColors.push_back(slice.Color);
  return data;
}

// Below the title each line starts with a name field. The header's is empty, which puts the labels
// above their values: A and B give tab, A, tab, B, tab.
QStringList NorvaneProjectReports_ChartDataLines(const TQuillon_ReportChartData& Data, const QString& Title) {
  QStringList lines{Title.split(u'\n').front()};
  QString header = QStringLiteral("\t");
  for (const QString& label : Data.Labels) header += label + u'\t';
  lines << header;
  for (const auto& series : Data.Series) {
    QString line = series.Name + u'\t';
    for (double value : series.Values) line += QString::fromStdString(FormatFloat(value, 2, DigitGrouping::None)) + u'\t';
    lines << line;
  }
  return lines;
}

// The chart takes over the series, bar sets and axes, the view takes over the chart, and a given
// Owner deletes the view. For a pie, Data needs at least one series and a value for each label,
// because both are read without a check.
QChartView* NorvaneProjectReports_MakeChartView(const TQuillon_ReportChartData& Data, QWidget* Owner) {
  const auto& style = GlobalStyleConfig();
  auto* chart = new QChart;
  // The title is kept (the data copy starts with it) but not drawn in an element.
  chart->setProperty("ReportChartTitle", Data.Title);
  chart->setBackgroundBrush(NorvaneProjectReports_Color(style.ColorQZK_BG));
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(2, 2, 2, 2));
  if (Data.Bars) {
    auto* series = new QStackedBarSeries;
    for (const auto& s : Data.Series) {
      auto* set = new QBarSet(s.Name);
      for (double value : s.Values) set->append(value);
      set->setColor(NorvaneProjectReports_Color(s.Color));
      set->setBorderColor(NorvaneProjectReports_Color(s.Color).darker(110));
      series->append(set);
    }
    // The series and the axes must belong to the chart before attachAxis can link them, so each is
    // added first.
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(Data.Labels);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignTop);
  } else {
    auto* series = new QPieSeries;
    series->setName(Data.Series.front().Name);
    const auto& values = Data.Series.front().Values;
    for (qsizetype i = 0; i < Data.Labels.size(); ++i) {
      const double value = values[static_cast<size_t>(i)];
      // The value is written into the label because the pie shows no legend: label AB with 12
      // reads "AB 12".
      auto* slice = series->append(Data.Labels[i] + u' ' + QString::number(value, 'f', 0), value);
      slice->setLabelVisible(true);
      const auto colourIndex = static_cast<size_t>(i);
      if (colourIndex < Data.SliceColors.size() && Data.SliceColors[colourIndex] != 0)
        slice->setColor(NorvaneProjectReports_Color(Data.SliceColors[colourIndex]));
    }
    chart->addSeries(series);
    chart->legend()->setVisible(false);
  }
  auto* view = new QChartView(chart, Owner);
  view->setObjectName(QStringLiteral("ReportChart"));
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

TQuillon_DataPrjReportsChartPart::TQuillon_DataPrjReportsChartPart(
    QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
    std::shared_ptr<INorvaneProjectReportItem> ReportItem, TQuillon_DataPrjReportsHeader* HeaderElement,
    std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsPart(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement, std::move(PrjItem)) {
  // The chart is not made here, because ChartData is pure virtual until the constructor of a kind
  // runs. This layout must exist first: Construct and UpdateVisual place the chart through
  // MainLayout->layout().
  auto* column = new QVBoxLayout(MainLayout);
  column->setContentsMargins(0, 0, 0, 0);
}

void TQuillon_DataPrjReportsChartPart::Construct() {
  Chart = MakeChart(MainLayout);
  MainLayout->layout()->addWidget(Chart);
  SetElementHeight(250);
  CreateToolBar();
  ToolBar->AddTool(1, QStringLiteral("Copy data to clippboard as text"), [this](int) { CopyData(); });
  ToolBar->AddTool(0, QStringLiteral("Copy image to clippboard"), [this](int) { CopyImage(); });
  ToolBar->AddTool(2, QStringLiteral("Open graph in new window."), [this](int) { OpenInWindow(); });
}

QChartView* TQuillon_DataPrjReportsChartPart::MakeChart(QWidget* Owner) const {
  return NorvaneProjectReports_MakeChartView(ChartData(), Owner);
}

// The chart has no link to the stored content, so a changed row shows only after this rebuild. The
// old view is deleted at once; a pointer taken from Chart earlier is then invalid.
void TQuillon_DataPrjReportsChartPart::UpdateVisual() {
  TQuillon_DataPrjReportsPart::UpdateVisual();
  if (Chart != nullptr) {
    MainLayout->layout()->removeWidget(Chart);
    delete Chart;
  }
  Chart = MakeChart(MainLayout);
  MainLayout->layout()->addWidget(Chart);
}

// The bar is emptied before it is filled, so repeated calls do not double the tools. Editing drops
// the tool that opens a window and adds the default edit tools.
void TQuillon_DataPrjReportsChartPart::SetEditMode(bool Value) {
  TQuillon_DataPrjReportsPart::SetEditMode(Value);
  if (ToolBar != nullptr) ToolBar->ClearTools();
  if (!Value) return;
  CreateToolBar();
  ToolBar->AddTool(1, QStringLiteral("Copy data to clippboard as text"), [this](int) { CopyData(); });
  ToolBar->AddTool(0, QStringLiteral("Copy image to clippboard"), [this](int) { CopyImage(); });
  AddDefaultEditToolsToToolBar();
}

void TQuillon_DataPrjReportsChartPart::CopyData() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  const TQuillon_ReportChartData data = ChartData();
  clipboard->setText(NorvaneProjectReports_ChartDataLines(data, data.Title).join(u'\n') + u'\n');
  Flash();
}

void TQuillon_DataPrjReportsChartPart::CopyImage() {
  if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr && Chart != nullptr)
    clipboard->setPixmap(Chart->grab());
  Flash();
}

void TQuillon_DataPrjReportsChartPart::AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) {
  Document.AddHeading(lTitle->text(), Level, QStringLiteral("ReportHeading"));
  // The image count in the name keeps charts with equal titles apart. Chart is handed over as a
  // widget, so it must be laid out before; TQuillon_DataPrjReportsHeader::ExportToFile does this
  // with NorvaneProjectReports_PrepareForDocument.
  Document.AddImage(lTitle->text() + u'_' + QString::number(Document.ImageCount()), Chart, 0);
}

QWidget* TQuillon_DataPrjReportsChartPart::OpenInWindow() {
  const QString project = PrjItem ? QString::fromStdString(PrjItem->GetPrjName()) : QString();
  const QString date = ReportItem ? DisplayDate(ReportItem->GetReportDate()) : QString();
  // A window of its own, freed when closed; later changes of the element do not reach it. It
  // belongs to the window the element is shown in, and goes with it.
  QWidget* main = this->window();
  // window() returns the element itself when it has no parent window; the new window then gets no
  // parent. Qt::Window makes it a separate window in either case.
  auto* window = new QWidget(main != this ? main : nullptr, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("ReportChartWindow"));
  window->setWindowTitle(WindowCaptionStart() + project + QStringLiteral(" from project report ") + date);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* tools = new TQuillon_ReportIconToolBar(window);
  tools->SetImageList(QStringLiteral("Report24p"));
  tools->setFixedHeight(30);
  column->addWidget(tools);
  // One copy of the data serves the drawing and, captured by value, the copy tool, so the window
  // needs nothing from the element after this.
  const TQuillon_ReportChartData data = ChartData();
  QChartView* chart = NorvaneProjectReports_MakeChartView(data, window);
  const QString title = WindowTitleStart() + project;
  chart->chart()->setTitle(title);
  chart->chart()->setTitleBrush(Qt::black);
  QFont titleFont = chart->chart()->titleFont();
  titleFont.setPixelSize(16);
  titleFont.setBold(true);
  chart->chart()->setTitleFont(titleFont);
  column->addWidget(chart, 1);
  // The bare chart pointer may be captured because chart and tool bar are both children of the
  // window and are deleted with it.
  tools->AddTool(1, QStringLiteral("Toggle 3D effects"), [chart](int) {
    // Qt Charts draws no 3D: the switch toggles the chart's drop shadow.
    chart->chart()->setDropShadowEnabled(!chart->chart()->isDropShadowEnabled());
  }, 0, 6, 3, 3, 24, 24);
  tools->AddTool(2, QStringLiteral("Copy data to clippboard as text"), [data, title](int) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
      clipboard->setText(NorvaneProjectReports_ChartDataLines(data, title).join(u'\n') + u'\n');
  }, 0, 6, 2, 2, 24, 24);
  tools->AddTool(0, QStringLiteral("Copy image to clippboard"), [chart](int) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setPixmap(chart->grab());
  }, 0, 6, 3, 3, 24, 24);
  window->resize(640, 480);
  // A main window of 1000 x 800 at (100, 50) has its centre at (599, 449); less (319, 239), the
  // centre of a 640 x 480 rectangle, the new window goes to (280, 210).
  if (main != nullptr) window->move(main->geometry().center() - window->rect().center());
  window->show();
  // Queued with the window as context: never runs once the window is closed.
  QTimer::singleShot(0, window, [window, main = QPointer<QWidget>(main)] {
    // The main window can be gone when the queued call runs, as a window without a parent does not
    // close with it.
    if (!main) return;
    const QRect frame = main->geometry();
    QRect rect = window->geometry();
    // Leaves 10 pixels above and below: a main window with top 50 and height 400 gives top 60 and
    // height 380. setTop moves only the upper edge and so changes the height, which is why
    // setHeight comes second.
    if (rect.height() >= frame.height()) {
      rect.setTop(frame.top() + 10);
      rect.setHeight(frame.height() - 20);
    }
    if (rect.width() >= frame.width()) {
      rect.setLeft(frame.left() + 10);
      rect.setWidth(frame.width() - 20);
    }
    window->setGeometry(rect);
  });
  return window;
}

TQuillon_DataPrjReportsProgress::TQuillon_DataPrjReportsProgress(
    QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
    std::shared_ptr<INorvaneProjectReportItem> ReportItem, TQuillon_DataPrjReportsHeader* HeaderElement,
    std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsChartPart(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement,
                                       std::move(PrjItem)) {
  Construct();
}

TQuillon_ReportChartData TQuillon_DataPrjReportsProgress::ChartData() const {
  return NorvaneProjectReports_ProgressChartData(ElementItem ? ElementItem->GetData() : std::string());
}

TQuillon_DataPrjReportsPieDeveloper::TQuillon_DataPrjReportsPieDeveloper(
    QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
    std::shared_ptr<INorvaneProjectReportItem> ReportItem, TQuillon_DataPrjReportsHeader* HeaderElement,
    std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsChartPart(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement,
                                       std::move(PrjItem)) {
  Construct();
}

TQuillon_ReportChartData TQuillon_DataPrjReportsPieDeveloper::ChartData() const {
  return NorvaneProjectReports_DeveloperChartData(ElementItem ? ElementItem->GetData() : std::string());
}

}  // namespace quillon
