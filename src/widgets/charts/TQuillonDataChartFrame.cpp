#include "widgets/charts/TQuillonDataChartFrame.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace quillon {
namespace {

// The window the frame moves into: 600 x 520 logical pixels at first, freely resizable.
constexpr QSize kChartWindowSize(600, 520);

}  // namespace

TQuillonDataChartFrame::TQuillonDataChartFrame(QWidget* Owner) : QWidget(Owner)
{
  setObjectName(QStringLiteral("QuillonDataChartFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 6);
  lTitle = new QLabel(this);
  lTitle->setObjectName(QStringLiteral("lTitle"));
  lTitle->setTextFormat(Qt::PlainText);
  QFont titleFont = lTitle->font();
  titleFont.setPointSizeF(14);
  lTitle->setFont(titleFont);
  subTitleLabel_ = new QLabel(this);
  subTitleLabel_->setObjectName(QStringLiteral("lSubTitle"));
  subTitleLabel_->setTextFormat(Qt::PlainText);
  subTitleLabel_->setWordWrap(true);
  subTitleLabel_->hide();
  layout->addWidget(lTitle);
  layout->addWidget(subTitleLabel_);
}

void TQuillonDataChartFrame::MakeHorizBarDitrChart(const QStringList& ColumnNames, const QStringList& RowNames,
                                                   const std::vector<std::vector<float>>& Values, const QString& Title,
                                                   const QString& ValueFormat, const std::vector<uint32_t>& RowColors)
{
  auto* chart = new QChart();
  chart->setTitle(Title);
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* series = new QHorizontalStackedBarSeries();
  series->setBarWidth(1.0);
  const auto rows = std::min<qsizetype>(RowNames.size(), static_cast<qsizetype>(Values.size()));
  for (qsizetype r = 0; r < rows; ++r) {
    auto* set = new QBarSet(RowNames[r]);
    const auto& row = Values[static_cast<size_t>(r)];
    // The last column first, so that the first column is drawn on top.
    for (qsizetype c = ColumnNames.size() - 1; c >= 0; --c) {
      *set << (static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : 0.0f);
    }
    if (static_cast<size_t>(r) < RowColors.size()) {
      const QColor colour = QColor::fromRgba(RowColors[static_cast<size_t>(r)]);
      set->setColor(colour);
      set->setBorderColor(colour.darker(127 + 100));
    }
    series->append(set);
  }
  chart->addSeries(series);

  auto* categories = new QBarCategoryAxis();
  QStringList reversed;
  for (qsizetype c = ColumnNames.size() - 1; c >= 0; --c) reversed << ColumnNames[c];
  categories->append(reversed);
  categories->setTitleText(QStringLiteral("Confidence level"));
  chart->addAxis(categories, Qt::AlignLeft);
  series->attachAxis(categories);

  auto* values = new QValueAxis();
  values->setTitleText(QStringLiteral("Estimated cost for work"));
  // Qt Charts takes a printf format; "0 h" style texts keep their unit after the number.
  if (!ValueFormat.isEmpty()) {
    QString unit = ValueFormat;
    unit.remove(QLatin1Char('0')).remove(QLatin1Char('#')).remove(QLatin1Char('.')).remove(QLatin1Char(','));
    values->setLabelFormat(QStringLiteral("%.0f") + unit);
  } else {
    values->setLabelFormat(QStringLiteral("%.0f"));
  }
  chart->addAxis(values, Qt::AlignBottom);
  series->attachAxis(values);
  chart->legend()->setVisible(rows > 2);

  delete chartView_;
  auto* view = new QChartView(chart, this);
  view->setObjectName(QStringLiteral("Chart"));
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(300, 240);
  chartView_ = view;
  layout()->addWidget(view);
}

QWidget* TQuillonDataChartFrame::OpenInWindow()
{
  auto* window = new QWidget(nullptr, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("QuillonDataChartWindow"));
  window->setWindowTitle(lTitle->text());
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  subTitleLabel_->setText(SubTitle);
  subTitleLabel_->setVisible(!SubTitle.isEmpty());
  setParent(window);
  layout->addWidget(this);
  window->resize(kChartWindowSize);
  window->show();
  return window;
}

}  // namespace quillon
