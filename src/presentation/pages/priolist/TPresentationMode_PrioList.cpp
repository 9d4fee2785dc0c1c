/*
 * Shows the scheduler's priority points as a list of rows and keeps a matching timeline beside it.
 * Update is the centre: it has the scheduler collect and order its points, replaces the rows, then
 * builds a new timeline from them. Clicks and keys only switch the right column between that
 * timeline and a project, or scroll the list. Whether the timeline is hidden serves as the state
 * that tells the two views apart, so HandleElementClick, HandleKeyUp and Update all read it.
 */
#include "presentation/pages/priolist/TPresentationMode_PrioList.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/pages/priolist/PrioListColumns.h"
#include "presentation/pages/priolist/TPresentationMode_PrioListElement.h"
#include "presentation/pages/priolist/TPresentationMode_PrioListTimeLine.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/pages/common/PresentationListScrollBox.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {

TPresentationMode_PrioList::TPresentationMode_PrioList(IPresentationViewCtrlInterface& ViewCtrl,
                                                       TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(ViewCtrl.GetFrameLayouts()->LayoutLeft(), ViewCtrl.GetPresentationStyle()),
      VC(ViewCtrl),
      ShowNodeDecriptionCallback(std::move(ShowNode)) {
  setObjectName(QStringLiteral("PrioList"));
  // Reaches this class's setVisible while timeline_ is still null, so only the base class acts on
  // it.
  hide();
  auto* Style = VC.GetPresentationStyle();
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(0);
  TopLayout_ = new QWidget(this);
  TopLayout_->setObjectName(QStringLiteral("PrioListHeadings"));
  TopLayout_->setFixedHeight(kHeadingHeight);
  // The strip is a plain widget; its line is drawn from eventFilter.
  TopLayout_->installEventFilter(this);
  struct Caption {
    const char* Text;
    TPrioListColumn Place;
    const char* StyleClass;
    double Size;
    bool Bold;
    Qt::Alignment Align;
  };
  // A heading stands over its column; the work sums' headings take two lines where one is too narrow.
  for (const Caption& C :
       {Caption{"Prio", kPrioListPriorityHeadingColumn, "MilestonePriority", 14, true, Qt::AlignHCenter},
        Caption{"Project Name", kPrioListProjectColumn, "MilestonePriority", 14, true, Qt::AlignLeft},
        Caption{"Milestone Name", kPrioListMilestoneColumn, "MilestonePriority", 14, true, Qt::AlignLeft},
        Caption{"Scheduled for Milestone", kPrioListScheduledHeadingColumn, "MilestonePercent", 12, false,
                Qt::AlignRight},
        Caption{"Exp Left Project", kPrioListExpLeftColumn, "MilestonePercent", 12, false, Qt::AlignRight},
        Caption{"Work Done", kPrioListWorkDoneColumn, "MilestonePercent", 12, false, Qt::AlignRight}}) {
    auto* Label = TNorvanePresentationStyledBaseText::AddTextLabel(
        TopLayout_, QRect(kPrioListRowLeft + C.Place.From, 0, C.Place.To - C.Place.From, kHeadingHeight),
        QString::fromLatin1(C.Text), QString::fromLatin1(C.StyleClass), Style, C.Size, C.Bold, C.Align);
    Label->SetSizeInPixels(true);
    Label->setWordWrap(true);
    // Collected so that SetTextScale can bring the headings to the new scale together with their
    // columns.
    headings_.Add(Label);
  }
  Column->addWidget(TopLayout_);
  const TPresentationListScrollBox List = MakePresentationListScrollBox(this, QStringLiteral("PrioListScrollBox"));
  ScrollBox_ = List.ScrollBox;
  content_ = List.Content;
  column_ = List.Column;
  column_->setContentsMargins(kPrioListRowLeft, 0, 6, 3);
  Column->addWidget(ScrollBox_, 1);

  VC.GetFrameLayouts()->PlaceInLeft(this, ListWidth());
  // A page is shown as it is made.
  TNorvanePresentationStyledFrameRectangle::setVisible(true);
  // Called directly because the base class's setVisible does not rebuild. The page must be shown
  // by now, as Update leaves the timeline of a hidden page hidden.
  Update(VC.GetSchedulerInstance());
  VC.ShowProject(nullptr);
  SetStyleClass(QStringLiteral("FramePanel"));
  // Applied only now because SetTextScale uses the heading strip, the headings and the column.
  Style->ApplyTextScale(*this);
  connect(&ZephraSymbolHighlight(), &TNorvaneZephraSymbolHelper_Highlight::HighlightRepaint, this,
          &TPresentationMode_PrioList::RepaintHighlightChanges);
}

// The timeline stands in the frame's right column, not inside this page, so it has to be deleted
// here. The QPointer is null if the timeline has already gone, and deleting null does nothing.
TPresentationMode_PrioList::~TPresentationMode_PrioList() { delete timeline_; }

void TPresentationMode_PrioList::RepaintHighlightChanges() {
  // A hover changes one or two rows: only they are drawn again, here and in the timeline, into the
  // panels' kept pictures.
  for (auto* Row : rows_) {
    if (!Row->TakeHighlightChange()) continue;
    PresentationUpdatePart(*Row, Row->rect());
    if (timeline_) timeline_->UpdateRow(*Row);
  }
}

TPresentationMode_PrioListTimeLine* TPresentationMode_PrioList::PrioListTimeLine() const { return timeline_; }

void TPresentationMode_PrioList::Update(TNorvaneScheduler_SchedulerInstance* Scheduler) {
  ++updates_;
  // Read before the old timeline is replaced: if it was hidden in favour of a project, the new one
  // stays hidden too. The first build has no timeline and counts as shown.
  const bool TimelineShown = !timeline_ || !timeline_->isHidden();
  if (Scheduler != nullptr) {
    // The points cannot be collected while a run works on the instance.
    Scheduler->AbortRunInBackground();
    if (const auto Root = VC.GetAPTree()) UpdateMilestonesReached(Root.get(), Root->GetMark() + 1);
    // The order matters: the points are sorted once all are collected and numbered once sorted,
    // and the loop below takes them in that order.
    Scheduler->AddAllActivePrioPoints();
    Scheduler->SortPrioPoints();
    Scheduler->RenumberPriorities();
    Scheduler->AllocateScheduleTreeSpace();
  }
  // Keeps a half-built list from being painted; switched on again once all rows are in.
  content_->setUpdatesEnabled(false);
  // The rows are deleted at once, so Update must not be called from a handler of one of them, and
  // row pointers taken earlier are invalid afterwards.
  for (auto* Row : rows_) delete Row;
  rows_.clear();
  if (Scheduler != nullptr)
    for (int i = 0; i < Scheduler->PrioPointCount; ++i) {
      const auto& Point = Scheduler->PrioPoints[static_cast<size_t>(i)];
      // A point without a milestone gets no row but still uses up its number: if the second of
      // three points has none, the rows are given 1 and 3.
      if (!Point.MilestoneItem) continue;
      auto* Row = new TPresentationMode_PrioListElement(content_, Point.MilestoneItem, VC, ShowNodeDecriptionCallback, i + 1);
      Row->ClickCallBack = [this](TPresentationMode_PrioListElement& Clicked) { return HandleElementClick(Clicked); };
      // Inserted before the column's last item, which so stays at the end while the rows keep the
      // points' order.
      column_->insertWidget(column_->count() - 1, Row);
      // A layout gives hidden widgets no room, so the row must be shown before adjustSize measures
      // the content.
      Row->show();
      rows_.push_back(Row);
    }
  content_->setUpdatesEnabled(true);
  content_->adjustSize();

  // Replaced after the rows, since the new timeline is built from them.
  delete timeline_;
  timeline_ = new TPresentationMode_PrioListTimeLine(VC.GetFrameLayouts()->LayoutRight(), rows_, VC,
                                                     ShowNodeDecriptionCallback);
  timeline_->SyncScrollBox = ScrollBox_;
  timeline_->TextScale = textScale_;
  VC.GetFrameLayouts()->PlaceInRight(timeline_);
  timeline_->setVisible(TimelineShown && !isHidden());
}

bool TPresentationMode_PrioList::HandleElementClick(TPresentationMode_PrioListElement& Row) {
  // Taken before the loop clears every row's selection, the clicked one's included.
  const bool WasSelected = Row.IsSelected();
  for (auto* Each : rows_) Each->SetAsUnselected();
  // A selected row brings the timeline back only if the timeline is hidden; in the other cases the
  // click opens the row's project. The clicked row is not marked here: the result tells the caller
  // whether it is selected.
  if (!timeline_ || (timeline_->isHidden() && WasSelected)) {
    ShowTimeline();
    return false;
  }
  timeline_->hide();
  VC.ShowProject(Row.ProjectNode());
  return true;
}

void TPresentationMode_PrioList::ShowTimeline() {
  VC.ShowProject(nullptr);
  if (timeline_) timeline_->show();
}

// The base class goes first because Update reads isHidden. Update alone would keep a hidden
// timeline hidden, so it is shown explicitly afterwards: a page that is shown starts with its
// timeline, not with the project last opened. Each call with true rebuilds the rows, even if the
// page was visible already.
void TPresentationMode_PrioList::setVisible(bool Visible) {
  TNorvanePresentationStyledFrameRectangle::setVisible(Visible);
  if (Visible) {
    VC.ShowProject(nullptr);
    Update(VC.GetSchedulerInstance());
    if (timeline_) timeline_->show();
  } else if (timeline_) {
    timeline_->hide();
  }
}

void TPresentationMode_PrioList::HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  QScrollBar* Bar = ScrollBox_->verticalScrollBar();
  // Page keys and capital W and S scroll in either view. Plain arrows and small w and s scroll
  // only with Shift or while the timeline shows; otherwise they go on to the timeline's handler.
  const bool Wide = Shift.testFlag(Qt::ShiftModifier) || (timeline_ && !timeline_->isHidden());
  if (Key == Qt::Key_PageUp || KeyChar == QLatin1Char('W') || (Wide && (Key == Qt::Key_Up || KeyChar == QLatin1Char('w'))))
    Bar->setValue(Bar->value() - kScrollStep);
  else if (Key == Qt::Key_PageDown || KeyChar == QLatin1Char('S') ||
           (Wide && (Key == Qt::Key_Down || KeyChar == QLatin1Char('s'))))
    Bar->setValue(Bar->value() + kScrollStep);
  else if (timeline_)
    timeline_->HandleKeyUp(Key, KeyChar, Shift);
  // Tested apart from the chain above, so the key has been passed on before Update deletes the
  // timeline that received it.
  if (Shift.testFlag(Qt::ControlModifier) && Key == Qt::Key_R) Update(VC.GetSchedulerInstance());
  if (Key == Qt::Key_Escape || Key == Qt::Key_Back) {
    for (auto* Row : rows_) Row->SetAsUnselected();
    ShowTimeline();
  }
}

