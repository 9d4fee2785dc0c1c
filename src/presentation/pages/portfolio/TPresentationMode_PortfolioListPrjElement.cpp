/*
 * Shows one project as a row: name, manager, work left and work done over a band whose gradient
 * shows the spread of the work left. The constructor fills in what the registry knows at once and
 * starts a worker thread for the distribution. The worker posts its result back to the main
 * thread, where ApplyFigures stores it and tells the page. The page answers through
 * MakeWorkDistrGradient with the common reference, which yields the colour stops that paintEvent
 * draws. Until then the band has a plain fill.
 */
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListPrjElement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/pages/common/PresentationPictograms.h"
#include "presentation/pages/portfolio/PortfolioListColumns.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// Rounds to whole hours, so 12.6 shows as "13".
QString Hours(double Value) { return QString::number(Value, 'f', 0); }

// A label over a column of the list (page coordinates: the row lies at the page's left edge).
TNorvanePresentationStyledBaseText* Label(QWidget* Row, TPortfolioListColumn Column, const QString& Text,
                                          const char* StyleClass, TNorvanePresentationStyle* Style, double Size,
                                          bool Bold, Qt::Alignment Align) {
  auto* Made = TNorvanePresentationStyledBaseText::AddTextLabel(
      Row, QRect(Column.From, 0, Column.To - Column.From, TPresentationMode_PortfolioListElement::kRowHeight), Text,
      QString::fromLatin1(StyleClass), Style, Size, Bold, Align);
  Made->SetSizeInPixels(true);
  return Made;
}

}  // namespace

TPresentationMode_PortfolioListPrjElement::TPresentationMode_PortfolioListPrjElement(
    QWidget* Owner, std::shared_ptr<INorvanePTNode> Node, IPresentationViewCtrlInterface& ViewCtrl,
    TDescriptionOverlay_ShowNodeCallback ShowNode, std::optional<std::uint64_t> Seed,
    std::function<void(TPresentationMode_PortfolioListPrjElement&)> FiguresIn)
    : TPresentationMode_PortfolioListElement(Owner, std::move(Node), ViewCtrl, std::move(ShowNode)),
      figuresIn_(std::move(FiguresIn)) {
  setObjectName(QStringLiteral("PortfolioListPrjElement"));
  // Neither the cast nor the item is checked here: Node has to be a project node with an item, as
  // the category's loop ensures.
  PrjItem_ = static_cast<const INorvanePTProjectNode&>(*Node_).GetProjectItem();
  auto* Style = VC.GetPresentationStyle();
  const auto DR = VC.GetDR();
  nameLabel_ = Label(this, kPortfolioNameColumn, QString::fromStdString(PrjItem_->GetPrjName()), "MilestonePriority",
                     Style, 14, true, Qt::AlignLeft);
  nameLabel_->SetElideRight(true);

  // Without a registry or a matching person the manager column stays empty.
  person_ = DR ? DR->GetPersonsItem(PrjItem_->GetAdministrator()) : nullptr;
  if (person_) {
    personImaginary_ = person_->GetImaginary();
    // Colour, initials, name and work done are read once here; later changes in the registry show
    // only when the row is made anew.
    personColour_ = NorvaneZephraSymbolHelper_PersonColour(*person_);
    // An imaginary person gets the symbol from paintEvent but no initials.
    if (!personImaginary_)
      initialsLabel_ = Label(this, kPortfolioManagerColumn, QString::fromStdString(person_->GetInitials()),
                             "MilestonePriority", Style, 14, true, Qt::AlignHCenter);
  }

  const TNorvaneProjectStatus Status = PrjItem_->GetPrjStatus();
  // Done and closed projects have nothing left to estimate: they show 0 straight away, start no
  // worker and keep the plain band. The others show "…" until their figures arrive.
  hasDistribution_ = Status != PRJSTATUS_DONE && Status != PRJSTATUS_CLOSED;
  workLeftLabel_ = Label(this, kPortfolioWorkLeftColumn, hasDistribution_ ? QStringLiteral("…") : Hours(0),
                         "MilestonePercent", Style, 12, false, Qt::AlignRight);
  // Sums over the whole activity list of the registry, taking those of this project that are not
  // deleted.
  if (DR)
    for (const auto& Act : DR->GetActList())
      if (Act && Act->GetPrjId() == PrjItem_->GetPrjID() && !Act->GetIsDeleted()) WorkDone_ += Act->GetWorkDone();
  workDoneLabel_ = Label(this, kPortfolioWorkDoneColumn, Hours(WorkDone_), "MilestonePercent", Style, 12, false,
                         Qt::AlignRight);
  for (auto* Each : {nameLabel_, initialsLabel_, workLeftLabel_, workDoneLabel_}) Labels_.Add(Each);
  SetStyleClass(QStringLiteral("ProjectListItem"));
  FollowTextScale();

  if (hasDistribution_) {
    // Built here from the tree (main thread); only the draws run on the worker.
    CalcTimeDist = std::make_shared<TNorvaneCalcTimeDistProject>(Node_, nullptr);
    // The worker uses only its own copies of Calc and Seed; it needs this merely as the target of
    // the queued call. Keep it from touching members or widgets, which belong to the main thread.
    worker_ = std::thread([this, Calc = CalcTimeDist, Seed] {
      const TPortfolioWorkFigures Figures = ComputePortfolioWorkFigures(*Calc, Seed);
      // Delivered only while the row lives: a row that goes drops its pending events.
      QMetaObject::invokeMethod(this, [this, Figures] { ApplyFigures(Figures); }, Qt::QueuedConnection);
    });
  }
}

