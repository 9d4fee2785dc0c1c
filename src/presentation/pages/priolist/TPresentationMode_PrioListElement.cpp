/*
 * Builds and paints one row of the priority list, and draws the same milestone again, as a box
 * plot with its symbol, on a painter handed in by the timeline. The constructor does the one-time
 * work: it looks up the project and tree nodes, makes the labels, picks shapes and colours from
 * the milestone's state and adds up the work sums. UpdateLumio turns dates into x positions and
 * DrawElement reads them, so it has to run before the first drawing and again after a zoom or pan.
 * Both drawings use the same shapes, colours and shared highlight.
 */
#include "presentation/pages/priolist/TPresentationMode_PrioListElement.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "core/Clock.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/pages/priolist/PrioListColumns.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// Maps a path drawn in a unit square to one 20 pixels wide and centred on the origin. Qt applies
// the step added last first, so the point (1, 0.5) is shifted to (0.5, 0) and then scaled to (10,
// 0).
QPainterPath UnitSymbol(const std::string& Svg) {
  QTransform Placing;
  Placing.scale(20, 20);
  Placing.translate(-0.5, -0.5);
  return Placing.map(NorvaneZephraSymbolHelper_PathFromSvg(Svg));
}

}  // namespace

TPresentationMode_PrioListElement::TPresentationMode_PrioListElement(QWidget* Owner,
                                                                     std::shared_ptr<INorvaneMilestonesItem> MilestoneItem,
                                                                     IPresentationViewCtrlInterface& ViewCtrl,
                                                                     TDescriptionOverlay_ShowNodeCallback ShowNode,
                                                                     int Priority)
    : TNorvanePresentationStyledFrameRectangle(Owner, ViewCtrl.GetPresentationStyle()),
      Milestone(std::move(MilestoneItem)),
      VC(ViewCtrl),
      ShowNodeDecriptionCallback(std::move(ShowNode)),
      Priority_(Priority) {
  setObjectName(QStringLiteral("PrioListElement"));
  ScaleFlag_ = true;
  setFixedHeight(kRowHeight);
  // Milestone is the member here; the parameter has been moved from. It must not be null, as it is
  // dereferenced without a check. Project may stay null, and its label is then blank.
  if (const auto DR = VC.GetDR()) Project = DR->GetProjectsItem(Milestone->GetPrjId());
  // Without a tree both nodes stay null; CalcStatistics then leaves the sums alone and a right
  // click does nothing.
  if (const auto Root = VC.GetAPTree()) {
    Root->FindChild(Milestone->GetPrjId(), NPTNODE_PROJECT, ProjectNode_);
    Root->FindChild(Milestone->GetMilestoneId(), NPTNODE_MILESTONE, MilestoneNode_);
  }
  auto* Style = VC.GetPresentationStyle();
  // Labels are placed in unscaled row coordinates and added to labels_, through which SetTextScale
  // resizes them. A label made without this helper would be missed there.
  const auto Label = [&](TPrioListColumn Place, const QString& Text, const char* Class, double Size, bool Bold,
                         Qt::Alignment Align) {
    auto* Made = TNorvanePresentationStyledBaseText::AddTextLabel(
        this, QRect(Place.From, 0, Place.To - Place.From, kRowHeight), Text, QString::fromLatin1(Class), Style, Size,
        Bold, Align);
    Made->SetSizeInPixels(true);
    labels_.Add(Made);
    return Made;
  };
  priorityLabel_ = Label(kPrioListPriorityColumn, QString::number(Priority_), "MilestonePriority", 14, true,
                         Qt::AlignHCenter);
  // Names longer than their column end in "…" rather than being cut off at the next column.
  Label(kPrioListProjectColumn, Project ? QString::fromStdString(Project->GetPrjName()) : QString(), "MilestoneProject",
        12, true, Qt::AlignLeft)
      ->SetElideRight(true);
  const bool Deadline = Milestone->GetDeadline();
  // Without a deadline there is no status to show, so the name runs on to the end of the deadline
  // column.
  const TPrioListColumn MilestoneColumn =
      Deadline ? kPrioListMilestoneColumn : TPrioListColumn{kPrioListMilestoneColumn.From, kPrioListDeadlineColumn.To};
  Label(MilestoneColumn, QString::fromStdString(Milestone->GetMilestoneName()), "MilestoneName", 12, true,
        Qt::AlignLeft)
      ->SetElideRight(true);
  if (Deadline) {
    const QString Status = PrioListDeadlineStatusText(*Milestone, std::floor(Today()));
    if (!Status.isEmpty())
      deadlineLabel_ = Label(kPrioListDeadlineColumn, Status, "MilestonePercent", 12, true, Qt::AlignHCenter);
  }
  BuildSymbols(VC.GetVisualStyleSettings());
  // The sums must be ready before the three labels below, which take their text from them once. A
  // later CalcStatistics changes Sums_ but not these labels.
  CalcStatistics();
  scheduledLabel_ = Label(kPrioListScheduledColumn, PrioListHoursText(Sums_.ScheduledForMilestone), "MilestonePercent",
                          12, false, Qt::AlignRight);
  leftLabel_ = Label(kPrioListExpLeftColumn, PrioListHoursText(Sums_.PrjExpectedLeft), "MilestonePercent", 12, false,
                     Qt::AlignRight);
  doneLabel_ = Label(kPrioListWorkDoneColumn, PrioListHoursText(Sums_.PrjWorkDone), "MilestonePercent", 12, false,
                     Qt::AlignRight);
  SetStyleClass(QStringLiteral("PrioListItem"));
  if (Style) SetTextScale(Style->TextScale());
  // Called for its side effect: it records the highlight as it is now, so that the next call
  // reports only what changed after construction.
  TakeHighlightChange();
}

