/*
 * Fills, places and draws a legend panel that slides up into a band at the bottom of its parent.
 * Its entries are either the people of one project or fixed sample steps for time, criticality or
 * bottleneck score; each filling method clears the old entries, appends new ones, sets the panel's
 * width and then its background. The person legend is rebuilt only when the project, the kind of
 * legend or the set of people changed. The slide animations drive the MarginsTop offset, 0 for
 * fully shown and the panel's height for hidden, and Relayout turns it into a position. Clicks on
 * entries come back through handlers and keep selectedPersonID_ up to date, with -1 for nobody.
 */
#include "views/board/page/TQuillon_ZephraColorLegend.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>

#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "views/board/page/TQuillon_ZephraLegendEntry.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {
namespace {

// The Row values space the time, criticality and bottleneck entries, the Person values the
// narrower person entries.
constexpr int kLegendSlideMs = 200;
constexpr int kLegendRowFirstX = 40;
constexpr int kLegendRowStep = 90;
constexpr int kLegendRowEndMargin = 40;
constexpr int kLegendPersonFirstX = 10;
constexpr int kLegendPersonStep = 52;
constexpr qreal kLegendCornerRadius = 15;
constexpr qreal kLegendOutline = 3;

}  // namespace

TQuillon_ZephraColorLegend::TQuillon_ZephraColorLegend(QWidget* Owner) : QWidget(Owner) {
  setObjectName(QStringLiteral("ColorLegend"));
  setGeometry(300, 0, 200, visibleHeigth_);
  // Both animations work on the same property, so only one may run at a time. Their start values
  // are set in SetLegendVisible, from wherever the panel is at that moment.
  showAnimation_ = new QPropertyAnimation(this, "MarginsTop", this);
  showAnimation_->setDuration(kLegendSlideMs);
  showAnimation_->setEasingCurve(QEasingCurve::InQuad);
  showAnimation_->setEndValue(0);
  hideAnimation_ = new QPropertyAnimation(this, "MarginsTop", this);
  hideAnimation_->setDuration(kLegendSlideMs);
  hideAnimation_->setEasingCurve(QEasingCurve::OutQuad);
  hideAnimation_->setEndValue(visibleHeigth_);
  // Lets the panel follow its parent's size; see eventFilter.
  if (Owner != nullptr) Owner->installEventFilter(this);
  Relayout();
}

// The animations are child objects and outlive this destructor's body, so they are stopped before
// the panel they move is taken apart.
TQuillon_ZephraColorLegend::~TQuillon_ZephraColorLegend() {
  showAnimation_->stop();
  hideAnimation_->stop();
  if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
}

// --- Filling ---

void TQuillon_ZephraColorLegend::ClearEntries() {
  // Last first; deleted later so that an entry whose own click led here is not freed under it.
  for (auto it = legendEntries_.rbegin(); it != legendEntries_.rend(); ++it) {
    TQuillon_ZephraLegendEntry* entry = *it;
    entry->ClickHandler = nullptr;
    entry->DblClickHandler = nullptr;
    entry->hide();
    // A hidden panel sends its entries no hide events: the caption is hidden here too.
    if (entry->Text) entry->Text->hide();
    entry->deleteLater();
  }
  // Emptied at once, although the entries themselves live on until the event loop deletes them;
  // later loops therefore never meet an entry that is on its way out.
  legendEntries_.clear();
}

// Neither positions nor shows the entry; the caller does that. The order of the calls is the order
// in the row and the index in legendEntries_.
void TQuillon_ZephraColorLegend::AppendEntry(TQuillon_ZephraLegendEntry* Entry) {
  Entry->ClickHandler = [this](TQuillon_ZephraLegendEntry* E) { EntryClick(E); };
  Entry->DblClickHandler = [this](TQuillon_ZephraLegendEntry* E) { EntryDblClick(E); };
  legendEntries_.push_back(Entry);
}

// Hands out the positions 40, 130, 220 and so on; with seven entries the last gets 580.
void TQuillon_ZephraColorLegend::LayOutRow(QColor Background) {
  int x = kLegendRowFirstX;
  for (TQuillon_ZephraLegendEntry* entry : legendEntries_) {
    entry->SetPosition(QPoint(x, 0));
    entry->show();
    x += kLegendRowStep;
  }
  // Measured from the last entry after it was placed, so a wider last caption widens the panel.
  // Without entries the width is 0 and nothing is painted.
  const int width = legendEntries_.empty() ? 0 : legendEntries_.back()->x() + legendEntries_.back()->width() + kLegendRowEndMargin;
  SetPanelWidth(width);
  SetFill(Background);
}

