/*
 * Draws the entries of the colour legend and turns mouse input on them into click and double click
 * callbacks. The base constructor builds a symbol and a caption with default geometry; each
 * derived constructor then sets text, path and fill and ends with its own UpdateVisual, which can
 * run again after the style or Selected changed. Because the caption is a sibling of the entry and
 * not its child, moves, showing and deletion are passed on to it by hand. The symbol keeps its
 * path in the path's own units and fits it to the widget at each paint.
 */
#include "views/board/page/TQuillon_ZephraLegendEntry.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "views/board/page/TQuillon_ZephraColorLegend.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "widgets/SvgPathData.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

// Pixels rather than points, so the text fits the 16-pixel caption whatever the screen's DPI.
constexpr int kLegendCaptionPixels = 11;

// fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor would drop.
QColor LegendArgb(uint32_t Argb) { return QColor::fromRgba(Argb); }

// Black stands in once the scene is destroyed, so a late UpdateVisual still gives a usable colour.
QColor LegendFontColour(const QPointer<const TNVisualPlanModel>& Scene) {
  return Scene ? LegendArgb(Scene->GetStyleSettings().FontColor) : QColor(Qt::black);
}

// Shapes are SVG path data; an ordinary person keeps the winding rule, the others are even-odd
// (their outlines have holes), as on the board.
QPainterPath LegendPersonPath(const INorvanePersonsItem& Person) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  const std::string* data = &style.PersonShape;
  // The first match wins: a person both imaginary and a team gets the imaginary shape.
  if (Person.GetImaginary()) {
    data = &style.ImaginaryPersonShape;
  } else if (Person.GetVacant()) {
    data = &style.UnassignedPersonShape;
  } else if (Person.GetTeam()) {
    data = &style.TeamPersonShape;
  }
  QPainterPath path = SvgPathToPainterPath(QString::fromStdString(*data));
  // Compares addresses, not text: data must keep pointing at the style's own strings, since a copy
  // would turn every shape even-odd.
  path.setFillRule(data == &style.PersonShape ? Qt::WindingFill : Qt::OddEvenFill);
  return path;
}

}  // namespace

QPainterPath ZephraLegendCirclePath() {
  static const QPainterPath circle = SvgPathToPainterPath(
      u"M0.5,1 C0.5,0.723857641220093 0.723857641220093,0.5 1,0.5 C1.27614235877991,0.5 1.5,0.723857641220093 1.5,1 "
      u"C1.5,1.27614235877991 1.27614235877991,1.5 1,1.5 C0.723857641220093,1.5 0.5,1.27614235877991 0.5,1 ");
  return circle;
}

// --- TQuillon_ZephraLegendSymbol ---