void TPresentationMode_PrioListElement::SetTextScale(float Scale) {
  TNorvanePresentationStyledFrameRectangle::SetTextScale(Scale);
  // The height is worked out from the unscaled 32, not from the current height, so rounding does
  // not build up: 1.25 gives 40, and going back to 1 gives 32 again.
  setFixedHeight(static_cast<int>(std::lround(kRowHeight * static_cast<double>(Scale))));
  labels_.Apply(Scale);
  update();
}

void TPresentationMode_PrioListElement::CalcStatistics() {
  // The check comes before the reset, so a missing node leaves the old figures in place.
  if (!ProjectNode_ || !MilestoneNode_) return;
  Sums_ = {};
  PrioListAddExpectedTimeForChildren(*ProjectNode_, *MilestoneNode_, Sums_);
}

void TPresentationMode_PrioListElement::BuildSymbols(const TNVisualPlanModelStyle& V) {
  // Whole days only: a deadline dated today is already <= Now and counts as missed, one dated
  // tomorrow does not.
  const TDateTime Now = std::floor(Today());
  const auto& M = *Milestone;
  // When both flags are set, the deadline colour wins over the tollgate colour.
  MilestoneBaseColor = QColor::fromRgba(M.GetDeadline() ? V.DeadlineColor : M.GetTollgate() ? V.TollgateColor : V.MilestoneShapeColor);
  MilestoneUseStroke_ = V.MilestoneUseStroke;
  // An empty path stands for no marker, which DrawElement tests for. Start points get none even
  // when they are priority points.
  MilestonePrioPointShape_ = QPainterPath();
  if (M.GetPriopoint() && !M.GetStartpoint()) {
    MilestonePrioPointShape_ = UnitSymbol(V.MilestonePrioPoint);
    MilestonePrioPointColor_ = QColor::fromRgba(V.MilestonePrioPointColor);
  }
  if (!M.GetMilestoneReached()) {
    // Missed is tested before at risk, because a passed deadline can also lie before the expected
    // date. With today at 100, a deadline at 100 is missed, and one at 105 with an expected date
    // of 110 is at risk. The two strings are joined by a space into one path, so both parts get
    // the base colour.
    if (M.GetDeadline() && M.GetDeadlineDate() <= Now)
      MilestoneBaseShape = UnitSymbol(V.MilestoneMissedDeadlineShape + " " + V.MilestoneMissedDeadlineShape2);
    else if (M.GetDeadline() && M.GetDateDone_Exp() > M.GetDeadlineDate())
      MilestoneBaseShape = UnitSymbol(V.MilestoneRiskShape + " " + V.MilestoneRiskShape2);
    else
      MilestoneBaseShape = UnitSymbol(V.MilestoneShape);
  } else {
    MilestoneBaseShape = UnitSymbol(V.MilestoneDoneShape);
  }
  MilestoneSymbolColor = FontColor;
  const bool Open = !M.GetMilestoneReached();
  // The inner mark has its own order: tollgate states, then the warnings of an open deadline, then
  // the done mark. The first match wins, so a tollgate that is reached but not passed shows the
  // waiting mark instead of the done mark. When nothing matches, the shape stays empty as
  // constructed and drawing it paints nothing.
  if (M.GetTollgate() && M.GetTollgatePassed()) {
    MilestoneSymbolShape = UnitSymbol(V.MilestoneCheckShape2);
    if (Open) MilestoneSymbolColor = QColor::fromRgba(V.TollgateColor);
  } else if (M.GetTollgate() && !M.GetTollgatePassed() && M.GetMilestoneReached()) {
    MilestoneSymbolShape = UnitSymbol(V.MilestoneCheckWaitingShape2);
    MilestoneSymbolColor = QColor::fromRgba(V.TollgateColor);
  } else if (M.GetDeadline() && Open && M.GetDeadlineDate() <= Now) {
    MilestoneSymbolShape = UnitSymbol(V.MilestoneMissedDeadlineShape3);
  } else if (M.GetDeadline() && Open && M.GetDateDone_Exp() > M.GetDeadlineDate()) {
    MilestoneSymbolShape = UnitSymbol(V.MilestoneRiskShape3);
  } else if (M.GetMilestoneReached()) {
    MilestoneSymbolShape = UnitSymbol(V.MilestoneDoneShape2);
  }
  // Keeps the red, green and blue of the milestone colour and sets the alpha to about one half:
  // 0xFF336699 becomes 0x80336699.
  LineColor = QColor::fromRgba((V.MilestoneShapeColor & 0x00FFFFFFu) | 0x80000000u);
}