void TQuillon_ZephraColorLegend::AddPersonLegendsFor(int32_t ProjectId, const INorvaneModelStore& ModelStore,
                                                     const TNVisualPlanModel& Scene, QColor Background) {
  // Coming from another kind of legend forces a rebuild even if the people are the same.
  bool changed = !personMode_;
  if (ProjectId != activeProject_) {
    activeDevelopers_.clear();
    activeProject_ = ProjectId;
    // Another project's people: nobody of the old selection is shown any more.
    selectedPersonID_ = -1;
    changed = true;
  }
  for (const auto& act : ModelStore.GetActList()) {
    // insert() reports true only for a developer not seen before. People are only added here:
    // somebody whose last activity has gone stays in the set until the project or the kind of
    // legend changes.
    if (act && act->GetPrjId() == ProjectId && activeDevelopers_.insert(act->GetDeveloperId()).second) changed = true;
  }

  // Holds back painting while entries are replaced, so no half-filled panel shows; the call at the
  // end turns it on again.
  setUpdatesEnabled(false);
  if (changed) {
    ClearEntries();
    personMode_ = true;
    std::vector<TQuillon_ZephraLegendEntry*> entries;
    for (const int32_t id : activeDevelopers_) {
      // An activity without a person, or naming one the registry does not know, gets no entry.
      std::shared_ptr<INorvanePersonsItem> person = ModelStore.GetPersonsItem(id);
      if (!person) continue;
      entries.push_back(new TPersonLegendEntry(this, std::move(person), Scene));
    }
    // Sorted by the rules of the user's language; entries with equal sort texts keep the order of
    // activeDevelopers_.
    std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
      return QString::localeAwareCompare(a->SortByString, b->SortByString) < 0;
    });
    int position = 0;
    for (TQuillon_ZephraLegendEntry* entry : entries) {
      AppendEntry(entry);
      // New entries know nothing of the earlier click, so the selection is restored from
      // selectedPersonID_ before the entry is drawn.
      entry->Selected = entry->Id == selectedPersonID_;
      entry->UpdateVisual();
      entry->SetPosition(QPoint(kLegendPersonFirstX + kLegendPersonStep * position++, 0));
      entry->show();
    }
    // Three people get the positions 10, 62 and 114 and a panel 156 wide.
    SetPanelWidth(static_cast<int>(entries.size()) * kLegendPersonStep);
  } else {
    // Same people as before: the widgets stay and only their look is brought up to date.
    for (TQuillon_ZephraLegendEntry* entry : legendEntries_) entry->UpdateVisual();
  }
  SetFill(Background);
  setUpdatesEnabled(true);
}

void TQuillon_ZephraColorLegend::AddTimeLegends(const TNVisualPlanModel& Scene, QColor Background) {
  setUpdatesEnabled(false);
  ClearEntries();
  // Forgetting the people makes the next person legend collect them afresh. The project and the
  // selected person are kept, so returning to the same project can show the selection again.
  activeDevelopers_.clear();
  personMode_ = false;
  struct TStep {
    int32_t Days;
    const char* Caption;
  };
  // The order matters: the entries at index 5 and 6 get a special look below, so a step added or
  // moved before them means changing those indexes too.
  static constexpr TStep kSteps[] = {{0, "1 week"},     {28, "4 weeks"},         {91, "13 weeks"},     {182, "1/2 year"},
                                     {365, "1 year or more"}, {365, "Not scheduled"}, {365, "Risk related"}};
  for (const TStep& step : kSteps) AppendEntry(new TTimeLegendEntry(this, step.Days, QString::fromUtf8(step.Caption), Scene));
  const QColor grey = QColor::fromRgba(Scene.GetStyleSettings().GreyColor);
  // The last two carry 365 days like the one before; their look is what the board gives an activity
  // without a date (grey) and one whose date depends on a risk (a dashed grey outline).
  legendEntries_[5]->Symbol->SetFill(grey);
  legendEntries_[6]->Symbol->SetFill(QColor());
  legendEntries_[6]->Symbol->SetStroke(grey, 4, Qt::DashLine);
  LayOutRow(Background);
  setUpdatesEnabled(true);
}