TQuillon_ZephraLegendSymbol::TQuillon_ZephraLegendSymbol(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQuillon_ZephraLegendSymbol::SetPath(const QPainterPath& Path) {
  path_ = Path;
  update();
}

void TQuillon_ZephraLegendSymbol::SetFill(QColor Fill) {
  fill_ = Fill;
  update();
}

void TQuillon_ZephraLegendSymbol::SetStroke(QColor Colour, qreal Thickness, Qt::PenStyle Dash) {
  strokeColour_ = Colour;
  strokeThickness_ = Thickness;
  strokeDash_ = Dash;
  update();
}

void TQuillon_ZephraLegendSymbol::paintEvent(QPaintEvent*) {
  // A path without width or height, such as a straight horizontal line, would divide by zero in
  // the scaling below, so it is not drawn at all.
  const QRectF bounds = path_.boundingRect();
  if (path_.isEmpty() || bounds.width() <= 0 || bounds.height() <= 0) return;
  const bool stroked = strokeThickness_ > 0 && strokeColour_.isValid() && strokeColour_.alpha() > 0;
  // A pen is centred on the outline, so half of it falls outside; a stroke of 2 on a 32-pixel
  // widget leaves a 30-pixel target starting at 1.
  const qreal inset = stroked ? strokeThickness_ / 2 : 0;
  const QRectF target = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  QTransform stretch;
  // The calls take effect on a point in reverse order: to the origin, scale, then into the target.
  // With the legend circle (bounds 0.5 to 1.5) on an unstroked 32 x 32 widget, (1, 1) becomes
  // (0.5, 0.5) and then (16, 16). Width and height scale separately, so proportions are not kept.
  stretch.translate(target.left(), target.top());
  stretch.scale(target.width() / bounds.width(), target.height() / bounds.height());
  stretch.translate(-bounds.left(), -bounds.top());
  // The path is mapped instead of the painter, so the stroke keeps its thickness in widget pixels.
  const QPainterPath shown = stretch.map(path_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (fill_.isValid() && fill_.alpha() > 0) painter.fillPath(shown, fill_);
  if (stroked) {
    QPen pen(strokeColour_, strokeThickness_, strokeDash_);
    painter.strokePath(shown, pen);
  }
}

// --- TQuillon_ZephraLegendEntry ---

TQuillon_ZephraLegendEntry::TQuillon_ZephraLegendEntry(TQuillon_ZephraColorLegend* Legend) : QWidget(Legend) {
  resize(kWidth, kHeight);
  Symbol = new TQuillon_ZephraLegendSymbol(this);
  Symbol->setObjectName(QStringLiteral("Symbol"));
  // Ends at y = 37, just where the 3-pixel selection mark of the 40-pixel entry begins; a lower
  // symbol would cover the mark, as children paint over their parent.
  Symbol->setGeometry(0, 5, kWidth, kWidth);
  Text = new QLabel(Legend);
  Text->setObjectName(QStringLiteral("Text"));
  // The caption lies above the entry as a sibling, so without this it would be the target of
  // clicks meant for the entry.
  Text->setAttribute(Qt::WA_TransparentForMouseEvents);
  Text->setAlignment(Qt::AlignCenter);
  QFont font = Text->font();
  font.setPixelSize(kLegendCaptionPixels);
  Text->setFont(font);
  PlaceCaption();
}

// The panel may delete the label before the entry; the guarded pointer is then null and the delete
// does nothing.
TQuillon_ZephraLegendEntry::~TQuillon_ZephraLegendEntry() { delete Text.data(); }

void TQuillon_ZephraLegendEntry::SetCaptionGeometry(const QRect& Geometry) {
  captionGeometry_ = Geometry;
  PlaceCaption();
}

void TQuillon_ZephraLegendEntry::SetPosition(QPoint Position) {
  move(Position);
  PlaceCaption();
}

void TQuillon_ZephraLegendEntry::PlaceCaption() {
  if (!Text) return;
  // Converts from entry to panel coordinates: a time caption at -44 in an entry at x = 130 lands
  // at x = 86.
  Text->setGeometry(captionGeometry_.translated(pos()));
  // Entries created later stack above earlier captions, so the caption is brought to the front
  // again.
  Text->raise();
}

void TQuillon_ZephraLegendEntry::SetBorderVisible(bool Visible) {
  if (borderVisible_ == Visible) return;
  borderVisible_ = Visible;
  update();
}

void TQuillon_ZephraLegendEntry::SetCaptionColour(QColor Colour) {
  if (!Text) return;
  QPalette palette = Text->palette();
  palette.setColor(QPalette::WindowText, Colour);
  Text->setPalette(palette);
}

QColor TQuillon_ZephraLegendEntry::CaptionColour() const {
  return Text ? Text->palette().color(QPalette::WindowText) : QColor();
}

void TQuillon_ZephraLegendEntry::paintEvent(QPaintEvent*) {
  if (!borderVisible_) return;
  QPainter painter(this);
  constexpr qreal thickness = 3;
  painter.fillRect(QRectF(0, height() - thickness, width(), thickness), borderColour_);
}

void TQuillon_ZephraLegendEntry::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  PlaceCaption();
}

void TQuillon_ZephraLegendEntry::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A child added to a panel already on screen stays hidden until it is shown explicitly.
  if (Text) Text->show();
}

void TQuillon_ZephraLegendEntry::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // Only an entry hidden on its own takes its caption along; a hidden panel hides both anyway.
  if (Text && isHidden()) Text->hide();
}

void TQuillon_ZephraLegendEntry::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) pressed_ = true;
  Event->accept();
}

void TQuillon_ZephraLegendEntry::mouseReleaseEvent(QMouseEvent* Event) {
  // Qt sends the release here even when the pointer has left the entry, so dragging off before
  // letting go cancels the click.
  const bool click = pressed_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  const bool endOfDouble = doublePress_;
  // Both flags are cleared before the handler runs, so it finds no half-finished press if it leads
  // to further mouse events.
  pressed_ = false;
  doublePress_ = false;
  Event->accept();
  // The release of a double click's second press is not another click: it would undo the first.
  if (click && !endOfDouble && ClickHandler) ClickHandler(this);
}

