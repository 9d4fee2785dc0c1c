#include "views/data/TQuillonDataTimelineSubFrame.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/data/DataPageDates.h"
#include "views/data/DataPageVisibility.h"
#include "views/data/matrix/DataMatrixNodes.h"
#include "views/data/matrix/TNorvaneDataMatrixTypes.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/DisplayDate.h"

namespace quillon {

namespace {

constexpr int kHeaderHeight = 47;
constexpr float kFullBarHours = 10.0F;
constexpr int kBarHeight = 18;
constexpr QRgb kExternalActivity = 0xFF8080FF;

}  // namespace

TQuillonDataTimelineSubFrame::TQuillonDataTimelineSubFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataTimelineSubFrame"));
  setMouseTracking(true);
  setMinimumSize(200, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TQuillonDataTimelineSubFrame::Populate(const TPageModelStore& DR, const TPageProjectTree& APTree,
                                            QTreeView* MainTreeView, TQuillon_ProjectTreeViewCtrl* TreeCtrl,
                                            TDateTime FromDate, int32_t SelectedPerson)
{
  dr_ = DR;
  apTree_ = APTree;
  treeCtrl_ = TreeCtrl;
  if (tree_ != MainTreeView) {
    tree_ = MainTreeView;
    if (tree_) {
      connect(tree_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
      connect(tree_, &QTreeView::expanded, this, [this] { update(); });
      connect(tree_, &QTreeView::collapsed, this, [this] { update(); });
    }
  }
  SetFromBy(FromDate, SelectedPerson, true);
}

void TQuillonDataTimelineSubFrame::SetFromBy(TDateTime FromDate, int32_t SelectedPerson, bool Force)
{
  const TDateTime from = DateOf(FromDate);
  if (from != fromDate_ || Force) {
    fromDate_ = from;
    numberOfDays_ = std::max(1, static_cast<int>(DateOf(GetToday()) - fromDate_) + 1);
    ReadData();
    // The zoom is fitted at the next paint, when the frame has its real width.
    if (!zoomSet_ || entries_.empty()) zoomSet_ = false;
  }
  person_ = SelectedPerson;
  if (hintHooks_.Hide) hintHooks_.Hide();
  update();
}

void TQuillonDataTimelineSubFrame::ReadData()
{
  entries_.clear();
  cache_.clear();
  auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get());
  if (store == nullptr) return;
  if (const auto reported = store->GetReportedData())
    reported->GetExtendedReferenceArray(0, 0, 0, 0, entries_, fromDate_, DateOf(GetToday()), false);
  const auto visible = DataVisibleProjects(apTree_);
  std::erase_if(entries_, [&visible](const auto& Entry) { return !visible(Entry.PrjId); });
}

void TQuillonDataTimelineSubFrame::SetEntries(std::vector<TNorvaneExtendedTimeEntryReference> Entries)
{
  entries_ = std::move(Entries);
  cache_.clear();
  update();
}

std::vector<float> TQuillonDataTimelineSubFrame::DayHours(const std::shared_ptr<INorvanePTNode>& Node, int32_t Person)
{
  std::vector<float> days(static_cast<size_t>(numberOfDays_), 0.0F);
  if (!Node) return days;
  const auto key = std::make_pair(Node.get(), Person);
  if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
  TNorvaneDataMatrix_Condition cond;
  cond.CondFromNode(Node, dr_.get());
  const TNorvanePTNodeType type = Node->GetNodeType();
  // A group without activities, or a risk no activity waits on, has no work of its own (an empty
  // set would restrict nothing and show everybody's work in its row).
  const bool noActs = (type == NPTNODE_ACTGROUP || type == NPTNODE_DISCRISK) && cond.Acts.empty();
  if (type == NPTNODE_MILESTONE || type == NPTNODE_EXTACT || noActs) {
    cache_[key] = days;
    return days;
  }
  if (Person > 0) cond.Devs = {Person};
  for (const auto& entry : entries_) {
    if (!cond.TestEntry(entry, true)) continue;
    // Whole days: an entry stored with a time of day still belongs to its day.
    const auto day = static_cast<int64_t>(DateOf(entry.Date) - fromDate_);
    if (day >= 0 && day < numberOfDays_) days[static_cast<size_t>(day)] += entry.Work;
  }
  cache_[key] = days;
  return days;
}

QString TQuillonDataTimelineSubFrame::HintText(const std::shared_ptr<INorvanePTNode>& Node, TDateTime Day)
{
  if (!Node) return {};
  const auto index = static_cast<int64_t>(DateOf(Day) - fromDate_);
  if (index < 0 || index >= numberOfDays_) return {};
  const float all = DayHours(Node, 0)[static_cast<size_t>(index)];
  QString text = QString::fromStdString(GetMatrixNodeName(Node)) + QStringLiteral(": ") +
                 QLocale().toString(static_cast<double>(all), 'f', 1) + QStringLiteral(" h");
  if (person_ > 0) {
    const float mine = DayHours(Node, person_)[static_cast<size_t>(index)];
    text += QStringLiteral(" (") + QLocale().toString(static_cast<double>(mine), 'f', 1) + QStringLiteral(" h selected)");
  }
  return DisplayDate(DateOf(Day)) + QStringLiteral("\n") + text;
}

std::shared_ptr<INorvanePTNode> TQuillonDataTimelineSubFrame::NodeAtY(int Y, QRect* RowRect) const
{
  if (!tree_ || !treeCtrl_) return nullptr;
  // The rows line up with the tree's rows on screen.
  const QPoint inTree = tree_->viewport()->mapFromGlobal(mapToGlobal(QPoint(0, Y)));
  const QModelIndex index = tree_->indexAt(QPoint(10, inTree.y()));
  if (!index.isValid()) return nullptr;
  if (RowRect != nullptr) {
    const QRect rect = tree_->visualRect(index);
    const QPoint top = mapFromGlobal(tree_->viewport()->mapToGlobal(rect.topLeft()));
    *RowRect = QRect(0, top.y(), width(), rect.height());
  }
  TQuillon_ProjectTreeViewItem* row = treeCtrl_->Model()->RowOf(index);
  return row != nullptr ? row->Node() : nullptr;
}

void TQuillonDataTimelineSubFrame::paintEvent(QPaintEvent*)
{
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  if (!zoomSet_ && width() > 0) {
    const TTimelineZoom zoom = TimelineInitialZoom(static_cast<float>(width()), numberOfDays_);
    pixelsPerDay_ = zoom.PixelsPerDay;
    panOffset_ = zoom.PanOffset;
    zoomSet_ = true;
  }
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const auto dayX = [this](int Day) { return static_cast<float>(Day) * pixelsPerDay_ - panOffset_; };
  // Header: months and, when there is room, days.
  painter.fillRect(QRect(0, 0, width(), kHeaderHeight), QColor(0xF5, 0xF6, 0xF8));
  painter.setPen(QColor(0x76, 0x76, 0x7E));
  painter.drawLine(0, kHeaderHeight, width(), kHeaderHeight);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  for (int day = 0; day < numberOfDays_; ++day) {
    const float x = dayX(day);
    if (x + pixelsPerDay_ < 0 || x > width()) continue;
    const DateTimeFields fields = DecodeDateTime(fromDate_ + day);
    if (fields.day == 1 || day == 0) {
      painter.drawLine(QPointF(x, 4), QPointF(x, kHeaderHeight));
      painter.drawText(QPointF(x + 3, 16), QLocale().monthName(fields.month, QLocale::ShortFormat) + QLatin1Char(' ') +
                                               QString::number(fields.year));
    }
    if (pixelsPerDay_ >= 14) painter.drawText(QRectF(x, 24, pixelsPerDay_, 20), Qt::AlignCenter, QString::number(fields.day));
  }
  // Today's column.
  const QColor pink = QColor::fromRgba(style.ColorQZK_Pink);
  const float todayX = dayX(numberOfDays_ - 1);
  painter.fillRect(QRectF(todayX, kHeaderHeight + 1, std::max(1.0F, pixelsPerDay_), height()),
                   QColor(pink.red(), pink.green(), pink.blue(), 40));
  if (!tree_ || !treeCtrl_) return;
  painter.setClipRect(QRect(0, kHeaderHeight + 1, width(), height()));
  const QColor all = QColor::fromRgba(style.ColorTimelineScheduled);
  const QColor mine = QColor::fromRgba(style.ColorTimelineHighLight);
  const int firstDay = std::max(0, static_cast<int>(std::floor(panOffset_ / pixelsPerDay_)));
  const int lastDay = std::min(numberOfDays_ - 1, static_cast<int>(std::ceil((panOffset_ + width()) / pixelsPerDay_)));
  // The rows the tree shows, from its first visible one down to the bottom of this frame.
  const QPoint treeOrigin = mapFromGlobal(tree_->viewport()->mapToGlobal(QPoint(0, 0)));
  for (QModelIndex index = tree_->indexAt(QPoint(10, 1)); index.isValid(); index = tree_->indexBelow(index)) {
    const QRect visual = tree_->visualRect(index);
    const QRect row(0, treeOrigin.y() + visual.y(), width(), visual.height());
    if (row.top() > height()) break;
    TQuillon_ProjectTreeViewItem* item = treeCtrl_->Model()->RowOf(index);
    const std::shared_ptr<INorvanePTNode> node = item != nullptr ? item->Node() : nullptr;
    if (!node) continue;
    const float centre = static_cast<float>(row.center().y());
    const bool external = node->GetNodeType() == NPTNODE_EXTACT;
    const std::vector<float> hours = DayHours(node, 0);
    const std::vector<float> personHours = person_ > 0 ? DayHours(node, person_) : std::vector<float>();
    for (int day = firstDay; day <= lastDay; ++day) {
      const float h = hours[static_cast<size_t>(day)];
      if (h <= 0) continue;
      const float barHeight = std::min(1.0F, h / kFullBarHours) * kBarHeight;
      const QRectF bar(dayX(day) + 0.5F, centre - barHeight / 2, std::max(1.0F, pixelsPerDay_ - 1.0F), barHeight);
      painter.fillRect(bar, external ? QColor::fromRgba(kExternalActivity) : all);
      if (!personHours.empty() && personHours[static_cast<size_t>(day)] > 0) {
        const float mineHeight = std::min(1.0F, personHours[static_cast<size_t>(day)] / kFullBarHours) * kBarHeight;
        painter.fillRect(QRectF(bar.x(), centre - mineHeight / 2, bar.width(), mineHeight), mine);
      }
    }
    if (tree_->selectionModel() != nullptr && tree_->selectionModel()->isSelected(index)) {
      painter.setPen(QPen(pink, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF(0.5, centre - 9, width() - 1, 18));
    }
  }
}

void TQuillonDataTimelineSubFrame::Zoom(int Steps, float X)
{
  const float dayAtX = (X + panOffset_) / pixelsPerDay_;
  pixelsPerDay_ = std::clamp(pixelsPerDay_ * std::pow(1.25F, static_cast<float>(Steps)), 1.0F, 20.0F);
  panOffset_ = dayAtX * pixelsPerDay_ - X;
  update();
}

void TQuillonDataTimelineSubFrame::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton) {
    panning_ = true;
    panStart_ = Event->position();
  } else if (Event->button() == Qt::RightButton) {
    const std::shared_ptr<INorvanePTNode> node = NodeAtY(Event->position().toPoint().y(), nullptr);
    const TDateTime day = fromDate_ + std::floor((Event->position().x() + panOffset_) / pixelsPerDay_);
    const QString text = HintText(node, day);
    if (!text.isEmpty() && hintHooks_.Show) hintHooks_.Show(Event->globalPosition().toPoint(), text, true);
  }
}

void TQuillonDataTimelineSubFrame::mouseMoveEvent(QMouseEvent* Event)
{
  if (panning_) {
    panOffset_ -= static_cast<float>(Event->position().x() - panStart_.x());
    panStart_ = Event->position();
    update();
    return;
  }
  if (Event->position().y() <= kHeaderHeight) return;
  const std::shared_ptr<INorvanePTNode> node = NodeAtY(Event->position().toPoint().y(), nullptr);
  const TDateTime day = fromDate_ + std::floor((Event->position().x() + panOffset_) / pixelsPerDay_);
  const QString text = HintText(node, day);
  if (hintHooks_.Show) {
    if (!text.isEmpty()) hintHooks_.Show(Event->globalPosition().toPoint(), text, false);
  } else {
    QToolTip::showText(Event->globalPosition().toPoint(), text, this);
  }
}

void TQuillonDataTimelineSubFrame::mouseReleaseEvent(QMouseEvent*) { panning_ = false; }

void TQuillonDataTimelineSubFrame::wheelEvent(QWheelEvent* Event)
{
  Zoom(Event->angleDelta().y() > 0 ? 1 : -1, static_cast<float>(Event->position().x()));
  Event->accept();
}

void TQuillonDataTimelineSubFrame::leaveEvent(QEvent*)
{
  if (hintHooks_.Hide) hintHooks_.Hide();
}

}  // namespace quillon