void TPresentationMode_PrioListElement::UpdateLumio(double ZeroX, double Scale, TDateTime AxisStart, double) {
  DayZeroX = ZeroX;
  DayScale = Scale;
  // A date is rounded to whole days from the axis start and placed in the middle of its day: 3
  // days on, at 20 pixels per day without a pan, gives (3 + 0.5) * 20 = 70. The y stays 0, as the
  // row's height on the panel is worked out when drawing.
  const auto X = [&](TDateTime Date) { return QPointF((std::nearbyint(Date - AxisStart) + 0.5) * DayScale + DayZeroX, 0); };
  const auto& M = *Milestone;
  pDeadline = X(M.GetDeadlineDate());
  pExpected = X(M.GetDateDone_Exp());
  p10 = X(M.GetDateDone_P10());
  p25 = X(M.GetDateDone_P25());
  p50 = X(M.GetDateDone_P50());
  p75 = X(M.GetDateDone_P75());
  p90 = X(M.GetDateDone_P90());
}

QPen TPresentationMode_PrioListElement::MilestoneBasePen() const {
  if (!MilestoneUseStroke_) return Qt::NoPen;
  // A hairline in the base colour, as the planning board strokes its milestones.
  QPen Pen(ZephraSymbolHighlight().CheckForHighlight(Milestone.get(), MilestoneBaseColor), 0);
  // A cosmetic pen ignores the painter's transform, so the outline does not thicken with the text
  // scale.
  Pen.setCosmetic(true);
  return Pen;
}

QTransform TPresentationMode_PrioListElement::TimelineSymbolMatrix(double ScrollOffsetY) const {
  // Taking the scroll off the row's place in the list gives the panel's y: a 32 pixel row at 64
  // with an offset of 40 has its centre line at 64 + 16 - 40 = 40.
  const double Y = y() + height() * 0.5 - ScrollOffsetY;
  const double S = Scale();
  const double X = Milestone->GetDeadline() ? pDeadline.x() : pExpected.x();
  // The left factor acts first, so the shape is scaled about its own centre and then moved.
  // Swapped, the position would be scaled too.
  return QTransform::fromScale(S, S) * QTransform::fromTranslate(X, Y);
}