// Qt sends press, release, double click, release: ClickHandler has already run once when
// DblClickHandler is called.
void TQuillon_ZephraLegendEntry::mouseDoubleClickEvent(QMouseEvent* Event) {
  Event->accept();
  if (Event->button() != Qt::LeftButton) return;
  pressed_ = false;
  doublePress_ = true;
  if (DblClickHandler) DblClickHandler(this);
}

// --- TPersonLegendEntry ---

TPersonLegendEntry::TPersonLegendEntry(TQuillon_ZephraColorLegend* Legend, std::shared_ptr<INorvanePersonsItem> APerson,
                                       const TNVisualPlanModel& AVisualPlanModel)
    : TQuillon_ZephraLegendEntry(Legend), Legend(Legend), Person(std::move(APerson)), VisualPlanModel(&AVisualPlanModel) {
  // APerson has been moved from, so the body reads the member; it must not be null.
  Text->setText(QString::fromStdString(Person->GetInitials()));
  setToolTip(QString::fromStdString(Person->GetFirstName() + " " + Person->GetLastName()));
  SortByString = QString::fromStdString(Person->GetLastName() + " " + Person->GetFirstName());
  Id = Person->GetPersonID();
  const TNVisualPlanModelStyle& style = AVisualPlanModel.GetStyleSettings();
  PersonColour = Person->GetImaginary() ? LegendArgb(style.GreyColor)
                                        : LegendArgb(ColorFromIndex(Person->GetColor(), 0, 0.3, 0.5));
  Symbol->SetPath(LegendPersonPath(*Person));
  TQuillon_StyleConfig& config = GlobalStyleConfig();
  config.CheckInit();
  SetBorderColour(LegendArgb(config.ColorQZK_Pink));
  // Must come last, as it uses PersonColour; the base constructor could not do it, since a virtual
  // call there reaches only the empty base version.
  UpdateVisual();
}

void TPersonLegendEntry::UpdateVisual() {
  SetCaptionColour(LegendFontColour(VisualPlanModel));
  QColor fill = PersonColour;
  // Alpha is set on a copy, so PersonColour stays as it was and repeated toggling does not fade
  // it.
  fill.setAlphaF(Selected ? 1.0f : 0.5f);
  Symbol->SetFill(fill);
  SetBorderVisible(Selected);
}

// --- TTimeLegendEntry ---

TTimeLegendEntry::TTimeLegendEntry(TQuillon_ZephraColorLegend* Legend, int32_t Days, const QString& Caption,
                                   const TNVisualPlanModel& AVisualPlanModel)
    : TQuillon_ZephraLegendEntry(Legend), Legend(Legend), DaysIntoTheFuture(Days), VisualPlanModel(&AVisualPlanModel) {
  Text->setText(Caption);
  setToolTip(QStringLiteral("How long until an activity is expected to be completed."));
  // The ramp value is 0 at 7 days and 1 at 372; 0 days gives about -0.02.
  Symbol->SetFill(LegendArgb(ColorFromRampValue(static_cast<float>(Days - 7) / 365.0f, 0.5f)));
  Symbol->SetPath(ZephraLegendCirclePath());
  // (32 - 120) / 2 = -44, so the caption spans -44 to 76 and is centred on the entry's middle at
  // 16.
  SetCaptionGeometry(QRect((kWidth - 120) / 2, 16, 120, 16));
  UpdateVisual();
}

// Only the caption follows the style; the ramp fill stays as the constructor set it.
void TTimeLegendEntry::UpdateVisual() { SetCaptionColour(LegendFontColour(VisualPlanModel)); }

// --- TCriticalityLegendEntry ---

TCriticalityLegendEntry::TCriticalityLegendEntry(TQuillon_ZephraColorLegend* Legend, QColor Colour, const QString& Caption,
                                                 const TNVisualPlanModel& AVisualPlanModel)
    : TQuillon_ZephraLegendEntry(Legend), Legend(Legend), VisualPlanModel(&AVisualPlanModel) {
  Text->setText(Caption);
  setToolTip(QStringLiteral("How likely a small delay in an activity will delay the milestone."));
  // The caller picks the colour, which lets one class serve both ramps.
  Symbol->SetFill(Colour);
  Symbol->SetPath(ZephraLegendCirclePath());
  SetCaptionGeometry(QRect((kWidth - 120) / 2, 16, 120, 16));
  UpdateVisual();
}

void TCriticalityLegendEntry::UpdateVisual() { SetCaptionColour(LegendFontColour(VisualPlanModel)); }

}  // namespace quillon