void TQuillon_ZephraColorLegend::AddCriticalityLegends(const TNVisualPlanModel& Scene, QColor Background) {
  setUpdatesEnabled(false);
  ClearEntries();
  activeDevelopers_.clear();
  personMode_ = false;
  struct TStep {
    float Value;
    const char* Caption;
  };
  // Each entry's colour is computed from its sample value; -1 is the value that stands for "not
  // calculated" here, whereas the bottleneck legend uses -99.
  static constexpr TStep kSteps[] = {{-1, "not calculated"}, {0, "0 %"},     {0.25f, "25 %"},
                                     {0.5f, "50 %"},         {0.75f, "75 %"}, {1, "100 %"}};
  for (const TStep& step : kSteps) {
    AppendEntry(new TCriticalityLegendEntry(this, QColor::fromRgba(NorvaneAnalysis_CriticalityColor(step.Value)),
                                            QString::fromUtf8(step.Caption), Scene));
  }
  LayOutRow(Background);
  setUpdatesEnabled(true);
}

void TQuillon_ZephraColorLegend::AddBottleneckLegends(const TNVisualPlanModel& Scene, QColor Background) {
  setUpdatesEnabled(false);
  ClearEntries();
  activeDevelopers_.clear();
  personMode_ = false;
  struct TStep {
    float Value;
    const char* Caption;
    const char* Hint;
  };
  static constexpr const char* kScore = "Bottleneck analysis score.";
  // From 50 % on each step doubles the one before, up to 8 for 800 %; unlike criticality, the
  // samples go beyond 1.
  static constexpr TStep kSteps[] = {{-99, "not calculated", "No score calculated for this activity."},
                                     {0, "0 %", kScore},
                                     {0.5f, "50 %", kScore},
                                     {1, "100 %", kScore},
                                     {2, "200 %", kScore},
                                     {4, "400 %", kScore},
                                     {8, "800 %", kScore}};
  for (const TStep& step : kSteps) {
    auto* entry = new TCriticalityLegendEntry(this, QColor::fromRgba(NorvaneAnalysis_BottleneckColor(step.Value)),
                                              QString::fromUtf8(step.Caption), Scene);
    entry->setToolTip(QString::fromUtf8(step.Hint));
    AppendEntry(entry);
  }
  LayOutRow(Background);
  setUpdatesEnabled(true);
}

// Keeps entries, selection and width; only the colours are refreshed.
void TQuillon_ZephraColorLegend::RefreshBGColor(QColor Background) {
  for (TQuillon_ZephraLegendEntry* entry : legendEntries_) entry->UpdateVisual();
  SetFill(Background);
}

// --- Clicks ---

void TQuillon_ZephraColorLegend::EntryClick(TQuillon_ZephraLegendEntry* Entry) {
  const bool person = dynamic_cast<TPersonLegendEntry*>(Entry) != nullptr;
  // Kind and id are read before the handler runs, because the entry may be gone from the legend
  // afterwards.
  const int32_t id = Entry->Id;
  // Turns null if the handler deletes the legend itself; the method then returns without touching
  // any member.
  QPointer<TQuillon_ZephraColorLegend> self(this);
  if (OnPersonSelect && person) {
    // The handler may rebuild the legend: the entry is not looked at again after it.
    selectedPersonID_ = id == selectedPersonID_ ? -1 : id;
    OnPersonSelect(selectedPersonID_);
    if (!self) return;
  } else {
    // A click on an entry that is not a person, or with no select handler set, drops the
    // selection.
    selectedPersonID_ = -1;
  }
  // Walks the list as it is now, so it also fits entries the handler has just rebuilt, and unmarks
  // the person selected before.
  for (TQuillon_ZephraLegendEntry* entry : legendEntries_) {
    if (auto* p = dynamic_cast<TPersonLegendEntry*>(entry)) p->Selected = p->Person->GetPersonID() == selectedPersonID_;
    entry->UpdateVisual();
  }
}

void TQuillon_ZephraColorLegend::EntryDblClick(TQuillon_ZephraLegendEntry* Entry) {
  if (OnPersonDblClick && dynamic_cast<TPersonLegendEntry*>(Entry) != nullptr) OnPersonDblClick(Entry->Id);
}

// --- Sliding and placement ---