void TPresentationMode_PrioListElement::DrawElement(QPainter& Painter, double ScrollOffsetY) const {
  const double Y = y() + height() * 0.5 - ScrollOffsetY;
  const double Hd = DayScale * 0.5;
  // The lines are as wide as the rows are scaled.
  const double Width = 2 * Scale();
  const auto& M = *Milestone;
  const QColor Line = ZephraSymbolHighlight().CheckForHighlight(Milestone.get(), LineColor);
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  // The box plot is for scheduled milestones that are still open. Reached ones show just the
  // symbol, and start points get a faint line leading to their deadline.
  if (M.GetScheduled() && !M.GetMilestoneReached() && !M.GetStartpoint()) {
    const double H = 0.2 * height();
    Painter.setPen(QPen(Line, Width));
    // Two diagonals make a cross one day wide at the expected date. The box from the 25 % to the
    // 75 % date goes over it, and its half-transparent fill lets the cross show through.
    Painter.drawLine(QPointF(pExpected.x() - Hd, Y - H), QPointF(pExpected.x() + Hd, Y + H));
    Painter.drawLine(QPointF(pExpected.x() + Hd, Y - H), QPointF(pExpected.x() - Hd, Y + H));
    Painter.setBrush(LineColor);
    Painter.drawRect(QRectF(QPointF(p25.x(), Y - H), QPointF(p75.x(), Y + H)));
    // The median line takes the full row height; the whiskers run from the box to the 10 % and 90
    // % dates and end in caps as high as the box.
    Painter.drawLine(QPointF(p50.x(), Y - height() * 0.5), QPointF(p50.x(), Y + height() * 0.5));
    Painter.drawLine(QPointF(p10.x(), Y), QPointF(p25.x(), Y));
    Painter.drawLine(QPointF(p90.x(), Y), QPointF(p75.x(), Y));
    Painter.drawLine(QPointF(p10.x(), Y - H), QPointF(p10.x(), Y + H));
    Painter.drawLine(QPointF(p90.x(), Y - H), QPointF(p90.x(), Y + H));
    Painter.setPen(QPen(QColor(FontColor.red(), FontColor.green(), FontColor.blue(), 0x10), Width));
    Painter.drawLine(QPointF(DayZeroX, Y), QPointF(p10.x(), Y));
  } else if (M.GetStartpoint() && pDeadline.x() > 0) {
    Painter.setPen(QPen(QColor(FontColor.red(), FontColor.green(), FontColor.blue(), 0x10), Width));
    Painter.drawLine(QPointF(DayZeroX, Y), QPointF(pDeadline.x() - Hd, Y));
  }
  // Added to the painter's transform, not replacing it. The plot above is in panel coordinates and
  // so has to be drawn before this; the shapes below are centred on the origin.
  Painter.setTransform(TimelineSymbolMatrix(ScrollOffsetY), true);
  Painter.setPen(MilestoneBasePen());
  Painter.setBrush(ZephraSymbolHighlight().CheckForHighlight(Milestone.get(), MilestoneBaseColor));
  Painter.drawPath(MilestoneBaseShape);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(MilestoneSymbolColor);
  Painter.drawPath(MilestoneSymbolShape);
  if (!MilestonePrioPointShape_.isEmpty()) {
    Painter.setBrush(MilestonePrioPointColor_);
    Painter.drawPath(MilestonePrioPointShape_);
  }
  Painter.restore();
}

void TPresentationMode_PrioListElement::SetAsUnselected() {
  IsSelected_ = false;
  update();
}