TPresentationMode_PortfolioListPrjElement::~TPresentationMode_PortfolioListPrjElement() {
  // Blocks until the draws are finished. Without the join the worker could post to a destroyed
  // row, and destroying a joinable std::thread ends the program.
  if (worker_.joinable()) worker_.join();
}

void TPresentationMode_PortfolioListPrjElement::WaitForFigures() {
  // Nothing to wait for if no worker was started or it has been joined already.
  if (!worker_.joinable()) return;
  worker_.join();
  // After the join the result is at least posted, so sending this row's queued calls now runs
  // ApplyFigures before returning, without waiting for the event loop. If it was delivered
  // earlier, this does nothing more for the figures.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TPresentationMode_PortfolioListPrjElement::ApplyFigures(const TPortfolioWorkFigures& Figures) {
  // The first figures stay; a second delivery would also report to the page again.
  if (figures_) return;
  figures_ = Figures;
  WorkLeft_ = Figures.WorkLeft;
  WorkLeftP95_ = Figures.WorkLeftP95;
  workLeftLabel_->setText(Hours(WorkLeft_));
  // Comes last, since the handler may read the 95 % value or call MakeWorkDistrGradient, and both
  // need the members set above.
  if (figuresIn_) figuresIn_(*this);
}

void TPresentationMode_PortfolioListPrjElement::AddToControl(QVBoxLayout& Column, int& RowCount) {
  Place(Column, RowCount);
}

void TPresentationMode_PortfolioListPrjElement::RemoveFromControl(QVBoxLayout& Column) { Unplace(Column); }

void TPresentationMode_PortfolioListPrjElement::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                       const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  // Follows the base class call, so that this has the last word on the shadow.
  if (Shadow()) Shadow()->setEnabled(false);
  BorderThickness_ = ReadStyleNumber(QStringLiteral("BorderThickness"), TypeEntry, 0);
  SelectedBorderThickness = ReadStyleNumber(QStringLiteral("SelectedBorderThickness"), TypeEntry, 2);
  iconStroke_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconBaseStrokeColor"), TypeEntry, GlobalDefines, 0x80CA68E8));
  iconFill_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconBaseFillColor"), TypeEntry, GlobalDefines, 0x40CA68E8));
  markStroke_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconTopStrokeColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  markFill_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconTopFillColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  TimeGradientColor = QColor::fromRgba(ReadStyleColor(QStringLiteral("TimeGradientColor"), TypeEntry, GlobalDefines, 0x40FFFFFF));
  FillColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FillColor"), TypeEntry, GlobalDefines, 0x40000000));
  // The stops hold colours worked out from the previous style, so they are made again with the
  // last reference. This has to follow the reading of TimeGradientColor and FillColor_.
  if (StoredRefMax > 0) MakeWorkDistrGradient(StoredRefMax);
  update();
}

void TPresentationMode_PortfolioListPrjElement::MakeWorkDistrGradient(double RefMax) {
  // Kept even while the figures are still out, for a later change of style.
  StoredRefMax = RefMax;
  // Cleared first, so that a row without figures, or one for which no stops can be made, falls
  // back to the plain fill.
  bandStops_.clear();
  if (hasDistribution_ && figures_)
    if (auto Stops = WorkDistrGradientStops(*figures_, RefMax, TimeGradientColor, FillColor_)) bandStops_ = *Stops;
  update();
}

// Changes this row only; whoever selects another row has to deselect this one.
void TPresentationMode_PortfolioListPrjElement::SetSelected(bool Value) {
  FSelected = Value;
  update();
}

