/*
 * Builds four tiles once in the constructor and then refreshes their texts and hints. UpdateTexts
 * does the refresh: it reads the earlier report's figures from the element's JSON, takes the
 * current ones from ReportItem and shows the differences when an earlier date is known. The
 * constructor calls it once the labels exist, and UpdateVisual calls it again. The stored figures
 * are reset on every run, so none survives from earlier content. Export takes a picture of the
 * same widgets.
 */
#include "reports/TQuillon_DataPrjReportsInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/NorvaneJsonDataHelper.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "widgets/DisplayDate.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// The plain text format keeps Qt from reading markup into a value.
QLabel* InfoLabel(QWidget* Parent, const QString& Name, int PixelSize, bool Bold) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setPixelSize(PixelSize);
  font.setBold(Bold);
  label->setFont(font);
  return label;
}

// Name is both the object name and the # selector, so fill and border apply to this frame and not
// to the labels inside it. It must therefore be usable as a style sheet id. A Stroke of 0 means no
// border.
QFrame* InfoTile(QWidget* Parent, const QString& Name, uint32_t Fill, uint32_t Stroke = 0) {
  auto* tile = new QFrame(Parent);
  tile->setObjectName(Name);
  QString sheet = QStringLiteral("#%1 { background-color: %2; border-radius: 5px; %3 }")
                      .arg(Name, NorvaneProjectReports_Color(Fill).name(QColor::HexArgb),
                           Stroke != 0 ? QStringLiteral("border: 2px solid %1;").arg(NorvaneProjectReports_Color(Stroke).name(QColor::HexArgb))
                                       : QString());
  tile->setStyleSheet(sheet);
  return tile;
}

// The priority-point symbol at the right end of the priority tile.
class TInfoPrioSymbol final : public QWidget {
 public:
  void SetColor(const QColor& Color) {
    color_ = Color;
    update();
  }
  QColor Color() const { return color_; }