void TPresentationMode_PrioList::ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  BorderColorA = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0));
  BorderColorB = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0));
  if (timeline_) timeline_->update();
}

int TPresentationMode_PrioList::ListWidth() const {
  const auto* Style = VC.GetPresentationStyle();
  // Without a style the scale counts as 1. At 1.25 the width is 604 * 1.25 = 755.
  return static_cast<int>(std::lround(kListWidth * static_cast<double>(Style ? Style->TextScale() : 1.0f)));
}

void TPresentationMode_PrioList::SetTextScale(float Scale) {
  TNorvanePresentationStyledFrameRectangle::SetTextScale(Scale);
  // Kept for the next Update, which hands it to the timeline it makes.
  textScale_ = Scale;
  // The columns grow with the text, and the page with them as far as the window leaves room.
  if (isVisible()) VC.GetFrameLayouts()->SetLeftWidth(static_cast<int>(std::lround(kListWidth * static_cast<double>(Scale))));
  // The headings and the rows (which follow the style themselves) grow alike, so the timeline's
  // lines stay beside their rows.
  TopLayout_->setFixedHeight(static_cast<int>(std::lround(kHeadingHeight * static_cast<double>(Scale))));
  headings_.Apply(Scale);
  // Only the left margin follows the scale, for example from 6 to 9 at 1.5; the other three stay
  // as they are.
  const QMargins Margins = column_->contentsMargins();
  column_->setContentsMargins(static_cast<int>(std::lround(kPrioListRowLeft * static_cast<double>(Scale))), Margins.top(),
                              Margins.right(), Margins.bottom());
  if (timeline_) {
    // Set before UpdateLayout, so that the layout is worked out with the new scale.
    timeline_->TextScale = Scale;
    timeline_->UpdateLayout();
    timeline_->update();
  }
}

bool TPresentationMode_PrioList::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == TopLayout_ && Event->type() == QEvent::Paint) {
    PaintTopStripLine(*TopLayout_, BorderColorA, BorderColorB);
    // False lets the strip's own paint event follow; the headings are child widgets and are drawn
    // after it, over the line.
    return false;
  }
  return TNorvanePresentationStyledFrameRectangle::eventFilter(Watched, Event);
}

}  // namespace quillon