void TPresentationMode_PortfolioListPrjElement::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  // Selection shows only in the stroke's thickness, which is used as it is and not multiplied by
  // the text scale.
  const double Stroke = FSelected ? SelectedBorderThickness : BorderThickness_;
  // Everything but the band's right end grows with the text scale.
  const double S = Scale();
  // A pen is centred on its path, so half of it would fall outside the widget and be cut off. With
  // a stroke of 2 and a height of 32, the band runs from 1 to 31 and the radius is 15.
  const QRectF Band = QRectF(kIndent * S, 0, width() - kIndent * S, height()).adjusted(Stroke / 2, Stroke / 2, -Stroke / 2, -Stroke / 2);
  // Only the left corners are round.
  const double Radius = Band.height() / 2;
  QPainterPath Outline;
  Outline.moveTo(Band.right(), Band.top());
  Outline.lineTo(Band.left() + Radius, Band.top());
  Outline.arcTo(QRectF(Band.left(), Band.top(), 2 * Radius, 2 * Radius), 90, 180);
  Outline.lineTo(Band.right(), Band.bottom());
  Outline.closeSubpath();
  if (bandStops_.isEmpty()) {
    Painter.fillPath(Outline, FillColor_);
  } else {
    // Stops beyond the row's end (offsets above 1) stretch the gradient past the right edge.
    const double Reach = std::max(1.0, bandStops_.back().first);
    QLinearGradient Gradient(Band.left(), 0, Band.left() + Band.width() * Reach, 0);
    // Offsets shrink by the same factor as the gradient grows, so each stop keeps its place. With
    // a band of 400 and a last stop at 1.5 the gradient is 600 long; a stop at 0.75 becomes 0.5
    // and still lies at 300. This relies on the last stop having the largest offset.
    for (const auto& Stop : bandStops_) Gradient.setColorAt(std::clamp(Stop.first / Reach, 0.0, 1.0), Stop.second);
    Painter.fillPath(Outline, Gradient);
  }
  // The check matters because a QPen of width 0 still draws a one pixel line.
  if (Stroke > 0) {
    QLinearGradient StrokeGradient(0, 0, width(), height());
    StrokeGradient.setColorAt(0, BorderColor());
    // Under the mouse both ends get the same colour, so the border turns from a diagonal gradient
    // into an even line.
    StrokeGradient.setColorAt(1, hovered_ ? BorderColor() : BorderColor1());
    Painter.setPen(QPen(QBrush(StrokeGradient), Stroke));
    Painter.drawPath(Outline);
  }
  // The shift is already multiplied by S, so it has to come before the scaling or it would be
  // scaled twice. The pictogram and the mark are then drawn in scale 1 coordinates, pen width
  // included.
  Painter.translate((kIndent + 4) * S, 0);
  Painter.scale(S, S);
  Painter.setPen(QPen(iconStroke_, 1));
  Painter.setBrush(iconFill_);
  Painter.drawPath(PresentationProjectPictogram());
  const QPainterPath Mark = PresentationProjectStatusMark(PrjItem_->GetPrjStatus());
  // Some states may have no mark; the pictogram then stands alone.
  if (!Mark.isEmpty()) {
    Painter.setPen(QPen(markStroke_, 1));
    Painter.setBrush(markFill_);
    Painter.drawPath(Mark);
  }
  // The person's place is counted from the row's corner, not from the pictogram's.
  Painter.resetTransform();
  if (person_) {
    if (auto Person = NorvaneZephraSymbolHelper_PersonPath(person_.get())) {
      // The middle of the manager column and of the row, 16 down at scale 1. The initials are a
      // child widget and so are painted on top of the symbol.
      Painter.translate(kPortfolioManagerColumn.Centre() * S, kRowHeight / 2 * S);
      Painter.scale(kPortfolioPersonSide * S, kPortfolioPersonSide * S);
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(QColor::fromRgba(personColour_));
      Painter.drawPath(*Person);
    }
  }
}

void TPresentationMode_PortfolioListPrjElement::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) {
    if (OnRowClick) OnRowClick(*this);
  } else if (Event->button() == Qt::RightButton && ShowNodeCallback) {
    // The card's position is given in coordinates of the top-level window, not of the row.
    const QPoint At = mapTo(window(), Event->position().toPoint());
    ShowNodeCallback(Node_, static_cast<float>(At.x()), static_cast<float>(At.y()), {});
  }
}

// Repaints for the even border and reports the project; leaveEvent undoes both.
void TPresentationMode_PortfolioListPrjElement::enterEvent(QEnterEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::enterEvent(Event);
  hovered_ = true;
  update();
  if (OnHighlight) OnHighlight(true, PrjItem_);
}

void TPresentationMode_PortfolioListPrjElement::leaveEvent(QEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::leaveEvent(Event);
  hovered_ = false;
  update();
  if (OnHighlight) OnHighlight(false, PrjItem_);
}

}  // namespace quillon