  explicit TInfoPrioSymbol(QWidget* Parent) : QWidget(Parent) {
    setFixedSize(24, 24);
    // Mouse events go to the tile beneath, so the symbol does not get in the way of the tile's
    // hint.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto& style = GlobalStyleConfig();
    path_ = SvgPathToPainterPath(QString::fromStdString(style.PrioPointChapeNoCircle));
    color_ = NorvaneProjectReports_Color(style.MilestonePrioPointColor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (path_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = path_.boundingRect();
    // One factor for both axes keeps the proportions: a 48 by 12 path in the 24 by 24 widget gives
    // min(0.5, 2) = 0.5. The lower bound of 1.0 prevents a division by zero for a path without
    // width or height, such as a straight line.
    const double scale = std::min(width() / std::max(1.0, box.width()), height() / std::max(1.0, box.height()));
    painter.scale(scale, scale);
    // The painter applies the last transformation first, so the path's corner moves to the origin
    // before the scaling.
    painter.translate(-box.topLeft());
    painter.fillPath(path_, color_);
  }

 private:
  QPainterPath path_;
  QColor color_;
};

}  // namespace

// A value that rounds to zero is replaced by a plain 0.0, so -0.4 is shown as 0 and not as -0.
// Other negative values keep their sign: -0.6 comes out as -1.
QString NorvaneProjectReports_Hours(double Value) {
  return QString::fromStdString(FormatFloat(std::round(Value) == 0 ? 0.0 : Value, 0, DigitGrouping::None));
}

TQuillon_DataPrjReportsInfo::TQuillon_DataPrjReportsInfo(QWidget* AOwner,
                                                         std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                                         std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                                         TQuillon_DataPrjReportsHeader* HeaderElement,
                                                         std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsPart(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement, std::move(PrjItem)) {
  const auto& style = GlobalStyleConfig();
  auto* row = new QHBoxLayout(MainLayout);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(0);

  // Builds one value tile and hands its two labels out through the reference parameters, which
  // sets the members passed in. The value label has the stretch and takes the height the
  // description leaves.
  auto valueTile = [&](const QString& name, uint32_t fill, const QString& description, QLabel*& value, QLabel*& desc) {
    QFrame* tile = InfoTile(MainLayout, name, fill);
    tile->setFixedWidth(150);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 4, 0, 4);
    value = InfoLabel(tile, name + QStringLiteral("Val"), 16, true);
    desc = InfoLabel(tile, name + QStringLiteral("Desc"), 10, false);
    desc->setText(description);
    column->addWidget(value, 1);
    column->addWidget(desc);
    return tile;
  };
  WorkDoneLayout = valueTile(QStringLiteral("WorkDone"), style.ColorQZK_Green, QStringLiteral("Work Done [h]"), lWorkDoneVal,
                             lWorkDoneDesc);
  WorkLeftLayout = valueTile(QStringLiteral("WorkLeft"), style.ColorQZK_Orange, QStringLiteral("Work Left [h]"), lWorkLeftVal,
                             lWorkLeftDesc);
  row->addWidget(WorkDoneLayout);
  row->addSpacing(4);
  row->addWidget(WorkLeftLayout);
  row->addSpacing(2);

  StatLayout = InfoTile(MainLayout, QStringLiteral("Stat"), style.ColorQZK_Orange);
  StatLayout->setFixedWidth(70);
  auto* stats = new QVBoxLayout(StatLayout);
  stats->setContentsMargins(2, 3, 8, 0);
  stats->setSpacing(0);
  // Adds one row of fixed height, caption left and value right. The caption also forms the object
  // names, for example Statp50 and Statp50Val. The lambda uses StatLayout and stats, so both must
  // be set up before the first call.
  auto statRow = [&](const QString& caption, QLabel*& value) {
    auto* line = new QWidget(StatLayout);
    line->setFixedHeight(17);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* name = InfoLabel(line, QStringLiteral("Stat") + caption, 10, false);
    name->setText(caption + u' ');
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    value = InfoLabel(line, QStringLiteral("Stat") + caption + QStringLiteral("Val"), 12, true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(name);
    layout->addWidget(value, 1);
    stats->addWidget(line);
  };
  statRow(QStringLiteral("p50"), lStatP50Val);
  statRow(QStringLiteral("p75"), lStatP75Val);
  statRow(QStringLiteral("p90"), lStatP90Val);
  // The stretch takes the leftover height, which keeps the three rows together at the top.
  stats->addStretch(1);
  row->addWidget(StatLayout);
  row->addSpacing(3);

  PrioLayout = InfoTile(MainLayout, QStringLiteral("Prio"), style.ColorQZK_BG, style.MilestoneShapeColor);
  auto* prio = new QVBoxLayout(PrioLayout);
  prio->setContentsMargins(0, 4, 0, 4);
  lPrioVal = InfoLabel(PrioLayout, QStringLiteral("PrioVal"), 16, true);
  lPrioDesc = InfoLabel(PrioLayout, QStringLiteral("PrioDesc"), 10, false);
  lPrioDesc->setText(QStringLiteral("Priority"));
  // The symbol sits at the right end of the tile, beside the value rather than under it: the value
  // centres in the width the symbol leaves, so "none" or "3 ... 7" never runs over the star.
  auto* symbol = new TInfoPrioSymbol(PrioLayout);
  // Kept as a plain QWidget because the symbol's class is local to this file; the two colour
  // methods cast it back.
  prioSymbol_ = symbol;
  auto* valueRow = new QHBoxLayout;
  valueRow->setContentsMargins(0, 0, 2, 0);
  valueRow->setSpacing(0);
  valueRow->addWidget(lPrioVal, 1);
  valueRow->addWidget(symbol, 0, Qt::AlignTop);
  prio->addLayout(valueRow, 1);
  prio->addWidget(lPrioDesc);
  // The first three tiles and the gaps take a fixed 150 + 4 + 150 + 2 + 70 + 3 = 379 pixels; this
  // tile has the stretch and gets the rest.
  row->addWidget(PrioLayout, 1);

  // Has to follow the tiles: UpdateTexts writes to their labels without null checks.
  UpdateTexts();
  SetElementHeight(70);
}

// The static cast is unchecked and holds because the constructor stores nothing but a
// TInfoPrioSymbol in prioSymbol_. Setting the colour also requests a repaint.
void TQuillon_DataPrjReportsInfo::SetPrioPointSymbolColor(const QColor& Color) {
  static_cast<TInfoPrioSymbol*>(prioSymbol_)->SetColor(Color);
}

QColor TQuillon_DataPrjReportsInfo::PrioPointSymbolColor() const {
  return static_cast<const TInfoPrioSymbol*>(prioSymbol_)->Color();
}

// Works in two steps. The stored figures are read even without a ReportItem, but the labels are
// then left as they were.
void TQuillon_DataPrjReportsInfo::UpdateTexts() {
  FromDate = 0;
  LastReportId = 0;
  LastWork = 0;
  LastEstTotal = 0;
  const std::string data = ElementItem ? ElementItem->GetData() : std::string();
  if (!data.empty()) {
    const auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_object()) {
      // FromDate decides whether changes are shown at all. When it is missing, not a string or not
      // a readable date it stays 0, and the figures appear without changes, whatever LastWork and
      // LastEstTotal hold.
      if (const auto it = json.find("FromDate"); it != json.end() && it->is_string())
        FromDate = ParseIsoDateTime(it->get<std::string>()).value_or(0);
      if (const auto it = json.find("LastReportId"); it != json.end()) LastReportId = NorvaneJsonDataHelper_ToInt32(*it).value_or(0);
      if (const auto it = json.find("LastWork"); it != json.end()) LastWork = NorvaneJsonDataHelper_ToFloat(*it).value_or(0);
      if (const auto it = json.find("LastEstTotal"); it != json.end()) LastEstTotal = NorvaneJsonDataHelper_ToFloat(*it).value_or(0);
    }
  }
  if (!ReportItem) return;
  const INorvaneProjectReportItem& r = *ReportItem;
  const double done = r.GetReportedWork();
  // Example: 55 hours reported of an estimated total of 120, with LastWork 40 and LastEstTotal 100
  // stored. Then left is 120 - 55 = 65, d is 55 - 40 = 15, and the earlier remainder is 100 - 40 =
  // 60, so c is 5. The tiles read 55 (+ 15) and 65 (+ 5).
  const double left = r.GetEstimatedTotal() - done;
  QString doneChange, leftChange;
  if (FromDate > 0) {
    const double d = done - LastWork;
    // Any d below 0.01, negative ones included, shows as ± 0. The threshold also absorbs small
    // differences that arise because LastWork is kept as a float while the subtraction is done in
    // double.
    doneChange = d < 0.01 ? QStringLiteral(" (± 0)") : QStringLiteral(" (+ %1)").arg(NorvaneProjectReports_Hours(d));
    const double c = left - (LastEstTotal - LastWork);
    // Remaining work can move either way. A negative c brings its own minus sign from the
    // formatting, so -12 gives (-12), while a positive one gets its plus sign here.
    if (std::fabs(c) < 0.01)
      leftChange = QStringLiteral(" (± 0)");
    else if (c < 0)
      leftChange = QStringLiteral(" (%1)").arg(NorvaneProjectReports_Hours(c));
    else
      leftChange = QStringLiteral(" (+ %1)").arg(NorvaneProjectReports_Hours(c));
  }
  lWorkDoneVal->setText(NorvaneProjectReports_Hours(done) + doneChange);
  lWorkLeftVal->setText(NorvaneProjectReports_Hours(left) + leftChange);
  // With FromDate at 0 this text goes unused, since both change texts are empty then.
  const QString since = DisplayDate(FromDate);
  WorkDoneLayout->setToolTip(doneChange.isEmpty() ? QStringLiteral("Reported work")
                                                  : QStringLiteral("Reported work (change since last report %1)").arg(since));
  WorkLeftLayout->setToolTip(leftChange.isEmpty()
                                 ? QStringLiteral("Expected remaining work")
                                 : QStringLiteral("Expected remaining work (change since last report %1)").arg(since));
  // The estimates are totals, so the reported work is taken off to get the remainder: a
  // GetEstimatedTotal50 of 110 with 55 hours reported shows 55. Results are not clamped, so more
  // work reported than estimated shows as a negative number.
  lStatP50Val->setText(NorvaneProjectReports_Hours(r.GetEstimatedTotal50() - done));
  lStatP75Val->setText(NorvaneProjectReports_Hours(r.GetEstimatedTotal75() - done));
  lStatP90Val->setText(NorvaneProjectReports_Hours(r.GetEstimatedTotal90() - done));
  StatLayout->setToolTip(QStringLiteral("Probability distribution of remaining work."));

  const int32_t priority = r.GetPriority();
  const int32_t priorityLow = r.GetPriorityLow();
  QString prio;
  // A project in one of the listed states shows that state's name instead of a priority. Any other
  // status value goes to the default branch, where 3 and 7 give "3 ... 7", and 3 and 3 give just
  // "3".
  switch (static_cast<TNorvaneProjectStatus>(r.GetPrjStatus())) {
    case PRJSTATUS_IDEA: prio = QStringLiteral("Idea"); break;
    case PRJSTATUS_PLANNED: prio = QStringLiteral("Planned"); break;
    case PRJSTATUS_PAUSED: prio = QStringLiteral("Paused"); break;
    case PRJSTATUS_DONE: prio = QStringLiteral("Done"); break;
    case PRJSTATUS_CLOSED: prio = QStringLiteral("Closed"); break;
    default:
      if (!NorvaneProjectReportFunctions_HasPriority(priority))
        prio = QStringLiteral("none");
      else if (priority == priorityLow)
        prio = QString::number(priority);
      else
        prio = QStringLiteral("%1 ... %2").arg(priority).arg(priorityLow);
  }
  lPrioVal->setText(prio);
  PrioLayout->setToolTip(!NorvaneProjectReportFunctions_HasPriority(priority) || priority == priorityLow
                             ? QStringLiteral("Priority of project PrioPoint")
                             : QStringLiteral("Priority of project PrioPoints, highest and lowest."));
}

void TQuillon_DataPrjReportsInfo::UpdateVisual() {
  TQuillon_DataPrjReportsPart::UpdateVisual();
  UpdateTexts();
}

void TQuillon_DataPrjReportsInfo::SetEditMode(bool Value) {
  TQuillon_DataPrjReportsPart::SetEditMode(Value);
  // This class makes no tool bar before the first edit, hence the null check. Clearing first keeps
  // the tools from piling up when edit mode is set repeatedly.
  if (ToolBar != nullptr) ToolBar->ClearTools();
  if (Value) {
    CreateToolBar();
    AddDefaultEditToolsToToolBar();
  }
}

void TQuillon_DataPrjReportsInfo::AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) {
  Document.AddHeading(lTitle->text(), Level, QStringLiteral("ReportHeading"));
  // The picture is taken from the live widgets, so it shows the texts of the last UpdateTexts. The
  // image count in the name tells pictures with equal titles apart: the title Info and a count of
  // 2 give Info_2.
  Document.AddImage(lTitle->text() + u'_' + QString::number(Document.ImageCount()), MainLayout, 0);
}

}  // namespace quillon