void TQuillon_ZephraColorLegend::SetLegendVisible(bool Visible) {
  // Holds the wanted state, not what is on screen, as the slide takes another 200 ms. Starting
  // from the current offset avoids a jump when the direction changes midway: a hide reversed at
  // offset 20 slides from 20 back to 0.
  legendVisible_ = Visible;
  if (Visible) {
    hideAnimation_->stop();
    showAnimation_->setStartValue(marginsTop_);
    showAnimation_->start();
  } else {
    showAnimation_->stop();
    hideAnimation_->setStartValue(marginsTop_);
    hideAnimation_->start();
  }
}

void TQuillon_ZephraColorLegend::SetVisibleHeigth(int Height) {
  visibleHeigth_ = Height;
  // Has to equal the panel's height, because Relayout hides the panel only once the offset has
  // reached it.
  hideAnimation_->setEndValue(Height);
  Relayout();
}

void TQuillon_ZephraColorLegend::SetMarginsTop(int Top) {
  if (marginsTop_ == Top) return;
  marginsTop_ = Top;
  Relayout();
}

void TQuillon_ZephraColorLegend::PlaceIn(const QRect& Band) {
  // From now on this band replaces the one derived from the parent, and parent resizes no longer
  // move the panel; the caller passes a new band when its layout changes.
  band_ = Band;
  Relayout();
}

void TQuillon_ZephraColorLegend::SetPanelWidth(int Width) {
  // Compared before resize() overwrites the old width. The signal goes out last, when the panel
  // already has its new geometry, and only for a real change.
  const bool changed = Width != width();
  resize(Width, visibleHeigth_);
  Relayout();
  if (changed) emit WantedWidthChanged(Width);
}

void TQuillon_ZephraColorLegend::Relayout() {
  QWidget* parent = parentWidget();
  QRect band;
  if (band_) {
    band = *band_;
  } else if (parent != nullptr) {
    band = QRect(0, parent->height() - kBandHeight, parent->width(), kBandHeight);
  } else {
    band = QRect(0, 0, width(), kBandHeight);
  }
  // Centred in the band: a panel 156 wide in a band of 1000 starts 422 from its left edge. A panel
  // wider than the band sticks out on both sides.
  setGeometry(band.x() + (band.width() - width()) / 2, band.y() + marginsTop_, width(), visibleHeigth_);
  setVisible(marginsTop_ < visibleHeigth_);
}

void TQuillon_ZephraColorLegend::SetFill(QColor Background) {
  fillColor_ = Background;
  update();
}

bool TQuillon_ZephraColorLegend::eventFilter(QObject* Watched, QEvent* Event) {
  // Qt sends the resize event after the new size is in place, so Relayout already reads the right
  // height. The event is passed on, and the parent still handles it.
  if (Watched == parentWidget() && Event->type() == QEvent::Resize && !band_) Relayout();
  return QWidget::eventFilter(Watched, Event);
}

void TQuillon_ZephraColorLegend::paintEvent(QPaintEvent*) {
  if (width() <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Only the top corners are round; the bottom edge lies below the canvas and is never seen.
  const QRectF r = QRectF(rect()).adjusted(kLegendOutline / 2, kLegendOutline / 2, -kLegendOutline / 2, kLegendOutline);
  QPainterPath outline;
  outline.moveTo(r.left(), r.bottom());
  outline.lineTo(r.left(), r.top() + kLegendCornerRadius);
  // Turns clockwise from the left side (180 degrees) to the top; the second arc goes on from the
  // top (90 degrees) to the right side.
  outline.arcTo(QRectF(r.left(), r.top(), 2 * kLegendCornerRadius, 2 * kLegendCornerRadius), 180, -90);
  outline.lineTo(r.right() - kLegendCornerRadius, r.top());
  outline.arcTo(QRectF(r.right() - 2 * kLegendCornerRadius, r.top(), 2 * kLegendCornerRadius, 2 * kLegendCornerRadius), 90, -90);
  outline.lineTo(r.right(), r.bottom());
  outline.closeSubpath();
  painter.fillPath(outline, fillColor_);
  // The pen is 3 wide and centred on the path; the inset of 1.5 above keeps the whole line inside
  // the widget at the top, left and right, while the bottom line falls outside and is clipped.
  painter.strokePath(outline, QPen(QColor::fromRgba(0xFFF0F0F0U), kLegendOutline));
}

}  // namespace quillon