bool TPresentationMode_PrioListElement::TakeHighlightChange() {
  const auto& Highlight = ZephraSymbolHighlight();
  const bool Lit = Highlight.IsHighlighted(Milestone.get());
  const auto& Item = Highlight.SelectedItem();
  const bool Outlined = Item && Item.get() == static_cast<const INorvaneDataItem*>(Milestone.get());
  // Reporting a change also uses it up: a second call straight after returns false, so the one
  // answer has to serve both the row and the timeline.
  if (Lit == ShownLit_ && Outlined == ShownOutlined_) return false;
  ShownLit_ = Lit;
  ShownOutlined_ = Outlined;
  return true;
}

void TPresentationMode_PrioListElement::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                               const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  // Follows the base class call, so that the shadow ends up off whatever the style entry set
  // there.
  if (Shadow()) Shadow()->setEnabled(false);
  FillColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FillColor"), TypeEntry, GlobalDefines, 0x40000000));
  // Without a border colour this is fully transparent, and paintEvent outlines the row in the font
  // colour instead.
  SelectedColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0));
  FontColor = QColor::fromRgba(ReadStyleColor(QStringLiteral("FontColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  update();
}

void TPresentationMode_PrioListElement::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  const QRectF Band(0, 0, width(), height());
  const double Radius = Band.height() / 2;
  QPainterPath Outline;
  // The band is straight on the right and a half circle on the left: the arc starts at the top (90
  // degrees) and turns 180 degrees counter-clockwise to the bottom.
  Outline.moveTo(Band.right(), Band.top());
  Outline.lineTo(Radius, 0);
  Outline.arcTo(QRectF(0, 0, 2 * Radius, 2 * Radius), 90, 180);
  Outline.lineTo(Band.right(), Band.bottom());
  Outline.closeSubpath();
  if (IsSelected_) {
    QLinearGradient Gradient(0, 0, width(), 0);
    Gradient.setColorAt(0, SelectedColor_);
    Gradient.setColorAt(1, FillColor_);
    Painter.fillPath(Outline, Gradient);
  } else {
    Painter.fillPath(Outline, FillColor_);
  }
  const auto& Item = ZephraSymbolHighlight().SelectedItem();
  if (Item && Item.get() == static_cast<const INorvaneDataItem*>(Milestone.get())) {
    Painter.setPen(QPen(SelectedColor_.alpha() ? SelectedColor_ : FontColor, 2));
    Painter.drawPath(Outline);
  }
  // The priority circle, and the milestone symbol between the deadline status and the work sums.
  Painter.setPen(QPen(QColor::fromRgba(0xFF8CB884), 2));
  Painter.setBrush(QColor::fromRgba(0x408CB884));
  const double S = Scale();
  Painter.scale(S, S);
  Painter.drawEllipse(QRectF(1, 1, 30, 30));
  Painter.translate(kPrioListSymbolColumn.Centre(), kRowHeight / 2);
  // The list shows no priority-point marker: every row is one.
  Painter.setPen(MilestoneBasePen());
  Painter.setBrush(ZephraSymbolHighlight().CheckForHighlight(Milestone.get(), MilestoneBaseColor));
  Painter.drawPath(MilestoneBaseShape);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(MilestoneSymbolColor);
  Painter.drawPath(MilestoneSymbolShape);
}

void TPresentationMode_PrioListElement::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && ClickCallBack) {
    // The row is still used once the callback returns, so the callback must not delete it
    // directly.
    IsSelected_ = ClickCallBack(*this);
    update();
  } else if (Event->button() == Qt::RightButton && ShowNodeDecriptionCallback && MilestoneNode_) {
    const QPoint At = mapTo(window(), Event->position().toPoint());
    ShowNodeDecriptionCallback(MilestoneNode_, static_cast<float>(At.x()), static_cast<float>(At.y()), {});
  }
}

void TPresentationMode_PrioListElement::enterEvent(QEnterEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::enterEvent(Event);
  // The timeline draws from the same highlight, so pointing at a row also marks its symbol there
  // at the next repaint.
  ZephraSymbolHighlight().SetHighlightItem(Milestone);
}

void TPresentationMode_PrioListElement::leaveEvent(QEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::leaveEvent(Event);
  ZephraSymbolHighlight().Clear();
}

}  // namespace quillon
